/*
 * Pins down three helpers of digitizing input: when a press counts as a drag, how a segment turns
 * to an angle step, and how a point rounds to the grid. The two snap functions change the point
 * passed to them, so the results are read back from it.
 */
#include "app/view/DigitizeInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia::testing {
namespace {

TEST(DigitizeInput, APressIsADragOnlyWhenHeldLongEnoughAndMovedFarEnough)
{
    struct Case {
        DigitizeButton button;
        unsigned ms;
        double distance;
        bool drag;
    };
    // Two pairs of limits, both exclusive: over 150 ms with over 200 of distance, or over 300 ms
    // with over 20. The right button lacks the first pair.
    const Case cases[] = {
        {DigitizeButton::Left, 150, 5000, false}, // short presses never drag
        {DigitizeButton::Left, 151, 200, false},
        {DigitizeButton::Left, 151, 201, true},
        {DigitizeButton::Left, 300, 100, false},
        {DigitizeButton::Left, 301, 21, true},
        {DigitizeButton::Left, 301, 20, false},
        {DigitizeButton::Right, 300, 5000, false},
        {DigitizeButton::Right, 301, 21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ms << " ms, " << c.distance);
        EXPECT_EQ(IsDigitizeDrag(c.button, c.ms, c.distance), c.drag);
    }
}

TEST(DigitizeInput, TheConstraintLineTurnsTheSegmentToTheNearestStepAndKeepsItsLength)
{
    const double step = ConstraintStepDegrees(15000);
    const CPoint2D previous(100, 100);
    struct Case {
        double drawn;
        double snapped;
    };
    // In steps of 15 degrees the halfway mark above 45 is 52.5, so 50 falls back and 53 goes up to
    // 60.
    for (const Case& c : {Case{50, 45}, Case{53, 60}, Case{-7, 0}, Case{181, 180}}) {
        SCOPED_TRACE(c.drawn);
        const double r = c.drawn * std::numbers::pi / 180;
        CPoint2D point(previous.x + 80 * std::cos(r), previous.y + 80 * std::sin(r));
        SnapToConstraintLine(previous, step, point);
        const double angle = std::atan2(point.y - previous.y, point.x - previous.x) * 180 / std::numbers::pi;
        // atan2 may give -180 for 180; the remainder folds such full turns to 0.
        EXPECT_NEAR(std::remainder(angle - c.snapped, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(point.x - previous.x, point.y - previous.y), 80.0, 1e-9);
    }
    // A segment of no length has no angle to turn, so its point must stay exactly as it was.
    CPoint2D same = previous;
    SnapToConstraintLine(previous, step, same);
    EXPECT_EQ(same.x, previous.x);
    EXPECT_EQ(same.y, previous.y);
}

TEST(DigitizeInput, GridSnapRoundsEachAxisThatHasASpacing)
{
    CPoint2D point(37, -26);
    // From origin 5 in steps of 10, 37 is 3.2 steps out and lands on 35.
    SnapToGrid(GridSnap{10, 0, 5, 0}, point);
    EXPECT_DOUBLE_EQ(point.x, 35);
    EXPECT_DOUBLE_EQ(point.y, -26) << "an axis of spacing 0 keeps its coordinate";
    CPoint2D half(25, 25);
    SnapToGrid(GridSnap{10, 10, 0, 0}, half);
    EXPECT_DOUBLE_EQ(half.x, 30);
}

} // namespace
} // namespace corvantia::testing
