#include "fillengine/regions/graph/RegionOutlineIndex.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// The height of one band of segments.
constexpr double kBandHeight = 4.0;

} // namespace

CRegionOutlineIndex::CRegionOutlineIndex(const std::vector<std::vector<CPoint2D>>& outlines) : m_outlines(outlines)
{
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    for (const auto& outline : outlines)
        for (const CPoint2D& p : outline) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    if (top > bottom)
        return;
    m_top = top;
    m_bands.resize(static_cast<std::size_t>(BandOf(bottom)) + 1);
    for (std::size_t r = 0; r < outlines.size(); ++r) {
        const auto& outline = outlines[r];
        for (std::size_t i = 1; i < outline.size(); ++i) {
            const CPoint2D& a = outline[i - 1];
            const CPoint2D& b = outline[i];
            const Segment s{a, b, static_cast<int>(r), static_cast<int>(i - 1), std::min(a.x, b.x), std::max(a.x, b.x),
                std::min(a.y, b.y), std::max(a.y, b.y)};
            for (int band = BandOf(s.minY); band <= BandOf(s.maxY); ++band)
                m_bands[static_cast<std::size_t>(band)].push_back(s);
        }
    }
}

int CRegionOutlineIndex::BandOf(double y) const
{
    return static_cast<int>(std::floor((y - m_top) / kBandHeight));
}

bool CRegionOutlineIndex::Inside(const CPoint2D& p) const
{
    const int band = BandOf(p.y);
    if (band < 0 || band >= static_cast<int>(m_bands.size()))
        return false;
    // A region's crossings are summed while its segments follow each other; a non-zero sum puts the point in it.
    int region = -1;
    int sum = 0;
    for (const Segment& s : m_bands[static_cast<std::size_t>(band)]) {
        if (s.region != region) {
            if (sum != 0)
                return true;
            region = s.region;
            sum = 0;
        }
        sum += CrossingSign(s.from, s.to, p);
    }
    return sum != 0;
}

double CRegionOutlineIndex::Outside(const CPoint2D& p, double reach) const
{
    if (Inside(p))
        return 0.0;
    double nearest = reach;
    const int first = std::max(0, BandOf(p.y - reach));
    const int last = std::min(static_cast<int>(m_bands.size()) - 1, BandOf(p.y + reach));
    for (int band = first; band <= last; ++band)
        for (const Segment& s : m_bands[static_cast<std::size_t>(band)]) {
            if (p.x < s.minX - nearest || p.x > s.maxX + nearest || p.y < s.minY - nearest || p.y > s.maxY + nearest)
                continue;
            CPoint2D foot;
            nearest = std::min(nearest, PointToSegmentDistance(s.from, s.to, p, foot));
        }
    return nearest;
}

std::optional<CRegionOutlineIndex::Crossing> CRegionOutlineIndex::NearestSegment(
    const CPoint2D& p, double reach, double t) const
{
    std::optional<Crossing> found;
    double nearest = reach;
    const int first = std::max(0, BandOf(p.y - reach));
    const int last = std::min(static_cast<int>(m_bands.size()) - 1, BandOf(p.y + reach));
    for (int band = first; band <= last; ++band)
        for (const Segment& s : m_bands[static_cast<std::size_t>(band)]) {
            if (p.x < s.minX - nearest || p.x > s.maxX + nearest || p.y < s.minY - nearest || p.y > s.maxY + nearest)
                continue;
            CPoint2D foot;
            const double distance = PointToSegmentDistance(s.from, s.to, p, foot);
            if (distance < nearest || (!found && distance <= nearest)) {
                nearest = distance;
                found = Crossing{t, s.region, s.edge};
            }
        }
    return found;
}

bool CRegionOutlineIndex::MeetsOutline(const CPoint2D& a, const CPoint2D& b) const
{
    const double minX = std::min(a.x, b.x);
    const double maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y);
    const double maxY = std::max(a.y, b.y);
    const int first = std::max(0, BandOf(minY));
    const int last = std::min(static_cast<int>(m_bands.size()) - 1, BandOf(maxY));
    for (int band = first; band <= last; ++band)
        for (const Segment& s : m_bands[static_cast<std::size_t>(band)]) {
            if (s.maxX < minX || s.minX > maxX || s.maxY < minY || s.minY > maxY)
                continue;
            if (SegmentsCross(&a, &b, &s.from, &s.to))
                return true;
        }
    return false;
}

std::vector<CRegionOutlineIndex::Crossing> CRegionOutlineIndex::Crossings(const CPoint2D& a, const CPoint2D& b) const
{
    constexpr double kEndMargin = 1e-9;
    std::vector<Crossing> found;
    const CPoint2D d = b - a;
    const double minX = std::min(a.x, b.x);
    const double maxX = std::max(a.x, b.x);
    const int first = std::max(0, BandOf(std::min(a.y, b.y)));
    const int last = std::min(static_cast<int>(m_bands.size()) - 1, BandOf(std::max(a.y, b.y)));
    for (int band = first; band <= last; ++band)
        for (const Segment& s : m_bands[static_cast<std::size_t>(band)]) {
            if (s.maxX < minX || s.minX > maxX || s.maxY < std::min(a.y, b.y) || s.minY > std::max(a.y, b.y))
                continue;
            const CPoint2D e = s.to - s.from;
            const double denominator = d.x * e.y - d.y * e.x;
            if (denominator == 0.0)
                continue;
            const CPoint2D w = s.from - a;
            const double t = (w.x * e.y - w.y * e.x) / denominator;
            const double u = (w.x * d.y - w.y * d.x) / denominator;
            // A segment's end belongs to the next segment, so that a line through an outline point counts once.
            if (t > kEndMargin && t < 1.0 - kEndMargin && u >= 0.0 && u < 1.0)
                found.push_back({t, s.region, s.edge});
        }
    // A segment that spans several bands is met once for each.
    std::sort(found.begin(), found.end(), [](const Crossing& l, const Crossing& r) {
        return l.t != r.t ? l.t < r.t : l.outline != r.outline ? l.outline < r.outline : l.edge < r.edge;
    });
    found.erase(std::unique(found.begin(), found.end(),
                    [](const Crossing& l, const Crossing& r) { return l.outline == r.outline && l.edge == r.edge; }),
        found.end());
    return found;
}

} // namespace corvantia
