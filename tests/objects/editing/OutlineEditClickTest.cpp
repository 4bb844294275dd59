/*
 * Presses the mouse on an outline through its point editor and checks the result code, the points
 * and the selection that come out. A test queues pointer and key events in a scripted view, builds
 * a context and calls OnButtonDown, which reads the gesture's events before it returns, so they
 * have to be queued before the press. The context works on the fixture's own selection, which lets
 * a test pick points beforehand and look at them afterwards. Some tests also install a prompt
 * recorder and take it out again before it is destroyed.
 */
#include "objects/ScriptedEditView.h"

#include "objects/core/KindRegistry.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

/// A straight run from (0, 0) through (1000, 0) to (2000, 0), pressed through a scripted view at zoom 100.
struct PressedWalk {
    PressedWalk()
    {
        RegisterDesignCoreClasses();
        for (const double x : {0.0, 1000.0, 2000.0})
            walk.m_mainPoints.Append(CPoint2D(x, 0), PointKind::Corner);
        // The wireframe is worked out from the points, so this follows the last Append. Tests that
        // attach handles later call it again for the same reason.
        walk.CalcWireframeAt({}, 4);
    }
    // The context is tied to this fixture's view and selection, so the fixture must outlive it.
    EditContext Context()
    {
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        return context;
    }
    int Press(EditContext& context, const CPoint2D& at, int pointType)
    {
        return walk.PointEditor()->OnButtonDown(context, at, pointType, nullptr, nullptr);
    }
    /// Moves the pointer by `shift` after the start delay and releases the button there.
    void ScriptDrag(const CPoint2D& from, const CPoint2D& shift, InputEventKind release = InputEventKind::LeftUp)
    {
        // The events carry y with its sign turned round: a drag from (1000, 0) by (0, 300) queues
        // moves to (1000, -150) and (1000, -300), then the release at (1000, -300).
        for (const double f : {0.5, 1.0})
            view.script.Add({InputEventKind::MouseMove, from.x + shift.x * f, -(from.y + shift.y * f), 0, 0, 400});
        view.script.Add({release, from.x + shift.x, -(from.y + shift.y), 0, 0, 500});
    }

    CWalk walk;
    testing::ScriptedEditView view;
    // Plain pointers to points that belong to the outline, so an edit that removes a point or
    // handle has to take it out of here too.
    std::vector<DigitizePoint*> selection;
};

/// Keeps the prompts and the digitizing sound setting of one test.
struct SoundsOff {
    SoundsOff()
    {
        SetCurrentPrompts(&prompts);
        CurrentHost().Profile().WriteInt("Digitizing", "Sound", 0);
    }
    ~SoundsOff()
    {
        CurrentHost().Profile().WriteInt("Digitizing", "Sound", 1);
        // A destructor's body runs before the members are destroyed, so the recorder is
        // unregistered while it still exists.
        SetCurrentPrompts(nullptr);
    }
    RecordingPrompts prompts;
};

// No events are scripted, so the press at (500, 0) is a plain click on the first segment and puts
// a fourth point between (0, 0) and (1000, 0).
TEST(OutlineEditClick, WithSoundsOffOnlyAPointOfAnotherKindSoundsAsItGoesIn)
{
    struct Case {
        int pointType;
        std::vector<PromptSound> sounds;
        std::vector<int> tones;
    };
    // With the setting at 0 a corner or a curve point goes in silently, while an arc point still
    // gives one prompt sound and one tone of 512.
    const std::vector<Case> cases = {
        {PointKind::Corner, {}, {}},
        {PointKind::Curve, {}, {}},
        {PointKind::ArcPoint, {PromptSound::OtherPoint}, {512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointType);
        SoundsOff off;
        PressedWalk pressed;
        EditContext context = pressed.Context();
        EXPECT_EQ(pressed.Press(context, {500, 0}, c.pointType), EditResult::kWireframeChange);
        ASSERT_EQ(pressed.walk.MainPoints().size(), 4u);
        EXPECT_EQ(off.prompts.Sounds(), c.sounds);
        EXPECT_EQ(off.prompts.Tones(), c.tones);
    }
}

// A clicked corner stays picked, while a target marker is dropped from the selection once the
// gesture ends, dragged or not. A click on the marker therefore has nothing to report, and a drag
// reports just the changed wireframe.
TEST(OutlineEditClick, ATargetMarkIsLetGoAfterItsPressAndAPressThatMovesNothingAnswersNothing)
{
    struct Case {
        int kind;
        bool drag;
        int result;
        std::size_t selected;
    };
    for (const Case& c : {Case{PointKind::Corner, false, EditResult::kSelected, 1},
             Case{PointKind::TargetMarker, false, EditResult::kNothing, 0},
             Case{PointKind::TargetMarker, true, EditResult::kWireframeChange, 0}}) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.drag);
        PressedWalk pressed;
        DigitizePoint* middle = pressed.walk.m_mainPoints[1];
        middle->SetType(static_cast<short>(c.kind));
        if (c.drag)
            pressed.ScriptDrag({1000, 0}, {0, 300});
        EditContext context = pressed.Context();
        EXPECT_EQ(pressed.Press(context, {1000, 0}, PointKind::Corner), c.result);
        EXPECT_EQ(context.selection.size(), c.selected);
        EXPECT_NEAR(middle->GetPoint().y, c.drag ? 300 : 0, 1e-6);
    }
}

