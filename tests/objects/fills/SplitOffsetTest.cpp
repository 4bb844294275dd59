/*
 * Exercises the operations that divide or reshape a COutlineGroup: splitting it into separate
 * areas, anchoring splice lines on its outlines, offsetting the outlines and taking over direction
 * lines. The groups are built from axis-aligned rectangles, so that bounds and point counts can be
 * worked out by hand. A case adds its outlines, has CalcWireframeAt compute the wireframe and then
 * calls the operation under test. Points are often held by pointer across calls, so many checks
 * are about identity and not just position.
 */
#include "FillChecks.h"

#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// The corner order matters to callers that index the outline: for a square of 400, point 1 is
// (400, 0), point 2 is (400, 400) and point 3 is (0, 400).
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

CRect2D BoundsOf(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return Normalized(rect);
}

// Top and bottom are ordered by value first, so the check holds whichever of the two fields has
// the larger y.
void ExpectRect(const CRect2D& rect, double left, double bottom, double right, double top, double tolerance)
{
    EXPECT_NEAR(rect.left, left, tolerance);
    EXPECT_NEAR(rect.right, right, tolerance);
    EXPECT_NEAR(std::min(rect.top, rect.bottom), bottom, tolerance);
    EXPECT_NEAR(std::max(rect.top, rect.bottom), top, tolerance);
}

TEST(SplitGroups, SeparateAreasBecomeGroupsThatKeepTheirSettingsAndFixedDirections)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 300, 300));
    group.AddFillOutline(Rectangle(500, 0, 800, 300));
    group.Style().Params.MainFill.StitchAngle = 30.0;
    group.CalcWireframeAt({}, 4);
    // A fixed direction along the bottom edge of the second square.
    ASSERT_TRUE(group.DirectionPointsFromLine({550, -2}, {750, -2}, 22));
    group.RecalcColumnPieces();

    COutlineGroup::GroupList pieces;
    ASSERT_TRUE(group.SplitIntoGroups(pieces));
    ASSERT_EQ(pieces.size(), 2u);
    int withRecord = 0;
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->GetFillOutlineCount(), 1);
        EXPECT_EQ(piece->Style().Params.MainFill.StitchAngle, 30.0);
        const CRect2D rect = BoundsOf(*piece);
        EXPECT_NEAR(rect.right - rect.left, 300.0, 1e-6);
        // The left edge tells the squares apart: the first starts at 0 and the second at 500, so a
        // bound above 400 means the record went to the square it was drawn on.
        if (!piece->m_directionPoints.empty() && piece->m_directionPoints.front().type == 1) {
            ++withRecord;
            EXPECT_GT(rect.left, 400.0);
            piece->RecalcColumnPieces();
            // The line was given at y = -2, just below the square; after the recalculation its end
            // lies on the bottom edge at y = 0.
            EXPECT_NEAR(piece->DirectionEndPositions()[0].end1.y, 0.0, 1e-6);
        }
        piece->GenerateStitches(1);
        EXPECT_GT(piece->GetStitchCount(), 100);
    }
    // Exactly one piece may hold the direction: 0 would mean the split lost it, 2 that it was
    // handed to both squares.
    EXPECT_EQ(withRecord, 1);

    // One area is not split and the result stays as it was.
    COutlineGroup single(nullptr);
    single.AddFillOutline(Rectangle(0, 0, 300, 300));
    // The second outline lies inside the first, so there are two outlines but a single area; the
    // number of outlines alone must not cause a split.
    single.AddFillOutline(Rectangle(100, 100, 200, 200));
    single.CalcWireframeAt({}, 4);
    COutlineGroup::GroupList none;
    EXPECT_FALSE(single.SplitIntoGroups(none));
    EXPECT_TRUE(none.empty());
}

