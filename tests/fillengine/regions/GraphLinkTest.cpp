/*
 * Sweeps single rectangles into fill graphs and checks how two graphs join at facing region ends:
 * ends that meet fuse into one region of the lower graph, ends with a gap are bridged by link
 * edges, and a graph without regions is left as it was. One helper builds each graph and hands it
 * back together with its sweep engine. The tests then look at regions, edge kinds and neighbour
 * lists, and a merged graph is also sequenced and its route followed edge by edge. The last test
 * asks which points a graph contains at a given tolerance.
 */
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/regions/passes/FillGraphPasses.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/regions/trapunto/TrapuntoGraph.h"
#include "fillengine/request/FillInformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace corvantia {
namespace {

using Polygon = std::vector<CPoint2D>;

// The corners start at (x0, y0) and go by way of (x1, y0), so with rising x and y the outline runs
// counter-clockwise when y points up.
Polygon Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// One graph of the given kind over one rectangle, with the engine it was swept by.
struct BuiltGraph {
    // Declared before the graph, so it is destroyed after it; held by pointer, so its address
    // stays the same when a BuiltGraph is moved.
    std::unique_ptr<CScanOutlines> engine = std::make_unique<CScanOutlines>();
    std::unique_ptr<CFillGraph> graph;
};

using GraphMaker = std::function<std::unique_ptr<CFillGraph>()>;

// The outline must be swept by Evaluate before the graph's Build is handed the engine.
BuiltGraph Build(const GraphMaker& make, const Polygon& outline, CSGFillInformation& request)
{
    BuiltGraph built;
    built.engine->BeginObject(0, 1);
    built.engine->BeginOutline();
    for (const CPoint2D& p : outline)
        built.engine->AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
    built.engine->EndOutline(true);
    built.engine->EndObject();
    built.engine->Evaluate(0);
    built.graph = make();
    built.graph->Build(*built.engine, &request, 0.0);
    return built;
}

int CountKind(const CFillGraph& graph, int kind)
{
    int count = 0;
    for (const auto& e : graph.Edges())
        count += e->kind == kind ? 1 : 0;
    return count;
}

/// Every edge must join two vertices the graph owns, and the route must run from its start to its end; answers
/// the highest point that a sewn edge reaches.
double ExpectRoutable(CFillGraph& graph)
{
    // Vertices are compared by address, so an edge that still points into another graph is caught
    // even when both graphs have a vertex at that position.
    std::set<const CVertex*> owned;
    for (const auto& v : graph.Vertices())
        owned.insert(v.get());
    for (const auto& e : graph.Edges()) {
        EXPECT_TRUE(owned.count(e->first));
        EXPECT_TRUE(owned.count(e->second));
    }
    CGraphSequencer sequencer;
    sequencer.Sequence(&graph, nullptr, nullptr);
    // No ends are given here, so both are read back from the sequencer after it has run.
    CVertex* current = sequencer.startVertex;
    int sewn = 0;
    double highest = 0.0;
    for (const StitchEdgeStruct& s : sequencer.Route()) {
        if (!s.edge)
            continue;
        // An edge may be run from either end; the end it is entered by must be the vertex the
        // previous edge arrived at.
        CVertex* entry = s.forward ? s.edge->first : s.edge->second;
        EXPECT_EQ(entry, current);
        current = s.edge->Other(entry);
        if (s.sew) {
            ++sewn;
            // Travel edges don't count, so a route that merely passes the top without sewing there
            // can't raise the answer.
            highest = std::max({highest, s.edge->first->position.y, s.edge->second->position.y});
        }
    }
    EXPECT_EQ(current, sequencer.endVertex);
    EXPECT_GT(sewn, 0);
    return highest;
}

struct GraphKind {
    const char* name;
    GraphMaker make;
};

// The merge and link tests expect the same results from both kinds. The test of a graph without
// regions takes entry 0, the partition kind.
const GraphKind kGraphKinds[] = {
    {"partition", [] { return std::make_unique<CPartitionGraph>(); }},
    {"trapunto", [] { return std::make_unique<CTrapuntoGraph>(); }},
};

TEST(GraphLink, RegionEndsThatMeetAreMergedIntoTheLowerGraph)
{
    for (const GraphKind& kind : kGraphKinds) {
        SCOPED_TRACE(kind.name);
        CSGFillInformation request;
        request.GetFillParams()->Trapunto = 1;
        BuiltGraph lower = Build(kind.make, Rect(0, 0, 200, 200), request);
        BuiltGraph upper = Build(kind.make, Rect(0, 200, 200, 400), request);
        ASSERT_EQ(lower.graph->Regions().size(), 1u);
        ASSERT_EQ(upper.graph->Regions().size(), 1u);

        // Asked from the upper graph's side: its bottom end meets the lower graph's top end.
        EXPECT_EQ(upper.graph->LinkGraph({0, 200}, {200, 200}, lower.graph.get(), {0, 200}, {200, 200}), 2);
        // The answer 2 goes with a merge: the region moves out of the graph that was asked and
        // into the lower one, which still has one region.
        EXPECT_TRUE(upper.graph->Regions().empty());
        ASSERT_EQ(lower.graph->Regions().size(), 1u);
        const CGraphRegion& merged = *lower.graph->Regions().front();
        // The spans 0 to 200 and 200 to 400 have become one region from 0 to 400.
        EXPECT_EQ(merged.bottomLeft->position.y, 0.0);
        EXPECT_EQ(merged.topLeft->position.y, 400.0);
        EXPECT_EQ(merged.topRight->position, CPoint2D(200, 400));
        EXPECT_EQ(CountKind(*lower.graph, kGraphLinkEdge), 0);
        // The lower graph holds everything it sews: the emptied upper graph can go first.
        upper.graph.reset();
        // Only rows from the former upper square can lie above 390, so this shows that they are
        // sewn through the lower graph.
        EXPECT_GT(ExpectRoutable(*lower.graph), 390.0);
    }
}

TEST(GraphLink, RegionEndsApartAreJoinedByTwoLinkEdgesAndBecomeNeighbours)
{
    for (const GraphKind& kind : kGraphKinds) {
        SCOPED_TRACE(kind.name);
        CSGFillInformation request;
        request.GetFillParams()->Trapunto = 1;
        BuiltGraph lower = Build(kind.make, Rect(0, 0, 200, 200), request);
        BuiltGraph upper = Build(kind.make, Rect(0, 250, 200, 450), request);
        // The ends lie 50 apart, from y 200 to y 250, so they are linked and not merged, and both
        // graphs keep their region.
        EXPECT_EQ(lower.graph->LinkGraph({0, 200}, {200, 200}, upper.graph.get(), {0, 250}, {200, 250}), 1);
        EXPECT_EQ(CountKind(*lower.graph, kGraphLinkEdge), 2);
        EXPECT_EQ(upper.graph->Regions().size(), 1u);
        const CGraphRegion* mine = lower.graph->Regions().front().get();
        const CGraphRegion* theirs = upper.graph->Regions().front().get();
        // The link is entered on both sides, once each: the upper region above the lower one, and
        // the lower region below the upper one.
        ASSERT_EQ(mine->regionsAbove.size(), 1u);
        EXPECT_EQ(mine->regionsAbove.front(), theirs);
        ASSERT_EQ(theirs->regionsBelow.size(), 1u);
        EXPECT_EQ(theirs->regionsBelow.front(), mine);
    }
}

TEST(GraphLink, AGraphWithoutRegionsLinksNothing)
{
    CSGFillInformation request;
    BuiltGraph one = Build(kGraphKinds[0].make, Rect(0, 0, 200, 200), request);
    CPartitionGraph empty;
    // The end points coincide, as in the merge test, so the 0 comes from the missing regions and
    // not from a distance.
    EXPECT_EQ(one.graph->LinkGraph({0, 200}, {200, 200}, &empty, {0, 200}, {200, 200}), 0);
    EXPECT_EQ(one.graph->LinkGraph({0, 200}, {200, 200}, nullptr, {0, 200}, {200, 200}), 0);
    EXPECT_EQ(CountKind(*one.graph, kGraphLinkEdge), 0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(GraphLink, APointLiesInAGraphInsideItsRegionsOrWithinTheToleranceOfTheirOutline)
{
    CSGFillInformation request;
    BuiltGraph built = Build([] { return std::make_unique<CPartitionGraph>(); }, Rect(0, 0, 100, 60), request);
    struct Case {
        CPoint2D point;
        double tolerance;
        bool inside;
    };
    // The pairs close in on the tolerance from both sides: at 0.5, x 100.4 is 0.4 past the right
    // edge and counts as inside, while 100.6 is 0.6 past it and does not.
    const Case cases[] = {
        {{50, 30}, 0.0, true},
        {{99.9, 0.1}, 0.0, true},
        {{100.4, 30}, 0.5, true},
        {{-0.4, 30}, 0.5, true},
        {{100.6, 30}, 0.5, false},
        {{-0.6, 30}, 0.5, false},
        {{103, 30}, 3.5, true},
        {{-3, 30}, 3.5, true},
        {{-150, 30}, 0.5, false},
        {{250, 30}, 0.5, false},
        {{50, 90}, 0.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphContainsPoint(*built.graph, c.point.x, c.point.y, c.tolerance), c.inside)
            << c.point.x << ", " << c.point.y << " within " << c.tolerance;
}

} // namespace
} // namespace corvantia
