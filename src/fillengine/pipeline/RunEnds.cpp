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

/// The distance from `p` to the nearest point of the area's outlines, which `foot` receives.
double DistanceToOutline(const CRegion2D& area, const CPoint2D& p, CPoint2D& foot)
{
    double nearest = std::numeric_limits<double>::max();
    for (const std::vector<CPoint2D>& ring : area.Polygons())
        for (std::size_t i = 0; i < ring.size(); ++i) {
            CPoint2D at;
            const double d = PointToSegmentDistance(ring[i], ring[(i + 1) % ring.size()], p, at);
            if (d < nearest) {
                nearest = d;
                foot = at;
            }
        }
    return nearest;
}

bool OverShape(const std::list<COutlineRegion*>& regions, const CPoint2D& p)
{
    return std::any_of(regions.begin(), regions.end(), [&p](const COutlineRegion* region) {
        CPoint2D foot;
        return region->givenArea.Contains(p) || DistanceToOutline(region->givenArea, p, foot) <= kOnOutline;
    });
}

/// Where the run's end `end` stands over the shape: the end itself, or, for an end that pull compensation has laid
/// beyond the outline, the nearest point of the given outlines.
CPoint2D BackOverShape(const std::list<COutlineRegion*>& regions, const CPoint2D& end)
{
    if (OverShape(regions, end))
        return end;
    CPoint2D back = end;
    double nearest = std::numeric_limits<double>::max();
    for (const COutlineRegion* region : regions) {
        CPoint2D foot;
        if (const double d = DistanceToOutline(region->givenArea, end, foot); d < nearest) {
            nearest = d;
            back = foot;
        }
    }
    return back;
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

/// The stitches along a way through the given points, its first and last included, none longer than `step`; a
/// point that repeats the one before it is left out.
std::vector<CPoint2D> Travel(const std::vector<CPoint2D>& way, double step)
{
    std::vector<CPoint2D> points{way.front()};
    for (std::size_t i = 1; i < way.size(); ++i) {
        if (way[i] == way[i - 1])
            continue;
        for (const CPoint2D& p : TravelBetween(way[i - 1], way[i], step))
            points.push_back(p);
        points.push_back(way[i]);
    }
    return points;
}

/// Whether the run's end at `end`, over the shape at `over`, should travel on to `target`.
bool ShouldTravel(
    const std::list<COutlineRegion*>& regions, const CPoint2D& end, const CPoint2D& over, const CPoint2D& target)
{
    return end.Distance(target) > kEndReach && WayOverShape(regions, over, target);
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

    // An end beyond the outline is reached from, and left for, the nearest point over the shape, so that the way
    // to the entry or exit keeps over the shape from there.
    const CPoint2D first = state.stitches[firstStitch];
    const CPoint2D firstOver = BackOverShape(regions, first);
    if (!underlayFirst && ShouldTravel(regions, first, firstOver, entry)) {
        std::vector<CPoint2D> lead = Travel({entry, firstOver, first}, step);
        lead.pop_back();
        const auto at = static_cast<std::ptrdiff_t>(firstStitch);
        state.stitches.insert(state.stitches.begin() + at, lead.begin(), lead.end());
        state.stitchFlags.insert(state.stitchFlags.begin() + at, lead.size(), 0);
    }
    const CPoint2D last = state.stitches.back();
    const CPoint2D lastOver = BackOverShape(regions, last);
    if (ShouldTravel(regions, last, lastOver, exit)) {
        const std::vector<CPoint2D> way = Travel({last, lastOver, exit}, step);
        for (auto p = way.begin() + 1; p != way.end(); ++p)
            fill.WriteStitch(p->x, p->y, 0, CStitchFill::kDropShort);
    }
}

} // namespace corvantia
