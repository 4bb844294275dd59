/*
 * Builds the graph of nodes and edges over which travel between and through the objects can run.
 * BuildGraph drives it: each object gets its own nodes and is joined to the later objects by
 * ConnectPair, and in letter mode (normal is zero) column nodes then move onto centre lines. Nodes
 * are numbered after that, and last come the edges inside objects. ObjectNodes and ObjectEdges are
 * indexed by an object's Index, which must equal its place in Objects, so NumberObjects has to run
 * again whenever that list changes.
 */
#include "sequencing/Resequencer.h"

#include "objects/core/Outlines.h"
#include "sequencing/SequencingSupport.h"

#include <algorithm>

namespace corvantia {

namespace {

using CNodes = CWFResequencer::CNodes;
using CEdges = CWFResequencer::CEdges;
using CWFObject = CWFResequencer::CWFObject;

/// An existing node serves a contact place this close to it.
constexpr double kNodeReuseDistance = 20.0;
/// In letter mode objects this close count as touching.
constexpr double kLetterTouchDistance = 2.0;
/// An edge of a letter column's thread is always this cheap.
constexpr double kThreadEdgeCost = 0.01;

bool IsOpen(const CWFObject& object)
{
    return CWFResequencer::IsRunLike(object.TypeCode);
}

/// The segments by which the graph sees an object: an open object's chord, or its outline.
CWFResequencer::SegmentArray GraphSegments(const CWFObject& object)
{
    if (IsOpen(object))
        return {{object.Start, object.End}};
    return object.Segments;
}

/// The nearest-approach candidates of a pair of objects: pair 0 from the first ends of segments, pair 1 from
/// the second ends.
struct Approach {
    // DBL_MAX marks a pair for which no candidate was found; its points then carry no meaning.
    double distance[2] = {DBL_MAX, DBL_MAX};
    CPoint2D onI[2];
    CPoint2D onJ[2];
};

// Only ends measured against a closed object's segments count. For an open and a closed object,
// pair 0 therefore belongs to the open one's Start and pair 1 to its End. For two open objects
// nothing is measured and both distances stay DBL_MAX; ConnectPair deals with that case before it
// would call this.
Approach ClosestApproach(const CWFObject& i, const CWFObject& j)
{
    Approach approach;
    const bool iClosed = !IsOpen(i);
    const bool jClosed = !IsOpen(j);
    const auto si = GraphSegments(i);
    const auto sj = GraphSegments(j);
    for (const auto& a : si) {
        for (const auto& b : sj) {
            for (int k = 0; k < 2; ++k) {
                const CPoint2D jEnd = k == 0 ? b.a : b.b;
                const CPoint2D iEnd = k == 0 ? a.a : a.b;
                CPoint2D nearest;
                if (iClosed) {
                    const double d = CWFResequencer::DistanceToSegment(a.a, a.b, jEnd, nearest, nullptr);
                    // The distance and both points change together, so they describe the same
                    // candidate; of equally near candidates the first one found stays.
                    if (d < approach.distance[k]) {
                        approach.distance[k] = d;
                        approach.onI[k] = nearest;
                        approach.onJ[k] = jEnd;
                    }
                }
                if (jClosed) {
                    const double d = CWFResequencer::DistanceToSegment(b.a, b.b, iEnd, nearest, nullptr);
                    if (d < approach.distance[k]) {
                        approach.distance[k] = d;
                        approach.onI[k] = iEnd;
                        approach.onJ[k] = nearest;
                    }
                }
            }
        }
    }
    return approach;
}

/// The midpoints of the first and of the last rung of a column's rails; false without rail points.
bool ColumnEndMidpoints(const COutlines* column, CPoint2D& first, CPoint2D& last)
{
    if (!column || column->m_outlinePts1.empty() || column->m_outlinePts2.empty())
        return false;
    // Rails that begin at (0, 0) and (0, 10) give (0, 5) as the first midpoint.
    first = (column->m_outlinePts1.front().GetPoint() + column->m_outlinePts2.front().GetPoint()) * 0.5;
    last = (column->m_outlinePts1.back().GetPoint() + column->m_outlinePts2.back().GetPoint()) * 0.5;
    return true;
}

/// Whether the point, rounded to whole units, lies on the object (its bounds and its region).
bool OutlineHit(COutlines* object, const CPoint2D& point)
{
    return object->HitTestPoint(RoundedPoint(point)) != 0;
}

} // namespace

void CWFResequencer::NumberObjects()
{
    int index = 0;
    for (auto& object : Objects)
        object->Index = index++;
}

/// The node of the object's list within reach of the point, or a new one there.
static CNodes* NodeForPoint(CWFResequencer& r, CWFObject* object, const CPoint2D& point,
    const std::vector<CNodes*>& taken, CNodes* (*create)(CWFResequencer&, CWFObject*, const CPoint2D&))
{
    CNodes* best = nullptr;
    // The search starts at the limit and compares strictly. With nodes 12 and 7 units away it
    // takes the second; a node exactly 20 away is not reused. A hub, placed at DBL_MAX, is never
    // near enough to be picked.
    double bestDistance = kNodeReuseDistance;
    for (CNodes* node : r.ObjectNodes[object->Index]) {
        // Skipping taken nodes keeps the two ends of a short open object apart; otherwise both
        // could fall on the same node.
        if (std::find(taken.begin(), taken.end(), node) != taken.end())
            continue;
        const double d = node->Position.Distance(point);
        if (d < bestDistance) {
            bestDistance = d;
            best = node;
        }
    }
    return best ? best : create(r, object, point);
}

// Two open objects meet at their ends, two closed ones where their outlines cross, and the
// remaining pairs at their nearest approach. Both objects need a valid Index, and ObjectNodes and
// ObjectEdges must already have their full size, as BuildGraph arranges.
void CWFResequencer::ConnectPair(CWFObject* a, CWFObject* b, int normal)
{
    const int i = a->Index;
    const int j = b->Index;
    const bool aOpen = IsOpen(*a);
    const bool bOpen = IsOpen(*b);

    auto create = [](CWFResequencer& r, CWFObject* owner, const CPoint2D& p) {
        CNodes* node = r.NewNode(owner, p);
        r.ObjectNodes[owner->Index].push_back(node);
        ++r.NodeCount;
        return node;
    };
    auto join = [&](CNodes* na, CNodes* nb, int penalised, const CPoint2D& pa, const CPoint2D& pb) {
        // The edge receives the true contact places as well as the nodes, since a reused node can
        // lie almost 20 units away from them.
        CEdges* edge = NewEdge(na, nb, penalised, pa, pb);
        ObjectEdges[i][j].push_back(edge);
    };

    if (aOpen && bOpen) {
        // The later object has no nodes of its own yet: its ends take theirs as any contact place does.
        auto ends = [&](CWFObject* o) {
            std::vector<CNodes*> taken;
            for (const CPoint2D& end : {o->Start, o->End})
                taken.push_back(NodeForPoint(*this, o, end, taken, create));
            return taken;
        };
        // Each end of one object is joined to each end of the other, which makes four edges. In
        // letter mode two open objects get no edge here.
        if (normal) {
            const std::vector<CNodes*> endsA = ends(a);
            const std::vector<CNodes*> endsB = ends(b);
            const CPoint2D pointsA[] = {a->Start, a->End};
            const CPoint2D pointsB[] = {b->Start, b->End};
            for (std::size_t ka = 0; ka < endsA.size(); ++ka)
                for (std::size_t kb = 0; kb < endsB.size(); ++kb)
                    join(endsA[ka], endsB[kb], 1, pointsA[ka], pointsB[kb]);
        }
        // The mirrored entry holds the same edge pointers, so a lookup in either order finds them.
        // It is a copy of the list and must follow the last join, or later edges would show in one
        // order only.
        ObjectEdges[j][i] = ObjectEdges[i][j];
        return;
    }

    std::vector<CPoint2D> crossings;
    if (!aOpen && !bOpen) {
        for (const auto& sa : a->Segments) {
            for (const auto& sb : b->Segments) {
                CPoint2D crossing;
                double s = 0.0;
                double t = 0.0;
                if (SegmentCrossing(sa.a, sa.b, sb.a, sb.b, crossing, s, t, 0.0))
                    crossings.push_back(crossing);
            }
        }
    }
    // In letter mode two crossing columns should meet at one place: the first end midpoint that
    // lies on the other column replaces all the crossings. The ends of b are tried on a before the
    // ends of a on b. If none hits, every crossing stays a contact.
    if (!normal && !LibraryRules && !crossings.empty() && a->TypeCode == kColumnCode && b->TypeCode == kColumnCode) {
        CPoint2D a1, a2, b1, b2;
        COutlines* da = a->FirstObject();
        COutlines* db = b->FirstObject();
        if (ColumnEndMidpoints(da, a1, a2) && ColumnEndMidpoints(db, b1, b2)) {
            for (const auto& [point, target] : {std::pair{b1, da}, {b2, da}, {a1, db}, {a2, db}}) {
                if (OutlineHit(target, point)) {
                    crossings = {point};
                    break;
                }
            }
        }
    }

    const int penalised = normal ? 1 : 0;
    auto connect
        = [&](const CPoint2D& onA, const CPoint2D& onB, std::vector<CNodes*>& takenA, std::vector<CNodes*>& takenB) {
              CNodes* na = NodeForPoint(*this, a, onA, takenA, create);
              CNodes* nb = NodeForPoint(*this, b, onB, takenB, create);
              takenA.push_back(na);
              takenB.push_back(nb);
              join(na, nb, penalised, onA, onB);
          };

    if (!crossings.empty()) {
        for (const CPoint2D& crossing : crossings) {
            // Each crossing starts with empty lists, so it may reuse nodes of an earlier one: of
            // two crossings 15 units apart, the second can take the nodes made for the first.
            std::vector<CNodes*> takenA, takenB;
            connect(crossing, crossing, takenA, takenB);
        }
    } else {
        const Approach approach = ClosestApproach(*a, *b);
        const double nearest = std::min(approach.distance[0], approach.distance[1]);
        // The library joins every two objects of a letter through their nearest points, however far apart.
        if (normal || nearest < kLetterTouchDistance || LibraryRules) {
            std::vector<CNodes*> takenA, takenB;
            if (!aOpen && !bOpen) {
                // Two closed objects get a single edge, at the nearer of the two pairs; pair 0
                // wins a tie.
                const int k = approach.distance[1] < approach.distance[0] ? 1 : 0;
                connect(approach.onI[k], approach.onJ[k], takenA, takenB);
            } else {
                // Here each end of the open object gets its own edge. The taken lists are shared
                // by both rounds, so the second pair cannot land on the nodes of the first even
                // when the places are close. A pair still at DBL_MAX makes no edge.
                for (int k = 0; k < 2; ++k)
                    if (approach.distance[k] < DBL_MAX)
                        connect(approach.onI[k], approach.onJ[k], takenA, takenB);
            }
        }
    }
    ObjectEdges[j][i] = ObjectEdges[i][j];
}

// Gives each letter column with rail points a centre line and moves its nodes onto it. It must
// follow the last ConnectPair, because node reuse there goes by the nodes' distance from the
// contact places, which this changes.
void CWFResequencer::BuildCentreLines()
{
    for (auto& object : Objects) {
        if (object->TypeCode != kColumnCode || object->OutlinesList.empty())
            continue;
        CWFOutlines* record = object->OutlinesList.front();
        const COutlines* column = record->Object;
        if (!column || column->m_outlinePts1.empty() || column->m_outlinePts2.empty())
            continue;
        const CMeasuredPath first = MeasuredPathOf(column->m_outlinePts1);
        const CMeasuredPath second = MeasuredPathOf(column->m_outlinePts2);
        auto centre = std::make_unique<CMeasuredPath>();
        // A negative result means that no blend could be built. The longer rail then stands in,
        // each point moved halfway to the first point of the shorter one: (10, 0) with a shorter
        // rail starting at (0, 4) becomes (5, 2). Rails of equal length use the first.
        if (centre->BuildBlend(first, second, PairsRailsBySections(*column)) < 0.0) {
            const bool firstLonger = first.GetTotalLength() >= second.GetTotalLength();
            const DigitizePtArray& longer = firstLonger ? column->m_outlinePts1 : column->m_outlinePts2;
            const CPoint2D towards = (firstLonger ? column->m_outlinePts2 : column->m_outlinePts1).front().GetPoint();
            std::vector<TypedPoint> moved;
            for (const DigitizePt& p : longer)
                moved.push_back({(p.GetPoint() + towards) * 0.5, p.GetKind()});
            centre->Build(moved, false);
        }
        if (centre->GetPointCount() == 0)
            continue;
        for (CNodes* node : ObjectNodes[object->Index]) {
            if (node->IsVirtual)
                continue;
            int section = 0;
            double fraction = 0.0;
            node->Position = centre->PointAt(node->Position, section, fraction, false);
            // The fraction along the centre line is kept because ThreadColumn later orders the
            // column's nodes by it.
            node->PathPosition = static_cast<float>(fraction);
        }
        record->Path = std::move(centre);
    }
}

// For each edge that leads to an object with a centre line, adds a second way in: a new node where
// the near node projects onto that line, joined to the near node. It needs the paths stored by
// BuildCentreLines; objects without one are passed over as targets.
void CWFResequencer::ProjectConnections()
{
    const auto defined = [](const CNodes* node) { return node->Position.x != DBL_MAX || node->Position.y != DBL_MAX; };
    for (auto& object : Objects) {
        std::vector<CNodes*>& list = ObjectNodes[object->Index];
        // Nodes that earlier objects added to this one's list are handled in their turn, through their new edge.
        for (std::size_t k = 0; k < list.size(); ++k) {
            CNodes* node = list[k];
            // The edges are copied because NewEdge below attaches another edge to this same node,
            // which would disturb a loop over the live list.
            const std::vector<CEdges*> edges = node->Edges;
            for (CEdges* edge : edges) {
                CNodes* other = edge->OtherNode(node);
                if (other->Owner == node->Owner || !defined(node) || !defined(other))
                    continue;
                const CWFOutlines* record
                    = other->Owner->OutlinesList.empty() ? nullptr : other->Owner->OutlinesList.front();
                if (!record || !record->Path || record->Path->GetPointCount() == 0)
                    continue;
                int section = 0;
                double fraction = 0.0;
                const CPoint2D projected = record->Path->PointAt(node->Position, section, fraction, false);
                CNodes* added = NewNode(other->Owner, projected);
                added->PathPosition = static_cast<float>(fraction);
                ObjectNodes[other->Owner->Index].push_back(added);
                ++NodeCount;
                CEdges* joined = NewEdge(node, added, 0, node->Position, projected);
                // The new edge takes over the old cost before that is doubled: a cost of 6 gives a
                // new edge of 6 and leaves the old one at 12. If the old edge is met again from
                // its other end, it hands on 12 and rises to 24.
                joined->Cost = edge->Cost;
                edge->Cost *= 2.0;
            }
        }
    }
}

// Joins every two nodes of the object directly, so 4 nodes get 6 edges. Edges at EntryNode are set
// to the fixed kHubCost whatever the distance; the rest are penalised unless TravelThroughObjects
// is set.
void CWFResequencer::AddInnerEdges(CWFObject* object)
{
    const std::vector<CNodes*>& nodes = ObjectNodes[object->Index];
    const int penalised = TravelThroughObjects ? 0 : 1;
    for (std::size_t p = 0; p < nodes.size(); ++p) {
        for (std::size_t q = p + 1; q < nodes.size(); ++q) {
            CNodes* a = nodes[p];
            CNodes* b = nodes[q];
            const bool hub = a == object->EntryNode || b == object->EntryNode;
            // The hub has no place of its own; its edges take the other node's place for both ends.
            const CPoint2D pa = a->IsVirtual ? b->Position : a->Position;
            const CPoint2D pb = b->IsVirtual ? a->Position : b->Position;
            CEdges* edge = NewEdge(a, b, hub ? 0 : penalised, pa, pb);
            if (hub)
                edge->Cost = kHubCost;
        }
    }
}

// Turns a letter column's nodes into a chain along its centre line, in place of the all-to-all
// edges of AddInnerEdges. The hub is left out. It runs after the nodes are numbered, and after all
// connections exist, since it compares their costs.
void CWFResequencer::ThreadColumn(CWFObject* column)
{
    CWFOutlines* record = column->OutlinesList.empty() ? nullptr : column->OutlinesList.front();
    const CMeasuredPath* centre = record ? record->Path.get() : nullptr;
    std::vector<CNodes*> thread;
    for (CNodes* node : ObjectNodes[column->Index]) {
        if (node->IsVirtual)
            continue;
        node->Stamp = kThreadStamp;
        thread.push_back(node);
    }

    // Only the cheapest connection to each neighbouring object stays linked.
    std::vector<std::pair<CWFObject*, CEdges*>> cheapest;
    for (CNodes* node : thread) {
        for (CEdges* edge : node->Edges) {
            CWFObject* other = edge->OtherNode(node)->Owner;
            if (other == column)
                continue;
            auto found = std::find_if(
                cheapest.begin(), cheapest.end(), [other](const auto& entry) { return entry.first == other; });
            if (found == cheapest.end())
                cheapest.emplace_back(other, edge);
            else if (edge->Cost < found->second->Cost)
                found->second = edge;
        }
    }
    for (CNodes* node : thread) {
        // The edges to drop are collected first, because RemoveEdge changes the list being walked.
        // Both end nodes must let go of an edge, or the neighbour could still lead into the column
        // through it.
        std::vector<CEdges*> unlink;
        for (CEdges* edge : node->Edges) {
            CWFObject* other = edge->OtherNode(node)->Owner;
            if (other == column)
                continue;
            auto found = std::find_if(
                cheapest.begin(), cheapest.end(), [other](const auto& entry) { return entry.first == other; });
            if (found != cheapest.end() && found->second != edge)
                unlink.push_back(edge);
        }
        for (CEdges* edge : unlink) {
            edge->NodeA->RemoveEdge(edge);
            edge->NodeB->RemoveEdge(edge);
        }
    }

    std::stable_sort(thread.begin(), thread.end(),
        [](const CNodes* a, const CNodes* b) { return a->PathPosition < b->PathPosition; });
    // A node that has lost all its edges leaves the thread but stays in ObjectNodes and Nodes; the
    // negative stamp tells it from the threaded ones.
    std::erase_if(thread, [](CNodes* node) {
        if (!node->Edges.empty())
            return false;
        node->Stamp = -kThreadStamp;
        return true;
    });

    if (centre && centre->GetPointCount() > 0) {
        auto addEnd = [&](int vertex, float position, bool front) {
            CNodes* node = NewNode(column, centre->GetPoint(vertex));
            node->PathPosition = position;
            node->Stamp = kThreadStamp;
            // BuildGraph has already numbered the nodes, so a late one takes the next number and
            // goes to the end of Nodes. This keeps each Index equal to the node's position there
            // and NodeCount equal to the size.
            node->Index = NodeCount++;
            ObjectNodes[column->Index].push_back(node);
            Nodes.push_back(node);
            thread.insert(front ? thread.begin() : thread.end(), node);
        };
        // The front is settled first: afterwards the thread cannot be empty, so reading its back
        // is valid. A column without any connection thus still gets a thread from 0 to 1.
        if (thread.empty() || thread.front()->PathPosition != 0.0F)
            addEnd(0, 0.0F, true);
        if (thread.back()->PathPosition != 1.0F)
            addEnd(centre->GetPointCount() - 1, 1.0F, false);
    }
    // With nodes at 0.25 and 0.6 the thread reads 0, 0.25, 0.6, 1 and gets three edges, so its
    // whole length costs 0.03.
    for (std::size_t k = 1; k < thread.size(); ++k) {
        CEdges* edge = NewEdge(thread[k - 1], thread[k], 0, thread[k - 1]->Position, thread[k]->Position);
        edge->Cost = kThreadEdgeCost;
    }
    column->Nodes = std::move(thread);
}

void CWFResequencer::BuildGraph(int normal)
{
    const std::size_t count = Objects.size();
    ObjectNodes.assign(count, {});
    NodeCount = 0;
    ObjectEdges.assign(count, std::vector<std::vector<CEdges*>>(count));

    std::vector<CWFObject*> byIndex;
    for (auto& object : Objects)
        byIndex.push_back(object.get());
    for (std::size_t i = 0; i < count; ++i) {
        CWFObject* o = byIndex[i];
        std::vector<CNodes*>& list = ObjectNodes[o->Index];
        if (IsOpen(*o)) {
            // ConnectPair may already have made nodes at this object's ends while handling earlier
            // objects, so a node at exactly this position is used again. An object whose Start
            // equals its End has one node as both entry and exit.
            auto nodeAt = [&](const CPoint2D& p) {
                CNodes* same = nullptr;
                for (CNodes* node : list)
                    if (node->Position == p)
                        same = node;
                if (same)
                    return same;
                CNodes* node = NewNode(o, p);
                list.push_back(node);
                ++NodeCount;
                return node;
            };
            o->EntryNode = nodeAt(o->Start);
            o->ExitNode = nodeAt(o->End);
        } else {
            // A closed object has no fixed entry, so a virtual node stands for the object as a
            // whole. Its DBL_MAX position marks it as having no place, which ProjectConnections
            // checks for.
            CNodes* hub = NewNode(o, CPoint2D(DBL_MAX, DBL_MAX));
            hub->IsVirtual = 1;
            list.push_back(hub);
            ++NodeCount;
            o->EntryNode = hub;
            o->ExitNode = nullptr;
        }
        // Starting at i + 1 handles each pair once, with the earlier object first and its own
        // nodes already in place.
        for (std::size_t j = i + 1; j < count; ++j)
            ConnectPair(o, byIndex[j], normal);
    }

    if (!normal)
        BuildCentreLines();
    if (!normal && LibraryRules)
        ProjectConnections();

    // Numbering waits until projection has added its nodes, and runs object by object without
    // gaps.
    Nodes.clear();
    for (const auto& list : ObjectNodes)
        for (CNodes* node : list) {
            node->Index = static_cast<int>(Nodes.size());
            Nodes.push_back(node);
        }
    NodeCount = static_cast<int>(Nodes.size());

    for (auto& object : Objects) {
        // A walk gets no edge between its own nodes here.
        if (object->TypeCode == kWalkCode)
            continue;
        if (!normal && object->TypeCode == kColumnCode)
            ThreadColumn(object.get());
        else
            AddInnerEdges(object.get());
    }
    GraphChanged();
}

} // namespace corvantia
