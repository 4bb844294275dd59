/*
 * Plays scripted mouse and key events into the line tracker and checks whether a line is entered
 * and where its ends come to lie. Track puts the steps into the view's script and then calls
 * TrackLine, so a grid must be set on the view before Track is called.
 */
#include "objects/ScriptedEditView.h"

#include "objects/editing/EditView.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace corvantia::testing {
namespace {

/// One event of a line input, at a position in design units (the view maps one unit to one pixel, y upward).
struct Step {
    InputEventKind kind;
    CPoint2D at;
    unsigned modifiers = 0;
    int key = 0;
};

bool Track(ScriptedEditView& view, CPoint2D& from, const std::vector<Step>& steps, CPoint2D& to,
    bool releaseEnds = false, int button = 2)
{
    unsigned time = 0;
    // The script takes y downward, so y changes sign. Every event is stamped 40 later than the one
    // before, which keeps the times rising.
    for (const Step& step : steps)
        view.script.Add({step.kind, step.at.x, -step.at.y, step.key, step.modifiers, time += 40});
    return TrackLine(view, from, button, to, releaseEnds);
}

TEST(LineTracker, AReleaseEndsTheLineOnlyBeyondThirtyPixelsAndOtherButtonsAreIgnored)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool releaseEnds;
        bool entered;
        CPoint2D end;
    };
    // Distance counts from the start at (0, 0): a release at 10 leaves the line open, while one at
    // 40 along x or 50 along y ends it.
    const std::vector<Case> cases{
        {"a drag of 40 pixels", {{InputEventKind::MouseMove, {20, 0}}, {InputEventKind::LeftUp, {40, 0}}}, false, true,
            {40, 0}},
        {"a short release goes on to the next press",
            {{InputEventKind::LeftUp, {10, 0}}, {InputEventKind::MouseMove, {15, 5}},
                {InputEventKind::LeftDown, {18, 6}}},
            false, true, {18, 6}},
        {"a short release ends a line that every release ends", {{InputEventKind::LeftUp, {10, 0}}}, true, true,
            {10, 0}},
        {"the right button does not cancel",
            {{InputEventKind::RightDown, {5, 5}}, {InputEventKind::RightUp, {5, 5}}, {InputEventKind::LeftUp, {0, 50}}},
            false, true, {0, 50}},
        {"Escape cancels", {{InputEventKind::MouseMove, {60, 0}}, {InputEventKind::KeyDown, {}, 0, InputKey::kEscape}},
            false, false, {60, 0}},
    };
    for (const Case& c : cases) {
        ScriptedEditView view;
        CPoint2D from{0, 0};
        CPoint2D to;
        EXPECT_EQ(Track(view, from, c.steps, to, c.releaseEnds), c.entered) << c.what;
        if (c.entered)
            EXPECT_EQ(to, c.end) << c.what;
    }
}

TEST(LineTracker, AltTurnsTheLineToTheConstraintStepAndTheGridTakesBothEnds)
{
    ScriptedEditView view;
    CPoint2D from{0, 0};
    CPoint2D to;
    // 100 units at 40 degrees: with Alt the line turns to 45 degrees and keeps its length.
    const double angle = 40 * std::numbers::pi / 180;
    // Alt is held on the release itself, and 100 is beyond the distance at which a release ends
    // the line.
    ASSERT_TRUE(Track(
        view, from, {{InputEventKind::LeftUp, {100 * std::cos(angle), 100 * std::sin(angle)}, kModifierAlt}}, to));
    EXPECT_NEAR(std::atan2(to.y, to.x) * 180 / std::numbers::pi, 45.0, 1e-9);
    EXPECT_NEAR(std::hypot(to.x, to.y), 100.0, 1e-9);

    view.grid = EditGrid{true, GridSnap{10, 10, 0, 0}};
    CPoint2D start{3, 4};
    ASSERT_TRUE(Track(view, start, {{InputEventKind::MouseMove, {31, 12}}, {InputEventKind::LeftUp, {57, 26}}}, to));
    // The start is passed by reference and comes back on the grid: (3, 4) moves to (0, 0), as the
    // end moves from (57, 26) to (60, 30).
    EXPECT_EQ(start, CPoint2D(0, 0));
    EXPECT_EQ(to, CPoint2D(60, 30));
    // This is the mouse move at (31, 12) put on the grid; the release does not change it.
    EXPECT_EQ(view.cursor, CPoint2D(30, 10)) << "the moving end and its measure are shown";
    EXPECT_TRUE(view.measuredFrom);
}

} // namespace
} // namespace corvantia::testing
