/*
 * Checks which rows of a crowded side are marked short when an evaluator is built for a range of
 * rows. CrowdedRegion supplies a graph, a region and one range, and the tests adjust the range or
 * the graph where needed before calling Create. The evaluator is held by the range, so the fixture
 * must stay alive while the returned pointer is read.
 */
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/rows/ShortStitchEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

/// A region 100 wide and 20 high whose rows, 2 apart by position, crowd into a quarter of that height.
struct CrowdedRegion {
    CrowdedRegion()
    {
        region.leftChain = {CGraphPoint(0, 0), CGraphPoint(0, 20)};
        region.rightChain = {CGraphPoint(100, 0), CGraphPoint(100, 20)};
        region.rowSpacing = 2.0;
        BlockVals block;
        block.startPosition = 0;
        block.endPosition = 80;
        block.startHeight = 0;
        block.endHeight = 20;
        block.tag = BlockVals::kLeftAdvances;
        region.rowBlocks.push_back(block);
    }
    CFillGraph graph;
    CGraphRegion region;
};

TEST(ShortStitches, CrowdedSideKeepsRowsTwoSpacingsApart)
{
    CrowdedRegion f;
    BlockVals& range = f.region.rowBlocks.front();
    // The returned pointer is the one range.evaluator holds, so the test must not delete it.
    CShortStitchEvaluator* e = CShortStitchEvaluator::Create(f.graph, f.region, range, 2.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(range.evaluator.get(), e);
    EXPECT_EQ(e->firstRow, 0);
    // The end position is exclusive: 80 / 2 = 40, so the last row is 39. The 40 rows give 20
    // marks, one for every two rows.
    EXPECT_EQ(e->lastRow, 39);
    ASSERT_EQ(e->shortRows.size(), 20u);
    EXPECT_EQ(e->shortRows[0], 0);
    // The side is 23 long up to where the rows end, room for six rows at two spacings: the other 13 are cut.
    EXPECT_EQ(std::count(e->shortRows.begin(), e->shortRows.end(), 1), 13);
    for (std::size_t i = 1; i < e->rowEnds.size(); ++i) {
        EXPECT_GE(e->rowEnds[i], e->rowEnds[i - 1]);
        EXPECT_LE(e->rowEnds[i], 20.0);
    }
}

TEST(ShortStitches, RangesWithoutASideOrRoomGetNoShortRows)
{
    CrowdedRegion f;
    BlockVals& range = f.region.rowBlocks.front();
    range.tag = BlockVals::kStraight;
    EXPECT_EQ(CShortStitchEvaluator::Create(f.graph, f.region, range, 2.0), nullptr);

    CrowdedRegion wide;
    // The threshold exceeds the region's width of 100, so an evaluator is still built but marks no
    // row.
    wide.graph.ShortStitchWidthThreshold = 150.0;
    CShortStitchEvaluator* e
        = CShortStitchEvaluator::Create(wide.graph, wide.region, wide.region.rowBlocks.front(), 2.0);
    EXPECT_EQ(std::count(e->shortRows.begin(), e->shortRows.end(), 1), 0);

    CrowdedRegion odd;
    BlockVals& r = odd.region.rowBlocks.front();
    // With the spacing of 4 passed to Create, 13 / 4 = 3.25 rounds up to row 4, while 40 / 4 = 10
    // is excluded and leaves row 9. Six rows give three marks.
    r.startPosition = 13;
    r.endPosition = 40;
    e = CShortStitchEvaluator::Create(odd.graph, odd.region, r, 4.0);
    EXPECT_EQ(e->firstRow, 4);
    EXPECT_EQ(e->lastRow, 9);
    EXPECT_EQ(e->shortRows.size(), 3u);
}

} // namespace
} // namespace corvantia
