/*
 * Searches for a cheap order of one group's objects by repeated random insertion. FindBestSequence
 * restarts TryRandomOrder several times and keeps the cheapest result; each try draws an order,
 * and BuildSequence starts from its two ends and lets InsertObject place the rest one by one. In
 * vector mode without merged colours the Predecessors and Successors relations limit the places,
 * so FindOverlaps has to fill them beforehand. CurrentSequence and the visit stamps on the objects
 * are shared and overwritten by each try.
 */
#include "sequencing/Resequencer.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

using CWFObject = CWFResequencer::CWFObject;
using CStitchObject = CWFResequencer::CStitchObject;

/// Up to this many records of the whole call, a group's search makes fewer restarts.
constexpr std::size_t kFewRecords = 20;
constexpr int kFewRestarts = 3;
constexpr int kRestarts = 5;
/// The cost of the first visit of a tour that starts and ends at one object.
constexpr double kClosedTourCost = 0.01;
/// A connection whose two ends lie this close needs no visit of its own.
constexpr double kPassThroughMinimum = 5.0;
/// Marks an object whose last visit was found while marking the final visits.
constexpr int kFinalMark = -1000;

/// The distances that a search from the node computed: A from the entry node, else B.
const CWFResequencer::DistanceArray& DistancesFrom(const CWFObject* object, const CWFResequencer::CNodes* node,
    const CWFResequencer::DistanceArray& a, const CWFResequencer::DistanceArray& b)
{
    return node == object->EntryNode ? a : b;
}

} // namespace

// The arguments first and last are object numbers, or -1 for a free end. Objects must hold at
// least GroupObjectCount entries, because the drawn numbers index it.
void CWFResequencer::FindBestSequence(int first, int last)
{
    BestSequence.clear();
    const int n = GroupObjectCount;
    if (n <= 0 || Objects.empty())
        return;
    // A single object needs no connection, so its one visit is also its final one.
    if (n == 1) {
        CWFObject* only = Objects.front().get();
        CStitchObject visit;
        visit.Final = 1;
        visit.WFObject = only;
        visit.Start = only->Start;
        visit.End = only->End;
        BestSequence.push_back(visit);
        return;
    }
    NumberObjects();
    // Seeding anew for each call makes equal input give an equal sequence.
    m_random.Seed(kResequenceSeed);
    double best = DBL_MAX;
    const int restarts = Outlines.size() <= kFewRecords ? kFewRestarts : kRestarts;
    for (int i = 0; i < restarts; ++i) {
        const double cost = TryRandomOrder(i, first, last);
        // On a tie the earlier try stays. The sequence is copied because the next try clears
        // CurrentSequence.
        if (cost < best) {
            best = cost;
            BestSequence = CurrentSequence;
        }
    }
}

// Draws a random order with the given ends fixed. With n = 5, first = 1 and last = 3, the draws 2,
// 0, 0 give the order 1, 2, 4, 0, 3.
double CWFResequencer::TryRandomOrder(int /*restart*/, int first, int last)
{
    if (Objects.empty())
        return 0.0;
    const int n = GroupObjectCount;
    std::vector<int> order(n, -1);
    RandomDraws.assign(n, 0);
    int fixed = 0;
    if (first >= 0) {
        order[0] = first;
        ++fixed;
    }
    if (last >= 0) {
        order[n - 1] = last;
        ++fixed;
    }
    // A tour that returns to its first object gives the last slot back to the free objects. The
    // object is added once more at the end, so the order then has n + 1 entries.
    if (first >= 0 && first == last) {
        order[n - 1] = -1;
        --fixed;
    }
    const int free = n - fixed;
    for (int j = 0; j < free; ++j)
        RandomDraws[j] = m_random.Next() % (free - j);
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    for (int j = 0; j < free; ++j) {
        int skip = RandomDraws[j];
        int slot = 0;
        for (; slot < n; ++slot)
            if (order[slot] == -1 && skip-- == 0)
                break;
        int value = j;
        // Turns the running number into an object number by stepping over the fixed ones: with 1
        // and 3 fixed, 0, 1, 2 become 0, 2, 4. The low test must come first because the high one
        // compares the shifted value. Equal ends are stepped over only once.
        if (low != -1 && value >= low)
            ++value;
        if (high != -1 && first != last && value >= high)
            ++value;
        order[slot] = value;
    }
    if (first >= 0 && first == last)
        order.push_back(last);
    return BuildSequence(first, last, order);
}

