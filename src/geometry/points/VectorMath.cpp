#include "geometry/points/VectorMath.h"

#include <cmath>

namespace corvantia {

double VectorLength(const CPoint2D& v)
{
    return std::sqrt(SquaredLength(v));
}

double PointDistance(const CPoint2D& a, const CPoint2D& b)
{
    return VectorLength(a - b);
}

CPoint2D& NormalizeVector(CPoint2D& v)
{
    const double length = VectorLength(v);
    if (length != 0.0) {
        v.x /= length;
        v.y /= length;
    }
    return v;
}

CPoint2D& ScaleToLength(CPoint2D& v, double length)
{
    const double current = VectorLength(v);
    if (current != 0.0) {
        const double factor = length / current;
        v.x *= factor;
        v.y *= factor;
    }
    return v;
}

CPoint2D ProjectVector(const CPoint2D& v, const CPoint2D& onto)
{
    return Vector2(v).ProjectVector(Vector2(onto)).ToPoint();
}

double PointToSegmentDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p, CPoint2D& nearest)
{
    const CPoint2D segment = b - a;
    const CPoint2D projection = ProjectVector(p - a, segment);
    if (DotProduct(projection, segment) < 0.0)
        nearest = a;
    else if (SquaredLength(projection) > SquaredLength(segment))
        nearest = b;
    else
        nearest = a + projection;
    return PointDistance(nearest, p);
}

} // namespace corvantia
