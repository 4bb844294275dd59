// The tile of a profile fill: rows of the fill are penetrated where they cross the pattern's lines.

#include "generator/cmplxfill/PatternTile.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A tile over one diagonal line and one vertical line, 40 wide, rows every 2 (row spacing 4).
CPatternTile TwoLines()
{
    CPatternTile tile;
    tile.shapes = {{{0, 0}, {40, 40}}, {{30, 0}, {30, 40}}};
    EXPECT_FALSE(tile.Build(40, 40, 4));
    return tile;
}

TEST(PatternTile, RowsHoldTheSortedCrossingsOfTheLines)
{
    const CPatternTile tile = TwoLines();
    ASSERT_EQ(tile.RowCount(), 20);
    EXPECT_DOUBLE_EQ(tile.TileHeight(), 40.0);
    // Row 5 at height 10 crosses the diagonal at 10 and the vertical line at 30.
    EXPECT_EQ(tile.TileRows()[5], (std::vector<double>{10.0, 30.0}));
}

TEST(PatternTile, TheNextCrossingFollowsTheDirectionAndRepeatsWithTheTile)
{
    CPatternTile tile = TwoLines();
    struct Case {
        double x;
        double y;
        bool forward;
        double distance;
    };
    const Case cases[] = {
        {0.0, 10.0, true, 30.0}, // on the tile edge going forward: the second crossing (a pattern with a line at 0)
        {12.0, 10.0, true, 18.0}, {31.0, 10.0, true, 19.0}, // past the last crossing: the next tile's first
        {12.0, 10.0, false, 2.0}, {5.0, 10.0, false, 15.0}, // before the first: the previous tile's last
        {52.0, 50.0, true, 18.0}, // one tile on in both directions reads the same row
        {12.0, 11.0, true, 18.0}, // between tile rows the lines themselves are crossed: the vertical one at 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.forward ? " forward" : " backward"));
        tile.SelectRow(c.y);
        tile.SetForward(c.forward);
        EXPECT_NEAR(tile.DistanceToNextCrossing(c.x, c.y), c.distance, 1e-9);
    }
    EXPECT_EQ((tile.SelectRow(10.0), tile.CurrentRow()), 5);
    EXPECT_EQ((tile.SelectRow(10.1), tile.CurrentRow()), 5);
    EXPECT_EQ((tile.SelectRow(10.5), tile.CurrentRow()), -1);
}

TEST(PatternTile, ScalingKeepsNarrowPatternsNarrowAndMergesCloseCrossings)
{
    CPatternTile narrow;
    narrow.shapes = {{{0, 0}, {2, 100}}, {{2.5, 0}, {2.5, 100}}};
    EXPECT_FALSE(narrow.Build(127, 40, 4));
    // Two units across are scaled by 127 / 127, not stretched over the tile; crossings under 1 apart are one.
    for (const std::vector<double>& row : narrow.TileRows())
        EXPECT_EQ(row.size(), 2.5 - row.front() >= 1.0 ? 2u : 1u);
    CPatternTile none;
    EXPECT_TRUE(none.Build(40, 40, 4)); // no lines: no tile row is left
    EXPECT_FALSE(none.Build(0, 40, 4)); // no size: nothing is built
}

} // namespace
} // namespace corvantia