// Both ends of the pressed segment rise by the drag's 200 and the far end of the run stays at 0.
// The curve kind handed to the press places no point here: the count stays at three.
TEST(OutlineEditClick, TheRightButtonDragsTheSegmentUnderItAndPutsNoPointThere)
{
    PressedWalk pressed;
    pressed.ScriptDrag({500, 0}, {0, 200}, InputEventKind::RightUp);
    EditContext context = pressed.Context();
    EXPECT_EQ(pressed.Press(context, {500, 0}, PointKind::Curve), EditResult::kWireframeChange);
    ASSERT_EQ(pressed.walk.MainPoints().size(), 3u);
    EXPECT_NEAR(pressed.walk.m_mainPoints[0]->GetPoint().y, 200, 1e-6);
    EXPECT_NEAR(pressed.walk.m_mainPoints[1]->GetPoint().y, 200, 1e-6);
    EXPECT_NEAR(pressed.walk.m_mainPoints[2]->GetPoint().y, 0, 1e-6);
}

// Escape or a double click ends the drag before the pointer has moved, and the press then inserts
// a point at (500, 0). The kind asked for is a corner; on a curved segment the new point has to be
// of a curve kind instead, on a straight one it must not be.
TEST(OutlineEditClick, AnAbandonedSegmentDragPutsACurvePointOnACurvedSegment)
{
    struct Case {
        bool curved;
        InputEvent abandon;
        bool curvePoint;
    };
    const InputEvent escape{InputEventKind::KeyDown, 0, 0, InputKey::kEscape, 0, 100};
    const InputEvent doubleClick{InputEventKind::DoubleClick, 500, 0, 0, 0, 100};
    for (const Case& c : {Case{true, escape, true}, Case{true, doubleClick, true}, Case{false, escape, false}}) {
        SCOPED_TRACE(c.curved);
        SCOPED_TRACE(static_cast<int>(c.abandon.kind));
        PressedWalk pressed;
        if (c.curved) {
            // Handles along the first segment keep it straight to the eye but make it a Bezier segment.
            const DigitizePoint out(CPoint2D(333, 0), PointKind::BezierHandle);
            const DigitizePoint in(CPoint2D(666, 0), PointKind::BezierHandle);
            // AttachAtPoint takes the incoming handle before the outgoing one, with null for a
            // side that is given none. The segment from point 0 to point 1 is shaped by the
            // outgoing handle of the first and the incoming handle of the second.
            pressed.walk.AttachAtPoint(pressed.walk.m_mainPoints[0], nullptr, &out);
            pressed.walk.AttachAtPoint(pressed.walk.m_mainPoints[1], &in, nullptr);
            pressed.walk.CalcWireframeAt({}, 4);
        }
        pressed.view.script.Add(c.abandon);
        pressed.view.script.Add({InputEventKind::LeftUp, 500, 0, 0, 0, 200});
        EditContext context = pressed.Context();
        EXPECT_EQ(pressed.Press(context, {500, 0}, PointKind::Corner), EditResult::kWireframeChange);
        ASSERT_EQ(pressed.walk.MainPoints().size(), 4u);
        const int type = pressed.walk.m_mainPoints[1]->GetType();
        const bool curvePoint = type == PointKind::Curve || type == PointKind::SmoothBezier;
        EXPECT_EQ(curvePoint, c.curvePoint) << type;
        // The tolerance of 1 leaves room for the Bezier: halfway along its parameter x is 0.375 *
        // 333 + 0.375 * 666 + 0.125 * 1000 = 499.6, not exactly 500.
        EXPECT_NEAR(pressed.walk.m_mainPoints[1]->GetPoint().x, 500, 1);
    }
}

