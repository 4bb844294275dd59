#pragma once

#include "fillengine/regions/graph/FlatKeySet.h"
#include "fillengine/regions/graph/GraphElements.h"
#include "fillengine/regions/graph/GraphStore.h"
#include "fillengine/regions/graph/StitchRoute.h"

#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class AutoDensityRows;
class CGraphRegion;
class COutlineRegion;
class CRegionOutlineIndex;
class CScanOutlines;
class CSGFillEffects;
class CSGFillInformation;
class CSGTransformation;
class CStitchFill;
class CStitchLine;
class CShortStitchEvaluator;
class CSegmentRegionList;
struct SpliceConnect;
struct OutlinePointsHolder;

/// Where a fill row enters or leaves the fill away from a region corner.
struct FillRowRecord {
    int flag = 0;
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    double x1 = 0.0;
    double x2 = 0.0;
    double y = 0.0;
};

/// What FindVertexNear looks for.
struct VertexQuery {
    enum Mode { kPlain = 0, kEntry = 1, kExit = 2 };
    CPoint2D point;
    double tolerance = 0.0;
    int markFilter = -1;
    CGraphRegion* region = nullptr;
    int kind = 0;
    int select = 0;
    int mode = kPlain;
    CGraphRegion** extra = nullptr;
};

/// A point of a travel run: graph and design positions with the row it lies on.
struct CFillLinePoint {
    CPoint2D graph;
    double leftX = 0.0;
    double rightX = 0.0;
    CPoint2D design;
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    int middle = 0;
};

/// The base of every graph the fill engine stitches: graph regions, corner and row vertices and the edges
/// between them, with the parameters, transformations and output that turn a route into stitches.
class CFillGraph {
public:
    static constexpr double kUnset = std::numeric_limits<double>::max();
    /// A travel stitch may pass this far beside the regions, beyond what its ends do, before its step is shortened.
    static constexpr double kChordStray = 0.5;
    /// The way round a bend of the outline that a stitch is taken along is at most this many times as long as the
    /// stitch; a longer way is no bend but a gap between two parts of the shape, which the route crosses on purpose.
    static constexpr double kLongestWayRound = 3.0;

    CFillGraph();
    virtual ~CFillGraph();
    CFillGraph(const CFillGraph&) = delete;
    CFillGraph& operator=(const CFillGraph&) = delete;

