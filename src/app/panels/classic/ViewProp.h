#pragma once

#include "app/panels/classic/ClassicPage.h"

#include <array>
#include <cstdint>

namespace corvantia {

/// The classic "View" page: the display aids of the selected objects (wireframe, stitches, expanded points,
/// connectors, exit points, ties) and hiding them, or the same flags of the project defaults.
class CViewProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x1;
    static constexpr const char* kCaption = "View";
    static constexpr const char* kHelpTopic = "prop_view.htm";
    /// Every stitch and vector object.
    static constexpr std::uint32_t kTypeMask = 0x1FFFFFFFu;
    /// "View properties".
    static constexpr int kApplyHint = 45307;

    /// The flags in the order of the page.
    enum Flag {
        kWireframePoints,
        kWireframeLines,
        kStitches,
        kExpandedPoints,
        kHidden,
        kConnectors,
        kExitPoints,
        kTies,
        kFlagCount
    };

    CViewProp();

    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    QCheckBox& Box(Flag flag) const { return *m_boxes[flag]; }
    /// The page's value of a flag: 0 off, 1 on, 2 mixed.
    int Value(Flag flag) const { return m_values[flag]; }

private:
    std::array<int, kFlagCount> m_values{};
    std::array<QCheckBox*, kFlagCount> m_boxes{};
};

} // namespace corvantia
