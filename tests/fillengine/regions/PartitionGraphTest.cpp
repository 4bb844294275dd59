#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace corvantia {
namespace {

using Polygon = std::vector<CPoint2D>;

void Sweep(CScanOutlines& engine, const std::vector<Polygon>& outlines)
{
    engine.BeginObject(0, 1);
    for (const Polygon& outline : outlines) {
        engine.BeginOutline();
        for (const CPoint2D& p : outline)
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.EndOutline(true);
    }
    engine.EndObject();
    engine.Evaluate(0);
}

Polygon Comb(int teeth)
{
    // A back 20 high with teeth 10 wide and 80 long, 10 apart.
    Polygon result{{0, 0}, {teeth * 20.0 - 10.0, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        result.push_back({t * 20.0 + 10.0, 100.0});
        result.push_back({t * 20.0, 100.0});
        if (t > 0) {
            result.push_back({t * 20.0, 20.0});
            result.push_back({t * 20.0 - 10.0, 20.0});
        }
    }
    return result;
}

} // namespace

TEST(PartitionGraph, EveryRegionGetsOneRowEdgeAndTheRouteSewsThemAll)
{
    struct Case {
        const char* name;
        std::vector<Polygon> outlines;
        std::size_t regions;
    };
    const Case cases[] = {
        {"square", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 1},
        {"ring", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}}, 4},
        {"comb of 7", {Comb(7)}, 8},
        {"slanted teeth",
            {{{0, 0}, {40, 0}, {30, 100}, {25, 100}, {25, 20}, {20, 20}, {10, 100}, {5, 100}, {5, 20}, {0, 20}}}, 3},
        {"two islands", {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{60, 10}, {90, 10}, {90, 50}, {60, 50}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScanOutlines engine;
        Sweep(engine, c.outlines);
        CPartitionGraph graph;
        graph.Build(engine, nullptr, 0.0);
        ASSERT_EQ(graph.Regions().size(), c.regions);
        for (const auto& r : graph.Regions()) {
            ASSERT_EQ(r->rowEdges.size(), 1u);
            EXPECT_GE(r->rowEdges.front()->weight, r->Height() * 0.999);
        }
        for (const auto& e : graph.Edges())
            EXPECT_GE(e->weight, kMinEdgeWeight);

        CGraphSequencer sequencer;
        sequencer.Sequence(&graph, nullptr, nullptr);
        // Bridges may split regions while the route is planned, so the row edges are read afterwards.
        std::map<const CEdge*, int> rowEdges;
        for (const auto& r : graph.Regions())
            for (const CEdge* e : r->rowEdges)
                rowEdges[e] = 0;
        int bridges = 0;
        for (const auto& e : graph.Edges())
            bridges += e->kind == kBridgeEdge ? 1 : 0;
        EXPECT_EQ(bridges, std::string(c.name) == "two islands" ? 1 : 0);
        CVertex* current = sequencer.startVertex;
        for (const StitchEdgeStruct& s : sequencer.Route()) {
            if (!s.edge)
                continue;
            CVertex* entry = s.forward ? s.edge->first : s.edge->second;
            EXPECT_EQ(entry, current);
            current = s.edge->Other(entry);
            if (s.sew)
                ++rowEdges[s.edge];
        }
        EXPECT_EQ(current, sequencer.endVertex);
        for (const auto& [edge, sewn] : rowEdges)
            EXPECT_EQ(sewn, 1);
    }
}

TEST(PartitionGraph, SplittingARegionInsertsRowAndSplitEdges)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}});
    CPartitionGraph graph;
    graph.Build(engine, nullptr, 0.0);
    CGraphRegion* region = graph.Regions().front().get();
    const std::size_t vertices = graph.Vertices().size();
    CVertex* left = graph.SplitRegionAt(region, 20.0, -1, 0, 0, nullptr);
    EXPECT_EQ(graph.Vertices().size(), vertices + 3);
    ASSERT_EQ(region->rowEdges.size(), 2u);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->position, CPoint2D(0, 20));
    // A level within 1.0 of the new middle vertex creates nothing.
    CVertex* right = graph.SplitRegionAt(region, 20.5, 1, 0, 0, nullptr);
    EXPECT_EQ(graph.Vertices().size(), vertices + 3);
    EXPECT_EQ(right->position, CPoint2D(40, 20));
}

