/*
 * Exercises what a COutlineGroup does when points, whole outlines, splice lines, an attached line
 * or single stitches are deleted, mostly through DeleteSelectedPoints. Points are passed in a
 * vector that the call also updates, whole outlines are taken from m_SubSelection, and stitches
 * come from the document's own selection. Much of the checking concerns direction records, which
 * name an outline by its child position and a place on it by segment and fraction. A deletion can
 * shift either number, so the records have to be rewritten to keep pointing at the same spot.
 * AnsweringPrompts supplies the reply to the question about deleting an outline and keeps the
 * questions asked.
 */
#include "FillChecks.h"

#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

using testing::AnsweringPrompts;
using testing::StitchEditingDocument;

using Points = std::vector<CPoint2D>;

// The corner order matters to the records below: segment n starts at corner n, so segment 0 runs
// from (x0, y0) to (x1, y0) and segment 3 runs from (x0, y1) back to (x0, y0).
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The outlines become children in list order, so list positions are also the outline numbers used
// in records. Nothing is stitched here; tests that compare stitches generate them first.
std::unique_ptr<COutlineGroup> GroupOf(const std::vector<Points>& outlines)
{
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    for (const Points& outline : outlines)
        group->AddFillOutline(outline);
    group->CalcWireframeAt({}, 4);
    return group;
}

// Returns pointers to points the outline still owns, so they are of no use once those points are
// deleted. The count must not exceed the number of points in the outline.
std::vector<DigitizePoint*> FirstPoints(COutlines& outline, std::size_t count)
{
    std::vector<DigitizePoint*> points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(outline.MainPoints()[i]);
    return points;
}

TEST(OutlineGroupDeletePoints, AnOutlineLeftWithOnePointGoesAfterTheQuestionWhenAnotherStays)
{
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        // Created anew for each answer, so the recorded questions start from an empty list.
        AnsweringPrompts prompts(answer);
        auto group = GroupOf({Rectangle(0, 0, 1000, 800), Rectangle(200, 200, 400, 400)});
        group->GenerateStitches(1);
        const std::size_t before = group->Stitches().size();
        COutlines* hole = group->GetChild(1);
        // Taking three of the four corners would leave one point, which is too few for an outline
        // and leads to the question.
        std::vector<DigitizePoint*> selection = FirstPoints(*hole, 3);
        const int deleted = group->DeleteSelectedPoints(nullptr, selection);
        ASSERT_EQ(prompts.questions, std::vector<std::string>{"Delete this outline?"});
        // The window lies 10 units inside the hole's edges, so stitches that run along the edge
        // are not counted.
        const int inHole = testing::StitchesWithin(*group, 210, 210, 390, 390);
        if (answer == PromptAnswer::No) {
            EXPECT_EQ(deleted, 0);
            ASSERT_EQ(group->GetChildCount(), 2);
            EXPECT_EQ(group->GetChild(1)->MainPoints().size(), 4u);
            EXPECT_EQ(group->Stitches().size(), before);
            EXPECT_EQ(inHole, 0);
        } else {
            // The result is 1 although three points were selected, so it is not a count of deleted
            // points.
            EXPECT_EQ(deleted, 1);
            EXPECT_EQ(group->GetChildCount(), 1);
            EXPECT_TRUE(selection.empty());
            EXPECT_GT(inHole, 20) << "the fill now covers where the hole was";
        }
        testing::ExpectSewnAsItStands(*group);
    }
}

