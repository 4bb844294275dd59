/*
 * Builds one underlay walk through a chain of connected columns. It starts from the graph node at
 * the column's sewing start, which it inserts when none lies there, lets BuildTour walk the graph,
 * and turns the tour's steps inside a column into path points and rail sections of the walk. It
 * works on the resequencer's node and edge lists, so the graph must be built first.
 */
#include "sequencing/Resequencer.h"

#include "geometry/paths/MeasuredPath.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Walk.h"
#include "sequencing/SequencingSupport.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The entry node of an underlay run needs an edge this cheap: a thread or insertion edge.
constexpr double kThreadEdgeLimit = 2.0;
// Far below kThreadEdgeLimit, so that an edge of this cost counts as a thread edge.
constexpr double kThreadEdgeCost = 0.01;
constexpr int kWireframeFinished = 4;

using CNodes = CWFResequencer::CNodes;

// Fills the last section of both rails, so the caller must have added one to each beforehand. A
// flag of 1 swaps the two sides.
void AppendRailPoints(CLetterUnderlayDefinition& definition, const COutlines& piece, int flag)
{
    CLetterUnderlayDefinition::Section& first = definition.m_firstRail.back();
    CLetterUnderlayDefinition::Section& second = definition.m_secondRail.back();
    const DigitizePtArray& zigzag = piece.m_outlinePts2;
    if (!zigzag.empty()) {
        // The points alternate between the sides: five points give the pairs (0,1) and (2,3), and
        // the odd last one is left out.
        for (std::size_t k = 0; k + 1 < zigzag.size(); k += 2) {
            const DigitizePt a(zigzag[k].GetPoint(), PointKind::Corner);
            const DigitizePt b(zigzag[k + 1].GetPoint(), PointKind::Corner);
            (flag == 1 ? second : first).push_back(a);
            (flag == 1 ? first : second).push_back(b);
        }
        return;
    }
    // Without a zigzag both rails get the same path, which makes a section of no width.
    for (const DigitizePt& p : PathPointsOf(piece)) {
        first.emplace_back(p.GetPoint(), PointKind::Corner);
        second.emplace_back(p.GetPoint(), PointKind::Corner);
    }
}

} // namespace

// Returns 1 with the new walk as the last entry of `runs`, or 0 with `runs` as it was. The caller
// relies on this when it takes `runs.back()`.
int CWFResequencer::BuildColumnUnderlayRun(CWFObject* column, std::vector<std::unique_ptr<COutlines>>& runs,
    std::vector<CWFObject*>& columns, std::vector<CPoint2D>& from, std::vector<CPoint2D>& to, int stamp)
{
    auto owned = std::make_unique<CWalk>();
    owned->m_pUnderlayDefs = std::make_unique<CLetterUnderlayDefinition>();
    CWalk* walk = owned.get();
    runs.push_back(std::move(owned));
    auto fail = [&runs] {
        runs.pop_back();
        return 0;
    };

    const CWFOutlines* record = column->OutlinesList.empty() ? nullptr : column->OutlinesList.front();
    if (!record || !record->Path || record->Path->GetPointCount() == 0)
        return fail();
    int section = 0;
    double v = 0.0;
    const CPoint2D e = record->Path->PointAt(column->Start, section, v, false);

    std::vector<CNodes*>& list = ObjectNodes.at(column->Index);
    CNodes* entry = nullptr;
    CNodes* before = nullptr;
    CNodes* after = nullptr;
    for (CNodes* node : list) {
        // Nodes with the negated stamp or a negative path position can be neither the entry nor
        // its neighbours.
        if (node->Stamp == -stamp || node->PathPosition < 0.0F)
            continue;
        const double position = node->PathPosition;
        // PathPosition is a float, so `v` is narrowed before the comparison; a double such as 0.1
        // would never equal its own float value.
        if (position == static_cast<float>(v))
            entry = node;
        else if (position < v && (!before || position > before->PathPosition))
            before = node;
        else if (position > v && (!after || position < after->PathPosition))
            after = node;
    }
    // The start lies between two nodes, so a new node is set between the nearest one on each side.
    // With a neighbour missing there is nothing to join it to.
    if (!entry) {
        if (!before || !after)
            return fail();
        entry = NewNode(column, e);
        entry->Stamp = stamp;
        entry->PathPosition = 0.0F;
        entry->Index = NodeCount++;
        list.push_back(entry);
        Nodes.push_back(entry);
        // Collected first, because RemoveEdge changes the list that this loop reads.
        std::vector<CEdges*> joining;
        for (CEdges* edge : before->Edges)
            if (edge->Touches(after))
                joining.push_back(edge);
        for (CEdges* edge : joining) {
            before->RemoveEdge(edge);
            after->RemoveEdge(edge);
        }
        // The direct joining gives way to before-entry and entry-after. The copies put into Edges
        // match the doubling that LetterUnderlays gives to edges inside one object.
        for (auto [a, b] : {std::pair{before, entry}, {entry, after}}) {
            CEdges* edge = NewEdge(a, b, 0, a->Position, b->Position);
            edge->Cost = kThreadEdgeCost;
            Edges.insert(Edges.begin(), std::make_unique<CEdges>(*edge));
        }
        GraphChanged();
        // The entry goes right behind whichever neighbour comes first in the column's node order,
        // or to the end if neither is listed.
        auto& order = column->Nodes;
        const auto firstOf = std::find_if(
            order.begin(), order.end(), [&](const CNodes* node) { return node == before || node == after; });
        order.insert(firstOf == order.end() ? order.end() : std::next(firstOf), entry);
    }
    if (std::none_of(
            entry->Edges.begin(), entry->Edges.end(), [](const CEdges* edge) { return edge->Cost < kThreadEdgeLimit; }))
        return fail();

    std::vector<CNodes*> tour;
    std::vector<int> flags;
    int visited = 0;
    BuildTour(entry, stamp, tour, &visited, flags);
    if (visited >= 2) {
        // A tour of n nodes has n - 1 steps, and flags[k] belongs to the step from node k to node
        // k + 1.
        for (std::size_t k = 0; k + 1 < tour.size(); ++k) {
            CNodes* p = tour[k];
            CNodes* q = tour[k + 1];
            // A step from one object to another adds no points of its own.
            if (p->Owner != q->Owner || p->Owner->TypeCode != kColumnCode)
                continue;
            // Recorded before the piece is made, so the three lists stay parallel even when no
            // piece results.
            columns.push_back(p->Owner);
            from.push_back(p->Position);
            to.push_back(q->Position);
            std::unique_ptr<COutlines> piece = CreateTravelThrough(p->Owner, p->Position, q->Position, nullptr, true);
            if (!piece)
                continue;
            for (const DigitizePoint* point : piece->MainPoints())
                walk->MainPoints().Append(std::make_unique<DigitizePoint>(*point));
            CLetterUnderlayDefinition& definition = *walk->m_pUnderlayDefs;
            // One flag and one section per rail are added together, so the same index describes
            // one piece in all three.
            definition.m_sectionFlags.push_back(flags[k]);
            definition.m_firstRail.emplace_back();
            definition.m_secondRail.emplace_back();
            if (piece->m_outlinePts2.empty())
                piece->CalcWireframeAt(CPoint2D(), kWireframeFinished);
            AppendRailPoints(definition, *piece, flags[k]);
            piece->MainPoints().clear();
        }
    }
    // A path needs two points; with fewer the walk is taken back.
    if (walk->MainPoints().size() < 2)
        return fail();
    return 1;
}

} // namespace corvantia
