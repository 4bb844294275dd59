/*
 * Drives an outline fill with a hole through presses, drags, key strokes and lassos, and checks
 * the points, records and stitches that result. A fixture builds the fill; a test queues the input
 * events in the view's script, makes an edit context and then calls the group, which takes the
 * rest of the gesture from that script. The script therefore has to be filled before the call, and
 * the press itself is passed as an argument instead of being queued. Tests with a placement tell
 * two coordinate spaces apart: where points are kept as digitised, and where they are shown. In
 * those tests CalcWireframeAt follows SetTransformation before anything is pressed.
 */
#include "../ScriptedEditView.h"
#include "FillChecks.h"

#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// The corner order matters, as tests address corners and sides by index: 0 is (x0, y0), 1 is (x1,
// y0), 2 is (x1, y1), 3 is (x0, y1). Side 0 is thus the bottom, 1 the right, 2 the top and 3 the
// left.
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A view of one design unit per pixel at zoom 100 with y upward, whose drags come from a script.
class ScriptView : public testing::ScriptedEditView {
public:
    /// A left-button drag through design positions, 100 ms apart, released at the last.
    void Drag(std::initializer_list<CPoint2D> through)
    {
        // The position is kept outside the loop because the release needs the last point's device
        // coordinates. It also carries the same time as the last move, so a drag through three
        // points ends at 300 ms.
        unsigned time = 0;
        double x = 0;
        double y = 0;
        for (const CPoint2D& p : through) {
            time += 100;
            DeviceFromDesign(p, x, y);
            script.Add({InputEventKind::MouseMove, x, y, 0, 0, time});
        }
        script.Add({InputEventKind::LeftUp, x, y, 0, 0, time});
    }
};

// Both stitch accessors hand out the same vector, so what the editing code selects can be read
// back from `stitches`. The vector holds plain pointers and owns none of the stitches.
class EditingDocument final : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return stitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return stitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }

    std::vector<CExpandedPoint*> stitches;
};

/// A fill of 400 x 300 with a hole, as the view edits it.
struct GroupFixture {
    // The first outline added becomes child 0 and the second child 1, which Outer and Hole rely
    // on. The classes are registered before the group is made.
    GroupFixture()
    {
        RegisterFillClasses();
        group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline(Rectangle(0, 0, 400, 300));
        group->AddFillOutline(Rectangle(150, 100, 250, 200));
        group->CalcWireframeAt({}, 4);
    }

    /// Replaces the fill's records by those that a straight line lays across it.
    void RecordsAlong(const CPoint2D& from, const CPoint2D& to)
    {
        // Old records go first, so that a test can count on finding just those of the new line. A
        // line at y = 50 passes below the hole and gives one record; one at y = 150 crosses the
        // hole and gives two.
        group->ClearDirectionRecords();
        // A failed assertion leaves this helper but not the test that called it, so the tests that
        // depend on the records check their number again.
        ASSERT_TRUE(group->DirectionPointsFromLine(from, to, 0));
        group->RecalcColumnPieces();
    }

    // The zoom is copied when the context is made, so a test that changes `view.zoom` must do so
    // first. Selection changes made through the context show up in the fixture's `selection`, and
    // the context must not outlive the fixture.
    EditContext Context(int editMode)
    {
        EditContext context{view, selection};
        context.zoom = view.zoom;
        context.editMode = editMode;
        context.document = &document;
        return context;
    }

    COutlines& Outer() const { return *group->Children()[0]; }
    COutlines& Hole() const { return *group->Children()[1]; }

    ScriptView view;
    EditingDocument document;
    std::vector<DigitizePoint*> selection;
    // Declared last and so destroyed first. The pointers in `selection` refer to points that the
    // group's outlines hold, and must not be followed once the group is gone.
    std::unique_ptr<COutlineGroup> group;
};

// The splice runs from the outer outline's first corner to the hole's first corner, so one press
// at (0, 0) meets both an outline point and a splice end. Moving one without the other would tear
// the splice off the outline.
TEST(OutlineGroupEditing, DraggingAnOutlinePointMovesItWithTheSpliceEndOnItAndRestitches)
{
    GroupFixture f;
    ASSERT_TRUE(f.group->AddSpliceBetween(100, {0, 0}, {150, 100}));
    f.group->CalcWireframeAt({}, 4);
    f.group->GenerateStitches(1);
    // Pulling the corner from (0, 0) to (30, 20) takes 8500 of the outer outline's 120000 square
    // units away, which is why a changed stitch count can stand as the sign that the fill was sewn
    // again.
    const int stitchesBefore = f.group->GetStitchCount();

    f.view.Drag({{10, 10}, {20, 15}, {30, 20}});
    EditContext context = f.Context(EditMode::kWireframe);
    // The third argument goes with the button of the scripted gesture: 2 where the script ends in
    // a left release, 3 where it ends in a right one.
    EXPECT_EQ(f.group->HitTestHandles(context, {0, 0}, 2, 0, 0), EditResult::kWireframeChange);

    EXPECT_EQ(f.Outer().MainPoints().front()->GetPoint(), CPoint2D(30, 20));
    EXPECT_EQ(f.group->SpliceLines().front()->MainPoints().front()->GetPoint(), CPoint2D(30, 20));
    EXPECT_EQ(context.editMode, EditMode::kWireframe);
    EXPECT_GT(f.group->GetStitchCount(), 0);
    EXPECT_NE(f.group->GetStitchCount(), stitchesBefore);
}

