#include "fillengine/regions/graph/RegionLevelIndex.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Bands per region. The regions of an ordered band are found by their place along the levels, so a band may
/// hold a few regions one above another; taller bands list a tall region fewer times.
constexpr double kBandsPerRegion = 0.25;

/// A side's x between two of its points is found by a sum that may round past them by a few units in the last
/// place: each reach is widened by this share of its size, and by the least amount, before it is stored.
constexpr double kReachRounding = 1e-9;
/// Regions with coordinates beyond this, far larger than any design, are searched whole: there the tolerances
/// that callers add to a search would vanish in the rounding of its sums.
constexpr double kLargestOrdered = 1e6;

float FloatAtOrBelow(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float FloatAtOrAbove(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

/// Whether the chain's points are ordinary numbers that rise with the level, as the index needs of a side.
bool IsOrderable(const std::vector<CGraphPoint>& chain)
{
    if (chain.empty())
        return false;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const CGraphPoint& p = chain[i];
        if (!(std::abs(p.x) <= kLargestOrdered && std::abs(p.y) <= kLargestOrdered))
            return false;
        if (i > 0 && p.y < chain[i - 1].y)
            return false;
    }
    return true;
}

} // namespace

CRegionLevelIndex::CRegionLevelIndex(
    const std::vector<std::pair<double, double>>& spans, const std::vector<Sides>& sides)
    : m_count(static_cast<std::uint32_t>(spans.size()))
{
    if (spans.empty())
        return;
    m_bottom = spans.front().first;
    m_top = spans.front().second;
    for (const auto& [low, high] : spans) {
        if (!std::isfinite(low) || !std::isfinite(high))
            return;
        m_bottom = std::min(m_bottom, low);
        m_top = std::max(m_top, high);
    }
    const double bands = std::max(1.0, std::ceil(kBandsPerRegion * static_cast<double>(spans.size())));
    m_bandHeight = m_top > m_bottom ? (m_top - m_bottom) / bands : 1.0;
    const std::size_t bandCount = BandOf(m_top) + 1;
    // A span from low to high touches the bands of low and high and every band between; as the band of a level
    // never decreases with the level, a level within the span falls in one of them.
    std::vector<std::uint32_t> counts(bandCount + 1, 0);
    for (const auto& [low, high] : spans)
        if (low <= high)
            for (std::size_t b = BandOf(std::max(low, m_bottom)); b <= BandOf(std::min(high, m_top)); ++b)
                ++counts[b + 1];
    m_bandStarts.assign(bandCount + 1, 0);
    for (std::size_t b = 0; b < bandCount; ++b)
        m_bandStarts[b + 1] = m_bandStarts[b] + counts[b + 1];
    m_entries.resize(m_bandStarts.back());
    std::vector<std::uint32_t> filled(m_bandStarts.begin(), m_bandStarts.end() - 1);
    for (std::uint32_t i = 0; i < spans.size(); ++i) {
        const auto [low, high] = spans[i];
        if (low <= high)
            for (std::size_t b = BandOf(std::max(low, m_bottom)); b <= BandOf(std::min(high, m_top)); ++b)
                m_entries[filled[b]++].region = i;
    }
    m_banded = true;
    m_bandOrdered.assign(bandCount, false);
    if (sides.size() == spans.size())
        OrderBands(spans, sides);
}

std::size_t CRegionLevelIndex::BandOf(double level) const
{
    return static_cast<std::size_t>(std::max(0.0, std::floor((level - m_bottom) / m_bandHeight)));
}

std::uint32_t CRegionLevelIndex::LastStartingBy(std::size_t band, double x) const
{
    const auto first = m_entries.begin() + m_bandStarts[band];
    const auto end = m_entries.begin() + m_bandStarts[band + 1];
    const auto after = std::upper_bound(first, end, x, [](double v, const Reach& r) { return v < r.low; });
    return static_cast<std::uint32_t>(after - m_entries.begin());
}

