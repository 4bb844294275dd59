#include "fillengine/regions/sequencer/ShortestPaths.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/sequencer/GraphBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <queue>
#include <vector>

namespace corvantia {
namespace {

/// The program's own 15-bit generator, so that the graphs repeat everywhere.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : m_state(seed) { }
    double Unit()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<double>((m_state >> 16) & 0x7fff) / 32767.0;
    }
    std::size_t Below(std::size_t n)
    {
        return std::min(n - 1, static_cast<std::size_t>(Unit() * static_cast<double>(n)));
    }

private:
    std::uint32_t m_state;
};

class PlainGraph : public CFillGraph {
public:
    explicit PlainGraph(std::size_t vertices)
    {
        for (std::size_t i = 0; i < vertices; ++i)
            NewVertex({static_cast<double>(i), 0.0}, kNoObjectKey)->index = static_cast<int>(i);
    }
    CVertex* At(std::size_t i) const { return Vertices()[i].get(); }
    CEdge* Join(std::size_t a, std::size_t b, double weight) { return NewEdge(At(a), At(b), kCutEdge, weight); }
};

/// A chain of beads: a random tree whose vertices are joined here and there by a few more edges, so that the
/// graph holds blocks of one edge and small rings, with weights spread over four orders of magnitude.
void AddBeads(PlainGraph& graph, std::uint32_t seed)
{
    Draw draw(seed);
    const std::size_t count = graph.Vertices().size();
    const auto weight = [&draw] { return 0.01 + draw.Unit() * draw.Unit() * 100.0; };
    for (std::size_t i = 1; i < count; ++i)
        graph.Join(i, i - 1 - draw.Below(std::min<std::size_t>(i, 4)), weight());
    for (std::size_t k = 0; k < count / 8; ++k) {
        const std::size_t a = draw.Below(count);
        graph.Join(a, std::min(count - 1, a + 1 + draw.Below(3)), weight());
    }
}

/// Dijkstra over the whole graph, with sums taken from the source.
std::vector<double> AllDistances(const PlainGraph& graph, std::size_t source)
{
    std::vector<double> distance(graph.Vertices().size(), CShortestPaths::kFar);
    using Entry = std::pair<double, const CVertex*>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    std::vector<bool> settled(distance.size(), false);
    distance[source] = 0.0;
    heap.emplace(0.0, graph.At(source));
    while (!heap.empty()) {
        const auto [key, v] = heap.top();
        heap.pop();
        if (settled[static_cast<std::size_t>(v->index)])
            continue;
        settled[static_cast<std::size_t>(v->index)] = true;
        for (const CEdge* e : v->incidentEdges) {
            const CVertex* far = e->Other(v);
            const double candidate = key + e->weight;
            if (candidate < distance[static_cast<std::size_t>(far->index)]) {
                distance[static_cast<std::size_t>(far->index)] = candidate;
                heap.emplace(candidate, far);
            }
        }
    }
    return distance;
}

/// Asks for the distances between random pairs of the first `count` vertices.
void ExpectDistancesOfAWholeSearch(
    CShortestPaths& paths, const PlainGraph& graph, std::uint32_t seed, int pairs, std::size_t count)
{
    Draw draw(seed);
    for (int k = 0; k < pairs; ++k) {
        const std::size_t a = draw.Below(count);
        const std::size_t b = draw.Below(count);
        SCOPED_TRACE(testing::Message() << a << " to " << b);
        EXPECT_EQ(paths.Distance(*graph.At(a), *graph.At(b)), AllDistances(graph, a)[b]);
    }
}

} // namespace

TEST(GraphBlocks, TheWayBetweenTwoVerticesHoldsTheBlocksEveryPathCrosses)
{
    // Two rings, 0-1-2 and 3-4-5-6, joined by the bridge 2-3, a spur 6-7, and a vertex 8 of its own.
    PlainGraph graph(9);
    const std::vector<std::pair<std::size_t, std::size_t>> edges{
        {0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}, {6, 7}};
    for (const auto& [a, b] : edges)
        graph.Join(a, b, 1.0);
    CGraphArcs arcs;
    for (const auto& v : graph.Vertices()) {
        for (const CEdge* e : v->incidentEdges)
            arcs.Add(static_cast<std::size_t>(e->Other(v.get())->index), e->weight);
        arcs.EndVertex();
    }
    CGraphBlocks blocks;
    blocks.Build(arcs);
    EXPECT_EQ(blocks.BlockCount(), 4u);

    struct Case {
        std::size_t a;
        std::size_t b;
        long count;
        std::vector<std::size_t> marked;
    };
    const auto markWay = [&blocks](std::size_t a, std::size_t b, std::size_t most, std::vector<int>& marks) {
        return blocks.MarkWay(a, b, most, [&marks](std::uint32_t v) { ++marks[v]; });
    };
    constexpr std::size_t kAny = static_cast<std::size_t>(-1);
    for (const Case& c : {Case{0, 7, 3 + 2 + 4 + 2, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{1, 0, 3, {0, 1, 2}},
             Case{4, 5, 4, {3, 4, 5, 6}}, Case{3, 2, 2, {2, 3}}, Case{7, 8, -1, {}}}) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        std::vector<int> marks(9, 0);
        EXPECT_EQ(markWay(c.a, c.b, kAny, marks), c.count);
        std::vector<std::size_t> marked;
        for (std::size_t v = 0; v < marks.size(); ++v)
            if (marks[v] > 0)
                marked.push_back(v);
        EXPECT_EQ(marked, c.marked);
    }
    // A way holding more vertices than asked for stops past the most, answering more than it.
    std::vector<int> marks(9, 0);
    EXPECT_GT(markWay(0, 7, 6, marks), 6);
    EXPECT_LE(std::accumulate(marks.begin(), marks.end(), 0), 6);

    // The way is the one path between its ends only where each of its blocks is a single edge.
    struct SingleCase {
        std::size_t a;
        std::size_t b;
        std::vector<std::uint32_t> way;
    };
    for (const SingleCase& c : {SingleCase{3, 2, {3, 2}}, SingleCase{7, 6, {7, 6}}, SingleCase{2, 7, {}},
             SingleCase{1, 0, {}}, SingleCase{7, 8, {}}}) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        std::vector<std::uint32_t> way;
        std::vector<std::uint32_t> fromB;
        EXPECT_EQ(blocks.SingleWay(c.a, c.b, way, fromB), !c.way.empty());
        if (!c.way.empty()) {
            EXPECT_EQ(way, c.way);
        }
    }
}

