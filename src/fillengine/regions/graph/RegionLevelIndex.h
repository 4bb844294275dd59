#pragma once

#include "fillengine/regions/graph/GraphElements.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace corvantia {

/// The regions of a graph by the levels they span, so that the regions a level crosses are found without going
/// over every region. Each region is listed in every band its span touches.
///
/// Where the regions' sides are given, the index also knows how far along the levels each span can reach within
/// each band, and orders the regions of a band by that reach, so that the regions near an x are found without
/// going over the others. A band that holds a region without sides keeps the graph's region order and is searched
/// whole.
class CRegionLevelIndex {
public:
    /// A region's two sides, each a chain of points that rises with the level: at a level, a side lies within the x
    /// of its chain's last point at or below that level and the point after (its first point below the chain, its
    /// last above it). No sides: the region's span can lie anywhere.
    struct Sides {
        const std::vector<CGraphPoint>* left = nullptr;
        const std::vector<CGraphPoint>* right = nullptr;
    };

    /// One span, lowest and highest level, a region, by region index; the regions' sides by region index too, or
    /// none at all.
    explicit CRegionLevelIndex(
        const std::vector<std::pair<double, double>>& spans, const std::vector<Sides>& sides = {});

    /// Tells `visit(index)` of regions whose span may hold the level, in no particular order, until it answers
    /// false: among them each region whose span there comes within the x from `low` to `high`. Answers whether
    /// every such region was told of.
    template <class Visit> bool VisitNear(double level, double low, double high, Visit visit) const
    {
        const std::optional<std::size_t> band = OrderedBand(level);
        if (!band) {
            bool goOn = true;
            VisitAt(level, [&](std::size_t i) { goOn = goOn && visit(i); });
            return goOn;
        }
        const std::uint32_t first = m_bandStarts[*band];
        // Back from the last region that begins at or before `high`, while some region before reaches `low`.
        for (std::uint32_t k = LastStartingBy(*band, high); k > first && m_entries[k - 1].reach >= low; --k)
            if (m_entries[k - 1].high >= low && !visit(static_cast<std::size_t>(m_entries[k - 1].region)))
                return false;
        return true;
    }

    /// The region nearest to x at the level, by `distance(index)`, which answers how far x lies from the region's
    /// span there, or none for a region that does not count, as a region does not that lies no nearer than the
    /// largest double; the lowest index among equally near ones, with its distance. None when no region counts.
    template <class Distance>
    std::optional<std::pair<std::size_t, double>> NearestAt(double level, double x, Distance distance) const
    {
        std::optional<std::pair<std::size_t, double>> best;
        const auto consider = [&](std::size_t i) {
            const std::optional<double> d = distance(i);
            if (!d || !(*d < std::numeric_limits<double>::max()))
                return;
            if (!best || *d < best->second || (*d == best->second && i < best->first))
                best = std::make_pair(i, *d);
        };
        const std::optional<std::size_t> band = OrderedBand(level);
        if (!band) {
            VisitAt(level, consider);
            return best;
        }
        // A region lies at least as far from x as its reach in the band does: the search goes outward from x on
        // both sides until every region left lies farther than the nearest found.
        const std::uint32_t first = m_bandStarts[*band];
        const std::uint32_t end = m_bandStarts[*band + 1];
        const std::uint32_t split = LastStartingBy(*band, x);
        const auto farther = [&best](double bound) { return best && bound > best->second; };
        for (std::uint32_t k = split; k > first && !farther(x - m_entries[k - 1].reach); --k)
            if (!farther(x - m_entries[k - 1].high))
                consider(static_cast<std::size_t>(m_entries[k - 1].region));
        for (std::uint32_t k = split; k < end && !farther(m_entries[k].low - x); ++k)
            consider(static_cast<std::size_t>(m_entries[k].region));
        return best;
    }

private:
    /// A region in a band, with the x range its span can cover there.
    struct Reach {
        float low = 0.0f;
        float high = 0.0f;
        float reach = 0.0f; ///< the highest `high` of this entry and those before it in the band
        std::uint32_t region = 0;
    };

    /// Tells `visit(index)` of every region whose span may hold the level, in region order, where the level's band
    /// is not ordered: each region whose span holds it among them, perhaps others. Every region, when the level or
    /// a span is not a finite number.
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
            visit(static_cast<std::size_t>(m_entries[k].region));
    }
    std::size_t BandOf(double level) const;
    /// The band of the level when its regions are ordered by their reach; none when the band is searched whole
    /// or the level lies outside every span.
    std::optional<std::size_t> OrderedBand(double level) const
    {
        if (!m_banded || !(level >= m_bottom && level <= m_top))
            return std::nullopt;
        const std::size_t band = BandOf(level);
        if (!m_bandOrdered[band])
            return std::nullopt;
        return band;
    }
    /// The end of the band's ordered entries that begin at or before x.
    std::uint32_t LastStartingBy(std::size_t band, double x) const;
    void OrderBands(const std::vector<std::pair<double, double>>& spans, const std::vector<Sides>& sides);
    /// Adds the x range of one side within each band from `firstBand` to `lastBand` to `ranges`, by band;
    /// `pointBands` is room for the bands of the side's points.
    void AddSideReach(const std::vector<CGraphPoint>& side, std::size_t firstBand, std::size_t lastBand,
        std::vector<std::pair<double, double>>& ranges, std::vector<std::size_t>& pointBands) const;

    std::uint32_t m_count = 0;
    bool m_banded = false;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_bandHeight = 1.0;
    std::vector<std::uint32_t> m_bandStarts;
    /// The regions of each band, from m_bandStarts[b] to m_bandStarts[b + 1]: ordered by `low` in an ordered band,
    /// else in region order.
    std::vector<Reach> m_entries;
    std::vector<bool> m_bandOrdered; ///< by band
};

} // namespace corvantia
