/*
 * Builds and edits the graph over which a fill's regions are joined. The graph owns its nodes and
 * edges through unique pointers, so the raw pointers it hands out survive growth of the lists and
 * end with RemoveEdge or Clear. An edge takes part in walks over the graph only once Attach has
 * entered it at its nodes. ConnectComponents relies on this: it marks what is reachable, measures
 * with NodePosition and attaches a link until everything is joined.
 */
#include "generator/cmplxfill/RouteGraph.h"

#include "generator/cmplxfill/FillRegion.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The distance between two nodes of which one has no position.
constexpr double kUnplacedDistance = 100000.0;
// Keeps a link between coinciding nodes from weighing nothing.
constexpr double kLightestEdge = 0.01;
/// Marks of the component passes; each pass takes the next.
constexpr int kFirstComponentMark = -50000;

} // namespace

CRouteNode* CRouteGraph::AddNode(CFillRegion* region, int side, int end)
{
    return InsertNode(nullptr, region, side, end);
}

// An `after` that is not in the list also leads to appending. The new node's index stays 0, and
// those behind it go stale, until Renumber runs.
CRouteNode* CRouteGraph::InsertNode(CRouteNode* after, CFillRegion* region, int side, int end)
{
    auto node = std::make_unique<CRouteNode>();
    node->region = region;
    node->side = side;
    node->end = end;
    CRouteNode* raw = node.get();
    auto at = std::find_if(m_nodes.begin(), m_nodes.end(), [after](const auto& n) { return n.get() == after; });
    if (after && at != m_nodes.end())
        m_nodes.insert(at + 1, std::move(node));
    else
        m_nodes.push_back(std::move(node));
    return raw;
}

// Only stores the edge; its nodes do not know it until Attach.
CRouteEdge* CRouteGraph::AddEdge(CRouteNode* a, CRouteNode* b, int kind, double weight, bool chosen)
{
    auto edge = std::make_unique<CRouteEdge>();
    edge->a = a;
    edge->b = b;
    edge->kind = kind;
    edge->weight = weight;
    edge->chosen = chosen;
    m_edges.push_back(std::move(edge));
    return m_edges.back().get();
}

void CRouteGraph::Attach(CRouteEdge* edge)
{
    edge->a->edges.push_back(edge);
    // An edge from a node to itself is listed once.
    if (edge->b != edge->a)
        edge->b->edges.push_back(edge);
}

void CRouteGraph::Detach(CRouteEdge* edge, CRouteNode* node)
{
    std::erase(node->edges, edge);
}

void CRouteGraph::RemoveEdge(CRouteEdge* edge)
{
    Detach(edge, edge->a);
    Detach(edge, edge->b);
    // Other edges may name this one as their pair, so those pointers are cleared before it is
    // destroyed.
    for (const auto& other : m_edges)
        if (other->paired == edge)
            other->paired = nullptr;
    std::erase_if(m_edges, [edge](const auto& e) { return e.get() == edge; });
}

void CRouteGraph::Renumber()
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->index = static_cast<int>(i);
}

void CRouteGraph::Clear()
{
    m_route.clear();
    m_edges.clear();
    m_nodes.clear();
    // The distances are looked up by node index and mean nothing without the nodes.
    m_distances.clear();
}

// Uses its own stack instead of recursion. Nodes are marked when pushed, so none is pushed twice;
// a node already bearing the mark counts as visited, so the mark must be new to the component.
void CRouteGraph::MarkComponent(CRouteNode* node, int mark)
{
    std::vector<CRouteNode*> stack{node};
    node->componentMark = mark;
    while (!stack.empty()) {
        CRouteNode* at = stack.back();
        stack.pop_back();
        for (CRouteEdge* edge : at->edges) {
            CRouteNode* next = edge->Other(at);
            if (next->componentMark != mark) {
                next->componentMark = mark;
                stack.push_back(next);
            }
        }
    }
}

