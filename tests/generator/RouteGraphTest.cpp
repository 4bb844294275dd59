// The route over a complex fill's region graph: every region edge sewn once, from the start node to the end.

#include "generator/cmplxfill/RouteGraph.h"

#include <gtest/gtest.h>

#include <map>

namespace corvantia {
namespace {

struct Link {
    int from;
    int to;
    int kind;
    double weight;
};

/// A route graph of `nodes` nodes without regions, with the given edges entered in both nodes' lists.
void Build(CRouteGraph& graph, int nodes, const std::vector<Link>& links)
{
    for (int i = 0; i < nodes; ++i)
        graph.AddNode(nullptr, RouteNodeSide::kMiddle, RouteNodeEnd::kFirstRow);
    graph.Renumber();
    for (const Link& link : links)
        CRouteGraph::Attach(graph.AddEdge(graph.Nodes()[static_cast<std::size_t>(link.from)].get(),
            graph.Nodes()[static_cast<std::size_t>(link.to)].get(), link.kind, link.weight, false));
}

void Search(CRouteGraph& graph, int start, int end)
{
    CRouteNode* s = graph.Nodes()[static_cast<std::size_t>(start)].get();
    CRouteNode* e = graph.Nodes()[static_cast<std::size_t>(end)].get();
    const CRouteGraph::SearchMode mode;
    graph.ResetDistances();
    graph.ChooseTreeEdges(mode, s, e, true);
    graph.ResetDistances();
    graph.MatchOddNodes(s, e);
    graph.BuildRouteFromTour(mode, s, e);
}

TEST(RouteGraph, SewsEveryRegionEdgeOnceOnAConnectedWalkFromStartToEnd)
{
    struct Case {
        const char* name;
        int nodes;
        std::vector<Link> links;
        int start;
        int end;
    };
    const Case cases[] = {
        // Three regions in a row, travel links between their ends.
        {"chain", 6,
            {{0, 1, RouteEdgeKind::kRow, 10}, {1, 2, 0, 3}, {2, 3, RouteEdgeKind::kRow, 10}, {3, 4, 0, 3},
                {4, 5, RouteEdgeKind::kRow, 10}},
            0, 5},
        // A region below a hole, two beside it and one above: a ring of regions, entered and left at one end.
        {"ring", 8,
            {{0, 1, RouteEdgeKind::kRow, 10}, {1, 2, 0, 2}, {1, 4, 0, 2}, {2, 3, RouteEdgeKind::kRow, 20},
                {4, 5, RouteEdgeKind::kRow, 20}, {3, 6, 0, 2}, {5, 6, 0, 2}, {6, 7, RouteEdgeKind::kRow, 10}},
            0, 0},
        // The start and end in the middle of a branching tree of regions.
        {"tree", 8,
            {{0, 1, RouteEdgeKind::kRow, 10}, {1, 2, 0, 2}, {1, 4, 0, 2}, {2, 3, RouteEdgeKind::kRow, 20},
                {4, 5, RouteEdgeKind::kRow, 20}, {5, 6, 0, 4}, {6, 7, RouteEdgeKind::kRow, 5}},
            3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRouteGraph graph;
        Build(graph, c.nodes, c.links);
        Search(graph, c.start, c.end);
        const std::vector<CRouteStep>& route = graph.Route();
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.front().From(), graph.Nodes()[static_cast<std::size_t>(c.start)].get());
        EXPECT_EQ(route.back().To(), graph.Nodes()[static_cast<std::size_t>(c.end)].get());
        for (std::size_t i = 1; i < route.size(); ++i)
            EXPECT_EQ(route[i].From(), route[i - 1].To()) << "step " << i;
        std::map<const CRouteEdge*, int> sewn;
        for (const CRouteStep& step : route) {
            EXPECT_NE(step.edge->kind, RouteEdgeKind::kMatching);
            if (step.stitch)
                ++sewn[step.edge];
        }
        for (const auto& edge : graph.Edges())
            if (edge->kind == RouteEdgeKind::kRow)
                EXPECT_EQ(sewn[edge.get()], 1);
    }
}

} // namespace
} // namespace corvantia
