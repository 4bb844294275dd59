#include "fillengine/regions/partition/PartitionGraph.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace corvantia {

namespace {

constexpr int kLeft = -1;
constexpr int kRight = 1;

/// One row of a chain as seen from one side: where it meets that side, and which way is outward there.
struct SideEnd {
    CPoint2D at;
    double outward = 1.0;
    bool rowEnd = false; ///< the row ends on this side (else it starts there)
};

SideEnd EndOnSide(const StitchingLine& row, int side)
{
    const double left = row.region->LeftPointAt(row.level).x;
    const double right = row.region->RightPointAt(row.level).x;
    // The sides of a turned strip lie the other way round.
    const double across = right < left ? -1.0 : 1.0;
    SideEnd end;
    end.at = {side == kRight ? right : left, row.level};
    end.outward = side == kRight ? across : -across;
    end.rowEnd = (row.direction == 1) == (side == kRight);
    return end;
}

/// The point of a side chain between two heights that lies farthest outward; a height the band is open at is
/// left out, as the row there meets the side at it.
std::optional<CGraphPoint> OutermostBetween(
    const std::vector<CGraphPoint>& chain, double low, double high, bool lowOpen, bool highOpen, double outward)
{
    std::optional<CGraphPoint> best;
    auto it = std::lower_bound(chain.begin(), chain.end(), low, [](const CGraphPoint& p, double y) { return p.y < y; });
    for (; it != chain.end() && it->y <= high; ++it) {
        if ((lowOpen && it->y == low) || (highOpen && it->y == high))
            continue;
        if (!best || outward * (it->x - best->x) > 0.0)
            best = *it;
    }
    return best;
}

/// Whether the region ends at that height with nothing beyond.
bool FreeEnd(const CGraphRegion& region, double level)
{
    if (level == region.BottomY())
        return EndsFree(region, false);
    if (level == region.TopY())
        return EndsFree(region, true);
    return false;
}

/// The heights between two neighbouring rows of a chain, or between an end row and the chain's end, with the
/// rows on either side of it.
struct Band {
    double low = 0.0;
    double high = 0.0;
    bool lowOpen = false;
    bool highOpen = false;
    std::vector<int> rows;
};

/// The band after row k (k = -1: before the first row); none beyond an end of the chain where the regions across
/// it go on, since their rows cover the side there.
std::optional<Band> BandAfter(const std::vector<StitchingLine>& rows, int k, double chainStart, double chainEnd)
{
    const bool hasBefore = k >= 0;
    const bool hasAfter = k + 1 < static_cast<int>(rows.size());
    if ((!hasBefore && !FreeEnd(*rows[k + 1].region, chainStart)) || (!hasAfter && !FreeEnd(*rows[k].region, chainEnd)))
        return std::nullopt;
    const double from = hasBefore ? rows[k].level : chainStart;
    const double to = hasAfter ? rows[k + 1].level : chainEnd;
    Band band;
    band.low = std::min(from, to);
    band.high = std::max(from, to);
    band.lowOpen = band.low == from ? hasBefore : hasAfter;
    band.highOpen = band.high == from ? hasBefore : hasAfter;
    if (hasBefore)
        band.rows.push_back(k);
    if (hasAfter)
        band.rows.push_back(k + 1);
    return band;
}

/// The outermost point of the band's side, over the regions of the rows beside it.
std::optional<SideTip> OutermostIn(const std::vector<StitchingLine>& rows, const Band& band, int side)
{
    const double outward = EndOnSide(rows[band.rows.front()], side).outward;
    std::optional<SideTip> tip;
    for (const int r : band.rows) {
        const CGraphRegion* region = rows[r].region;
        if (tip && tip->region == region)
            continue;
        const std::optional<CGraphPoint> best
            = OutermostBetween(side == kRight ? region->rightChain : region->leftChain, band.low, band.high,
                band.lowOpen, band.highOpen, outward);
        if (best && (!tip || outward * (best->x - tip->point.x) > 0.0))
            tip = SideTip{*best, region, side};
    }
    return tip;
}

/// The row beside the band that goes out to the tip: none when a row comes within reach of it; else the row that
/// meets the side nearest to it. Unless `firstStartKnown`, the first row is reached from wherever the needle stood,
/// so only its end goes out.
std::optional<int> RowGoingOut(const std::vector<StitchingLine>& rows, const Band& band, int side, const CPoint2D& tip,
    double reach, bool firstStartKnown)
{
    std::optional<int> owner;
    double nearest = 0.0;
    for (const int r : band.rows) {
        const SideEnd end = EndOnSide(rows[r], side);
        if (end.outward * (tip.x - end.at.x) <= reach)
            return std::nullopt;
        const double d = end.at.Distance(tip);
        if (rows[r].IsFullRow() && (end.rowEnd || r > 0 || firstStartKnown) && (!owner || d < nearest)) {
            owner = r;
            nearest = d;
        }
    }
    return owner;
}

/// A side's points bend off the straight stitch between their neighbours by more than this.
constexpr double kBendTolerance = 0.25;

/// The points strictly between `first` and `last` where the polyline bends off the straight line between them.
void KeepBends(const std::vector<CPoint2D>& line, std::size_t first, std::size_t last, std::vector<CPoint2D>& bends)
{
    std::size_t farthest = first;
    double deviation = kBendTolerance;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = DistanceFromSegment(line[first], line[last], line[i]);
        if (d > deviation) {
            deviation = d;
            farthest = i;
        }
    }
    if (farthest == first)
        return;
    KeepBends(line, first, farthest, bends);
    bends.push_back(line[farthest]);
    KeepBends(line, farthest, last, bends);
}

} // namespace

