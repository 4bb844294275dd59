/*
 * Replaces the junction points in a ring of outline points by copies, then rewires links so that
 * copies and their neighbours point at each other. PrepareJunctions puts the copies into the ring
 * and marks them in m_nOutline; ResolveJunctions reads those marks, so it belongs after it.
 * ResolveJunctions works in passes over one list of junction indices: prune links, separate
 * junctions lying on each other, redirect links to outside points, and finally renumber the ring.
 * Links are matched by position, not by pointer.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>

namespace corvantia::interpreter {

namespace {

// Both marks are negative, so a copy fails the m_nOutline >= 0 test in ResolveJunctions and a link
// that already leads to a copy is not redirected as an outside point.
constexpr int kCopyOnOutline = -2;
constexpr int kCopyOffOutline = -3;
constexpr int kDoubledEdgeMark = 2000000;
constexpr int kKeptCorner = -2;

/// Every link of `from` at `at`'s position becomes `at` itself.
void RetargetLinksAt(CDPoint& from, CDPoint* at)
{
    for (CDPoint*& link : from.m_Links)
        if (link->IsSamePosition(*at))
            link = at;
}

} // namespace

void CColumnInterpreter::PrepareJunctions(int index)
{
    std::size_t k = 0;
    for (CDPoint*& slot : m_aPoints) {
        if (slot->m_nState <= kJunctionState)
            continue;
        // k counts only junctions, so copies are handed out in ring order; when they run out, the
        // remaining junctions stay in the ring as they are.
        if (k >= m_aJunctionCopies.size())
            break;
        // slot refers to the ring entry itself, so the source has to be kept here before the copy
        // overwrites it.
        CDPoint* source = slot;
        CDPoint* copy = m_aJunctionCopies[k++];
        source->m_nSerial = index + kColumnMark;
        slot = copy;
        copy->m_nOutline = source->m_nOutline == -1 ? kCopyOffOutline : kCopyOnOutline;
        copy->m_nCorner = -1;
        copy->m_Links.insert(copy->m_Links.end(), source->m_Links.begin(), source->m_Links.end());
        source->m_Twins.push_back(copy);
        copy->m_Twins.push_back(source);
    }
    ComputeOrientation();
    ComputeArcLengths();
}

void CColumnInterpreter::ResolveJunctions(int index)
{
    ComputeOrientation();
    const int n = RingSize();
    std::vector<int> junctions;
    for (int i = 0; i < n; ++i)
        if (Ring(i).m_nState > kJunctionState)
            junctions.push_back(i);
    const auto next = [&](int i) {
        StepIndex(i, 1);
        return i;
    };
    const auto prev = [&](int i) {
        StepIndex(i, -1);
        return i;
    };

    // Links that leave the piece on the outer side of a junction are dropped.
    for (const int j : junctions) {
        CDPoint& p = Ring(j);
        int first = next(j), second = prev(j);
        // The allowed angle runs from first to second, so the neighbours trade places with the
        // ring's direction; ComputeOrientation has to come before this.
        if (m_bClockwise)
            std::swap(first, second);
        const double limit = TurnAngle(p, Ring(first), Ring(second));
        // A link to either neighbour's position stays whatever its angle, so rounding in the
        // angles cannot cut the ring's own edges.
        std::erase_if(p.m_Links, [&](const CDPoint* link) {
            return TurnAngle(p, Ring(first), *link) > limit && link->IsOtherPosition(Ring(first))
                && link->IsOtherPosition(Ring(second));
        });
    }

    // Two junctions at one place whose next points meet too: each keeps to its own neighbour.
    const auto relink = [&](int i, int k, int m) {
        RetargetLinksAt(Ring(i), &Ring(k));
        RetargetLinksAt(Ring(k), &Ring(i));
        if (Ring(k).m_nOutline == kCopyOffOutline) {
            RetargetLinksAt(Ring(k), &Ring(m));
            RetargetLinksAt(Ring(m), &Ring(k));
        }
    };
    for (std::size_t bi = 0; bi < junctions.size(); ++bi) {
        for (std::size_t ci = bi + 1; ci < junctions.size(); ++ci) {
            const int b = junctions[bi], c = junctions[ci];
            if (Ring(b).m_nSerial <= -1000000 || Ring(b).IsOtherPosition(Ring(c)))
                continue;
            const int nb = next(b), nnb = next(nb);
            int a = next(c), aa = next(a);
            // The second junction may run along the shared edge the other way round, so its
            // previous point is tried when its next one lies elsewhere.
            if (Ring(a).IsOtherPosition(Ring(nb))) {
                a = prev(c);
                aa = prev(a);
            }
            if (Ring(nb).IsOtherPosition(Ring(a)))
                continue;
            relink(b, nb, nnb);
            relink(c, a, aa);
            Ring(c).m_nState += kDoubledEdgeMark;
            Ring(a).m_nState += kDoubledEdgeMark;
            if (Ring(a).m_nOutline == kCopyOffOutline)
                Ring(aa).m_nState += kDoubledEdgeMark;
        }
    }

    // Links of a junction copy to points outside the piece are turned towards the piece's own points.
    for (const int j : junctions) {
        CDPoint* pj = &Ring(j);
        for (CDPoint*& link : pj->m_Links) {
            CDPoint* l = link;
            if (l->m_nState > kJunctionState && l->m_nOutline >= 0) {
                std::vector<CDPoint*> gathered;
                for (const int g : junctions)
                    if (Ring(g).IsSamePosition(*l))
                        gathered.push_back(&Ring(g));
                if (gathered.empty())
                    continue;
                CDPoint* chosen = gathered.front();
                for (CDPoint* g : gathered)
                    if (g->m_nFlags == pj->m_nFlags)
                        chosen = g;
                // The last junction with pj's flags is tried first, or the first one gathered if
                // none has them, then all in ring order.
                std::vector<CDPoint*> order{chosen};
                order.insert(order.end(), gathered.begin(), gathered.end());
                for (CDPoint* candidate : order) {
                    bool found = false;
                    for (CDPoint*& back : candidate->m_Links)
                        if (back->IsSamePosition(*pj)) {
                            back = pj;
                            found = true;
                        }
                    // Only a candidate that links back to pj's position is taken, so that the
                    // connection holds in both directions; without one the old link stays.
                    if (found) {
                        link = candidate;
                        break;
                    }
                }
            } else if (l->m_nState < kJunctionState && l->m_nOutline != -1) {
                RetargetLinksAt(*l, pj);
            }
        }
    }

    for (int j = 0; j < n; ++j) {
        CDPoint& p = Ring(j);
        if (p.m_nCorner != kKeptCorner)
            p.m_nCorner = -1;
        // Renumbering comes last because the pair search above still reads the old m_nSerial.
        p.m_nSerial = (index + 1) * kColumnMark + j;
    }
}

} // namespace corvantia::interpreter