TEST(ShortestPaths, AWayOfSingleEdgesTakesTheLighterOfTwoEdgesSideBySideAndIsLaidBack)
{
    // A chain 0-1-2-3-4 hangs from the ring 4-5-6; 1 and 2 are joined twice, the second time more lightly.
    PlainGraph graph(7);
    graph.Join(0, 1, 1.5);
    graph.Join(1, 2, 2.25);
    CEdge* lighter = graph.Join(1, 2, 0.75);
    graph.Join(2, 3, 0.1);
    graph.Join(3, 4, 3.0);
    graph.Join(4, 5, 1.0);
    graph.Join(5, 6, 1.0);
    graph.Join(6, 4, 1.0);
    for (std::size_t a = 0; a < 7; ++a)
        for (std::size_t b = 0; b < 7; ++b) {
            SCOPED_TRACE(testing::Message() << a << " to " << b);
            CShortestPaths paths;
            paths.Reset(graph);
            const std::vector<double> fromA = AllDistances(graph, a);
            EXPECT_EQ(paths.Distance(*graph.At(a), *graph.At(b)), fromA[b]);
            std::vector<CEdge*> backwards;
            ASSERT_TRUE(paths.WayBack(*graph.At(a), *graph.At(b), backwards));
            double sum = 0.0;
            for (auto e = backwards.rbegin(); e != backwards.rend(); ++e)
                sum += (*e)->weight;
            EXPECT_EQ(sum, fromA[b]);
            if (std::min(a, b) <= 1 && std::max(a, b) >= 2) {
                EXPECT_NE(std::find(backwards.begin(), backwards.end(), lighter), backwards.end());
            }
        }
}

TEST(ShortestPaths, DistancesAreThoseOfAWholeSearchBitForBit)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PlainGraph graph(600);
        AddBeads(graph, seed);
        CShortestPaths paths;
        paths.Reset(graph);
        ExpectDistancesOfAWholeSearch(paths, graph, seed * 31, 300, 600);
    }
}

TEST(ShortestPaths, TwoDistancesAskedTogetherAreEachAsAskedAloneAndLeaveTheirWaysLaid)
{
    // The last vertex stands alone; the source and a target may be one.
    PlainGraph graph(300);
    AddBeads(graph, 8);
    graph.NewVertex({300.0, 0.0}, kNoObjectKey)->index = 300;
    CShortestPaths paths;
    paths.Reset(graph);
    Draw draw(12);
    for (int k = 0; k < 200; ++k) {
        const std::size_t a = draw.Below(300);
        const std::size_t b = k % 7 == 0 ? a : draw.Below(300);
        const std::size_t c = k % 5 == 0 ? 300 : draw.Below(300);
        SCOPED_TRACE(testing::Message() << a << " to " << b << " and " << c);
        const std::vector<double> fromA = AllDistances(graph, a);
        const auto [toB, toC] = paths.Distances(*graph.At(a), *graph.At(b), *graph.At(c));
        EXPECT_EQ(toB, fromA[b]);
        EXPECT_EQ(toC, k % 5 == 0 ? CShortestPaths::kFar : fromA[c]);
        std::vector<CEdge*> backwards;
        ASSERT_TRUE(paths.WayBack(*graph.At(a), *graph.At(b), backwards));
        double sum = 0.0;
        const CVertex* at = graph.At(a);
        for (auto e = backwards.rbegin(); e != backwards.rend(); ++e) {
            sum += (*e)->weight;
            at = (*e)->Other(at);
        }
        EXPECT_EQ(at, graph.At(b));
        EXPECT_EQ(sum, fromA[b]);
    }
}