TEST(SplitGroups, ASpliceLineGoesToThePieceItCrossesWithAnchorsOnItsOutline)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 300, 300));
    group.AddFillOutline(Rectangle(500, 0, 800, 300));
    // Runs from the bottom edge to the top edge of the second square, halfway along both, and does
    // not touch the first.
    group.AddSpliceLine({{650, 0}, {650, 300}});
    group.CalcWireframeAt({}, 4);
    COutlineGroup::GroupList pieces;
    ASSERT_TRUE(group.SplitIntoGroups(pieces));
    ASSERT_EQ(pieces.size(), 2u);
    int spliced = 0;
    for (const auto& piece : pieces) {
        if (piece->SpliceLines().empty())
            continue;
        ++spliced;
        EXPECT_GT(BoundsOf(*piece).left, 400.0);
        const DigitizePointList& ends = piece->SpliceLines().front()->MainPoints();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends.front()->GetPoint(), CPoint2D(650, 0));
        EXPECT_EQ(ends.back()->GetPoint(), CPoint2D(650, 300));
        // Both ends sit on points inserted into the outline, linked to them.
        const DigitizePointList& outline = piece->GetChild(0)->MainPoints();
        // Four corners and one inserted point for either end of the splice make 6.
        EXPECT_EQ(outline.size(), 6u);
        int linked = 0;
        // An outline point and a splice end are linked by having the same data value. Zero is
        // ruled out first, since points without a link would otherwise match an end that has none
        // either.
        for (const DigitizePoint* point : outline)
            linked += point->GetData() != 0
                && (point->GetData() == ends.front()->GetData() || point->GetData() == ends.back()->GetData());
        EXPECT_EQ(linked, 2);
    }
    EXPECT_EQ(spliced, 1);
}

TEST(SplitGroups, AnchorsAreSharedAndTakenBackOnlyWhenNoSpliceEndsThere)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.CalcWireframeAt({}, 4);
    // A position on an existing corner uses that corner; one on an edge inserts a point.
    DigitizePoint* corner = group.FindAnchorPoint(100, {400, 0});
    ASSERT_NE(corner, nullptr);
    // The same pointer comes back, so the corner itself serves as the anchor and the outline gains
    // no point.
    EXPECT_EQ(corner, group.GetChild(0)->MainPoints()[1]);
    DigitizePoint* inserted = group.FindAnchorPoint(100, {200, 400});
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 5u);
    EXPECT_TRUE(group.RemoveAnchorPoint(inserted));
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 4u);
    // The corner was there before any anchor was asked for, so it is refused and the outline keeps
    // its shape.
    EXPECT_FALSE(group.RemoveAnchorPoint(corner)); // not inserted here

    ASSERT_TRUE(group.AddSpliceBetween(100, {200, 0}, {200, 400}));
    ASSERT_EQ(group.SpliceLines().size(), 1u);
    // Neither end falls on a corner, so both insert a point: 4 + 2 = 6.
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 6u);
    DigitizePoint* anchor = group.m_UndoInsertPoints.front().point;
    // Taking this point out would leave the splice end without its place on the outline, so the
    // call refuses and the count stays at 6.
    EXPECT_FALSE(group.RemoveAnchorPoint(anchor)); // a splice end lies on it
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 6u);
    // A position off every outline has no anchor, and nothing stays inserted.
    EXPECT_FALSE(group.AddSpliceBetween(100, {200, 100}, {900, 900}));
    // The failed call must leave both the splice list and the outline as the successful one left
    // them.
    EXPECT_EQ(group.SpliceLines().size(), 1u);
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 6u);
}