    virtual bool IsTrapuntoGraph() const { return false; }
    /// Builds the regions and their corner vertices from a swept scan engine.
    virtual void Build(CScanOutlines& outlines, CSGFillInformation* request, double extra);
    virtual int GetEdgePriority(CVertex* vertex, CEdge* edge) { return 0; }
    /// Whether the edge must be sewn; `key` names the set of alternatives it belongs to.
    virtual bool IsStitchEdge(CEdge* edge, StitchEdgeKey& key);
    /// Indexes the regions' rows, which must then stay as they are until `DropRowIndex`: a route is laid over
    /// a graph that only gains edges of its own kinds, and asks of every edge whether it is a row many times.
    void IndexRows();
    void DropRowIndex();
    /// Turns a route into stitches; the base graph has nothing to sew.
    virtual void StitchSequence(StitchRoute& route) { }
    /// Joins this graph across splices as a pass of its own.
    virtual void ConnectSplices(const std::list<SpliceConnect*>& splices, bool link);
    virtual void AddBridgeEdges();
    virtual int LinkGraph(
        const CPoint2D& a, const CPoint2D& b, CFillGraph* other, const CPoint2D& c, const CPoint2D& d);
    virtual void SetObjectIndex(int index);
    /// Takes the output and request, makes the stitch line and copies the fill parameters the stitching needs.
    virtual void Prepare(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects);
    virtual void FindEndVertices(
        CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint);
    virtual bool LinkRingEnds(CGraphRegion*& top, CGraphRegion*& bottom);
    virtual void RemoveEdge(CEdge* edge, bool keep);
    virtual void RemoveVertex(CVertex* vertex, bool withEdges, bool keep);
    virtual CVertex* FindVertexNear(const VertexQuery& query);
    virtual bool MergeRegions(CFillGraph* lowerGraph, CGraphRegion* lower, CFillGraph* upperGraph, CGraphRegion* upper)
    {
        return false;
    }
    virtual bool CloseRegionRing();
    virtual void SetDensity(double density);
    virtual double GetDensity() const { return Density; }
    virtual double GetStitchLength() const;
    /// The longest step the needle takes in one stitch of this graph: its travel or its stitch length, whichever is
    /// longer.
    double LongestStep() const;
    virtual double SetStitchLength(double length);
    virtual double GetBorderInset() const { return 0.0; }
    virtual CPoint2D MapPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut);
    virtual CPoint2D TransformPoint(double x, double y);
    /// Whether graph space is design space: the graph maps every point onto itself, through no transformation.
    virtual bool MapsPointsUnchanged() const;
    virtual int EmitGraphPoint(const CFillLinePoint& point);
    virtual int EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut, int flag1,
        int flag2, double minimumJump);
    virtual void Absorb(CFillGraph& other);
    virtual CVertex* SplitRegionAt(CGraphRegion* region, double y, int side, int kind, int flag, CGraphRegion** extra)
    {
        return nullptr;
    }
    virtual void AdjustEndVertices(CVertex*& entry, CVertex*& exit) { }
    /// The graph points by which a long jump between two graph points keeps within the shape where the straight
    /// way would leave it; none where the straight way keeps inside, or where the graph knows no better.
    virtual std::vector<CPoint2D> JumpWay(const CPoint2D& from, const CPoint2D& to) { return {}; }
    /// Whether travel is taken round the bends of the shape's own outline as a whole before it is cut into
    /// stitches. A graph whose regions are held in from the outline can have room between them that lies outside
    /// the shape: the straight way across it leaves the shape by more than any one of its stitches shows.
    virtual bool TravelsRoundShapeBends() const { return false; }
    /// Whether the regions were built on the shape's outline held in by a margin, so that they lie off the outline:
    /// a point on this shape can then lie nearer the regions of another piece across a splice than its own.
    virtual bool RegionsHeldIn() const { return false; }
    /// Stitches the attached underlays, then routes this graph from its entry point to its exit point.
    virtual void Stitch(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects);

    // Building (the base build's steps).
    void BuildCornerVertices();
    void WalkRegionSides(int side, CVertex*& last, CGraphRegion* region);
    CVertex* GetCornerVertex(const CGraphPoint& point, CVertex*& last);
    void SetRegionEndOffsets();

    // Mapping.
    void SelectObject(int key);
    CPoint2D GraphPointToDesign(const CGraphPoint& point, int* keyOut);
    CPoint2D GetVertexPosition(CVertex* vertex);
    void EmitTravelRun(const std::vector<CFillLinePoint>& run, double maximumStep);
    /// The region's outline in design space: its left chain upward, then its right chain downward, closed.
    std::vector<CPoint2D> RegionOutline(CGraphRegion& region);
    /// Whether a straight travel stitch keeps within the graph's regions, or strays beside them by little more
    /// than its ends do. A graph without regions has nothing to keep within.
    bool ChordKeepsInside(const CPoint2D& from, const CPoint2D& to, double stray = kChordStray);
    /// Whether a way from one point through others to a last one keeps within the graph's regions: each point near
    /// them and each stitch between them keeping in.
    bool MappedWayKeepsInside(const CPoint2D& from, const std::vector<CPoint2D>& between, const CPoint2D& to);
    /// Travel stitches from the last point toward a graph point of the same object, `distance` away from the last
    /// stitch in the design, a travel length apart at most; the point itself is left to the caller.
    void TravelTo(const CPoint2D& point, double distance);
    /// The bends that travel from `from` to `to` goes round, on a way round of any length.
    std::vector<CPoint2D> TravelBendsWithinShape(const CPoint2D& from, const CPoint2D& to);
    /// Travel stitches in the design from `from` round the bends to `to`, a travel length apart at most; `to`
    /// itself is left to the caller.
    void TravelRoundBends(const CPoint2D& from, const std::vector<CPoint2D>& bends, const CPoint2D& to);
    /// Writes a stitch to the output. Where the straight stitch from the last one would cut across a bend of the
    /// shape's own outline, it is first taken round the bend.
    int WriteWithinShape(const CPoint2D& p, int flag1, int flag2);
    /// Writes the needle's way from the last stitch to `p` as `WriteWithinShape` does, in stitches no longer than
    /// a move between graphs, except that a way across the bare fabric between separate parts of the shape leaves
    /// this shape at its outline's point nearest to `p`: a long stitch over the gap, cut to the maximum length,
    /// would pin thread to the fabric in the gap.
    int WriteWayTo(const CPoint2D& p);
    /// The outline points round which the straight stitch from `from` to `to` has to bend to keep within the
    /// shape, in order; none where it keeps within, or where the graph does not know the shape's outline.
    std::vector<CPoint2D> BendsWithinShape(const CPoint2D& from, const CPoint2D& to);
    /// The design point itself where it lies within the shape's own outline, else the outline's point nearest to
    /// it; none where the graph does not know the shape's outline.
    std::optional<CPoint2D> NearestShapePoint(const CPoint2D& p);
    /// The closed outlines of the shape, indexed once; null where the graph does not know the shape's outline.
    const CRegionOutlineIndex* ShapeIndex();
    /// The point of this piece's outline on a splice nearest to `p` that lies on `other`'s piece too, where the two
    /// pieces meet; none where the graphs do not know their outlines or the pieces do not meet.
    std::optional<CPoint2D> NearestMeetingPoint(CFillGraph& other, const CPoint2D& p);
    /// The region whose outline the stitches keep within: the strips' source where the regions are strips mapped
    /// onto it, else `shape`; null where the graph does not know it.
    COutlineRegion* ShapeRegion() const;
    /// Whether the straight stitch from `from` to `to` keeps within the shape's own outline, holes left out; false
    /// where the graph does not know the shape's outline.
    bool StraightWithinShape(const CPoint2D& from, const CPoint2D& to);
    /// Whether every point of the straight stitch lies on this graph's piece, on `other`'s or on a piece joined to
    /// either, as the way from a row along a splice to the next piece's first point does.
    bool StraightWithinPieces(CFillGraph& other, const CPoint2D& from, const CPoint2D& to);
    /// Whether the straight stitch from `from` to `to` crosses bare fabric between separate parts of the shape:
    /// it leaves the shape's own outline and there is no bend of the outline to take it round; false where the
    /// graph does not know the shape's outline.
    bool CrossesGap(const CPoint2D& from, const CPoint2D& to);
    /// Lets the stitch line move a row's ends; without a stitch line they stay.
    void AdjustRowEnds(double& x1, double& x2, double y, int leftKey, int rightKey, double angle1, double angle2);

    double GetRepresentativeWidth();
    bool SetObjectDirection(int key, CSGTransformation* direction);
    CPoint2D NearestFillPoint(CPoint2D& out, FillRowRecord* record, const CPoint2D& p);
    double GetMaxWidth(CPoint2D& first, CPoint2D& second);

    CVertex* NewVertex(const CPoint2D& position, int objectKey);
    CEdge* NewEdge(CVertex* a, CVertex* b, int kind, double weight, CGraphRegion* owner = nullptr);
    CGraphRegion* NewRegion();
    /// Removes a region from the list and destroys it.
    void DeleteRegion(CGraphRegion* region);

    const std::vector<GraphElementPtr<CGraphRegion>>& Regions() const { return m_regions; }
    const std::vector<GraphElementPtr<CVertex>>& Vertices() const { return m_vertices; }
    const std::vector<GraphElementPtr<CEdge>>& Edges() const { return m_edges; }
    CStitchLine* StitchLine() const { return m_stitchLine.get(); }
    /// Puts the stitch line, when there is one, in slanted-row mode over the x range from x to y, the ends of a
    /// closed strip.
    void SetStitchLineStart(double x, double y);

    CSGFillEffects* effects = nullptr;
    std::map<int, CSGTransformation*> directions;
    std::map<int, CSGTransformation*> densities;
    CSGTransformation* currentTransformation = nullptr;
    int NumOverlapLines = 0;
    int ringClosed = 0;
    int rowBlockSwitch = 0;
    CPoint2D lastPoint{kUnset, kUnset};
    int lastObjectKey = -1;
    int directStitch = 0;
    /// The longest way round a bend, in stitch lengths, that the stitches being written are taken along, and
    /// whether that way is sewn in travel steps rather than straight to each bend.
    double longestWayRound = kLongestWayRound;
    bool waysRoundInSteps = false;
    /// The code of the points laid round the shape's bends on the way to the stitch being written: within a run of
    /// sequins they are places of the run, which would otherwise end at the first of them.
    int wayPointCode = 0;
    int underlayType = -2;
    int selected = 0;
    int sequenced = 0;
    int passMark = 0;
    CPoint2D entryPoint;
    CPoint2D exitPoint;
    std::vector<ConnectedGraphStruct> connectedGraphs;
    FillRowRecord entryRow;
    FillRowRecord exitRow;
    CSegmentRegionList* curve = nullptr; ///< the segment regions of a multi-direction fill; not owned
    COutlineRegion* shape = nullptr; ///< the region whose outline the stitches keep within, unless strips give it
    /// While this graph is stitched, the other piece of the shape that the needle comes from to this graph's first
    /// point: the graph of its pass sewn just before it, or the graph whose row it is joined to. Not owned.
    CFillGraph* previousPiece = nullptr;
    CFillGraph* firstUnderlay = nullptr;
    CFillGraph* secondUnderlay = nullptr;
    int AllowInteriorEntryExit = 0;
    double regionEndInset = 0.0;
    int underlay = 0;
    int decorative = 0;
    double ShortStitchWidthThreshold = 0.0;
    double ShortStitchThreshold = 50.0;
    double ShortStitchScale = 150.0;
    double SpliceOverlap = 0.0;
    int ShortStitch = 0;
    double Density = 4.0;
    double TravelLength = 25.0;
    CStitchFill* output = nullptr;
    CSGFillInformation* request = nullptr;
    std::unique_ptr<AutoDensityRows> densityTable; ///< spacings by row width, for automatic density
    int AutoDensity = 0;

