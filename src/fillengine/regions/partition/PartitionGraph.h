#pragma once

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/RegionLevelIndex.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CShortStitchEvaluator;

/// One row of a fill chain, in sewing order.
struct StitchingLine {
    CEdge* edge = nullptr;
    int placeholder = 0;
    int direction = 1; ///< 1 from the left end to the right end
    double level = 0.0;
    CGraphRegion* region = nullptr;
    CShortStitchEvaluator* evaluator = nullptr;
    int candidate = 0;
    int kind = 0;
    double level2 = 0.0;
    int gapFlag = 0;
    std::vector<ConnectGraphRegion> startConnections;
    std::vector<ConnectGraphRegion> endConnections;

    /// A row sewn across its region's whole width: neither a short row nor a carrier of connections only.
    bool IsFullRow() const { return !placeholder && kind == 0 && candidate == 0; }
};

/// Whether the shape ends at the region's top (`upper`) or bottom: nothing across that end holds any height. A
/// side lying along a row level may come out of the sweep as regions of no height, a rounding apart, stacked on
/// the region's end; they are that side, not more of the shape, unless a splice or a cut runs there, where the
/// fill goes on.
bool EndsFree(const CGraphRegion& region, bool upper);

/// A point of a region's side that no row reaches.
struct SideTip {
    CGraphPoint point;
    const CGraphRegion* region = nullptr;
    int side = 0; ///< -1 the left side, 1 the right
};

/// The side tips beside one row that it goes out to: before its start or after its end, in the order the needle
/// passes them.
struct SideTipVisits {
    std::vector<SideTip> beforeStart;
    std::vector<SideTip> afterEnd;
};

/// Where a side of the shape runs out between two rows of a chain, or between an end row and the chain's end
/// (`chainStart`, `chainEnd`: the heights where the chain begins and ends), to a point farther than `reach` beyond
/// where each row beside it meets that side, as at the tip of a spike that lies nearly along the rows: that point,
/// left to the row beside it that meets the side nearest to it. Unless `firstStartKnown`, the chain's first row is
/// reached from wherever the needle stood, so only its end goes out.
std::vector<SideTipVisits> FindSideTips(const std::vector<StitchingLine>& rows, double chainStart, double chainEnd,
    double reach, bool firstStartKnown = false);

/// The side tips that a row of a region's grid at `level` goes out to (`direction` 1: the row runs from the
/// region's left side to its right), the rows beside it lying a row spacing away within the region. The needle
/// stands at the row's start before it begins, so either end may go out.
SideTipVisits FindGridRowTips(CGraphRegion& region, double level, int direction, double reach);

/// The way along the tip's side from a point beside it on that side, such as a row's end: the side's bends
/// between the two, without `from` and the tip themselves.
std::vector<CPoint2D> SideWayTo(const SideTip& tip, const CPoint2D& from);

/// Sews the way along the tip's side from where the graph's needle stands out to the tip, and back along the side
/// toward `back`, which it reaches when `reachBack`; points without an object key of their own map with `key`.
void VisitSideTip(CFillGraph& graph, const SideTip& tip, const CPoint2D& back, int key, bool reachBack);

/// The graph of ordinary fill rows: one or more row edges per region from the middle of its bottom row to the
/// middle of its top row, cut edges that chain the vertices lying on a cut between regions, and split edges
/// where a region is split at an intermediate level.
class CPartitionGraph : public CFillGraph {
public:
    /// walkMode bit: the column underlay's centre walk places row crossings at the middle of each row.
    static constexpr int kCentreWalk = 1;

    CPartitionGraph() = default;
    ~CPartitionGraph() override;

    void Build(CScanOutlines& outlines, CSGFillInformation* request, double extra) override;
    int GetEdgePriority(CVertex* vertex, CEdge* edge) override { return edge->kind == kRowEdge ? 1 : 0; }
    bool MergeRegions(
        CFillGraph* lowerGraph, CGraphRegion* lower, CFillGraph* upperGraph, CGraphRegion* upper) override;
    CVertex* SplitRegionAt(
        CGraphRegion* region, double y, int side, int makeRow, int fine, CGraphRegion** extra) override;
    void AdjustEndVertices(CVertex*& start, CVertex*& end) override;

