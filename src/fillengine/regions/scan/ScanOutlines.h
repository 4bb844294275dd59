#pragma once

#include "fillengine/regions/scan/ScanTypes.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

/// A closed contour of engine points; contour 0 of a shape is its outer contour, the others its holes.
using ScanContour = std::vector<CScanPoint*>;
using ScanShape = std::vector<ScanContour>;

/// The outlines given to the scan-line engine, in chains, and the points they hold. A copy holds copies of the
/// chains and of every point they hold; a point that several chains share, as a chain's end and the next one's
/// start may, stays one point. Points that no chain holds any more are not copied.
class CScanOutlineSet {
protected:
    CScanOutlineSet() = default;
    CScanOutlineSet(const CScanOutlineSet& other);
    CScanOutlineSet& operator=(const CScanOutlineSet&) = delete;
    ~CScanOutlineSet() = default;

    CScanPoint* NewPoint(double x, double y);
    CScanPoint* CopyPoint(const CScanPoint& from);

    std::deque<CScanPoint> m_points;
    std::vector<CScanOutline> m_outlines;
};

/// What one sweep works with and the regions it makes. It points into the engine's own chains, so a copy of the
/// engine starts without it, as a new engine does.
class CScanSweepState {
protected:
    CScanSweepState() = default;
    CScanSweepState(const CScanSweepState&) { }
    CScanSweepState& operator=(const CScanSweepState&) = delete;
    ~CScanSweepState() = default;

    std::vector<CScanEdge*> m_edgeTable;
    std::vector<CScanEdge*> m_active;
    std::size_t m_nextEdge = 0;
    CPoint2D m_event;
    std::vector<std::unique_ptr<CScanRegion>> m_regions;
    std::vector<CScanRegion*> m_intervalRegions;
    // Room that every event's interval building uses again: the winding of each object and the interval bounds.
    std::vector<int> m_windings;
    std::vector<CScanEdge*> m_bounds;
    /// The active edges, in order, that `m_bounds` was found from.
    std::vector<CScanEdge*> m_boundsOrder;
    std::vector<std::uint64_t> m_covered; ///< a bit for each object whose winding count covers the point
    // Room for the vertices on the event line and the links shared among them.
    std::vector<CScanPoint*> m_lineVertices;
    std::vector<ScanLink> m_sharedLinks;
    /// Set when crossings were resolved at this event, which may move edges off the segment they stood on.
    bool m_edgesMoved = false;
    /// Whether the sweep keeps each region's full chains beside its own, and whether it changed its own input
    /// (split edges where they cross, gave points on one place one link), after which another sweep of the same
    /// engine would not start from the same outlines.
    bool m_keepsFull = false;
    bool m_inputChanged = false;

    // Most events touch a few edges: where the input allows, an event brings up to its line only the edges that
    // reach a vertex there, and works out the others' x where something reads it. The events still run the same
    // steps and reach the same results; an event that must see every edge, as a crossing does, brings them all
    // up first.
    /// The next vertex of every active edge, lowest first, for the edges brought up lazily.
    std::vector<QueuedVertex> m_vertexQueue;
    bool m_queueValid = false;
    /// Whether this sweep's input lets events bring edges up lazily, and whether the current event does.
    bool m_lazySweep = false;
    bool m_lazy = false;
    bool m_sweepHasCuts = false;
    double m_lastEventY = 0.0;
    /// The edges that reach a vertex on the current event line, and those that enter there.
    std::vector<CScanEdge*> m_lineEdges;
    std::vector<CScanEdge*> m_enteredEdges;

