#include "geometry/points/SegmentIntersection.h"

#include "geometry/points/VectorMath.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Below this denominator the two lines count as parallel.
constexpr double kParallel = 0.0001;

} // namespace

bool IntersectSegments(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, const CPoint2D& p4,
    CPoint2D& crossing, double& t1, double& t2)
{
    t1 = t2 = std::numeric_limits<double>::max();
    const CPoint2D r = p2 - p1;
    const CPoint2D s = p4 - p3;
    const double denominator = CrossProduct(r, s);
    if (std::abs(denominator) < kParallel)
        return false;
    const CPoint2D offset = p3 - p1;
    t1 = CrossProduct(offset, s) / denominator;
    t2 = CrossProduct(offset, r) / denominator;
    crossing = p1 + r * t1;
    return t1 >= 0.0 && t1 <= 1.0 && t2 >= 0.0 && t2 <= 1.0;
}

} // namespace corvantia