TEST(ShortestPaths, DistancesKeptFromEarlierSearchesOutlastTheRowsThatReplaceThem)
{
    // A chain is one block per edge, so far questions search the whole graph and keep what they settle: the row
    // of one end is searched farther and farther, replacing itself, while the other end's row stays kept.
    constexpr std::size_t kCount = 20000;
    PlainGraph graph(kCount);
    Draw draw(5);
    for (std::size_t i = 1; i < kCount; ++i)
        graph.Join(i - 1, i, 0.5 + draw.Unit());
    CShortestPaths paths;
    paths.Reset(graph);
    const std::size_t last = kCount - 1;
    const std::vector<double> fromLast = AllDistances(graph, last);
    const std::vector<double> fromFirst = AllDistances(graph, 0);
    EXPECT_EQ(paths.Distance(*graph.At(0), *graph.At(3000)), fromFirst[3000]);
    EXPECT_EQ(paths.Distance(*graph.At(last), *graph.At(last - 3000)), fromLast[last - 3000]);
    for (const std::size_t far : {6500u, 13500u, 19000u})
        EXPECT_EQ(paths.Distance(*graph.At(0), *graph.At(far)), fromFirst[far]);
    for (const std::size_t near : {1u, 500u, 2999u, 3000u}) {
        SCOPED_TRACE(near);
        EXPECT_EQ(paths.Settled(*graph.At(last), *graph.At(last - near)), fromLast[last - near]);
        EXPECT_EQ(paths.Settled(*graph.At(0), *graph.At(near)), fromFirst[near]);
    }
}

TEST(ShortestPaths, AGraphWhoseListsDisagreeOrWeighLessThanNothingIsSearchedWhole)
{
    struct Case {
        const char* name;
        bool listedAtOneEndOnly;
        double weight;
    };
    for (const Case& c : {Case{"listed at one end only", true, 2.0}, Case{"weighing less than nothing", false, -0.5}}) {
        SCOPED_TRACE(c.name);
        PlainGraph graph(60);
        AddBeads(graph, 4);
        CEdge* odd = graph.Join(10, 40, c.weight);
        if (c.listedAtOneEndOnly) {
            auto& farList = graph.At(40)->incidentEdges;
            farList.erase(std::find(farList.begin(), farList.end(), odd));
        }
        CShortestPaths paths;
        paths.Reset(graph);
        EXPECT_FALSE(paths.StopsEarly());
        if (c.listedAtOneEndOnly)
            ExpectDistancesOfAWholeSearch(paths, graph, 9, 40, 60);
    }
}

TEST(ShortestPaths, EdgesGainedLaterJoinTheSearchesThatStartAfter)
{
    PlainGraph graph(400);
    AddBeads(graph, 9);
    CShortestPaths paths;
    paths.Reset(graph);
    ExpectDistancesOfAWholeSearch(paths, graph, 5, 50, 390);

    // An edge far longer than the way beside it changes no distance.
    const double between = paths.Distance(*graph.At(10), *graph.At(300));
    graph.Join(10, 300, 1000.0 * between + 10.0);
    ExpectDistancesOfAWholeSearch(paths, graph, 6, 50, 390);

    // A short cut does, for the searches from sources not asked about before.
    graph.Join(20, 390, 0.5);
    Draw draw(7);
    for (int k = 0; k < 50; ++k) {
        const std::size_t b = draw.Below(400);
        EXPECT_EQ(paths.Distance(*graph.At(399), *graph.At(b)), AllDistances(graph, 399)[b]);
    }
}

TEST(ShortestPaths, AnEdgeAcrossAWideRingKeepsTheSearchesToTheWaysWhenItIsLongerThanItsDetour)
{
    // A ring holding more than a quarter of the graph hangs from a chain of beads: the way between two of its
    // vertices is too wide to search along, so the detour of an edge across it is searched for over the graph.
    constexpr std::size_t kBeads = 400;
    constexpr std::size_t kRing = 160;
    PlainGraph graph(kBeads + kRing);
    AddBeads(graph, 11);
    for (std::size_t k = 0; k < kRing; ++k)
        graph.Join(kBeads + k, kBeads + (k + 1) % kRing, 1.0 + 0.25 * static_cast<double>(k % 3));
    graph.Join(kBeads - 1, kBeads, 2.0);
    CShortestPaths paths;
    paths.Reset(graph);
    ASSERT_TRUE(paths.KeepsToWays());

    const std::size_t a = kBeads + 3;
    const std::size_t b = kBeads + kRing / 2;
    graph.Join(a, b, 1000.0 * AllDistances(graph, a)[b] + 10.0);
    ExpectDistancesOfAWholeSearch(paths, graph, 13, 60, kBeads + kRing);
    EXPECT_TRUE(paths.KeepsToWays());

    // One shorter than its detour opens new ways, so searches cover the whole graph again.
    graph.Join(kBeads + 10, kBeads + 70, 0.5);
    ExpectDistancesOfAWholeSearch(paths, graph, 14, 60, kBeads + kRing);
    EXPECT_FALSE(paths.KeepsToWays());
}

} // namespace corvantia
