#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// Where the lines through p1-p2 and p3-p4 cross. `t1` and `t2` receive the crossing's parameters on each
/// segment (both the largest double for lines closer to parallel than the test allows). Answers true only when
/// the crossing lies on both segments; the crossing point and parameters are reported either way.
bool IntersectSegments(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, const CPoint2D& p4,
    CPoint2D& crossing, double& t1, double& t2);

} // namespace corvantia