// A quarter turn is used along with the shift because under a shift alone a drag's offset is the
// same in shown and digitised coordinates. An editor that added the shown offset straight to the
// kept point would then pass unnoticed.
TEST(OutlineGroupEditing, UnderAPlacementTheEntryIsPressedAndDraggedWhereItsMarkIsShown)
{
    GroupFixture f;
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 2);
    placement.Translate(1000, 0);
    f.group->GetEntryPointPtr()->SetPoint({50, 50});
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    f.group->GenerateStitches(1);
    const CPoint2D shown = placement.TransformCopy({50, 50});
    const CPoint2D target = shown + CPoint2D(-30, 40);

    // Where the entry was digitised there is no mark to press.
    EditContext context = f.Context(EditMode::kWireframe);
    EXPECT_NE(f.group->EditEndAt(context, {50, 50}, COutlineEdit::Classify, 0), EditResult::kOverEntry);
    EXPECT_EQ(f.group->EditEndAt(context, shown, COutlineEdit::Classify, 0), EditResult::kOverEntry);

    // The drag ends 50 units from the mark, at an offset of (-30, 40), and the moves before it are
    // in shown coordinates too.
    f.view.Drag({shown + CPoint2D(-10, 10), shown + CPoint2D(-20, 25), target});
    EXPECT_EQ(f.group->HitTestHandles(context, shown, 2, 0, 0), EditResult::kWireframeChange);
    // The point is kept where it was digitised, and its mark lies where it was dropped.
    const CPoint2D kept = f.group->GetEntryPointPtr()->GetPoint();
    // Both directions are checked: the kept point placed forward must meet the drop, and the drop
    // taken back must meet the kept point. A tolerance is needed because a rotation by pi / 2 is
    // not exact in floating point.
    EXPECT_LT(placement.TransformCopy(kept).Distance(target), 1e-6) << kept.x << "," << kept.y;
    EXPECT_LT(kept.Distance(placement.InverseTransformCopy(target)), 1e-6);
}

// The splice line overshoots the fill by 10 units at each end, so its end at (100, -10) is a mark
// apart from any outline corner. The turn and shift move the shown fill clear of the digitised
// one, so a press at an unplaced position cannot hit a shown part by chance.
TEST(OutlineGroupEditing, UnderAPlacementOutlineAndSplicePointsArePressedWhereShownAndADraggedCornerIsKeptUnplaced)
{
    GroupFixture f;
    const CPoint2D spliceEnd(100, -10);
    f.group->AddSpliceLine({spliceEnd, {100, 310}});
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 2);
    placement.Translate(1000, 0);
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    f.group->GenerateStitches(1);
    const CPoint2D corner(400, 0);
    const CPoint2D shown = placement.TransformCopy(corner);
    const CPoint2D target = shown + CPoint2D(-30, 40);

    // Where the corner and the splice end were digitised there is no mark to press.
    EditContext context = f.Context(EditMode::kWireframe);
    EXPECT_EQ(f.group->EditEndAt(context, corner, COutlineEdit::Classify, 0), EditResult::kNothing);
    EXPECT_EQ(f.group->EditEndAt(context, shown, COutlineEdit::Classify, 0), EditResult::kOverPoint);
    EXPECT_EQ(f.group->EditEndAt(context, spliceEnd, COutlineEdit::Classify, 0), EditResult::kNothing);
    EXPECT_EQ(f.group->EditEndAt(context, placement.TransformCopy(spliceEnd), COutlineEdit::Classify, 0),
        EditResult::kOverPoint);

    f.view.Drag({shown + CPoint2D(-10, 10), shown + CPoint2D(-20, 25), target});
    EXPECT_EQ(f.group->HitTestHandles(context, shown, 2, 0, 0), EditResult::kWireframeChange);
    // The corner is kept where it was digitised and its mark lies where it was dropped; the fill is sewn anew.
    const CPoint2D kept = f.Outer().MainPoints()[1]->GetPoint();
    EXPECT_LT(placement.TransformCopy(kept).Distance(target), 1e-6) << kept.x << "," << kept.y;
    // The next corner must stay exactly as it was: just the pressed point is taken back through
    // the placement, and its neighbours are not rewritten.
    EXPECT_EQ(f.Outer().MainPoints()[2]->GetPoint(), CPoint2D(400, 300));
    testing::ExpectSewnAsItStands(*f.group);
}

// Hit testing is asked of the group's editor, while the insertion goes to the outer outline's own
// editor. Both take the shown position and have to undo the placement themselves.
TEST(OutlineGroupEditing, UnderAPlacementAPointGoesIntoAnOutlineWhereItsShownEdgeIsPressed)
{
    GroupFixture f;
    CAffineTransformation placement;
    placement.Rotate(std::numbers::pi / 2);
    placement.Translate(1000, 0);
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    const CPoint2D onEdge(400, 120);
    const CPoint2D shown = placement.TransformCopy(onEdge);
    EditContext context = f.Context(EditMode::kWireframe);

    // The edge from the second corner to the third is met where it is shown, and only there.
    DigitizePoint* first = nullptr;
    DigitizePoint* second = nullptr;
    COutlineEdit& editor = *f.group->PointEditor();
    // The same digitised position that lies on the kept edge must miss here, which shows that the
    // test is not made against the unplaced outline.
    EXPECT_EQ(editor.FindHitPart(onEdge, context, &first, &second), COutlineEdit::PartNothing);
    ASSERT_EQ(editor.FindHitPart(shown, context, &first, &second), COutlineEdit::PartSegment);
    EXPECT_EQ(first, f.Outer().MainPoints()[1]);
    EXPECT_EQ(second, f.Outer().MainPoints()[2]);

    // The new point is kept where it was digitised, between those corners.
    COutlineEdit& outlineEditor = *f.Outer().PointEditor();
    DigitizePoint* inserted = nullptr;
    // The edge runs from corner 1 at (400, 0) to corner 2 at (400, 300), so the new point at (400,
    // 120) takes index 2 and the old corner 2 moves to 3. The list holds the point; `inserted`
    // merely refers to it.
    ASSERT_EQ(outlineEditor.InsertPointAt(context, shown, PointKind::Corner, &inserted), 1);
    ASSERT_EQ(f.Outer().MainPoints().size(), 5u);
    EXPECT_EQ(f.Outer().MainPoints()[2], inserted);
    EXPECT_LT(inserted->GetPoint().Distance(onEdge), 1e-6) << inserted->GetPoint().x << "," << inserted->GetPoint().y;
}

