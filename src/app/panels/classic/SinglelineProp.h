#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/SinglelineValues.h"

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace corvantia {

/// The classic "Singleline" page: the width of single-line columns and where they lie beside their line:
/// centred, left, right, or split between the sides by a slider.
class CSinglelineProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 64;
    static constexpr std::uint32_t kTypeMask = 0x10000008u;
    /// "Wireframe change".
    static constexpr int kApplyHint = 45303;
    /// "Singleline column properties".
    static constexpr int kUndoText = 33428;
    static constexpr const char* kCaption = "Singleline";

    CSinglelineProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CSinglelineValues& Values() const { return m_values; }
    QRadioButton& PlacementButton(int placement) const { return *m_placements[static_cast<std::size_t>(placement)]; }
    QSlider& Slider() const { return *m_slider; }
    QLabel& SplitLabel() const { return *m_splitText; }
    QLineEdit& WidthEdit() const { return *m_width; }

private:
    void ShowSlider();

    CSinglelineValues m_values;
    QLineEdit* m_width = nullptr;
    QButtonGroup* m_group = nullptr;
    std::array<QRadioButton*, 4> m_placements{};
    QWidget* m_sliderRow = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_splitText = nullptr;
};

} // namespace corvantia