TEST(OutlineGroupDeletePoints, ASelectedOutlineGoesBesideOneThatGoesForItsPoints)
{
    AnsweringPrompts prompts(PromptAnswer::Yes);
    auto group = GroupOf({Rectangle(0, 0, 1000, 800), Rectangle(200, 200, 400, 400), Rectangle(600, 200, 800, 400)});
    // The last hole is selected as a whole, while the middle one is only reached through its
    // points. Both routes have to work in one call, even though removing one child can shift the
    // other's position.
    group->m_SubSelection.assign(1, dynamic_cast<CCmplxFillOutline*>(group->GetChild(2)));
    std::vector<DigitizePoint*> selection = FirstPoints(*group->GetChild(1), 3);
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    // Only the outline that runs short of points prompts the question; the one selected as a whole
    // goes without asking.
    EXPECT_EQ(prompts.questions, std::vector<std::string>{"Delete this outline?"});
    ASSERT_EQ(group->GetChildCount(), 1) << "both holes are gone";
    // Corner 2 at (1000, 800) identifies the remaining child as the outer outline.
    EXPECT_EQ(group->GetChild(0)->MainPoints()[2]->GetPoint(), CPoint2D(1000, 800));
    EXPECT_TRUE(group->m_SubSelection.empty());
}

TEST(OutlineGroupDeletePoints, TheOnlyOutlineGoesWithoutAQuestion)
{
    // The prepared answer is No, so a question would be recorded and the outline could be kept;
    // neither may happen here.
    AnsweringPrompts prompts(PromptAnswer::No);
    auto group = GroupOf({Rectangle(0, 0, 1000, 800)});
    std::vector<DigitizePoint*> selection = FirstPoints(*group->GetChild(0), 3);
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(group->GetChildCount(), 0);
}

TEST(OutlineGroupDeletePoints, DeletedPointsLeaveTheFollowingPointSelectedAndTheFillRestitched)
{
    AnsweringPrompts prompts(PromptAnswer::Yes);
    // A rectangle whose first side is bent out to a tip at (500, -100). Deleting that point leaves
    // a plain rectangle.
    auto group = GroupOf({{{0, 0}, {500, -100}, {1000, 0}, {1000, 800}, {0, 800}}});
    group->GenerateStitches(1);
    const std::size_t before = group->Stitches().size();
    COutlines* outline = group->GetChild(0);
    // Noted before the deletion because the point at (1000, 0) moves from index 2 to index 1.
    DigitizePoint* following = outline->MainPoints()[2];
    std::vector<DigitizePoint*> selection{outline->MainPoints()[1]};
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_EQ(outline->MainPoints().size(), 4u);
    EXPECT_EQ(selection, std::vector<DigitizePoint*>{following});
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_GT(group->Stitches().size(), 0u);
    EXPECT_LT(group->Stitches().size(), before) << "the point below the rectangle is gone";
    // The window covers the former tip but ends 5 units short of the straightened side at y 0, so
    // stitches on that side do not count.
    EXPECT_EQ(testing::StitchesWithin(*group, -10, -200, 1010, -5), 0);
    testing::ExpectSewnAsItStands(*group);
}

TEST(OutlineGroupDeletePoints, DeletingAnOutlineRenumbersTheRecordsOfLaterOutlines)
{
    AnsweringPrompts prompts(PromptAnswer::Yes);
    auto group = GroupOf({Rectangle(0, 0, 1000, 800), Rectangle(100, 100, 300, 300), Rectangle(600, 100, 800, 300)});
    // Joins the middles of two opposite sides of one outline. For the rectangle from (100, 100) to
    // (300, 300) these are (200, 100) and (200, 300), the positions passed in with the record
    // below.
    auto record = [](int outline) {
        DirectionPoints r;
        r.first = {outline, 0, 0.5};
        r.second = {outline, 2, 0.5};
        return r;
    };
    group->AppendDirectionRecord(record(1), {200, 100}, {200, 300});
    group->AppendDirectionRecord(record(2), {700, 100}, {700, 300});
    std::vector<DigitizePoint*> selection = FirstPoints(*group->GetChild(1), 4);
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(group->GetChildCount(), 2);
    // The record on the deleted outline goes with it, and the record on outline 2 now has to name
    // outline 1 at both ends.
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    EXPECT_EQ(group->m_directionPoints[0].first.outline, 1);
    EXPECT_EQ(group->m_directionPoints[0].second.outline, 1);
}