// Each case watches a small rectangle whose state must flip, and checks it before the drag as well
// as after. Without the first check, a rectangle that had been filled or empty all along would
// prove nothing.
TEST(OutlineGroupEditing, ADraggedPointRestitchesTheFillAsItNowStands)
{
    struct Case {
        const char* name;
        CPoint2D press;
        CPoint2D drop;
        /// A place that the drag turns from empty into fill (or the other way round).
        CRect2D changed;
        bool filledAfter;
    };
    // The rectangles lie wholly in the changed area. With the outer corner at (480, 380), the
    // right side is at x = 469.5 for y = 330 and the top side at y = 370 for x = 420, so 420 to
    // 460 by 330 to 350 is inside. With the hole's corner at (320, 260), its right side is at x =
    // 293.75 for y = 200, beyond the rectangle's 290.
    const Case cases[] = {
        {"an outer corner pulled out", {400, 300}, {480, 380}, CRect2D(420, 460, 350, 330), true},
        {"a hole's corner pushed into the fill", {250, 200}, {320, 260}, CRect2D(270, 290, 220, 200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupFixture f;
        f.group->GenerateStitches(1);
        const CRect2D& r = c.changed;
        EXPECT_EQ(testing::StitchesWithin(*f.group, r.left, r.bottom, r.right, r.top) > 0, !c.filledAfter);

        // The script visits a place near the press and the halfway point before the drop, so the
        // outline has to follow several moves and end at the last one.
        f.view.Drag({c.press + CPoint2D(5, 5), (c.press + c.drop) * 0.5, c.drop});
        EditContext context = f.Context(EditMode::kWireframe);
        ASSERT_EQ(f.group->HitTestHandles(context, c.press, 2, 0, 0), EditResult::kWireframeChange);
        EXPECT_EQ(testing::StitchesWithin(*f.group, r.left, r.bottom, r.right, r.top) > 0, c.filledAfter);
        testing::ExpectSewnAsItStands(*f.group);
    }
}

// The group passes the press on to the child that holds the point. The outer outline's first
// corner is checked as well, since it has the same index in its own list and would move if the
// wrong child were edited.
TEST(OutlineGroupEditing, AHolePointIsDraggedByTheHolesOwnEditor)
{
    GroupFixture f;
    f.view.Drag({{160, 110}, {170, 120}, {180, 125}});
    EditContext context = f.Context(EditMode::kWireframe);
    EXPECT_EQ(f.group->HitTestHandles(context, {150, 100}, 2, 0, 0), EditResult::kWireframeChange);
    EXPECT_EQ(f.Hole().MainPoints().front()->GetPoint(), CPoint2D(180, 125));
    EXPECT_EQ(f.Outer().MainPoints().front()->GetPoint(), CPoint2D(0, 0));
}

TEST(OutlineGroupEditing, APressInAHoleSelectsItAndOneOutsideTheFrameClearsTheSelection)
{
    GroupFixture f;
    CRectTrackerExt tracker;
    // The frame is in device coordinates, where y runs downward: design heights 0 to 300 become 0
    // to -300, so the fill's top is at -300.
    tracker.m_rect = {0, -300, 400, 0};
    EditContext context = f.Context(EditMode::kWireframe);
    context.tracker = &tracker;

    EXPECT_EQ(f.group->HitTestHandles(context, {200, 150}, 2, 0, 0), EditResult::kSubSelectionChanged);
    ASSERT_EQ(f.group->m_SubSelection.size(), 1U);
    EXPECT_EQ(f.group->m_SubSelection.front(), &f.Hole());
    // Pressing the selected hole again changes nothing.
    EXPECT_EQ(f.group->HitTestHandles(context, {200, 150}, 2, 0, 0), EditResult::kNothing);
    // A press inside the fill on no part leaves the press to the frame.
    EXPECT_EQ(f.group->HitTestHandles(context, {50, 250}, 2, 0, 0), EditResult::kNothing);
    // The press at x = 600 is beyond the frame's right side at 400. That it reports a change also
    // shows that the press at (50, 250) before it had left the hole selected.
    EXPECT_EQ(f.group->HitTestHandles(context, {600, 150}, 2, 0, 0), EditResult::kSubSelectionChanged);
    EXPECT_TRUE(f.group->m_SubSelection.empty());
}

TEST(OutlineGroupEditing, ARecordIsConvertedWithinItsToleranceAndNotNearItsEnds)
{
    struct Case {
        int zoom;
        CPoint2D press;
        bool converts;
    };
    for (const Case c : {Case{100, {100, 51.4}, true}, Case{100, {100, 64}, true}, Case{100, {100, 66}, false},
             Case{1000, {100, 51.4}, true}, Case{1000, {100, 52.5}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.zoom << " " << c.press.x << ", " << c.press.y);
        GroupFixture f;
        // Set before the context is made, because the context takes its own copy of the zoom.
        f.view.zoom = c.zoom;
        f.RecordsAlong({-100, 50}, {500, 50});
        ASSERT_EQ(f.group->m_directionPoints.size(), 1U);
        EditContext context = f.Context(EditMode::kStitchDirection);
        context.flags = EditFlag::kClassifyOnly;
        const int result = f.group->HitTestHandles(context, c.press, 2, 0, 0);
        EXPECT_EQ(context.editMode, EditMode::kStitchDirection);
        EXPECT_EQ(f.group->HasDirectionLines(), c.converts);
        // A press that misses the record still reports a change of selection, so the result alone
        // must not be read as a sign that a line was made.
        EXPECT_EQ(result, c.converts ? EditResult::kWireframeChange : EditResult::kSubSelectionChanged);
    }
}

// At y = 50 the line misses the hole, so a single record runs from (0, 50) to (400, 50). A quarter
// of its 400 units is 100, which gives a line from -100 to 500.
TEST(OutlineGroupEditing, TheLastRecordBecomesALineAcrossTheFillAndAQuarterBeyond)
{
    GroupFixture f;
    f.RecordsAlong({-100, 50}, {500, 50});
    ASSERT_EQ(f.group->m_directionPoints.size(), 1U);
    EditContext context = f.Context(EditMode::kStitchDirection);
    context.flags = EditFlag::kClassifyOnly;
    ASSERT_EQ(f.group->HitTestHandles(context, {200, 52}, 3, 0, 0), EditResult::kWireframeChange);
    ASSERT_TRUE(f.group->HasDirectionLines());
    const COutlines* line = f.group->FirstDirectionLine();
    ASSERT_NE(line, nullptr);
    // The record ran 400 units along the outline's width: the line reaches 100 beyond each side, bent through the
    // press by the right button.
    const DigitizePointList& points = line->MainPoints();
    ASSERT_EQ(points.size(), 3U);
    EXPECT_NEAR(points.front()->GetX(), -100, 1e-6);
    EXPECT_NEAR(points.back()->GetX(), 500, 1e-6);
    EXPECT_NEAR(points.front()->GetY(), 50, 1e-6);
    EXPECT_EQ(points[1]->GetPoint(), CPoint2D(200, 52));
    // This 52 is compared with the point's type, not with the y of the press, which happens to
    // have the same value.
    EXPECT_EQ(points[1]->GetType(), 52);
}

// The release is 3 pixels from the press, too short to count as a drawn direction. The pending
// drag flag has to be cleared all the same, or the context would still ask for a drag after the
// gesture is over.
TEST(OutlineGroupEditing, ARightDragEndingNearThePressOnlySwitchesToDirectionEditing)
{
    GroupFixture f;
    // These events are written in device coordinates, so the design position (203, 150) appears as
    // (203, -150).
    f.view.script.Add({InputEventKind::MouseMove, 203, -150, 0, 0, 100});
    f.view.script.Add({InputEventKind::RightUp, 203, -150, 0, 0, 200});
    EditContext context = f.Context(EditMode::kStitchDirection);
    context.flags = EditFlag::kDirectionDrag;
    EXPECT_EQ(f.group->HitTestHandles(context, {200, 150}, 3, 0, 0), EditResult::kNothing);
    EXPECT_EQ(context.editMode, EditMode::kStitchDirection);
    EXPECT_EQ(context.flags & EditFlag::kDirectionDrag, 0U);
    EXPECT_TRUE(f.group->m_directionPoints.empty());
    EXPECT_FALSE(f.group->HasDirectionLines());
}

// The case's `directions` picks the starting state: 0 leaves the fill as built, 1 adds a direction
// line and 2 lays records. A gesture that yields no record must not throw away what was there,
// whichever of these it was.
TEST(OutlineGroupEditing, ADirectionLineThatLaysNoRecordLeavesTheFillAsItWas)
{
    // A click inside the fill draws a line of no length; a drag that stays in the hole crosses no outline.
    struct Case {
        const char* name;
        int directions;
        CPoint2D press;
        CPoint2D release;
    };
    const Case cases[] = {
        {"a click, the fill's own record", 0, {100, 50}, {100, 50}},
        {"a click, beside a direction line", 1, {100, 50}, {100, 50}},
        {"a click, beside records", 2, {100, 50}, {100, 50}},
        {"a drag within the hole", 2, {170, 150}, {230, 150}},
    };
    // For the drag in the hole, x runs from 170 to 230 while the hole's sides are at 150 and 250,
    // so the line meets no outline and cannot get an end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupFixture f;
        if (c.directions == 1)
            f.group->AddDirectionLine({-100, 250}, {500, 250});
        if (c.directions == 2)
            f.RecordsAlong({-100, 250}, {500, 250});
        f.group->GenerateStitches(1);
        // A copy, not a reference, because the group's own list may change during the press and
        // would then be compared with itself.
        const auto records = f.group->DirectionEndPositions();
        const bool lines = f.group->HasDirectionLines();
        // Stitches left out show whether the press sewed the fill again.
        f.group->Stitches().clear();

        double x = 0;
        double y = 0;
        f.view.DeviceFromDesign(c.release, x, y);
        f.view.script.Add({InputEventKind::MouseMove, x, y, 0, 0, 100});
        f.view.script.Add({InputEventKind::LeftUp, x, y, 0, 0, 200});
        // This press does not belong to the gesture. It marks where reading must stop: the call
        // may use up the events as far as the release, and the check at the end expects this one
        // to come next.
        f.view.script.Add({InputEventKind::LeftDown, 300, -250, 0, 0, 500});
        EditContext context = f.Context(EditMode::kStitchDirection);
        EXPECT_EQ(f.group->HitTestHandles(context, c.press, 2, 0, 0), EditResult::kSubSelectionChanged);
        EXPECT_EQ(context.editMode, EditMode::kStitchDirection);
        ASSERT_EQ(f.group->DirectionEndPositions().size(), records.size());
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(f.group->DirectionEndPositions()[r].end1, records[r].end1);
            EXPECT_EQ(f.group->DirectionEndPositions()[r].end2, records[r].end2);
        }
        EXPECT_EQ(f.group->HasDirectionLines(), lines);
        EXPECT_TRUE(f.group->Stitches().empty()) << "the fill is not sewn again";
        ASSERT_FALSE(f.view.script.Empty()) << "the next press is left unread";
        EXPECT_EQ(f.view.script.NextEvent().kind, InputEventKind::LeftDown);
    }
}

// The drag runs from (-100, 150) to (500, 150) and crosses the outlines at x = 0, 150, 250 and
// 400. Taken in pairs these give the two records, and the stretch from 150 to 250 gets none, as it
// lies in the hole.
TEST(OutlineGroupEditing, ADirectionDragLaysRecordsAcrossTheFill)
{
    GroupFixture f;
    f.group->AddDirectionLine({-100, 250}, {500, 250});
    f.view.Drag({{100, 150}, {300, 150}, {500, 150}});
    EditContext context = f.Context(EditMode::kStitchDirection);
    EXPECT_EQ(f.group->HitTestHandles(context, {-100, 150}, 2, 0, 0), EditResult::kWireframeChange);
    // Beside a direction line the drawn line gives a record on each side of the hole.
    ASSERT_GE(f.group->m_directionPoints.size(), 2U);
    const auto& ends = f.group->DirectionEndPositions();
    EXPECT_EQ(ends[0].end1, CPoint2D(0, 150));
    EXPECT_EQ(ends[0].end2, CPoint2D(150, 150));
    EXPECT_EQ(ends[1].end1, CPoint2D(250, 150));
    EXPECT_EQ(ends[1].end2, CPoint2D(400, 150));
    EXPECT_EQ(context.editMode, EditMode::kStitchDirection);
}

// Covers both ways to work on records under a placement: turning a pressed record into a line, and
// drawing a new one. In both, presses are in shown coordinates while lines and records are kept in
// digitised ones.
TEST(OutlineGroupEditing, UnderAPlacementRecordsArePressedAndLaidWhereTheFillIsShown)
{
    // The fill is shown and sewn 1000 units to the right of where it was digitised.
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    for (const bool onShownRecord : {true, false}) {
        SCOPED_TRACE(onShownRecord);
        GroupFixture f;
        // Laid before the placement is set, so the line's coordinates here are digitised ones.
        f.RecordsAlong({-100, 50}, {500, 50});
        f.group->SetTransformation(&placement);
        f.group->CalcWireframeAt({}, 4);
        EditContext context = f.Context(EditMode::kStitchDirection);
        context.flags = EditFlag::kClassifyOnly;
        // Both presses are 1.4 units above the record, within reach at zoom 100, so they differ
        // just in the placement. The second is 900 units left of the shown fill and must find
        // nothing.
        const CPoint2D press = onShownRecord ? CPoint2D(1100, 51.4) : CPoint2D(100, 51.4);
        EXPECT_EQ(f.group->EditBeginAt(press, context), onShownRecord ? 2 : 0);
        f.group->HitTestHandles(context, press, 2, 0, 0);
        ASSERT_EQ(f.group->HasDirectionLines(), onShownRecord);
        if (onShownRecord) {
            // The line that takes the record's place is kept where the outlines were digitised.
            const DigitizePointList& points = f.group->FirstDirectionLine()->MainPoints();
            ASSERT_EQ(points.size(), 3U);
            EXPECT_NEAR(points[1]->GetX(), 100, 1e-6);
            EXPECT_NEAR(points.front()->GetX(), -100, 1e-6);
            EXPECT_NEAR(points.back()->GetX(), 500, 1e-6);
        }
    }

    // A drag across the shown fill lays records on its outlines, where they were digitised.
    GroupFixture f;
    f.group->AddDirectionLine({-100, 250}, {500, 250});
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    f.view.Drag({{1100, 150}, {1300, 150}, {1500, 150}});
    EditContext context = f.Context(EditMode::kStitchDirection);
    // The press at x = 900 and the release at 1500 are -100 and 500 once the placement is undone,
    // so the records end on the digitised sides at x = 0 and x = 150.
    EXPECT_EQ(f.group->HitTestHandles(context, {900, 150}, 2, 0, 0), EditResult::kWireframeChange);
    ASSERT_GE(f.group->m_directionPoints.size(), 2U);
    const auto& ends = f.group->DirectionEndPositions();
    EXPECT_EQ(ends[0].end1, CPoint2D(0, 150));
    EXPECT_EQ(ends[0].end2, CPoint2D(150, 150));
}

// Marker i belongs to record i / 2, the even ones to its first end and the odd ones to its second.
// The kind of outline each end lies on decides whether the placement still has to be applied to
// find the drawn marker.
TEST(OutlineGroupEditing, UnderAPlacementDirectionMarkersArePressedWhereTheyAreDrawn)
{
    // Markers on the fill outlines are placed with them; a marker on the splice line lies where the placed line
    // lies already.
    GroupFixture f;
    f.group->AddSpliceLine({{100, -10}, {100, 310}});
    f.group->AddDirectionLine({-100, 250}, {500, 250});
    f.group->CalcWireframeAt({}, 4);
    f.RecordsAlong({-100, 150}, {500, 150});
    // The first record's first end moves over to the splice line.
    ASSERT_EQ(f.group->m_DirectionMarkers.size(), 4U);
    // The marker goes from (0, 150) to (99, 150), which is 1 unit from the splice line at x = 100,
    // but 51 from the hole's side and 99 from the outer side. The splice line is nearest and takes
    // the end.
    f.group->AddPointAt(f.group->m_DirectionMarkers[0], 99, 0);
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    ASSERT_EQ(f.group->m_DirectionMarkers.size(), 4U);
    bool spliceEndSeen = false;
    for (const int mode : {EditMode::kWireframe, EditMode::kStitchDirection}) {
        for (std::size_t i = 0; i < f.group->m_DirectionMarkers.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " marker " << i);
            const DirectionPoints& record = f.group->m_directionPoints[i / 2];
            const int object = i % 2 == 0 ? record.first.outline : record.second.outline;
            // An outline number with this bit set means a splice line; without it, the number is a
            // fill outline's.
            const bool onSplice = (object & COutlineGroup::kSpliceLineIndexBit) != 0;
            spliceEndSeen = spliceEndSeen || onSplice;
            const CPoint2D kept = f.group->m_DirectionMarkers[i]->GetPoint();
            const CPoint2D drawn = onSplice ? kept : placement.TransformCopy(kept);
            EditContext context = f.Context(mode);
            EXPECT_EQ(f.group->EditEndAt(context, drawn, COutlineEdit::Classify, 0), EditResult::kOverPoint);
            if (!onSplice)
                EXPECT_EQ(f.group->EditEndAt(context, kept, COutlineEdit::Classify, 0), EditResult::kNothing);
        }
    }
    // Guards the test itself: had the end not gone over to the splice line, the loop would have
    // passed without trying that kind of marker.
    EXPECT_TRUE(spliceEndSeen);
}