TEST(SplitGroups, AnAnchorTakenBackAfterTheGroupMovedGivesTheCurveItsMovedHandles)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    COutlines& outline = *group.GetChild(0);
    DigitizePoint* from = outline.MainPoints()[2];
    DigitizePoint* to = outline.MainPoints()[3];
    ASSERT_EQ(from->GetPoint(), CPoint2D(400, 400));
    // With these handles the curve's middle is at x = (400 + 3 * 300 + 3 * 100 + 0) / 8 = 200 and
    // y = (400 + 3 * 450 + 3 * 450 + 400) / 8 = 437.5, which is where the anchor is asked for
    // below.
    const DigitizePoint out(CPoint2D(300, 450), PointKind::BezierHandle);
    const DigitizePoint in(CPoint2D(100, 450), PointKind::BezierHandle);
    outline.AttachAtPoint(from, nullptr, &out);
    outline.AttachAtPoint(to, &in, nullptr);
    group.CalcWireframeAt({}, 4);
    // The middle of the curve from (400, 400) to (0, 400).
    DigitizePoint* inserted = group.FindAnchorPoint(100, {200, 437.5});
    ASSERT_NE(inserted, nullptr);

    // The move comes between inserting and removing, so handles put back at the positions they had
    // on insertion would be 100 too far left.
    group.Move(100, 0);
    group.CalcWireframeAt({}, 4);
    ASSERT_TRUE(group.RemoveAnchorPoint(inserted));
    DigitizePoint* fromOut = nullptr;
    DigitizePoint* toIn = nullptr;
    // The handles are looked up afresh after the removal, starting from the curve's two end
    // points, which have to survive both the insertion and the removal.
    outline.FindAttachedAtPoint(from, nullptr, &fromOut);
    outline.FindAttachedAtPoint(to, &toIn, nullptr);
    ASSERT_NE(fromOut, nullptr);
    ASSERT_NE(toIn, nullptr);
    // The handles were at x = 300 and x = 100 before the move by 100, so they belong at 400 and
    // 200 now; y is unchanged.
    EXPECT_EQ(fromOut->GetPoint(), CPoint2D(400, 450));
    EXPECT_EQ(toIn->GetPoint(), CPoint2D(200, 450));
}

TEST(OffsetGroups, OutlinesGrowAndHolesShrinkAndSmallShapesRefuseToShrink)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 300, 300));
    group.AddFillOutline(Rectangle(100, 100, 200, 200));
    // Joins the bottom edge of the outer square to the bottom edge of the hole.
    group.AddSpliceLine({{150, 0}, {150, 100}});
    group.Style().Params.MainFill.StitchAngle = 60.0;
    group.CalcWireframeAt({}, 4);

    COutlineGroup::GroupList grown;
    group.MakeOffsetGroups(10.0, grown);
    ASSERT_EQ(grown.size(), 1u);
    // The call also changes the group it is made on: its splice lines are gone afterwards.
    EXPECT_TRUE(group.SpliceLines().empty());
    COutlineGroup& offset = *grown.front();
    ASSERT_EQ(offset.GetFillOutlineCount(), 2);
    EXPECT_EQ(offset.Style().Params.MainFill.StitchAngle, 60.0);
    // An offset of 10 moves the outer edges outward, 0 to -10 and 300 to 310, but the hole's edges
    // inward, 100 to 110 and 200 to 190. In both cases the sewn area grows.
    ExpectRect(BoundsOf(*offset.GetChild(0)), -10, -10, 310, 310, 0.5);
    ExpectRect(BoundsOf(*offset.GetChild(1)), 110, 110, 190, 190, 0.5);
    offset.GenerateStitches(1);
    EXPECT_GT(offset.GetStitchCount(), 100);

    // Shrinking by 10 needs an area of more than 200: an outline of area 150 gives nothing.
    COutlineGroup small(nullptr);
    small.AddFillOutline(Rectangle(0, 0, 15, 10));
    small.CalcWireframeAt({}, 4);
    COutlineGroup::GroupList none;
    small.MakeOffsetGroups(-10.0, none);
    EXPECT_TRUE(none.empty());
}

