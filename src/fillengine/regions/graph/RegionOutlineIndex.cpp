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

CRegionOutlineIndex::CRegionOutlineIndex(const std::vector<std::vector<CPoint2D>>& outlines)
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
            const Segment s{a, b, static_cast<int>(r), std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                std::max(a.y, b.y)};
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

} // namespace corvantia