// A found place carries two positions. `position` is the one to store, and `shown` is the one to
// compare with the pointer; they differ by the placement on a fill outline and agree on a splice
// line.
TEST(OutlineGroupEditing, UnderAPlacementTheNearestOutlinePlaceIsMeasuredWhereTheFillIsShown)
{
    GroupFixture f;
    f.group->AddSpliceLine({{100, -10}, {100, 310}});
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);

    // A place on a fill outline is cached where the outline was digitised, one on the splice line where the
    // placed line lies.
    struct Case {
        CPoint2D press;
        int object;
        CPoint2D cached;
        CPoint2D shown;
    };
    for (const Case& c : {Case{{1002, 150}, 0, {0, 150}, {1000, 150}}, Case{{1147, 120}, 1, {150, 120}, {1150, 120}},
             Case{{1103, 50}, COutlineGroup::kSpliceLineIndexBit, {1100, 50}, {1100, 50}}}) {
        SCOPED_TRACE(c.press.x);
        COutlineGroup::OutlinePosition found;
        ASSERT_TRUE(f.group->FindNearestOutlinePosition(c.press, found, true));
        EXPECT_EQ(found.object, c.object);
        EXPECT_LT(found.position.Distance(c.cached), 1e-6);
        EXPECT_LT(found.shown.Distance(c.shown), 1e-6);
    }

    // A new splice line is drawn between the shown outlines and anchored where they were digitised.
    f.view.Drag({{1080, 100}, {1149, 150}});
    EditContext context = f.Context(EditMode::kSpliceLines);
    EXPECT_EQ(f.group->HitTestHandles(context, {1001, 50}, 2, 0, 0), EditResult::kWireframeChange);
    ASSERT_EQ(f.group->SpliceLines().size(), 2U);
    const DigitizePointList& ends = f.group->SpliceLines().back()->MainPoints();
    EXPECT_EQ(ends.front()->GetPoint(), CPoint2D(0, 50));
    EXPECT_EQ(ends.back()->GetPoint(), CPoint2D(150, 150));
}

