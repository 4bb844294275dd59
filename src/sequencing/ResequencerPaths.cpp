/*
 * Finds cheapest paths through the graph of nodes and edges and turns them into edge lists and
 * tours. ShortestPaths fills a distance array for one source, using the flat edge table from
 * CurrentAdjacency; ConnectionCost reads such arrays to price a link between two objects, and
 * TracePath recovers the edges of that link. The array given to TracePath must come from a search
 * that began at its source node. BuildTour works apart from the distances and walks the connected
 * objects depth first.
 */
#include "sequencing/Resequencer.h"

#include "objects/runs/Walk.h"

#include <algorithm>

namespace corvantia {

namespace {

using CNodes = CWFResequencer::CNodes;
using CWFObject = CWFResequencer::CWFObject;

// A null node, an unnumbered node and an empty array all read as unreachable, so callers can pass
// the array of a search that was not made.
double DistanceAt(const CWFResequencer::DistanceArray& distances, const CNodes* node)
{
    if (!node || node->Index < 0 || node->Index >= static_cast<int>(distances.size()))
        return DBL_MAX;
    return distances[node->Index];
}

/// A walk of one design object that runs out and back, so that it ends where it starts.
bool IsRetraceWalk(const CWFObject* object)
{
    if (object->TypeCode != CWFResequencer::kWalkCode || object->OutlinesList.size() != 1)
        return false;
    const auto* walk = dynamic_cast<const CWalk*>(object->FirstObject());
    return walk && walk->GetRetrace() != 0;
}

} // namespace

// Flattens the edge lists: the edges of node k lie from first[k] up to first[k + 1]. Nodes with 2,
// 0 and 3 edges give first = 0, 2, 2, 5. Indices and costs are copied, so a change to either shows
// here only once m_graphVersion differs from the stored version.
const CWFResequencer::Adjacency& CWFResequencer::CurrentAdjacency()
{
    if (m_adjacency.version == m_graphVersion)
        return m_adjacency;
    m_adjacency.first.assign(Nodes.size() + 1, 0);
    m_adjacency.neighbour.clear();
    m_adjacency.cost.clear();
    for (std::size_t k = 0; k < Nodes.size(); ++k) {
        m_adjacency.first[k] = static_cast<int>(m_adjacency.neighbour.size());
        for (const CEdges* edge : Nodes[k]->Edges) {
            const CNodes* other = edge->OtherNode(Nodes[k]);
            m_adjacency.neighbour.push_back(other ? other->Index : -1);
            m_adjacency.cost.push_back(edge->Cost);
        }
    }
    m_adjacency.first[Nodes.size()] = static_cast<int>(m_adjacency.neighbour.size());
    m_adjacency.version = m_graphVersion;
    return m_adjacency;
}

// Dijkstra's search over the nodes in ObjectNodes. The heap entries sit inside the nodes, so two
// searches cannot run at once. The pass must differ from the stamps already on the nodes, because
// a neighbour with the same stamp counts as settled and is left out.
void CWFResequencer::ShortestPaths(CNodes* source, int pass, DistanceArray& distances)
{
    CFibHeap heap;
    for (const auto& list : ObjectNodes) {
        for (CNodes* node : list) {
            node->HeapNode = CHeapNode();
            node->HeapNode.Key = node == source ? 0.0 : DBL_MAX;
            node->HeapNode.Owner = node;
            heap.Insert(&node->HeapNode);
        }
    }
    distances.assign(NodeCount, DBL_MAX);
    const Adjacency& graph = CurrentAdjacency();
    const int count = static_cast<int>(Nodes.size());
    while (!heap.IsEmpty()) {
        auto* least = static_cast<CHeapNode*>(heap.ExtractMin());
        CNodes* node = least->Owner;
        node->Stamp = pass;
        const int index = node->Index;
        if (index < 0 || index >= NodeCount)
            continue;
        distances[index] = least->Key;
        // A least key of DBL_MAX means that nothing left in the heap can be reached, so its edges
        // are not followed. The other tests keep out nodes that do not stand in Nodes at their own
        // index.
        if (least->Key == DBL_MAX || index >= count || Nodes[index] != node)
            continue;
        // The edges in the order of the node's edge list, so that equal keys settle as they would along it.
        for (int k = graph.first[index]; k < graph.first[index + 1]; ++k) {
            const int other = graph.neighbour[k];
            if (other < 0 || other >= count)
                continue;
            CNodes* neighbour = Nodes[other];
            if (neighbour->Stamp == pass)
                continue;
            const double candidate = least->Key + graph.cost[k];
            if (candidate < neighbour->HeapNode.Key) {
                CHeapNode key;
                key.Key = candidate;
                // CHeapNode::Assign copies the owner along with the key, so the temporary key has
                // to carry both.
                key.Owner = neighbour;
                heap.DecreaseKey(&neighbour->HeapNode, key);
            }
        }
    }
}

// Prices the way from one object to another. The array distances must start at the entry node of
// from, and alternative at its exit node. Only walks may be reversed; other reversals give DBL_MAX
// and leave fromNode and toNode untouched.
double CWFResequencer::ConnectionCost(const CWFObject* from, const CWFObject* to, bool fromReversed, bool toReversed,
    const DistanceArray& distances, const DistanceArray& alternative, CNodes** fromNode, CNodes** toNode,
    bool flipWalks)
{
    if ((fromReversed && from->TypeCode != kWalkCode) || (toReversed && to->TypeCode != kWalkCode))
        return DBL_MAX;
    // InsertObject searches from the new object even for the link that arrives at it. Flipping
    // both walks then prices that link correctly: a forward new walk is reached at its entry node,
    // and a forward earlier walk is left at its exit node.
    if (flipWalks) {
        if (from->TypeCode == kWalkCode)
            fromReversed = !fromReversed;
        if (to->TypeCode == kWalkCode)
            toReversed = !toReversed;
    }
    CNodes* target = toReversed ? to->ExitNode : to->EntryNode;
    CNodes* origin = from->EntryNode;
    double value = 0.0;
    const bool retrace = IsRetraceWalk(from);
    // A forward walk is left at its exit node, but one that runs out and back ends where it began
    // and is left at its entry node. Reversal swaps the two cases.
    if (IsRunLike(from->TypeCode) && (fromReversed ? retrace : !retrace)) {
        value = DistanceAt(alternative, target);
        origin = from->ExitNode;
    } else {
        value = DistanceAt(distances, target);
    }
    if (!IsRunLike(from->TypeCode))
        value -= kHubCost;
    if (!IsRunLike(to->TypeCode))
        value -= kHubCost;
    if (fromNode)
        *fromNode = origin;
    if (toNode)
        *toNode = target;
    return value;
}

// Walks back from the target, at each node taking the edge that best explains its distance. At a
// node with distance 12, an edge of cost 5 to a node at 7 has slack 0 and wins over one of cost 4
// to a node at 10, with slack 2.
void CWFResequencer::TracePath(
    const CNodes* source, CNodes* target, const DistanceArray& distances, std::vector<CEdges*>& path, bool append)
{
    path.clear();
    if (!target || target == source || DistanceAt(distances, target) == DBL_MAX)
        return;
    std::vector<CEdges*> reversed;
    CNodes* current = target;
    // Every step lowers the distance, so the walk ends at the source; the bound guards broken data.
    for (std::size_t steps = 0; current != source && steps <= distances.size(); ++steps) {
        CEdges* best = nullptr;
        double bestSlack = DBL_MAX;
        for (CEdges* edge : current->Edges) {
            const double slack
                = DistanceAt(distances, edge->OtherNode(current)) + edge->Cost - DistanceAt(distances, current);
            if (slack < bestSlack) {
                bestSlack = slack;
                best = edge;
            }
        }
        if (!best)
            break;
        // Edges that touch a virtual node are followed but not reported.
        if (!best->NodeA->IsVirtual && !best->NodeB->IsVirtual)
            reversed.push_back(best);
        current = best->OtherNode(current);
    }
    // The flag append chooses the order and adds nothing to the old contents: true lists the edges
    // from the target to the source, false from the source to the target.
    if (append)
        path = std::move(reversed);
    else
        path.assign(reversed.rbegin(), reversed.rend());
}

// Writes a walk through the owner of entry and, at each edge to an object not yet stamped with
// this pass, a nested tour of that object. Returns 0 if the owner was already visited, else 1. The
// vectors tour and flags grow in step, one flag per node.
int CWFResequencer::BuildTour(
    CNodes* entry, int pass, std::vector<CNodes*>& tour, int* visitCounter, std::vector<int>& flags)
{
    CWFObject* owner = entry->Owner;
    if (owner->VisitStamp == pass)
        return 0;
    ++*visitCounter;
    owner->VisitStamp = pass;

    std::vector<CNodes*>& nodes = owner->Nodes;
    std::stable_sort(
        nodes.begin(), nodes.end(), [](const CNodes* a, const CNodes* b) { return a->PathPosition < b->PathPosition; });
    const int n = static_cast<int>(nodes.size());
    if (n == 0)
        return 1;
    int e = -1;
    for (int i = 0; i < n; ++i)
        if (nodes[i] == entry)
            e = i;
    if (e < 0)
        return 1;

    auto append = [&](CNodes* node, int flag) {
        tour.push_back(node);
        flags.push_back(flag);
    };
    // With four nodes, entry at position 1 and no branches, the tour becomes 1, 0, 1, 3, 1 with
    // the flags 1, 0, 0, 1, 1: back to the start, once along the object, and back to the entry.
    if (e > 0)
        append(nodes[e], 1);
    const std::size_t tourMark = tour.size();
    const std::size_t flagMark = flags.size();

    std::vector<int> branches;
    auto lastBranch = [&branches] { return branches.empty() ? -1 : branches.back(); };
    for (int j = 0; j < n; ++j) {
        CNodes* node = nodes[j];
        const bool end = j == 0 || j == n - 1;
        if (end)
            append(node, 0);
        // The edge list may grow while nested tours run; walk it by index.
        for (std::size_t k = 0; k < node->Edges.size(); ++k) {
            CEdges* edge = node->Edges[k];
            for (CNodes* other : {edge->NodeA, edge->NodeB}) {
                if (!other->Owner || other->Owner == owner || other->Owner->VisitStamp == pass)
                    continue;
                if (!end)
                    append(node, 0);
                if (BuildTour(other, pass, tour, visitCounter, flags) == 1) {
                    if (lastBranch() != j)
                        branches.push_back(j);
                    append(node, 0);
                }
            }
        }
        if (j == e && 0 < e && e < n - 1 && lastBranch() != j)
            append(node, 0);
    }

    if (e < n - 1) {
        std::size_t at = tourMark;
        std::size_t flagAt = flagMark;
        for (auto b = branches.rbegin(); b != branches.rend(); ++b) {
            if (*b >= e)
                continue;
            // The way back from the entry to the first node passes the branch nodes between them,
            // nearest to the entry first. They are known only after the loop, so they are inserted
            // at the marks; advancing the position keeps their order.
            tour.insert(tour.begin() + static_cast<std::ptrdiff_t>(at++), nodes[*b]);
            flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(flagAt++), 1);
        }
        if (!flags.empty())
            flags.back() = 1;
        for (auto b = branches.rbegin(); b != branches.rend(); ++b)
            if (*b > e)
                append(nodes[*b], 1);
        append(nodes[e], 1);
    }
    return 1;
}

} // namespace corvantia
