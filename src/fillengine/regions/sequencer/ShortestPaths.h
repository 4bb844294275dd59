#pragma once

#include "fillengine/regions/sequencer/GraphArcs.h"
#include "fillengine/regions/sequencer/GraphBlocks.h"
#include "geometry/heap/FibHeap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace corvantia {

class CFillGraph;
class CEdge;
struct CVertex;

/// A heap node of the shortest-path search: a tentative distance and the vertex it belongs to.
class CGSHeapNode : public CFibHeapNode {
public:
    static constexpr double kFar = 3.4028234663852886e38;

    void Assign(const CFibHeapNode& other) override;
    bool IsEqual(const CFibHeapNode& other) const override;
    bool IsLess(const CFibHeapNode& other) const override;

    double key = std::numeric_limits<double>::max();
    bool minusInfinity = false;
    CVertex* vertex = nullptr;
};

/// Shortest distances over the edges of one fill graph, by source. A search from a source settles vertices in
/// order of distance and stops once the question asked is answered; what it settled is kept, so a distance is
/// searched for once, and a question about a farther vertex searches again, farther.
///
/// A distance between two vertices is searched for over the blocks of the graph on the way between them alone
/// (`CGraphBlocks`) when those hold few of its vertices, as no shorter path can leave them, and summed along the
/// way where each of those blocks is a single edge; that needs every weight to stand clear of the rounding of the
/// longest sum. An edge gained later leaves the blocks as they are
/// while it is longer than the way beside it by more than rounding can make up; one that is not sends every
/// search over the whole graph again.
///
/// Every answer is the one a search over the whole graph gives, bit for bit. A vertex is settled with the least
/// sum of weights along a path from the source, added up from the source, whichever of equal keys leaves the heap
/// first, and a search that stops has settled every vertex as near as the last one it settled. That holds when
/// no weight is negative or undefined and every edge is listed at both its ends; on any other graph every search
/// runs over the whole graph, with the edges in the order the graph lists them.
class CShortestPaths {
public:
    static constexpr double kFar = CGSHeapNode::kFar;

    /// Forgets every distance and takes the graph's vertices and edges as they stand. Edges the graph gains later
    /// join the searches that start after.
    void Reset(const CFillGraph& graph);

    /// The distance from a to b; kFar when b cannot be reached.
    double Distance(const CVertex& a, const CVertex& b);

    /// The distances from a to b and from a to c, each as `Distance` answers it, searched for together; after it
    /// the ways from a to both are laid without another search.
    std::pair<double, double> Distances(const CVertex& a, const CVertex& b, const CVertex& c);

    /// The distance from a to b when a search from a has settled b or shown that it cannot be reached; none when
    /// b lies farther from a than every vertex settled so far. After `Distance`(a, b), every vertex nearer to a
    /// than b over the way between them is settled.
    std::optional<double> Settled(const CVertex& a, const CVertex& b) const;

    /// Lays the edges of a shortest path from a to b into `backwards`, b's first, once `Distance`(a, b) has been
    /// asked: from each vertex the edge to the one a step nearer, the first of the vertex's edges whose sum with
    /// that one's distance exceeds its own by the least. False, with nothing laid, where the searches do not
    /// hold every edge of the graph as the graph lists them at each vertex.
    bool WayBack(const CVertex& a, const CVertex& b, std::vector<CEdge*>& backwards) const;

    /// Vertices by index, where the searches for targets take and answer them.
    static constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

    struct Nearest {
        std::uint32_t vertex = kNoVertex;
        double distance = kFar;
    };

    /// Answers the target nearest to the source among those nearer than `below`, or no vertex when none is.
    /// `place`, given a vertex index, answers its vertex's place as a target, the lowest first among equally near
    /// ones, and -1 for a vertex that is no target.
    using PlaceOf = std::function<int(std::size_t)>;
    Nearest NearestTarget(std::size_t source, const PlaceOf& place, double below);

    /// The least distance from any of the sources to a target, with every target that far, by place; no targets
    /// when none can be reached. The same as the least of the sources' own nearest distances, bit for bit.
    struct NearestToAny {
        double distance = kFar;
        std::vector<std::uint32_t> targets;
    };
    NearestToAny NearestTargetOfAny(std::span<const std::uint32_t> sources, const PlaceOf& place);

    /// Appends to `wanted` the vertices that `isWanted` accepts among those no farther than `reach` from the source
    /// over paths that keep to the vertices the last `NearestTargetOfAny` settled.
    void WithinReachOfLastSearch(std::size_t source, double reach, const std::function<bool(std::size_t)>& isWanted,
        std::vector<std::uint32_t>& wanted);

