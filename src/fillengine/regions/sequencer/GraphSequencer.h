#pragma once

#include "fillengine/regions/graph/GraphElements.h"
#include "geometry/heap/FibHeap.h"

#include <limits>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

namespace corvantia {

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

/// Routes a fill graph as one path from its entry vertex to its exit vertex that sews every edge that must be
/// sewn: the stitch edges are made connected, the vertices of wrong parity are paired along shortest paths,
/// an Euler path is walked, and every stitched edge is oriented with travel filling the gaps.
class CGraphSequencer {
public:
    CGraphSequencer() = default;
    virtual ~CGraphSequencer();
    CGraphSequencer(const CGraphSequencer&) = delete;
    CGraphSequencer& operator=(const CGraphSequencer&) = delete;

    /// Either point may be null; the graph then uses its request's entry or exit.
    void Sequence(CFillGraph* graph, const CPoint2D* startPoint, const CPoint2D* endPoint);
    /// Hands the route to the graph, which turns it into stitches.
    void EmitSequence();

    const std::list<StitchEdgeStruct>& Route() const { return sequence; }

    std::list<StitchEdgeStruct> sequence;
    int computeEnds = 1;
    CVertex* startVertex = nullptr;
    CVertex* endVertex = nullptr;

private:
    void Reset();
    void FloodComponent(CVertex* vertex, int mark);
    void ConnectComponents(CVertex* start);
    bool IsOddVertex(const CVertex* vertex) const;
    double ShortestDistance(CVertex* a, CVertex* b);
    void RunDijkstra(CVertex* source);
    void IndexEdges();
    bool EdgesIndexed() const;
    void PairOddVertices();
    bool MatchOddVertices(const std::vector<CVertex*>& odd, std::vector<std::vector<CVertex*>>& pairing);
    void WalkEulerian(CVertex* start, int passMark, std::vector<std::pair<CVertex*, CEdge*>>& walk);
    double ShortestPath(CVertex* source, CVertex* target, std::list<CEdge*>& path);
    void BuildTour();
    void InsertTravel(std::list<StitchEdgeStruct>::iterator before, CVertex* from, CVertex* to);
    void MarkSewnEdges(bool removeUnsewn);
    bool IsStitch(CEdge* edge, StitchEdgeKey& key);

    CFillGraph* m_graph = nullptr;
    /// The graph's edges as seen from each vertex, by vertex index: the shortest-path runs read these instead of
    /// the edge records. Indexed again whenever the graph has gained edges.
    struct Adjacency {
        std::vector<std::size_t> start; ///< a vertex's entries run from start[i] to start[i + 1]
        std::vector<std::size_t> far;
        std::vector<double> weight;
        std::size_t edgeCount = static_cast<std::size_t>(-1);
    };

    std::vector<CGSHeapNode> m_heapNodes; ///< one per vertex, by index
    Adjacency m_adjacency;
    std::vector<int> m_settledBy; ///< by vertex index, the shortest-path run that settled it
    int m_runs = 0;
    std::unordered_set<StitchEdgeKey> m_usedKeys;
    std::vector<std::vector<double>> m_distances;
    std::vector<std::unique_ptr<CForestEdge>> m_forest;
};

} // namespace corvantia
