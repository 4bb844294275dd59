#pragma once

#include "geometry/heap/FibHeap.h"
#include "geometry/points/Point2D.h"
#include "platform/numbers/Random.h"

#include <cfloat>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvantia {

class CMeasuredPath;
class COru4Palette;
class COutlines;
class CPrjDefaults;
class DigitizePt;

/// How `CWFResequencer::Resequence` treats a run of objects; the callers' table says which values each passes.
struct ResequenceOptions {
    /// What to do with the run.
    enum Mode {
        kOrder = 0, ///< order the run
        kTravelPath = 1, ///< only travel from the start point to the end point through the run's objects
        kLetterUnderlay = 10, ///< give every letter column its underlay run
    };
    int mode = kOrder;
    /// Where sewing should begin and end; null for anywhere.
    const CPoint2D* startPoint = nullptr;
    const CPoint2D* endPoint = nullptr;
    /// Walks count as covered by fills sewn before them too.
    bool walkCheck = false;
    /// Receives pairs of overlapping columns that end up sewn in the wrong order; null for none.
    std::vector<COutlines*>* columnPairs = nullptr;
    /// The needle may travel along and through other objects instead of jumping.
    bool travelThroughObjects = true;
    /// Only move entry and exit points to the closest places of neighbouring objects.
    bool entryExitOnly = false;
    /// Sew each colour once, moving same-coloured objects together where overlaps allow.
    bool mergeColours = false;
    /// Search a new order; without it the order stays and only the connections change.
    bool optimiseOrder = true;
    /// The palette from which merged colours are removed; null for none.
    COru4Palette* palette = nullptr;
    /// Travel over other objects only where its ends lie within this distance of the stitches around it; 0 for
    /// everywhere.
    double travelLimit = 0.0;
    /// The design library's rules: groups end at colour changes alone and a colour change with its defaults comes
    /// back at every boundary; entry and exit points alone are moved whatever the travel flag; a kept order gets no
    /// travel and an optimised one moves only its first entry and last exit; pieces of cut runs follow their
    /// path's own points, and travel through a free column follows its rails by arc length.
    bool libraryRules = false;
    /// Receives the run's objects that the new order leaves out (mode 1); null destroys them.
    std::vector<std::unique_ptr<COutlines>>* removed = nullptr;
};

/// Reorders a run of design objects so that the connections between them become short, and puts travel runs
/// along and through other objects where the needle can move over them instead of jumping. One resequencer
/// serves one `Resequence` call: it turns the run into records, orders each colour group over a travel graph
/// with seeded restarts of a cheapest-insertion search, writes the chosen entry and exit points back and leaves
/// the list holding the new order.
class CWFResequencer {
public:
    class CNodes;
    class CEdges;
    class CWFObject;

    /// One straight piece of an object's outline.
    struct SegmentStruct {
        CPoint2D a;
        CPoint2D b;
    };
    using SegmentArray = std::vector<SegmentStruct>;