std::vector<SideTipVisits> FindSideTips(
    const std::vector<StitchingLine>& rows, double chainStart, double chainEnd, double reach, bool firstStartKnown)
{
    std::vector<SideTipVisits> visits(rows.size());
    const int n = static_cast<int>(rows.size());
    if (n == 0 || !std::all_of(rows.begin(), rows.end(), [](const StitchingLine& r) { return r.region; }))
        return visits;
    // Band by band in sewing order, so that a row's tips on either side of it come in the order it passes them.
    for (const int side : {kLeft, kRight})
        for (int k = -1; k < n; ++k) {
            const std::optional<Band> band = BandAfter(rows, k, chainStart, chainEnd);
            if (!band)
                continue;
            const std::optional<SideTip> tip = OutermostIn(rows, *band, side);
            if (!tip)
                continue;
            const std::optional<int> owner = RowGoingOut(rows, *band, side, tip->point, reach, firstStartKnown);
            if (!owner)
                continue;
            SideTipVisits& v = visits[*owner];
            (EndOnSide(rows[*owner], side).rowEnd ? v.afterEnd : v.beforeStart).push_back(*tip);
        }
    return visits;
}

SideTipVisits FindGridRowTips(CGraphRegion& region, double level, int direction, double reach)
{
    // The rows beside it lie a row spacing away, where the region's strict row range holds them: a row on the
    // region's top is not one of its rows.
    const double spacing = region.rowSpacing;
    std::vector<StitchingLine> rows;
    const auto add = [&](double y, int rowDirection) {
        StitchingLine row;
        row.region = &region;
        row.level = y;
        row.direction = rowDirection;
        rows.push_back(std::move(row));
    };
    const bool below = level - spacing >= region.BottomY();
    if (below)
        add(level - spacing, 1 - direction);
    add(level, direction);
    if (level + spacing <= region.TopY() - CGraphRegion::kStrictRowMargin * spacing)
        add(level + spacing, 1 - direction);
    std::vector<SideTipVisits> visits = FindSideTips(rows, region.BottomY(), region.TopY(), reach, true);
    return std::move(visits[below ? 1 : 0]);
}

std::vector<CPoint2D> SideWayTo(const SideTip& tip, const CPoint2D& from)
{
    // The side's points between the two, in order from `from`, of which only the bends are kept. Where the side
    // runs along the rows at the height of either end, as up a comb tooth's side from its foot to the top, the
    // points at that height lie on the way too, as far as they come before the tip, or after `from`, in the
    // side's order: the way turns at the tooth's foot rather than cutting across the gap beside the tooth.
    const std::vector<CGraphPoint>& chain = tip.side == kRight ? tip.region->rightChain : tip.region->leftChain;
    const bool upward = from.y < tip.point.y;
    const std::size_t count = chain.size();
    // The side's points in the order of the way: up the chain, or down it.
    const auto at = [&](std::size_t k) -> const CGraphPoint& { return chain[upward ? k : count - 1 - k]; };
    // Whether height a lies beyond height b along the way.
    const auto beyond = [upward](double a, double b) { return upward ? a > b : a < b; };
    // The last of the side's points at `from` along the way, and the first at the tip.
    std::optional<std::size_t> fromAt;
    std::optional<std::size_t> tipAt;
    for (std::size_t k = 0; k < count; ++k) {
        if (at(k) == from)
            fromAt = k;
        if (!tipAt && at(k) == tip.point)
            tipAt = k;
    }
    std::vector<CPoint2D> side{from};
    for (std::size_t k = 0; k < count; ++k) {
        const CGraphPoint& p = at(k);
        const bool afterFrom = p.y != from.y ? beyond(p.y, from.y) : fromAt && k > *fromAt;
        const bool beforeTip = p.y != tip.point.y ? beyond(tip.point.y, p.y) : tipAt && k < *tipAt;
        if (afterFrom && beforeTip)
            side.push_back(p);
    }
    side.push_back(tip.point);
    std::vector<CPoint2D> way;
    KeepBends(side, 0, side.size() - 1, way);
    return way;
}

void VisitSideTip(CFillGraph& graph, const SideTip& tip, const CPoint2D& back, int key, bool reachBack)
{
    const int tipKey = tip.point.objectKey == kNoObjectKey ? key : tip.point.objectKey;
    const auto sew = [&graph, tipKey](const CPoint2D& p) {
        graph.EmitPoint(p, tipKey, tipKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr, 0, 0, 0.0);
    };
    for (const CPoint2D& p : SideWayTo(tip, graph.lastPoint))
        sew(p);
    sew(tip.point);
    const std::vector<CPoint2D> way = SideWayTo(tip, back);
    for (auto p = way.rbegin(); p != way.rend(); ++p)
        sew(*p);
    if (reachBack)
        graph.EmitPoint(back, key, key, CFillGraph::kUnset, CFillGraph::kUnset, nullptr, 0, 0, 0.0);
}

} // namespace corvantia
