// Angles, distances and comparisons of the plane geometry.
#include "tools/geometry/PlaneGeometry.h"

#include <cmath>

namespace corvantia::tools {

namespace {

// Compares each axis on its own, so the tolerance is a square around the point, not a circle.
bool Coincide(PlanePoint a, PlanePoint b)
{
    return std::fabs(a.x - b.x) < kCoincidence && std::fabs(a.y - b.y) < kCoincidence;
}

/// atan2 taken in [0, kFullTurn).
double PositiveDirection(double dy, double dx)
{
    const double angle = std::atan2(dy, dx);
    return angle < 0.0 ? angle + kFullTurn : angle;
}

} // namespace

double SnapTiny(double value)
{
    return std::fabs(value) < kTiny ? 0.0 : value;
}

// The signed angle at p2 from the ray to p3 to the ray to p1, at most a half turn either way. With
// p2 at the origin, p1 = (1, 0) and p3 = (0, -1) give 0 - 270 degrees, which folds to 90.
double VertexAngle(PlanePoint p1, PlanePoint p2, PlanePoint p3)
{
    if (Coincide(p1, p2) || Coincide(p2, p3) || Coincide(p1, p3))
        return 0.0;
    const double a = PositiveDirection(p1.y - p2.y, p1.x - p2.x);
    const double b = PositiveDirection(p3.y - p2.y, p3.x - p2.x);
    double d = a - b;
    if (std::fabs(d) > kHalfTurn)
        d += d > 0.0 ? -kFullTurn : kFullTurn;
    return d;
}

// Takes off one full turn at most, so the input must lie within one and a half turns: 270 degrees
// becomes -90.
double NormalizeAngle(double angle)
{
    if (std::fabs(angle) > kHalfTurn)
        angle -= angle > 0.0 ? kFullTurn : -kFullTurn;
    return angle;
}

int AnglesClose(double a, double b, double tolerance)
{
    // Folding the difference makes 350 and 10 degrees only 20 apart.
    return std::fabs(NormalizeAngle(a - b)) <= std::fabs(tolerance) ? 1 : 0;
}

int DirectionsParallel(double a, double b, double tolerance)
{
    const double d = std::fabs(NormalizeAngle(a - b));
    const double t = std::fabs(tolerance);
    // The second test accepts opposite directions as well.
    return d <= t || std::fabs(kHalfTurn - d) <= t ? 1 : 0;
}

int LengthsAlike(double a, double b, double factor)
{
    a = std::fabs(a);
    b = std::fabs(b);
    double r = std::fabs(factor);
    if (r <= kCoincidence)
        r = 1.0;
    // True when a lies between b / r and b * r: for b = 10 and r = 2, from 5 to 20. The factor
    // should be 1 or more; below that only two zeros match.
    return r * b >= a && b / r <= a ? 1 : 0;
}

int MagnitudesAlike(double a, double b)
{
    if (std::fabs(b) < kCoincidence)
        return 0;
    const double ratio = std::fabs(a) / std::fabs(b);
    return ratio >= 0.5 && ratio <= 2.0 ? 1 : 0;
}

int TriangleOrientation(PlanePoint a, PlanePoint b, PlanePoint c)
{
    // Twice the signed area: (0, 0), (1, 0), (0, 1) give 1, counterclockwise with y upwards.
    const double v = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    if (std::fabs(v) < kCoincidence)
        return 0;
    return v > 0.0 ? 1 : -1;
}

int TriangleOrientation(IntPoint a, IntPoint b, IntPoint c)
{
    return TriangleOrientation(ToPlane(a), ToPlane(b), ToPlane(c));
}

int TriangleOrientation(FloatPoint a, FloatPoint b, FloatPoint c)
{
    return TriangleOrientation(ToPlane(a), ToPlane(b), ToPlane(c));
}

// Measures to the endless line, not to the piece between a and b: for a = (0, 0), b = (10, 0) and
// p = (20, 3) the result is 3.
double PointLineDistance(PlanePoint p, PlanePoint a, PlanePoint b)
{
    const double length = std::hypot(a.x - b.x, a.y - b.y);
    if (length < kCoincidence)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((a.y - b.y) * p.x - (a.x - b.x) * p.y + (a.x * b.y - b.x * a.y)) / length;
}

double PointLineDistance(IntPoint p, IntPoint a, IntPoint b)
{
    return PointLineDistance(ToPlane(p), ToPlane(a), ToPlane(b));
}

double PointLineDistance(FloatPoint p, FloatPoint a, FloatPoint b)
{
    return PointLineDistance(ToPlane(p), ToPlane(a), ToPlane(b));
}

double AngleBetweenSegments(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    if ((p1.x == p2.x && p1.y == p2.y) || (p3.x == p4.x && p3.y == p4.y))
        return 0.0;
    PlanePoint u{p1.x - p2.x, p1.y - p2.y};
    PlanePoint v{p4.x - p3.x, p4.y - p3.y};
    // A zero component becomes a tiny one whose sign keeps the segment on its side of the axis.
    if (u.x == 0.0)
        u.x = u.y < 0.0 ? kTiny : -kTiny;
    if (u.y == 0.0)
        u.y = u.x < 0.0 ? kTiny : -kTiny;
    if (v.x == 0.0)
        v.x = v.y > 0.0 ? kTiny : -kTiny;
    if (v.y == 0.0)
        v.y = v.x > 0.0 ? kTiny : -kTiny;
    // Both rays lie on one line: pointing apart means straight on, pointing the same way means
    // folded back.
    if (u.x * v.y == u.y * v.x)
        return (u.x < 0.0) == (v.x > 0.0) ? kHalfTurn : 0.0;
    const int s1 = u.x > 0.0 ? 1 : -1;
    const int s2 = v.x > 0.0 ? 1 : -1;
    const double a = std::atan(u.y / u.x) - std::atan(v.y / v.x);
    if (s1 == s2)
        return a;
    // The arctangent sees only the slope, not which way a ray points, so rays on opposite sides of
    // the vertical need a half turn back. For u = (-1, -1) and v = (1, -1), a is 90 degrees and
    // the result -90, a right turn.
    const double s = u.y / u.x - v.y / v.x > 0.0 ? 1.0 : -1.0;
    return a - s * kHalfTurn;
}

double DirectionChange(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    if ((p1.x == p2.x && p1.y == p2.y) || (p3.x == p4.x && p3.y == p4.y))
        return 0.0;
    // The difference is not folded: from 10 to 350 degrees it is 340, not -20.
    return PositiveDirection(p4.y - p3.y, p4.x - p3.x) - PositiveDirection(p2.y - p1.y, p2.x - p1.x);
}

} // namespace corvantia::tools