// A drag of 4 units counts as a mere click and makes no line, while one from (0, 0) to (150, 100),
// about 180 units, makes one. Both stay in splice editing, so the next line can be drawn at once.
TEST(OutlineGroupEditing, ASpliceDragMustReachFurtherThanItsLimit)
{
    for (const auto& [to, made] : {std::pair{CPoint2D(4, 0), false}, std::pair{CPoint2D(150, 100), true}}) {
        SCOPED_TRACE(to.x);
        GroupFixture f;
        f.view.Drag({to});
        EditContext context = f.Context(EditMode::kSpliceLines);
        const int result = f.group->HitTestHandles(context, {0, 0}, 2, 0, 0);
        EXPECT_EQ(result, made ? EditResult::kWireframeChange : EditResult::kDeselected);
        EXPECT_EQ(f.group->SpliceLines().size(), made ? 1U : 0U);
        EXPECT_EQ(context.editMode, EditMode::kSpliceLines);
    }
}

// The drop at (80, 60) is 60 units from the nearest outline, the outer bottom, so the end has
// nothing to hold on to. It must return with its position, type and non-zero data intact, and the
// hole's corner at the same spot must not have been dragged along.
TEST(OutlineGroupEditing, AGrabbedSpliceEndDroppedOffTheOutlinesGoesBack)
{
    GroupFixture f;
    ASSERT_TRUE(f.group->AddSpliceBetween(100, {0, 0}, {150, 100}));
    f.group->CalcWireframeAt({}, 4);
    CVectorLine& splice = *f.group->SpliceLines().front();
    f.view.Drag({{40, 60}, {70, 60}, {80, 60}});
    EditContext context = f.Context(EditMode::kSpliceLines);
    EXPECT_EQ(f.group->HitTestHandles(context, {150, 100}, 2, 0, 0), EditResult::kSubSelectionChanged);
    EXPECT_EQ(splice.MainPoints().back()->GetPoint(), CPoint2D(150, 100));
    EXPECT_NE(splice.MainPoints().back()->GetData(), 0U);
    EXPECT_EQ(splice.MainPoints().back()->GetType(), 2);
    EXPECT_EQ(f.Hole().MainPoints().front()->GetPoint(), CPoint2D(150, 100));
    EXPECT_EQ(context.editMode, EditMode::kSpliceLines);
}