TEST(OutlineGroupDeletePoints, DeletingASplitLineRenumbersTheRecordsOfTheOutlinesAfterIt)
{
    // The outer outline, a split line, then a hole that a record reaches from the outer outline's left edge.
    auto group = GroupOf({Rectangle(0, 0, 1000, 600)});
    auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    for (const CPoint2D& p : Rectangle(700, 100, 900, 500))
        split->MainPoints().Append(p, PointKind::Corner);
    split->m_bClosed = 1;
    // The address is kept for the selection below, since ownership passes to the group on the next
    // line.
    CCmplxFillOutline* splitLine = split.get();
    group->AddChild(std::move(split));
    group->AddFillOutline(Rectangle(200, 200, 400, 400));
    group->CalcWireframeAt({}, 4);
    // The line enters the outer outline at (0, 300) and stops inside the hole, so its record runs
    // from the outer left side to the hole's left side at (200, 300). It does not come near the
    // split line.
    ASSERT_TRUE(group->DirectionPointsFromLine({-100, 300}, {300, 300}, 0));
    group->RecalcColumnPieces();
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    // The split line counts as child 1 although no record touches it, which puts the hole at 2.
    ASSERT_EQ(group->m_directionPoints[0].second.outline, 2);

    group->m_SubSelection.assign(1, splitLine);
    // Left empty: the split line is deleted through m_SubSelection alone.
    std::vector<DigitizePoint*> selection;
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(group->GetChildCount(), 2);
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    EXPECT_EQ(group->m_directionPoints[0].first.outline, 0);
    EXPECT_EQ(group->m_directionPoints[0].second.outline, 1) << "the hole is now the second child";
    // Works the end positions out again from the renumbered record, so the check below depends on
    // the new index leading to the hole.
    group->CalcWireframeAt({}, 4);
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    EXPECT_EQ(group->DirectionEndPositions()[0].end2, CPoint2D(200, 300)) << "the record still ends on the hole";
}

TEST(OutlineGroupDeletePoints, ARecordKeepsItsHoleWhenAnEarlierChildGoesByItsPlaceOrForWantOfPoints)
{
    // Two ways of losing a child without DeleteSelectedPoints; the records have to be renumbered
    // there too.
    const std::vector<std::pair<const char*, void (*)(COutlineGroup&)>> removals{
        {"by its place", [](COutlineGroup& group) { group.RemoveChildAt(1); }},
        {"left with one point",
            [](COutlineGroup& group) {
                DigitizePointList& points = group.GetChild(1)->MainPoints();
                while (points.size() > 1)
                    points.Remove(points.back());
                // The outline still exists with its single point up to here and is dropped during
                // this calculation.
                group.CalcWireframeAt({}, 4);
            }},
    };
    for (const auto& [how, remove] : removals) {
        SCOPED_TRACE(how);
        // The outer outline, a hole on the right that the record does not reach, then the hole it ends on.
        auto group
            = GroupOf({Rectangle(0, 0, 1000, 600), Rectangle(700, 100, 900, 500), Rectangle(200, 200, 400, 400)});
        ASSERT_TRUE(group->DirectionPointsFromLine({-100, 300}, {300, 300}, 0));
        group->RecalcColumnPieces();
        ASSERT_EQ(group->m_directionPoints.size(), 1u);
        ASSERT_EQ(group->m_directionPoints[0].second.outline, 2);

        remove(*group);
        ASSERT_EQ(group->GetChildCount(), 2);
        ASSERT_EQ(group->m_directionPoints.size(), 1u);
        EXPECT_EQ(group->m_directionPoints[0].second.outline, 1) << "the hole is now the second child";
        group->CalcWireframeAt({}, 4);
        ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
        EXPECT_EQ(group->DirectionEndPositions()[0].end2, CPoint2D(200, 300)) << "the record still ends on the hole";
    }
}

