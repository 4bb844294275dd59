/*
 * Decides the order in which the regions are sewn. PlanSequence hands over to the graph route or
 * the region route when they apply, and otherwise makes its own plan: LocateEnd finds the regions
 * of entry and exit, splitting a region when an end falls inside it, and FindPath searches a way
 * between them. Regions off that way are then hung on it as branches by AttachBranches. The
 * searches share the visited marks and m_sequence, so each one overwrites what the one before it
 * left.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kPatternSubtype = 106;
constexpr int kDecorativeSubtype = 209;

bool IsOdd(int value)
{
    // Testing against 0 rather than 1 also catches negative odd rows, as -3 % 2 is -1.
    return (value % 2) != 0;
}

/// The regions of a list in the order a walk takes them: as listed when `forwards`, else reversed.
std::vector<CFillRegion*> InWalkOrder(const std::vector<CFillRegion*>& list, bool forwards)
{
    std::vector<CFillRegion*> ordered(list);
    if (!forwards)
        std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

} // namespace

void CCmplxFillGraph::ClearMarks()
{
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        region->visited = 0;
}

void CCmplxFillGraph::FindLeadPoints()
{
    // Where the fill starts and ends: the planners take the ends that the outline set's nearest points give.
    const CStitchParam& record = Record();
    const int subtype = record.m_nStitchKind;
    const bool leadIn
        = record.m_bFillInteriorEntryExit != 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype;
    int contour = -1;
    int segment = 0;
    double fraction = 0.0;
    m_set->NearestPoint(m_set->EntryPoint(), contour, segment, fraction, leadIn && m_leadInSwitch, &m_leadInPoint);
    // The first call gets contour by reference and may have changed it, so the exit search starts
    // from -1 again.
    contour = -1;
    m_set->NearestPoint(m_set->ExitPoint(), contour, segment, fraction, leadIn && m_firstRegionSwitch, &m_leadOutPoint);
}

CPoint2D CCmplxFillGraph::InRowBand(CPoint2D p) const
{
    // std::clamp needs its bounds in order; if the top row lies below the bottom row, the band
    // shrinks to the bottom row.
    p.y = std::clamp(p.y, m_bottomRowY, std::max(m_bottomRowY, m_topRowY));
    return p;
}

void CCmplxFillGraph::PlanSequence()
{
    if (m_regions.empty())
        return;
    if (!m_stitcher)
        CreateStitcher();
    FindLeadPoints();
    if (m_linkedEnds && !m_routeGraph.Empty()) {
        PlanByGraphRoute();
        return;
    }
    if (!m_decorative && !m_fallback) {
        PlanByRegionRoute();
        return;
    }

    // The own plan: a path from the entry's region to the exit's through as many regions as it can take.
    CPoint2D entry = m_set->EntryPoint();
    if (!m_set->Contours().empty())
        entry = m_set->Contours().front().NearestPoint(entry);
    entry = InRowBand(entry);
    const CPoint2D exit = InRowBand(m_set->ExitPoint());

    CFillRegion* upperEntry = nullptr;
    CFillRegion* a = LocateEnd(entry, true, nullptr, upperEntry);
    CFillRegion* upperExit = nullptr;
    // The exit is located after the entry, so it sees the regions as the entry's split left them
    // and may split one again.
    CFillRegion* c = LocateEnd(exit, false, nullptr, upperExit);
    if (m_firstRow && c == a && a && !a->above.empty() && !m_startAtBottom)
        a = a->above.front();

    CFillRegion* bestFrom = nullptr;
    CFillRegion* bestTo = nullptr;
    std::size_t bestLength = 0;
    for (CFillRegion* from : {a, upperEntry})
        for (CFillRegion* to : {c, upperExit}) {
            if (!from || !to)
                continue;
            FindPath(from, to);
            // Up to four pairs are tried and the longest path wins. A tie keeps the earlier pair,
            // so the located regions go before the upper parts split from them.
            if (!bestFrom || m_sequence.size() > bestLength) {
                bestLength = m_sequence.size();
                bestFrom = from;
                bestTo = to;
            }
        }
    if (!bestFrom)
        return;
    if (bestFrom == upperEntry && upperEntry)
        m_startAtBottom = !m_startAtBottom;
    if (bestTo == upperExit && upperExit)
        m_endAtBottom = !m_endAtBottom;
    if (c && upperExit) {
        m_turn = 0;
        const int k = bestTo == upperExit ? upperExit->firstFillRow : c->lastFillRow;
        // Moving the split by one row changes the parity of the row at which the exit region meets
        // it. With c holding rows 0 to 6, the upper part starting at 7, the path ending in c and
        // m_exitOnRight 0, k is 6 and 6 % 2 matches: row 6 moves up, so c ends at 5 and the upper
        // part starts at 6. The row count test keeps c from becoming empty.
        if ((k % 2) == m_exitOnRight && c->RowCount() > 1) {
            upperExit->fillLeft.insert(upperExit->fillLeft.begin(), c->fillLeft.back());
            upperExit->fillRight.insert(upperExit->fillRight.begin(), c->fillRight.back());
            c->fillLeft.pop_back();
            c->fillRight.pop_back();
            --c->lastFillRow;
            --upperExit->firstFillRow;
        }
    }
    // The trials left the path of the last pair in m_sequence, so the winning pair is searched
    // again.
    FindPath(bestFrom, bestTo);
    m_exitRegion = m_sequence.empty() ? nullptr : m_sequence.back();
    // FindPath clears the marks when it is done. The whole sequence must be marked again before
    // the first AttachBranches call, or a region of the sequence could be hung on another one as a
    // branch.
    for (CFillRegion* region : m_sequence) {
        region->inSequence = 1;
        region->visited = 1;
    }
    for (CFillRegion* region : m_sequence)
        AttachBranches(region);
}

// Finds the region whose side lies nearest p and, if p falls strictly between its first and last
// rows, splits it there and returns the new upper part through `upper`. With `update` false the
// members describing entry and exit keep their values, but the split still takes place. `only`
// limits the search to one region.
CFillRegion* CCmplxFillGraph::LocateEnd(
    const CPoint2D& p, bool entry, CFillRegion* only, CFillRegion*& upper, bool update)
{
    upper = nullptr;
    const double fromBottom = (p.y - m_bottomRowY) / m_halfSpacing;
    int r = static_cast<int>(std::floor(fromBottom));
    // Takes the nearer of the two rows around p; a point exactly halfway stays with the lower
    // index.
    if (std::fabs(std::ceil(fromBottom) * m_halfSpacing + m_bottomRowY - p.y)
        < std::fabs(r * m_halfSpacing + m_bottomRowY - p.y))
        r = static_cast<int>(std::ceil(fromBottom));

    CFillRegion* best = nullptr;
    bool right = false;
    double bestMeasure = DBL_MAX;
    for (const std::unique_ptr<CFillRegion>& candidate : m_regions) {
        CFillRegion* region = candidate.get();
        if (only && region != only)
            continue;
        // The first region allowed is a fallback, so a region without scan lines or rows can still
        // be returned.
        if (!best)
            best = region;
        CPoint2D left;
        CPoint2D rightEnd;
        if (!region->scanLeft.empty() && region->scanLeft.size() == region->scanRight.size()) {
            const double scanStep = m_halfSpacing / region->subdivision;
            int i = static_cast<int>(std::floor((p.y - m_bottomRowY) / scanStep)) - region->firstScanRow;
            i = std::clamp(i, 0, static_cast<int>(region->scanLeft.size()) - 1);
            const double y = (i + region->firstScanRow) * scanStep + m_bottomRowY;
            left = {region->scanLeft[static_cast<std::size_t>(i)], y};
            rightEnd = {region->scanRight[static_cast<std::size_t>(i)], y};
        } else if (region->HasRows()) {
            int i = static_cast<int>(std::floor(fromBottom + 0.5)) - region->firstFillRow;
            i = std::clamp(i, 0, region->RowCount() - 1);
            left = region->GetLeftPoint(i);
            rightEnd = region->GetRightPoint(i);
        } else {
            continue;
        }
        // Height difference counts twice, which favours regions level with p: a side 5 away at the
        // same height measures 5, while one 4 away straight above measures 8.
        const double leftMeasure = std::fabs(left.y - p.y) + left.Distance(p);
        const double rightMeasure = std::fabs(rightEnd.y - p.y) + rightEnd.Distance(p);
        if (leftMeasure < bestMeasure) {
            bestMeasure = leftMeasure;
            best = region;
            right = false;
        }
        if (rightMeasure < bestMeasure) {
            bestMeasure = rightMeasure;
            best = region;
            right = true;
        }
    }
    if (!best || !best->HasRows())
        return best;

    CFillRegion& region = *best;
    if (!update) {
    } else if (!entry) {
        m_exitOnRight = right ? 1 : 0;
    } else {
        // The sense is opposite to m_exitOnRight: here 1 stands for the left side.
        m_entrySide = right ? 0 : 1;

        const int index = std::clamp(r - region.firstFillRow, 0, region.RowCount() - 1);
        m_startPoint = right ? region.GetRightPoint(index) : region.GetLeftPoint(index);
        const int subtype = Record().m_nStitchKind;
        if (m_leadInSwitch && Record().m_bFillInteriorEntryExit && subtype != kPatternSubtype
            && subtype != kDecorativeSubtype)
            m_startPoint.x = std::clamp(m_leadInPoint.x, region.fillLeft[static_cast<std::size_t>(index)],
                std::max(region.fillLeft[static_cast<std::size_t>(index)],
                    region.fillRight[static_cast<std::size_t>(index)]));
    }
    // True for an odd row on the right or an even row on the left; row 5 gives true on the right
    // and false on the left.
    const auto turnsAt = [right](int row) { return (right && IsOdd(row)) || (!right && !IsOdd(row)); };
    if (!update && (r <= region.firstFillRow || r >= region.lastFillRow || r < 1))
        return best;
    if (r <= region.firstFillRow) {
        if (entry) {
            m_startAtBottom = 1;
        } else {
            if (r < region.lastFillRow)
                m_endAtBottom = 1;
            m_turn = turnsAt(region.firstFillRow) ? 1 : 0;
            m_firstRow = 0;
        }
        return best;
    }
    if (r >= region.lastFillRow) {
        if (!entry) {
            m_firstRow = 0;
            m_turn = turnsAt(region.lastFillRow) ? 1 : 0;
        }
        return best;
    }
    if (r < 1)
        return best;
    if (!entry && update)
        m_turn = turnsAt(r) ? 1 : 0;

    // The end lies inside the region: it is split there, and the rows above r become a region of their own.
    auto split = std::make_unique<CFillRegion>(*this);
    CFillRegion* top = split.get();
    top->bottomRowY = region.bottomRowY;
    top->topRowY = region.topRowY;
    top->halfSpacing = region.halfSpacing;
    top->subdivision = region.subdivision;
    // Row r stays in the lower part: for rows 4 to 10 and r = 6, three rows are kept and the new
    // region gets 7 to 10. The upper rows must be copied before the resize below drops them.
    const std::size_t keep = static_cast<std::size_t>(r - region.firstFillRow + 1);
    top->firstFillRow = r + 1;
    top->lastFillRow = region.lastFillRow;
    top->fillLeft.assign(region.fillLeft.begin() + static_cast<std::ptrdiff_t>(keep), region.fillLeft.end());
    top->fillRight.assign(region.fillRight.begin() + static_cast<std::ptrdiff_t>(keep), region.fillRight.end());
    region.fillLeft.resize(keep);
    region.fillRight.resize(keep);
    region.lastFillRow = r;
    // The scan line level with row r is the last one kept: with subdivision 4, firstScanRow 16 and
    // r = 6, nine lines (16 to 24) stay and the upper part starts at 25. If the split falls
    // outside the scan lines, they all stay below.
    const int scanSplit = r * region.subdivision - region.firstScanRow + 1;
    if (scanSplit > 0 && static_cast<std::size_t>(scanSplit) < region.scanLeft.size()) {
        const std::size_t s = static_cast<std::size_t>(scanSplit);
        top->firstScanRow = region.firstScanRow + scanSplit;
        top->scanLeft.assign(region.scanLeft.begin() + static_cast<std::ptrdiff_t>(s), region.scanLeft.end());
        top->scanRight.assign(region.scanRight.begin() + static_cast<std::ptrdiff_t>(s), region.scanRight.end());
        region.scanLeft.resize(s);
        region.scanRight.resize(s);
    }
    // The new region goes between the old one and its upper neighbours, so links in both
    // directions are changed. The neighbours must be copied before region.above is overwritten.
    top->above = region.above;
    for (CFillRegion* over : top->above)
        std::replace(over->below.begin(), over->below.end(), &region, top);
    region.above = {top};
    top->below = {&region};
    m_regions.push_back(std::move(split));
    upper = top;
    return best;
}

void CCmplxFillGraph::FindPath(CFillRegion* from, CFillRegion* to)
{
    ClearMarks();
    m_sequence.clear();
    FindPathFrom(from, to);
    ClearMarks();
}

// Depth-first search that stops at the first way found, which need not be the shortest. Marks stay
// set on dead ends, so no region is entered twice. On failure the sequence is cut back to the
// region itself, so a failed search from the top leaves just its start in m_sequence.
bool CCmplxFillGraph::FindPathFrom(CFillRegion* region, CFillRegion* target)
{
    region->visited = 1;
    m_sequence.push_back(region);
    if (region == target)
        return true;
    const std::size_t depth = m_sequence.size();
    for (CFillRegion* next : InWalkOrder(region->above, IsOdd(region->lastFillRow))) {
        if (next->visited)
            continue;
        if (FindPathFrom(next, target))
            return true;
        m_sequence.resize(depth);
    }
    for (CFillRegion* next : InWalkOrder(region->below, IsOdd(region->firstFillRow))) {
        if (next->visited)
            continue;
        if (FindPathFrom(next, target))
            return true;
        m_sequence.resize(depth);
    }
    return false;
}

// Hangs each unmarked neighbour on this region and goes on from there before looking at the next
// one. A neighbour already reached through an earlier branch is marked by then and is not attached
// a second time.
void CCmplxFillGraph::AttachBranches(CFillRegion* region)
{
    region->visited = 1;
    for (CFillRegion* next : InWalkOrder(region->above, IsOdd(region->lastFillRow)))
        if (!next->visited) {
            region->branchesAbove.push_back(next);
            AttachBranches(next);
        }
    for (CFillRegion* next : InWalkOrder(region->below, IsOdd(region->firstFillRow)))
        if (!next->visited) {
            region->branchesBelow.push_back(next);
            AttachBranches(next);
        }
}

} // namespace corvantia
