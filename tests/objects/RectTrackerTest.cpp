#include "ScriptedEditView.h"
#include "objects/fills/FillChecks.h"

#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/input/InputSource.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace corvantia::testing {
namespace {

/// A view of one design unit per pixel with y upward, whose drags come from a script.
class ScriptView : public testing::ScriptedEditView {
public:
    /// A drag from the press through the points, each `stepMs` after the one before, released at the last.
    void Script(std::initializer_list<std::pair<double, double>> through, unsigned stepMs, unsigned modifiers = 0)
    {
        unsigned time = 0;
        for (const auto& [x, y] : through) {
            time += stepMs;
            script.Add({InputEventKind::MouseMove, x, y, 0, modifiers, time});
        }
        const auto& last = *(through.end() - 1);
        script.Add({InputEventKind::LeftUp, last.first, last.second, 0, modifiers, time});
        script.SetTime(0);
    }
};

CRectTrackerExt TrackerAt(int left, int top, int right, int bottom)
{
    CRectTrackerExt tracker;
    tracker.m_rect = {left, top, right, bottom};
    return tracker;
}

TEST(RectTracker, HandlesReachOneHandleFurtherOutAndTheBorderCountsAsInside)
{
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(100, 100, 300, 200);
    const int s = tracker.m_nHandleSize;
    struct Case {
        int x, y, hit;
    };
    for (const Case c : {Case{150, 99, CRectTrackerExt::HitInside}, Case{100 - s - 3, 100 - s - 3, 0},
             Case{300 + s + 3, 200 + s + 3, 2}, Case{200, 100 - s, 4}, Case{200, 150, CRectTrackerExt::HitInside},
             Case{50, 150, CRectTrackerExt::HitNothing}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(tracker.HitTestHandles(c.x, c.y, view), c.hit);
    }
    tracker.ToggleMode();
    EXPECT_EQ(tracker.HitTestHandles(207, 150, view), CRectTrackerExt::HitRotationCentre);
    EXPECT_EQ(tracker.HitTestHandles(208, 150, view), CRectTrackerExt::HitInside);
}

TEST(RectTracker, ShiftKeepsTheProportionsOfTheStartRectangle)
{
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(0, 0, 200, 100);
    tracker.SetProportional(true);
    // The right edge dragged to 300 makes the rectangle 300 by 150.
    view.Script({{250, 50}, {300, 50}}, 150);
    ASSERT_TRUE(tracker.Track(view, 200, 50));
    EXPECT_EQ(tracker.m_rect.Width(), 300);
    EXPECT_EQ(tracker.m_rect.Height(), 150);
    // A corner dragged to 300 by 120 keeps the smaller share, 120 per cent.
    tracker.m_rect = {0, 0, 200, 100};
    tracker.SetProportional(true);
    view.Script({{300, 120}}, 150);
    ASSERT_TRUE(tracker.Track(view, 200, 100));
    EXPECT_EQ(tracker.m_rect.Width(), 240);
    EXPECT_EQ(tracker.m_rect.Height(), 120);
}

TEST(RectTracker, AShortMoveIsAClickAndALongerOneMoves)
{
    struct Case {
        unsigned ms;
        double dx;
        bool moves;
    };
    for (const Case c : {Case{80, 200, false}, Case{150, 40, false}, Case{150, 60, true}, Case{250, 10, true}}) {
        SCOPED_TRACE(::testing::Message() << c.ms << " ms, " << c.dx);
        ScriptView view;
        CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
        view.Script({{150 + c.dx, 150}}, c.ms);
        EXPECT_EQ(tracker.Track(view, 150, 150), c.moves);
        if (c.moves) {
            EXPECT_EQ(tracker.GetOperation(), CRectTrackerExt::OpMove);
            EXPECT_EQ(tracker.GetOperationName(), CRectTrackerExt::kTextMove);
            CPoint2D p(0, 0);
            tracker.PendingTransformation().TransformPoint(p);
            EXPECT_NEAR(p.x, c.dx, 1e-9);
        }
    }
}

TEST(RectTracker, AltTurnsAMoveToTheNearestRightAngle)
{
    for (const double degrees : {30.0, 50.0}) {
        SCOPED_TRACE(degrees);
        ScriptView view;
        CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
        const double r = degrees * std::numbers::pi / 180;
        // Device y runs downward: a move up the screen is a positive design angle.
        view.Script({{150 + 100 * std::cos(r), 150 - 100 * std::sin(r)}}, 300, kModifierAlt);
        ASSERT_TRUE(tracker.Track(view, 150, 150));
        CPoint2D p(0, 0);
        tracker.PendingTransformation().TransformPoint(p);
        if (degrees < 45) {
            EXPECT_NEAR(p.y, 0, 1e-6);
            EXPECT_GT(p.x, 90);
        } else {
            EXPECT_NEAR(p.x, 0, 1e-6);
            EXPECT_GT(p.y, 90);
        }
    }
}

TEST(RectTracker, ACornerRotatesAboutTheCentreAndTheStatusShowsTheAngle)
{
    RegisterEditTexts();
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
    tracker.ToggleMode();
    ASSERT_EQ(tracker.GetMode(), CRectTrackerExt::ModeRotateSlant);
    // The bottom right corner turned a quarter about the middle (150, 150) to the bottom left.
    view.Script({{170, 210}, {100, 200}}, 150);
    ASSERT_TRUE(tracker.Track(view, 200, 200));
    EXPECT_EQ(tracker.GetOperation(), CRectTrackerExt::OpRotate);
    EXPECT_EQ(view.status, "Angle:   90 degrees");
    CPoint2D p(200, -200);
    tracker.PendingTransformation().TransformPoint(p);
    EXPECT_NEAR(p.x, 100, 1e-6);
    EXPECT_NEAR(p.y, -200, 1e-6);
}

TEST(RectTracker, TheScaleStatusTruncatesXAndRoundsY)
{
    RegisterEditTexts();
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(0, 0, 1000, 1000);
    view.Script({{1506, 1506}}, 150);
    ASSERT_TRUE(tracker.Track(view, 1000, 1000));
    EXPECT_NE(view.status.find("X:  150% Y:  151%"), std::string::npos) << view.status;
}

TEST(RectTracker, MovesBringTheGridReferenceOntoTheGrid)
{
    ScriptView view;
    view.grid = EditGrid{true, GridSnap{10, 10, 0, 0}};
    CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
    COutlines object;
    object.MainPoints().Append(CPoint2D(0, 0), 2);
    tracker.m_tracked = {&object};
    view.Script({{173, 150}}, 300);
    ASSERT_TRUE(tracker.Track(view, 150, 150));
    CPoint2D p(0, 0);
    tracker.PendingTransformation().TransformPoint(p);
    EXPECT_DOUBLE_EQ(p.x, 20);
}

TEST(RectTracker, ScalingHandEditedStitchesAsksBeforeTheEditsGo)
{
    RegisterDesignCoreClasses();
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        AnsweringPrompts prompts(answer);
        ScriptView view;
        CWalk walk;
        walk.MainPoints().Append(CPoint2D(0, 0), 2);
        walk.MainPoints().Append(CPoint2D(100, 0), 2);
        walk.SetEditingStitches(1);
        CRectTrackerExt tracker = TrackerAt(0, -10, 100, 10);
        tracker.m_tracked = {&walk};
        // The right edge dragged to twice the width.
        view.Script({{150, 0}, {200, 0}}, 150);
        ASSERT_TRUE(tracker.Track(view, 100, 0));
        ASSERT_EQ(tracker.GetOperation(), CRectTrackerExt::OpScale);
        tracker.TransformObject(walk);
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "yes" : "no");
        EXPECT_EQ(prompts.questions.size(), 1u);
        const bool scaled = answer == PromptAnswer::Yes;
        EXPECT_NEAR(walk.MainPoints().back()->GetPoint().x, scaled ? 200 : 100, 1e-6);
        EXPECT_EQ(walk.GetEditingStitches(), scaled ? 0 : 1);
    }
}