    // For one object the lazy events also keep the bounds and intervals up to date around the edges they
    // change, where the edges' places, bounds and windings are known.
    bool m_windowed = false;
    bool m_placesKnown = false;
    /// Whether `m_boundsOrder` holds the list the bounds were last found from.
    bool m_boundsOrderKnown = false;
    /// The stretch of the active list that the event changed, in the new list: the edges before and after it
    /// stand as they did.
    std::size_t m_changedEdgesFrom = 0;
    std::size_t m_changedEdgesEnd = 0;
    std::vector<CScanEdge*> m_changedBounds;
    /// Room for the few edges on the line that a step takes in the order of the list.
    std::vector<CScanEdge*> m_sortedLineEdges;
    std::vector<int> m_lineBounds;
    /// The left edges of the neighbours whose order is not known to hold, and the lines up to which the known
    /// orders hold, lowest first. Active edges with a positive piece are counted.
    std::vector<CScanEdge*> m_pendingPairs;
    std::vector<CScanEdge*> m_checkedPairs;
    std::vector<QueuedOrder> m_orderExpiry;
    std::vector<std::size_t> m_runEnds;
    unsigned m_checkRound = 0;
    int m_positivePieces = 0;
    /// The stretch of intervals that differ between the old line and the new, from `m_changedFrom` up to
    /// `m_oldChangedEnd` among the old and `m_freshChangedEnd` among the new; used while `m_matchWindowed`.
    bool m_matchWindowed = false;
    std::size_t m_changedFrom = 0;
    std::size_t m_oldChangedEnd = 0;
    std::size_t m_freshChangedEnd = 0;
};

/// The scan-line engine: outlines given in the row frame are split into y-monotone chains and swept upward
/// into regions bounded by one chain on each side. The engine owns every point, edge and region it makes.
class CScanOutlines : private CScanOutlineSet, private CScanSweepState {
public:
    /// Modes of AddPoint.
    enum PointMode { kAdd = 0, kMoveEnd = 1, kMarkPiece = 2 };
    static constexpr int kEvenOdd = 1;
    /// Inside where the outlines of an object wind positively around a point; where they wind the other way,
    /// as an outline turned inside out does, is outside. Every other rule but kEvenOdd counts any winding.
    static constexpr int kPositiveWinding = 65537;
    /// Identities the engine hands out count up from here, apart from the keys callers use.
    static constexpr ScanLink kFirstSelfLink = std::numeric_limits<int>::min();

    CScanOutlines();
    ~CScanOutlines();
    CScanOutlines& operator=(const CScanOutlines&) = delete;

    void BeginObject(int classId, int fillRule);
    void EndObject();
    void BeginOutline();
    void AddPoint(int mode, ScanLink link, int kind, int source, int piece, int tag, double x, double y);
    void EndOutline(bool closed);
    /// Forgets every outline that `drop` picks, before the evaluation; their points stay unused.
    template <class Drop> void RemoveOutlinesIf(Drop drop) { std::erase_if(m_outlines, drop); }
    /// Attaches the open polylines of `cuts` as cut lines; `cuts` keeps them and must outlive the evaluation.
    void AppendCutOutlines(CScanOutlines& cuts);
    /// A new engine holding copies of the outlines as they stand, of the points they hold and of the settings,
    /// with the same cut lines attached. Evaluating the copy leaves this engine as it is, to be evaluated again.
    std::unique_ptr<CScanOutlines> CopyOutlines() const;
    /// Sweeps everything into the regions of one class.
    void Evaluate(int classId);
    /// Gives every region the chains of a sweep with full boundaries, which the sweep kept beside its own: each
    /// region then holds both of its chains whole, as when the outlines are swept again with `FullBoundaries`.
    /// False, and the regions left as they are, where the sweep could not keep them: it had full boundaries
    /// already, or it changed the outlines as it went.
    bool TakeFullBoundaries();
    /// Appends one shape per connected group of regions; a non-zero offset moves the region sides along x
    /// (negative inward).
    void GetRegionOutlines(std::vector<ScanShape>& shapes, double offset);

    const std::vector<std::unique_ptr<CScanRegion>>& Regions() const { return m_regions; }
    const std::vector<CScanOutline>& Outlines() const { return m_outlines; }
    const std::vector<SpliceConnect>& SpliceConnections() const { return m_spliceConnections; }
    double LowestY() const { return m_lowestY; }
    double HighestY() const { return m_highestY; }
    int ObjectCount() const { return m_objectCount; }
    /// A fresh identity for a point that links to itself.
    ScanLink NewSelfLink() { return m_nextSelfLink++; }

    int Clean = 1;
    int FillClass = 0;
    int BasePiece = 0;
    std::vector<std::vector<int>> PieceMatrix;
    bool FullBoundaries = false;
    bool KeepActiveOrder = false;

private:
    using Intervals = std::vector<ValuesStruct>;

    /// Copies the given outlines, the settings and every value that the input has built so far, each by its own
    /// type's copy; the sweep state starts afresh. Only CopyOutlines copies an engine.
    CScanOutlines(const CScanOutlines&) = default;