// Starts with the two ends of the order joined directly, inserts the others in the given order,
// and returns the sum of the connection costs.
double CWFResequencer::BuildSequence(int first, int last, const std::vector<int>& given)
{
    CurrentSequence.clear();
    std::vector<int> order = given;
    std::vector<CWFObject*> byIndex;
    for (auto& object : Objects) {
        object->VisitStamp = 0;
        byIndex.push_back(object.get());
    }
    if (order.empty())
        return 0.0;
    // Puts the two ends the right way round if the last object has to come before the first.
    if (VectorMode && !MergeColours && byIndex[order.front()]->Predecessors.Contains(byIndex[order.back()]))
        std::swap(order.front(), order.back());

    CWFObject* f = byIndex[order.front()];
    CWFObject* l = byIndex[order.back()];
    DistanceArray a;
    DistanceArray b;
    ShortestPaths(f->EntryNode, 1, a);
    int pass = 2;
    // Without an exit node b stays empty, which DistanceAt reads as unreachable.
    if (f->ExitNode)
        ShortestPaths(f->ExitNode, pass++, b);

    int choice = 0;
    double lowest = DBL_MAX;
    for (int k = 0; k < 4; ++k) {
        // The upper bit of k reverses the first object and the lower bit the last, so k = 2 means
        // only the first is reversed. Reversals that are not allowed come back as DBL_MAX, and on
        // a tie the lower k stays.
        const double c = ConnectionCost(f, l, k >> 1, k & 1, a, b, nullptr, nullptr, false);
        if (k == 0 || c < lowest) {
            lowest = c;
            choice = k;
        }
    }
    const bool rf = (choice >> 1) != 0;
    const bool rl = (choice & 1) != 0;
    CNodes* p = nullptr;
    CNodes* q = nullptr;
    CStitchObject head;
    head.WFObject = f;
    head.Start = f->Start;
    head.End = f->End;
    head.Reversed = rf;
    head.Cost = ConnectionCost(f, l, rf, rl, a, b, &p, &q, false);
    CStitchObject tail;
    tail.WFObject = l;
    tail.Start = l->Start;
    tail.End = l->End;
    tail.Reversed = rl;
    // Both nodes belong to one object when the tour is closed, so there is no path to trace.
    if (p && q && p->Owner == q->Owner) {
        head.Cost = kClosedTourCost;
        head.End = f->Start;
        tail.Start = l->End;
    } else {
        TracePath(p, q, DistancesFrom(f, p, a, b), head.Edges, false);
        if (!head.Edges.empty()) {
            // The edges of a visit run from its own object to the next one, so the front edge
            // gives the point where this object is left and the back edge the point where the next
            // is reached.
            head.End = head.Edges.front()->GetEndPoint(f);
            tail.Start = head.Edges.back()->GetEndPoint(l);
        }
    }
    CurrentSequence.push_back(head);
    CurrentSequence.push_back(tail);

    // InsertObject overwrites a and b with searches from the new object and moves pass on, so that
    // each search has its own stamp.
    for (std::size_t j = 1; j + 1 < order.size(); ++j)
        InsertObject(byIndex[order[j]], CurrentSequence, a, b, pass, first, last);

    double total = 0.0;
    for (CStitchObject& visit : CurrentSequence) {
        // The total is taken before ExpandPaths, so the visits added there do not raise it.
        total += visit.Cost;
        if (visit.WFObject->TypeCode == kWalkCode) {
            // A walk is left and entered at its own ends, whatever points the path edges gave.
            visit.Start = visit.Reversed ? visit.WFObject->End : visit.WFObject->Start;
            visit.End = visit.Reversed ? visit.WFObject->Start : visit.WFObject->End;
        }
    }
    ExpandPaths(CurrentSequence);

    for (auto it = CurrentSequence.begin(); it != CurrentSequence.end();) {
        auto next = std::next(it);
        if (next != CurrentSequence.end() && next->WFObject == it->WFObject) {
            // Joins neighbouring visits of the same object into one. The iterator stays put after
            // a merge, so three in a row also become one.
            it->End = next->End;
            CurrentSequence.erase(next);
        } else {
            it = next;
        }
    }
    // Going backwards, the first visit met of each object is its last, and it alone becomes final.
    // An object with LaterGroup set gets no final visit here. The mark goes when the next
    // BuildSequence resets the stamps.
    for (auto it = CurrentSequence.rbegin(); it != CurrentSequence.rend(); ++it) {
        it->Final = 0;
        if (it->WFObject->VisitStamp != kFinalMark && !it->WFObject->LaterGroup) {
            it->Final = 1;
            it->WFObject->VisitStamp = kFinalMark;
        }
    }
    return total;
}

