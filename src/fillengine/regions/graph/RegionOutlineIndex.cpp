/*
 * Cuts closed outlines into segments, sorts these once into horizontal bands, and answers point
 * and line queries from the bands a query can touch. The constructor lists each band twice over
 * the same stretch: in outline order, which the point queries walk through Band, and by left edge,
 * which VisitOverlapping searches for the line queries. NearestSegmentOf and BeyondBounds do
 * without bands, going round one ring or looking at the overall box. The queries are const and
 * keep no state between calls.
 */
#include "fillengine/regions/graph/RegionOutlineIndex.h"

#include "fillengine/plane/Bands.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvantia {

CRegionOutlineIndex::CRegionOutlineIndex(std::vector<std::vector<CPoint2D>> outlines) : m_outlines(std::move(outlines))
{
    // Here y grows from top to bottom, so `top` ends as the smallest y. The extremes start
    // inverted so that the first point replaces them all.
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    for (const auto& outline : m_outlines)
        for (const CPoint2D& p : outline) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
    // Still inverted when no outline has a point. m_bandStarts then stays empty and BandCount() is
    // -1, so the band loops run over nothing.
    if (top > bottom)
        return;
    // BandOf measures from m_top, so this must be set before the first segment is put in a band.
    m_top = top;
    m_low = {left, top};
    m_high = {right, bottom};
    std::size_t count = 0;
    // An empty outline is counted apart because size() - 1 would wrap round to a huge unsigned
    // number.
    for (const auto& outline : m_outlines)
        count += outline.empty() ? 0 : outline.size() - 1;
    m_segments.reserve(count);
    std::vector<BandSpan> bandsOf;
    bandsOf.reserve(count);
    for (std::size_t r = 0; r < m_outlines.size(); ++r) {
        const auto& outline = m_outlines[r];
        for (std::size_t i = 1; i < outline.size(); ++i) {
            const CPoint2D& a = outline[i - 1];
            const CPoint2D& b = outline[i];
            const Segment& s = m_segments.emplace_back(Segment{a, b, static_cast<int>(r), static_cast<int>(i - 1),
                std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
            // Entry i of bandsOf belongs to segment i of m_segments; the layout below relies on
            // the two growing together.
            bandsOf.emplace_back(BandOf(s.minY), BandOf(s.maxY));
        }
    }
    // Within a band the segments keep their order along the outlines.
    LayOutInBands(
        static_cast<std::size_t>(BandOf(bottom)) + 1, bandsOf,
        [](std::size_t i) { return static_cast<std::uint32_t>(i); }, m_bandStarts, m_bandSegments);
    m_byLeft = m_bandSegments;
    m_reach.resize(m_byLeft.size());
    for (int band = 0; band < BandCount(); ++band) {
        const auto [begin, end] = Stretch(band);
        std::uint32_t* stretch = m_byLeft.data();
        std::sort(stretch + begin, stretch + end,
            [this](std::uint32_t l, std::uint32_t r) { return m_segments[l].minX < m_segments[r].minX; });
        // The running maximum never falls within a band, which is what lets VisitOverlapping use a
        // binary search. Right ends 4, 3, 9 in order of left edge give reaches 4, 4, 9.
        double reach = std::numeric_limits<double>::lowest();
        for (std::size_t i = begin; i < end; ++i)
            m_reach[i] = reach = std::max(reach, m_segments[m_byLeft[i]].maxX);
    }
}

std::span<const std::uint32_t> CRegionOutlineIndex::Band(int band) const
{
    const auto [begin, end] = Stretch(band);
    return {m_bandSegments.data() + begin, end - begin};
}

template <class Visit>
void CRegionOutlineIndex::VisitOverlapping(double minX, double maxX, double minY, double maxY, Visit visit) const
{
    const int first = std::max(0, BandOf(minY));
    const int last = std::min(BandCount() - 1, BandOf(maxY));
    for (int band = first; band <= last; ++band) {
        const auto [begin, end] = Stretch(band);
        // Every segment before the first to reach the box's left ends short of it.
        const double* reach = m_reach.data();
        // With reaches 4, 4, 9 and a box that starts at x = 6, the search skips straight to the
        // third segment.
        auto i = static_cast<std::size_t>(
            std::partition_point(reach + begin, reach + end, [minX](double r) { return r < minX; }) - reach);
        // Left edges rise along the stretch, so the first one past maxX ends the band. The right
        // end and the y range are not ordered and are tested one by one.
        for (; i < end && m_segments[m_byLeft[i]].minX <= maxX; ++i) {
            const Segment& s = m_segments[m_byLeft[i]];
            if (s.maxX < minX || s.maxY < minY || s.minY > maxY)
                continue;
            if (visit(s))
                return;
        }
    }
}

bool CRegionOutlineIndex::Inside(const CPoint2D& p) const
{
    // One band is enough: a segment that crosses the level of p is listed in the band of that
    // level.
    const int band = BandOf(p.y);
    if (band < 0 || band >= BandCount())
        return false;
    // A region's crossings are summed while its segments follow each other; a non-zero sum puts the point in it.
    int region = -1;
    int sum = 0;
    for (const std::uint32_t i : Band(band)) {
        const Segment& s = m_segments[i];
        if (s.region != region) {
            // A region's sum is complete only when the next region begins; the last region has no
            // successor and is judged by the final return.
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
    // Starts at the cap and only shrinks, so the box test below rejects more as closer segments
    // are found. Meeting a segment again in another band does no harm to a minimum.
    double nearest = reach;
    const int first = std::max(0, BandOf(p.y - reach));
    const int last = std::min(BandCount() - 1, BandOf(p.y + reach));
    for (int band = first; band <= last; ++band)
        for (const std::uint32_t i : Band(band)) {
            const Segment& s = m_segments[i];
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
    const int first = std::max(0, BandOf(p.y - reach));
    const int last = std::min(BandCount() - 1, BandOf(p.y + reach));
    // std::clamp below needs first <= last, so an empty range must leave here.
    if (first > last)
        return std::nullopt;
    // The bands are searched outward from the point's own, and a side ends at the first band that lies farther
    // than the nearest segment found, by a band to spare for rounding: a far reach costs no more than a near one.
    // Of segments equally near, the answer is the one met first going up from the lowest band within reach, that
    // is the one whose lowest band there is lowest, then the first along the outlines.
    struct Best {
        int band;
        std::uint32_t segment;
    };
    std::optional<Best> best;
    double nearest = reach;
    const auto search = [&](int band) {
        for (const std::uint32_t i : Band(band)) {
            const Segment& s = m_segments[i];
            if (p.x < s.minX - nearest || p.x > s.maxX + nearest || p.y < s.minY - nearest || p.y > s.maxY + nearest)
                continue;
            CPoint2D foot;
            const double distance = PointToSegmentDistance(s.from, s.to, p, foot);
            // A segment at exactly `reach` still counts, and an equal distance goes on to the tie
            // rule.
            if (distance > nearest)
                continue;
            // The key uses the segment's lowest band in range, not the band being searched, so
            // ties come out the same whatever order the bands are visited in.
            const Best here{std::max(first, BandOf(s.minY)), i};
            if (!best || distance < nearest
                || std::pair(here.band, here.segment) < std::pair(best->band, best->segment)) {
                nearest = distance;
                best = here;
            }
        }
    };
    // Distance in y from the point to a band, zero within it. With m_top 0 and p.y 5, band 3
    // covers 12 to 16 and its gap is 7, so it is searched only while nearest is at least 3.
    const auto gap = [&](int band) {
        const double low = m_top + band * kBandHeight;
        return std::max({low - p.y, p.y - (low + kBandHeight), 0.0});
    };
    // A point above or below the bands starts from the closest band in range.
    const int home = std::clamp(BandOf(p.y), first, last);
    search(home);
    bool down = true;
    bool up = true;
    for (int step = 1; down || up; ++step) {
        // Once a side stops it stays stopped, as gaps only grow outward while nearest only
        // shrinks.
        down = down && home - step >= first && gap(home - step) <= nearest + kBandHeight;
        if (down)
            search(home - step);
        up = up && home + step <= last && gap(home + step) <= nearest + kBandHeight;
        if (up)
            search(home + step);
    }
    if (!best)
        return std::nullopt;
    // `t` is the caller's own value, passed through unchanged.
    const Segment& s = m_segments[best->segment];
    return Crossing{t, s.region, s.edge};
}

std::optional<CRegionOutlineIndex::Crossing> CRegionOutlineIndex::NearestSegmentOf(
    int outline, const CPoint2D& p, double reach, double t) const
{
    std::optional<Crossing> found;
    double nearest = reach;
    const std::vector<CPoint2D>& ring = Outline(outline);
    // Writing i + 1 < size keeps an empty ring from wrapping round.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        CPoint2D foot;
        const double distance = PointToSegmentDistance(ring[i], ring[i + 1], p, foot);
        // The first of equally near segments is kept; the second condition admits one at exactly
        // `reach`.
        if (distance < nearest || (!found && distance <= nearest)) {
            nearest = distance;
            found = Crossing{t, outline, static_cast<int>(i)};
        }
    }
    return found;
}

bool CRegionOutlineIndex::BeyondBounds(const CPoint2D& p, double distance) const
{
    // A foot on a segment may stand off its segment's box by a rounding of the coordinates.
    constexpr double kRounding = 1e-6;
    // Each term is zero while p is within the box on that axis. For a box from (0, 0) to (10, 5)
    // and p at (13, 9), dx is 3, dy is 4 and the distance 5.
    const double dx = std::max({m_low.x - p.x, p.x - m_high.x, 0.0});
    const double dy = std::max({m_low.y - p.y, p.y - m_high.y, 0.0});
    return std::hypot(dx, dy) > distance + kRounding;
}

bool CRegionOutlineIndex::MeetsOutline(const CPoint2D& a, const CPoint2D& b) const
{
    bool meets = false;
    // The assignment's value is also the answer to the visit, so the search stops at the first
    // segment met.
    VisitOverlapping(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y),
        [&](const Segment& s) { return meets = SegmentsCross(&a, &b, &s.from, &s.to); });
    return meets;
}

std::vector<CRegionOutlineIndex::Crossing> CRegionOutlineIndex::Crossings(const CPoint2D& a, const CPoint2D& b) const
{
    // A share of the line's length, not a distance.
    constexpr double kEndMargin = 1e-9;
    std::vector<Crossing> found;
    const CPoint2D d = b - a;
    VisitOverlapping(
        std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), [&](const Segment& s) {
            const CPoint2D e = s.to - s.from;
            const double denominator = d.x * e.y - d.y * e.x;
            // Parallel segments, among them those the line runs along, give no crossing.
            if (denominator == 0.0)
                return false;
            // Solves a + t * d = from + u * e by cross products. From (0, 0) to (10, 0) against a
            // segment from (4, -2) to (4, 2), the denominator is 40, t = 16 / 40 = 0.4 and u = 20
            // / 40 = 0.5.
            const CPoint2D w = s.from - a;
            const double t = (w.x * e.y - w.y * e.x) / denominator;
            const double u = (w.x * d.y - w.y * d.x) / denominator;
            // A segment's end belongs to the next segment, so that a line through an outline point counts once.
            if (t > kEndMargin && t < 1.0 - kEndMargin && u >= 0.0 && u < 1.0)
                found.push_back({t, s.region, s.edge});
            return false;
        });
    // A segment that spans several bands is met once for each.
    std::sort(found.begin(), found.end(), [](const Crossing& l, const Crossing& r) {
        // Repeats of a segment have the same t, but so may segments of two outlines that share a
        // border. Ordering by outline and edge as well brings the repeats side by side, as
        // std::unique needs, and both outlines keep their crossing.
        return l.t != r.t ? l.t < r.t : l.outline != r.outline ? l.outline < r.outline : l.edge < r.edge;
    });
    found.erase(std::unique(found.begin(), found.end(),
                    [](const Crossing& l, const Crossing& r) { return l.outline == r.outline && l.edge == r.edge; }),
        found.end());
    return found;
}

} // namespace corvantia
