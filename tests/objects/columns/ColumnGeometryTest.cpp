/*
 * Checks the geometry of columns: signed area, typical width, bounding rectangles, hits by a
 * press, and selection by band and by lasso. The tests append points to the two rails and run
 * CalcWireframeAt, which is run again once the rails have been turned round. Small document types
 * supply the editing mode, the lists for chosen stitches and the object sewn before, so a test
 * steers the column by setting their fields. A selection is checked twice, by its return code and
 * by a vector of pointers to the column's own points, which are compared by address.
 */
#include "geometry/points/Region2D.h"
#include "objects/ScriptedEditView.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Builds a column of two point pairs, at x = 0 and x = length, with both rails running the same
// way. The wireframe is calculated but no stitches are made, so tests that need stitches call
// GenerateStitches themselves.
std::unique_ptr<CColumn1> Straight(double length, double width)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, length}) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, width), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

TEST(ColumnGeometry, AreaWidthAndRailPositions)
{
    auto column = Straight(200, 40);
    // First rail forwards along y = 0, second backwards along y = 40: counter-clockwise.
    EXPECT_DOUBLE_EQ(column->GetColumnArea(0), 8000.0);
    // Turning both rails round keeps the shape, 200 by 40, but runs the outline clockwise, so the
    // area changes only its sign. The column stays reversed for the distance checks further down.
    column->m_rail1Points.Reverse();
    column->m_rail2Points.Reverse();
    column->CalcWireframeAt({}, 4);
    EXPECT_DOUBLE_EQ(column->GetColumnArea(0), -8000.0);

    // A column widening from 20 to 60: the typical width is the 75th percentile of the samples.
    CColumn1 wedge(nullptr);
    wedge.m_rail1Points.Append({0, 0}, PointKind::Corner);
    wedge.m_rail1Points.Append({100, 0}, PointKind::Corner);
    wedge.m_rail2Points.Append({0, 20}, PointKind::Corner);
    wedge.m_rail2Points.Append({100, 60}, PointKind::Corner);
    wedge.CalcWireframeAt({}, 4);
    int samples = 0;
    const double width = wedge.GetAverageWidth(&samples);
    EXPECT_GT(samples, 50);
    // The width grows evenly along the wedge, so the 75th percentile is 20 + 0.75 * 40 = 50. The
    // tolerance allows for the finite number of samples.
    EXPECT_NEAR(width, 50.0, 1.0);

    // Beyond the end (the reversed rail ends at x = 0) the unclamped projection gives a position past 1.
    EXPECT_NEAR(column->DistanceToRail({100, -10}, nullptr, true, true), 0.5, 1e-9);
    // The last argument chooses the answer: true gives the position along the rail as a share of
    // its length, false the distance from it. The argument before it chooses the first rail when
    // true. So (100, -10) is at 0.5 and 10 away from the first rail, and (100, 45) is 5 away from
    // the second rail at y = 40.
    EXPECT_NEAR(column->DistanceToRail({100, -10}, nullptr, true, false), 10.0, 1e-9);
    // The reversed rail runs from x = 200 to x = 0, so x = -50 is 250 along a rail of 200, a
    // position of 1.25.
    EXPECT_GT(column->DistanceToRail({-50, 0}, nullptr, true, true), 1.0);
    EXPECT_NEAR(column->DistanceToRail({100, 45}, nullptr, false, false), 5.0, 1e-9);
}

TEST(ColumnGeometry, WidthOfAFarTooLongColumnIsSampledSparsely)
{
    // A damaged file can hold a column longer than any hoop; its width is still found from a bounded sample.
    auto column = Straight(1.0e9, 40);
    int samples = 0;
    // Every cross-section is 40 wide, so spacing the samples further apart must not change the
    // result. The two bounds on the count catch both a walk along the whole length and a sample
    // too thin to trust.
    EXPECT_NEAR(column->GetAverageWidth(&samples), 40.0, 1e-6);
    EXPECT_LE(samples, 20002);
    EXPECT_GT(samples, 1000);
}

