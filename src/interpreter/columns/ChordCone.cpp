#include "interpreter/columns/ChordCone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// The share of each distance kept to spare, far above what rounding in the angles and in a measured distance can
/// take at coordinates within `kLargestCoordinate`: a distance measured as the difference of two squares can be off
/// by some 1e-15 of the larger square, a tenth of the smallest distance's square there.
constexpr double kSegmentSpare = 1e-6;
constexpr double kLineSpare = 0.1;
/// A chord shorter than this has no direction to measure a line by.
constexpr double kShortestLine = 1e-3;
/// The cone vouches only for points this near the origin of the design (100 m), where rounding stays far inside
/// the spare share.
constexpr double kLargestCoordinate = 1e6;
/// Distances below these leave too little to spare: the cone then vouches for nothing.
constexpr double kSmallestSegmentDistance = 0.01;
constexpr double kSmallestLineDistance = 0.25;

/// An angle turned into [-pi, pi].
double Turned(double angle)
{
    return std::remainder(angle, 2.0 * std::numbers::pi);
}

} // namespace

ChordCone::ChordCone(const CDPoint& origin, Measure measure)
    : m_x(origin.x), m_y(origin.y), m_measure(measure),
      m_keptShare(1.0 - (measure == Measure::kLine ? kLineSpare : kSegmentSpare)), m_usable(Bounded(origin))
{
}

bool ChordCone::Bounded(const CDPoint& p)
{
    return std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate;
}

void ChordCone::Take(const CDPoint& p, double distance)
{
    if (!m_usable)
        return;
    const double smallest = m_measure == Measure::kLine ? kSmallestLineDistance : kSmallestSegmentDistance;
    if (!Bounded(p) || !(distance >= smallest)) {
        m_usable = false;
        return;
    }
    const double kept = distance * m_keptShare;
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
    const double length = std::hypot(dx, dy);
    // Reaching past every point keeps their feet on the segment, where the distance is the distance to its line.
    if (m_measure == Measure::kSegment ? !(m_farthest <= length * m_keptShare) : !(length >= kShortestLine))
        return false;
    const double direction = Turned(std::atan2(dy, dx) - m_reference);
    return m_low <= direction && direction <= m_high;
}

} // namespace corvantia::interpreter
