/*
 * Drives COutlineCreate with scripted mouse and key events and checks the points, stitches and
 * view feedback that come out. CreateView queues the events and stands in for the window: it
 * zooms, scrolls and notes where markers were drawn. A test first fills the script, then calls
 * Track, which plays it against one object and returns whether the input was finished or given up.
 * Pixels have y downward and design points have y upward, so a click at (100, -100) gives the
 * point (100, 100) at normal zoom. One test calls PromptId directly, without a view.
 */
#include "ScriptedEditView.h"

#include "objects/columns/Singleline.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

void ExpectNear(const CPoint2D& actual, const CPoint2D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

/// A view of one design unit per pixel with y upward, whose input loop plays a script.
class CreateView : public testing::ScriptedEditView {
public:
    // Queues a press and its release at the same pixel. The shared clock moves on with each event,
    // so the script's times rise as they would with real input.
    void Click(double x, double y, unsigned modifiers = 0)
    {
        time += 50;
        script.Add({InputEventKind::LeftDown, x, y, 0, modifiers, time});
        time += 30;
        script.Add({InputEventKind::LeftUp, x, y, 0, modifiers, time});
    }
    void Key(int key)
    {
        time += 50;
        script.Add({InputEventKind::KeyDown, 0, 0, key, 0, time});
    }

    // Queues any other kind of event. The wheel movement is set after construction because the
    // braces fill only the leading fields.
    void Event(InputEventKind kind, double x, double y, int key = 0, unsigned modifiers = 0, int wheel = 0)
    {
        time += 50;
        InputEvent event{kind, x, y, key, modifiers, time};
        event.wheelDelta = wheel;
        script.Add(event);
    }
    // Whole-number steps: from 100, zooming in gives 300 / 2 = 150 and zooming out gives 200 / 3 =
    // 66, the fraction being dropped.
    int ZoomIn() override { return zoom = zoom * 3 / 2; }
    int ZoomOut() override { return zoom = zoom * 2 / 3; }
    /// The window scrolls one step left while the pointer lies beyond its left edge, and the pointer comes back.
    CPoint2D DesignFromDevice(double x, double y) const override
    {
        // Shifts the pixel by the scrolled distance first, so after one step of -30 pixel 100 is
        // read as 70.
        return ScriptedEditView::DesignFromDevice(x + scrollX, y);
    }
    bool AutoScroll(double& x, double& y, bool testOnly) override
    {
        (void)y;
        if (x >= kScrollEdge)
            return false;
        // A test call only reports that a scroll is due and must leave both the view and the
        // pointer as they are.
        if (testOnly)
            return true;
        scrollX -= kScrollStep;
        // Putting the pointer on the edge ends the scrolling, since 10 is no longer below
        // kScrollEdge. If x stayed at -5, each further call would scroll by another step.
        x = kScrollEdge;
        return true;
    }
    void ShowPositionStatus(int kind, int x, int y) override
    {
        // Only noted here; the test of pointer moves reads these three values afterwards.
        markerKind = kind;
        markerX = x;
        markerY = y;
    }

    static constexpr double kScrollEdge = 10;
    static constexpr double kScrollStep = 30;
    double scrollX = 0;
    unsigned time = 0;
    int markerKind = 0;
    int markerX = 0;
    int markerY = 0;
};

TEST(OutlineCreate, ThePromptFollowsTheKindOfObjectAndItsInputStage)
{
    constexpr int kCurve = 3;
    constexpr int kStraight = -1;
    enum Kind { kWalk, kManualKind, kSingleline, kFill, kVectorFill };
    struct Case {
        Kind kind;
        int stage;
        int pointKind;
        bool holeGiven;
        int text;
        bool beep;
    };
    // Each row gives a kind, its input stage and the wanted point kind, followed by the expected
    // prompt and beep. The beep goes with the rows where a curve point is asked for but only
    // straight ones are accepted: manual stitches, width points and the entry or exit of a fill.
    // Where holeGiven is true, the same outline stage of a fill asks for the next outline point
    // instead of a hole or entry.
    const Case cases[] = {
        {kWalk, 0, kCurve, false, EditText::kNextPointPrompt, false},
        {kManualKind, 0, kCurve, false, EditText::kOnlyStraightManual, true},
        {kManualKind, 0, kStraight, false, EditText::kNextPointPrompt, false},
        {kSingleline, SinglelineStage::kLine, kCurve, false, EditText::kNextLinePointPrompt, false},
        {kSingleline, SinglelineStage::kFirstWidthPoint, kStraight, false, EditText::kFirstWidthPrompt, false},
        {kSingleline, SinglelineStage::kComplete, kStraight, false, EditText::kSecondWidthPrompt, false},
        {kSingleline, SinglelineStage::kFirstWidthPoint, kCurve, false, EditText::kOnlyStraightWidth, true},
        {kFill, CCmplxFill::kStageOutlineStarted, kCurve, false, EditText::kNextOutlinePointPrompt, false},
        {kFill, CCmplxFill::kStageOutline, kStraight, false, EditText::kHoleOrEntryPrompt, false},
        {kFill, CCmplxFill::kStageOutline, kStraight, true, EditText::kNextOutlinePointPrompt, false},
        {kFill, CCmplxFill::kStageExit, kStraight, false, EditText::kEntryPointPrompt, false},
        {kFill, CCmplxFill::kStageEntry, kStraight, false, EditText::kExitPointPrompt, false},
        {kFill, CCmplxFill::kStageExit, kCurve, false, EditText::kOnlyStraightSpecial, true},
        {kFill, CCmplxFill::kStageDirectionStart, kCurve, false, EditText::kDirectionLinePrompt, false},
        {kFill, CCmplxFill::kStageDirectionEnd, kStraight, false, EditText::kSecondDirectionPrompt, false},
        {kVectorFill, CVectorObject::kStageHoleOrEntry, kStraight, false, EditText::kHoleOrEntryPrompt, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<COutlines> object;
        switch (c.kind) {
        case kWalk:
            object = std::make_unique<CWalk>(nullptr);
            break;
        case kManualKind:
            object = std::make_unique<CManual>();
            break;
        case kSingleline:
            object = std::make_unique<CSingleline>();
            break;
        case kFill:
            object = std::make_unique<CCmplxFill>();
            break;
        case kVectorFill:
            object = std::make_unique<CVectorFill>();
            break;
        }
        // The stage is set through the same call for every kind; it is the only state the freshly
        // made object gets before the prompt is asked for.
        object->SetFillOutlineMode(c.stage);
        // Starts as the opposite of what is expected, so the check passes only if PromptId writes
        // the flag, also when there is nothing to beep about.
        bool beep = !c.beep;
        EXPECT_EQ(COutlineCreate::PromptId(*object, c.pointKind, c.holeGiven, &beep), c.text)
            << "kind " << c.kind << " stage " << c.stage << " point kind " << c.pointKind;
        EXPECT_EQ(beep, c.beep) << "kind " << c.kind << " stage " << c.stage;
    }
}

TEST(OutlineCreate, PressesGivePointsAndEnterFinishesAWalkWithItsStitches)
{
    // The last check compares the status with its full text, so the edit texts have to be
    // registered first.
    RegisterEditTexts();
    CreateView view;
    // Spacing 10 from origin 3 puts the grid lines at 3, 13, 23 and so on. The click at 114.9 is
    // 111.9 from the origin, which rounds to 11 steps, so x becomes 3 + 110 = 113.
    view.grid = EditGrid{true, GridSnap{10, -10, 3, 0}};
    CWalk walk(nullptr);
    // Track is given the place of the press that began the input, and this event is the release of
    // that press. The clicks that follow are the ones that add points.
    view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
    view.Click(114.9, -7.3);
    view.Click(200, -100);
    view.Key(InputKey::kReturn);
    COutlineCreate create(walk);
    ASSERT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    // The start point handed to Track is point 0, so the first click is point 1. The assertion is
    // fatal because the next lines read that index.
    ASSERT_GE(walk.MainPoints().size(), 3u);
    // x snaps to the grid from its origin, y (spacing below 0) keeps its coordinate.
    EXPECT_DOUBLE_EQ(walk.MainPoints()[1]->GetPoint().x, 113);
    EXPECT_DOUBLE_EQ(walk.MainPoints()[1]->GetPoint().y, 7.3);
    EXPECT_GT(walk.GetStitchCount(), 5);
    EXPECT_EQ(view.status, "Input next point or hit <Enter> to finish element.");
}

TEST(OutlineCreate, EscapeCancelsAndAHeldCaptureRefusesToStart)
{
    CreateView view;
    CWalk walk(nullptr);
    view.Click(100, -100);
    view.Key(InputKey::kEscape);
    COutlineCreate create(walk);
    EXPECT_FALSE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_EQ(walk.GetStitchCount(), 0);

    CreateView busy;
    // With the capture refused, Track has to give up before it touches the walk: not even the
    // start point may be left in it.
    busy.refuse = true;
    CWalk untouched(nullptr);
    COutlineCreate refused(untouched);
    EXPECT_FALSE(refused.Track(busy, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_TRUE(untouched.MainPoints().empty());
}

TEST(OutlineCreate, MovesShowWhereThePointerIsAndHowFarFromTheLastPoint)
{
    CreateView view;
    CWalk walk(nullptr);
    view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
    view.Event(InputEventKind::MouseMove, 30, -40);
    COutlineCreate create(walk);
    // The script holds no finishing or cancelling key, so the return value is not looked at; only
    // what the move left in the view counts.
    create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain);
    // The rulers' markers go to the pixel, the status to the point with the segment from the first point.
    EXPECT_EQ(view.markerKind, 3);
    EXPECT_EQ(view.markerX, 30);
    EXPECT_EQ(view.markerY, -40);
    ExpectNear(view.cursor, CPoint2D(30, 40));
    ASSERT_TRUE(view.measuredFrom);
    ExpectNear(view.reference, CPoint2D(0, 0));
}

TEST(OutlineCreate, OverStitchesShownIn3DTheCrosshairFollowsTheInputAndGoesAtItsEnd)
{
    /// A view that shows its stitches in 3-D, or does not, and notes where its crosshair went.
    class CrosshairView : public CreateView {
    public:
        // The return value tells whether the view has such a crosshair at all. Without threads
        // nothing is noted, and the list must stay empty to the end.
        bool ShowCrosshair3d(const CPoint2D* at) override
        {
            if (!threads)
                return false;
            // A null position takes the crosshair away. It is stored as an empty optional so that
            // the hiding shows up in the list, in its order.
            shown.push_back(at ? std::optional<CPoint2D>(*at) : std::nullopt);
            return true;
        }
        bool threads = true;
        std::vector<std::optional<CPoint2D>> shown;
    };
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads);
        CrosshairView view;
        view.threads = threads;
        CWalk walk(nullptr);
        view.script.Add({InputEventKind::LeftUp, 10, -20, 0, 0, 20});
        view.Event(InputEventKind::MouseMove, 30, -40);
        view.Click(60, -40);
        // Ending with Escape shows that the crosshair is taken away on a cancelled input too. The
        // click before it adds no entry of its own, which leaves start, move and end.
        view.Key(InputKey::kEscape);
        COutlineCreate create(walk);
        EXPECT_FALSE(create.Track(view, nullptr, CPoint2D(10, 20), COutlineCreate::kModePlain));
        if (!threads) {
            EXPECT_TRUE(view.shown.empty());
            continue;
        }
        // At the start point, then wherever the pointer moves, and away once the input ends.
        ASSERT_EQ(view.shown.size(), 3u);
        ExpectNear(view.shown[0].value(), CPoint2D(10, 20));
        ExpectNear(view.shown[1].value(), CPoint2D(30, 40));
        EXPECT_FALSE(view.shown[2].has_value());
    }
}

TEST(OutlineCreate, AltWheelAndTheKeypadZoomTheViewWhileTheInputGoesOn)
{
    struct Case {
        InputEventKind kind;
        int key;
        unsigned modifiers;
        int wheel;
        int zoom;
    };
    // With Alt held, a negative wheel step zooms in and a positive one out; without Alt the wheel
    // leaves the zoom at 100. The keypad keys need no modifier.
    const Case cases[] = {
        {InputEventKind::Wheel, 0, kModifierAlt, -120, 150},
        {InputEventKind::Wheel, 0, kModifierAlt, 120, 66},
        {InputEventKind::Wheel, 0, 0, -120, 100},
        {InputEventKind::KeyDown, InputKey::kAdd, 0, 0, 150},
        {InputEventKind::KeyDown, InputKey::kSubtract, 0, 0, 66},
    };
    for (const Case& c : cases) {
        CreateView view;
        CWalk walk(nullptr);
        view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
        view.Event(c.kind, 0, 0, c.key, c.modifiers, c.wheel);
        view.Click(100, -100);
        view.Key(InputKey::kReturn);
        COutlineCreate create(walk);
        EXPECT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
        EXPECT_EQ(view.zoom, c.zoom) << c.key << " " << c.wheel;
        // The click after the zoom lands where the pointer is at the new scale.
        ASSERT_EQ(walk.MainPoints().size(), 2u);
        // At zoom 150 the click at pixel 100 lies at 100 * 100 / 150, about 66.7 design units, and
        // at zoom 66 at about 151.5. The start point was given in design units, so the zoom does
        // not move it.
        ExpectNear(walk.MainPoints()[1]->GetPoint(), CPoint2D(100.0 * 100 / c.zoom, 100.0 * 100 / c.zoom));
    }
}

TEST(OutlineCreate, BeyondTheWindowsEdgeTheViewScrollsAndTheNextPointLandsInTheScrolledView)
{
    CreateView view;
    CWalk walk(nullptr);
    view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
    // Pixel -5 lies left of the edge at 10, so this move sets off exactly one scroll step. The
    // click after it is made inside the window and must be read in the scrolled view, as 100 - 30
    // = 70.
    view.Event(InputEventKind::MouseMove, -5, -50);
    view.Click(100, -100);
    view.Key(InputKey::kReturn);
    COutlineCreate create(walk);
    ASSERT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_EQ(view.scrollX, -CreateView::kScrollStep);
    ASSERT_EQ(walk.MainPoints().size(), 2u);
    ExpectNear(walk.MainPoints()[1]->GetPoint(), CPoint2D(100 - CreateView::kScrollStep, 100));
}

TEST(OutlineCreate, TheMiddleButtonFinishesAsEnterDoes)
{
    CreateView view;
    CWalk walk(nullptr);
    view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
    view.Click(100, -100);
    // Nothing but this press ends the input: the script has no Enter. It comes at the pixel of the
    // last click and must not add a third point there.
    view.Event(InputEventKind::MiddleDown, 100, -100);
    COutlineCreate create(walk);
    EXPECT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_EQ(walk.MainPoints().size(), 2u) << "the rubber point is gone";
    EXPECT_GT(walk.GetStitchCount(), 0);
}

} // namespace
} // namespace corvantia::testing