TEST(RectTracker, AnObjectUnderAPlacementOfItsOwnMovesInItsOwnFrame)
{
    RegisterDesignCoreClasses();
    ScriptView view;
    CWalk walk;
    walk.MainPoints().Append(CPoint2D(0, 0), 2);
    walk.MainPoints().Append(CPoint2D(100, 0), 2);
    // Shown twice as large: a move of 60 on the screen is 30 of its own units.
    CAffineTransformation placement;
    placement.Scale(2, 2);
    walk.SetTransformation(&placement);
    CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
    tracker.m_tracked = {&walk};
    view.Script({{210, 150}}, 250);
    ASSERT_TRUE(tracker.Track(view, 150, 150));
    ASSERT_EQ(tracker.GetOperation(), CRectTrackerExt::OpMove);
    tracker.TransformObject(walk);
    EXPECT_EQ(tracker.GetOperation(), CRectTrackerExt::OpMove) << "the operation of the selection stays";
    EXPECT_NEAR(walk.MainPoints().front()->GetPoint().x, 30, 1e-6);
    EXPECT_NEAR(walk.MainPoints().back()->GetPoint().x, 130, 1e-6);
    walk.SetTransformation(nullptr);
}

/// A fill of a square with a line across it, which counts how often it lays out its stitches.
class CountingFill : public CCmplxFill {
public:
    CountingFill() : CCmplxFill(nullptr)
    {
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(400, 0), CPoint2D(400, 300), CPoint2D(0, 300)})
            AddManualPoint(std::make_unique<DigitizePoint>(p, PointKind::Corner));
        DrawFillOutline(1, nullptr, 0);
        AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(100, 0), PointKind::OutlineStart));
        AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(150, 150), PointKind::Corner));
        AddManualPoint(std::make_unique<DigitizePoint>(CPoint2D(100, 300), PointKind::Corner));
        DrawFillOutline(1, nullptr, 0);
        CalcWireframeAt({}, 4);
    }
    void GenerateStitches(int) override { ++generated; }
    CCmplxFillOutline& Split() { return *GetRootFillOutline()->ChildOutlines().front(); }
    int generated = 0;
};

