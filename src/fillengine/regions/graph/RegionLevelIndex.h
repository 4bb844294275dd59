#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace corvantia {

/// The regions of a graph by the levels they span, so that the regions a level crosses are found without going
/// over every region. Each region is listed in every band its span touches, in the graph's region order.
class CRegionLevelIndex {
public:
    /// One span, lowest and highest level, a region, by region index.
    explicit CRegionLevelIndex(const std::vector<std::pair<double, double>>& spans);

    /// Tells `visit(index)` of every region whose span may hold the level, in region order: each region whose
    /// span holds it among them, perhaps others. Every region, when the level or a span is not a finite number.
    template <class Visit> void VisitAt(double level, Visit visit) const
    {
        if (!m_banded) {
            for (std::uint32_t i = 0; i < m_count; ++i)
                visit(static_cast<std::size_t>(i));
            return;
        }
        if (!(level >= m_bottom && level <= m_top))
            return;
        const std::size_t band = BandOf(level);
        for (std::uint32_t k = m_bandStarts[band]; k < m_bandStarts[band + 1]; ++k)
            visit(static_cast<std::size_t>(m_regions[k]));
    }

private:
    std::size_t BandOf(double level) const;

    std::uint32_t m_count = 0;
    bool m_banded = false;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_bandHeight = 1.0;
    std::vector<std::uint32_t> m_bandStarts;
    std::vector<std::uint32_t> m_regions;
};

} // namespace corvantia
