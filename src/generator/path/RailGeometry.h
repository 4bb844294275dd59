#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The point of segment a-b nearest to p.
CPoint2D NearestPointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p);

} // namespace corvantia