TEST(ColumnGeometry, FullRectangleMakesRoomForTheEntryMark)
{
    auto column = Straight(200, 40);
    CRect2D bounds;
    ASSERT_EQ(column->GetBoundingRect(bounds, 0), 1);
    EXPECT_EQ(bounds.left, 0.0);
    // y grows upwards here, so top holds the larger y, which is that of the second rail.
    EXPECT_EQ(bounds.top, 40.0);
    CRect2D plain;
    column->GetFullBoundingRect(plain);
    // The entry lies on the left edge, halfway between the rails. Its mark reaches out to the left
    // only, so the right side has to stay where it was.
    column->SetEntryPoint({0, 20});
    CRect2D marked;
    column->GetFullBoundingRect(marked);
    EXPECT_LT(marked.left, plain.left);
    EXPECT_EQ(marked.right, plain.right);
}

TEST(ColumnGeometry, ASequinColumnIsAsLargeAsItsStitches)
{
    for (const int mode : {CDecorativeParams::kSequinKind, 0}) {
        auto column = Straight(200, 40);
        column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        column->m_pDecorativeParams->m_nKind = mode;
        // A sequin laid beyond the second rail.
        column->Stitches().push_back(CExpandedPoint(0, CPoint2D(100, 57)));
        // The stitch was pushed straight into the list, so the flag is cleared by hand to have the
        // rectangle worked out again. The sequin kind then reaches the stitch at y = 57, while the
        // other kind still ends at its rail, y = 40.
        column->m_bBoundsValid = 0;
        CRect2D bounds;
        ASSERT_EQ(column->GetBoundingRect(bounds, 0), 1);
        EXPECT_EQ(bounds.top, mode == CDecorativeParams::kSequinKind ? 57.0 : 40.0) << mode;
    }
}

/// A document that only holds the stitch selection.
struct StitchDocument : COru4DocInterface {
    // The mode is read from the field on each call, so a test changes the editing mode between two
    // calls by assigning to it.
    int GetEditingMode() const override { return mode; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    int mode = 3;
    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;
};

TEST(ColumnGeometry, StitchesAreSelectedByRectangleAndPairsGiveDirectionLines)
{
    auto column = Straight(200, 40);
    column->GenerateStitches(1);
    StitchDocument document;
    // The rectangle takes left, right, top, bottom, so this band spans x -5 to 50 and y -5 to 60.
    // It covers the first quarter of the column, hence some of its stitches but not all of them.
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(-5, 50, 60, -5)), 45400);
    const std::size_t inside = document.selected.size();
    EXPECT_GT(inside, 5u);
    EXPECT_LT(inside, column->m_stitches.size());
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(500, 600, 600, 500)), 45401);
    document.mode = 0;
    // The band that caught stitches before gives 0 here, because the mode is checked as well as
    // the rectangle.
    EXPECT_EQ(column->HitTestVector(&document, CRect2D(-5, 50, 60, -5)), 0);

    CColumn1 bent(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0}) {
        bent.m_rail1Points.Append({x, 0}, PointKind::Corner);
        bent.m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    bent.CalcWireframeAt({}, 4);
    bent.InitDirectionPoints();
    // Four pairs have two inner ones, and each inner pair gets a line. The second line belongs to
    // the pair at x = 200, which has index 2.
    ASSERT_EQ(bent.m_directionPoints.size(), 2u);
    EXPECT_EQ(bent.m_directionPoints[1].first.segment, 2);
    EXPECT_EQ(bent.HasDirectionPoints(), 1);
    CColumn2 rails(nullptr);
    rails.InitDirectionPoints();
    EXPECT_TRUE(rails.m_directionPoints.empty());
    // Direction lines count as switched on here although the list is empty, so HasDirectionPoints
    // does not tell whether there is a line to read.
    EXPECT_EQ(rails.HasDirectionPoints(), 1);
}

