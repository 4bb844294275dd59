// Crossings of lines and segments, and the inside test of an integer outline.
#include "tools/geometry/PlaneGeometry.h"

#include "platform/numbers/Rounding.h"

#include <cmath>

namespace corvantia::tools {

namespace {

/// The far end of the horizontal ray that the inside test casts to the left.
constexpr double kRayEnd = -32000.0;

IntPoint RoundedPoint(PlanePoint p)
{
    return {RoundToInt(p.x), RoundToInt(p.y)};
}

IntPoint TruncatedPoint(PlanePoint p)
{
    return {TruncateToInt(p.x), TruncateToInt(p.y)};
}

} // namespace

int LineIntersection(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4, PlanePoint& crossing)
{
    if ((p1.x == p2.x && p1.y == p2.y) || (p3.x == p4.x && p3.y == p4.y))
        return -1;
    // Work with p2 at the origin.
    const double x1 = p1.x - p2.x, y1 = p1.y - p2.y;
    const double x3 = p3.x - p2.x, y3 = p3.y - p2.y;
    const double x4 = p4.x - p2.x, y4 = p4.y - p2.y;
    double x = 0.0, y = 0.0;
    if (std::fabs(x3 - x4) < kCoincidence) {
        if (std::fabs(x1) < kCoincidence)
            return -1;
        x = x3;
        y = (y1 / x1) * x3;
    } else {
        const double m2 = (y3 - y4) / (x3 - x4);
        if (std::fabs(x1) < kCoincidence) {
            x = 0.0;
            y = y4 - m2 * x4;
        } else {
            const double m1 = y1 / x1;
            if (std::fabs(m1 - m2) < kCoincidence)
                return -1;
            x = (y4 - m2 * x4) / (m1 - m2);
            y = m1 * x;
        }
    }
    crossing = {x + p2.x, y + p2.y};
    return 0;
}

int PointInBox(PlanePoint a, PlanePoint p, PlanePoint b)
{
    const double left = std::fmin(a.x, b.x) - kCoincidence, right = std::fmax(a.x, b.x) + kCoincidence;
    const double low = std::fmin(a.y, b.y) - kCoincidence, high = std::fmax(a.y, b.y) + kCoincidence;
    return p.x >= left && p.x <= right && p.y >= low && p.y <= high ? 1 : 0;
}

int SegmentsIntersect(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    PlanePoint crossing;
    if (LineIntersection(p1, p2, p3, p4, crossing) == -1)
        return 0;
    return PointInBox(p1, crossing, p2) && PointInBox(p3, crossing, p4) ? 1 : 0;
}

int SegmentsCross(IntPoint a, IntPoint b, IntPoint c, IntPoint d, IntPoint* crossing)
{
    PlanePoint at;
    if (LineIntersection(ToPlane(a), ToPlane(b), ToPlane(c), ToPlane(d), at) == -1)
        return 0;
    if (!PointInBox(ToPlane(a), at, ToPlane(b)) || !PointInBox(ToPlane(c), at, ToPlane(d)))
        return 0;
    if (crossing)
        *crossing = RoundedPoint(at);
    return 1;
}

int PointInPolygon(std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox)
{
    return PointInPolygonWithRay(points, edgeCount, p, box, useBox, kRayEnd);
}

int PointInPolygonWithRay(
    std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox, double rayEndX)
{
    if (useBox && (p.x < box.left || p.x > box.right || p.y > box.top || p.y < box.bottom))
        return 0;
    if (edgeCount < 1 || points.size() < std::size_t(edgeCount) + 1)
        return 0;
    const std::size_t last = std::size_t(edgeCount); // index of the closing point
    const PlanePoint from = ToPlane(p);
    const PlanePoint rayEnd{rayEndX, from.y};
    int count = 0;
    for (std::size_t i = 0; i < last; ++i) {
        const IntPoint first = points[i];
        const IntPoint second = points[i + 1];
        if ((first.y > p.y && second.y > p.y) || (first.y < p.y && second.y < p.y))
            continue;
        PlanePoint crossing;
        if (LineIntersection(ToPlane(first), ToPlane(second), from, rayEnd, crossing) == -1)
            continue;
        if (!PointInBox(ToPlane(first), crossing, ToPlane(second)) || !PointInBox(from, crossing, rayEnd))
            continue;
        if (RoundedPoint(crossing) == first)
            continue;
        if (TruncatedPoint(crossing) != second) {
            ++count;
            continue;
        }
        // The ray passes through the vertex `second`: it counts only when the outline goes on to the other side
        // of the ray, judged by the nearest later point off the ray's line.
        const std::int32_t vy = second.y;
        bool lastEdge = false;
        std::size_t next = i + 1 < last ? i + 2 : 1;
        while (next <= last && points[next].y == vy)
            ++next;
        if (next > last) {
            next = 0;
            while (next <= last && points[next].y == vy)
                ++next;
            if (next > last) {
                count = 2;
                break;
            }
            lastEdge = true;
        }
        const std::int32_t prevY = first.y, nextY = points[next].y;
        const bool extreme = (vy < prevY && vy < nextY) || (vy > prevY && vy > nextY);
        if (!extreme)
            ++count;
        if (lastEdge)
            break;
    }
    return count % 2 == 1 ? 1 : 0;
}

} // namespace corvantia::tools