// Places x where it adds the least cost: before the head, between two visits or after the tail.
// The searches start at x alone, and links that arrive at x are priced by flipping the walks.
// Checking only the objects in the sequence is enough for the constraints because FindOverlaps has
// closed the relations.
void CWFResequencer::InsertObject(
    CWFObject* x, Sequence& sequence, DistanceArray& a, DistanceArray& b, int& pass, int first, int last)
{
    const bool constrained = x->FirstObject() && VectorMode && !MergeColours;
    CStitchObject visit;
    visit.WFObject = x;
    visit.Start = x->Start;
    visit.End = x->End;
    ShortestPaths(x->EntryNode, pass++, a);
    if (x->ExitNode)
        ShortestPaths(x->ExitNode, pass++, b);
    auto cost = [&](bool xReversed, const CStitchObject& other, bool flip) {
        return ConnectionCost(x, other.WFObject, xReversed, other.Reversed, a, b, nullptr, nullptr, flip);
    };

    // The best place: before `place` (end() for the tail), with X's direction.
    auto place = sequence.begin();
    const CStitchObject& headVisit = sequence.front();
    double front = cost(false, headVisit, false);
    bool direction = false;
    if (const double reversed = cost(true, headVisit, false); reversed < front) {
        front = reversed;
        direction = true;
    }
    // If the head must follow x, no place behind it is allowed and the search below is left out.
    bool stopped = constrained && x->Successors.Contains(headVisit.WFObject);
    if (first >= 0 || (constrained && x->Predecessors.Contains(headVisit.WFObject)))
        front = DBL_MAX;
    double best = front;

    if (!stopped) {
        for (auto p = sequence.begin(); std::next(p) != sequence.end(); ++p) {
            const auto n = std::next(p);
            const double i = cost(false, *n, false);
            const double h = cost(false, *p, true);
            const double g = cost(true, *n, false);
            const double f = cost(true, *p, true);
            const bool turned = f + g < h + i;
            // The detour is the cost of the two new links less the one they replace: with links of
            // 4 and 5 in place of one of 6, x adds 3. Both links use the same direction of x,
            // hence the two sums.
            const double j = (turned ? f + g : h + i) - p->Cost;
            if (constrained && x->Predecessors.Contains(p->WFObject))
                best = DBL_MAX;
            if (constrained && x->Successors.Contains(p->WFObject)) {
                // A successor of x at p ends the search, since x must stand before it. The gap
                // just before p was already weighed in the previous step.
                stopped = true;
                break;
            }
            if (j < best) {
                best = j;
                place = n;
                direction = turned;
            }
        }
    }

    // A fixed last object keeps its place, so the spot behind the tail is tried only when last is
    // free.
    if (last < 0) {
        const CStitchObject& tailVisit = sequence.back();
        const double w = cost(false, tailVisit, true);
        const double w1 = cost(true, tailVisit, true);
        bool considered = false;
        double bound = best;
        if (constrained && x->Predecessors.Contains(tailVisit.WFObject)) {
            considered = true;
            // The tail must precede x, so the end is the only place left and the best cost found
            // inside the sequence no longer counts.
            bound = DBL_MAX;
        } else {
            considered = (w < best || w1 < best)
                && (!constrained || (!x->Successors.Contains(tailVisit.WFObject) && !stopped));
        }
        if (considered) {
            const bool turned = w1 < w && w1 < bound;
            if ((turned ? w1 : w) < bound) {
                place = sequence.end();
                direction = turned;
            }
        }
    }

    if (place != sequence.begin()) {
        CStitchObject& previous = *std::prev(place);
        CNodes* xNode = nullptr;
        CNodes* pNode = nullptr;
        // The old cost and path of the previous visit led to the next one and are replaced by the
        // link to x.
        previous.Cost = ConnectionCost(x, previous.WFObject, direction, previous.Reversed, a, b, &xNode, &pNode, true);
        // The search began at x, but the path belongs to the previous visit and must lead from
        // there to x, hence the order from target to source.
        TracePath(xNode, pNode, DistancesFrom(x, xNode, a, b), previous.Edges, true);
        if (!previous.Edges.empty()) {
            previous.End = previous.Edges.front()->GetEndPoint(previous.WFObject);
            visit.Start = previous.Edges.back()->GetEndPoint(x);
        }
    }
    if (place != sequence.end()) {
        CStitchObject& next = *place;
        CNodes* xNode = nullptr;
        CNodes* nNode = nullptr;
        // This link leaves x, so the walks are not flipped and the path already runs in the right
        // order.
        visit.Cost = ConnectionCost(x, next.WFObject, direction, next.Reversed, a, b, &xNode, &nNode, false);
        TracePath(xNode, nNode, DistancesFrom(x, xNode, a, b), visit.Edges, false);
        if (!visit.Edges.empty()) {
            visit.End = visit.Edges.front()->GetEndPoint(x);
            next.Start = visit.Edges.back()->GetEndPoint(next.WFObject);
        }
    }
    visit.Reversed = direction;
    sequence.insert(place, visit);
}

