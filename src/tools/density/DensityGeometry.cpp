/*
 * Supplies plane geometry for stitch work: crossings of lines with lines and ellipses, signed
 * angles, distances, inside tests and moves along a line. The functions share no state. Integer
 * points are widened to double for the arithmetic, and computed coordinates are rounded when they
 * go back into integer points. Several functions wrap a shared geometry routine and change only
 * the form of its input or the meaning of its result.
 */
#include "tools/density/DensityGeometry.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia::tools::density {

namespace {

constexpr double kShortLine = 1e-5;
/// The third point of a direction angle lies this far along the x axis from the second.
constexpr std::int32_t kDirectionReach = 100;

// Moves atan2's negative half up by a full turn, so directions run from 0 to a full turn before
// they are subtracted.
double PositiveAtan2(double dy, double dx)
{
    const double angle = std::atan2(dy, dx);
    return angle < 0.0 ? angle + kFullTurn : angle;
}

} // namespace

std::int32_t RoundCoordinate(double value)
{
    return RoundToInt(value);
}

double AngleBetweenSegments(FloatPoint p1, FloatPoint p2, FloatPoint p3, FloatPoint p4)
{
    return tools::AngleBetweenSegments(ToPlane(p1), ToPlane(p2), ToPlane(p3), ToPlane(p4));
}

int IntersectLines(const Segment& a, const Segment& b, PlanePoint& out)
{
    out = {};
    PlanePoint crossing;
    // LineIntersection answers 0 for a crossing, the reverse of this function's 1. The local point
    // keeps anything written on a miss out of the result.
    if (LineIntersection(a.start, a.end, b.start, b.end, crossing) != 0)
        return 0;
    out = crossing;
    return 1;
}

int IntersectLineObjects(const LineObject& a, const LineObject& b, IntPoint& out)
{
    out = {};
    PlanePoint crossing;
    if (LineIntersection(
            ToPlane(a.StartPoint()), ToPlane(a.EndPoint()), ToPlane(b.StartPoint()), ToPlane(b.EndPoint()), crossing)
        != 0)
        return 0;
    out = {RoundCoordinate(crossing.x), RoundCoordinate(crossing.y)};
    return 1;
}

int PointInLineBox(const LineObject& line, IntPoint p)
{
    const IntPoint a = line.StartPoint(), b = line.EndPoint();
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
            && p.y <= std::max(a.y, b.y)
        ? 1
        : 0;
}

int PointInPolygonToLeft(std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox)
{
    return PointInPolygonWithRay(points, edgeCount, p, box, useBox, double(box.left));
}

int StepTowards(std::int32_t& x, std::int32_t& y, std::int32_t tx, std::int32_t ty, double length)
{
    const double d = std::hypot(double(tx) - x, double(ty) - y);
    // Equal points give d = 0 and leave here, so the division below never sees zero.
    if (std::fabs(length) >= d) {
        x = tx;
        y = ty;
        return 0;
    }
    const double share = length / d;
    // From 0 towards 10 with length 4 the share is 0.4, and 4 + 0.5 is cut to 4.
    const double nx = x - share * (double(x) - tx) + 0.5;
    const double ny = y - share * (double(y) - ty) + 0.5;
    x = TruncateToInt(nx);
    y = TruncateToInt(ny);
    return 1;
}

double VertexAngleExact(PlanePoint p1, PlanePoint p2, PlanePoint p3)
{
    const auto same = [](PlanePoint a, PlanePoint b) { return a.x == b.x && a.y == b.y; };
    if (same(p1, p2) || same(p2, p3) || same(p1, p3))
        return 0.0;
    double d = PositiveAtan2(p1.y - p2.y, p1.x - p2.x) - PositiveAtan2(p3.y - p2.y, p3.x - p2.x);
    // Directions at 350 and 10 degrees differ by 340, which becomes -20, the short way round.
    if (std::fabs(d) > kHalfTurn)
        d += d > 0.0 ? -kFullTurn : kFullTurn;
    return d;
}

double DirectionAngle(IntPoint p, IntPoint q)
{
    // Seen from q this point has angle 0, so the difference is the angle of p alone. The sum is
    // made in double, so an x near the integer limit does not overflow.
    const PlanePoint r{double(q.x) + kDirectionReach, double(q.y)};
    return VertexAngleExact(ToPlane(p), ToPlane(q), r);
}

namespace {

/// Both points become the crossing of their line with one flat side of the box; a line along that side, or two
/// equal points, leave them as they are and give 0.
int CrossFlatBox(PlanePoint sideStart, PlanePoint sideEnd, IntPoint& s1, IntPoint& s2)
{
    PlanePoint crossing;
    if (LineIntersection(sideStart, sideEnd, ToPlane(s1), ToPlane(s2), crossing) != 0)
        return 0;
    s1 = s2 = {RoundCoordinate(crossing.x), RoundCoordinate(crossing.y)};
    return 2;
}

} // namespace

