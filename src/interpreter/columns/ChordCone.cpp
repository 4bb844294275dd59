#include "interpreter/columns/ChordCone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// The share of each distance kept to spare, far above what rounding in the angles and in a measured distance can
/// take at coordinates within `kLargestCoordinate`.
constexpr double kSpareShare = 1e-6;
/// The cone vouches only for points this near the origin of the design (100 m), where rounding stays far inside
/// the spare share.
constexpr double kLargestCoordinate = 1e6;
/// Distances below this leave too little to spare: the cone then vouches for nothing.
constexpr double kSmallestDistance = 0.01;

/// An angle turned into [-pi, pi].
double Turned(double angle)
{
    return std::remainder(angle, 2.0 * std::numbers::pi);
}

} // namespace

bool ChordCone::Bounded(const CDPoint& p)
{
    return std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate;
}

void ChordCone::Take(const CDPoint& p, double distance)
{
    if (!m_usable)
        return;
    if (!Bounded(p) || !(distance >= kSmallestDistance)) {
        m_usable = false;
        return;
    }
    const double kept = distance * (1.0 - kSpareShare);
    const double dx = p.x - m_x, dy = p.y - m_y;
    const double r = std::hypot(dx, dy);
    // A chord from the origin never passes farther from a point than the origin itself does.
    if (r <= kept)
        return;
    const double angle = std::atan2(dy, dx);
    const double half = std::asin(kept / r);
    if (!m_aimed) {
        m_aimed = true;
        m_reference = angle;
        m_low = -half;
        m_high = half;
    } else {
        // Every half-width is below a right angle, so only this turn of the angle can meet the first one's range.
        const double centre = Turned(angle - m_reference);
        m_low = std::max(m_low, centre - half);
        m_high = std::min(m_high, centre + half);
    }
    m_farthest = std::max(m_farthest, r);
}

bool ChordCone::Vouches(const CDPoint& end) const
{
    if (!m_usable || !Bounded(end))
        return false;
    if (!m_aimed)
        return true;
    const double dx = end.x - m_x, dy = end.y - m_y;
    // Reaching past every point keeps their feet on the chord, where the distance is the distance to its line.
    if (!(m_farthest <= std::hypot(dx, dy) * (1.0 - kSpareShare)))
        return false;
    const double direction = Turned(std::atan2(dy, dx) - m_reference);
    return m_low <= direction && direction <= m_high;
}

} // namespace corvantia::interpreter
