#include "fillengine/pipeline/RunEnds.h"

#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvantia {

namespace {

/// How far the route's end may lie from its point before travel takes it there: the reach of the entry and exit
/// vertex search.
constexpr double kEndReach = 5.0;
/// A point this close to a given outline counts as over the shape, as in the graphs' own containment tests.
constexpr double kOnOutline = 0.5;
/// The way is tested at points this far apart.
constexpr double kWayStep = 0.5;

double DistanceToOutline(const CRegion2D& area, const CPoint2D& p)
{
    double nearest = std::numeric_limits<double>::max();
    CPoint2D foot;
    for (const std::vector<CPoint2D>& ring : area.Polygons())
        for (std::size_t i = 0; i < ring.size(); ++i)
            nearest = std::min(nearest, PointToSegmentDistance(ring[i], ring[(i + 1) % ring.size()], p, foot));
    return nearest;
}

bool OverShape(const std::list<COutlineRegion*>& regions, const CPoint2D& p)
{
    return std::any_of(regions.begin(), regions.end(), [&p](const COutlineRegion* region) {
        return region->givenArea.Contains(p) || DistanceToOutline(region->givenArea, p) <= kOnOutline;
    });
}

/// Whether the straight way from `from` to `to` stays over the shape; tested from `to`, the end more likely to
/// lie off it.
bool WayOverShape(const std::list<COutlineRegion*>& regions, const CPoint2D& from, const CPoint2D& to)
{
    const int samples = std::max(1, static_cast<int>(std::ceil(from.Distance(to) / kWayStep)));
    for (int i = 0; i <= samples; ++i)
        if (!OverShape(regions, to + (static_cast<double>(i) / samples) * (from - to)))
            return false;
    return true;
}

/// The stitches strictly between `from` and `to`, evenly spaced and none longer than `step`.
std::vector<CPoint2D> TravelBetween(const CPoint2D& from, const CPoint2D& to, double step)
{
    const int pieces = std::max(1, static_cast<int>(std::ceil(from.Distance(to) / step)));
    std::vector<CPoint2D> points;
    for (int k = 1; k < pieces; ++k)
        points.push_back(from + (static_cast<double>(k) / pieces) * (to - from));
    return points;
}

/// Whether the run's end at `end` should travel on to `target`.
bool ShouldTravel(const std::list<COutlineRegion*>& regions, const CPoint2D& end, const CPoint2D& target)
{
    return end.Distance(target) > kEndReach && WayOverShape(regions, end, target);
}

} // namespace

void ReachRunEnds(const std::list<COutlineRegion*>& regions, CStitchFill& fill, std::size_t firstStitch,
    const CSGFillInformation& request, bool underlayFirst)
{
    CStitchFill::State& state = fill.GetState();
    const CSGFillParams& params = *request.GetFillParams();
    if (state.stitches.size() <= firstStitch || params.LineOptionC != 0)
        return;
    CPoint2D entry;
    CPoint2D exit;
    request.GetEntryPoint(entry.x, entry.y);
    request.GetExitPoint(exit.x, exit.y);
    double step = params.TravelLength > 0.0 ? params.TravelLength : kEndReach;
    if (state.maxStLength > 0.0)
        step = std::min(step, state.maxStLength);

    const CPoint2D first = state.stitches[firstStitch];
    if (!underlayFirst && ShouldTravel(regions, first, entry)) {
        std::vector<CPoint2D> lead{entry};
        for (const CPoint2D& p : TravelBetween(entry, first, step))
            lead.push_back(p);
        const auto at = static_cast<std::ptrdiff_t>(firstStitch);
        state.stitches.insert(state.stitches.begin() + at, lead.begin(), lead.end());
        state.stitchFlags.insert(state.stitchFlags.begin() + at, lead.size(), 0);
    }
    const CPoint2D last = state.stitches.back();
    if (ShouldTravel(regions, last, exit)) {
        for (const CPoint2D& p : TravelBetween(last, exit, step))
            fill.WriteStitch(p.x, p.y, 0, CStitchFill::kDropShort);
        fill.WriteStitch(exit.x, exit.y, 0, CStitchFill::kDropShort);
    }
}

} // namespace corvantia
