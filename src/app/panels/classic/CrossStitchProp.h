#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/CrossStitchValues.h"
#include "document/pages/PageContext.h"

class QComboBox;
class QLineEdit;

namespace corvantia {

/// The classic "Cross Stitch" page of cross-stitch objects and of the project defaults' cross-stitch values:
/// overlap, thickness, shape, cell size with its lock, and stitching mode.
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

private:
    void OnSizeEdited(bool x);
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
};

} // namespace corvantia