int LineEllipseCrossings(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, IntPoint& s1, IntPoint& s2)
{
    const double rx = std::fabs((double(x1) - x0) / 2.0);
    const double ry = std::fabs((double(y0) - y1) / 2.0);
    if (rx < kCoincidence && ry < kCoincidence)
        return 0;
    if (rx < kCoincidence)
        return CrossFlatBox({double(x0), double(y0)}, {double(x0), double(y1)}, s1, s2);
    if (ry < kCoincidence)
        return CrossFlatBox({double(x0), double(y0)}, {double(x1), double(y0)}, s1, s2);
    const double cx = (double(x0) + x1) / 2.0;
    const double cy = (double(y0) + y1) / 2.0;
    // A vertical line has no finite slope and is solved for y directly; two equal points also
    // count as vertical. In the box (0, 0)-(10, 6), x = 8 gives q = 0.6 and h = 2.4, so y becomes
    // 5 and 1.
    if (s1.x == s2.x) {
        const double x = s1.x;
        const double low = std::min(x0, x1), high = std::max(x0, x1);
        if (x < low || x > high)
            return 0;
        if (x == low || x == high) {
            s1.y = s2.y = RoundCoordinate(cy);
            return 2;
        }
        const double q = (x - cx) / rx;
        const double h = ry * std::sqrt(1.0 - q * q);
        s1.y = RoundCoordinate(cy + h);
        s2.y = RoundCoordinate(cy - h);
        return 2;
    }
    const double m = (double(s1.y) - s2.y) / (double(s1.x) - s2.x);
    const double k = s1.y - s1.x * m;
    // Putting y = mx + k into the ellipse equation, with k2 as the line's offset from the centre's
    // height, gives the quadratic with coefficients a, b and c. The flat boxes have already left,
    // so ry2 keeps a above zero.
    const double k2 = k - cy;
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double a = ry2 + m * m * rx2;
    const double b = 2.0 * m * k2 * rx2 - 2.0 * ry2 * cx;
    const double c = ry2 * cx * cx + k2 * k2 * rx2 - rx2 * ry2;
    const double d = b * b - 4.0 * a * c;
    // A negative discriminant is a miss and leaves both points unchanged; zero is a tangent, which
    // returns 2 with both points equal.
    if (d < 0.0)
        return 0;
    const double root = std::sqrt(d);
    const double xa = (-b + root) / (2.0 * a), xb = (-b - root) / (2.0 * a);
    s1 = {RoundCoordinate(xa), RoundCoordinate(m * xa + k)};
    s2 = {RoundCoordinate(xb), RoundCoordinate(m * xb + k)};
    return 2;
}

int SameQuadrant(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, std::int32_t cx, std::int32_t cy)
{
    // The differences fit 33 bits and their products 66, so each factor's sign is compared instead.
    const auto sign = [](std::int64_t v) { return (v > 0) - (v < 0); };
    // A zero difference has sign 0, so a point level with a on either axis gives 0.
    const int sx = sign(std::int64_t(bx) - ax) * sign(std::int64_t(cx) - ax);
    const int sy = sign(std::int64_t(by) - ay) * sign(std::int64_t(cy) - ay);
    return sx > 0 && sy > 0 ? 1 : 0;
}

double AngleBetweenVectors(PlanePoint u, PlanePoint v)
{
    // The zero components are replaced first by the rules of the segment angle, so that a zero vector is measured
    // rather than refused; the shared routine then sees no zero component.
    if (u.x == 0.0)
        u.x = u.y < 0.0 ? kTiny : -kTiny;
    // This test reads the x just set, so the order matters: a zero u becomes (-kTiny, kTiny), and
    // a zero v below becomes (-kTiny, -kTiny).
    if (u.y == 0.0)
        u.y = u.x < 0.0 ? kTiny : -kTiny;
    if (v.x == 0.0)
        v.x = v.y > 0.0 ? kTiny : -kTiny;
    if (v.y == 0.0)
        v.y = v.x > 0.0 ? kTiny : -kTiny;
    return tools::AngleBetweenSegments(u, PlanePoint{}, PlanePoint{}, v);
}

double EuclideanDistance(std::span<const double> a, std::span<const double> b, int n)
{
    double sum = 0.0;
    // A count beyond either span is cut to the shorter one; zero or less sums nothing and gives 0.
    const std::size_t count = n <= 0 ? 0 : std::min({std::size_t(n), a.size(), b.size()});
    for (std::size_t i = 0; i < count; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

double DistanceToLine(PlanePoint p, const Segment& ab)
{
    const PlanePoint a = ab.start, b = ab.end;
    const double length = std::hypot(a.x - b.x, a.y - b.y);
    if (length < kShortLine)
        return std::hypot(p.x - a.x, p.y - a.y);
    // Twice the triangle's area over its base gives the height: a (0, 0), b (10, 0) and p (3, 4)
    // give 40 / 10 = 4. The line is endless, so p may lie beyond a or b.
    return std::fabs((a.y - b.y) * p.x - (a.x - b.x) * p.y + (a.x * b.y - b.x * a.y)) / length;
}

} // namespace corvantia::tools::density