TEST(ColumnGeometry, RailPointsAreSelectedByRectangleAndByRegion)
{
    auto column = Straight(200, 40);
    StitchDocument document;
    document.mode = 1;
    DigitizePoint* start1 = column->m_rail1Points[0];
    DigitizePoint* start2 = column->m_rail2Points[0];
    // Starts with a point at the far end, which shows that a band replaces the selection rather
    // than adding to it.
    std::vector<DigitizePoint*> selection{column->m_rail1Points[1]};
    // The band around the column's start: both rails' first points, the first rail's before the second's.
    EXPECT_EQ(column->HitTestVector(&document, selection, CRect2D(-5, 50, 60, -5)), 45400);
    EXPECT_EQ(selection, (std::vector<DigitizePoint*>{start1, start2}));
    // The band's right and top edges lie outside it.
    EXPECT_EQ(column->HitTestVector(&document, selection, CRect2D(-5, 0, 60, -5)), 45401);
    EXPECT_TRUE(selection.empty());
    // Here the right edge is 5 and the top edge 40. The first rail's start at (0, 0) is inside,
    // while the second's at (0, 40) lies on the top edge and is left out.
    EXPECT_EQ(column->HitTestVector(&document, selection, CRect2D(-5, 5, 40, -5)), 45400);
    EXPECT_EQ(selection, (std::vector<DigitizePoint*>{start1}));
    EXPECT_EQ(column->HitTestVector(&document, selection, CRect2D(500, 600, 600, 500)), 45401);
    // The same band gives 45401 while it still has a selection to empty, and 0 once nothing is
    // left to change.
    EXPECT_EQ(column->HitTestVector(&document, selection, CRect2D(500, 600, 600, 500)), 0);

    // A lasso adds to what is selected.
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> lassoed{start1};
    EditContext context{view, lassoed};
    context.editMode = 1;
    context.document = &document;
    const CRegion2D aroundEnds({{190, -10}, {210, -10}, {210, 50}, {190, 50}});
    EXPECT_EQ(column->SelectInRegion(context, aroundEnds), 45400);
    EXPECT_EQ(lassoed, (std::vector<DigitizePoint*>{start1, column->m_rail1Points[1], column->m_rail2Points[1]}));
    std::vector<DigitizePoint*> none;
    EditContext empty{view, none};
    EXPECT_EQ(column->SelectInRegion(empty, CRegion2D({{500, 500}, {600, 500}, {600, 600}})), 0);

    // In stitch editing the lasso picks stitches into the document's selection.
    column->GenerateStitches(1);
    // The mode is held both in the document and in the edit context, so the two are changed
    // together.
    document.mode = 3;
    context.editMode = 3;
    EXPECT_EQ(column->SelectInRegion(context, aroundEnds), 45400);
    EXPECT_FALSE(document.selected.empty());
    EXPECT_LT(document.selected.size(), column->m_stitches.size());

    // A single line's band chooses points of its line, and its lasso chooses nothing.
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0})
        line.m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
    document.mode = 1;
    std::vector<DigitizePoint*> onLine;
    EXPECT_EQ(line.HitTestVector(&document, onLine, CRect2D(50, 250, 10, -10)), 45400);
    EXPECT_EQ(onLine, (std::vector<DigitizePoint*>{line.m_mainPoints[1], line.m_mainPoints[2]}));
    EditContext lineContext{view, onLine};
    // The region surrounds the line's last point at (200, 0), so the 0 means that the lasso is
    // refused, not that it missed.
    EXPECT_EQ(line.SelectInRegion(lineContext, aroundEnds), 0);
}

