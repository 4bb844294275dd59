/*
 * Builds a travel walk through a chain of touching columns, starting at the point where a column's
 * stitching begins. The start is projected onto the column's path and matched to a graph node, or
 * a new node is tied in between its neighbours. WalkShortEdges then follows the cheap edges from
 * there and lists the nodes in walking order, and each step inside one matched column becomes
 * travel points. Walked edges keep their raised cost in the shared graph, so the order in which
 * chains are walked matters.
 */
#include "sequencing/Resequencer.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Walk.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <cfloat>

namespace corvantia {

namespace {

using CNodes = CWFResequencer::CNodes;
using CEdges = CWFResequencer::CEdges;

/// Connections cheaper than this are the ones a chain walk follows: threads and the joins of touching columns.
constexpr double kShortEdge = 2.0;
/// The weight of the edges that tie a walk's new start node into its column's thread.
constexpr double kThreadEdgeCost = 0.01;
/// An edge once walked costs this, so that no walk takes it again.
constexpr double kWalked = DBL_MAX;

bool IsUndefined(const CNodes* node)
{
    return node->Position.x == DBL_MAX && node->Position.y == DBL_MAX;
}

/// One node of the walk being made: the list it fills, where the node stands in it, which of its edges comes
/// next, and the list of a side branch while that is being walked.
struct WalkFrame {
    CNodes* node = nullptr;
    std::vector<CNodes*>* list = nullptr;
    std::size_t position = 0;
    std::size_t nextEdge = 0;
    bool continued = false;
    std::unique_ptr<std::vector<CNodes*>> branch;
};

} // namespace

// Walks depth first with a stack of its own instead of recursion. A node's first cheap edge
// extends the current list; each later one is walked into a separate list that is inserted before
// the node, so the walk goes out and comes back. If B leads on to C and has a side branch D, A B C
// becomes A B D B C. `reached` grows by one for each owner not yet stamped with the marker, so a
// new walk needs a fresh marker.
void CWFResequencer::WalkShortEdges(
    CNodes* start, std::vector<CNodes*>& list, int marker, int& reached, double threshold)
{
    std::vector<WalkFrame> stack;
    const auto visit = [&](CNodes* node, std::vector<CNodes*>& into) {
        if (node->Owner->VisitStamp != marker) {
            ++reached;
            node->Owner->VisitStamp = marker;
        }
        WalkFrame frame;
        frame.node = node;
        frame.list = &into;
        frame.position = into.size();
        into.push_back(node);
        stack.push_back(std::move(frame));
    };
    visit(start, list);
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        // A side branch that has been walked goes in before this node's place.
        if (frame.branch) {
            auto& into = *frame.list;
            const auto at = into.begin() + static_cast<std::ptrdiff_t>(frame.position);
            // Entries behind this place belong to frames already popped, and frames still on the
            // stack stand earlier in the list, so no stored position goes stale.
            into.insert(at, frame.branch->begin(), frame.branch->end());
            // Moves on to the node's last occurrence, where the next side branch goes in.
            frame.position += frame.branch->size();
            frame.branch.reset();
        }
        const std::vector<CEdges*>& edges = frame.node->Edges;
        while (frame.nextEdge < edges.size() && edges[frame.nextEdge]->Cost >= threshold)
            ++frame.nextEdge;
        if (frame.nextEdge == edges.size()) {
            stack.pop_back();
            continue;
        }
        CEdges* edge = edges[frame.nextEdge++];
        // Marked before the edge is followed, so loops in the graph end.
        edge->Cost = kWalked;
        CNodes* other = edge->OtherNode(frame.node);
        if (!frame.continued) {
            frame.continued = true;
            std::vector<CNodes*>& into = *frame.list;
            visit(other, into);
        } else {
            // The list lives on the heap, so its address holds when the stack grows and moves its
            // frames. It begins with the node itself, to which the walk returns afterwards.
            frame.branch = std::make_unique<std::vector<CNodes*>>(1, frame.node);
            std::vector<CNodes*>& into = *frame.branch;
            visit(other, into);
        }
    }
}