TEST(OutlineGroupDeletePoints, AnAttachedLineGoesWithItsSelectedEndAndAFillWithoutDirectionWaitsForOne)
{
    auto group = GroupOf({Rectangle(0, 0, 1000, 800)});
    auto line = std::make_unique<CVectorLine>();
    line->AddPointToList(line->MainPoints(), std::make_unique<DigitizePoint>(CPoint2D(100, 100), PointKind::Corner), 0);
    line->AddPointToList(line->MainPoints(), std::make_unique<DigitizePoint>(CPoint2D(900, 700), PointKind::Corner), 0);
    // Taken before the line is moved into the group. The move hands over the line object itself,
    // so the pointer stays valid.
    std::vector<DigitizePoint*> selection{line->MainPoints().back()};
    group->m_AttachedObjects.push_back(std::move(line));
    ASSERT_EQ(group->m_CurrInputting, 0);
    // The line has just two points, so losing one end removes it altogether.
    EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_TRUE(group->m_AttachedObjects.empty());
    EXPECT_TRUE(selection.empty());
    // Changes from 0 to 1 because the group has no direction left once the line is gone.
    EXPECT_EQ(group->m_CurrInputting, 1);
    EXPECT_EQ(group->GetChild(0)->MainPoints().size(), 4u);
}

TEST(OutlineGroupDeletePoints, RecordsOnAnOutlineStayWhereTheyWereWhenItsPointsGo)
{
    AnsweringPrompts prompts(PromptAnswer::Yes);
    auto group = GroupOf({{{0, 0}, {500, -100}, {1000, 0}, {1000, 800}, {0, 800}}});
    // The line lies wholly inside the fill; its record reaches to the outline above and below, at
    // the tip (500, -100) and at (500, 800).
    ASSERT_GT(group->DirectionPointsFromLine({500, 300}, {500, 500}, 0), 0);
    group->RecalcColumnPieces();
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    std::vector<DigitizePoint*> selection{group->GetChild(0)->MainPoints()[1]};
    ASSERT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    const auto& ends = group->DirectionEndPositions().front();
    // Accepts the two ends in either order. The one from the tip has to land on the straightened
    // side at y 0, with x still at 500.
    for (const CPoint2D& end : {ends.end1, ends.end2}) {
        EXPECT_NEAR(end.x, 500.0, 2.0);
        EXPECT_TRUE(std::abs(end.y) < 2.0 || std::abs(end.y - 800.0) < 2.0) << end.y;
    }
}

TEST(OutlineGroupDeletePoints, RecordsOnASpliceLineStayWhereTheyWereWhenItsPointsGo)
{
    auto group = GroupOf({Rectangle(0, 0, 1000, 800)});
    group->AddSpliceLine({{500, 0}, {600, 400}, {500, 800}});
    group->CalcWireframeAt({}, 4);
    // From the left side to half way along the splice line's second stretch, (550, 600).
    DirectionPoints record;
    // Segment 3 runs from (0, 800) to (0, 0), so a quarter of the way along is (0, 600).
    record.first = {0, 3, 0.25};
    // The index bit marks this end as lying on a splice line instead of an outline; used alone it
    // names the first one.
    record.second = {COutlineGroup::kSpliceLineIndexBit, 1, 0.5};
    // The positions are left empty because RecalcColumnPieces derives them from the record.
    group->AppendDirectionRecord(record, {}, {});
    group->RecalcColumnPieces();
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    ASSERT_NEAR(group->DirectionEndPositions().front().end2.x, 550.0, 1.0);

    std::vector<DigitizePoint*> selection{group->SpliceLines().front()->MainPoints()[1]};
    ASSERT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(group->SpliceLines().front()->MainPoints().size(), 2u);
    group->RecalcColumnPieces();
    ASSERT_EQ(group->m_directionPoints.size(), 1u);
    EXPECT_EQ(group->m_directionPoints.front().second.segment, 0) << "the straightened line has one stretch";
    // The line now runs straight from (500, 0) to (500, 800), so the end keeps its height of 600
    // and moves from x 550 to x 500.
    const CPoint2D end = group->DirectionEndPositions().front().end2;
    EXPECT_NEAR(end.x, 500.0, 1.0);
    EXPECT_NEAR(end.y, 600.0, 1.0);
}