TEST(ColumnGeometry, APressHitsTheColumnOnlyInsideItsOutline)
{
    // An L-shaped column: along the bottom, then up the right side.
    CColumn1 bent(nullptr);
    // Each entry is one pair, outer corner first. The bottom leg fills y 0 to 40 and the right leg
    // x 260 to 300, which leaves (100, 200) within the bounds but in the open part of the L.
    for (const auto& [outer, inner] : std::initializer_list<std::pair<CPoint2D, CPoint2D>>{
             {{0, 0}, {0, 40}}, {{300, 0}, {260, 40}}, {{300, 300}, {260, 300}}}) {
        bent.m_rail1Points.Append(outer, PointKind::Corner);
        bent.m_rail2Points.Append(inner, PointKind::Corner);
    }
    bent.CalcWireframeAt({}, 4);
    EXPECT_EQ(bent.HitTestPoint({150, 20}), 1);
    EXPECT_EQ(bent.HitTestPoint({280, 200}), 1);
    EXPECT_EQ(bent.HitTestPoint({0, 40}), 1) << "a point on the outline is inside";
    EXPECT_EQ(bent.HitTestPoint({100, 200}), 0) << "inside the bounds, outside the column";
    EXPECT_EQ(bent.HitTestPoint({150, -30}), 0);
    // A column whose rails bound no area is hit by its rectangle alone.
    CColumn1 empty(nullptr);
    EXPECT_EQ(empty.CreateRegion(), nullptr);
}

/// A document whose object sewn before every other ends at one stitch.
struct SewnAfterDocument : StitchDocument {
    // The argument is ignored: whichever column is asked about, the answer is the object the test
    // has set, or null.
    COutlines* GetPreviousObject(const COutlines*) const override { return previous; }
    COutlines* previous = nullptr;
};

TEST(ColumnGeometry, TheQuickRectangleReachesTheEndOfTheObjectSewnBefore)
{
    auto column = Straight(200, 40);
    CRect2D full;
    ASSERT_EQ(column->GetFullBoundingRect(full), 1);
    CRect2D alone;
    ASSERT_EQ(column->GetBoundingRectQuick(alone, nullptr), 1);
    // Without a document the quick rectangle is the full one with a margin of 10 on its sides.
    EXPECT_EQ(alone.left, full.left - 10);
    EXPECT_EQ(alone.top, full.top + 10);

    auto before = Straight(50, 10);
    // Moved to the left of and above the column, so that only the left and top sides have to
    // stretch. It needs stitches before it has a last stitch to reach for.
    before->Move(-400, 300);
    before->GenerateStitches(1);
    ASSERT_FALSE(before->Stitches().empty());
    const IntPoint last = before->GetLastStitchPoint();
    SewnAfterDocument document;
    document.previous = before.get();
    CRect2D reaching;
    ASSERT_EQ(column->GetBoundingRectQuick(reaching, &document), 1);
    // The rectangle must hold a mark of 36 around the last stitch as well as the margin of 10, so
    // it ends 46 beyond that stitch.
    const double mark = 3.0 * 12;
    EXPECT_EQ(reaching.left, last.x - mark - 10);
    EXPECT_EQ(reaching.top, last.y + mark + 10);
    EXPECT_EQ(reaching.right, alone.right);
    EXPECT_EQ(reaching.bottom, alone.bottom);
}

TEST(ColumnGeometry, AChangedPointKindIsTakenByTheRailThatHoldsIt)
{
    CColumn2 column(nullptr);
    column.m_bSmoothCurves = 1;
    for (double x : {0.0, 100.0, 200.0}) {
        column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        // The middle point of the second rail is raised to y = 70, so this rail bends there while
        // the first stays straight.
        column.m_rail2Points.Append(CPoint2D(x, 40 + (x == 100.0 ? 30 : 0)), PointKind::Corner);
    }
    DigitizePoint* middle = column.m_rail2Points[1];
    middle->SetType(PointKind::SmoothBezier);
    // The point already has its new kind, and the call passes Corner, the kind it had before. A
    // result of 1 means that one of the rails holds the point, and the curve handles on both sides
    // of it must then exist.
    EXPECT_EQ(column.UpdateNodeHandles(middle, PointKind::Corner, nullptr), 1);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    column.FindAttachedAtPoint(middle, &in, &out);
    EXPECT_NE(in, nullptr);
    EXPECT_NE(out, nullptr);
    DigitizePoint stranger(CPoint2D(5, 5), PointKind::Corner);
    // This point belongs to neither rail, so nothing is updated and the result is 0.
    EXPECT_EQ(column.UpdateNodeHandles(&stranger, PointKind::Corner, nullptr), 0);
}

} // namespace
} // namespace corvantia