// Appends a walk to `walks` and returns 1, or takes it off again and returns 0 when no usable
// chain is found.
int CWFResequencer::MakeColumnChainTravel(CWFObject* column, std::vector<std::unique_ptr<COutlines>>& walks, int marker)
{
    walks.push_back(std::make_unique<CWalk>(nullptr));
    COutlines& walk = *walks.back();
    const auto discard = [&walks] {
        walks.pop_back();
        return 0;
    };
    const CWFOutlines* record = column->OutlinesList.empty() ? nullptr : column->OutlinesList.front();
    if (!record || !record->Path || record->Path->GetPointCount() == 0)
        return discard();
    int section = 0;
    double position = 0.0;
    const CPoint2D projected = record->Path->PointAt(column->Start, section, position, false);

    std::vector<CNodes*>& nodes = ObjectNodes.at(column->Index);
    CNodes* start = nullptr;
    CNodes* lower = nullptr;
    CNodes* upper = nullptr;
    // Narrowed to float so that the exact comparison with the nodes' positions can succeed.
    const auto p = static_cast<float>(position);
    for (CNodes* node : nodes) {
        // Leaves out nodes with a negative path position and those stamped with the negated
        // marker.
        if (node->PathPosition < 0.0F || node->Stamp == -marker)
            continue;
        if (node->PathPosition == p)
            start = node;
        else if (node->PathPosition < p && (!lower || node->PathPosition > lower->PathPosition))
            lower = node;
        else if (node->PathPosition > p && (!upper || node->PathPosition < upper->PathPosition))
            upper = node;
    }
    if (!start) {
        // A start beyond the outermost nodes has no thread to be tied into.
        if (!lower || !upper)
            return discard();
        start = NewNode(column, projected);
        start->PathPosition = 0.0F;
        start->Stamp = marker;
        start->Index = NodeCount++;
        nodes.push_back(start);
        Nodes.push_back(start);
        // Collected first, because removing edges while looping over the same list would upset the
        // loop.
        std::vector<CEdges*> between;
        for (CEdges* edge : lower->Edges)
            if (edge->Touches(upper))
                between.push_back(edge);
        for (CEdges* edge : between) {
            lower->RemoveEdge(edge);
            upper->RemoveEdge(edge);
        }
        for (const auto& [a, b] : {std::pair{lower, start}, std::pair{start, upper}}) {
            CEdges* edge = NewEdge(a, b, 0, a->Position, b->Position);
            edge->Cost = kThreadEdgeCost;
            Edges.insert(Edges.begin(), std::make_unique<CEdges>(*edge));
        }
        GraphChanged();
    }

    CEdges* first = nullptr;
    // There is no break, so the last cheap edge wins.
    for (CEdges* edge : start->Edges)
        if (edge->Cost < kShortEdge)
            first = edge;
    if (!first)
        return discard();
    first->Cost = kWalked;
    std::vector<CNodes*> list{first->NodeA};
    int reached = 0;
    WalkShortEdges(first->NodeB, list, marker, reached, kShortEdge);
    // A walk that stayed within one object is no chain.
    if (reached <= 1)
        return discard();

    std::erase_if(list, IsUndefined);
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        CNodes* from = list[k];
        CNodes* to = list[k + 1];
        COutlines* owner = from->Owner->FirstObject();
        // Steps between different owners add no points of their own.
        if (from->Owner != to->Owner || !owner || owner->ObjectType() != ObjectTypeCode::kColumnMatched)
            continue;
        std::unique_ptr<COutlines> travel
            = CreateTravelThrough(from->Owner, from->Position, to->Position, nullptr, true);
        if (!travel)
            continue;
        // The points are copied, as the travel is destroyed at the end of each pass.
        for (const DigitizePoint* point : travel->MainPoints())
            walk.MainPoints().Append(std::make_unique<DigitizePoint>(*point));
    }
    return walk.MainPoints().size() > 1 ? 1 : discard();
}

} // namespace corvantia