TEST(RectTracker, AMovedSplitOutlineHasTheFillItBelongsToLayOutItsStitches)
{
    RegisterFillClasses();
    // Moved on its own, the line lets its fill regenerate; moved through the fill, the fill stays put and takes
    // the moved line in.
    for (const bool throughOwner : {false, true}) {
        SCOPED_TRACE(throughOwner ? "through the fill" : "on its own");
        ScriptView view;
        CountingFill fill;
        CCmplxFillOutline& split = fill.Split();
        ASSERT_EQ(split.GetOwnerObject(), &fill);
        CRectTrackerExt tracker = TrackerAt(100, 0, 150, 300);
        tracker.m_tracked = {&split};
        view.Script({{185, 150}}, 250);
        ASSERT_TRUE(tracker.Track(view, 125, 150));
        ASSERT_EQ(tracker.GetOperation(), CRectTrackerExt::OpMove);
        tracker.TransformObject(throughOwner ? static_cast<COutlines&>(fill) : split);
        EXPECT_NEAR(split.MainPoints().front()->GetPoint().x, 160, 1e-6);
        EXPECT_NEAR(fill.GetRootFillOutline()->MainPoints().front()->GetPoint().x, 0, 1e-6);
        EXPECT_EQ(fill.generated, 1);
    }
}

TEST(RectTracker, ASlantPreviewShowsTheFrameSlantedAboutTheOppositeEdge)
{
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
    tracker.ToggleMode();
    // The top edge dragged 50 to the right; the bottom edge stays.
    view.Script({{180, 100}, {200, 100}}, 150);
    ASSERT_TRUE(tracker.Track(view, 150, 100));
    ASSERT_EQ(tracker.GetOperation(), CRectTrackerExt::OpSlant);
    RecordingSurface surface;
    tracker.DrawPreview(surface, view);
    const std::vector<std::string>& calls = surface.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Polygon 150 100 250 100 200 200 100 200"), calls.end())
        << ::testing::PrintToString(calls);
}

TEST(RectTracker, AMovePreviewCrossesTheWindowThroughTheRectanglesCentre)
{
    ScriptView view;
    CRectTrackerExt tracker = TrackerAt(100, 100, 200, 200);
    view.Script({{140, 150}, {170, 150}}, 150);
    ASSERT_TRUE(tracker.Track(view, 150, 150));
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        view.zoom = zoom;
        RecordingSurface surface;
        tracker.DrawPreview(surface, view);
        // The window is 400 by 300; the lines stop 10 logical units (pixels in this view) short of its edges,
        // whatever the zoom.
        constexpr int inset = 10;
        const std::string vertical = "MoveTo 170 " + std::to_string(inset);
        const std::string horizontal = "MoveTo " + std::to_string(inset) + " 150";
        const std::vector<std::string>& calls = surface.Calls();
        const auto at = std::find(calls.begin(), calls.end(), vertical);
        ASSERT_NE(at, calls.end()) << ::testing::PrintToString(calls);
        ASSERT_GE(calls.end() - at, 4);
        EXPECT_EQ(at[1], "LineTo 170 " + std::to_string(300 - inset));
        EXPECT_EQ(at[2], horizontal);
        EXPECT_EQ(at[3], "LineTo " + std::to_string(400 - inset) + " 150");
    }
}

} // namespace
} // namespace corvantia::testing
