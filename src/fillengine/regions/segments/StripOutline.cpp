/*
 * Answers inside, nearness and overlap questions about a closed polygon, mostly by looking at the
 * edges in the height bands a question touches. The constructor files each edge under every band
 * its height range covers, edge i running from point i to the next one and the last edge back to
 * point 0. BandOf serves both filing and lookup, so the two agree on where a height belongs. Holds
 * counts ray crossings within one band, and the reach and depth tests add distances to nearby
 * edges. ReachesInto probes another outline with these, and StripsOverlap runs it both ways.
 */
#include "fillengine/regions/segments/StripOutline.h"

#include "fillengine/plane/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvantia {

namespace {

/// No more bands than this, however many edges an outline has.
constexpr std::size_t kMostBands = 4096;

} // namespace

CStripOutline::CStripOutline(std::vector<CPoint2D> points) : m_points(std::move(points))
{
    // Without points there are no bands, and BandOf must not be called: its m_bands.size() - 1
    // would wrap around.
    if (m_points.empty())
        return;
    m_low = m_high = m_points.front();
    for (const CPoint2D& p : m_points) {
        m_low = {std::min(m_low.x, p.x), std::min(m_low.y, p.y)};
        m_high = {std::max(m_high.x, p.x), std::max(m_high.y, p.y)};
    }
    const std::size_t n = m_points.size();
    const std::size_t bands = std::clamp<std::size_t>(n, 1, kMostBands);
    const double height = m_high.y - m_low.y;
    // Four points over a height of 8 give bands 2 high, so an edge from 1 to 5 above the bottom
    // goes into bands 0, 1 and 2. A flat outline gets one band of height 1, which keeps BandOf
    // from dividing by zero.
    m_bandHeight = height > 0.0 ? height / static_cast<double>(bands) : 1.0;
    m_bands.resize(height > 0.0 ? bands : 1);
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint2D& a = m_points[i];
        const CPoint2D& b = m_points[(i + 1) % n];
        const std::size_t last = BandOf(std::max(a.y, b.y));
        for (std::size_t band = BandOf(std::min(a.y, b.y)); band <= last; ++band)
            m_bands[band].push_back(i);
    }
}

std::size_t CStripOutline::BandOf(double y) const
{
    const double band = std::floor((y - m_low.y) / m_bandHeight);
    // Written as a negation so that NaN lands in band 0 along with heights below the outline.
    if (!(band > 0.0))
        return 0;
    // The cap is applied while still a double, since converting one too large for size_t is
    // undefined. The outline's top divides out to one past the last band and is pulled back into
    // it.
    return std::min(m_bands.size() - 1, static_cast<std::size_t>(std::min(band, static_cast<double>(kMostBands))));
}

template <class Visit> void CStripOutline::ForEdgesNear(double fromY, double toY, Visit&& visit) const
{
    if (m_bands.empty() || toY < m_low.y || fromY > m_high.y)
        return;
    const std::size_t last = BandOf(toY);
    // Sharing a band is enough for a visit, so an edge may still miss the range; visitors do their
    // own exact test.
    for (std::size_t band = BandOf(fromY); band <= last; ++band)
        for (std::size_t edge : m_bands[band])
            visit(edge);
}

bool CStripOutline::BoxesMeet(const CStripOutline& other) const
{
    return m_high.x > other.m_low.x && other.m_high.x > m_low.x && m_high.y > other.m_low.y && other.m_high.y > m_low.y;
}