    void StitchSequence(StitchRoute& route) override;
    int EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut, int flag1, int flag2,
        double minimumJump) override;
    std::vector<CPoint2D> JumpWay(const CPoint2D& from, const CPoint2D& to) override { return WayInside(from, to); }

    void AddCutEdges();
    void UpdateEdgeWeight(CEdge* edge);
    static void MoveEdgeEnd(CVertex* newVertex, CVertex* oldVertex, CEdge* edge);

    int walkMode = 0;
    int bentRowsFlag = 0;

    using Route = StitchRoute;
    /// Lays out the rows of the chain that starts at `first`; `position` moves past the chain. Answers the row
    /// counter of the chain's first row.
    int StitchFillChain(Route::iterator first, Route::iterator& position, Route::iterator end,
        std::vector<StitchingLine>& rows, double currentX);
    int StitchShortRow(int rowIndex, StitchingLine& row);
    /// Whether the straight way between two graph points keeps within the regions, the stray tolerance apart.
    bool StraightWayInside(const CPoint2D& from, const CPoint2D& to);
    /// Sews the travel between two x at a level unless the stitch line counts it as a short gap; answers whether
    /// it sewed. The keys map the lower and the upper of the two x.
    bool CheckTravelLength(int lowKey, int highKey, double from, double to, double level);
    /// Sews the travel between two x at a level as plain stitches, a zigzag line's mode set aside for it.
    void SewTravelStretch(int lowKey, int highKey, double from, double to, double level);
    int HasBentRowRegion();