// The marker is record 0's second end, on the hole's left side. The offset (-3, 10) asks for (147,
// 160), and the nearest place on the hole is (150, 160), so the sideways part is lost and the end
// slides up the side.
TEST(OutlineGroupEditing, ADirectionMarkerMovesItsRecordEndAlongTheOutline)
{
    GroupFixture f;
    f.group->AddDirectionLine({-100, 250}, {500, 250});
    f.RecordsAlong({-100, 150}, {500, 150});
    ASSERT_EQ(f.group->m_DirectionMarkers.size(), 4U);
    DigitizePoint* marker = f.group->m_DirectionMarkers[1];
    ASSERT_EQ(marker->GetPoint(), CPoint2D(150, 150));
    f.group->AddPointAt(marker, -3, 10);
    // The marker itself waits for the records' refresh, which puts it where its end now lies on the hole.
    EXPECT_EQ(marker->GetPoint(), CPoint2D(150, 150));
    f.group->CalcWireframeAt({}, 4);
    // The marker is read from the group's list again after the refresh, not through the pointer
    // taken before it.
    EXPECT_NEAR(f.group->m_DirectionMarkers[1]->GetX(), 150, 1e-6);
    EXPECT_NEAR(f.group->m_DirectionMarkers[1]->GetY(), 160, 1e-6);
}