    /// Whether searches stop once answered; when not, every search covers the whole graph.
    bool StopsEarly() const { return m_stopEarly; }
    /// Whether a distance between two vertices is searched for over the blocks on the way between them.
    bool KeepsToWays() const { return m_fenced.alongWays; }

    /// Frees the tables of the graph searched; the next `Reset` makes them again.
    void Release();

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    /// The distances a search from one source settled, by vertex index: they lie in the shared pool of rows, the
    /// vertices' indices in order in `m_rowIndices` and their distances at the same places in `m_rowDistances`.
    struct Row {
        std::uint32_t begin = 0;
        std::uint32_t size : 30 = 0;
        std::uint32_t kept : 1 = 0;
        std::uint32_t whole : 1 = 0; ///< the search reached every vertex it could
        double radius = -1.0; ///< every vertex at most this far is in the row
    };

    /// What the running search knows of a vertex: runs are numbered, so a new search starts without clearing.
    struct Entry {
        double key = kFar; ///< the key at which the search that reached it queued it
        int reached = 0; ///< the search that put it in the queue
        int settled = 0; ///< the search that settled it
    };

    /// An edge the graph gained after indexing, as one of its ends sees it; those of a vertex are chained in the
    /// order the graph gained them.
    struct AddedArc {
        std::uint32_t far = 0;
        std::uint32_t next = kNone;
        double weight = 0.0;
    };
    struct AddedChain {
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
    };

    using QueueEntry = std::pair<double, std::uint32_t>;

    /// Settles vertices from the source until `stopBefore(key)` holds for the next key that exceeds the last
    /// settled one, telling `onSettled(index, key)` of each; answers whether the search reached all it could.
    template <class StopBefore, class OnSettled>
    bool Search(std::size_t source, StopBefore stopBefore, OnSettled onSettled);
    /// Searches from several sources at once, each at distance 0, keeping no row.
    template <class StopBefore, class OnSettled>
    void SearchFromAll(std::span<const std::uint32_t> sources, StopBefore stopBefore, OnSettled onSettled);
    /// Readies the index and the queue for a new search and answers its number.
    int StartSearch();
    template <class StopBefore, class OnSettled> bool Run(int run, StopBefore stopBefore, OnSettled onSettled);
    void Relax(std::size_t vertex, double key, int run);
    /// Puts the vertex in the queue at the key, or lowers its key there.
    void Enqueue(std::size_t vertex, double key, int run);
    /// The key and vertex that the running search settles next, or none when it has reached all it can.
    std::optional<std::pair<double, std::size_t>> NextToSettle(int run);
    void PopNext();
    void ClearQueue();
    /// Tells `visit(far, weight)` of every edge at the vertex, those the graph gained after indexing last.
    template <class Visit> void ForEachArc(std::size_t vertex, Visit visit) const;
    /// The edge of the vertex's arc in the place `slot` of `ForEachArc`.
    CEdge* EdgeOfArc(std::size_t vertex, std::size_t slot) const;
    void IndexEdges();
    void IndexAddedEdges();
    void AddArc(std::size_t vertex, std::size_t far, CEdge* edge);
    bool EdgesIndexed() const;
    bool StopsEarlyExactly() const;
    void KeepRow(std::size_t source, bool whole);
    void ForgetRows();
    /// Moves the kept rows together in the pool once the rows replaced since hold as many distances as they do.
    void CompactRows();
    void AllowSearchesAlongWays();
    bool IsLongerThanItsDetour(std::size_t a, std::size_t b, double weight);
    /// The distance from source to target over the whole graph, searched for without keeping a row.
    double SearchKeepingNoRow(std::size_t source, std::size_t target);
    /// Stamps the vertices of the blocks on the ways from the source to each target and answers how many there
    /// are, -1 when no path joins the source to any of them, or none when they are too many for a search over
    /// them to pay.
    void BuildBlocks();
    std::optional<long> FenceWays(std::size_t source, std::span<const std::size_t> targets);
    /// The distance from source to target over the vertices on the way between them, or none when those are
    /// too many for it to pay.
    std::optional<double> DistanceAlongWay(std::size_t source, std::size_t target);
    /// The distances from the source to each target over the vertices on the ways to them, in one search; false
    /// when those are too many for it to pay.
    bool DistancesAlongWays(std::size_t source, std::span<const std::size_t> targets, std::span<double> distances);
    std::optional<double> SearchAlongWay(std::size_t source, std::size_t target);
    /// Settles the vertices of a way that is the one path from its first vertex to its last, as a search inside
    /// its fence would, and answers the distance to its last.
    double SettleSingleWay(std::span<const std::uint32_t> way);
    /// Searches from the source, keeping its row, until every target is settled or shown out of reach.
    void SearchRow(std::size_t source, std::span<const std::size_t> targets);
    bool SearchAlongWays(std::size_t source, std::span<const std::size_t> targets, std::span<double> distances);
    /// Settles vertices inside the fence from the source in order of distance until `stop(key)` holds for the
    /// next key, telling `onSettled(index, key)` of each.
    template <class Stop, class OnSettled> void SearchInsideFence(std::size_t source, Stop stop, OnSettled onSettled);