// Turns the path edges of each visit into visits of the objects passed on the way, then clears the
// paths. It relies on iterators and references staying valid while visits are inserted, as in a
// linked list.
void CWFResequencer::ExpandPaths(Sequence& sequence)
{
    auto skipped = [this](const CWFObject* object) {
        // In vector mode, an object that others must follow gets no extra visit on the way.
        return object->FirstObject() && VectorMode && !object->Successors.empty();
    };
    for (auto v = sequence.begin(); v != sequence.end();) {
        const auto following = std::next(v);
        const std::vector<CEdges*>& path = v->Edges;
        // Each new visit goes directly behind v, so taking the edges from last to first leaves
        // them in path order.
        for (std::size_t k = path.size(); k-- > 0;) {
            const CEdges* q = path[k];
            const CEdges* r = k > 0 ? path[k - 1] : nullptr;
            CStitchObject pass;
            // The edge before q on the path shows at which end q is entered; if that is NodeB, q
            // is run from PointB to PointA. Without an earlier edge it runs from A to B.
            const bool arrivesAtB = r && r->Touches(q->NodeB);
            if (q->NodeA->Owner == q->NodeB->Owner) {
                CWFObject* o = q->NodeA->Owner;
                if (skipped(o))
                    continue;
                pass.WFObject = o;
                pass.Start = arrivesAtB ? q->PointB : q->PointA;
                pass.End = arrivesAtB ? q->PointA : q->PointB;
                pass.Cost = q->Cost;
            } else {
                if (!r)
                    continue;
                CWFObject* o = arrivesAtB ? q->NodeB->Owner : q->NodeA->Owner;
                if (skipped(o))
                    continue;
                const CPoint2D s = arrivesAtB ? q->PointB : q->PointA;
                // On the object where r and q meet, the path arrives at t and leaves at s. These
                // may be different points of one object, and a gap of 5 or more becomes a visit
                // from t to s.
                const CPoint2D t = (r->NodeA == q->NodeA || r->NodeA == q->NodeB) ? r->PointA : r->PointB;
                const double distance = s.Distance(t);
                if (distance < kPassThroughMinimum)
                    continue;
                pass.WFObject = o;
                pass.Start = t;
                pass.End = s;
                pass.Cost = distance;
            }
            sequence.insert(std::next(v), pass);
        }
        v->Edges.clear();
        v = following;
    }
}

