#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/CrossStitchValues.h"
#include "document/pages/PageContext.h"
#include "interpreter/picture/ColourOrderGrid.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace corvantia {

class CColourOrderWidget;
class CCrossStitchConversion;

/// The classic "Cross Stitch" page of cross-stitch objects and of the project defaults' cross-stitch values:
/// overlap, thickness, shape, cell size with its lock, and stitching mode. Over a given list (the selected
/// pictures, else the selected objects) it turns the picture into a new cross stitch instead: the number of
/// threads, their order, the background and the filter are chosen on it, and Apply makes the object.
class CCrossStitchProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 16);
    static constexpr std::uint32_t kTypeMask = 0x10008000u;
    /// "Replaced elements".
    static constexpr int kApplyHint = 45303;
    /// "Cross Stitch Properties".
    static constexpr int kUndoText = 37073;
    static constexpr const char* kCaption = "Cross Stitch";

    CCrossStitchProp();
    ~CCrossStitchProp() override;

    bool OnSetActive() override;
    bool OnApply() override;
    bool IsPageSkipped() const override;

    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CCrossStitchValues& Values() const { return m_values; }
    QLineEdit& OverlapEdit() const { return *m_overlap; }
    QLineEdit& SizeEdit(bool x) const { return x ? *m_sizeX : *m_sizeY; }
    QComboBox& ShapeList() const { return *m_shape; }
    QComboBox& ThicknessList() const { return *m_thickness; }
    QComboBox& StitchingModeList() const { return *m_stitchingMode; }
    CClassicCheckBox& LockCheck() const { return *m_lock; }
    // The picture conversion
    bool IsConverting() const { return m_bConverting; }
    const CCrossStitchConversion& Conversion() const { return *m_conversion; }
    QSpinBox& ColourCountEdit() const { return *m_colourCount; }
    QCheckBox& IncludeBackgroundCheck() const { return *m_includeBackground; }
    QCheckBox& UsePaletteCheck() const { return *m_usePalette; }
    QComboBox& FilterList() const { return *m_filter; }
    interpreter::CColourOrderGrid& ColourOrder() { return m_order; }

private:
    void OnSizeEdited(bool x);
    void BuildConversionControls(QVBoxLayout& layout);
    /// Edits that change what the picture is sampled into: Apply samples it again.
    void NoteResample();
    void OnColourCountChanged(int count);
    void OnIncludeBackgroundClicked();
    /// The threads of the conversion in the colour order control.
    void ShowColors();
    /// Tells the active view to draw again when a stored cell size changed.
    void RedrawWhenResized(bool resized);

    CCrossStitchValues m_values;
    QLineEdit* m_overlap = nullptr;
    QComboBox* m_thickness = nullptr;
    QComboBox* m_shape = nullptr;
    QLineEdit* m_sizeX = nullptr;
    QLineEdit* m_sizeY = nullptr;
    CClassicCheckBox* m_lock = nullptr;
    QComboBox* m_stitchingMode = nullptr;

    std::unique_ptr<CCrossStitchConversion> m_conversion;
    bool m_bConverting = false;
    bool m_bResample = false;
    bool m_bCtrlAtStart = false;
    interpreter::CColourOrderGrid m_order;
    QWidget* m_conversionControls = nullptr;
    QCheckBox* m_usePalette = nullptr;
    QSpinBox* m_colourCount = nullptr;
    CColourOrderWidget* m_orderWidget = nullptr;
    QCheckBox* m_includeBackground = nullptr;
    QComboBox* m_filter = nullptr;
};

} // namespace corvantia
