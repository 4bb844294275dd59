/*
 * Turns two integer points into the typed point list of a shape. Circles and stars take the first
 * point as their centre and the second as giving the radius; ellipses and rectangles take the two
 * as opposite corners. Sizes are tested before any point is made, and a shape that is too small
 * gives nullopt. Otherwise the list opens with its OutlineStart point; stars and ellipses repeat
 * that position at the end, while Circle and Rectangle leave it out. BezierCircle builds on the
 * points of Circle, and nothing is kept between calls.
 */
#include "document/patterns/ShapeOutlines.h"

#include "geometry/curves/ThreePointArc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvantia::ShapeOutlines {

namespace {

/// The distance of a cubic Bezier handle from its end that makes a quarter of a unit circle.
constexpr double kQuarterCircleHandle = 0.5522847498;
/// The inner points of a star lie at this share of its outer radius.
constexpr double kStarInnerRatio = 0.382;

// Cuts towards zero, so 95.1 and -95.1 become 95 and -95 and shapes stay symmetric about their
// centre; rounding down would shift one side.
int Trunc(double value)
{
    return static_cast<int>(value);
}

struct Corners {
    int left, right, bottom, top;
};

Corners Ordered(int x0, int y0, int x1, int y1)
{
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

TypedPoint At(double x, double y, int kind)
{
    return TypedPoint{CPoint2D(x, y), kind};
}

/// Polygon ellipses get more vertices as they grow.
int EllipseVertexCount(int width, int height)
{
    // The limits are exclusive: a larger side of 254 gives 16 vertices, 255 gives 24. Each count
    // divides by four, so vertices fall on the quarter turns.
    const int larger = std::max(width, height);
    if (larger > 1016)
        return 64;
    if (larger > 762)
        return 48;
    if (larger > 508)
        return 32;
    if (larger > 254)
        return 24;
    return 16;
}

std::vector<TypedPoint> BezierEllipse(int x0, int y0, int x1, int y1)
{
    // The square from (-1, -1) to (1, 1) is mapped onto the rectangle.
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    // The half sizes keep their sign, so the order of the corners matters: with y1 below y0 the
    // outline starts at the lower edge and its direction is reversed.
    const double sx = (x1 - x0) / 2.0, sy = (y1 - y0) / 2.0;
    const auto map = [&](double u, double v, int kind) { return At(cx + sx * u, cy + sy * v, kind); };
    // Gives 13 points, the last back at the start. Corners (0, 0) and (100, 100) start at (50,
    // 100), with handles near (77.6, 100) and (100, 77.6) before the first end (100, 50).
    std::vector<TypedPoint> outline{map(0, 1, PointKind::OutlineStart)};
    std::array<std::array<double, 2>, 3> quarter{{{kQuarterCircleHandle, 1}, {1, kQuarterCircleHandle}, {1, 0}}};
    for (int q = 0; q < 4; ++q) {
        outline.push_back(map(quarter[0][0], quarter[0][1], PointKind::BezierHandle));
        outline.push_back(map(quarter[1][0], quarter[1][1], PointKind::BezierHandle));
        outline.push_back(map(quarter[2][0], quarter[2][1], PointKind::SmoothBezier));
        // A quarter turn clockwise: (u, v) becomes (v, -u).
        for (auto& p : quarter)
            p = {p[1], -p[0]};
    }
    return outline;
}

std::optional<std::vector<TypedPoint>> PolygonEllipse(int x0, int y0, int x1, int y1)
{
    const Corners c = Ordered(x0, y0, x1, y1);
    const int height = c.top - c.bottom;
    const int width = c.right - c.left;
    // The smallest side accepted is 50, which keeps both halved radii at 25 or more.
    if (height <= kMinimumEllipseSize || width <= kMinimumEllipseSize)
        return std::nullopt;
    const int n = EllipseVertexCount(width, height);
    const int rx = width / 2, ry = height / 2;
    const int cx = (c.left + c.right) / 2, cy = (c.bottom + c.top) / 2;
    const auto vertex = [&](int i) {
        const double angle = 2 * std::numbers::pi * i / n;
        return At(cx + Trunc(rx * std::cos(angle)), cy + Trunc(ry * std::sin(angle)), PointKind::Curve);
    };
    std::vector<TypedPoint> outline{vertex(0)};
    outline.front().type = PointKind::OutlineStart;
    // Counting down runs clockwise from the rightmost vertex, and i = 0 closes the polygon, giving
    // n + 1 points. A box from (0, 0) to (100, 100) goes from (100, 50) to (96, 31).
    for (int i = n - 1; i >= 0; --i)
        outline.push_back(vertex(i));
    return outline;
}

} // namespace

std::optional<std::vector<TypedPoint>> Circle(int x0, int y0, int x1, int y1)
{
    if (std::hypot(x0 - x1, y0 - y1) < kMinimumSize)
        return std::nullopt;
    const int dx = x1 - x0, dy = y1 - y0;
    // Quarter turns only swap and negate dx and dy, so the points are exact. Centre (0, 0) and
    // point (30, 40) give (30, 40), (40, -30), (-30, -40), (-40, 30).
    return std::vector<TypedPoint>{At(x1, y1, PointKind::OutlineStart), At(x0 + dy, y0 - dx, PointKind::Curve),
        At(x0 - dx, y0 - dy, PointKind::Corner), At(x0 - dy, y0 + dx, PointKind::Curve)};
}

std::optional<std::vector<TypedPoint>> BezierCircle(int x0, int y0, int x1, int y1)
{
    const auto circle = Circle(x0, y0, x1, y1);
    if (!circle)
        return std::nullopt;
    // Corner, curve, corner, curve: two half circles, the second one back to the start.
    const std::vector<TypedPoint>& p = *circle;
    std::vector<TypedPoint> outline{p[0]};
    ArcToBezierPoints(p[0].point, p[1].point, p[2].point, outline, nullptr, false, ArcHalves::Both);
    ArcToBezierPoints(p[2].point, p[3].point, p[0].point, outline, nullptr, false, ArcHalves::Both);
    return outline;
}

std::optional<std::vector<TypedPoint>> Ellipse(int x0, int y0, int x1, int y1, bool polygon)
{
    if (polygon)
        return PolygonEllipse(x0, y0, x1, y1);
    // Corners may come in either order here, hence the absolute sizes.
    if (std::abs(y1 - y0) <= kMinimumEllipseSize || std::abs(x1 - x0) <= kMinimumEllipseSize)
        return std::nullopt;
    return BezierEllipse(x0, y0, x1, y1);
}

std::optional<std::vector<TypedPoint>> Rectangle(int x0, int y0, int x1, int y1)
{
    const Corners c = Ordered(x0, y0, x1, y1);
    if (c.top - c.bottom < kMinimumSize || c.right - c.left < kMinimumSize)
        return std::nullopt;
    return std::vector<TypedPoint>{At(c.right, c.top, PointKind::OutlineStart),
        At(c.right, c.bottom, PointKind::Corner), At(c.left, c.bottom, PointKind::Corner),
        At(c.left, c.top, PointKind::Corner)};
}

std::optional<std::vector<TypedPoint>> Star(int x0, int y0, int x1, int y1, bool midStart)
{
    const double R = std::hypot(x0 - x1, y0 - y1);
    if (R < kMinimumSize)
        return std::nullopt;
    const double r = kStarInnerRatio * R;
    const double s18 = std::sin(std::numbers::pi / 10), c18 = std::cos(std::numbers::pi / 10);
    const double s54 = std::sin(3 * std::numbers::pi / 10), c54 = std::cos(3 * std::numbers::pi / 10);
    // Clockwise from the top, outer and inner points alternating.
    const std::array<CPoint2D, 10> p{CPoint2D(x0, y0 + Trunc(R)), CPoint2D(x0 + Trunc(c54 * r), y0 + Trunc(s54 * r)),
        CPoint2D(x0 + Trunc(c18 * R), y0 + Trunc(s18 * R)), CPoint2D(x0 + Trunc(c18 * r), y0 - Trunc(s18 * r)),
        CPoint2D(x0 + Trunc(c54 * R), y0 - Trunc(s54 * R)), CPoint2D(x0, y0 - Trunc(r)),
        CPoint2D(x0 - Trunc(c54 * R), y0 - Trunc(s54 * R)), CPoint2D(x0 - Trunc(c18 * r), y0 - Trunc(s18 * r)),
        CPoint2D(x0 - Trunc(c18 * R), y0 + Trunc(s18 * R)), CPoint2D(x0 - Trunc(c54 * r), y0 + Trunc(s54 * r))};
    // With centre (0, 0) and R = 100, p[9] is (-22, 30) and p[0] is (0, 100), so the middle is
    // (-11, 65).
    const CPoint2D middle((p[9].x + p[0].x) / 2, (p[9].y + p[0].y) / 2);
    std::vector<TypedPoint> outline;
    // Starting on an edge makes the top point an ordinary corner, so the closed list has 12 points
    // instead of 11.
    if (midStart) {
        outline.push_back({middle, PointKind::OutlineStart});
        outline.push_back({p[0], PointKind::Corner});
    } else {
        outline.push_back({p[0], PointKind::OutlineStart});
    }
    for (std::size_t i = 1; i < p.size(); ++i)
        outline.push_back({p[i], PointKind::Corner});
    outline.push_back({midStart ? middle : p[0], PointKind::Corner});
    return outline;
}

} // namespace corvantia::ShapeOutlines