    CScanOutline& CurrentOutline();
    CScanEdge& AppendEdge(CScanOutline& outline);
    void MoveEdgeEnd(CScanEdge& edge, double y);
    void RemoveCurrentOutline();
    void CloseOutline(CScanOutline& outline);
    void FinishOpenLine(CScanOutline& outline);
    void BuildEdgeTable();

    // The sweep, in ScanSweep.cpp and ScanIntervals.cpp.
    void Sweep();
    /// Two sweep positions closer than this are the same place; the directions then decide.
    static constexpr double kSameX = 1e-10;
    /// 1 where `a` lies before `b` on the event line, -1 where it lies after, 0 where neither goes first.
    int CompareEdges(const CScanEdge* a, const CScanEdge* b) const
    {
        if (!a)
            return 0;
        const double apart = a->CurrentX - b->CurrentX;
        if (!(apart < kSameX && apart > -kSameX))
            return a->CurrentX < b->CurrentX ? 1 : -1;
        return PieceMatrix.empty() ? 0 : ComparePiecesAtOnePlace(*a, *b);
    }
    /// The order of two edges at one place on the event line by the precedence of their pieces.
    int ComparePiecesAtOnePlace(const CScanEdge& a, const CScanEdge& b) const;
    int EdgePieceAgainst(const CScanEdge& a, const CScanEdge& b) const;
    bool GoesBefore(const CScanEdge* later, const CScanEdge* earlier) const;
    bool OnEventLine(const CScanEdge& edge) const;
    /// The cut edge that passes through the outline edge's point on the event line, if any.
    const CScanEdge* CutThrough(const CScanEdge& edge) const;
    /// Whether an object's winding count covers the point, by the object's winding rule.
    bool Covers(std::size_t object, int count) const;
    /// Whether the topmost object that covers the point, as `covered` marks them, is one to fill.
    bool IsInside(const std::vector<std::uint64_t>& covered) const;
    /// Which active edges an interval building brings up to the event line first.
    enum class Advance { kAll, kOnEventLine, kNone };
    void BuildIntervals(Intervals& out, bool withRegions, bool maySort, Advance advance);
    /// The edges of the active list where the inside begins or ends, in pairs, by the objects' winding rules.
    void FindBounds();
    void FindBoundsOfOneObject();
    /// The winding count of the one object across an edge, and just left of it.
    int CountAcross(int count, const CScanEdge& edge) const;
    int CountBefore(const CScanEdge& edge) const;
    void IntervalsFromBounds(Intervals& out, bool withRegions);
    void SortIntervals(Intervals& intervals, bool rebuild);
    /// Where two neighbours differ in piece, moves every later item whose piece is grouped with the first
    /// (matrix entry 2) and that may join it directly behind it.
    template <class Item, class PieceOf, class MayJoin>
    void GroupByPiece(std::vector<Item>& items, PieceOf pieceOf, MayJoin mayJoin) const
    {
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            const int piece = pieceOf(items[i]);
            if (piece == pieceOf(items[i + 1]))
                continue;
            std::size_t insertAt = i + 1;
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const int other = pieceOf(items[j]);
                if (piece < BasePiece || other < BasePiece || PieceEntry(other, piece) != 2
                    || !mayJoin(items[j], items[i]))
                    continue;
                Item moved = items[j];
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(insertAt), moved);
                ++insertAt;
            }
        }
    }
    int PieceEntry(int a, int b) const;
    void SortActiveList();
    void ResolveCrossings(Intervals& old);
    /// Appends the point of the interval's side on the event line to its region's chain. A point that a region
    /// leaves to its neighbour without full boundaries (`fullOnly`) goes to the full chains alone.
    void AppendLeftPoint(const ValuesStruct& interval, bool fullOnly = false);
    void AppendRightPoint(const ValuesStruct& interval, bool fullOnly = false);
    void AppendBoundaryPoint(CScanRegion& region, bool left, CScanEdge& edge, bool fullOnly);
    /// The point of the edge on the event line that a chain takes.
    CScanPoint* BoundaryPoint(CScanEdge& edge);
    void ShareLinks();
    void ActivateEdges(const Intervals& old, Intervals& out);
    /// Takes the edges that end on the line out of the active list and the entering ones in, noting the
    /// stretch of the list that changed.
    void ChangeActiveList();
    /// Finds the bounds of the changed stretch again and makes the new intervals from the old; false where the
    /// change reaches further, and the bounds must be found along the whole list.
    bool UpdateBoundsAround(const Intervals& old, Intervals& fresh);
    /// Notes every active edge's place, bound and winding count from the bounds as they stand.
    bool KnowPlaces();
    void AppendPointsOnLine(const Intervals& old);
    bool ActiveListOutOfOrder();
    bool NextEvent();
    bool NextEventFromQueue();
    /// Chooses how the event brings its edges up and, for a lazy event, takes the edges that reach its line.
    void BeginEvent();
    /// Queues every active edge's next vertex; false where an edge stands at its end and cannot be queued.
    bool RebuildVertexQueue();
    void QueueNextVertex(CScanEdge& edge);
    void DropStaleVertices();
    /// Notes what the sweep's input allows before the first event.
    void PrepareSweep();
    /// Leaves lazy bringing up for the rest of the event: every active edge stands at the event line after.
    void BringAllUp();
    void BringUp(CScanEdge& edge);
    /// Brings the edge up to the event line where a lazy event has not yet.
    void Settle(CScanEdge& edge)
    {
        if (m_lazy && edge.BroughtTo != m_event.y)
            BringUp(edge);
    }
    /// Whether neighbours a and b are known to keep their order on the event line.
    bool OrderHolds(const CScanEdge& a, const CScanEdge& b) const
    {
        return a.StaysBefore == &b && m_event.y < a.StaysBeforeBelow;
    }
    /// Notes how far up a stays clearly left of its neighbour b, when it does along their current segments.
    bool NoteOrder(CScanEdge& a, const CScanEdge& b) const;
    /// Whether some neighbours on the active list stand the wrong way round by `outOfOrder`.
    template <class OutOfOrder> bool AnyNeighboursOutOfOrder(OutOfOrder outOfOrder);
    /// The same for a windowed event, which looks only at the neighbours whose order is not known to hold.
    template <class OutOfOrder> bool AnyPendingPairOutOfOrder(OutOfOrder outOfOrder);
    void QueueOrder(CScanEdge& edge);
    /// Takes the pairs whose known order holds only up to the event line among the pending ones.
    void TakeDuePairs();
    /// Notes a change of the active list at `at`: the places from there on and the new neighbours.
    void PlacesChangedAt(std::size_t at);
    /// Where an entering edge goes in the active list: before the first edge that it goes before.
    std::size_t EntryPosition(const CScanEdge* edge);
    std::size_t FirstGoneBeforeInRun(const CScanEdge* edge, std::size_t begin, std::size_t end);
    void MatchIntervals(Intervals& old, Intervals& fresh, bool secondPass);
    void MatchThroughCutPoints(Intervals& old, Intervals& fresh);
    /// Gives the new interval a region when it has none and links it to the old one; true when linked.
    bool LinkRegions(ValuesStruct& old, ValuesStruct& fresh);
    /// Whether the new interval's region goes on from the old one's along an unchanged left side, and leaves the
    /// point they share to it, unless the boundaries are full.
    bool SharesLeftPoint(const ValuesStruct& old, const ValuesStruct& fresh, bool linked) const;
    CScanRegion* NewRegion();

    // Contours, in ScanContours.cpp.
    void AppendChainPoint(ScanContour& contour, CScanRegion& region, CScanPoint* point, bool leftChain);
    void Trace(CScanRegion* region, bool up, ScanContour& contour);

    // The input as built so far. The engine's own copy copies these members and the settings above as their
    // types do, so the attached cut engines stay shared. A member that points into the engine's own chains or
    // regions belongs with the outline set or the sweep state instead.
    std::vector<SpliceConnect> m_spliceConnections;
    std::vector<AppendStruct> m_appended;

    CScanPoint m_current;
    CScanPoint m_outlineFirst;
    bool m_levelPending = false;
    double m_lowestY = std::numeric_limits<double>::max();
    double m_highestY = -std::numeric_limits<double>::max();

    std::vector<int> m_objectRules;
    std::vector<int> m_objectClasses;
    int m_objectCount = 0;
    int m_pendingClass = 0;
    int m_pendingRule = kEvenOdd;

    double m_contourOffset = 0.0;
    ScanLink m_nextSelfLink = kFirstSelfLink;
};

} // namespace corvantia