    /// A rectangle of whole units, normalised (left <= right, top <= bottom).
    struct IntRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool Intersects(const IntRect& other) const;
    };

    /// The objects that must be sewn before or after one object, in the order they were found: 1 marks a direct
    /// overlap, -2 one found by closing the relation.
    class CRelation {
    public:
        bool Contains(const CWFObject* object) const;
        /// Adds the object unless it is there already; answers whether it was added.
        bool Add(CWFObject* object, int value);
        int ValueOf(const CWFObject* object) const;
        void Clear() { m_entries.clear(); }
        bool empty() const { return m_entries.empty(); }
        const std::vector<std::pair<CWFObject*, int>>& Entries() const { return m_entries; }

    private:
        std::vector<std::pair<CWFObject*, int>> m_entries;
    };

    /// The key of a graph node in the shortest-path heap.
    class CHeapNode : public CFibHeapNode {
    public:
        double Key = DBL_MAX;
        CNodes* Owner = nullptr;
        void Assign(const CFibHeapNode& other) override;
        bool IsEqual(const CFibHeapNode& other) const override;
        bool IsLess(const CFibHeapNode& other) const override;
    };

    /// One design object as the resequencer sees it.
    class CWFOutlines {
    public:
        CWFOutlines();
        ~CWFOutlines();
        COutlines* Object = nullptr;
        int TypeCode = -1;
        CPoint2D Start;
        CPoint2D End;
        SegmentArray Segments;
        int Index = -1;
        IntRect Bounds;
        int ColourGroup = -1;
        int ColourKey = -1;
        /// The centre line of a letter column; owned.
        std::unique_ptr<CMeasuredPath> Path;
    };

    /// A place where an object can be entered or left.
    class CNodes {
    public:
        int IsVirtual = 0;
        CWFObject* Owner = nullptr;
        CPoint2D Position;
        std::vector<CEdges*> Edges;
        int Stamp = -1;
        int Index = -1;
        float PathPosition = -1.0F;
        CHeapNode HeapNode;
        void RemoveEdge(const CEdges* edge);
    };

    /// A way between two nodes: a connection between objects or travel inside one.
    class CEdges {
    public:
        CEdges(CNodes* a, CNodes* b, int penalised, CPoint2D pointA, CPoint2D pointB);
        /// A copy is linked into both nodes' edge lists once more.
        CEdges(const CEdges& other);
        CEdges& operator=(const CEdges&) = delete;
        void Set(CNodes* a, CNodes* b, int penalised, CPoint2D pointA, CPoint2D pointB);
        /// The edge's end on the object: `PointA` when node A belongs to it, else `PointB`.
        CPoint2D GetEndPoint(const CWFObject* object) const;
        CNodes* OtherNode(const CNodes* node) const { return node == NodeA ? NodeB : NodeA; }
        bool Touches(const CNodes* node) const { return node == NodeA || node == NodeB; }
        double Cost = 0.0;
        double Length = 0.0;
        int Penalised = 0;
        CNodes* NodeA = nullptr;
        CNodes* NodeB = nullptr;
        CPoint2D PointA;
        CPoint2D PointB;
    };

    /// A unit of the order: one or more design objects sewn together.
    class CWFObject {
    public:
        /// Writes the chosen start and end (and the reversal of walks) into the design objects.
        void ApplyToDesignObjects();
        std::vector<CWFOutlines*> OutlinesList;
        SegmentArray Segments;
        int Index = -1;
        int TypeCode = -1;
        CPoint2D Start;
        CPoint2D End;
        CRelation Predecessors;
        CRelation Successors;
        int Reversed = 0;
        IntRect Bounds;
        std::vector<CNodes*> Nodes;
        CNodes* EntryNode = nullptr;
        CNodes* ExitNode = nullptr;
        int VisitStamp = 0;
        int ColourGroup = -1;
        int LaterGroup = 0;
        /// The design object of the first record, or null.
        COutlines* FirstObject() const;
    };

    /// One visit of a sewing sequence.
    class CStitchObject {
    public:
        int Final = 0;
        CWFObject* WFObject = nullptr;
        CPoint2D Start;
        CPoint2D End;
        int Reversed = 0;
        /// Cost of the connection to the next visit, and its path (source first).
        double Cost = 0.0;
        std::vector<CEdges*> Edges;
    };
    using Sequence = std::list<CStitchObject>;
    using DistanceArray = std::vector<double>;
    using ObjectList = std::vector<std::unique_ptr<COutlines>>;

    CWFResequencer();
    CWFResequencer(const CWFResequencer&) = delete;
    CWFResequencer& operator=(const CWFResequencer&) = delete;
    virtual ~CWFResequencer();

    /// Rewrites the objects from `first` to `last` of the list in a new order. Trims, colour changes and
    /// one-point walks of the run are deleted (colour changes come back between the colour groups); travel
    /// objects are inserted; objects after `last` and objects the resequencer has no use for keep their place.
    /// Answers 1.
    int Resequence(
        ObjectList& objects, int first, int last, const CPrjDefaults* defaults, const ResequenceOptions& options);

    // Geometry (no resequencer state)
    static bool PointInPolygon(CPoint2D point, const SegmentArray& segments, bool evenOdd);
    static bool SegmentCrossing(
        CPoint2D p1, CPoint2D p2, CPoint2D p3, CPoint2D p4, CPoint2D& crossing, double& s, double& t, double tolerance);
    static double DistanceToSegment(CPoint2D a, CPoint2D b, CPoint2D p, CPoint2D& nearest, double* parameter);
    /// Distance between two segments: 0 and the crossing when they cross, else the smallest distance from an
    /// end of one to the other, with the two nearest points.
    static double SegmentToSegmentDistance(
        CPoint2D a1, CPoint2D a2, CPoint2D b1, CPoint2D b2, CPoint2D& onA, CPoint2D& onB);
    /// The exit side of a towards the entry side of b.
    static void ClosestPoints(const CWFOutlines* a, const CWFOutlines* b, CPoint2D& onA, CPoint2D& onB);
    static double ConnectionCost(const CWFObject* from, const CWFObject* to, bool fromReversed, bool toReversed,
        const DistanceArray& distances, const DistanceArray& alternative, CNodes** fromNode, CNodes** toNode,
        bool flipWalks);
    static void TracePath(
        const CNodes* source, CNodes* target, const DistanceArray& distances, std::vector<CEdges*>& path, bool append);
    static bool IsRunLike(int typeCode);

    // Graph and searches
    int StraightRunEnd(int start, const std::vector<DigitizePt>& points, bool forward) const;
    void FindNearestObjects(
        int& first, int& last, int group, int lastGroup, const CPoint2D* start, const CPoint2D* end) const;
    void ShortestPaths(CNodes* source, int pass, DistanceArray& distances);
    int BuildTour(CNodes* entry, int pass, std::vector<CNodes*>& tour, int* visitCounter, std::vector<int>& flags);
    void BuildGraph(int normal);
    void ClearGraph();

    // Order search
    void FindBestSequence(int first, int last);
    double TryRandomOrder(int restart, int first, int last);
    double BuildSequence(int first, int last, const std::vector<int>& order);
    void InsertObject(
        CWFObject* object, Sequence& sequence, DistanceArray& a, DistanceArray& b, int& pass, int first, int last);
    void ExpandPaths(Sequence& sequence);
    void FindOverlaps(int walkAgainstColumn);
    void ClosePredecessors(CWFObject* owner, CWFObject* member);
    void CloseSuccessors(CWFObject* owner, CWFObject* member);

    // Preparation
    bool SplitWalksOverFills(const CPrjDefaults* defaults, bool dropWhole);
    void MergeAdjacentWalks();
    int MergeColourGroups(COru4Palette* palette, int firstColourIndex);

    // Travel objects (the caller owns what they answer; null when there is none, a run on an empty path among them)
    std::unique_ptr<COutlines> CreateTravelRun(const CMeasuredPath& path, double a, double b, COutlines* templ,
        const CPrjDefaults* defaults, bool reverse) const;
    /// The library's run along a path from arc length `from` to `to` (from below to): its start and end, and when
    /// it is at least 20 long the key vertices between them with curve points where the path curves at its ends.
    static std::unique_ptr<COutlines> MakePathTravel(const CMeasuredPath& path, double from, double to,
        COutlines* source, const CPrjDefaults* defaults, bool reverse);
    std::unique_ptr<COutlines> CreateTravelThrough(
        const CWFObject* object, CPoint2D from, CPoint2D to, const CPrjDefaults* defaults, bool zigzag) const;
    int BuildColumnUnderlayRun(CWFObject* column, std::vector<std::unique_ptr<COutlines>>& runs,
        std::vector<CWFObject*>& columns, std::vector<CPoint2D>& from, std::vector<CPoint2D>& to, int stamp);
    /// The library's walk from a column through the columns joined to it by short edges, appended to `walks`: the
    /// travel inside each column between the places where the walk enters and leaves it. 1 when a walk was made
    /// (the last of the list), 0 when the column has no usable place to start or the walk reaches no other column.
    int MakeColumnChainTravel(CWFObject* column, std::vector<std::unique_ptr<COutlines>>& walks, int marker);
    /// Walks every edge cheaper than `threshold` once from `node`, filling `list` with the nodes in walking order;
    /// `reached` counts the objects met for the first time, which take the marker.
    void WalkShortEdges(CNodes* node, std::vector<CNodes*>& list, int marker, int& reached, double threshold);

    /// The record types of the resequencer: every object is one of these kinds, or a marker (-1).
    static constexpr int kWalkCode = 0x10000001;
    static constexpr int kColumnCode = 0x10000002;
    static constexpr int kFillCode = 0x10000010;
    static constexpr int kLetteringCode = 0x10000100;
    static constexpr int kMarkerCode = -1;
    /// Every colour group's search starts from this seed, so the same design always gets the same order.
    static constexpr std::uint32_t kResequenceSeed = 10;
    /// The stamp of letter-mode thread nodes, and the pass number of the underlay tours.
    static constexpr int kThreadStamp = 25603;
    /// What leaving or reaching the hub of a closed object costs.
    static constexpr double kHubCost = 100000.0;
    /// A jump costs this many times the same distance travelled over an object.
    static constexpr double kJumpFactor = 30.0;

    // State, named as the resequencing steps use it
    std::vector<std::unique_ptr<CEdges>> Edges;
    std::vector<std::vector<CNodes*>> ObjectNodes;
    std::vector<CNodes*> Nodes;
    int NodeCount = 0;
    std::vector<std::vector<std::vector<CEdges*>>> ObjectEdges;
    std::list<std::unique_ptr<CWFObject>> Objects;
    std::vector<std::unique_ptr<CWFOutlines>> Outlines;
    Sequence BestSequence;
    Sequence CurrentSequence;
    std::vector<int> RandomDraws;
    int CoverBothWays = 0;
    int MergeColours = 0;
    double SpacingScale = 1.0;
    int CurrentGroup = -1;
    int GroupObjectCount = -1;
    int TravelThroughObjects = 1;
    int VectorMode = 0;
    int LibraryRules = 0;

