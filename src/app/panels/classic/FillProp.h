#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/FillValues.h"
#include "document/pages/StandardFillLibrary.h"
#include "platform/graphics/ColorRef.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CClassicCheckBox;

/// The classic "Fill" page: the stitch type of fill areas, the standard fill their rows follow (partition count
/// and sequence), density, lengths and angles, both underlays, trapunto and compensation.
class CFillProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x20;
    static constexpr std::uint32_t kTypeMask = 0x10000110u;
    /// "Complex fill change".
    static constexpr int kApplyHint = 45317;
    /// "Complex Fill properties".
    static constexpr int kUndoText = 33429;
    static constexpr const char* kCaption = "Fill";

    CFillProp();
    /// Keeps the user's fills in the profile when they changed.
    ~CFillProp() override;

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    void LoadFromList(const std::vector<COutlines*>& list, int& pass) override;
    void StoreToList(const std::vector<COutlines*>& list) override;
    bool UpdateData(bool save) override;

    const CFillValues& Values() const { return m_values; }
    QComboBox& StitchTypeList() const { return *m_stitchType; }
    QComboBox& FillList() const { return *m_fillList; }
    QLineEdit& DensityEdit() const { return *m_density; }
    QLineEdit& StitchLengthEdit() const { return *m_stitchLength; }
    QLineEdit& PartitionsEdit() const { return *m_partitions; }
    QLineEdit& SequenceEdit() const { return *m_sequence; }
    QLineEdit& LineAngleEdit() const { return *m_lineAngle; }
    QComboBox& UnderlayList(bool primary) const { return primary ? *m_primary.type : *m_secondary.type; }
    CClassicCheckBox& TrapuntoBox() const { return *m_trapunto; }
    QPushButton& SaveFillButton() const { return *m_saveFill; }
    const CStandardFillLibrary& Library() const { return m_library; }
    /// "Save Fill...": asks for a number and name and keeps the page's values as a fill of the user's own.
    void OnSaveFill();
    /// "Fill View/Select...": shows the standard fills as pictures to choose one or delete the user's own.
    void OnViewSelectFills();
    QPushButton& ViewSelectButton() const { return *m_viewSelect; }
    ColorRef PictureBackground() const;

private:
    struct UnderlayControls {
        QGroupBox* group = nullptr;
        QComboBox* type = nullptr;
        QLineEdit* stitchLength = nullptr;
        QLineEdit* margin = nullptr;
        QLineEdit* density = nullptr;
        QLineEdit* angle = nullptr;
        QWidget* details = nullptr;
        QWidget* spacingRow = nullptr;
    };

    QWidget* BuildUnderlay(const char* title, UnderlayControls& controls, CFillValues::Underlay& values);
    void OnStitchTypeChanged();
    void OnFillChosen(int index);
    void SelectFillType();
    void RefillStandardFills();
    void ShowControls();
    void ShowUnderlay(UnderlayControls& controls, const CFillValues::Underlay& values);
    bool ExchangeUnderlay(UnderlayControls& controls, CFillValues::Underlay& values, bool save);
    void LimitSequence();

    CFillValues m_values;
    CStandardFillLibrary m_library;
    QPushButton* m_saveFill = nullptr;
    QPushButton* m_viewSelect = nullptr;
    QComboBox* m_stitchType = nullptr;
    QComboBox* m_fillList = nullptr;
    QLabel* m_fillListLabel = nullptr;
    QLineEdit* m_density = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QLineEdit* m_lineAngle = nullptr;
    QLineEdit* m_partitions = nullptr;
    QLineEdit* m_sequence = nullptr;
    QLineEdit* m_overlap = nullptr;
    QLineEdit* m_minStitchLength = nullptr;
    QLineEdit* m_stitchAngle = nullptr;
    QLineEdit* m_compensationPercent = nullptr;
    QLineEdit* m_pullCompensation = nullptr;
    QWidget* m_standardRows = nullptr;
    QWidget* m_overlapRow = nullptr;
    CClassicCheckBox* m_trapunto = nullptr;
    CClassicCheckBox* m_traceBorder = nullptr;
    CClassicCheckBox* m_interiorEntryExit = nullptr;
    UnderlayControls m_primary;
    UnderlayControls m_secondary;
    int m_shownType = CFillValues::kNoType;
};

} // namespace corvantia
