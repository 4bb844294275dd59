#include "fillengine/regions/graph/RegionOutlineIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

// A closed square of side 10 and, beside it, a second one of side 4.
const std::vector<std::vector<CPoint2D>> kSquares{
    {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{20, 0}, {24, 0}, {24, 4}, {20, 4}, {20, 0}}};

TEST(RegionOutlineIndex, CrossingsOfALineComeInOrderWithTheirOutlineAndSegment)
{
    struct Case {
        CPoint2D from;
        CPoint2D to;
        std::vector<CRegionOutlineIndex::Crossing> expected;
    };
    const std::vector<Case> cases{
        // Through both squares, left to right: out of the first by its right side, into and out of the second.
        {{-5, 2}, {30, 2}, {{5.0 / 35, 0, 3}, {15.0 / 35, 0, 1}, {25.0 / 35, 1, 3}, {29.0 / 35, 1, 1}}},
        // The same line the other way round.
        {{30, 2}, {-5, 2}, {{6.0 / 35, 1, 1}, {10.0 / 35, 1, 3}, {20.0 / 35, 0, 1}, {30.0 / 35, 0, 3}}},
        // Through the corner (10, 10): one crossing, by the segment that starts there.
        {{5, 15}, {15, 5}, {{0.5, 0, 2}}},
        // Ends on the outline do not count.
        {{0, 5}, {10, 5}, {}},
        {{2, 2}, {8, 8}, {}},
    };
    const CRegionOutlineIndex index(kSquares);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        const auto crossings = index.Crossings(c.from, c.to);
        ASSERT_EQ(crossings.size(), c.expected.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_NEAR(crossings[i].t, c.expected[i].t, 1e-12);
            EXPECT_EQ(crossings[i].outline, c.expected[i].outline);
            EXPECT_EQ(crossings[i].edge, c.expected[i].edge);
        }
    }
}

TEST(RegionOutlineIndex, ALongSegmentIsMetFarFromWhereItStarts)
{
    // A thin wedge from x 0 to 100 and, in the same rows, a line of small squares that all end short of x 90.
    std::vector<std::vector<CPoint2D>> outlines{{{0, 1}, {100, 2}, {100, 3}, {0, 1}}};
    for (double x = 10; x < 80; x += 5)
        outlines.push_back({{x, 0}, {x + 2, 0}, {x + 2, 0.5}, {x, 0.5}, {x, 0}});
    const CRegionOutlineIndex index(outlines);
    struct Case {
        CPoint2D from;
        CPoint2D to;
        std::size_t crossings;
    };
    for (const Case& c : {Case{{95, 0}, {95, 3.5}, 2}, Case{{95, 0}, {95, 2.5}, 1}, Case{{85, 0}, {85, 0.8}, 0},
             Case{{11, -1}, {11, 0.2}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(index.Crossings(c.from, c.to).size(), c.crossings);
        EXPECT_EQ(index.MeetsOutline(c.from, c.to), c.crossings > 0);
    }
}

TEST(RegionOutlineIndex, TheNearestSegmentIsFoundWithinReachOnly)
{
    const CRegionOutlineIndex index(kSquares);
    const auto near = index.NearestSegment({12, 2}, 3.0, 0.25);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->outline, 0);
    EXPECT_EQ(near->edge, 1);
    EXPECT_EQ(near->t, 0.25);
    EXPECT_FALSE(index.NearestSegment({15, 20}, 3.0, 0.0).has_value());
}

TEST(RegionOutlineIndex, OfEquallyNearSegmentsTheOneReachingLowestWithinReachIsFoundThenTheFirst)
{
    // Two upright segments, each gone up and back, 2 to either side of (12, 10): the first from y 8 to 16, the
    // second from y 0 to 12. Within a wide reach the second reaches lower; within a reach of 2 both reach below it
    // and the first outline's comes first.
    const CRegionOutlineIndex index({{{10, 8}, {10, 16}, {10, 8}}, {{14, 0}, {14, 12}, {14, 0}}});
    struct Case {
        double reach;
        int outline;
    };
    for (const Case& c : {Case{1000.0, 1}, Case{20.0, 1}, Case{3.0, 1}, Case{2.0, 0}}) {
        SCOPED_TRACE(c.reach);
        const auto near = index.NearestSegment({12, 10}, c.reach, 0.0);
        ASSERT_TRUE(near.has_value());
        EXPECT_EQ(near->outline, c.outline);
        EXPECT_EQ(near->edge, 0);
    }
}

} // namespace
} // namespace corvantia
