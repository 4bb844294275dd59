/*
 * Declares the property page for column stitches, which keeps one CColumnValues record and the Qt
 * controls that show it. The record is loaded from project defaults, from objects or from a style,
 * and goes back to defaults and objects through the overrides of the page base. The class is also
 * a CCornerEffectsListener, which lets the corners page push a flag into it without knowing its
 * type. The control pointers start null and the public accessors dereference them unchecked, so an
 * accessor may be called only once its control exists.
 */
#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/CornersProp.h"
#include "document/pages/ColumnValues.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvantia {

/// The classic "Column" page: the stitch type, density, automatic density, short stitches, partitions, the two
/// underlays, the column width adjustment, auto-split and the shortest stitch of columns and single lines.
struct FabricColumnValues;

// The second base must stay public: CCornersProp::OnApply reaches this page with a dynamic_cast
// from the sibling page to CCornerEffectsListener, and with a private base that cast would give
// null and the flag would be dropped silently.
class CColumnProp : public COru4VisualObjPropPage, public CCornerEffectsListener {
public:
    // CCornersProp::OnApply looks this page up by the literal 16, so the two numbers have to
    // change together.
    static constexpr std::uint64_t kPageId = 16;
    // Covers every bit of the mask of CCornersProp and adds 0x104: 0x11E is 0x1A plus 0x104, and
    // both masks carry 0x10000000.
    static constexpr std::uint32_t kTypeMask = 0x1000011Eu;
    /// "Stitches change".
    static constexpr int kApplyHint = 45317;
    /// "Column properties".
    static constexpr int kUndoText = 33427;
    static constexpr const char* kCaption = "Column";

    CColumnProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;
    // Called by the corners page at the start of its own apply, with the result of HasEffects on
    // its values.
    void SetEffectsFlag(bool on) override;
    /// The fabric styles page shows a style's column values on the page.
    void LoadFromRecord(CPrjDefaults& defaults) { LoadFromStyle(defaults); }
    void SetControlsEnabled(bool enabled) { SetEditable(enabled); }
    /// Takes the density, width adjustment and primary underlay that a fabric adjustment of the lettering gives.
    void TakeFabricAdjustment(const FabricColumnValues& fabric);

    const CColumnValues& Values() const { return m_values; }
    QComboBox& TypeList() const { return *m_type; }
    QLineEdit& DensityEdit() const { return *m_density; }
    QLineEdit& SequenceEdit() const { return *m_sequence; }
    QLineEdit& PartitionsEdit() const { return *m_partitions; }
    // Index 0 is the primary underlay and index 1 the secondary one; other code that indexes
    // m_underlays has to keep to this order.
    QComboBox& UnderlayList(bool primary) const { return *m_underlays[primary ? 0 : 1].type; }
    QLineEdit& WidthXPercentEdit() const { return *m_widthXPercent; }
    QLineEdit& WidthYPercentEdit() const { return *m_widthYPercent; }
    CClassicCheckBox& AutoDensityCheck() const { return *m_autoDensity; }
    CClassicCheckBox& ShortStitchCheck() const { return *m_shortStitches; }
    QPushButton& AutoDensityButton() const { return *m_autoDensityTable; }
    QLabel& EffectsLabel() const { return *m_effectsLabel; }
    QLabel& DensityLabel() const { return *m_densityLabel; }
    QPushButton& EffectsButton() const { return *m_effectsButton; }
    QPushButton& SaveAsDefaultButton() const { return *m_saveAsDefault; }

protected:
    // Gives derived pages write access to the record itself. Writing through it touches no
    // control, so what the page shows stays as it was until the controls are filled again.
    CColumnValues& MutableValues() { return m_values; }

private:
    // The controls of one underlay, kept as a set so that the same code can serve both. The
    // pointers do not own the widgets, and each is null until it is assigned.
    struct UnderlayControls {
        QComboBox* type = nullptr;
        QWidget* widthRow = nullptr;
        QLineEdit* width = nullptr;
        QWidget* densityRow = nullptr;
        QLineEdit* density = nullptr;
        QWidget* lengthRow = nullptr;
        QLineEdit* length = nullptr;
    };

    void BuildStitchRows(QVBoxLayout& layout);
    QGroupBox* BuildUnderlay(const char* title, UnderlayControls& controls, bool primary);
    void BuildWidthAdjustment(QVBoxLayout& layout);
    void ShowValues();
    /// The controls that the stitch type shows, going from `previous` (-1 at loading) to the current type.
    void ApplyTypeRules(int previous);
    void UpdateUnderlayControls(bool primary);
    void UpdateLabels();
    void OnTypeChosen(int index);
    /// Opens the effects pages of the columns and loads again afterwards.
    void OnEffects();
    void OnEditAutoDensity();
    void OnEditShortStitches();
    void LimitSequence();
    void OnLockedEdit(QLineEdit& typed, QLineEdit& other);
    CCornersProp* CornersPage(bool load);
    const CPrjDefaults* Defaults() const;

    CColumnValues m_values;
    int m_shownType = ColumnStitch::kMixed;
    QComboBox* m_type = nullptr;
    QLabel* m_densityLabel = nullptr;
    QLineEdit* m_density = nullptr;
    CClassicCheckBox* m_autoDensity = nullptr;
    QPushButton* m_autoDensityTable = nullptr;
    CClassicCheckBox* m_shortStitches = nullptr;
    QPushButton* m_shortStitchParams = nullptr;
    QWidget* m_lengthRow = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QWidget* m_partitionRow = nullptr;
    QLineEdit* m_partitions = nullptr;
    QLineEdit* m_sequence = nullptr;
    QLineEdit* m_overlap = nullptr;
    CClassicCheckBox* m_interior = nullptr;
    // One set for each underlay, primary first, as UnderlayList expects.
    std::array<UnderlayControls, 2> m_underlays;
    QGroupBox* m_underlayBox = nullptr;
    QLineEdit* m_widthXPercent = nullptr;
    QLineEdit* m_widthYPercent = nullptr;
    QLineEdit* m_widthX = nullptr;
    QLineEdit* m_widthY = nullptr;
    QLineEdit* m_minimumWidth = nullptr;
    QLineEdit* m_maximumWidth = nullptr;
    QCheckBox* m_lock = nullptr;
    CClassicCheckBox* m_autoSplit = nullptr;
    QWidget* m_maximumLengthRow = nullptr;
    QLineEdit* m_maximumLength = nullptr;
    QLineEdit* m_minimumStitchLength = nullptr;
    QLabel* m_effectsLabel = nullptr;
    QPushButton* m_effectsButton = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
};

} // namespace corvantia