private:
    struct StitchState;
    struct LevelTravel;
    /// Moves every region's corners to where the stitch line puts the ends of its bottom and top rows, and its row
    /// vertices likewise, with the edges and route ends that reach them, and joins the cuts again between them.
    void MoveCornersToRowEnds(CVertex*& start, CVertex*& end);
    void RemoveCutEdges();
    /// Deletes the vertices that no edge reaches any more, but for the regions' corners and row vertices and the
    /// route's ends.
    void DropBareVertices(const CVertex* start, const CVertex* end);
    /// Of the vertices that an edge other than a row edge joins to `split`, the one nearest to `target`; `split`
    /// itself when there is none.
    CVertex* NearestJoined(CVertex* split, const CPoint2D& target) const;
    /// Splits the region's row at the level of its boundary points `l` and `r`, within the row edge `spanning`
    /// whose chain vertices below it are `passed`; answers the new middle vertex.
    CVertex* InsertSplitRow(CGraphRegion* region, std::size_t spanning, const std::vector<CVertex*>& passed,
        const CPoint2D& l, const CPoint2D& r, int leftKey, int rightKey);
    /// Whether the graph sews a zigzag or double zigzag underlay.
    bool SewsZigzagUnderlay() const;
    /// Whether the graph sews a double zigzag underlay, one point per row.
    bool SewsDoubleZigzagUnderlay() const;
    /// Marks the short rows and the long rows of the blocks where a chain's rows converge toward one side.
    void BuildShortRowBlocks(std::vector<StitchingLine>& rows);
    void ShapeShortRowBlock(std::vector<StitchingLine>& rows, int first, int last);
    /// The design point of a row's end on a side (-1 left) at a level, adjusted by the stitch line.
    CPoint2D InnerEnd(const StitchingLine& row, double level, int side);
    /// Sews a row of a short-row block that the stitch line sews itself, shortened on its inner side.
    int StitchBlockRow(std::size_t index, std::vector<StitchingLine>& rows, double& startX, double& endX, int leftKey,
        int rightKey, int endMode);
    void StitchChain(StitchState& state, Route::iterator& it, Route& route);
    void TravelThroughRegion(StitchState& state, Route::iterator it, Route& route);
    void MoveAlongCut(StitchState& state, Route::iterator& it, Route& route);
    /// Travels at the travel level from the current x to `aim`, ending within `target`'s row at that level.
    void TravelAlongLevel(StitchState& state, int rowKey, double aim, double aimLevel, CGraphRegion* target);
    /// Whether the stretch between two x at a height lies inside the graph's regions.
    bool StretchInside(double level, double from, double to);
    /// Moves `x` to the nearest x within one of the regions at the level; false when none reaches the level.
    bool NearestInside(double level, double& x);
    /// Whether the nearest x within a region at the level lies within the tolerance of x. `hint`, when given, names
    /// a region to try first, and is set to the region that answered.
    bool InsideWithin(double level, double x, double tolerance, CGraphRegion** hint = nullptr);
    /// StraightWayInside for a way along one level, sampled in `steps`.
    bool LevelWayInside(const CPoint2D& from, const CPoint2D& to, int steps);
    /// Tells `visit(index)` of regions whose span may hold the level, until it answers false: among them every
    /// region whose span there comes within the x from `low` to `high`; all of them unless the regions are
    /// indexed by level, as they are while the route is being sewn.
    template <class Visit> void VisitRegionsNear(double level, double low, double high, Visit visit);
    /// The region whose span at the level lies nearest to x by `distance(index)` (none for a region that does
    /// not count), the first of equally near ones, with that distance.
    template <class Distance>
    std::optional<std::pair<std::size_t, double>> NearestRegionAt(double level, double x, Distance distance);
    /// The x range the region of that index covers at a level, lower end first; remembered while the route is
    /// sewn, as sewing moves no region.
    std::pair<double, double> RegionSpanAt(std::size_t index, double level);
    /// Where a straight step from x to the level arrives: x, or the nearest x inside the shape at the level
    /// when x lies beside it there.
    double EnterLevel(double level, double x);
    /// The stitch points from a point to a level that keep inside the regions, the last one on the level; none
    /// when the way would leap a gap. A step is halved at most `mostHalvings` times to turn round a corner. With
    /// `toward`, the way keeps near the straight line to that point and passes a hole on its side.
    std::vector<CPoint2D> WayToLevel(
        const CPoint2D& from, double level, int mostHalvings, const CPoint2D* toward = nullptr);
    /// The object key a point off the rows is mapped with: that of the piece it lies in, found from the row through
    /// it in the region whose span at its level lies nearest; `fallback` where no region reaches the level or the
    /// graph maps no strips.
    int KeyAt(const CPoint2D& point, int fallback);
    /// Whether the straight stitch between two points keeps inside the regions.
    bool SegmentInside(const CPoint2D& from, const CPoint2D& to);
    /// The points between two points of a travel run that keep it inside the regions where the straight stitch
    /// would leave them: along the boundary to the level of `to`, then along that level; or, where the boundary
    /// steps across between the two levels, along the level of `from` to the x of `to`, then across. None where
    /// the straight stitch keeps inside or no such way is found.
    std::vector<CPoint2D> WayInside(const CPoint2D& from, const CPoint2D& to);
    /// Adds to the pending run of a centre walk the corners it turns between the middles of two neighbouring
    /// rows, `from` already in the run and `to` about to join it, where the straight way would leave the shape.
    void PendWalkCorners(StitchState& state, const CFillLinePoint& from, const CFillLinePoint& to);
    void EmitPending(StitchState& state);
    /// The point of a connection that lies within both graphs, where their pieces touch; none where neither does.
    std::optional<CGraphPoint> SharedJoinPoint(const ConnectGraphRegion& connection, CFillGraph& other, int key);
    /// The point of a connection through which the needle enters the joined graph and comes back.
    CPoint2D JoinPoint(const ConnectGraphRegion& connection, CFillGraph& other, int key);
    /// Where an underlay's join point lies over neither this piece nor `other`, the nearest point where the two
    /// pieces meet on the splice, through which the needle goes there and back instead; none otherwise.
    std::optional<CPoint2D> MeetingPointBeside(CFillGraph& other, const CPoint2D& joinAt);
    /// Travels from the last stitch to the design point `to` round the shape's bends, a travel length apart at
    /// most, and stitches `to`.
    void TravelWithinShape(const CPoint2D& to);
    /// The bends of this graph's piece that travel from `from` to `to` goes round, however long the way. Where the
    /// way between the two ends has none and an end lies past the piece's outline, as a join point that the overlap
    /// moved across a splice does, they are those of the way from or to the outline's point nearest to that end.
    std::vector<CPoint2D> PieceBends(const CPoint2D& from, const CPoint2D& to);
    /// Whether the straight way between two design points passes farther than the join tolerance outside this
    /// graph's piece, and outside the `joined` graph's piece where one is given.
    bool LeavesPiece(const CPoint2D& from, const CPoint2D& to, CFillGraph* joined = nullptr);
    /// Whether the pieces of this graph and the graph `other` joined to it touch at the connection, and the
    /// straight way from the design point `from` to the joined graph's first point, entered there, leaves both.
    bool EntersAcrossBareFabric(const ConnectGraphRegion& connection, CFillGraph& other, const CPoint2D& from, int key);
    void HandleConnections(StitchState& state, const std::vector<ConnectGraphRegion>& connections, double x,
        double level, int key, bool selectPoint);
    struct CutVisits;
    void CollectBottom(CGraphRegion* region, std::vector<CVertex*>& cut, CutVisits& visits);
    void CollectTop(CGraphRegion* region, std::vector<CVertex*>& cut, CutVisits& visits);

    /// The needle has come back from a joined graph to the join point: its way on to the next point is travel
    /// within this graph's piece.
    bool m_onFromJoin = false;
    /// The regions by level while the route is sewn: sewing moves no region.
    std::unique_ptr<CRegionLevelIndex> m_levels;
    /// The region that last held the x that NearestInside was asked about; any index, as it is only tried first.
    std::size_t m_holdingRegion = 0;
    /// Room for the spans of the regions at one level.
    std::vector<std::pair<double, double>> m_levelSpans;
    /// A region's spans at the two levels last asked of it. Travel asks the regions at a level again and again,
    /// as it tries a level, steps onto it and sews along it.
    struct SpanMemo {
        double levels[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        std::pair<double, double> spans[2];
    };
    /// One memo a region, by region index, while the route is sewn; none otherwise.
    std::vector<SpanMemo> m_spanMemos;
};

} // namespace corvantia
