#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// Where the lines through two segments cross: `crossing` is on P1-P2 at t1 and on P3-P4 at t2. Answers true
/// when both parameters lie in [0, 1]; nearly parallel lines answer false with both parameters at the
/// largest double.
bool IntersectSegments(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, const CPoint2D& p4,
    CPoint2D& crossing, double& t1, double& t2);

/// The point of segment a-b nearest to p.
CPoint2D NearestPointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p);

} // namespace corvantia
