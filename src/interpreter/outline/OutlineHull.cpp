// The convex hull of every outline point, walked over the links of their Delaunay triangulation.
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/outline/VornoiDiagram.h"

namespace corvantia::interpreter {

namespace {

/// A hull edge must turn by more than this from the way back to the previous vertex.
constexpr double kSmallestHullTurn = 0.1;
constexpr double kHullHeader = -1.0;

/// A point that has twins but no links of its own takes theirs, twin by twin, up to the first twin with links.
void BorrowTwinLinks(CDPoint* p)
{
    if (p->m_Twins.empty() || !p->m_Links.empty())
        return;
    for (const CDPoint* twin : p->m_Twins) {
        p->m_Links.insert(p->m_Links.end(), twin->m_Links.begin(), twin->m_Links.end());
        if (!twin->m_Links.empty())
            break;
    }
}

} // namespace

OIOutputStruct* COutlinePoints::GetConvexHull()
{
    OIOutputStruct* head = AppendOutputNode(nullptr, kHullHeader, kHullHeader, OIKind::kOutlineStart);
    CVornoiDiagram diagram;
    diagram.BeginSites();
    m_nPointCount = 0;
    CDPoint* lowest = nullptr;
    ForEachPoint([&](CDPoint* p) {
        diagram.AddSite(p);
        ++m_nPointCount;
        if (!lowest || p->y < lowest->y || (p->y == lowest->y && p->x > lowest->x))
            lowest = p;
    });
    diagram.Compute();
    if (!lowest)
        return head;
    ForEachPoint([](CDPoint* p) {
        p->x *= kPointsToDesign;
        p->y *= kPointsToDesign;
    });
    ForEachPoint([](CDPoint* p) { BorrowTwinLinks(p); });

    OIOutputStruct* tail = head;
    CDPoint previous(*lowest);
    previous.x -= 1.0;
    previous.y -= 1.0;
    CDPoint* current = lowest;
    const CDPoint* lastVertex = nullptr;
    for (int step = 0;; ++step) {
        const bool lastRound = step > 0 && current->IsSamePosition(*lowest);
        tail = AppendOutputNode(tail, current->x, current->y, OIKind::kPoint);
        CDPoint* next = nullptr;
        double best = 0.0;
        for (CDPoint* q : current->m_Links) {
            if (q->IsSamePosition(previous))
                continue;
            const double turn = TurnAngle(*current, previous, *q);
            if (turn > kSmallestHullTurn && (!next || turn < best)) {
                next = q;
                best = turn;
            }
        }
        previous.x = current->x;
        previous.y = current->y;
        bool ends = lastRound;
        if (!next) {
            next = const_cast<CDPoint*>(lastVertex);
            if (!next)
                ends = true;
        }
        lastVertex = current;
        if (ends || step + 1 > m_nPointCount + 1)
            break;
        current = next;
    }
    return head;
}

} // namespace corvantia::interpreter
