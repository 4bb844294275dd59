#pragma once

#include "fillengine/regions/graph/InlineList.h"
#include "geometry/points/Point2D.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace corvantia {

class CEdge;
class CFillGraph;
class CGraphRegion;

/// The object key of a point to which no object transformation applies.
inline constexpr int kNoObjectKey = -12345678;

/// Edge kinds shared by the graph kinds and the sequencer; the trapunto graphs add kinds of their own.
enum EdgeKind : int {
    kPairingEdge = 3,
    kRowEdge = 7,
    kCutEdge = 8,
    kBridgeEdge = 10,
    kGraphLinkEdge = 12,
    kSplitEdge = 20,
    kRingClosureEdge = 32,
};

/// Every edge weight is at least this.
inline constexpr double kMinEdgeWeight = 0.01;

/// A corner or row-end vertex of a fill graph, in graph space.
struct CVertex {
    /// Mark of a vertex reached by MarkComponent.
    static constexpr int kComponentMark = -60000;

    int mark = 0;
    int tag = 0;
    CPoint2D position;
    int index = -1;
    int objectKey = kNoObjectKey;
    int flags = 0;
    CFillGraph* connectedGraph = nullptr;
    IncidentEdges incidentEdges;

    /// Marks every vertex reachable from this one over edges.
    void MarkComponent();
};

/// An edge between two vertices; creating one registers it with both ends.
class CEdge {
public:
    CEdge(CVertex* first, CVertex* second, int kind, double weight = kMinEdgeWeight, CGraphRegion* owner = nullptr);

    CVertex* Other(const CVertex* end) const { return end == first ? second : first; }
    bool Joins(const CVertex* a, const CVertex* b) const
    {
        return (first == a && second == b) || (first == b && second == a);
    }

    CVertex* first = nullptr;
    CVertex* second = nullptr;
    double weight = kMinEdgeWeight;
    int kind = 0;
    int used = 0;
    int passMark = 0;
    int passFlag = 0;
    CGraphRegion* ownerRegion = nullptr;
    CEdge* twin = nullptr;
    CEdge* chainLinkFirst = nullptr;
    CEdge* chainLinkSecond = nullptr;
    int rowDirection = 0;
    int covered = 0;
};

/// A point of a region's side chain.
struct CGraphPoint : CPoint2D {
    CGraphPoint() = default;
    CGraphPoint(double px, double py, int splice = 0, int key = kNoObjectKey, int v = 0)
        : CPoint2D(px, py), spliceTag(splice), objectKey(key), value(v)
    {
    }
    int spliceTag = 0;
    int objectKey = kNoObjectKey;
    int value = 0;
};

/// One connection between two graphs, or between two graph regions, at touching region ends.
struct ConnectedGraphStruct {
    CFillGraph* graph = nullptr;
    CGraphRegion* region = nullptr;
    CGraphPoint here{0.0, 0.0, 0, -1, 0};
    CGraphPoint there{0.0, 0.0, 0, -1, 0};
};
using ConnectGraphRegion = ConnectedGraphStruct;

/// One element of the pass algorithms' work lists.
struct StackStruct {
    int depth = 0;
    CFillGraph* graph = nullptr;
};

/// One step of a route through a fill graph. A route holds one for every edge it takes, so its flags are small.
struct StitchEdgeStruct {
    CEdge* edge = nullptr; ///< null only in the transient end marker
    CVertex* vertex = nullptr;
    std::uint8_t sew = 0; ///< whether the step is sewn, or how a walk takes it
    std::uint8_t forward = 0;
    std::uint8_t chainedFromPrevious = 0;
    std::uint8_t chainsToNext = 0;
};

/// Identity of a stitch edge: edges that share a key are alternatives, of which one is sewn.
using StitchEdgeKey = std::intptr_t;

} // namespace corvantia
