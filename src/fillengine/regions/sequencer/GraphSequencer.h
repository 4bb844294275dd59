#pragma once

#include "fillengine/regions/graph/FlatKeySet.h"
#include "fillengine/regions/graph/GraphElements.h"
#include "fillengine/regions/graph/StitchRoute.h"
#include "fillengine/regions/sequencer/PairingForest.h"
#include "fillengine/regions/sequencer/ShortestPaths.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace corvantia {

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

    const StitchRoute& Route() const { return sequence; }

    StitchRoute sequence;
    int computeEnds = 1;
    CVertex* startVertex = nullptr;
    CVertex* endVertex = nullptr;

private:
    void Reset();
    /// Frees the tables that laid the route; the route stays.
    void ReleaseTables();
    void FloodComponent(CVertex* vertex, int mark, std::vector<CVertex*>& marked);
    void ConnectComponents(CVertex* start);
    void ConnectComponentsByScanning(CVertex* start);
    bool IsOddVertex(const CVertex* vertex) const;
    void CheckInTable(const CVertex* vertex) const;
    double ShortestDistance(CVertex* a, CVertex* b);
    /// The shortest distances from a to b and from a to c.
    std::pair<double, double> ShortestDistances(CVertex* a, CVertex* b, CVertex* c);
    void PairOddVertices();
    /// Pairs the odd vertices along the forest that joins them; each vertex's partner goes to `partner`, by vertex
    /// index. The pairing takes vertices by index, so that it reads flat tables rather than the vertices.
    bool MatchOddVertices(const std::vector<CVertex*>& odd, std::vector<CVertex*>& partner);
    using PlaceOf = CShortestPaths::PlaceOf;
    using Group = std::span<const std::uint32_t>;
    using VertexPair = std::pair<std::uint32_t, std::uint32_t>;
    static constexpr std::uint32_t kNoVertex = CShortestPaths::kNoVertex;
    bool JoinNearestGroups(const std::vector<std::uint32_t>& remaining);
    VertexPair NearestPairOfGroup(
        Group group, const std::vector<std::uint32_t>& remaining, const PlaceOf& placeOfOther);
    VertexPair NearestPairOneByOne(
        Group group, const std::vector<std::uint32_t>& remaining, const PlaceOf& placeOfOther);
    /// Lays every vertex joined to the start over the forest into `tree`, breadth first; each gets the label.
    void CollectForestTree(std::uint32_t start, int label, std::vector<std::uint32_t>& tree);
    /// Post-order walk over the doubled tree: every link taken twice, each vertex laid into `order` when it is left.
    void WalkForest(std::uint32_t start, int walkMark, std::vector<std::uint32_t>& order);
    void PairingOrder(std::uint32_t start, int walkMark, std::vector<std::uint32_t>& order);
    CVertex* VertexAt(std::uint32_t index) const;
    void WalkEulerian(CVertex* start, int passMark, std::vector<std::pair<CVertex*, CEdge*>>& walk);
    /// Lays the edges of a shortest path from the source to the target into `backwards`, the target's first.
    double ShortestPath(CVertex* source, CVertex* target, std::vector<CEdge*>& backwards);
    void BuildTour();
    /// Lays the Euler walk into the route as one step an edge, each step naming the vertex it reaches.
    void LayWalk();
    /// Orients the route from the start vertex and replaces each pairing edge by the travel it stands for.
    void ReplacePairingEdges();
    /// Travels to each step that does not begin where the one before ends, turning it round where that makes the
    /// way there and on shorter, and drops the end marker.
    void JoinSteps();
    /// Lays the shortest travel from one vertex to another, to go before the route's step `before`.
    void AddTravel(std::size_t before, CVertex* from, CVertex* to);
    /// Puts the travel laid by AddTravel into the route before the steps it goes before, and drops the steps that
    /// name no edge: the route is written once, into room taken once, and the room it had is given back.
    void InsertLaidTravel(std::size_t dropped);
    void MarkSewnEdges(bool removeUnsewn);
    bool IsStitch(CEdge* edge, StitchEdgeKey& key);

    CFillGraph* m_graph = nullptr;
    CShortestPaths m_paths;
    std::vector<int> m_placeInRemaining; ///< by vertex index, the place among the odd vertices still to pair, or -1
    /// By vertex index, the tree of the forest that an odd vertex lies in while the odd vertices are paired; the
    /// vertices take it as their mark once they are.
    std::vector<int> m_label;
    std::vector<char> m_placed; ///< by vertex index, whether a pairing order holds the vertex
    FlatKeySet<StitchEdgeKey> m_usedKeys;
    FlatKeySet<StitchEdgeKey> m_sewnKeys; ///< room for the keys met on the way back along the route
    CPairingForest m_forest; ///< the forest that joins the odd vertices
    std::vector<std::uint32_t> m_candidates; ///< room for the vertices that may end a nearest pair
    std::vector<std::uint32_t> m_tree; ///< room for one tree of the forest
    std::vector<std::uint32_t> m_walk; ///< room for a walk over one tree
    std::vector<std::uint32_t> m_walkStack;
    std::vector<CEdge*> m_travelPath; ///< room for the path that one travel takes
    /// Travel laid for the route: the step it goes before, the vertex it leaves, and the end of its edges in
    /// `m_travelEdges`.
    struct LaidTravel {
        std::size_t before;
        CVertex* from;
        std::size_t end;
    };
    std::vector<LaidTravel> m_laidTravel;
    std::vector<CEdge*> m_travelEdges; ///< the edges of the laid travel, each travel's in the order it is sewn
};

} // namespace corvantia