// Records which objects must keep their present order because they overlap: the one earlier in
// Objects becomes a predecessor of the later. Pairs of walks are never related.
void CWFResequencer::FindOverlaps(int walkAgainstColumn)
{
    for (auto i = Objects.begin(); i != Objects.end(); ++i) {
        for (auto j = std::next(i); j != Objects.end(); ++j) {
            CWFObject* oi = i->get();
            CWFObject* oj = j->get();
            if ((oi->TypeCode == kWalkCode && oj->TypeCode == kWalkCode) || !oi->Bounds.Intersects(oj->Bounds))
                continue;
            bool overlap = false;
            for (const CWFOutlines* e : oi->OutlinesList) {
                for (const CWFOutlines* h : oj->OutlinesList) {
                    if (overlap || !e->Bounds.Intersects(h->Bounds))
                        continue;
                    // With the flag at zero, a walk that comes before a column is ignored; a
                    // column that comes before a walk is still tested.
                    if (!walkAgainstColumn && e->TypeCode == kWalkCode && h->TypeCode == kColumnCode)
                        continue;
                    bool crossed = false;
                    for (const auto& se : e->Segments) {
                        for (const auto& sh : h->Segments) {
                            CPoint2D crossing;
                            double s = 0.0;
                            double t = 0.0;
                            if (SegmentCrossing(se.a, se.b, sh.a, sh.b, crossing, s, t, 0.0)) {
                                crossed = true;
                                break;
                            }
                        }
                        if (crossed)
                            break;
                    }
                    if (crossed) {
                        // Two columns that cross each other do not count as overlapping, and the
                        // containment test is skipped for them too.
                        overlap = !(e->TypeCode == kColumnCode && h->TypeCode == kColumnCode);
                        continue;
                    }
                    auto inside = [](const CWFOutlines* point, const CWFOutlines* area) {
                        if ((area->TypeCode != kFillCode && area->TypeCode != kColumnCode) || point->Segments.empty())
                            return false;
                        // One point decides, because outlines that do not cross lie wholly inside
                        // or outside each other. Fills use the even-odd rule, columns the winding
                        // number.
                        return PointInPolygon(point->Segments.front().a, area->Segments, area->TypeCode == kFillCode);
                    };
                    overlap = inside(e, h) || inside(h, e);
                }
            }
            if (overlap) {
                oi->Successors.Add(oj, 1);
                oj->Predecessors.Add(oi, 1);
            }
        }
    }
    for (auto& object : Objects) {
        // The members are copied first because closing the relation adds entries to the very list
        // being read.
        std::vector<CWFObject*> before;
        for (const auto& entry : object->Predecessors.Entries())
            before.push_back(entry.first);
        for (CWFObject* k : before)
            ClosePredecessors(object.get(), k);
        std::vector<CWFObject*> after;
        for (const auto& entry : object->Successors.Entries())
            after.push_back(entry.first);
        for (CWFObject* k : after)
            CloseSuccessors(object.get(), k);
    }
}

// Adds everything that precedes a member to the owner as well. If A precedes B and B precedes C,
// then C also gets A, with the value -2 where a directly found pair has 1. Entries already present
// are not followed again, which ends the recursion.
void CWFResequencer::ClosePredecessors(CWFObject* owner, CWFObject* member)
{
    const auto entries = member->Predecessors.Entries();
    for (const auto& [further, value] : entries)
        if (owner->Predecessors.Add(further, -2))
            ClosePredecessors(owner, further);
}

void CWFResequencer::CloseSuccessors(CWFObject* owner, CWFObject* member)
{
    const auto entries = member->Successors.Entries();
    for (const auto& [further, value] : entries)
        if (owner->Successors.Add(further, -2))
            CloseSuccessors(owner, further);
}

} // namespace corvantia
