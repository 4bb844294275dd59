/*
 * Exercises the re-stitching of finished stitch lists: fixtures build a run, fill or column,
 * ProcessExpandedStitches or ChangeExpandedColumnWidth edits that list in place, and the
 * assertions read the coordinates back from it. Since the call overwrites its input, a test that
 * compares old with new copies or counts the stitches first. Pictures written along the way are
 * for viewing by eye; no assertion reads them.
 */
#include "generator/GenerateStitches.h"
#include "generator/recognizer/ExpandedStitchExports.h"
#include "generator/recognizer/RecognizerFixtures.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia::test {
namespace {

// Percentage that leaves a setting as it is; 200 asks for twice as many stitches or rows, 50 for
// half.
constexpr double kNeutral = 100.0;

// Pins each argument the tests do not vary to zero, null or kNeutral, so a changed result can only
// come from the four percentages and the two scales.
void Regenerate(Stitches& stitches, double columnDensity, double fillDensity, double runFactor, double fillLength,
    double scaleX = 1.0, double scaleY = 1.0)
{
    ProcessExpandedStitches(&stitches, columnDensity, fillDensity, runFactor, fillLength, scaleX, scaleY, 0, kNeutral,
        kNeutral, 0, 0, nullptr, nullptr, 0, nullptr, kNeutral, 0);
}

/// Widths of the crossing stitches of a column laid along x: the y extent of every stitch.
std::vector<double> StitchHeights(const Stitches& stitches)
{
    std::vector<double> heights;
    // Starting at 1 gives every stitch a predecessor; a list with fewer than two stitches yields
    // no heights.
    for (std::size_t i = 1; i < stitches.size(); ++i)
        heights.push_back(std::fabs(stitches[i].GetY2D() - stitches[i - 1].GetY2D()));
    return heights;
}

TEST(Recognition, TurnsGeneratedColumnsAndWalksBackIntoThem)
{
    // The record's param points at its own vectors, so rails, entry and exit have to be in place
    // before GenerateStitches runs, and the result is then read from column.stitches.
    ObjectRecord column(ObjectTypeCode::kColumnMatched);
    column.points1 = SmoothRail({{0, 0}, {200, 60}, {400, 0}});
    column.points2 = SmoothRail({{0, 50}, {200, 110}, {400, 50}});
    column.SetEntry({0, 0});
    column.SetExit({400, 50});
    GenerateStitches(&column.param);

    ObjectRecord walk(ObjectTypeCode::kWalk);
    walk.points1 = Points({{0, 300}, {300, 300}, {300, 500}});
    GenerateStitches(&walk.param);

    Stitches design;
    // The walk goes in first, so the headers below must come as 1000 for the walk and then 1001
    // for the column.
    AppendJoinedByJump(design, walk.stitches);
    AppendJoinedByJump(design, column.stitches);
    RenderStitches(design, PictureFolder() / "recognizer-generated.png", 1.5);
    OutputList wireframe(ConvertExpandedToWireframe(&design));
    RenderWireframe(wireframe, PictureFolder() / "recognizer-generated-wireframe.png", 1.5);
    EXPECT_EQ(wireframe.Headers(), (std::vector<int>{1000, 1001}));
}

TEST(Restitching, ChangesTheFillRowCountAsTheDensityAsks)
{
    struct Case {
        int rows;
        double density;
        int expected;
    };
    // By plain proportion 10 rows become 12.5 at 125 percent and 11.5 at 115 percent. Both must
    // come out as 12, which neither rounding down nor rounding halves up would give.
    for (const Case& c : {Case{10, 125, 12}, Case{10, 115, 12}, Case{10, 200, 20}, Case{20, 50, 10}}) {
        SCOPED_TRACE(c.density);
        Stitches fill = RowFill({0, 0}, 300, c.rows, 4.0, 40.0, false);
        Regenerate(fill, kNeutral, c.density, kNeutral, kNeutral);
        RenderStitches(
            fill, PictureFolder() / ("recognizer-fill-density-" + std::to_string(int(c.density)) + ".png"), 2.0);
        EXPECT_EQ(RowCount(fill), c.expected);
        const auto [low, high] = std::minmax_element(
            fill.begin(), fill.end(), [](const auto& a, const auto& b) { return a.GetY2D() < b.GetY2D(); });
        // The new row count has to change the spacing, not the extent: 10 rows span 9 * 4 = 36
        // units, so 20 rows over the same span lie about 1.9 apart.
        EXPECT_NEAR(low->GetY2D(), 0.0, 1.01) << "the fill keeps its first row";
        EXPECT_NEAR(high->GetY2D(), (c.rows - 1) * 4.0, 1.01) << "and its last";
    }
}

TEST(Restitching, LaysTheNeedlePointsOfAPatternedFillAtTheNewStitchLength)
{
    Stitches fill = RowFill({0, 0}, 400, 20, 4.0, 40.0, true);
    RenderStitches(fill, PictureFolder() / "recognizer-fill-before.png", 2.0);
    Regenerate(fill, kNeutral, kNeutral, kNeutral, 200.0);
    RenderStitches(fill, PictureFolder() / "recognizer-fill-after.png", 2.0);
    EXPECT_EQ(RowCount(fill), 20);
    std::vector<double> inner;
    for (std::size_t i = 1; i < fill.size(); ++i) {
        const double dy = std::fabs(fill[i].GetY2D() - fill[i - 1].GetY2D());
        const double dx = std::fabs(fill[i].GetX2D() - fill[i - 1].GetX2D());
        // Keeps only stitches lying along a row; a step to a neighbouring row changes y.
        if (dy < 0.01 && dx > 1.0)
            inner.push_back(dx);
    }
    std::sort(inner.begin(), inner.end());
    ASSERT_FALSE(inner.empty());
    // The median is unmoved by a few odd lengths at the row ends, where a mean would shift.
    EXPECT_NEAR(inner[inner.size() / 2], 20.0, 0.5) << "twice the stitch-length factor halves the stitches";
    for (const auto& s : fill) {
        // Recovers the row index from y. The allowed x range moves by 40 / 3 per row with one
        // row's shift to spare on either side, so row 3 may reach from about 26.2 to 453.8.
        const double row = s.GetY2D() / 4.0;
        // The stitches that join the rows run along them and count as part of them, one row's shift further.
        EXPECT_GE(s.GetX2D(), (row - 1) * 40.0 / 3.0 - 0.5) << "needle points stay inside the fill";
        EXPECT_LE(s.GetX2D(), (row + 1) * 40.0 / 3.0 + 400.5);
    }
}

TEST(Restitching, GivesAColumnTheNewNumberOfStitchPairsBetweenItsSides)
{
    Stitches column = ZigzagColumn({0, 0}, 200, 40, 4);
    const int before = PlainStitchCount(column);
    Regenerate(column, 200.0, kNeutral, kNeutral, kNeutral);
    RenderStitches(column, PictureFolder() / "recognizer-column-denser.png", 3.0);
    EXPECT_NEAR(PlainStitchCount(column), 2 * before, 2);
    // Checks the added stitches too: one that stopped short of a side would be less than 40 high.
    for (double h : StitchHeights(column))
        EXPECT_NEAR(h, 40.0, 0.01) << "every stitch still crosses from side to side";
}

TEST(Restitching, ScalesARunWithoutChangingItsStitchLengthWhenAskedTo)
{
    Stitches run = Walk({{0, 0}, {300, 0}}, 25.0);
    // Twice the size, and the run stitch factor doubles the stitch count, so the stitches keep their length.
    Regenerate(run, 200.0, 200.0, 200.0, 200.0, 2.0, 2.0);
    ASSERT_GE(run.size(), 2u);
    EXPECT_NEAR(run.back().GetX2D(), 600.0, 0.01);
    EXPECT_LE(LongestStitch(run), 26.0);
    EXPECT_NEAR(PlainStitchCount(run), 25, 1);
}

TEST(WidthChange, WidensColumnsAboutTheirCentreAndLeavesOtherStitches)
{
    Stitches design = Walk({{200, -100}, {0, -100}}, 25.0);
    // Taken before the column is appended, so it marks where the walk stops in the joined list.
    const std::size_t walkEnd = design.size();
    AppendJoinedByJump(design, ZigzagColumn({0, 0}, 200, 40, 4));
    const Stitches before = design;
    RenderStitches(design, PictureFolder() / "recognizer-width-before.png", 2.0);
    ChangeExpandedColumnWidth(&design, 150, 150, 0, 0, 0, nullptr, 100, 0);
    RenderStitches(design, PictureFolder() / "recognizer-width-after.png", 2.0);

    ASSERT_EQ(design.size(), before.size()) << "no stitch is added or removed";
    for (std::size_t i = 0; i < walkEnd; ++i)
        EXPECT_EQ(design[i].GetPoint2D(), before[i].GetPoint2D());
    // Begins one past walkEnd, so the first point added after the walk is left out of the check.
    for (std::size_t i = walkEnd + 1; i < design.size(); ++i) {
        // The sides lie at y 0 and 40 with their centre at 20. At 150 percent the width of 40
        // becomes 60, which puts the sides at -10 and 50.
        const double expected = before[i].GetY2D() < 20.0 ? -10.0 : 50.0;
        EXPECT_NEAR(design[i].GetY2D(), expected, 0.01);
    }
}

TEST(WidthChange, PullCompensationLengthensTheRowsOfAFill)
{
    Stitches fill = RowFill({0, 0}, 100, 12, 4.0, 30.0, false);
    ChangeExpandedColumnWidth(&fill, 100, 100, 0, 0, 0, nullptr, 100, 5.0);
    const auto [low, high] = std::minmax_element(
        fill.begin(), fill.end(), [](const auto& a, const auto& b) { return a.GetX2D() < b.GetX2D(); });
    // Both width percentages stay neutral, so the whole change comes from the last argument: each
    // row end moves outwards by 5, from 0 to -5 and from 100 to 105.
    EXPECT_NEAR(low->GetX2D(), -5.0, 0.01);
    EXPECT_NEAR(high->GetX2D(), 105.0, 0.01);
}

TEST(WidthChange, NeutralValuesLeaveTheStitchesAlone)
{
    const Stitches column = ZigzagColumn({0, 0}, 200, 40, 4);
    struct Case {
        double percentX;
        double pullPercent;
        bool changes;
    };
    // 100.005 must count as neutral. The comparison below is exact, so even the 0.001 units by
    // which it would move each side of a column 40 wide would show.
    for (const Case& c : {Case{100, 100, false}, Case{100.005, 100, false}, Case{150, 100, true}}) {
        Stitches stitches = column;
        ChangeExpandedColumnWidth(&stitches, c.percentX, c.percentX, 0, 0, 0, nullptr, c.pullPercent, 0);
        EXPECT_EQ(stitches[1].GetY2D() != column[1].GetY2D(), c.changes) << c.percentX;
    }
}

} // namespace
} // namespace corvantia::test
