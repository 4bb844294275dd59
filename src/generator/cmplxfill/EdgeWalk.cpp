/*
 * Traces one side of a fill region scan row by scan row, towards lower or higher y, and carries on
 * into the neighbour on that side while the edge continues unbroken. Both walks append the points
 * they pass to the caller's list and return the outermost x met, starting from the x passed in. A
 * walk ends at the first point beyond the y limit, where no neighbour follows, or at a junction,
 * where gap links supply the last points.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/cmplxfill/RouteGraph.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Regions are followed through at most this many neighbours.
constexpr int kMostRegions = 10000;

int ScanCount(const CFillRegion& region)
{
    // The shorter list sets the count, so an index below it is valid on both sides.
    return static_cast<int>(std::min(region.scanLeft.size(), region.scanRight.size()));
}

CPoint2D ScanEnd(const CFillRegion& region, int j, int side)
{
    const std::size_t i = static_cast<std::size_t>(j);
    // With firstScanRow 3, j 1, halfSpacing 2 and subdivision 4, the point lies 4 * 2 / 4 = 2
    // above bottomRowY.
    const double y
        = (j + region.firstScanRow) * region.halfSpacing / std::max(1, region.subdivision) + region.bottomRowY;
    return {side < 0 ? region.scanLeft[i] : region.scanRight[i], y};
}

double Widen(double x, double by, int side)
{
    return side < 0 ? std::min(x, by) : std::max(x, by);
}

/// Where the scan rows run out beside a gap, the gap's vertex (a link's reference point) bounds the edge.
double WidenByGapLinks(double x, const CFillRegion* region, int side, int kind, std::vector<CPoint2D>& points)
{
    for (const auto& edge : region->graph->RouteGraph().Edges()) {
        if (edge->kind != kind)
            continue;
        // Sides are compared by sign, so side 0 counts as right.
        const bool touches = (edge->a->region == region && (edge->a->side < 0) == (side < 0))
            || (edge->b->region == region && (edge->b->side < 0) == (side < 0));
        if (!touches)
            continue;
        points.push_back(edge->reference);
        x = Widen(x, edge->reference.x, side);
    }
    return x;
}

} // namespace

double WalkEdgeTowardStart(
    double x, double yLimit, const CFillRegion* region, int index, int side, std::vector<CPoint2D>& points)
{
    for (int hops = 0; region && hops < kMostRegions; ++hops) {
        // An index past the end is clamped to the last scan row; a region without scan rows gives
        // -1 and is passed through.
        for (int j = std::min(index, ScanCount(*region) - 1); j >= 0; --j) {
            const CPoint2D p = ScanEnd(*region, j, side);
            x = Widen(x, p.x, side);
            points.push_back(p);
            // The point beyond the limit has already been added and has widened x.
            if (p.y < yLimit)
                return x;
        }
        if (region->below.empty())
            return x;
        const CFillRegion* next = side > 0 ? region->below.back() : region->below.front();
        // A neighbour with several regions above it does not continue this edge alone, so the walk
        // stops here.
        if (next->above.size() != 1)
            return WidenByGapLinks(x, region, side, RouteEdgeKind::kGapBelow, points);
        region = next;
        index = ScanCount(*region) - 1;
    }
    return x;
}

double WalkEdgeTowardEnd(
    double x, double yLimit, const CFillRegion* region, int index, int side, std::vector<CPoint2D>& points)
{
    for (int hops = 0; region && hops < kMostRegions; ++hops) {
        for (int j = std::max(index, 0); j < ScanCount(*region); ++j) {
            const CPoint2D p = ScanEnd(*region, j, side);
            x = Widen(x, p.x, side);
            points.push_back(p);
            if (p.y > yLimit)
                return x;
        }
        if (region->above.empty())
            return x;
        const CFillRegion* next = side > 0 ? region->above.back() : region->above.front();
        if (next->below.size() != 1)
            return WidenByGapLinks(x, region, side, RouteEdgeKind::kGapAbove, points);
        region = next;
        index = 0;
    }
    return x;
}

} // namespace corvantia