// The button comes up where it went down, so nothing is dragged. With Ctrl held the press neither
// inserts a point, as a plain click there would, nor clears the selection.
TEST(OutlineEditClick, ACtrlPressOnASegmentThatDoesNotDragItKeepsThePickedPointsAndAnswersNothing)
{
    PressedWalk pressed;
    pressed.view.script.Add({InputEventKind::LeftUp, 500, 0, 0, 0, 100});
    EditContext context = pressed.Context();
    context.modifiers = kModifierCtrl;
    context.selection.push_back(pressed.walk.m_mainPoints[2]);
    EXPECT_EQ(pressed.Press(context, {500, 0}, PointKind::Corner), EditResult::kNothing);
    EXPECT_EQ(context.selection.size(), 1u);
    EXPECT_EQ(pressed.walk.MainPoints().size(), 3u);
}

TEST(OutlineEditClick, APressOnNothingLetsThePickedPointsGoExceptOnASplitOutline)
{
    PressedWalk pressed;
    CCmplxFillOutline split(OutlineType::kParent);
    for (const CPoint2D& corner : {CPoint2D(0, 0), CPoint2D(1000, 0), CPoint2D(1000, 1000), CPoint2D(0, 1000)})
        split.MainPoints().Append(corner, PointKind::Corner);
    split.CalcWireframeAt({}, 4);
    struct Case {
        COutlines& object;
        int result;
        std::size_t kept;
    };
    for (const Case& c : {Case{pressed.walk, EditResult::kDeselected, 0}, Case{split, EditResult::kNothing, 1}}) {
        SCOPED_TRACE(c.object.ObjectType());
        EditContext context = pressed.Context();
        // Both cases share the selection of pressed. The walk's case leaves it empty, so the split
        // outline also starts with just the one point pushed here.
        context.selection.push_back(c.object.MainPoints()[1]);
        EXPECT_EQ(
            c.object.PointEditor()->OnButtonDown(context, {5000, 5000}, PointKind::Corner, nullptr, nullptr), c.result);
        EXPECT_EQ(context.selection.size(), c.kept);
    }
}

/// The walk's middle point made a smooth node with handles 300 units to either side.
struct PressedNode : PressedWalk {
    PressedNode()
    {
        node->SetType(PointKind::SmoothBezier);
        const DigitizePoint in(CPoint2D(700, 0), PointKind::BezierHandle);
        const DigitizePoint out(CPoint2D(1300, 0), PointKind::BezierHandle);
        walk.AttachAtPoint(node, &in, &out);
        walk.m_nDigitizingState = 1;
        walk.CalcWireframeAt({}, 4);
    }
    std::pair<DigitizePoint*, DigitizePoint*> Handles()
    {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        // The pointers start out null, so a side without a handle comes back as null.
        walk.FindAttachedAtPoint(node, &in, &out);
        return {in, out};
    }
    // Initialised after the PressedWalk base has appended its points and before the constructor
    // body uses it, so index 1 exists by then.
    DigitizePoint* node = walk.m_mainPoints[1];
};

TEST(OutlineEditClick, AHandleDroppedOnItsNodeGoesAndTheNodesHandlesLeaveTheSelection)
{
    PressedNode pressed;
    // The node's incoming handle was picked before its outgoing one is dragged onto the node.
    pressed.selection.assign(1, pressed.Handles().first);
    // The outgoing handle at 1300 moves by -300 to 1000, right onto its node.
    pressed.ScriptDrag({1300, 0}, {-300, 0});
    EditContext context = pressed.Context();
    EXPECT_EQ(pressed.Press(context, {1300, 0}, PointKind::Corner), EditResult::kWireframeChange);
    const auto [in, out] = pressed.Handles();
    EXPECT_EQ(out, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetPoint(), CPoint2D(700, 0));
    EXPECT_EQ(pressed.node->GetType(), PointKind::CuspBezier);
    // The incoming handle still exists, yet it has to leave the selection along with the dropped
    // one.
    EXPECT_TRUE(context.selection.empty());
}

TEST(OutlineEditClick, APickedHandleStaysPickedWhileTheCurveBesideItIsReshaped)
{
    PressedNode pressed;
    DigitizePoint* picked = pressed.Handles().second;
    pressed.selection.assign(1, picked);
    // The press at 1500 lies on the segment from the node at 1000 to the end at 2000, clear of the
    // handle at 1300, so the curve is grabbed and not a point.
    pressed.ScriptDrag({1500, 0}, {0, 200});
    EditContext context = pressed.Context();
    EXPECT_EQ(pressed.Press(context, {1500, 0}, PointKind::Corner), EditResult::kWireframeChange);
    // The handle moved with the curve and is still the point the selection holds.
    EXPECT_EQ(pressed.Handles().second, picked);
    ASSERT_EQ(context.selection.size(), 1u);
    EXPECT_EQ(context.selection.front(), pressed.Handles().second);
    EXPECT_GT(pressed.Handles().second->GetPoint().y, 0);
}