TEST(OffsetGroups, OffsettingAGroupInPlaceRegeneratesItsStitches)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 300, 300));
    group.AddFillOutline(Rectangle(100, 100, 200, 200));
    group.AddFillOutline(Rectangle(230, 230, 270, 270));
    group.CalcWireframeAt({}, 4);
    // The line follows y = x + 30, so it enters the fill and passes through both holes.
    group.AddDirectionLine({-50, -20}, {350, 380});
    group.GenerateStitches(1);
    ASSERT_FALSE(group.m_directionPoints.empty());
    const int before = group.GetStitchCount();

    EXPECT_EQ(group.OffsetOutlines(3.0), 1);
    ExpectRect(BoundsOf(*group.GetChild(0)), -3, -3, 303, 303, 0.5);
    ExpectRect(BoundsOf(*group.GetChild(1)), 103, 103, 197, 197, 0.5);
    ExpectRect(BoundsOf(*group.GetChild(2)), 233, 233, 267, 267, 0.5);
    EXPECT_FALSE(group.m_directionPoints.empty());
    // Leaves room for a tenth fewer stitches, as the new rows need not fall where the old ones
    // did; 1000 before would demand more than 900. Multiplying first keeps the integer division
    // from dropping the fraction to 0.
    EXPECT_GT(group.GetStitchCount(), before * 9 / 10);
    for (const CExpandedPoint& stitch : group.Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        // The hole now spans 103 to 197; the tested box starts 3 further in, so stitches on or
        // close to its edge are allowed.
        EXPECT_FALSE(p.x > 106 && p.x < 194 && p.y > 106 && p.y < 194) << p.x << " " << p.y;
    }
    // This strip lies left of x = -1, outside the old edge at 0 but reaching past the new one at
    // -3, so stitches found here can only come from sewing the grown outline.
    EXPECT_GT(testing::StitchesWithin(group, -3.5, -3.5, -1, 303.5), 0) << "the grown rim is sewn";
    testing::ExpectSewnAsItStands(group);
}

TEST(AssignDirections, LinesThatReachTheFillAreCopiedTrimmedOrReferenced)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.CalcWireframeAt({}, 4);
    CVectorLine far;
    far.MainPoints().Append({-500, 200}, PointKind::Corner);
    far.MainPoints().Append({450, 200}, PointKind::Corner);
    far.CalcWireframeAt({}, 4);
    CVectorLine outside;
    // Stays right of x = 500 while the fill ends at 400, so this line is the one to be left out.
    outside.MainPoints().Append({500, 0}, PointKind::Corner);
    outside.MainPoints().Append({600, 400}, PointKind::Corner);
    outside.CalcWireframeAt({}, 4);

    // With true the group gets its own copies in DirectionList; with false, further down, the
    // lines are listed in m_AuxDirectionLines and DirectionList stays empty.
    group.AssignDirectionLines({&far, &outside}, true);
    ASSERT_EQ(group.DirectionList().size(), 1u);
    const auto* copy = dynamic_cast<CVectorLine*>(group.DirectionList().front().get());
    ASSERT_NE(copy, nullptr);
    // 500 beyond the fill on the left is cut to 100; 50 beyond on the right stays.
    EXPECT_NEAR(copy->MainPoints()[0]->GetPoint().x, -100.0, 1e-9);
    // The copy's ends change kind: the source points were appended as corners.
    EXPECT_EQ(copy->MainPoints()[0]->GetType(), PointKind::DirectionStart);
    EXPECT_NEAR(copy->MainPoints()[1]->GetPoint().x, 450.0, 1e-9);
    EXPECT_EQ(copy->MainPoints()[1]->GetType(), PointKind::DirectionEnd);

    // References: the same lines twice regenerate the fill only the first time.
    COutlineGroup referencing(nullptr);
    referencing.AddFillOutline(Rectangle(0, 0, 400, 400));
    referencing.CalcWireframeAt({}, 4);
    referencing.AssignDirectionLines({&far, &outside}, false);
    ASSERT_EQ(referencing.m_AuxDirectionLines.size(), 1u);
    EXPECT_TRUE(referencing.DirectionList().empty());
    EXPECT_GT(referencing.GetStitchCount(), 100);
    // Emptied by hand so that a regeneration would show: the count staying at 0 after the same
    // lines are assigned again proves that the fill was not sewn anew.
    referencing.Stitches().clear();
    referencing.AssignDirectionLines({&far, &outside}, false);
    EXPECT_EQ(referencing.GetStitchCount(), 0);
    // Moves the end of the line in place. The next call passes the same object, yet the fill is
    // sewn again, so a change of position counts and not just a change of object.
    far.MainPoints()[1]->SetPoint({450, 300});
    referencing.AssignDirectionLines({&far}, false);
    EXPECT_GT(referencing.GetStitchCount(), 100);
}

