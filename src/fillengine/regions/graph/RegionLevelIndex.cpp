#include "fillengine/regions/graph/RegionLevelIndex.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Bands per region: enough that a band holds few regions where they lie side by side.
constexpr double kBandsPerRegion = 1.0;

} // namespace

CRegionLevelIndex::CRegionLevelIndex(const std::vector<std::pair<double, double>>& spans)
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
    m_regions.resize(m_bandStarts.back());
    std::vector<std::uint32_t> filled(m_bandStarts.begin(), m_bandStarts.end() - 1);
    for (std::uint32_t i = 0; i < spans.size(); ++i) {
        const auto [low, high] = spans[i];
        if (low <= high)
            for (std::size_t b = BandOf(std::max(low, m_bottom)); b <= BandOf(std::min(high, m_top)); ++b)
                m_regions[filled[b]++] = i;
    }
    m_banded = true;
}

std::size_t CRegionLevelIndex::BandOf(double level) const
{
    return static_cast<std::size_t>(std::max(0.0, std::floor((level - m_bottom) / m_bandHeight)));
}

} // namespace corvantia