TEST(PartitionGraph, AFineSplitWhereASideRunsAlongTheRowsMakesItsVertexAtThePoint)
{
    // The right side steps out along the rows at height 50, climbing a rounding over 100 units. A fine split a
    // rounding above a split at 50 lies within the fine tolerance of that split's level, whose right end is 100
    // units away: it makes a vertex at the point on the side. Just below, where the side rises straight to the
    // split's end, it makes none.
    constexpr double kRounding = 1e-12;
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {100, 0}, {100, 50}, {200, 50 + kRounding}, {200, 100}, {0, 100}}});
    CPartitionGraph graph;
    graph.Build(engine, nullptr, 0.0);
    ASSERT_EQ(graph.Regions().size(), 1u);
    CGraphRegion* region = graph.Regions().front().get();
    const CVertex* step = graph.SplitRegionAt(region, 50.0, 1, 0, 0, nullptr);
    ASSERT_EQ(step->position, CPoint2D(100, 50));
    const std::size_t vertices = graph.Vertices().size();

    const CVertex* nearStep = graph.SplitRegionAt(region, 49.99, 1, 0, 1, nullptr);
    EXPECT_EQ(nearStep, step);
    EXPECT_EQ(graph.Vertices().size(), vertices);

    const CVertex* alongStep = graph.SplitRegionAt(region, 50.0 + kRounding, 1, 0, 1, nullptr);
    EXPECT_LT(alongStep->position.Distance({200, 50 + kRounding}), 1e-9);
    ASSERT_EQ(region->rowEdges.size(), 3u);
    for (std::size_t i = 1; i < region->rowEdges.size(); ++i)
        EXPECT_EQ(region->rowEdges[i - 1]->second, region->rowEdges[i]->first);
}

TEST(PartitionGraph, PullCompensationMovesTheCornersToTheRowEnds)
{
    // An offset of 3 lays every row 3 beyond the outline on either side; the corners, where the route turns along
    // the cuts and where it starts and ends, go with the row ends, a point where the sides meet included. Without
    // compensation no vertex moves.
    struct Case {
        const char* name;
        Polygon outline;
    };
    const Case cases[] = {
        {"comb of 4", Comb(4)},
        {"diamond", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}},
    };
    for (const Case& c : cases)
        for (const double offset : {0.0, 3.0}) {
            SCOPED_TRACE(std::string(c.name) + ", offset " + std::to_string(offset));
            CScanOutlines engine;
            Sweep(engine, {c.outline});
            CSGFillInformation request;
            request.GetPullCompParams()->XPullOffset = offset;
            CStitchFill fill;
            CPartitionGraph graph;
            graph.Build(engine, &request, 0.0);
            graph.Prepare(&fill, &request, nullptr);

            struct Corners {
                const CVertex* vertices[4];
                CPoint2D positions[4];
            };
            const auto cornersOf = [](const CGraphRegion& r) {
                Corners k{{r.bottomLeft, r.bottomRight, r.topLeft, r.topRight}, {}};
                for (int i = 0; i < 4; ++i)
                    k.positions[i] = k.vertices[i]->position;
                return k;
            };
            std::vector<Corners> before;
            for (const auto& r : graph.Regions())
                before.push_back(cornersOf(*r));
            const std::size_t vertexCount = graph.Vertices().size();
            CGraphRegion* first = graph.Regions().front().get();
            CVertex* start = first->bottomLeft;
            CVertex* end = first->topRight;
            graph.AdjustEndVertices(start, end);

            for (std::size_t i = 0; i < before.size(); ++i) {
                const Corners after = cornersOf(*graph.Regions()[i]);
                for (int k = 0; k < 4; ++k) {
                    const double outward = k % 2 == 0 ? -offset : offset;
                    EXPECT_EQ(after.positions[k], before[i].positions[k] + CPoint2D(outward, 0.0));
                    if (offset == 0.0)
                        EXPECT_EQ(after.vertices[k], before[i].vertices[k]);
                }
            }
            if (offset == 0.0)
                EXPECT_EQ(graph.Vertices().size(), vertexCount);
            // The route's ends follow their corners; the diamond's top corner, where both sides meet, goes left.
            EXPECT_EQ(start, first->bottomLeft);
            const bool pointTop = before.front().vertices[2] == before.front().vertices[3];
            EXPECT_EQ(end, pointTop ? first->topLeft : first->topRight);
            // Every edge joins vertices of the graph, and no vertex is left without an edge.
            std::vector<const CVertex*> vertices;
            for (const auto& v : graph.Vertices()) {
                vertices.push_back(v.get());
                EXPECT_FALSE(v->incidentEdges.empty());
            }
            for (const auto& e : graph.Edges()) {
                EXPECT_NE(std::find(vertices.begin(), vertices.end(), e->first), vertices.end());
                EXPECT_NE(std::find(vertices.begin(), vertices.end(), e->second), vertices.end());
            }

            // The route over the moved corners still sews every row edge once.
            CGraphSequencer sequencer;
            sequencer.computeEnds = 0;
            sequencer.startVertex = start;
            sequencer.endVertex = end;
            sequencer.Sequence(&graph, nullptr, nullptr);
            std::map<const CEdge*, int> sewn;
            for (const StitchEdgeStruct& s : sequencer.Route())
                if (s.edge && s.sew)
                    ++sewn[s.edge];
            for (const auto& r : graph.Regions())
                for (const CEdge* e : r->rowEdges)
                    EXPECT_EQ(sewn[e], 1);
        }
}

} // namespace corvantia

