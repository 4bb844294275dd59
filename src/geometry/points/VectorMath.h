#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

// Small vector helpers of the curve fitter and the hit tests. They never allocate and have no failure paths.

inline double SquaredLength(const CPoint2D& v)
{
    return v.x * v.x + v.y * v.y;
}
double VectorLength(const CPoint2D& v);
inline double DotProduct(const CPoint2D& a, const CPoint2D& b)
{
    return a.x * b.x + a.y * b.y;
}
/// The z component of the cross product a x b.
inline double CrossProduct(const CPoint2D& a, const CPoint2D& b)
{
    return a.x * b.y - a.y * b.x;
}
double PointDistance(const CPoint2D& a, const CPoint2D& b);

inline CPoint2D& SubtractPoints(const CPoint2D& a, const CPoint2D& b, CPoint2D& out)
{
    out = a - b;
    return out;
}

inline CPoint2D& AddPoints(const CPoint2D& a, const CPoint2D& b, CPoint2D& out)
{
    out = a + b;
    return out;
}

inline CPoint2D& NegateVector(CPoint2D& v)
{
    v = -v;
    return v;
}

/// Makes v a unit vector in place; a zero vector stays as it is.
CPoint2D& NormalizeVector(CPoint2D& v);
/// Gives v the length in place, keeping its direction; a zero vector stays as it is.
CPoint2D& ScaleToLength(CPoint2D& v, double length);
/// The projection of v onto `onto`; the zero vector when `onto` is zero.
CPoint2D ProjectVector(const CPoint2D& v, const CPoint2D& onto);

/// Distance from p to the segment a-b; `nearest` receives the segment's point closest to p.
/// A degenerate segment gives its start point.
double PointToSegmentDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p, CPoint2D& nearest);

} // namespace corvantia
