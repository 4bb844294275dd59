#pragma once

#include "fillengine/regions/graph/FillGraph.h"

#include <optional>

namespace corvantia {

class CDecorativeStitchLine;
struct SideRecord;

/// The graph of trapunto and decorative fills. Every region is laid out as a ladder: each stitched row is a rung
/// with a vertex at both ends, consecutive rung ends are joined along the region's sides by border edges, and the
/// rows are grouped into a first row, a last row and one span of the rows between. All travel between rows and
/// between regions therefore runs along the fill's boundaries; with a traced border the boundaries are sewn too.
class CTrapuntoGraph : public CFillGraph {
public:
    /// Edge kinds of the ladder.
    enum TrapuntoEdgeKind : int {
        kLastRowEdge = 15,
        kBottomConnector = 16,
        kFirstRowEdge = 17,
        kTopConnector = 18,
        kLeftSpanEdge = 19,
        kRightSpanEdge = 21,
        kLeftBorderEdge = 22,
        kCrossSpanEdge = 23,
        kRightBorderEdge = 24,
        kCornerLinkEdge = 26,
        kMergedRowEdge = 27,
        kJumpEdge = 30,
    };
    /// Vertex flags: the first rung of a region with mapped rows, a jump copy, a dip or bump vertex.
    static constexpr int kMappedRungVertex = 1;
    static constexpr int kJumpVertex = 2;
    static constexpr int kDipVertex = 4;
    /// Border modes: boundaries not sewn, sewn with the rows, or sewn alone as a closed tour.
    static constexpr int kBordersOff = 0;
    static constexpr int kBordersTraced = 1;
    static constexpr int kBordersOnly = 14866;

    CTrapuntoGraph() = default;
    ~CTrapuntoGraph() override;

    bool IsTrapuntoGraph() const override { return true; }
    void Build(CScanOutlines& outlines, CSGFillInformation* request, double density) override;
    int GetEdgePriority(CVertex* vertex, CEdge* edge) override;
    bool IsStitchEdge(CEdge* edge, StitchEdgeKey& key) override;
    void StitchSequence(StitchRoute& route) override;
    void Prepare(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects) override;
    bool MergeRegions(
        CFillGraph* lowerGraph, CGraphRegion* lower, CFillGraph* upperGraph, CGraphRegion* upper) override;
    bool CloseRegionRing() override;
    double GetBorderInset() const override;
    CVertex* SplitRegionAt(
        CGraphRegion* region, double y, int side, int computeEnds, int exact, CGraphRegion** newRegion) override;
    void AdjustEndVertices(CVertex*& entry, CVertex*& exit) override;
    void Stitch(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects) override;
    /// Moves region ends before the ladders are rebuilt on moved row ends; the underlay graph trims them.
    virtual void AdjustRegionEnds() { }
    /// Whether the route's first stitch is its start vertex. A fill sews from there; an underlay whose vertices
    /// lie on the outline it keeps its margin from begins with its first row or border instead.
    virtual bool SewsFromStartVertex() const { return !underlay; }
    /// The margin an underlay keeps from the outline; an underlay that starts more than a few margins from the
    /// entry is led in from it. 0 leads nothing in.
    virtual double LeadInMargin() const { return GetBorderInset(); }
    /// Whether the needle goes between the point where a connected piece is joined and the vertex where the route
    /// goes on, in either piece, in travel steps within the shape, as an underlay travels everywhere else.
    virtual bool TravelsToJoinedPieceInSteps() const { return false; }

    int EStitchMode = 0;
    int BorderMode = kBordersOff;
    /// Subtracted from the stitch line's end offsets while a boundary is travelled.
    double BorderOffset = 0.0;
    /// Percentage applied to the stitch line's end percentages while a boundary is travelled.
    double BorderScale = 100.0;
    double BorderInset = 0.0;

protected:
    /// The current left and right vertex while a ladder is laid.
    struct LadderCursor {
        CVertex* left = nullptr;
        CVertex* right = nullptr;
    };
    struct RungOptions {
        int acrossKind = 0; ///< the kind of the edge across the rung, 0 for none
        bool extendEnds = false;
        bool joinRight = true;
        bool joinTop = false;
    };

    void BuildLadder(CGraphRegion& region, bool extendEnds);
    void AddRung(CGraphRegion& region, LadderCursor& at, int row, const RungOptions& options);
    void UpdateEdgeWeight(CEdge* edge);
    /// Both row ends at height y, moved by the stitch line and the border inset when `extendEnds` is set. Where a
    /// side runs level with the row at the region's end, the row reaches the far end of that stretch.
    void RowEndsAt(
        CGraphRegion& region, double y, bool extendEnds, CPoint2D& left, CPoint2D& right, int& leftKey, int& rightKey);
    /// Travels along one side (-1 left, 1 right) between two heights; answers the path's last point in graph space.
    /// A path too short to be worth sewing is left out; it is appended to `unsewn` when that is given.
    CPoint2D TravelBoundary(CGraphRegion& region, int side, double from, double to, const CVertex* start,
        const CVertex* end, std::vector<CFillLinePoint>* unsewn = nullptr);
    /// Removes every vertex that has no edge and is no region corner.
    void RemoveLooseVertices(bool keepCorners);
    /// Removes the pairing edges a route added, so that the next route is laid over the graph's own edges only.
    void RemovePairingEdges();
    void UpdateAllWeights();
    /// Joins a region's corners to its neighbours' and siblings' corners (the connectors of a fresh build).
    void JoinNeighbours(CGraphRegion& region);