TEST(OutlineGroupDeletePoints, RecordsStayWhereTheyWereWhenASplicesAnchorsAreTakenOutOfTheOutline)
{
    // The splice's ends put anchor points into the top and the bottom of the outline, before the record's ends.
    auto group = GroupOf({Rectangle(0, 0, 1000, 800)});
    ASSERT_EQ(group->AddSpliceBetween(100, {500, 0}, {500, 800}), 1);
    group->CalcWireframeAt({}, 4);
    ASSERT_EQ(group->GetChild(0)->MainPoints().size(), 6u);
    // The ends meet the outline at (800, 0) and (800, 800). With the anchor at (500, 0) in place,
    // the first end lies 0.6 along segment 1; without it, the same spot is 0.8 along segment 0.
    // Both numbers in the record have to change for the end to stay put.
    ASSERT_GT(group->DirectionPointsFromLine({800, 300}, {800, 500}, 0), 0);
    group->RecalcColumnPieces();
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    const auto before = group->DirectionEndPositions().front();

    // Selecting one end is enough to remove the whole two-point splice line, and its anchors go
    // with it.
    std::vector<DigitizePoint*> selection{group->SpliceLines().front()->MainPoints().front()};
    ASSERT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_TRUE(group->SpliceLines().empty());
    ASSERT_EQ(group->GetChild(0)->MainPoints().size(), 4u) << "the anchors are taken back";
    // The ends are found again from the places the records keep, as a reloaded or restored fill finds them.
    group->RecalcColumnPieces();
    ASSERT_EQ(group->DirectionEndPositions().size(), 1u);
    const auto after = group->DirectionEndPositions().front();
    EXPECT_LT(after.end1.Distance(before.end1), 0.5) << after.end1.x << " " << after.end1.y;
    EXPECT_LT(after.end2.Distance(before.end2), 0.5) << after.end2.x << " " << after.end2.y;
}

TEST(OutlineGroupDeletePoints, StitchEditingDeletesSelectedStitchesAndSelectsTheNext)
{
    auto group = GroupOf({Rectangle(0, 0, 100, 100)});
    StitchEditingDocument document;
    // Stays empty throughout: in stitch editing the document's selected stitches decide what is
    // deleted.
    std::vector<DigitizePoint*> none;
    group->Stitches().assign({CExpandedPoint(0, {0, 0}, 0)});
    document.selected = {&group->Stitches()[0]};
    EXPECT_EQ(group->DeleteSelectedPoints(&document, none), 0) << "the last stitch stays";
    EXPECT_TRUE(document.hints.empty());

    group->Stitches().assign({CExpandedPoint(0, {0, 0}, 0), CExpandedPoint(0, {10, 0}, 0)});
    // The selection is set again because assigning new stitches replaces the ones the old pointers
    // referred to.
    document.selected = {&group->Stitches()[0]};
    EXPECT_EQ(group->DeleteSelectedPoints(&document, none), 1);
    ASSERT_EQ(group->Stitches().size(), 1u);
    EXPECT_EQ(group->Stitches()[0].GetPoint2D(), CPoint2D(10, 0));
    // The following stitch has moved into place 0, so the selection has to point there.
    EXPECT_EQ(document.selected, std::vector<CExpandedPoint*>{&group->Stitches()[0]});
    EXPECT_EQ(group->GetEditingStitches(), 1);
    EXPECT_EQ(document.hints, std::vector<int>{COru4DocInterface::kStitchesDeletedHint}) << "the views are told";
}

} // namespace
} // namespace corvantia
