#include "interpreter/columns/ChordCone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// What each distance keeps to spare, far above what rounding can take. A distance to a segment is off by a few
/// units in the last place of the largest coordinate; one measured as the difference of two squares by some 1e-15
/// of the larger square, a tenth of the smallest distance's square within `kLargestLineCoordinate`.
constexpr double kSegmentSpare = 1e-6;
constexpr double kSegmentSparePerCoordinate = 1e-12;
constexpr double kLineSpare = 0.1;
/// A chord shorter than this has no direction to measure a line by.
constexpr double kShortestLine = 1e-3;
/// Segments are vouched for up to this (100 m) or four times as far out as their origin lies; lines, whose
/// measure loses more, only up to it.
constexpr double kLargestSegmentCoordinate = 1e6;
constexpr double kOriginReach = 4.0;
constexpr double kLargestLineCoordinate = 1e6;
/// Distances below these leave too little to spare: the cone then vouches for nothing.
constexpr double kSmallestSegmentDistance = 0.01;
constexpr double kSmallestLineDistance = 0.25;

/// An angle turned into [-pi, pi].
double Turned(double angle)
{
    return std::remainder(angle, 2.0 * std::numbers::pi);
}

bool FartherBelow(const std::pair<double, int>& a, const std::pair<double, int>& b)
{
    return a.first < b.first;
}

double Magnitude(const CDPoint& p)
{
    return std::max(std::abs(p.x), std::abs(p.y));
}

} // namespace

ChordCone::ChordCone(const CDPoint& origin, Measure measure)
    : m_x(origin.x), m_y(origin.y), m_measure(measure),
      m_largest(measure == Measure::kLine ? kLargestLineCoordinate
                                          : std::max(kLargestSegmentCoordinate, kOriginReach * Magnitude(origin))),
      m_keptShare(1.0 - (measure == Measure::kLine ? kLineSpare : kSegmentSpare)),
      m_spare(measure == Measure::kLine ? 0.0 : m_largest * kSegmentSparePerCoordinate),
      m_usable(std::isfinite(m_largest) && Bounded(origin))
{
}

bool ChordCone::Bounded(const CDPoint& p) const
{
    return std::abs(p.x) <= m_largest && std::abs(p.y) <= m_largest;
}

void ChordCone::Take(const CDPoint& p, double distance, int id)
{
    if (!m_usable)
        return;
    const double smallest = m_measure == Measure::kLine ? kSmallestLineDistance : kSmallestSegmentDistance;
    const double kept = distance * m_keptShare - m_spare;
    if (!Bounded(p) || !(distance >= smallest) || !(kept > 0.0)) {
        m_usable = false;
        return;
    }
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
    m_reaches.emplace_back(r, id);
    std::push_heap(m_reaches.begin(), m_reaches.end(), FartherBelow);
}

bool ChordCone::Vouches(const CDPoint& end, std::vector<int>* beyond) const
{
    if (!m_usable || !Bounded(end))
        return false;
    if (!m_aimed)
        return true;
    const double dx = end.x - m_x, dy = end.y - m_y;
    const double length = std::hypot(dx, dy);
    const double direction = Turned(std::atan2(dy, dx) - m_reference);
    if (!(m_low <= direction && direction <= m_high))
        return false;
    if (m_measure == Measure::kLine)
        return length >= kShortestLine;
    // Points that the segment reaches past keep their feet on it, where the distance is the distance to its line.
    const double reach = length * m_keptShare;
    if (!(m_reaches.front().first > reach))
        return true;
    if (!beyond || !(length > 0.0))
        return false;
    // Below a point no farther than the reach, the heap holds none farther either.
    std::vector<std::size_t>& open = m_open;
    open.assign(1, 0);
    while (!open.empty()) {
        const std::size_t at = open.back();
        open.pop_back();
        if (at >= m_reaches.size() || !(m_reaches[at].first > reach))
            continue;
        beyond->push_back(m_reaches[at].second);
        open.push_back(2 * at + 1);
        open.push_back(2 * at + 2);
    }
    return true;
}

} // namespace corvantia::interpreter