    std::optional<double> SettledAt(std::size_t source, std::size_t target) const;
    /// The row kept for a source; none when no search from it is kept.
    const Row* RowOf(std::size_t source) const;
    /// Makes the Fibonacci heap's nodes, one per vertex, for the first search that queues in it.
    void MakeHeapNodes();

    CVertex* VertexAt(std::size_t index) const;

    const CFillGraph* m_graph = nullptr;
    bool m_stopEarly = false;
    std::vector<Entry> m_entries; ///< by vertex index
    std::vector<CGSHeapNode> m_nodes; ///< by vertex index, the Fibonacci heap's nodes, made when first needed
    bool m_nodesMade = false;
    int m_run = 0;
    CFibHeap m_heap;
    /// Where no weight is negative, the order in which equally near vertices leave the queue changes no distance,
    /// so a search there queues its vertices in a plain binary heap, an entry again for each lower key, and drops
    /// the entries that were lowered or settled since when they come up. Other graphs keep the Fibonacci heap.
    std::vector<QueueEntry> m_queue;
    bool m_plainQueue = false; ///< the running search queues in `m_queue`

    /// The graph's edges as seen from each vertex when it was indexed, and those it gained since.
    CGraphArcs m_arcs;
    std::vector<CEdge*> m_arcEdges; ///< by arc, its edge, apart from the arcs so that searches read less
    std::vector<AddedChain> m_addedAt; ///< by vertex index
    std::vector<AddedArc> m_added;
    std::vector<CEdge*> m_addedEdges; ///< by added arc, its edge
    std::size_t m_edgeCount = 0; ///< the graph's edges when it was last indexed

    std::vector<Row> m_rows; ///< by source index
    std::vector<int> m_rowIndices;
    std::vector<double> m_rowDistances;
    std::vector<std::pair<int, double>> m_rowInOrder; ///< room to lay a new row in order of index
    std::size_t m_keptDistances = 0; ///< in every row together
    std::size_t m_replacedDistances = 0; ///< in the pool, of rows replaced since
    std::vector<std::pair<int, double>> m_settledNow; ///< what the running search settled, in order
    /// Room for the targets a search from several sources finds, with their places.
    std::vector<std::pair<int, std::uint32_t>> m_nearestFound;

    /// What a search inside a fence knows of a vertex: the run that queued it last, or settled it, tells by
    /// `state`, twice the run for a vertex queued and one more for a vertex settled, so that older runs lie below.
    struct FencedEntry {
        double distance = kFar;
        int fence = 0; ///< the stamp of the last fence it lay inside
        int state = 0;

        bool ReachedIn(int run) const { return state >= 2 * run; }
        bool SettledIn(int run) const { return state == 2 * run + 1; }
    };

    /// Searches that keep inside a fence of stamped vertices: the blocks on the way between two vertices, or what
    /// the last search from several sources settled.
    struct Fenced {
        bool alongWays = false; ///< weights and added edges leave searches along the ways between blocks exact
        bool blocksBuilt = false;
        CGraphBlocks blocks;
        double slack = 0.0; ///< how much longer than its detour an added edge must be to be left out of the blocks
        int fenceStamp = 0;
        int run = 0;
        std::vector<FencedEntry> entries; ///< by vertex index
        std::vector<QueueEntry> heap;
        std::vector<std::uint32_t> way; ///< room for a way of single edges, and for its climb from the far end
        std::vector<std::uint32_t> wayFromFarEnd;
        /// The source whose settled distances `Settled` may answer: those of the last search along a way.
        std::optional<std::size_t> answering;
    };
    Fenced m_fenced;
};

} // namespace corvantia