bool CStripOutline::Holds(const CPoint2D& p) const
{
    if (!Encloses() || p.x < m_low.x || p.x > m_high.x || p.y < m_low.y || p.y > m_high.y)
        return false;
    const std::size_t n = m_points.size();
    bool inside = false;
    // Every edge that a level ray from p crosses spans p's height, so it lies in p's band.
    for (std::size_t i : m_bands[BandOf(p.y)]) {
        const CPoint2D& a = m_points[i];
        const CPoint2D& b = m_points[(i + 1) % n];
        // An end level with p counts as not above it, so a corner passed on the way up or down is
        // counted once, and a level edge never gets as far as the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool CStripOutline::Reaches(const CPoint2D& p, double reach) const
{
    if (!Encloses() || p.x < m_low.x - reach || p.x > m_high.x + reach || p.y < m_low.y - reach
        || p.y > m_high.y + reach)
        return false;
    if (Holds(p))
        return true;
    const std::size_t n = m_points.size();
    bool near = false;
    ForEdgesNear(p.y - reach, p.y + reach, [&](std::size_t i) {
        CPoint2D nearest;
        // The visit cannot be broken off, so once an edge is found the flag spares the remaining
        // distance calculations.
        if (!near && NearestPointOnSegment(m_points[i], m_points[(i + 1) % n], p, nearest) <= reach)
            near = true;
    });
    return near;
}

double CStripOutline::DistanceTo(const CPoint2D& p, CPoint2D& nearest) const
{
    nearest = p;
    if (!Encloses())
        return std::numeric_limits<double>::max();
    if (Holds(p))
        return 0.0;
    const std::size_t n = m_points.size();
    double best = std::numeric_limits<double>::max();
    // All edges are measured because no bound on the distance is known that could pick bands; of
    // equally near edges the first wins.
    for (std::size_t i = 0; i < n; ++i) {
        CPoint2D foot;
        const double d = NearestPointOnSegment(m_points[i], m_points[(i + 1) % n], p, foot);
        if (d < best) {
            best = d;
            nearest = foot;
        }
    }
    return best;
}

bool CStripOutline::HoldsDeeply(const CPoint2D& p, double depth) const
{
    if (!Holds(p))
        return false;
    const std::size_t n = m_points.size();
    bool nearEdge = false;
    ForEdgesNear(p.y - depth, p.y + depth, [&](std::size_t i) {
        CPoint2D nearest;
        if (!nearEdge && NearestPointOnSegment(m_points[i], m_points[(i + 1) % n], p, nearest) < depth)
            nearEdge = true;
    });
    return !nearEdge;
}

std::vector<double> CStripOutline::CrossingsAlong(const CPoint2D& a, const CPoint2D& b) const
{
    std::vector<double> crossings;
    const std::size_t n = m_points.size();
    ForEdgesNear(std::min(a.y, b.y), std::max(a.y, b.y), [&](std::size_t i) {
        const CPoint2D& c = m_points[i];
        const CPoint2D& d = m_points[(i + 1) % n];
        double s = 0.0;
        double t = 0.0;
        CPoint2D at;
        // An edge filed in several bands can add the same s more than once; ReachesInto skips the
        // empty stretches this makes.
        if (SegmentIntersection(s, t, at, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y))
            crossings.push_back(s);
    });
    std::sort(crossings.begin(), crossings.end());
    return crossings;
}

bool CStripOutline::ReachesInto(const CStripOutline& other, double depth) const
{
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint2D& a = m_points[i];
        const CPoint2D& b = m_points[(i + 1) % n];
        // Only a is tested, as b is the first corner of the next edge.
        if (other.HoldsDeeply(a, depth))
            return true;
        if (std::max(a.x, b.x) < other.m_low.x || std::min(a.x, b.x) > other.m_high.x
            || std::max(a.y, b.y) < other.m_low.y || std::min(a.y, b.y) > other.m_high.y)
            continue;
        std::vector<double> stops = other.CrossingsAlong(a, b);
        stops.insert(stops.begin(), 0.0);
        stops.push_back(1.0);
        // Crossings at 0.25 and 0.75 give stops 0, 0.25, 0.75 and 1, probed at 0.125, 0.5 and
        // 0.875.
        for (std::size_t k = 1; k < stops.size(); ++k)
            if (stops[k] > stops[k - 1] && other.HoldsDeeply(a + (b - a) * ((stops[k - 1] + stops[k]) / 2.0), depth))
                return true;
    }
    return false;
}

bool StripsOverlap(const CStripOutline& a, const CStripOutline& b, double depth)
{
    if (!a.Encloses() || !b.Encloses() || !a.BoxesMeet(b))
        return false;
    // Both directions are needed: when b lies wholly within a, nothing of a enters b and only the
    // second call finds the overlap.
    return a.ReachesInto(b, depth) || b.ReachesInto(a, depth);
}

} // namespace corvantia