TEST(OutlineEditClick, HandlesThatCtrlAndTheRightButtonTakeOffASegmentLeaveTheSelection)
{
    PressedWalk pressed;
    DigitizePoint* first = pressed.walk.m_mainPoints[0];
    const DigitizePoint out(CPoint2D(333, 100), PointKind::BezierHandle);
    const DigitizePoint in(CPoint2D(666, 100), PointKind::BezierHandle);
    pressed.walk.AttachAtPoint(first, nullptr, &out);
    pressed.walk.AttachAtPoint(pressed.walk.m_mainPoints[1], &in, nullptr);
    pressed.walk.CalcWireframeAt({}, 4);
    DigitizePoint* picked = nullptr;
    // The selection has to hold the pointer the walk itself gives for the handle, so it is looked
    // up after attaching. The press takes the handle off, so picked must not be followed
    // afterwards.
    pressed.walk.FindAttachedAtPoint(first, nullptr, &picked);
    pressed.selection.assign(1, picked);
    EditContext context = pressed.Context();
    context.modifiers = kModifierCtrl;
    // The press lies on the curve halfway along, where it bulges by three quarters of the handles' lift.
    EXPECT_EQ(pressed.Press(context, {500, 75}, PointKind::Curve), EditResult::kWireframeChange);
    DigitizePoint* left = nullptr;
    pressed.walk.FindAttachedAtPoint(first, nullptr, &left);
    EXPECT_EQ(left, nullptr);
    EXPECT_TRUE(context.selection.empty());
}

void DragAskingFirst()
{
    // A value of 0 makes the editor ask before the drag, and 1 lets the drag go ahead without a
    // question.
    CurrentHost().Profile().WriteInt("Settings", "ShowEditWarning", 0);
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    PressedWalk pressed;
    pressed.walk.SetEditingStitches(1);
    DigitizePoint* middle = pressed.walk.m_mainPoints[1];
    // The question ends the drag it was asked for: nothing moves and the press only picked the point.
    pressed.ScriptDrag({1000, 0}, {0, 300});
    EditContext context = pressed.Context();
    EXPECT_EQ(pressed.Press(context, {1000, 0}, PointKind::Corner), EditResult::kSelected);
    EXPECT_EQ(middle->GetPoint(), CPoint2D(1000, 0));
    EXPECT_EQ(prompts.Messages().size(), 1u);
    // The user let the edits go, answering with the rest of the gesture: the next drag moves the point without
    // asking again.
    EXPECT_EQ(pressed.walk.GetEditingStitches(), 0);
    // The first drag ended early and may have left events in the script. They have to be taken
    // out, or the second drag would begin with the moves and the release of the first.
    while (!pressed.view.script.Empty())
        pressed.view.script.NextEvent();
    pressed.ScriptDrag({1000, 0}, {0, 300});
    EXPECT_EQ(pressed.Press(context, {1000, 0}, PointKind::Corner), EditResult::kWireframeChange);
    EXPECT_NEAR(middle->GetPoint().y, 300, 1e-6);
    EXPECT_EQ(prompts.Messages().size(), 1u);
    SetCurrentPrompts(nullptr);
}

// The warning's setting lives in the user's profile, which test processes running side by side share: both cases
// run in one test so that neither sees the other's setting.
void DragWithTheEditWarningOff()
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    CurrentHost().Profile().WriteInt("Settings", "ShowEditWarning", 1);
    PressedWalk pressed;
    pressed.walk.SetEditingStitches(1);
    pressed.ScriptDrag({1000, 0}, {0, 300});
    EditContext context = pressed.Context();
    EXPECT_EQ(pressed.Press(context, {1000, 0}, PointKind::Corner), EditResult::kWireframeChange);
    EXPECT_NEAR(pressed.walk.m_mainPoints[1]->GetPoint().y, 300, 1e-6);
    EXPECT_TRUE(prompts.Messages().empty());
    // The flag is cleared here as well, just without a question.
    EXPECT_EQ(pressed.walk.GetEditingStitches(), 0);
    CurrentHost().Profile().WriteInt("Settings", "ShowEditWarning", 0);
    SetCurrentPrompts(nullptr);
}

TEST(OutlineEditClick, APointOfHandEditedStitchesIsDraggedAfterTheEditWarningOrAtOnceWithoutIt)
{
    // Both functions write the setting they need before they press, so neither relies on what the
    // other left behind.
    DragAskingFirst();
    DragWithTheEditWarningOff();
}

} // namespace
} // namespace corvantia