private:
    class Run;
    friend class Run;

    CNodes* NewNode(CWFObject* owner, const CPoint2D& position);
    CEdges* NewEdge(CNodes* a, CNodes* b, int penalised, const CPoint2D& pointA, const CPoint2D& pointB);
    void ConnectPair(CWFObject* a, CWFObject* b, int normal);
    /// The library's letter graph: every node joined to another object also gets a node where it projects onto
    /// that object's centre line, joined to it at the connection's weight, and the connection weighs twice as much.
    void ProjectConnections();
    void BuildCentreLines();
    void ThreadColumn(CWFObject* column);
    void AddInnerEdges(CWFObject* object);
    void NumberObjects();
    /// A new orderable unit of one record.
    std::unique_ptr<CWFObject> WrapRecord(CWFOutlines* record) const;
    /// Takes ownership of an object that the resequencer made; it stays owned until it is placed.
    COutlines* Keep(std::unique_ptr<COutlines> object);
    /// Destroys an object of the run or one the resequencer made.
    void Destroy(COutlines* object);
    /// Hands an owned object over for placing; null when it is not owned (any more).
    std::unique_ptr<COutlines> Take(COutlines* object);

    /// The graph's edges as arrays, node by node in the order of each node's edge list, for the shortest-path
    /// searches; rebuilt when the graph has changed since.
    struct Adjacency {
        std::vector<int> first;
        std::vector<int> neighbour;
        std::vector<double> cost;
        long long version = -1;
    };
    const Adjacency& CurrentAdjacency();
    void GraphChanged() { ++m_graphVersion; }

    std::vector<std::unique_ptr<CNodes>> m_nodeStore;
    Adjacency m_adjacency;
    long long m_graphVersion = 0;
    /// The run's objects and the objects made while sequencing, until they are placed.
    std::vector<std::unique_ptr<COutlines>> m_owned;
    std::unordered_map<const COutlines*, std::size_t> m_ownedIndex;
    Random15 m_random;
};

} // namespace corvantia
