#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/CornersValues.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QLabel;

namespace corvantia {

/// The classic "Corners" page: how single-line and "Column 1" columns stitch their corners, smooth, mitred or
/// capped, with the angles, overlaps and cap stitch length of the mitre and cap corners and the mitering method.
class CCornersProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x20000;
    /// "Column 1" columns, single-line columns and complex fills.
    static constexpr std::uint32_t kTypeMask = 0x1000001Au;
    static constexpr int kApplyHint = 45317;
    /// "Corner Effects".
    static constexpr int kUndoText = 36315;
    static constexpr const char* kCaption = "Corners";
    static constexpr const char* kMethodType1 = "Type 1";
    static constexpr const char* kMethodType2 = "Type 2";

    CCornersProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    const CCornersValues& Values() const { return m_values; }
    /// The method list, which the column page switches with the Tackle stitch type.
    QComboBox& MethodList() const { return *m_method; }
    CClassicCheckBox& MiterCheck(bool singleline) const { return *(singleline ? m_miterSingle : m_miterColumn); }
    CClassicCheckBox& CapCheck(bool singleline) const { return *(singleline ? m_capSingle : m_capColumn); }
    CClassicCheckBox& SmoothCheck(bool singleline) const { return *(singleline ? m_smoothSingle : m_smoothColumn); }

private:
    QWidget* BuildGroup(const char* title, const char* picture, CClassicCheckBox*& single, CClassicCheckBox*& column);
    QLineEdit* AddEdit(QFormLayout& form, const char* label, bool withUnit);
    void ShowKindStates();

    CCornersValues m_values;
    CClassicCheckBox* m_smoothSingle = nullptr;
    CClassicCheckBox* m_smoothColumn = nullptr;
    CClassicCheckBox* m_miterSingle = nullptr;
    CClassicCheckBox* m_miterColumn = nullptr;
    CClassicCheckBox* m_capSingle = nullptr;
    CClassicCheckBox* m_capColumn = nullptr;
    QLineEdit* m_miterAngle = nullptr;
    QLineEdit* m_miterOverlap = nullptr;
    QLineEdit* m_capAngle = nullptr;
    QLineEdit* m_capOverlap = nullptr;
    QLineEdit* m_maxCapLength = nullptr;
    QComboBox* m_method = nullptr;
};

/// A page that the corners page tells whether any corner treatment is switched on.
class CCornerEffectsListener {
public:
    virtual ~CCornerEffectsListener() = default;
    virtual void SetEffectsFlag(bool on) = 0;
};

} // namespace corvantia
