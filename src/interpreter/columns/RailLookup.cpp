/*
 * Turns an arc position into a point on a rail by finding the pair of neighbouring points around
 * it and blending them. The lookup keeps a reference to the rail, not a copy, so the rail must
 * outlive it; what it precomputes once serves each later query.
 */
#include "interpreter/columns/RailLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

constexpr float kBetweenCurvePoints = -3.0f;

} // namespace

CDPoint PointBetweenRailPoints(double f, const std::vector<CDPoint>& rail, int j, int i, double snap)
{
    const CDPoint& p = rail[static_cast<std::size_t>(j)];
    const CDPoint& q = rail[static_cast<std::size_t>(i)];
    if (p.m_nNumber != q.m_nNumber && snap >= 0.0 && snap > p.m_dArc && snap < q.m_dArc)
        return p.m_nNumber > q.m_nNumber ? p : q;
    const double span = q.m_dArc - p.m_dArc;
    const double t = span != 0.0 ? std::clamp((f - p.m_dArc) / span, 0.0, 1.0) : 0.0;
    CDPoint result(p);
    result.x = p.x + t * (q.x - p.x);
    result.y = p.y + t * (q.y - p.y);
    // Within 1% of an end the number is that end's own; in between it is the smaller of the two.
    result.m_nNumber = t < 0.01 ? p.m_nNumber : (t > 0.99 ? q.m_nNumber : std::min(p.m_nNumber, q.m_nNumber));
    if (p.m_nSegment == CDPoint::kCurveHandle || q.m_nSegment == CDPoint::kCurveHandle)
        result.m_nSegment = CDPoint::kCurveHandle;
    else if (p.m_nOutline < -1)
        result.m_nSegment = -1;
    else
        result.m_nSegment = std::max(p.m_nSegment, q.m_nSegment);
    if (result.m_nSegment >= 0)
        result.m_fSegmentPos = kBetweenCurvePoints;
    return result;
}

RailLookup::RailLookup(const std::vector<CDPoint>& rail)
    : m_rail(rail), m_greatest(rail.size(), -std::numeric_limits<double>::infinity()), m_firstUnmeasured(rail.size())
{
    for (std::size_t k = 1; k < rail.size(); ++k) {
        const double arc = rail[k].m_dArc;
        if (std::isnan(arc) && m_firstUnmeasured == rail.size())
            m_firstUnmeasured = k;
        // A dip or a NaN carries the earlier maximum on, which keeps the array sorted for the
        // binary search: arcs 0, 4, 3, 7 give 4, 4, 7 from index 1.
        m_greatest[k] = arc > m_greatest[k - 1] ? arc : m_greatest[k - 1];
    }
}

CDPoint RailLookup::At(double f) const
{
    if (m_rail.size() < 2)
        return m_rail.empty() ? CDPoint() : m_rail.front();
    // The search steps over the points whose arc position is at most f, up to the last point.
    const std::size_t highest = m_rail.size() - 1;
    std::size_t i = 1;
    if (!std::isnan(f)) {
        // The last index is left out of the range, so a position beyond every arc still ends on a
        // valid pair.
        const auto past = std::upper_bound(m_greatest.begin() + 1, m_greatest.begin() + highest, f);
        i = std::min({static_cast<std::size_t>(past - m_greatest.begin()), m_firstUnmeasured, highest});
    }
    return PointBetweenRailPoints(f, m_rail, static_cast<int>(i) - 1, static_cast<int>(i), -1.0);
}

} // namespace corvantia::interpreter