CPoint2D CRouteGraph::NodePosition(const CRouteNode& node, bool swap)
{
    const CPoint2D none(kNoPosition, kNoPosition);
    // Both ends are looked up through copies of the node, and their mean is the answer; if either
    // has no position, neither has the middle. `swap` makes no difference here.
    if (node.side == RouteNodeSide::kMiddle) {
        CRouteNode left = node;
        left.side = RouteNodeSide::kLeft;
        CRouteNode right = node;
        right.side = RouteNodeSide::kRight;
        const CPoint2D l = NodePosition(left, false);
        const CPoint2D r = NodePosition(right, false);
        return HasPosition(l) && HasPosition(r) ? (l + r) * 0.5 : none;
    }
    const CFillRegion* region = node.region;
    if (!region)
        return none;
    // A right node with `swap` gives the left end, and a left node the right end.
    const bool leftEnd = (node.side == RouteNodeSide::kLeft) != swap;
    if (region->HasRows()) {
        const int row = node.end == RouteNodeEnd::kLastRow ? region->RowCount() - 1 : 0;
        return leftEnd ? region->GetLeftPoint(row) : region->GetRightPoint(row);
    }
    // A region without rows takes the position of the first region beyond it that has scan rows.
    for (std::size_t hops = 0; region && hops < 10000; ++hops) {
        // The height comes from the scan row: first scan row 6, half spacing 2 and subdivision 3
        // give 4 above bottomRowY. The lower limit of 1 prevents division by zero.
        if (!region->scanLeft.empty() && !region->scanRight.empty()) {
            const double y
                = region->firstScanRow * region->halfSpacing / std::max(1, region->subdivision) + region->bottomRowY;
            return {node.side == RouteNodeSide::kLeft ? region->scanLeft.front() : region->scanRight.front(), y};
        }
        // A right node climbs through the last region above, other nodes through the first.
        const std::vector<CFillRegion*>& next = region->above;
        region = next.empty() ? nullptr : (node.side == RouteNodeSide::kRight ? next.back() : next.front());
    }
    return none;
}

void CRouteGraph::ConnectComponents()
{
    // Each pass joins one more part to that of the first node and takes a new mark, as the old
    // ones stay on the nodes. Three parts need two links, and the third pass finds nothing outside
    // and returns.
    for (int mark = kFirstComponentMark; !m_nodes.empty(); ++mark) {
        MarkComponent(m_nodes.front().get(), mark);
        CRouteNode* bestOutside = nullptr;
        CRouteNode* bestInside = nullptr;
        double best = 0.0;
        for (const auto& r : m_nodes) {
            if (r->componentMark == mark)
                continue;
            const CPoint2D pr = NodePosition(*r, false);
            for (const auto& s : m_nodes) {
                if (s->componentMark != mark)
                    continue;
                const CPoint2D ps = NodePosition(*s, false);
                const double d = HasPosition(pr) && HasPosition(ps) ? pr.Distance(ps) : kUnplacedDistance;
                // The first pair is taken whatever its distance, so nodes without positions are
                // linked too; on a tie the earlier pair stays.
                if (!bestOutside || d < best) {
                    best = d;
                    bestOutside = r.get();
                    bestInside = s.get();
                }
            }
        }
        if (!bestOutside)
            return;
        CRouteEdge* edge = AddEdge(bestOutside, bestInside, RouteEdgeKind::kLink, std::max(best, kLightestEdge), false);
        // The path runs from the outside node to the inside one, matching the edge's a and b. It
        // stays empty if either region has no rows.
        if (bestOutside->region && bestOutside->region->HasRows() && bestInside->region
            && bestInside->region->HasRows())
            edge->path = {NodePosition(*bestOutside, false), NodePosition(*bestInside, false)};
        // Without this the next pass could not reach the joined part, and the loop would not end.
        Attach(edge);
    }
}

} // namespace corvantia