// Records refer to outline sides by number. A corner put into side 0 moves each later side up by
// one, so the right side goes from 1 to 2 and the left from 3 to 4; records left as they were
// would point to the wrong sides.
TEST(OutlineGroupEditing, APointClickedIntoAnOutlineLeavesTheDirectionRecordsWhereTheyWere)
{
    struct Case {
        const char* name;
        CPoint2D press;
        bool onHole;
    };
    // Both presses fall on the first side of an outline, before the sides on which the records end.
    const Case cases[] = {
        {"the outer outline's bottom", {200, 0}, false},
        {"the hole's bottom", {200, 100}, true},
    };
    // Shared by the edited fill and the reference, so both get the same direction by the same
    // steps. Any difference in the stitches then comes from the way the corner got in.
    const auto directed = [](GroupFixture& f) {
        f.group->AddDirectionLine({-100, 250}, {500, 250});
        f.RecordsAlong({-100, 150}, {500, 150});
        f.group->CalcWireframeAt({}, 4);
        f.group->GenerateStitches(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupFixture f;
        directed(f);
        ASSERT_GE(f.group->m_directionPoints.size(), 2U);
        // Both values are copies taken before the press: the records must have changed afterwards,
        // while the places they describe must not.
        const auto records = f.group->m_directionPoints;
        const auto ends = f.group->DirectionEndPositions();

        // A left press on the segment that moves nothing puts a corner there.
        f.view.script.Add({InputEventKind::LeftUp, c.press.x, -c.press.y, 0, 0, 100});
        EditContext context = f.Context(EditMode::kWireframe);
        ASSERT_EQ(f.group->HitTestHandles(context, c.press, 2, 0, 0), EditResult::kWireframeChange);
        const COutlines& outline = c.onHole ? f.Hole() : f.Outer();
        ASSERT_EQ(outline.MainPoints().size(), 5U);
        EXPECT_EQ(outline.MainPoints()[1]->GetPoint(), c.press);

        // The records now count one side more on that outline, and still end where they ended.
        EXPECT_NE(f.group->m_directionPoints, records);
        ASSERT_EQ(f.group->DirectionEndPositions().size(), ends.size());
        for (std::size_t r = 0; r < ends.size(); ++r) {
            EXPECT_NEAR(f.group->DirectionEndPositions()[r].end1.Distance(ends[r].end1), 0, 1e-6) << r;
            EXPECT_NEAR(f.group->DirectionEndPositions()[r].end2.Distance(ends[r].end2), 0, 1e-6) << r;
        }

        // The fill sews as one digitised with that corner from the start and given the same direction.
        GroupFixture reference;
        COutlines& same = c.onHole ? reference.Hole() : reference.Outer();
        // The corner goes in before any direction is given, so the reference's records count the
        // extra side from the beginning and need no renumbering.
        same.MainPoints().InsertAt(1, std::make_unique<DigitizePoint>(c.press, PointKind::Corner));
        same.CalcWireframeAt({}, 4);
        directed(reference);
        const StitchArray& expected = reference.group->Stitches();
        ASSERT_FALSE(expected.empty());
        // The sizes must agree before the loop may index one array by the other's length. The
        // stitches are then compared exactly, without a tolerance.
        ASSERT_EQ(f.group->Stitches().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(f.group->Stitches()[i].GetPoint2D(), expected[i].GetPoint2D()) << i;
    }
}

// The search has to cover fill outlines, splice lines and direction lines. The entry point belongs
// to the group itself, so it has no such owner and gives null.
TEST(OutlineGroupEditing, TheOwnerOfAPointIsTheChildOrLineThatHoldsIt)
{
    GroupFixture f;
    ASSERT_TRUE(f.group->AddSpliceBetween(100, {0, 0}, {150, 100}));
    COutlines* line = f.group->AddDirectionLine({-50, 10}, {450, 10});
    EXPECT_EQ(f.group->FindChildContaining(f.Hole().MainPoints()[2]), &f.Hole());
    EXPECT_EQ(f.group->FindChildContaining(f.group->SpliceLines().front()->MainPoints().back()),
        f.group->SpliceLines().front().get());
    EXPECT_EQ(f.group->FindChildContaining(line->MainPoints().front()), line);
    EXPECT_EQ(f.group->FindChildContaining(f.group->GetEntryPointPtr()), nullptr);
}

// The selected point tells which end of the splice the path starts from. Whichever it is, the
// stored path must run the same way as the splice line, from x = 0 towards x = 150, so a path
// drawn from the last end has to be reversed.
TEST(OutlineGroupEditing, AnAltPressBesideALinkedSpliceEndDrawsASidePathThatRunsFromTheFirstEnd)
{
    struct Case {
        CPoint2D selected;
        CPoint2D press;
        CPoint2D click;
        bool left;
    };
    // Go by these cases and not by the list names: with y upward and the splice running to the
    // right, a path above it lands in RightPoints and one below it in LeftPoints.
    const Case cases[] = {
        {{0, 100}, {20, 120}, {130, 120}, false}, // above the line from the first end: the second side
        {{0, 100}, {20, 80}, {130, 80}, true}, // below it: the first side
        {{150, 100}, {130, 120}, {20, 120}, false}, // drawn from the last end, then turned round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.y);
        GroupFixture f;
        ASSERT_TRUE(f.group->AddSpliceBetween(100, {0, 100}, {150, 100}));
        for (const auto& child : f.group->Children())
            for (DigitizePoint* p : child->MainPoints())
                if (p->GetPoint() == c.selected)
                    f.selection.push_back(p);
        // The outer outline has no corner at (0, 100) of its own, so a match there shows that
        // making the splice put a point on its left side. At (150, 100) the match is the hole's
        // first corner.
        ASSERT_EQ(f.selection.size(), 1u);
        double x = 0;
        double y = 0;
        f.view.DeviceFromDesign(c.press, x, y);
        // The release ends the Alt press, the click that follows adds the far point, and Return
        // finishes the path. Without that last key nothing in the script would tell that the path
        // is complete.
        f.view.script.Add({InputEventKind::LeftUp, x, y, 0, 0, 100});
        f.view.DeviceFromDesign(c.click, x, y);
        f.view.script.Add({InputEventKind::LeftDown, x, y, 0, 0, 300});
        f.view.script.Add({InputEventKind::LeftUp, x, y, 0, 0, 310});
        f.view.script.Add({InputEventKind::KeyDown, 0, 0, InputKey::kReturn, 0, 400});
        EditContext context = f.Context(EditMode::kSpliceLines);
        context.modifiers = kModifierAlt;
        EXPECT_EQ(f.group->HitTestHandles(context, c.press, 2, 0, 0), EditResult::kWireframeChange);

        CVectorLine& splice = *f.group->SpliceLines().front();
        DigitizePointList& side = c.left ? splice.LeftPoints() : splice.RightPoints();
        EXPECT_TRUE((c.left ? splice.RightPoints() : splice.LeftPoints()).empty());
        ASSERT_GE(side.size(), 2u);
        EXPECT_LT(side.front()->GetPoint().x, side.back()->GetPoint().x);
        // Drawing a side path works on another of the line's lists; afterwards the active list
        // must be back at 0, or later edits would go to the side path.
        EXPECT_EQ(splice.m_nActiveList, 0);
    }
}

// The same path above the splice as would fill RightPoints, but ended by Escape instead of Return.
// Points already clicked must not remain, and the result reports no wireframe change.
TEST(OutlineGroupEditing, ACancelledSidePathLeavesTheSpliceLineWithoutOne)
{
    GroupFixture f;
    ASSERT_TRUE(f.group->AddSpliceBetween(100, {0, 100}, {150, 100}));
    for (DigitizePoint* p : f.Outer().MainPoints())
        if (p->GetPoint() == CPoint2D(0, 100))
            f.selection.push_back(p);
    f.view.script.Add({InputEventKind::LeftUp, 20, -120, 0, 0, 100});
    f.view.script.Add({InputEventKind::LeftDown, 130, -120, 0, 0, 300});
    f.view.script.Add({InputEventKind::LeftUp, 130, -120, 0, 0, 310});
    f.view.script.Add({InputEventKind::KeyDown, 0, 0, InputKey::kEscape, 0, 400});
    EditContext context = f.Context(EditMode::kSpliceLines);
    context.modifiers = kModifierAlt;
    EXPECT_EQ(f.group->HitTestHandles(context, {20, 120}, 2, 0, 0), EditResult::kSubSelectionChanged);
    EXPECT_TRUE(f.group->SpliceLines().front()->RightPoints().empty());
}

// An outline counts as taken when all its corners are inside; otherwise the corners inside are
// selected singly. Each lasso replaces the result of the one before, so the hole selected first is
// dropped by the second.
TEST(OutlineGroupEditing, ALassoSelectsTheOutlinesWhollyInsideItOrTheirPointsOrTheStitches)
{
    GroupFixture f;
    EditContext context = f.Context(EditMode::kWireframe);
    // Round the hole: the hole is selected as a whole and its points give way to it.
    EXPECT_NE(f.group->SelectInRegion(context, CRegion2D(Rectangle(140, 90, 260, 210))), 0);
    EXPECT_EQ(f.group->m_SubSelection, std::vector<COutlines*>{&f.Hole()});
    EXPECT_TRUE(f.selection.empty());
    // One corner of the hole outside: the points inside are selected, no outline.
    EXPECT_EQ(f.group->SelectInRegion(context, CRegion2D(Rectangle(140, 90, 240, 210))), 45400);
    EXPECT_TRUE(f.group->m_SubSelection.empty());
    EXPECT_EQ(f.selection.size(), 2u);

    // Stitches must exist before they can be lassoed. The check for a non-empty result below also
    // keeps the loop over them from passing without looking at any.
    f.group->GenerateStitches(1);
    EditContext stitches = f.Context(EditMode::kStitches);
    EXPECT_EQ(f.group->SelectInRegion(stitches, CRegion2D(Rectangle(10, 10, 100, 100))), 45400);
    EXPECT_FALSE(f.document.stitches.empty());
    for (const CExpandedPoint* s : f.document.stitches)
        EXPECT_TRUE(s->GetPoint2D().x >= 10 && s->GetPoint2D().x <= 100);
}

// Runs the same two selections, the whole hole and its two left corners, through the lasso and
// through the rectangular band, with the shapes moved 1000 units to where the fill is shown.
TEST(OutlineGroupEditing, UnderAPlacementBandsAndLassosTakeTheOutlinesAndPointsWhereTheyAreShown)
{
    // The fill is shown 1000 units to the right of where it was digitised; the hole spans 150 to 250 there.
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    GroupFixture f;
    f.group->SetTransformation(&placement);
    f.group->CalcWireframeAt({}, 4);
    EditContext context = f.Context(EditMode::kWireframe);

    EXPECT_NE(f.group->SelectInRegion(context, CRegion2D(Rectangle(1140, 90, 1260, 210))), 0);
    EXPECT_EQ(f.group->m_SubSelection, std::vector<COutlines*>{&f.Hole()});
    EXPECT_EQ(f.group->SelectInRegion(context, CRegion2D(Rectangle(1140, 90, 1240, 210))), 45400);
    EXPECT_TRUE(f.group->m_SubSelection.empty());
    EXPECT_EQ(f.selection.size(), 2u) << "the hole's two left corners";

    std::vector<DigitizePoint*> points;
    // The band puts its points into the list passed in, not into the fixture's selection. Its
    // results tell three outcomes apart here: 45313 with the whole hole selected, 45400 with
    // single points and 45401 with nothing.
    EXPECT_EQ(f.group->HitTestVector(nullptr, points, CRect2D(1140, 1260, 90, 210)), 45313);
    EXPECT_EQ(f.group->m_SubSelection, std::vector<COutlines*>{&f.Hole()});
    EXPECT_EQ(f.group->HitTestVector(nullptr, points, CRect2D(1140, 1240, 90, 210)), 45400);
    EXPECT_EQ(points.size(), 2u);
    // Where the fill was digitised nothing is shown, and nothing is taken.
    EXPECT_EQ(f.group->HitTestVector(nullptr, points, CRect2D(140, 260, 90, 210)), 45401);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(f.group->m_SubSelection.empty());
}

} // namespace
} // namespace corvantia
