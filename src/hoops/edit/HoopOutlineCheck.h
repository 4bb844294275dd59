#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// The direction from one point to another as a pseudo-angle in degrees, 0 up to below 360 counter-clockwise
/// from the positive x axis; it grows with the true angle, and is 0 for coinciding points.
float PseudoAngle(const IntPoint& from, const IntPoint& to);

/// The outline's points in the order the hoop outlines keep them: starting at the first of the lowest points and
/// going round it counter-clockwise by angle. Three points or fewer stay as they are.
std::vector<IntPoint> OrderedHoopOutline(const std::vector<IntPoint>& points);

/// Whether the outline turns one way only at every corner; an outline of two points or fewer, or with every
/// point on one line, is not convex.
bool IsConvexOutline(const std::vector<IntPoint>& points);

} // namespace corvantia
