#include "app/view/DigitizeInput.h"

namespace corvantia {

namespace {

/// A press held at least this long counts as a drag once it moved beyond the short distance.
constexpr unsigned kLongPressMs = 300;
/// A left press held at least this long counts as a drag once it moved beyond the long distance.
constexpr unsigned kShortPressMs = 150;
constexpr double kShortDragDistance = 20;
constexpr double kLongDragDistance = 200;

} // namespace

bool IsDigitizeDrag(DigitizeButton button, unsigned milliseconds, double distance)
{
    if (milliseconds > kLongPressMs && distance > kShortDragDistance)
        return true;
    return button == DigitizeButton::Left && milliseconds > kShortPressMs && distance > kLongDragDistance;
}

double ConstraintStepDegrees(unsigned thousandths)
{
    return thousandths / 1000.0;
}

} // namespace corvantia