protected:
    /// An edge made in this graph's store and registered with both ends, which the caller lists.
    GraphElementPtr<CEdge> MakeEdge(CVertex* a, CVertex* b, int kind, double weight, CGraphRegion* owner);
    /// Keeps the stores of another graph for as long as this one lives: elements made there can then move here.
    void KeepStoresOf(const CFillGraph& other);
    /// Moves a vertex that `from` owns, with the edges of `from` that reach it, into this graph: a region merged
    /// across two graphs keeps its vertices alive with the graph that now holds it. False when `from` does not own
    /// the vertex.
    bool TakeOverVertex(CFillGraph& from, CVertex* vertex);
    /// Stitches the first and second underlay attached to this graph, each as a pass from the entry point.
    void StitchAttachedUnderlays(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects);
    /// Removes a region from the list and from its neighbours' lists.
    void EraseRegion(std::size_t index);
    /// Removes, in one pass, every region with a free end that `drop` picks; true when it removed any.
    bool EraseFreeEndedRegions(bool (*drop)(CGraphRegion&));
    /// Leaves out the regions whose sides lie the wrong way round, where an end of them is free.
    void DropInsideOutRegions();
    /// Leaves out the regions whose two sides run together all along, where an end of them is free; true when
    /// it left any out.
    bool DropRegionsWithoutWidth();
    /// Leaves out the regions that reach along a line, their two sides running together all along, and touch no
    /// other region, where the graph has regions with width; and likewise the lone regions that are a single point,
    /// unless a splice or a cut meets them.
    void DropLoneRegionsWithoutWidth();
    void MergeVerticalChains();
    void PruneShortEnds();
    void SquareFreeEnds();
    /// One bridge between the nearest facing ring points of a reached and an unreached region; false when
    /// the rings offer none.
    bool BridgeThroughRings(OutlinePointsHolder& rings, std::vector<std::pair<CGraphRegion*, CGraphRegion*>>& splitOff);
    /// Joins V's component to the nearest vertex already reached.
    void BridgeToNearest(CVertex* v);
    /// The outlines of the regions as they stand, indexed on first need; changing the regions drops the index.
    const CRegionOutlineIndex& OutlineIndex();
    void DropOutlineIndex();
    /// Lets the joined graphs sewn from this one, and any joined one sewn before it, go of their shapes' indexes
    /// and their regions' containment bands: once sewn, a graph's piece is read only while it is being sewn, by the
    /// graph it was sewn from, and its regions are not asked what they hold.
    void ReleaseSewnJoins();

    /// Where the elements live: this graph's own store first, then those of graphs it took elements from. They
    /// go after the elements, which the lists below own.
    std::vector<std::shared_ptr<CGraphStore>> m_stores;
    std::vector<GraphElementPtr<CGraphRegion>> m_regions;
    std::vector<GraphElementPtr<CVertex>> m_vertices;
    std::vector<GraphElementPtr<CEdge>> m_edges;
    std::unique_ptr<CStitchLine> m_stitchLine;
    std::unique_ptr<CRegionOutlineIndex> m_outlineIndex;
    /// The outline of the shape itself, where the regions are strips mapped onto it; made on first need.
    std::unique_ptr<CRegionOutlineIndex> m_shapeIndex;
    /// For each point of each outline of the shape index, whether it lies on a splice, where the shape is one
    /// piece of a cut fill and the next piece lies beyond.
    std::vector<std::vector<bool>> m_shapeOnSplice;
    std::optional<FlatKeySet<const CEdge*>> m_rowIndex;

