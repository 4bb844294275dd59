/*
 * Checks that one exchange function carries a design's properties both ways: in defining mode it
 * fills the property store from the design, and with defining off it writes the edited name back
 * and keeps the old one.
 */
#include "DesignFixtures.h"

#include "properties/store/PropManagerBase.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(DesignProperties, NameAndFrameMovesOfADesign)
{
    RegisterFixtures();
    CDesign design(0);
    auto first = Stitched(kRed, {{100, 50}, {300, 250}});
    CNeedlePattern pattern;
    pattern.SetLength(2);
    first->m_colorInfo.SetNeedlePattern(&pattern);
    design.AddChild(std::move(first));
    design.AddChild(Stitched(kRed, {{200, 100}, {150, 120}}));

    CPropManager defining;
    defining.SetDefining(true);
    defining.BeginObject();
    ExchangeDesignProperties(defining, design);
    EXPECT_EQ(defining.GetString("Name"), "Design");
    // the stitches span 100..300 by 50..250, widened by 20 on every side
    EXPECT_EQ(defining.GetDouble("DesignWidth"), 240);
    // The widened left edge is 100 - 20 = 80, and the first stitch lies at x = 100, 20 from it.
    // The two deltas run from that first stitch to the last one, (150, 120).
    EXPECT_EQ(defining.GetDouble("FrameMoveWest"), 100 - 80);
    EXPECT_EQ(defining.GetDouble("FrameMoveDeltaX"), 150 - 100);
    EXPECT_EQ(defining.GetDouble("FrameMoveDeltaY"), 120 - 50);

    // the page edits the name and the store gives it back
    defining.SetString("Name", "Cap front");
    defining.SetEditedKey("Name", "Design");
    defining.SetDefining(false);
    ExchangeDesignProperties(defining, design);
    EXPECT_EQ(design.GetName(), "Cap front");
    EXPECT_EQ(design.GetPreviousName(), "Design");
}

} // namespace
} // namespace corvantia::testing
