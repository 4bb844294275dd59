/*
 * Pictures written as rows of text become 32-bit cells, a tracer walks the ink areas in them, and
 * the outlines that come back are compared by count, order and points. The tracer works directly
 * on the grid's cells and uses up the ink it traces, so a grid must stay alive during the trace
 * and be drawn anew before a second one. Cells, colour and an optional transformation are set
 * before the trace runs, and the groups are taken after it.
 */
#include "artwork/picture/ColorRegionTracer.h"

#include "colors/ColorInfo.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/DigitizePointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace corvantia {
namespace {

constexpr std::uint32_t kInk = 0xFF2040A0;
constexpr std::uint32_t kPaper = 0xFFFFFFFF;

/// A grid drawn as text: '#' the traced colour, anything else paper.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> cells;
};

Grid Draw(const std::vector<std::string>& rows)
{
    Grid grid{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row)
            grid.cells.push_back(c == '#' ? kInk : kPaper);
    return grid;
}

// Takes the grid by non-const reference because tracing changes its cells.
std::vector<std::unique_ptr<COutlineGroup>> Trace(Grid& grid)
{
    CColorRegionTracer tracer;
    tracer.SetCells(grid.cells.data(), grid.width, grid.height);
    tracer.SetColour(kInk);
    tracer.TraceRegions();
    return tracer.TakeGroups();
}

// The child at the index must be a COutlines, since the result of the cast is used at once.
std::vector<CPoint2D> OutlinePoints(COutlineGroup& group, int index)
{
    std::vector<CPoint2D> points;
    auto* outline = dynamic_cast<COutlines*>(group.GetChild(index));
    for (const auto& point : outline->MainPoints())
        points.push_back(point->GetPoint());
    return points;
}

TEST(ColorRegionTracer, SinglePixelIsWalkedRoundByItsNeighbours)
{
    Grid grid = Draw({"....", ".#..", "...."});
    auto groups = Trace(grid);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetChildCount(), 1);
    // The group keeps the colour without its alpha byte: 0xFF2040A0 is compared as 0x2040A0.
    EXPECT_EQ(groups[0]->GetColorInfoCopy().m_nColor, static_cast<std::int32_t>(kInk & 0xFFFFFF));
    const auto points = OutlinePoints(*groups[0], 0);
    // The points lie on the cells around the pixel at (1, 1), not on the pixel itself: right,
    // above, left, below.
    const std::vector<CPoint2D> expected{{2, 1}, {1, 0}, {0, 1}, {1, 2}};
    EXPECT_EQ(points, expected);
}

TEST(ColorRegionTracer, RingKeepsItsHoleButANotchOpensIt)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int outlines;
    };
    const Case cases[] = {
        {"ring", {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}, 2},
        {"notched ring", {".......", ".#####.", ".#...#.", ".#....", ".#####.", "......."}, 1},
        {"solid", {".......", ".#####.", ".#####.", "......."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = Draw(c.rows);
        auto groups = Trace(grid);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->GetChildCount(), c.outlines);
        // The hole outline runs inside the outer one: its area is smaller.
        if (c.outlines == 2) {
            // Absolute values, so that the sign of a width plays no part in the comparison.
            EXPECT_LT(std::abs(groups[0]->GetColumnWidthAt(1)), std::abs(groups[0]->GetColumnWidthAt(0)));
        }
    }
}

TEST(ColorRegionTracer, SeparateAreasComeInTheOrderOfTheirTopRows)
{
    // The right area is column 6 from row 1, the left one columns 2 and 3 from row 2, so an order
    // by columns would give the opposite result.
    Grid grid = Draw({"........", "......#.", "..##..#.", "..##....", "........"});
    auto groups = Trace(grid);
    ASSERT_EQ(groups.size(), 2u);
    // The right area starts a row higher, so it is found first.
    EXPECT_GT(OutlinePoints(*groups[0], 0).front().x, OutlinePoints(*groups[1], 0).front().x);
}

TEST(ColorRegionTracer, StraightRunsGiveOnlyTheirCornersAndPointsAreMapped)
{
    Grid grid = Draw({"..........", ".########.", ".########.", ".########.", ".........."});
    CColorRegionTracer tracer;
    tracer.SetCells(grid.cells.data(), grid.width, grid.height);
    tracer.SetColour(kInk);
    CAffineTransformation scale;
    // Ink fills columns 1 to 8 and rows 1 to 3, and the outline runs one cell outside it. The
    // largest x is therefore 9 * 0.5 = 4.5, and y goes from 0 to 4 * -0.5 = -2.
    scale.Scale(0.5, -0.5);
    tracer.SetTransformation(scale);
    tracer.TraceRegions();
    auto groups = tracer.TakeGroups();
    ASSERT_EQ(groups.size(), 1u);
    const auto points = OutlinePoints(*groups[0], 0);
    // Two points for each corner at most, such as (8, 0) and (9, 1) before mapping.
    EXPECT_LE(points.size(), 8u);
    for (const CPoint2D& p : points) {
        EXPECT_LE(p.x, 4.5);
        EXPECT_LE(p.y, 0.0);
    }
    // A second colour traced over the same cells finds nothing left of the first.
    CColorRegionTracer again;
    again.SetCells(grid.cells.data(), grid.width, grid.height);
    again.SetColour(kInk);
    again.TraceRegions();
    EXPECT_TRUE(again.TakeGroups().empty());
}

} // namespace
} // namespace corvantia
