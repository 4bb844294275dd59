#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/PageContext.h"
#include "document/pages/VectorValues.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace corvantia {

/// The classic "Vector Fill" page of vector fills, lines and letterings, and of the project defaults' vector
/// values: brush and pen colour, pen width and curve smoothing. Moving the slider smooths the objects at once in
/// the view; Cancel takes that back, OK and Apply keep it as one undo step.
class CVectorProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 0x200);
    /// Vector fills, lines and letterings.
    static constexpr std::uint32_t kTypeMask = 0x11000003u;
    /// "Objects changed".
    static constexpr int kApplyHint = 45303;
    static constexpr const char* kCaption = "Vector Fill";
    static constexpr const char* kLineCaption = "Vector Line";

    CVectorProp();

    bool OnSetActive() override;
    bool OnApply() override;
    void OnCancel() override;
    bool UpdateData(bool save) override;

    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;

    const CVectorValues& Values() const { return m_values; }
    QComboBox& BrushList() const { return *m_brush; }
    QComboBox& PenList() const { return *m_pen; }
    QLineEdit& WidthEdit() const { return *m_width; }
    QSlider& SmoothingSlider() const { return *m_smoothing; }

private:
    /// Shows the controls the objects have: no brush on a line page, no pen on the defaults.
    void UpdateForKind();
    void ShowColour(QComboBox& list, int colour);
    int ColourOf(const QComboBox& list, int current) const;
    void PickColour(bool pen);
    /// The slider moved: the objects take the level at once.
    void OnSmoothing(int level);

    CVectorValues m_values;
    QLabel* m_brushLabel = nullptr;
    QComboBox* m_brush = nullptr;
    QPushButton* m_brushMore = nullptr;
    QLabel* m_penLabel = nullptr;
    QComboBox* m_pen = nullptr;
    QPushButton* m_penMore = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLineEdit* m_width = nullptr;
    QLabel* m_widthUnit = nullptr;
    QSlider* m_smoothing = nullptr;
};

} // namespace corvantia
