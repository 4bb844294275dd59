/*
 * Adjusts points in place, either to a grid or to an angle step around a previous point, and reads
 * the sound setting of digitizing.
 */
#include "objects/editing/EditView.h"

#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double SnapAxis(double value, double spacing, double origin)
{
    if (spacing <= 0)
        return value;
    // With spacing 5 and origin 1, 7.6 lies 1.32 steps out and snaps to 6.
    return std::floor((value - origin) / spacing + 0.5) * spacing + origin;
}

} // namespace

bool DigitizingSoundsOn()
{
    return CurrentHost().Profile().GetInt("Digitizing", "Sound", 1) != 0;
}

void SnapToGrid(const GridSnap& grid, CPoint2D& point)
{
    point.x = SnapAxis(point.x, grid.spacingX, grid.originX);
    point.y = SnapAxis(point.y, grid.spacingY, grid.originY);
}

void SnapToConstraintLine(const CPoint2D& previous, double stepDegrees, CPoint2D& point)
{
    // Equal points have no direction to turn.
    if (point.x == previous.x && point.y == previous.y)
        return;
    // The vector runs from the point back to the previous one, which is why the result is
    // subtracted below.
    const double vx = previous.x - point.x;
    const double vy = previous.y - point.y;
    const double angle = std::atan2(vy, vx) * kDegreesPerRadian;
    const double length = std::hypot(vx, vy);
    // With a step of 45, an angle of 50 becomes 45.
    const double turned = stepDegrees > 0 ? std::floor((angle + stepDegrees / 2) / stepDegrees) * stepDegrees : angle;
    const double radians = turned / kDegreesPerRadian;
    point.x = previous.x - length * std::cos(radians);
    point.y = previous.y - length * std::sin(radians);
}

} // namespace corvantia
