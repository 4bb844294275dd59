/*
 * Finds ways for the needle to move between points without leaving the fill, and links
 * neighbouring regions for overlap lines. InsidePath tries the cheapest way first and falls back
 * step by step: straight, one bend, a chain of regions, and finally the outline. RunsInside is the
 * test that these attempts share. RouteThroughTravelGraph instead looks up rows in a separate
 * travel graph whose rows must coincide with those given. The path searches are const and hand
 * back points, while LinkOverlaps writes its links into the regions of the job list.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Row heights and row ends of the travel graph match the main graph's within this.
constexpr double kSameRow = 1e-6;

bool Lists(const std::vector<CFillRegion*>& list, const CFillRegion* region)
{
    return std::find(list.begin(), list.end(), region) != list.end();
}

} // namespace

// Tells whether a run from a to b along the row nearest y enters no region. Going right, it can
// enter a region only at its left end, and going left only at its right end. With a = 0, b = 50
// and left ends at 20 and 35 it returns false and sets hit to 20, the end nearest a. When the run
// is clear, hit is left alone.
bool CCmplxFillGraph::ClearRun(double a, double b, double y, double& hit) const
{
    if (!(m_halfSpacing > 0.0))
        return true;
    const int topRow = static_cast<int>(std::floor((m_topRowY - m_bottomRowY) / m_halfSpacing + kSameRow));
    // Rounds to the nearest row with halves going down, so 2.5 gives row 2 and 2.6 gives row 3.
    const int row
        = std::clamp(static_cast<int>(std::ceil((y - m_bottomRowY) / m_halfSpacing - 0.5)), 0, std::max(0, topRow));
    bool clear = true;
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        if (row < region->firstFillRow || row > region->lastFillRow || !region->HasRows())
            continue;
        const std::size_t r = static_cast<std::size_t>(row - region->firstFillRow);
        if (r >= region->fillLeft.size() || r >= region->fillRight.size())
            continue;
        const double end = b > a ? region->fillLeft[r] : region->fillRight[r];
        if (std::min(a, b) <= end && end <= std::max(a, b)) {
            if (clear || std::fabs(end - a) < std::fabs(hit - a))
                hit = end;
            clear = false;
        }
    }
    return clear;
}

// Height and both row ends must match. The search does not stop at a match, so the last one
// counts; without one, found and row keep their values.
bool CCmplxFillGraph::FindTravelRow(double left, double right, double y, const CFillRegion*& found, int& row) const
{
    if (!m_travelGraph)
        return false;
    bool any = false;
    for (const std::unique_ptr<CFillRegion>& region : m_travelGraph->m_regions)
        for (int r = 0; r < std::min(region->RowCount(), static_cast<int>(region->fillRight.size())); ++r)
            if (std::fabs(region->RowY(r) - y) <= kSameRow
                && std::fabs(region->fillLeft[static_cast<std::size_t>(r)] - left) <= kSameRow
                && std::fabs(region->fillRight[static_cast<std::size_t>(r)] - right) <= kSameRow) {
                found = region.get();
                row = r;
                any = true;
            }
    return any;
}

// Returns 0 with the way in path, or 1 when there is none to use: the rows are equal or out of
// range, they have no match in the travel graph, no chain joins them, or the straight line already
// stays within the rows.
int CCmplxFillGraph::RouteThroughTravelGraph(const CFillRegion& region, int startRow, int endRow, const CPoint2D& start,
    const CPoint2D& end, std::vector<CPoint2D>& path) const
{
    if (!m_travelGraph)
        return 1;
    path.clear();
    const int count = std::min(region.RowCount(), static_cast<int>(region.fillRight.size()));
    if (startRow == endRow || startRow < 0 || endRow < 0 || startRow >= count || endRow >= count)
        return 1;
    const CFillRegion* from = nullptr;
    const CFillRegion* to = nullptr;
    int fromRow = 0;
    int toRow = 0;
    const std::size_t s = static_cast<std::size_t>(startRow);
    const std::size_t e = static_cast<std::size_t>(endRow);
    if (!FindTravelRow(region.fillLeft[s], region.fillRight[s], region.RowY(startRow), from, fromRow)
        || !FindTravelRow(region.fillLeft[e], region.fillRight[e], region.RowY(endRow), to, toRow))
        return 1;
    if (from == to) {
        const int step = toRow >= fromRow ? 1 : -1;
        bool straight = true;
        for (int r = fromRow;; r += step) {
            const double y = from->RowY(r);
            // The straight line is checked at the height of each row it crosses: from (0, 0) to
            // (10, 4) it passes y = 2 at x = 5, which must lie between that row's ends.
            const double x = end.y != start.y ? start.x + (end.x - start.x) * (y - start.y) / (end.y - start.y)
                                              : (start.x + end.x) * 0.5;
            const std::size_t i = static_cast<std::size_t>(r);
            straight = straight && from->fillLeft[i] <= x + kSameRow && from->fillRight[i] >= x - kSameRow;
            if (r == toRow)
                break;
        }
        if (straight)
            return 1;
        from->InsidePath(start, end, path);
        return 0;
    }
    std::vector<CFillRegion*> chain;
    // The target row is given by its number in the whole graph, hence the added firstFillRow.
    if (!const_cast<CFillRegion*>(from)->FindChainTo(toRow + to->firstFillRow, end.x, 0, chain) || chain.empty())
        return 1;
    path = {start};
    CPoint2D current = start;
    std::vector<CPoint2D> leg;
    const bool up = end.y > start.y;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        current = up ? chain[i]->StepIntoRegionAbove(current, RowSide::kMiddle, *chain[i + 1], leg)
                     : chain[i]->StepIntoRegionBelow(current, RowSide::kMiddle, *chain[i + 1], leg);
        // The first point of a leg is skipped, as path already ends where the leg begins.
        if (leg.size() > 1)
            path.insert(path.end(), leg.begin() + 1, leg.end());
    }
    chain.back()->InsidePath(current, end, leg);
    if (leg.size() > 1)
        path.insert(path.end(), leg.begin() + 1, leg.end());
    return 0;
}

// Sets upperLink and lowerLink between regions whose jobs follow one another. The links depend on
// the job order and on the direction in which each region is sewn, so the job list must be
// complete before this runs.
void CCmplxFillGraph::LinkOverlaps()
{
    if (m_kind != 0 || Record().m_nNumOverlapLines <= 0)
        return;
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        CFillRegion* s = m_jobs[i].region;
        const int e = m_jobs[i].direction;
        const StitchJob* p = i > 0 ? &m_jobs[i - 1] : nullptr;
        const StitchJob* n = i + 1 < m_jobs.size() ? &m_jobs[i + 1] : nullptr;
        // A region on one side of s that is also on that side of the neighbour job's region.
        const auto sharedWith = [s](const std::vector<CFillRegion*>& mine, const StitchJob* other, bool aboveSide) {
            CFillRegion* found = nullptr;
            for (CFillRegion* region : mine)
                if (Lists(aboveSide ? other->region->above : other->region->below, region))
                    found = region;
            (void)s;
            return found;
        };
        CFillRegion* upper = nullptr;
        // IsAbove(x) is true when x lies above the region it is called on. A neighbour that the
        // job before or after merely passes is linked directly; where one job goes up and the next
        // comes down, the link goes to a region lying above both.
        if (n && s->IsAbove(n->region) && e == StitchJob::kUp && n->action == StitchJob::kPass)
            upper = n->region;
        else if (p && s->IsAbove(p->region) && e == StitchJob::kDown && p->action == StitchJob::kPass)
            upper = p->region;
        else if (e == StitchJob::kUp && n && n->direction == StitchJob::kDown)
            upper = sharedWith(s->above, n, true);
        else if (e == StitchJob::kDown && p && p->direction == StitchJob::kUp)
            upper = sharedWith(s->above, p, true);
        CFillRegion* lower = nullptr;
        if (n && s->IsBelow(n->region) && e == StitchJob::kDown && n->action == StitchJob::kPass)
            lower = n->region;
        else if (p && s->IsBelow(p->region) && e == StitchJob::kUp && p->action == StitchJob::kPass)
            lower = p->region;
        else if (e == StitchJob::kDown && n && n->direction == StitchJob::kUp)
            lower = sharedWith(s->below, n, false);
        else if (e == StitchJob::kUp && p && p->direction == StitchJob::kDown)
            lower = sharedWith(s->below, p, false);
        // Skipped when the upper region already links down to s, so the same pair is not linked
        // from both sides. If the next job is stitched under the same upper region, it gets the
        // link too, and a link coming back from above is removed.
        if (upper && upper->lowerLink != s) {
            s->upperLink = upper;
            if (e == StitchJob::kUp && n && n->action == StitchJob::kStitch && n->region != upper) {
                n->region->upperLink = upper;
                if (upper->lowerLink == n->region)
                    upper->lowerLink = nullptr;
            }
        }
        if (lower && lower->upperLink != s) {
            s->lowerLink = lower;
            if (e == StitchJob::kDown && n && n->action == StitchJob::kStitch && n->region != lower) {
                n->region->lowerLink = lower;
                if (lower->upperLink == n->region)
                    lower->upperLink = nullptr;
            }
        }
    }
}

// Samples the segment about once per unit without testing its ends: a length of 4.5 is tested at
// one, two and three quarters. A segment shorter than 2 has no sample in between and counts as
// inside.
bool CCmplxFillGraph::RunsInside(const CPoint2D& a, const CPoint2D& b) const
{
    constexpr double kSampleStep = 1.0;
    const int samples = std::max(1, static_cast<int>(a.Distance(b) / kSampleStep));
    for (int k = 1; k < samples; ++k)
        if (!m_set->Contains(a + (static_cast<double>(k) / samples) * (b - a)))
            return false;
    return true;
}

// Moves p into each row in turn and keeps the closest result; without rows, p itself comes back.
CPoint2D CCmplxFillGraph::NearestRowPoint(const CPoint2D& p) const
{
    CPoint2D best = p;
    double bestDistance = 1e300;
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        for (int row = 0; row < region->RowCount(); ++row) {
            const CPoint2D candidate = region->ClampIntoRow({p.x, region->RowY(row)}, row);
            const double distance = candidate.Distance(p);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    return best;
}

void CCmplxFillGraph::KeepInside(std::vector<CPoint2D>& path) const
{
    // A travel segment that leaves the fill is bent through the row point nearest its middle, as often as it
    // takes, up to a bound that keeps a hopeless path from growing without end.
    constexpr int kMostBends = 8;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (int bends = 0; bends < kMostBends && !RunsInside(path[i], path[i + 1]); ++bends) {
            const CPoint2D bend = NearestRowPoint((path[i] + path[i + 1]) * 0.5);
            // A bend equal to one of the ends would add no new point, so trying again could not
            // help.
            if (bend == path[i] || bend == path[i + 1])
                break;
            // The bend goes right after point i, so the next round tests the first part; the rest
            // is tested when i reaches the bend.
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, bend);
        }
    }
}

CFillRegion* CCmplxFillGraph::RegionAt(const CPoint2D& p) const
{
    constexpr double kSlack = 1.0;
    CFillRegion* best = nullptr;
    double bestDistance = 1e300;
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        if (!region->HasRows())
            continue;
        const int row
            = std::clamp(static_cast<int>(std::lround((p.y - m_bottomRowY) / m_halfSpacing)) - region->firstFillRow, 0,
                region->RowCount() - 1);
        const double left = region->fillLeft[static_cast<std::size_t>(row)];
        const double right = region->fillRight[static_cast<std::size_t>(row)];
        // Up to 1 unit beyond a row end counts as level with the row; farther out the full
        // distance counts, so 0.8 gives 0 and 3 gives 3.
        const double dx = p.x < left - kSlack ? left - p.x : p.x > right + kSlack ? p.x - right : 0.0;
        const double distance = dx + std::fabs(region->RowY(row) - p.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = region.get();
        }
    }
    return best;
}

std::vector<CFillRegion*> CCmplxFillGraph::RegionChain(CFillRegion* from, CFillRegion* to) const
{
    // Breadth first over the regions that lie above and below each other.
    std::vector<CFillRegion*> queue{from};
    // Runs parallel to the queue and holds the region from which each one was reached, with null
    // for the start. The queue is never shortened, so it also serves as the list of regions
    // already seen.
    std::vector<CFillRegion*> parent(1, nullptr);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        CFillRegion* region = queue[head];
        if (region == to) {
            std::vector<CFillRegion*> chain;
            for (std::size_t at = head;;) {
                chain.push_back(queue[at]);
                if (!parent[at])
                    break;
                at = static_cast<std::size_t>(std::find(queue.begin(), queue.end(), parent[at]) - queue.begin());
            }
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        for (const std::vector<CFillRegion*>* next : {&region->above, &region->below})
            for (CFillRegion* neighbour : *next)
                if (std::find(queue.begin(), queue.end(), neighbour) == queue.end()) {
                    queue.push_back(neighbour);
                    parent.push_back(region);
                }
    }
    // The two regions are not connected.
    return {};
}

// The result leaves out `from` and ends with `to`, so callers can append it to a run that already
// stands at `from`. From (0, 0) to (10, 6) the single bends tried are (10, 0) and then (0, 6). If
// the outline gives no way either, the path through the regions is returned as it stands.
std::vector<CPoint2D> CCmplxFillGraph::InsidePath(const CPoint2D& from, const CPoint2D& to) const
{
    std::vector<CPoint2D> path{from, to};
    if (RunsInside(from, to)) {
        path.erase(path.begin());
        return path;
    }
    // Round a corner of the outline: along the row first, or across the rows first.
    for (const CPoint2D& bend : {CPoint2D(to.x, from.y), CPoint2D(from.x, to.y)})
        if (m_set->Contains(bend) && RunsInside(from, bend) && RunsInside(bend, to))
            return {bend, to};
    CFillRegion* start = RegionAt(from);
    CFillRegion* goal = RegionAt(to);
    const std::vector<CFillRegion*> chain = start && goal ? RegionChain(start, goal) : std::vector<CFillRegion*>{};
    if (!chain.empty()) {
        path = {from};
        // Continues from the last point of path, so path must hold `from` before the first call.
        const auto within = [&path](const CFillRegion& region, const CPoint2D& p) {
            std::vector<CPoint2D> leg{path.back(), p};
            region.RepairPath(leg);
            path.insert(path.end(), leg.begin() + 1, leg.end());
        };
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const CFillRegion& region = *chain[i];
            const CFillRegion& next = *chain[i + 1];
            const bool up = region.IsAbove(&next);
            // Going up, the way leaves by the region's last row and enters the next one by its
            // first; going down it is the reverse. The x is carried along and moves only as far as
            // each row requires.
            const int row = up ? region.RowCount() - 1 : 0;
            const int nextRow = up ? 0 : next.RowCount() - 1;
            if (!region.HasRows() || !next.HasRows())
                continue;
            within(region, region.ClampIntoRow({path.back().x, region.RowY(row)}, row));
            path.push_back(next.ClampIntoRow({path.back().x, next.RowY(nextRow)}, nextRow));
        }
        within(*chain.back(), to);
        SimplifyInside(path);
    }
    KeepInside(path);
    // KeepInside gives up after a number of bends, so the path is tested again before it is
    // accepted.
    bool inside = true;
    for (std::size_t i = 1; i < path.size() && inside; ++i)
        inside = RunsInside(path[i - 1], path[i]);
    if (!inside)
        if (std::vector<CPoint2D> along = AlongOutline(from, to); !along.empty())
            path = std::move(along);
    path.erase(path.begin());
    return path;
}

std::vector<CPoint2D> CCmplxFillGraph::AlongOutline(const CPoint2D& from, const CPoint2D& to) const
{
    // Where no way through the rows is found (a ray of a star thinner than its rows), the needle follows the
    // outline that both points lie nearest to, the shorter way round.
    int contourFrom = -1;
    int segmentFrom = 0;
    double fractionFrom = 0.0;
    const CPoint2D a = m_set->NearestPoint(from, contourFrom, segmentFrom, fractionFrom, false, nullptr);
    int contourTo = -1;
    int segmentTo = 0;
    double fractionTo = 0.0;
    const CPoint2D b = m_set->NearestPoint(to, contourTo, segmentTo, fractionTo, false, nullptr);
    // Both points must lie nearest to the same contour and reach it without leaving the fill, or
    // the outline cannot join them.
    if (contourFrom < 0 || contourFrom != contourTo || !RunsInside(from, a) || !RunsInside(b, to))
        return {};
    const std::vector<CPoint2D>& v = m_set->Contours()[static_cast<std::size_t>(contourFrom)].points;
    const int ring = static_cast<int>(v.size()) - 1; // the last point repeats the first
    if (ring < 3)
        return {};
    std::vector<CPoint2D> forward{from, a};
    std::vector<CPoint2D> backward{from, a};
    // Segment k runs from vertex k - 1 to vertex k.
    for (int k = segmentFrom; k != segmentTo; k = k % ring + 1)
        forward.push_back(v[static_cast<std::size_t>(k % ring)]);
    // The other way round leaves by the start vertex of the segment; in the same case it passes
    // vertices 2 and 1. If both points share a segment, neither loop adds a vertex.
    for (int k = segmentFrom - 1; k != segmentTo - 1; k = (k - 1 + ring) % ring)
        backward.push_back(v[static_cast<std::size_t>(k)]);
    for (std::vector<CPoint2D>* way : {&forward, &backward}) {
        way->push_back(b);
        way->push_back(to);
    }
    const auto length = [](const std::vector<CPoint2D>& way) {
        double sum = 0.0;
        for (std::size_t i = 1; i < way.size(); ++i)
            sum += way[i].Distance(way[i - 1]);
        return sum;
    };
    return length(forward) <= length(backward) ? forward : backward;
}

void CCmplxFillGraph::SimplifyInside(std::vector<CPoint2D>& path) const
{
    // Each point is joined straight to the farthest later one that it reaches without leaving the fill.
    if (path.size() < 3)
        return;
    std::vector<CPoint2D> kept{path.front()};
    for (std::size_t i = 1; i < path.size();) {
        std::size_t j = i;
        // Stops at the first point out of reach, even if a later one could be reached again. If
        // point 0 reaches 1 and 2 but not 3, point 2 is kept and the search goes on from there.
        // Point i itself is taken without a test, so the loop moves on and the last point is kept.
        while (j + 1 < path.size() && RunsInside(kept.back(), path[j + 1]))
            ++j;
        kept.push_back(path[j]);
        i = j + 1;
    }
    path = std::move(kept);
}

} // namespace corvantia