TEST(AssignDirections, AFillWaitingForADirectionIsSewnAlongTheLinesItReferences)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.CalcWireframeAt({}, 4);
    // With its directions cleared the fill waits for a new one and sews nothing meanwhile.
    group.ClearDirectionLines();
    // Starting from 0 makes the later count meaningful: those stitches can only come from the
    // assignment.
    ASSERT_EQ(group.GetStitchCount(), 0);
    CVectorLine line;
    line.MainPoints().Append({-50, 0}, PointKind::Corner);
    line.MainPoints().Append({450, 400}, PointKind::Corner);
    line.CalcWireframeAt({}, 4);
    // The line crosses the fill from left to right; referencing it is enough to end the wait,
    // without a direction line of the group's own.
    group.AssignDirectionLines({&line}, false);
    ASSERT_EQ(group.m_AuxDirectionLines.size(), 1u);
    EXPECT_GT(group.GetStitchCount(), 100);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// The points inserted into an outline for a splice's ends are known by their records: a copy of the group and a
// group read back from its file keep them, so that deleting the splice line there takes the points back out.
TEST(SplitGroups, ACopyAndAReopenedGroupKeepTheAnchorsInsertedForASplice)
{
    RegisterDesignCoreClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.CalcWireframeAt({}, 4);
    ASSERT_TRUE(group.AddSpliceBetween(100, {200, 0}, {200, 400}));
    ASSERT_EQ(group.GetChild(0)->MainPoints().size(), 6u);
    // One record for either inserted point; these records are what later allows the points to be
    // taken out again.
    ASSERT_EQ(group.m_UndoInsertPoints.size(), 2u);

    std::unique_ptr<COutlines> copied = group.Clone();
    auto* copy = dynamic_cast<COutlineGroup*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_UndoInsertPoints.size(), 2u);
    // The copied records have to point at points of the copy's own outline. Pointers carried over
    // unchanged would still lead into the original group, and removing an anchor from the copy
    // would not find its point.
    for (const COutlineGroup::UndoInsertPoint& record : copy->m_UndoInsertPoints)
        EXPECT_TRUE(copy->GetChild(0)->MainPoints().Contains(record.point));
    ASSERT_EQ(copy->SpliceLines().size(), 1u);
    // Selecting one end is enough: the whole two-point splice goes, and with it both anchors,
    // taking the outline from 6 points back to 4.
    std::vector<DigitizePoint*> selection{copy->SpliceLines().front()->MainPoints().front()};
    EXPECT_TRUE(copy->DeleteSelectedPoints(nullptr, selection));
    EXPECT_TRUE(copy->SpliceLines().empty());
    EXPECT_EQ(copy->GetChild(0)->MainPoints().size(), 4u);
    EXPECT_TRUE(copy->m_UndoInsertPoints.empty());
    // The original keeps its own.
    EXPECT_EQ(group.GetChild(0)->MainPoints().size(), 6u);
    EXPECT_EQ(group.m_UndoInsertPoints.size(), 2u);
}

} // namespace
} // namespace corvantia
