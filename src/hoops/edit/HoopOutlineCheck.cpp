/*
 * Orders the points of an outline by their direction from its lowest point, and tests whether an
 * outline bends one way only. The ordering compares pseudo-angles, which need no trigonometry; the
 * test looks at the sign of the turn at each corner.
 */
#include "hoops/edit/HoopOutlineCheck.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace corvantia {
namespace {

constexpr float kDegreesPerQuadrant = 90.0f;

/// The first point, in entry order, with the smallest y.
size_t LowestPoint(const std::vector<IntPoint>& points)
{
    size_t lowest = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].y < points[lowest].y)
            lowest = i;
    return lowest;
}

// Cross product of the edges p-q and q-r: positive for a counter-clockwise turn, negative for a
// clockwise one, 0 for a straight line. The products are taken in 64 bits so that large
// coordinates do not overflow them.
std::int64_t Turn(const IntPoint& p, const IntPoint& q, const IntPoint& r)
{
    return std::int64_t{q.x - p.x} * (r.y - q.y) - std::int64_t{q.y - p.y} * (r.x - q.x);
}

} // namespace

float PseudoAngle(const IntPoint& from, const IntPoint& to)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return 0.0f;
    // For dx = -1, dy = 1, t is 0.5, becomes 1.5 and gives 135 degrees; for dx = 1, dy = -1, t is
    // -0.5, becomes 3.5 and gives 315.
    float t = static_cast<float>(dy) / static_cast<float>(std::abs(dx) + std::abs(dy));
    if (dx < 0)
        t = 2.0f - t;
    else if (dy < 0)
        t = t + 4.0f;
    return t * kDegreesPerQuadrant;
}

std::vector<IntPoint> OrderedHoopOutline(const std::vector<IntPoint>& points)
{
    std::vector<IntPoint> ordered = points;
    if (ordered.size() <= 3)
        return ordered;
    std::swap(ordered[0], ordered[LowestPoint(ordered)]);
    const IntPoint anchor = ordered[0];
    for (size_t k = 1; k + 1 < ordered.size(); ++k) {
        size_t smallest = k;
        for (size_t i = k + 1; i < ordered.size(); ++i)
            if (PseudoAngle(anchor, ordered[i]) < PseudoAngle(anchor, ordered[smallest]))
                smallest = i;
        std::swap(ordered[k], ordered[smallest]);
    }
    return ordered;
}

bool IsConvexOutline(const std::vector<IntPoint>& points)
{
    const size_t n = points.size();
    if (n <= 2)
        return false;
    bool left = false;
    bool right = false;
    for (size_t i = 0; i < n; ++i) {
        const std::int64_t turn = Turn(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        left = left || turn > 0;
        right = right || turn < 0;
    }
    // Straight corners set neither flag, so they are allowed between real turns.
    return left != right;
}

} // namespace corvantia