private:
    void AppendBends(const CPoint2D& from, const CPoint2D& to, int depth, std::vector<CPoint2D>& bends);
    /// Takes the stitch into the last one round the shape's bends after the output moved the last stitch.
    void BendMovedStitch();

    /// Where the needle stands still on the way round that is being sewn, where it set out, when a stitch of that
    /// way was too short to sew.
    std::optional<CPoint2D> m_wayRoundFrom;
};

/// True when no point of either chain of the region lies on a splice.
bool HasOnlyPlainPoints(const CGraphRegion& region);
/// True when no splice or cut meets the region: no point of either chain carries a splice's or a cut's tag.
bool MeetsNoSpliceOrCut(const CGraphRegion& region);

/// While it lives, the stitches that a graph writes are taken round the shape's bends however long the way round,
/// in travel steps; unless `inSteps`, that way is sewn as the graph sews it already.
class TravelWaysRound {
public:
    explicit TravelWaysRound(CFillGraph& graph, bool inSteps = true)
        : m_graph(graph), m_longest(graph.longestWayRound), m_inSteps(graph.waysRoundInSteps)
    {
        graph.longestWayRound = std::numeric_limits<double>::max();
        if (inSteps)
            graph.waysRoundInSteps = true;
    }
    ~TravelWaysRound()
    {
        m_graph.longestWayRound = m_longest;
        m_graph.waysRoundInSteps = m_inSteps;
    }
    TravelWaysRound(const TravelWaysRound&) = delete;
    TravelWaysRound& operator=(const TravelWaysRound&) = delete;

private:
    CFillGraph& m_graph;
    double m_longest;
    bool m_inSteps;
};

/// While it lives, the output lays no stitch longer than `length`: a longer one is laid in as many stitches as that
/// takes. The output's own longest stitch still holds where it is shorter. An output that allows any length takes
/// `length` for its longest, unless the holder asks it to stay unbounded.
class LongestStitchWithin {
public:
    enum class Unbounded { TakesLength, Stays };
    LongestStitchWithin(CStitchFill& output, double length, Unbounded unbounded = Unbounded::TakesLength);
    ~LongestStitchWithin();
    LongestStitchWithin(const LongestStitchWithin&) = delete;
    LongestStitchWithin& operator=(const LongestStitchWithin&) = delete;

private:
    CStitchFill& m_output;
    double m_own;
};

} // namespace corvantia
