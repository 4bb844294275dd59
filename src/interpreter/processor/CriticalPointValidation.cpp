// Whether a critical point's cuts can stand among the others, the search for an arrangement that can, and the
// turn from an outline point into the triangulation that a column side follows.
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/CriticalPoint.h"

#include <algorithm>
#include <array>

namespace corvantia::interpreter {

namespace {

constexpr double kOnChord = 0.00001;

// Either end may be null when a cut does not exist; the loops that use segments skip those.
struct Segment {
    CDPoint* from;
    CDPoint* to;
};

// Looks at the links of both points, so one link in either direction is enough.
bool AreOutlineNeighbours(const CDPoint* p, const CDPoint* q)
{
    return p->m_pNext == q || p->m_pPrev == q || q->m_pNext == p || q->m_pPrev == p;
}

/// The segments of a cut arrangement: its cuts, and with two cuts in the arrangement 0 of the figure, the two
/// closing sides of its quadrilateral.
std::vector<Segment> FigureSegments(CDPoint* a1, CDPoint* a2, CDPoint* b1, CDPoint* b2, bool closingSides)
{
    std::vector<Segment> segments{{a1, a2}, {b1, b2}};
    if (closingSides && b1 && b2)
        segments.insert(segments.end(), {{a2, b1}, {b2, a1}});
    return segments;
}

// Only whether the segments meet matters here; the crossing point is dropped.
bool Meets(const CDPoint& p, const CDPoint& q, const CDPoint& a, const CDPoint& b)
{
    double x = 0.0, y = 0.0;
    return IntersectOutlineSegments(p, q, a, b, x, y, 0.0) != 0;
}

} // namespace

// Refuses a figure if one of its segments joins two outline neighbours, crosses another junction's
// figure away from a shared end, or has both ends among the ends of one other junction. A corner
// may share no end at all. The arrangement itself is left unchanged.
bool CCriticalPoint::IsAcceptable(std::vector<CCriticalPoint>& all)
{
    CDPoint *a1, *a2, *b1, *b2;
    GetCutEnds(a1, a2, b1, b2);
    const bool closing = Arrangement() == 0;
    bool firstShared = false;
    bool secondShared = false;
    for (const Segment& segment : FigureSegments(a1, a2, b1, b2, closing)) {
        CDPoint* p = segment.from;
        CDPoint* q = segment.to;
        if (!p || !q)
            continue;
        if (AreOutlineNeighbours(p, q))
            return false;
        for (CCriticalPoint& other : all) {
            // Junctions with a negative radius take no part in the test.
            if (&other == this || other.m_dRadius < 0.0)
                continue;
            CDPoint *c1, *c2, *d1, *d2;
            other.GetCutEnds(c1, c2, d1, d2);
            const std::array<CDPoint*, 4> ends{c1, c2, d1, d2};
            const bool pIsEnd = std::find(ends.begin(), ends.end(), p) != ends.end();
            const bool qIsEnd = std::find(ends.begin(), ends.end(), q) != ends.end();
            firstShared = firstShared || pIsEnd;
            secondShared = secondShared || qIsEnd;
            for (const Segment& theirs : FigureSegments(c1, c2, d1, d2, closing)) {
                if (!theirs.from || !theirs.to || !Meets(*p, *q, *theirs.from, *theirs.to))
                    continue;
                // Figures may touch where they share the very same point object; a meeting
                // anywhere else is a crossing.
                const bool atEnd = p == theirs.from || p == theirs.to || q == theirs.from || q == theirs.to;
                if (!atEnd)
                    return false;
                break;
            }
            // One shared end is allowed, two are not: with c1 and d1 both ends of the other
            // junction, a segment from c1 to d1 is refused.
            if (pIsEnd && qIsEnd)
                return false;
        }
    }
    return !(m_bCorner && (firstShared || secondShared));
}

// Checks the straight lines from the anchor point to the junction's other cut ends against the
// outlines. An anchor outside m_Points passes untested. The strict pointer is only a flag and is
// not followed.
bool CCriticalPoint::PassesAnchorTest(const COutlinePoints& outlines, int anchor, const void* strict)
{
    if (anchor < 0 || static_cast<std::size_t>(anchor) >= m_Points.size())
        return true;
    CDPoint* d = m_Points[static_cast<std::size_t>(anchor)];
    CDPoint *a1, *a2, *b1, *b2;
    GetCutEnds(a1, a2, b1, b2);
    const std::array<CDPoint*, 4> ends{a1, a2, b1, b2};
    for (int k = 0; k < outlines.GetOutlineCount(); ++k)
        for (CDPoint* b = outlines.GetHead(k); b; b = outlines.GetNext(b, false))
            for (std::size_t gi = 0; gi < m_Points.size(); ++gi) {
                CDPoint* g = m_Points[gi];
                if (static_cast<int>(gi) == anchor || std::find(ends.begin(), ends.end(), g) == ends.end())
                    continue;
                // Only points of outlines have the neighbours the test looks at.
                if (!g->m_pPrev || !g->m_pNext)
                    continue;
                const CDPoint* before = b->m_pPrev;
                bool crossing = false;
                // Edges that touch the anchor or the other end are left out, as they meet the line
                // at its end without crossing it.
                if (d != g && b != d && b != g && before != d && before != g)
                    crossing = Meets(*d, *g, *b, *before);
                // A neighbour of g lying on the line means that the line runs along the outline
                // there.
                if (PointOnSegment(*d, *g, *g->m_pPrev, kOnChord) || PointOnSegment(*d, *g, *g->m_pNext, kOnChord))
                    crossing = true;
                // The middle of the line has to lie inside the shape: for ends at (0,0) and (10,4)
                // the point tested is (5,2).
                if (outlines.PointInShape((d->x + g->x) / 2.0, (d->y + g->y) / 2.0) == 0)
                    crossing = true;
                if ((g == d->m_pNext || g == d->m_pPrev) && strict)
                    return false;
                if (crossing)
                    return false;
            }
    return true;
}

// With cycle zero only the present arrangement is judged. Otherwise the search steps on until an
// acceptable one is found or the starting one comes round again, which fails. The first acceptable
// arrangement alone faces the anchor test; failing it does not resume the search.
bool CCriticalPoint::FindValidArrangement(
    std::vector<CCriticalPoint>& all, int cycle, const COutlinePoints* outlines, int anchor, const void* strict)
{
    const int start = Arrangement();
    for (;;) {
        if (IsAcceptable(all)) {
            if (outlines && anchor >= 0)
                return PassesAnchorTest(*outlines, anchor, strict);
            return true;
        }
        if (!cycle)
            return false;
        NextArrangement();
        if (Arrangement() == start)
            return false;
    }
}

// On entry direction 1 asks for smaller angles, 0 for larger ones and -1 for either. On return it
// holds the turn taken, or -1 if afterNext is not a link of next. An early return leaves it
// unchanged and afterNext null.
void FindTurnNeighbour(const CDPoint* from, const CDPoint* at, int& direction, CDPoint*& next, CDPoint*& afterNext)
{
    next = nullptr;
    afterNext = nullptr;
    const CDPoint* o = from;
    const CDPoint* n = at;
    const CDPoint* m = n->m_pNext == o ? n->m_pPrev : n->m_pNext;
    if (!m)
        return;
    // The angle to the outline neighbour away from the start is the bound that later links have to
    // beat.
    const double a = TurnAngle(*n, *o, *m);
    for (CDPoint* link : n->m_Links) {
        if (link == o)
            continue;
        if (!next) {
            next = link;
            continue;
        }
        const double b = TurnAngle(*n, *o, *next);
        const double c = TurnAngle(*n, *o, *link);
        const bool smaller = c < b && c < a;
        const bool larger = c > b && c > a;
        // The first link is taken unconditionally. With a at 1.5, direction 1 and links at 2.0 and
        // 1.0, the second replaces the first, being below both 2.0 and 1.5.
        if ((direction == 1 && smaller) || (direction == 0 && larger) || (direction == -1 && (smaller || larger)))
            next = link;
    }
    if (!next || !next->m_pPrev || !next->m_pNext)
        return;
    // With an open direction, the side of the bound on which next lies decides the turn.
    const int turn = direction == 0 || direction == 1 ? direction : (TurnAngle(*n, *o, *next) < a ? 1 : 0);
    const double d = TurnAngle(*next, *n, *next->m_pPrev);
    const double e = TurnAngle(*next, *n, *next->m_pNext);
    if (turn == 0)
        afterNext = e > d ? next->m_pNext : next->m_pPrev;
    else
        afterNext = e < d ? next->m_pNext : next->m_pPrev;
    // The outline neighbour chosen above sets the bound; a link beyond it on the turn's side
    // replaces it.
    const double g = TurnAngle(*next, *n, *afterNext);
    bool confirmed = false;
    for (CDPoint* link : next->m_Links) {
        if (link == n)
            continue;
        const double angle = TurnAngle(*next, *n, *link);
        if ((turn == 0 && angle > g) || (turn == 1 && angle < g))
            afterNext = link;
        if (afterNext == link)
            confirmed = true;
    }
    direction = confirmed ? turn : -1;
}

} // namespace corvantia::interpreter
