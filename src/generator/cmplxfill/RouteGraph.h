#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CFillRegion;
struct CRouteEdge;

/// What the needle does along a route edge.
namespace RouteEdgeKind {
/// A region side, or a link between regions or graph components.
inline constexpr int kLink = 0;
/// Travel between two regions across the gap that opens below them (a hole's lowest point).
inline constexpr int kGapBelow = 1;
/// A region's end row, or the whole region between its two middle nodes.
inline constexpr int kRow = 2;
/// Stands for a shortest path while the route is searched.
inline constexpr int kMatching = 3;
/// Travel between two regions across the gap that closes above them (a hole's highest point).
inline constexpr int kGapAbove = 4;
/// The two parts of a region split where the fill starts or ends.
inline constexpr int kSplit = 5;
/// The inner rows of a region of an odd number of rows, corner to opposite corner.
inline constexpr int kDiagonal = 7;
/// A row edge that a pattern fill's merged row replaces.
inline constexpr int kSetAside = 80;
} // namespace RouteEdgeKind

/// Sides and ends of a route node.
namespace RouteNodeSide {
inline constexpr int kLeft = -1;
inline constexpr int kMiddle = 0;
inline constexpr int kRight = 1;
} // namespace RouteNodeSide
namespace RouteNodeEnd {
inline constexpr int kFirstRow = -1;
inline constexpr int kLastRow = 1;
} // namespace RouteNodeEnd

/// A node of a route graph: one end (or the middle) of a region's first or last row.
struct CRouteNode {
    int index = 0;
    int nodeMark = 0;
    int componentMark = 0;
    CFillRegion* region = nullptr;
    int side = RouteNodeSide::kMiddle;
    int end = RouteNodeEnd::kFirstRow;
    std::vector<CRouteEdge*> edges;
    std::vector<CRouteNode*> partners;
};

/// An edge of a route graph with the way the needle takes along it from node a to node b.
struct CRouteEdge {
    CRouteNode* a = nullptr;
    CRouteNode* b = nullptr;
    /// The other side edge of the same region (or the edge itself), of which only one is sewn.
    CRouteEdge* paired = nullptr;
    int useMark = 0;
    int kind = RouteEdgeKind::kLink;
    double weight = 0.0;
    bool chosen = false;
    CPoint2D reference;
    std::vector<CPoint2D> path;

    CRouteNode* Other(const CRouteNode* node) const { return node == a ? b : a; }
};

/// One traversal of a route: an edge, from a to b when `forward`, sewn or only run over.
struct CRouteStep {
    CRouteEdge* edge = nullptr;
    bool stitch = false;
    bool forward = true;

    CRouteNode* From() const { return forward ? edge->a : edge->b; }
    CRouteNode* To() const { return forward ? edge->b : edge->a; }
};

/// The nodes and edges over which a complex fill's regions are joined, and the route found over them: every
/// region edge walked at least once from the start node to the end node, travel kept short.
class CRouteGraph {
public:
    /// How the search treats the edges.
    struct SearchMode {
        /// Walk every edge (the all-edges route of the main layer): nothing is shortened.
        bool allEdges = false;
        /// An edge-walk underlay: region rows are not forced into the route and nothing is sewn.
        bool treeMode = false;
        /// Region edges of the main layer weigh more, so that travel avoids running over them.
        bool mainLayer = true;
    };

    /// A node position that stands for none.
    static constexpr double kNoPosition = 320000.0;

    CRouteNode* AddNode(CFillRegion* region, int side, int end);
    /// A node inserted into the node list just after `after` (appended when null).
    CRouteNode* InsertNode(CRouteNode* after, CFillRegion* region, int side, int end);
    CRouteEdge* AddEdge(CRouteNode* a, CRouteNode* b, int kind, double weight, bool chosen);
    /// Enters the edge in its two nodes' edge lists.
    static void Attach(CRouteEdge* edge);
    static void Detach(CRouteEdge* edge, CRouteNode* node);
    void RemoveEdge(CRouteEdge* edge);
    void Renumber();
    void MarkComponent(CRouteNode* node, int mark);
    /// Joins the parts of the graph that no edge joins, nearest nodes first.
    void ConnectComponents();

    /// The position of a node: the end of its region's row on its side (the other with `swap`), or the
    /// middle of the row for a middle node.
    static CPoint2D NodePosition(const CRouteNode& node, bool swap);
    static bool HasPosition(const CPoint2D& p) { return !(p.x == kNoPosition && p.y == kNoPosition); }

    // The search.
    void RouteSinglePass(CRouteNode* start, CRouteNode* end);
    void ChooseTreeEdges(const SearchMode& mode, CRouteNode* start, CRouteNode* end, bool fromRegions);
    void MatchOddNodes(CRouteNode* start, CRouteNode* end);
    void BuildRouteFromTour(const SearchMode& mode, CRouteNode* start, CRouteNode* end);
    bool IsOddNode(const CRouteNode* node, const CRouteNode* start, const CRouteNode* end) const;
    double NodeDistance(const CRouteNode* from, const CRouteNode* to);
    double ShortestPathEdges(CRouteNode* from, CRouteNode* to, std::vector<CRouteStep>& steps);
    void ResetDistances();

    std::vector<std::unique_ptr<CRouteNode>>& Nodes() { return m_nodes; }
    const std::vector<std::unique_ptr<CRouteNode>>& Nodes() const { return m_nodes; }
    std::vector<std::unique_ptr<CRouteEdge>>& Edges() { return m_edges; }
    const std::vector<std::unique_ptr<CRouteEdge>>& Edges() const { return m_edges; }
    std::vector<CRouteStep>& Route() { return m_route; }
    const std::vector<CRouteStep>& Route() const { return m_route; }
    bool Empty() const { return m_nodes.empty(); }
    void Clear();

private:
    void ChooseForcedEdges(CRouteNode* node, bool otherKinds);
    bool HasAlternativePath(CRouteNode* from, const CRouteNode* to, int mark, const CRouteEdge* excluded, int useMark);
    bool MinimumMatching(const std::vector<CRouteNode*>& odd);
    int CountPartnerTree(CRouteNode* node, int mark);
    void BuildEulerTour(int useMark, CRouteNode* node, const CRouteEdge* preferred);
    void FlipDiagonals(CRouteNode* start, CRouteNode* end);
    void PairSideEdges(const SearchMode& mode);
    void ComputeDistancesFrom(const CRouteNode* source);
    void MarkStitching(bool treeMode);
    void ShortenTravel();

    std::vector<std::unique_ptr<CRouteNode>> m_nodes;
    std::vector<std::unique_ptr<CRouteEdge>> m_edges;
    std::vector<CRouteStep> m_route;
    /// Shortest distances by source node index, computed when first asked for.
    std::vector<std::vector<double>> m_distances;
};

} // namespace corvantia
