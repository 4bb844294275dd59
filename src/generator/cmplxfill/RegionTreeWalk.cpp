/*
 * Goes depth first through the regions around one region of a complex fill, sewing rows and edge
 * runs and travelling along the outline where a gap separates two neighbours. WalkBranches makes
 * sure a stitcher exists and starts the walk. Walk picks a pivot on the near side, goes round the
 * pivot's other neighbours and the remaining near regions, and recurses into the unfinished ones;
 * small helpers turn its one description into calls for the actual direction and side. Between
 * regions it calls back into TravelAroundGap, which follows a contour and hands the points to the
 * stitcher.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Boundary travel keeps its points at least this far apart.
constexpr double kBoundaryStep = 20.0;

// The projection is clamped to the segment, so a point past an end is measured to that end: p (13,
// 4) against (0, 0)-(10, 0) gives t 1.3, cut to 1, and a distance of 5. A segment of no length
// counts as the point a.
double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D ab = b - a;
    const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const double t
        = lengthSquared > 0.0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0, 1.0) : 0.0;
    return (a + t * ab).Distance(p);
}

// Inclusive, with the bounds in either order, because the band beyond an end row lies below it for
// first rows and above it for last rows.
bool IsBetween(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

} // namespace

/// The walk of the regions around one region of a decorative fill, in one direction. Towards the first rows
/// (`towardsFirst`) it takes the regions below the region and the regions above those, and the other way
/// round; `mirrored` exchanges left and right, so that one description of the walk serves both parities.
class CRegionTreeWalk {
public:
    CRegionTreeWalk(CCmplxFillGraph& graph, bool towardsFirst) : m_graph(graph), m_towardsFirst(towardsFirst) { }

    void Walk(CFillRegion* r, CFillRegion* anchor, int side);

private:
    // The region lists and row operations as the walk sees them in its direction.
    const std::vector<CFillRegion*>& Near(const CFillRegion* r) const { return m_towardsFirst ? r->below : r->above; }
    const std::vector<CFillRegion*>& Far(const CFillRegion* r) const { return m_towardsFirst ? r->above : r->below; }
    std::vector<CFillRegion*> Ordered(const std::vector<CFillRegion*>& list) const
    {
        // A copy, since a mirrored walk reverses it and the region's own list must keep its order.
        std::vector<CFillRegion*> ordered(list);
        if (m_mirrored)
            std::reverse(ordered.begin(), ordered.end());
        return ordered;
    }
    // Its own inverse (1 becomes 2 and 2 becomes 1): Walk brings the caller's side into the
    // mirrored frame with it, and the helpers turn a side back before it reaches a region, the
    // graph or a nested walk.
    int Side(int side) const { return m_mirrored ? 3 - side : side; }
    static bool Finished(const CFillRegion* r) { return r->done || r->started || r->inSequence; }

    void EndRow(CFillRegion* x)
    {
        // The cast makes both arms void, as the conditional operator needs when one of them is.
        m_towardsFirst ? x->StitchFirstRow(RowSide::kNone) : (void)x->StitchLastRow(RowSide::kNone);
    }
    void FarRow(CFillRegion* x)
    {
        m_towardsFirst ? (void)x->StitchLastRow(RowSide::kNone) : x->StitchFirstRow(RowSide::kNone);
    }
    void SecondRow(CFillRegion* x) { m_towardsFirst ? x->StitchSecondRow() : (void)x->StitchSecondLastRow(); }
    void NextToFarRow(CFillRegion* x) { m_towardsFirst ? (void)x->StitchSecondLastRow() : x->StitchSecondRow(); }
    void RunAwayFromEnd(CFillRegion* x, int side)
    {
        m_towardsFirst ? x->EdgeRunUp(Side(side)) : x->EdgeRunDown(Side(side));
    }
    void RunTowardsEnd(CFillRegion* x, int side)
    {
        m_towardsFirst ? x->EdgeRunDown(Side(side)) : x->EdgeRunUp(Side(side));
    }
    void InnerTowardsEnd(CFillRegion* x) { m_towardsFirst ? x->StitchInnerDown() : x->StitchInnerUp(); }
    void InnerAwayFromEnd(CFillRegion* x) { m_towardsFirst ? x->StitchInnerUp() : x->StitchInnerDown(); }
    void AllButEnd(CFillRegion* x) { m_towardsFirst ? x->StitchAboveFirstUp() : (void)x->StitchAllButLastDown(); }
    void BetweenEnds(CFillRegion* from, CFillRegion* to, int side)
    {
        m_graph.TravelAroundGap(from, to, Side(side), m_towardsFirst);
    }
    // Near regions face the walked region with their far ends, so the gap lies at the opposite row
    // end and the direction flag is inverted.
    void BetweenFarEnds(CFillRegion* from, CFillRegion* to, int side)
    {
        m_graph.TravelAroundGap(from, to, Side(side), !m_towardsFirst);
    }
    void Recurse(CFillRegion* x, int side, bool sameDirection)
    {
        // A new walker is used because m_mirrored depends on the region being walked, and this
        // walk still needs its own value afterwards.
        CRegionTreeWalk(m_graph, sameDirection ? m_towardsFirst : !m_towardsFirst).Walk(x, nullptr, Side(side));
    }

    CCmplxFillGraph& m_graph;
    bool m_towardsFirst;
    bool m_mirrored = false;
};

// In the walk's own frame the order is: neighbours after r in the pivot's list, near regions after
// the pivot, the way back to r, neighbours before r, near regions before the pivot, and last the
// pivot itself.
void CRegionTreeWalk::Walk(CFillRegion* r, CFillRegion* anchor, int side)
{
    const int parityRow = m_towardsFirst ? r->firstFillRow : r->lastFillRow;
    // Must be set before Side or Ordered is used, as both read it. A parity row of 4 turns side 1
    // into 2 and reverses the lists; a parity row of 5 leaves both as they are.
    m_mirrored = (parityRow % 2) == 0;
    side = Side(side);
    const std::vector<CFillRegion*> a = Ordered(Near(r));
    const int n = static_cast<int>(a.size());
    // Without an anchor the pivot is the last near region not yet finished: of A, B, C with C
    // finished it is B. If all are finished there is none.
    CFillRegion* p = anchor;
    if (!p)
        for (int i = n - 1; i >= 0 && !p; --i)
            if (!Finished(a[static_cast<std::size_t>(i)]))
                p = a[static_cast<std::size_t>(i)];
    // The regions that share the pivot with r. Without a pivot the list is empty, ai becomes -1
    // and the loops over s do nothing.
    const std::vector<CFillRegion*> s = p ? Ordered(Far(p)) : std::vector<CFillRegion*>{};
    const int m = static_cast<int>(s.size());
    const int at = static_cast<int>(std::find(s.begin(), s.end(), r) - s.begin());
    const int ai = at < m ? at : -1;
    const auto S = [&s](int i) { return s[static_cast<std::size_t>(i)]; };
    const auto A = [&a](int i) { return a[static_cast<std::size_t>(i)]; };

    // With neighbours waiting on side 2, a start on side 1 first takes the second row to change
    // sides; the end row is kept for the way back.
    if (side == 1 && ai + 1 < m) {
        SecondRow(r);
        side = 2;
    }
    CFillRegion* f = r;
    // Outward pass. Unfinished neighbours are walked in the opposite direction, away from the
    // pivot they share with r, and no end rows are sewn yet.
    for (int i = ai + 1; i < m; ++i) {
        CFillRegion* x = S(i);
        BetweenEnds(f, x, 2);
        if (Finished(x)) {
            SecondRow(x);
        } else {
            RunAwayFromEnd(x, 1);
            Recurse(x, 1, false);
            InnerTowardsEnd(x);
        }
        f = x;
    }
    const int c = p ? static_cast<int>(std::find(a.begin(), a.end(), p) - a.begin()) : -1;
    const int ci = c < n ? c : -1;
    const bool rightOfP = ci >= 0 && ci + 1 < n;
    // If the side was already changed for the neighbours above, it is 2 by now and the second row
    // is not asked for again.
    if (side == 1 && rightOfP) {
        SecondRow(r);
        side = 2;
    }
    if (rightOfP) {
        CFillRegion* previous = nullptr;
        // From the outermost region in towards the pivot. A pivot chosen without an anchor had
        // only finished regions after it, so the recursing branch mainly serves anchored walks.
        for (int i = n - 1; i >= ci + 1; --i) {
            CFillRegion* x = A(i);
            if (Finished(x)) {
                NextToFarRow(x);
            } else {
                if (previous)
                    BetweenFarEnds(previous, x, 1);
                RunTowardsEnd(x, 2);
                Recurse(x, 2, true);
                InnerAwayFromEnd(x);
            }
            previous = x;
        }
        for (int i = ci + 1; i < n; ++i) {
            FarRow(A(i));
            if (i + 1 < n)
                BetweenFarEnds(A(i), A(i + 1), 2);
        }
    }
    // Return pass: the end rows left out on the way out are sewn from the outermost neighbour
    // inwards, and the last travel arrives at r.
    if (ai >= 0 && ai + 1 < m)
        for (int i = m - 1; i > ai; --i) {
            EndRow(S(i));
            BetweenEnds(S(i), S(i - 1), 1);
        }
    if (side == 2)
        EndRow(r);
    f = r;
    // On this side there is no separate return pass, so each end row follows as soon as its region
    // has been dealt with.
    for (int i = ai - 1; i >= 0; --i) {
        CFillRegion* x = S(i);
        BetweenEnds(f, x, 1);
        if (!Finished(x)) {
            RunAwayFromEnd(x, 2);
            Recurse(x, 2, false);
            InnerTowardsEnd(x);
        }
        EndRow(x);
        f = x;
    }
    // The loop breaks at the pivot, so A(i + 1) exists whenever the travel at its end is reached.
    if (ci > 0)
        for (int i = 0; i <= ci; ++i) {
            CFillRegion* x = A(i);
            if (x == p) {
                // An unfinished pivot of an unanchored walk is left alone here, because its rows
                // are sewn after the recursion below.
                if (anchor || Finished(x))
                    FarRow(x);
                break;
            }
            if (!Finished(x)) {
                RunTowardsEnd(x, 1);
                Recurse(x, 1, true);
                InnerAwayFromEnd(x);
            }
            FarRow(x);
            BetweenFarEnds(x, A(i + 1), 2);
        }
    // An anchored walk never enters its anchor.
    if (anchor || !p)
        return;
    if (!Finished(p)) {
        RunTowardsEnd(p, 1);
        Recurse(p, 1, true);
        AllButEnd(p);
        // The test i > 0 matters when r is not in the list: ai is then -1, and S(i - 1) would be
        // read at index -1.
        for (int i = m - 1; i > ai && i > 0; --i) {
            EndRow(S(i));
            BetweenEnds(S(i), S(i - 1), 1);
        }
    }
    EndRow(r);
}

void CCmplxFillGraph::WalkBranches(CFillRegion* region, CFillRegion* next, int side, bool below)
{
    // Created first because TravelAroundGap gives up without a word when there is no stitcher.
    if (!m_stitcher)
        CreateStitcher();
    CRegionTreeWalk(*this, below).Walk(region, next, side);
}

// Picks the contour that passes through the gap, finds the point on it nearest the exit row end,
// and follows it until it comes back to the height of the entry row end.
void CCmplxFillGraph::TravelAroundGap(CFillRegion* from, CFillRegion* to, int side, bool firstRows)
{
    // From one region to its neighbour past the piece of outline between them, the hole's lowest (highest)
    // point or a turn of the outer outline, along that outline.
    from->firstRowSkip = 0;
    to->firstRowSkip = 0;
    // The skips above are cleared even when no travel follows.
    if (!from->HasRows() || !to->HasRows() || !m_stitcher)
        return;
    const int parityRow = firstRows ? from->firstFillRow : from->lastFillRow;
    // Decides whether travel leaves from the row next to the end row. For first rows, side 2 and
    // first row 5 give row 1; with first row 4 it is row 0. A region of one row has only row 0.
    const bool inner = firstRows ? ((side == 2 && parityRow % 2 != 0) || (side == 1 && parityRow % 2 == 0))
                                 : ((side == 1 && parityRow % 2 == 0) || (side == 2 && parityRow % 2 != 0));
    const auto rowOf = [&](const CFillRegion* region) {
        const int count = region->RowCount();
        if (firstRows)
            return inner && count > 1 ? 1 : 0;
        return inner && count > 1 ? count - 2 : count - 1;
    };
    const int rowFrom = rowOf(from);
    const int rowTo = rowOf(to);
    const CPoint2D exit = side == 1 ? from->GetLeftPoint(rowFrom) : from->GetRightPoint(rowFrom);
    const CPoint2D entry = side == 1 ? to->GetRightPoint(rowTo) : to->GetLeftPoint(rowTo);
    const int endRow = firstRows ? 0 : from->RowCount() - 1;
    const int toEndRow = firstRows ? 0 : to->RowCount() - 1;
    const double gapLow = side == 1 ? to->fillRight[static_cast<std::size_t>(toEndRow)]
                                    : from->fillRight[static_cast<std::size_t>(endRow)];
    const double gapHigh = side == 1 ? from->fillLeft[static_cast<std::size_t>(endRow)]
                                     : to->fillLeft[static_cast<std::size_t>(toEndRow)];
    const double y0 = from->RowY(endRow);
    const double bandFar = firstRows ? y0 - m_halfSpacing : y0 + m_halfSpacing;
    const std::vector<CFillContour>& contours = m_set->Contours();
    if (contours.empty())
        return;
    std::size_t chosen = 0;
    // A lone contour needs no search. Otherwise one with a turning vertex between the two regions
    // and within half a spacing beyond the end row is taken, the last if several qualify.
    if (contours.size() > 1) {
        bool found = false;
        for (std::size_t k = 0; k < contours.size(); ++k)
            for (const CPoint2D& v : firstRows ? contours[k].openingVertices : contours[k].closingVertices)
                if (IsBetween(v.y, y0, bandFar) && IsBetween(v.x, gapLow, gapHigh)) {
                    chosen = k;
                    found = true;
                }
        // Failing that, the contour whose turning vertex is nearest the middle of the gap; without
        // such vertices it stays contour 0.
        if (!found) {
            const CPoint2D middle((gapLow + gapHigh) * 0.5, (y0 + bandFar) * 0.5);
            double best = 0.0;
            bool any = false;
            for (std::size_t k = 0; k < contours.size(); ++k)
                for (const CPoint2D& v : firstRows ? contours[k].openingVertices : contours[k].closingVertices)
                    if (!any || v.Distance(middle) < best) {
                        best = v.Distance(middle);
                        chosen = k;
                        any = true;
                    }
        }
    }
    const std::vector<CPoint2D>& v = contours[chosen].points;
    const int count = static_cast<int>(v.size());
    int start = -1;
    double nearest = 0.0;
    for (int i = 1; i < count; ++i) {
        const CPoint2D& p = v[static_cast<std::size_t>(i - 1)];
        const CPoint2D& q = v[static_cast<std::size_t>(i)];
        const bool qualifies = firstRows ? std::min(p.y, q.y) <= exit.y : std::max(p.y, q.y) > exit.y;
        if (!qualifies)
            continue;
        const double d = DistanceToSegment(exit, p, q);
        if (start < 0 || d < nearest) {
            nearest = d;
            // Of the nearest segment, the end lying further out past the rows is taken.
            start = firstRows ? (p.y < q.y ? i - 1 : i) : (p.y > q.y ? i - 1 : i);
        }
    }
    if (start < 0)
        return;
    // The walk keeps the fill on the side it came from: along a hole one way round, along the outer outline
    // the other (rows here are numbered upwards, so the sense is the mirror of a downward frame's).
    bool positive = contours[chosen].IsClockwise();
    if (chosen == 0)
        positive = !positive;
    const int step = (positive && side == 2) || (!positive && side == 1) ? 1 : -1;
    // The contour's last point repeats its first: indices wrap over the others.
    const int ring = v.front() == v.back() && count > 1 ? count - 1 : count;
    // The start may be the repeated closing point, which the remainder turns into index 0.
    std::vector<CPoint2D> path{v[static_cast<std::size_t>(start % ring)]};
    int i = start % ring;
    for (int guard = 0; guard < ring; ++guard) {
        // The remainder of a negative number is negative, hence the added ring: from 0 with step
        // -1 and 6 points, -1 becomes 5.
        i = ((i + step) % ring + ring) % ring;
        const CPoint2D& next = v[static_cast<std::size_t>(i)];
        if ((firstRows ? next.y >= entry.y : next.y < entry.y) || next == path.front())
            break;
        // Measured from the last point kept, so short pieces add up: with vertices 8 apart on a
        // straight line, those at 8 and 16 are dropped and 24 is kept.
        if (next.Distance(path.back()) > kBoundaryStep)
            path.push_back(next);
    }
    m_stitcher->StitchPath(path);
}

} // namespace corvantia
