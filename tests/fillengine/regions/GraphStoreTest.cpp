/*
 * Tests the storage beneath the fill graph: element blocks whose handles own the elements, the
 * handover of elements from one graph to another, and lists that keep their items in order. The
 * graph test lets each source graph die in an inner scope, then reads the elements through raw
 * pointers kept outside it. The list tests repeat their edits on a std::vector and compare order
 * and content by pointer identity.
 */
#include "fillengine/regions/graph/GraphStore.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvantia {
namespace {

/// Counts how many of its kind live.
struct Counted {
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    // Deleting the copy operations also leaves no implicit moves, so elements cannot be relocated
    // and `alive` changes only on real construction and destruction.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    static inline int alive = 0;
    int value;
    double room[3] = {};
};

TEST(ElementBlocks, ElementsLieInOrderKeepTheirAddressesAndDieWithTheirHandles)
{
    constexpr int kMany = 2000;
    std::vector<GraphElementPtr<Counted>> handles;
    std::vector<const Counted*> addresses;
    {
        ElementBlocks<Counted> blocks;
        for (int i = 0; i < kMany; ++i) {
            handles.push_back(blocks.Make(i));
            addresses.push_back(handles.back().get());
        }
        EXPECT_EQ(Counted::alive, kMany);
        int besideTheLast = 0;
        for (int i = 0; i < kMany; ++i) {
            ASSERT_EQ(handles[static_cast<std::size_t>(i)].get(), addresses[static_cast<std::size_t>(i)]);
            EXPECT_EQ(addresses[static_cast<std::size_t>(i)]->value, i);
            // The first element has no predecessor, so 1999 pairs are compared; the bound of 1992
            // allows at most seven jumps, hence eight blocks.
            if (i > 0 && addresses[static_cast<std::size_t>(i)] == addresses[static_cast<std::size_t>(i - 1)] + 1)
                ++besideTheLast;
        }
        // Only the first element of each block lies elsewhere.
        EXPECT_GE(besideTheLast, kMany - 8);
        // Erasing here shifts the 1989 later handles down by one, yet just one element may die:
        // handing over a handle must not destroy what it owns.
        handles.erase(handles.begin() + 10);
        EXPECT_EQ(Counted::alive, kMany - 1);
        handles.clear();
        EXPECT_EQ(Counted::alive, 0);
    }
}

class PlainGraph : public CFillGraph {
public:
    using CFillGraph::TakeOverVertex;
};

TEST(GraphStore, AGraphKeepsTheElementsItTookOverWhenTheirMakerGoes)
{
    PlainGraph graph;
    CVertex* kept = nullptr;
    CVertex* taken = nullptr;
    {
        auto other = std::make_unique<PlainGraph>();
        CVertex* a = other->NewVertex({1, 2}, 3);
        CVertex* b = other->NewVertex({4, 5}, 3);
        other->NewEdge(a, b, kRowEdge, 2.0);
        other->NewRegion()->leftChain.push_back({7, 8});
        graph.Absorb(*other);
        kept = a;

        auto third = std::make_unique<PlainGraph>();
        CVertex* c = third->NewVertex({9, 9}, 4);
        // This edge joins a vertex of `third` to one of `graph`, so taking over `c` must bring the
        // edge along.
        third->NewEdge(c, graph.NewVertex({0, 0}, 4), kRowEdge, 1.0);
        ASSERT_TRUE(graph.TakeOverVertex(*third, c));
        taken = c;
    }
    // Four vertices: `a` and `b` absorbed, the one at the origin made in `graph` itself, and `c`
    // taken over.
    ASSERT_EQ(graph.Vertices().size(), 4u);
    EXPECT_EQ(kept->position, CPoint2D(1, 2));
    ASSERT_EQ(kept->incidentEdges.size(), 1u);
    EXPECT_EQ(kept->incidentEdges.front()->Other(kept)->position, CPoint2D(4, 5));
    EXPECT_EQ(graph.Regions().front()->leftChain.front().x, 7.0);
    EXPECT_EQ(taken->position, CPoint2D(9, 9));
    ASSERT_EQ(taken->incidentEdges.size(), 1u);
    EXPECT_EQ(graph.Edges().size(), 2u);
}

std::vector<CEdge*> Listed(const IncidentEdges& edges)
{
    return {edges.begin(), edges.end()};
}

TEST(IncidentEdges, KeepTheOrderOfAListAsTheyGrowPastTheirPlacesLoseEdgesAndAreCopied)
{
    PlainGraph graph;
    CVertex* hub = graph.NewVertex({0, 0}, 1);
    std::vector<CEdge*> expected;
    for (int i = 0; i < 7; ++i)
        expected.push_back(graph.NewEdge(hub, graph.NewVertex({1.0 + i, 0}, 1), kRowEdge, 1.0));
    EXPECT_EQ(Listed(hub->incidentEdges), expected);

    // Positions refer to the list as already shortened: removing 1, 4 and 0 drops the original
    // edges 1, 5 and 0, leaving 2, 3, 4 and 6.
    for (const std::size_t at : {std::size_t{1}, std::size_t{4}, std::size_t{0}}) {
        graph.RemoveEdge(expected[at], false);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(Listed(hub->incidentEdges), expected);
    }

    IncidentEdges copy = hub->incidentEdges;
    copy.push_back(expected.front());
    EXPECT_EQ(Listed(hub->incidentEdges), expected);
    EXPECT_EQ(copy.size(), expected.size() + 1);
    IncidentEdges few;
    few.push_back(expected.back());
    few = copy;
    EXPECT_EQ(Listed(few), Listed(copy));
    copy = IncidentEdges();
    EXPECT_TRUE(copy.empty());
    few.clear();
    few.push_back(expected[2]);
    EXPECT_EQ(Listed(few), std::vector<CEdge*>{expected[2]});
}

/// Runs the same edits on a list of regions and on a vector and checks they agree after each: the list holds
/// `InPlace` regions in itself and moves to the heap past them, by a push, an insert or a copy.
template <std::uint32_t InPlace> void CheckAgainstAVector()
{
    // The pool is never resized, since the lists hold pointers into it.
    std::vector<CGraphRegion> pool(6);
    const auto at = [&pool](int i) { return &pool[static_cast<std::size_t>(i)]; };
    InlineList<CGraphRegion*, InPlace> list;
    std::vector<CGraphRegion*> model;
    const auto agree = [&](const InlineList<CGraphRegion*, InPlace>& l, const char* step) {
        EXPECT_EQ(std::vector<CGraphRegion*>(l.begin(), l.end()), model) << step << " with " << InPlace << " in place";
    };
    list = {at(0)};
    model = {at(0)};
    agree(list, "assigned");
    // The longest this list gets is four, so capacity 1 is exceeded here, capacity 2 at the next
    // insert, and capacity 8 not at all.
    list.insert(list.begin(), at(1));
    model.insert(model.begin(), at(1));
    agree(list, "inserted at the front");
    list.insert(list.end(), at(2));
    model.insert(model.end(), at(2));
    list.insert(list.begin() + 1, at(3));
    model.insert(model.begin() + 1, at(3));
    agree(list, "inserted inside");
    EXPECT_EQ(std::vector<CGraphRegion*>(list.rbegin(), list.rend()),
        std::vector<CGraphRegion*>(model.rbegin(), model.rend()));
    // Takes pool items 1, 3, 0, 2 down to 1, 2; the end of the range is exclusive.
    list.erase(list.begin() + 1, list.begin() + 3);
    model.erase(model.begin() + 1, model.begin() + 3);
    agree(list, "erased a stretch");

    InlineList<CGraphRegion*, InPlace> copy = list;
    // The model gets item 4 only later, so the next check proves that growing the copy left `list`
    // untouched.
    copy.push_back(at(4));
    agree(list, "copied");
    InlineList<CGraphRegion*, InPlace> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    model.push_back(at(4));
    agree(moved, "moved");
    // A moved-from list must be empty and still usable, so it is filled again before being moved a
    // second time.
    copy.push_back(at(5));
    EXPECT_EQ(copy.size(), 1u);
    moved = std::move(copy);
    model = {at(5)};
    agree(moved, "moved over a longer list");
    EXPECT_TRUE((moved == InlineList<CGraphRegion*, InPlace>{at(5)}));
}

TEST(InlineList, AgreesWithAVectorThroughInsertsErasesCopiesAndMovesWhetherHeldInPlaceOrOnTheHeap)
{
    CheckAgainstAVector<1>();
    CheckAgainstAVector<2>();
    CheckAgainstAVector<8>();
}
} // namespace
} // namespace corvantia