namespace corvantia {

// A graph joined to a region, such as a comb's tooth cut off its base by a splice, is sewn when the needle passes
// the end of the row nearest to it that lies nearer to it: at the row's start when the row begins there, at its
// end otherwise. A row sewn from right to left begins at its right end, so a join beside its left end waits for
// the row's end, and the needle never goes down the whole row to reach the joined graph and back.
TEST(PartitionGraph, AJoinedGraphIsSewnAtTheRowEndNearerToItWhicheverWayTheRowRuns)
{
    CScanOutlines engine;
    Sweep(engine, {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}});
    CSGFillInformation request;
    CStitchFill output;
    CPartitionGraph graph;
    graph.Build(engine, &request, 0.0);
    graph.Prepare(&output, &request, nullptr);
    ASSERT_EQ(graph.Regions().size(), 1u);
    CGraphRegion& region = *graph.Regions().front();
    // Joins beside both ends of two neighbouring rows, which run opposite ways; each joins a graph of its own, as
    // a graph stays attached to one row only.
    std::array<CPartitionGraph, 4> joined;
    const std::array<CPoint2D, 4> at{{{1.0, 50.0}, {199.0, 50.0}, {1.0, 52.0}, {199.0, 52.0}}};
    for (std::size_t i = 0; i < at.size(); ++i)
        region.connections.push_back({&joined[i], nullptr, {at[i].x, at[i].y}, {at[i].x, at[i].y}});

    CGraphSequencer sequencer;
    sequencer.Sequence(&graph, nullptr, nullptr);
    CPartitionGraph::Route route = sequencer.Route();
    auto first = std::find_if(route.begin(), route.end(), [](const StitchEdgeStruct& s) { return s.edge && s.sew; });
    ASSERT_NE(first, route.end());
    auto position = first;
    std::vector<StitchingLine> rows;
    graph.StitchFillChain(first, position, route.end(), rows, 0.0);

    std::set<int> directions;
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "join at " << at[i].x << ", " << at[i].y);
        const auto holds = [&](const std::vector<ConnectGraphRegion>& list) {
            return std::any_of(
                list.begin(), list.end(), [&](const ConnectGraphRegion& c) { return c.graph == &joined[i]; });
        };
        const auto row = std::find_if(rows.begin(), rows.end(),
            [&](const StitchingLine& r) { return holds(r.startConnections) || holds(r.endConnections); });
        ASSERT_NE(row, rows.end());
        directions.insert(row->direction);
        const double startX = row->direction == 1 ? 0.0 : 200.0;
        const bool nearerStart = std::abs(at[i].x - startX) < 100.0;
        EXPECT_EQ(holds(row->startConnections), nearerStart);
        EXPECT_EQ(holds(row->endConnections), !nearerStart);
    }
    EXPECT_EQ(directions.size(), 2u);
}

} // namespace corvantia
