/*
 * Runs the graph sequencer over small hand-built graphs made of rows, which must be sewn, and
 * travel edges, which only connect. The test graph itself answers which edges are stitch edges and
 * under which key, so two edges can stand for one stitch. One helper fixes both ends and
 * sequences; another replays the route from its start vertex, noting breaks, how often each edge
 * is sewn and where the walk stops. The tests then ask for an unbroken route that sews each stitch
 * once.
 */
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/regions/graph/FillGraph.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace corvantia {
namespace {

/// A graph whose row edges are stitch edges keyed by themselves, or by a shared key when one is given.
class TestGraph : public CFillGraph {
public:
    CVertex* Add(double x, double y) { return NewVertex({x, y}, kNoObjectKey); }
    // A shared key of 0 means none, so 0 itself can't be shared between rows.
    CEdge* Row(CVertex* a, CVertex* b, StitchEdgeKey sharedKey = 0)
    {
        CEdge* e = NewEdge(a, b, kRowEdge, Distance(a, b));
        if (sharedKey)
            keys[e] = sharedKey;
        return e;
    }
    CEdge* Travel(CVertex* a, CVertex* b) { return NewEdge(a, b, kCutEdge, Distance(a, b)); }
    bool IsStitchEdge(CEdge* edge, StitchEdgeKey& key) override
    {
        if (edge->kind != kRowEdge)
            return false;
        const auto it = keys.find(edge);
        // Without a shared key the edge's own address is the key, so two plain rows are never
        // taken for the same stitch.
        key = it == keys.end() ? reinterpret_cast<StitchEdgeKey>(edge) : it->second;
        return true;
    }
    std::map<const CEdge*, StitchEdgeKey> keys;

private:
    static double Distance(const CVertex* a, const CVertex* b) { return a->position.Distance(b->position); }
};

struct Walk {
    bool continuous = true;
    // An edge that is never sewn has no entry: reading it with [] adds a count of 0, while at()
    // throws.
    std::map<const CEdge*, int> sewn;
    CVertex* end = nullptr;
};

// After a break the walk goes on from where the next edge really starts, so the sewn counts still
// cover the whole route. A route without edges ends at the start vertex.
Walk Follow(const CGraphSequencer& sequencer)
{
    Walk walk;
    CVertex* current = sequencer.startVertex;
    for (const StitchEdgeStruct& r : sequencer.Route()) {
        if (!r.edge)
            continue;
        CVertex* entry = r.forward ? r.edge->first : r.edge->second;
        if (entry != current)
            walk.continuous = false;
        current = r.edge->Other(entry);
        if (r.sew)
            ++walk.sewn[r.edge];
    }
    walk.end = current;
    return walk;
}

// The ends and computeEnds must be set before Sequence runs, so that the route goes between the
// vertices the test picked.
void Route(TestGraph& graph, CGraphSequencer& sequencer, CVertex* start, CVertex* end)
{
    sequencer.computeEnds = 0;
    sequencer.startVertex = start;
    sequencer.endVertex = end;
    sequencer.Sequence(&graph, nullptr, nullptr);
}

} // namespace

TEST(GraphSequencer, EmptyGraphGivesAnEmptyRoute)
{
    TestGraph graph;
    CGraphSequencer sequencer;
    sequencer.Sequence(&graph, nullptr, nullptr);
    EXPECT_TRUE(sequencer.Route().empty());
}

TEST(GraphSequencer, RoutesFromStartToEndSewingEveryStitchEdgeOnce)
{
    // A ladder: two rails of stitch edges joined by rungs, some of them travel only, and a spur.
    TestGraph graph;
    std::vector<CVertex*> left;
    std::vector<CVertex*> right;
    for (int i = 0; i < 6; ++i) {
        left.push_back(graph.Add(0, i * 10.0));
        right.push_back(graph.Add(40, i * 10.0));
    }
    std::vector<CEdge*> stitches;
    // The rungs from x 0 to x 40 are the rows, and the rails on both sides are travel edges, so
    // the route can climb from one row to the next without sewing.
    for (int i = 0; i < 6; ++i) {
        stitches.push_back(graph.Row(left[i], right[i]));
        if (i > 0) {
            graph.Travel(left[i - 1], left[i]);
            graph.Travel(right[i - 1], right[i]);
        }
    }
    // The spur is a dead end with no travel edge beside it: the route has to run it out and back,
    // yet sew it on only one of the two passes.
    CVertex* spur = graph.Add(60, 25);
    stitches.push_back(graph.Row(right[2], spur));

    struct Case {
        const char* name;
        CVertex* start;
        CVertex* end;
    };
    // Only the six rungs cross between the sides. Ending on the left takes an even number of
    // crossings, so six can do; ending at right[5] takes an odd number, so at least one rung is
    // run again without being sewn.
    for (const Case& c :
        {Case{"open", left[0], right[5]}, Case{"closed", left[0], left[0]}, Case{"same side", left[0], left[5]}}) {
        SCOPED_TRACE(c.name);
        CGraphSequencer sequencer;
        Route(graph, sequencer, c.start, c.end);
        Walk walk = Follow(sequencer);
        EXPECT_TRUE(walk.continuous);
        EXPECT_EQ(walk.end, c.end);
        for (const CEdge* e : stitches)
            EXPECT_EQ(walk.sewn[e], 1);
        for (const auto& [edge, count] : walk.sewn)
            EXPECT_EQ(edge->kind, kRowEdge);
    }
}

TEST(GraphSequencer, AlternativesWithOneKeyAreSewnOnce)
{
    TestGraph graph;
    CVertex* a = graph.Add(0, 0);
    CVertex* b = graph.Add(10, 0);
    CVertex* c = graph.Add(20, 0);
    CEdge* ab = graph.Row(a, b);
    // Both edges join b and c under key 77, so they are two ways to sew one stitch. The test
    // leaves open which one is taken and checks only that the counts add up to 1.
    CEdge* first = graph.Row(b, c, 77);
    CEdge* second = graph.Row(b, c, 77);
    CGraphSequencer sequencer;
    Route(graph, sequencer, a, c);
    Walk walk = Follow(sequencer);
    EXPECT_TRUE(walk.continuous);
    EXPECT_EQ(walk.sewn[ab], 1);
    EXPECT_EQ(walk.sewn[first] + walk.sewn[second], 1);
}

TEST(GraphSequencer, SeparateStitchPiecesAreJoinedByTravel)
{
    // Three separate stitch edges that only travel edges join, in scrambled order.
    TestGraph graph;
    std::vector<CVertex*> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(graph.Add(i * 10.0, (i % 2) * 5.0));
    CEdge* s1 = graph.Row(v[0], v[1]);
    CEdge* s2 = graph.Row(v[4], v[5]);
    CEdge* s3 = graph.Row(v[2], v[3]);
    // The travel edges are v1 to v2 and v3 to v4, which makes the whole graph a single chain from
    // v0 to v5.
    for (int i = 1; i < 5; i += 2)
        graph.Travel(v[i], v[i + 1]);
    CGraphSequencer sequencer;
    Route(graph, sequencer, v[0], v[5]);
    Walk walk = Follow(sequencer);
    EXPECT_TRUE(walk.continuous);
    EXPECT_EQ(walk.end, v[5]);
    for (const CEdge* e : {s1, s2, s3})
        EXPECT_EQ(walk.sewn.at(e), 1);
    // The lookups above use at(), which adds no entries, so a size of 3 means that nothing but the
    // three rows was sewn.
    EXPECT_EQ(walk.sewn.size(), 3u);
}

TEST(GraphSequencer, GridsOfAnySizeGiveOneContinuousRoute)
{
    for (int n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        TestGraph graph;
        std::vector<std::vector<CVertex*>> grid(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                grid[i].push_back(graph.Add(i * 10.0, j * 10.0 + i * 0.1));
        std::vector<CEdge*> stitches;
        unsigned s = static_cast<unsigned>(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Seeded with n, so each size gets the same pattern on every run; the unsigned
                // arithmetic may wrap. For n = 2 the first value is 2959037, whose bits from 16 up
                // give 45, and 45 & 3 is 1: a row.
                s = s * 214013u + 2531011u;
                const bool stitch = ((s >> 16) & 3) != 0;
                if (i + 1 < n)
                    stitch ? stitches.push_back(graph.Row(grid[i][j], grid[i + 1][j]))
                           : (void)graph.Travel(grid[i][j], grid[i + 1][j]);
                // These edges join all vertices of one i, and a row or travel edge always leads on
                // to the next i, so the grid is connected whatever the draw gives.
                if (j + 1 < n)
                    graph.Travel(grid[i][j], grid[i][j + 1]);
            }
        CGraphSequencer sequencer;
        Route(graph, sequencer, grid[0][0], grid[n - 1][n - 1]);
        Walk walk = Follow(sequencer);
        EXPECT_TRUE(walk.continuous);
        EXPECT_EQ(walk.end, grid[n - 1][n - 1]);
        for (const CEdge* e : stitches)
            EXPECT_EQ(walk.sewn[e], 1);
    }
}

TEST(GraphSequencer, TravelsFromAStartFarDownALargeGraphsVertexList)
{
    // The shortest-path runs tell the vertices each has settled apart from those of every other run and from
    // the vertices no run has reached, wherever the source stands in the vertex list.
    for (int before : {0, 19999, 20000, 20001}) {
        SCOPED_TRACE(before);
        TestGraph graph;
        // The extra vertices have no edges and can't be part of a route; they only push the start
        // vertex further down the list.
        for (int i = 0; i < before; ++i)
            graph.Add(-10.0 - i, -10.0);
        CVertex* start = graph.Add(0.0, 0.0);
        CVertex* rowStart = graph.Add(10.0, 0.0);
        CVertex* end = graph.Add(20.0, 0.0);
        // The start touches no row, so the route has to travel 10 units before it can sew the only
        // one.
        graph.Travel(start, rowStart);
        CEdge* row = graph.Row(rowStart, end);
        CGraphSequencer sequencer;
        Route(graph, sequencer, start, end);
        Walk walk = Follow(sequencer);
        EXPECT_TRUE(walk.continuous);
        EXPECT_EQ(walk.end, end);
        EXPECT_EQ(walk.sewn[row], 1);
    }
}

} // namespace corvantia