    /// Set once the ladders stand on row ends the stitch line has moved, so that rows sewn between their
    /// vertices are not moved a second time.
    bool m_endsMoved = false;

private:
    struct SequenceState;
    /// Set while a piece entered from another through the point where they are joined has not begun its route.
    bool m_enteredAtJoin = false;
    /// The stitch line where it lays decorative rows; none otherwise.
    CDecorativeStitchLine* DecorativeLine() const;
    void MergeDecorativeRows();
    void AddConnectedGraphJumps();
    /// The vertex through which the graph connected at the given design point is entered.
    CVertex* JumpVertexFor(const CPoint2D& connection);
    void RebuildOnMovedEnds(CVertex*& entry, CVertex*& exit);
    void StitchSingleRow(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end);
    void StitchRowSpan(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end);
    void TravelBorder(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end);
    /// Takes the needle round the shape to a border's end where the border sets out from a mapped rung and the
    /// needle stands where the straight way there leaves the shape.
    void ReachBorderEndFromMappedRung(SequenceState& state, const CVertex* start, CVertex* end);
    void StitchConnector(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end);
    /// Takes the way to a decorative row's end that the row left unsewn as the travel left out so far.
    void KeepUnsewnRowEnd(SequenceState& state);
    /// Sews the side travel left out at the route's end when it brings the needle nearer the exit.
    void FinishUnsewnTravel(std::vector<CFillLinePoint>& run);
    /// Where the straight way between two points of a side path cuts across a corner of the shape, as where the
    /// side steps across the rows between two samples, the path turns through the corner of the step instead;
    /// where no such corner keeps within the shape, or the corner lies off the outline beside an inward corner
    /// that the side's own corners between the two points take the way round, the path along one side of a
    /// region follows those corners. Hands back where in the run those corners of the side now stand.
    std::vector<std::size_t> TurnThroughSideSteps(
        std::vector<CFillLinePoint>& run, CGraphRegion* region = nullptr, int side = 0);
    /// Sews a side path as travel that passes exactly through those of the run's points at `through` whose corner
    /// the way would otherwise cut outside the shape: travel stitches may cut the path's corners by a little, and
    /// at an inward corner of the outline that takes them over it.
    void EmitTravelThrough(const std::vector<CFillLinePoint>& run, const std::vector<std::size_t>& through);
    /// The corner of a step from `a` to `b` that turns once, at one point's level, where the way through it keeps
    /// about inside the shape.
    std::optional<CFillLinePoint> LevelCorner(const CFillLinePoint& a, const CFillLinePoint& b);
    /// Whether the way from `a` through the side's corners to `b` keeps inside the shape, each corner on it.
    bool SideCornersKeepInside(
        const CFillLinePoint& a, const std::vector<SideRecord>& corners, const CFillLinePoint& b);
    /// Travels from the entry to the design point where an underlay begins, its first vertex or its entry row,
    /// when the entry lies in a part too thin for the underlay's margin, far from that point, keeping within the
    /// shape. Only an underlay that begins the output is led in.
    void LeadInFromEntry(const CPoint2D& to);
    /// The x along the level from startX to endX, in side steps, whose design point lies nearest the entry.
    double LevelXNearestEntry(double startX, double endX, double y, int key);
    /// Whether a stitch from the needle's place straight to the design point keeps within the shape.
    bool NeedleReachesStraight(const CPoint2D& target);
    /// Where the straight way from the needle to `target` would leave the shape, travels round the bends of the
    /// shape's outline on the way, up to a travel step short of `target`, which is left to the caller.
    void TravelRoundBendsTowards(const CPoint2D& target);
    /// Travels from the needle towards a bridge's end vertex round the shape's bends, where the straight way would
    /// leave the shape between two parts that touch.
    void TravelBridge(CVertex* end);
    /// Sews the connected graph that a jump edge leads to, when it is still to be sewn; hands back the jump
    /// vertex when it did and left the needle where the two pieces are joined, none otherwise.
    CVertex* FollowJump(CVertex* start, CVertex* end);
    /// Travels from the needle to a vertex in steps round the shape's bends, and goes on from there.
    void TravelInStepsTo(CVertex* vertex);
    /// The design point through which the needle passes into a connected graph and back, where the two pieces
    /// touch; none where they do not.
    std::optional<CPoint2D> JoinPoint(const ConnectedGraphStruct& connection);
    /// Moves a row's two ends as every sewn row is moved: by the stitch line, then in by the border inset.
    void MakeRowEnds(CGraphRegion* region, double& startX, double& endX, double y, int leftKey, int rightKey);
    void SewRow(CGraphRegion* region, double x1, double x2, double y, int keyA, int keyB, int rowFlag, int endMode);
};

/// The height of the column of regions through x at a region: its own height plus that of the region above
/// (upward) or below whose corners enclose x, and so on.
double GetColumnHeight(const CGraphRegion& region, double x, bool upward);

} // namespace corvantia