void CRegionLevelIndex::AddSideReach(const std::vector<CGraphPoint>& side, std::size_t firstBand, std::size_t lastBand,
    std::vector<std::pair<double, double>>& ranges, std::vector<std::size_t>& pointBands) const
{
    // A level of band b lies above every point of a lower band and below every point of a higher one, as the band
    // of a level never decreases with it. So the last point at or below the level lies between the last point of
    // a lower band and the last point of band b, and the side there lies within those and the point after.
    const std::size_t last = side.size() - 1;
    std::vector<std::size_t>& bands = pointBands;
    bands.resize(side.size());
    for (std::size_t k = 0; k < side.size(); ++k)
        bands[k] = BandOf(side[k].y);
    std::size_t belowBand = 0; // the points of lower bands
    std::size_t throughBand = 0; // the points of this band and lower ones
    for (std::size_t b = firstBand; b <= lastBand; ++b) {
        belowBand = throughBand;
        while (belowBand < side.size() && bands[belowBand] < b)
            ++belowBand;
        throughBand = belowBand;
        while (throughBand < side.size() && bands[throughBand] <= b)
            ++throughBand;
        const std::size_t from = belowBand > 0 ? belowBand - 1 : 0;
        const std::size_t to = std::min(std::max<std::size_t>(throughBand, 1), last);
        auto& range = ranges[b - firstBand];
        for (std::size_t k = from; k <= to; ++k) {
            range.first = std::min(range.first, side[k].x);
            range.second = std::max(range.second, side[k].x);
        }
    }
}

void CRegionLevelIndex::OrderBands(const std::vector<std::pair<double, double>>& spans, const std::vector<Sides>& sides)
{
    m_bandOrdered.assign(m_bandStarts.size() - 1, true);
    std::vector<std::uint32_t> filled(m_bandStarts.begin(), m_bandStarts.end() - 1);
    std::vector<std::pair<double, double>> ranges;
    std::vector<std::size_t> pointBands;
    for (std::uint32_t i = 0; i < spans.size(); ++i) {
        const auto [low, high] = spans[i];
        if (!(low <= high))
            continue;
        const std::size_t firstBand = BandOf(std::max(low, m_bottom));
        const std::size_t lastBand = BandOf(std::min(high, m_top));
        const Sides& s = sides[i];
        if (!s.left || !s.right || !IsOrderable(*s.left) || !IsOrderable(*s.right)) {
            for (std::size_t b = firstBand; b <= lastBand; ++b) {
                m_bandOrdered[b] = false;
                ++filled[b];
            }
            continue;
        }
        ranges.assign(lastBand - firstBand + 1,
            {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
        AddSideReach(*s.left, firstBand, lastBand, ranges, pointBands);
        AddSideReach(*s.right, firstBand, lastBand, ranges, pointBands);
        for (std::size_t b = firstBand; b <= lastBand; ++b) {
            const auto [left, right] = ranges[b - firstBand];
            const double widen = kReachRounding * (1.0 + std::max(std::abs(left), std::abs(right)));
            Reach& entry = m_entries[filled[b]++];
            entry.low = FloatAtOrBelow(left - widen);
            entry.high = FloatAtOrAbove(right + widen);
        }
    }
    // The entries were laid in region order, as the spans were listed; only bands of ordered regions alone are
    // ordered by reach.
    for (std::size_t b = 0; b + 1 < m_bandStarts.size(); ++b) {
        if (!m_bandOrdered[b])
            continue;
        const auto first = m_entries.begin() + m_bandStarts[b];
        const auto end = m_entries.begin() + m_bandStarts[b + 1];
        std::sort(first, end, [](const Reach& a, const Reach& r) { return a.low < r.low; });
        float reach = -std::numeric_limits<float>::infinity();
        for (auto it = first; it != end; ++it) {
            reach = std::max(reach, it->high);
            it->reach = reach;
        }
    }
}

} // namespace corvantia
