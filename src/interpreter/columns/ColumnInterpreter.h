#pragma once

#include "interpreter/interface/IntRect.h"
#include "interpreter/outline/DPoint.h"
#include "platform/serial/Object.h"

#include <vector>

namespace corvantia {
class CPoint2D;
class Surface;
} // namespace corvantia

namespace corvantia::interpreter {

class COutlinePoints;
class ColumnProcessor;
struct OIDrawParams;
struct OIOutputStruct;
struct OITrueTypeParams;

/// One link to a neighbouring column piece that shares a junction with this one.
struct ColumnLink {
    /// The other piece's index in the processor's array; -1 in a new record.
    int neighbour = -1;
    CDPoint first;
    CDPoint second;
    int reserved = 0;
    /// When set, the output walk enters the neighbour from the middle of the direction line where the link sits.
    int flag = 0;
};

/// One column piece of a complex satin: a closed outline ring whose two long sides are the rails of a satin
/// column. It finds its rails, samples and pairs them, places direction lines between them, writes itself into the
/// object's point list, and draws and edits its direction lines. Ring points belong to the outline set (unless the
/// rails were given point by point); the junction copies, rail samples, direction lines and links are its own.
/// All coordinates are in points.
class CColumnInterpreter : public CObject {
public:
    /// Where a ring point's serial carries a column mark, its ring index is the remainder by this.
    static constexpr int kColumnMark = 500000;
    /// `m_nState` above this marks a junction point.
    static constexpr int kJunctionState = 1000000;
    /// `m_nState` of the line ends that stand on a positioned direction line.
    static constexpr int kLineStartState = -1200;
    /// The most samples a rail, and the most pairs the direction lines, may have: some 14 m of column, longer
    /// than the largest workspace. A longer piece can only come from a damaged shape, and fails for itself
    /// instead of taking all memory and time.
    static constexpr std::size_t kMostSamples = 100000;
    /// What a position answers when there is no rail to project on.
    static constexpr double kNoPosition = 1.7976931348623157e308;

    CColumnInterpreter();
    ~CColumnInterpreter() override;
    CColumnInterpreter(const CColumnInterpreter&) = delete;
    CColumnInterpreter& operator=(const CColumnInterpreter&) = delete;
    /// Moving keeps the link records where they are, so that entry pointers into them stay valid.
    CColumnInterpreter(CColumnInterpreter&& other) noexcept;
    CColumnInterpreter& operator=(CColumnInterpreter&& other) noexcept;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// The layout follows the interpreter's archive version in force: links up to 4, positions and rails from 3.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    // Building the piece.

    /// Appends a ring point; a junction copy stands for the point it copies, and a junction point gets a copy.
    void AddPoint(CDPoint* point);
    void PrepareJunctions(int index);
    void ResolveJunctions(int index);
    void RemoveJunctionCopies();
    /// Finds the rails: mode 0 both ends, 1 the rail starts, 2 the rail ends, 3 both ends within the ring range
    /// from `from` to `to` (-1 for none).
    void FindSides(int unused, double scale, const OITrueTypeParams* params, int mode, int from, int to);
    /// Builds rails and direction lines; `full` matches the rails anew, else the kept positions are used.
    void Interpret(int full);
    /// Samples and pairs the rails; false, with the rails empty, for a piece too long to sample.
    bool BuildSides();
    void MatchSides();

    // Ring measures.

    void StepIndex(int& index, int step) const;
    CDPoint* NextPoint(const CDPoint* point) const;
    CDPoint* PrevPoint(const CDPoint* point) const;
    void ComputeArcLengths();
    double Perimeter() const;
    double ArcDistance(const CDPoint& a, const CDPoint& b, int mode) const;
    int ArcDirection(const CDPoint& a, const CDPoint& b) const;
    void ComputeOrientation();
    bool IsCounterClockwise() const;
    double GetSignedArea() const;
    /// Nonzero-winding test against the ring.
    bool IsInside(double x, double y) const;
    /// The signed crossing count of a device point against the rails as drawn; nonzero means inside.
    int IsInsideRails(double x, double y, const OIDrawParams& params) const;

    // Queries of the outline processor.

    void ExtendEnd(CDPoint* p, CDPoint* q, const CColumnInterpreter& bound, double a, int cut, const CDPoint& target);
    void RedirectJunctionLinks();
    void GetWidthStatistics(int& group, int& count, double& sum, double& sumOfSquares, double& maximum) const;
    CDPoint* GetLinkEnd(int k);
    const CDPoint* GetNearestRailEnd(const CDPoint& point, double& distance) const;

    // Direction lines.

    int BuildDirectionLines();
    void InsertDirectionLine(double a, double b, double clearing);
    int AddDirectionLine(const CPoint2D& p1, const CPoint2D& p2, int piece, int mode, ColumnProcessor* processor);
    void EnsureInterpreted();
    void Generate();
    void ClearGenerated();

    /// The point of a rail list at arc position f; `search` carries the search on between calls.
    static CDPoint PointAtArc(
        double f, int& search, const std::vector<CDPoint>& rail, int lowest, int highest, double snap);
    void CollectSides(int first, int last, std::vector<CDPoint>& sideA, std::vector<CDPoint>& sideB, double& width,
        int centre, int curveOption, const ColumnProcessor* processor);

    // Output.

    OIOutputStruct* OutputWalk(OIOutputStruct* tail, int xOffset, int yOffset, double scale,
        std::vector<CColumnInterpreter>& columns, CDPoint& entry, int travel, int curveOption,
        const ColumnProcessor* processor);

    // Drawing and editing.

    void DrawDirectionLines(Surface* surface, const OIDrawParams& params);
    /// 0 nothing hit, 1 hit (test only), 3 changed, 4 clicked without moving.
    int HitTestDirectionLines(Surface* surface, const OIDrawParams& params, int x, int y, int testOnly, int command,
        int piece, ColumnProcessor* processor, double tolerance);
    int ClearSelection(Surface* surface, const OIDrawParams& params);

    int m_nOutputMode = 0;
    std::vector<CDPoint*> m_aPoints;
    std::vector<CDPoint*> m_aJunctionCopies;
    std::vector<CDPoint> m_aRailA;
    std::vector<CDPoint> m_aRailB;
    std::vector<CDPoint> m_aDirectionLines;
    std::vector<ColumnLink> m_aLinks;
    IntRect m_rcBounds;
    int m_nRailAStart = -1;
    int m_nRailAEnd = -1;
    int m_nRailAStep = -1;
    int m_nRailBStart = -1;
    int m_nRailBEnd = -1;
    int m_nRailBStep = 1;
    int m_bClockwise = 0;
    CDPoint* m_pEntry = nullptr;
    CDPoint* m_pEntryA = nullptr;
    CDPoint* m_pEntryB = nullptr;
    int m_bLinked = 0;
    int m_bVisited = 0;
    int m_bSkip = 0;
    int m_nFrom = -1;
    CDPoint m_ptLast;
    double m_dWidth = 0.0;
    int m_bGivenRails = 0;
    int m_bInterpreted = 0;
    int m_bDragEnds = 0;
    int m_bKeepRails = 0;
    std::vector<double> m_aPosA;
    std::vector<double> m_aPosB;
    std::vector<int> m_aSelected;

private:
    struct Rail {
        int start;
        int end;
        int step;
    };
    class SideFinder;
    class SideTracer;
    class OutputWriter;

    CDPoint& Ring(int i) const { return *m_aPoints[static_cast<std::size_t>(i)]; }
    int RingSize() const { return static_cast<int>(m_aPoints.size()); }
    int RingIndexOf(const CDPoint& point) const { return point.m_nSerial % kColumnMark; }
    Rail RailA() const { return {m_nRailAStart, m_nRailAEnd, m_nRailAStep}; }
    Rail RailB() const { return {m_nRailBStart, m_nRailBEnd, m_nRailBStep}; }
    void FreeOwned();

    // Rail sampling.
    std::size_t SampleCount(const Rail& rail) const;
    void SampleRail(const Rail& own, std::vector<CDPoint>& samples, std::vector<CDPoint>& partners, int side);
    CDPoint FindPartner(int v, int side, const CDPoint& sample) const;
    bool LinksOntoRail(const CDPoint& p, const Rail& rail) const;

    // Side matching.
    void MergeGivenRails(std::vector<int>& breaks);
    void AddFanBreaks(std::vector<int>& breaks) const;
    void AddGapBreaks(std::vector<int>& breaks) const;
    void AddDivergenceBreaks(std::vector<int>& breaks) const;
    void RemoveStraightBreaks(std::vector<int>& breaks) const;

    // Direction lines.
    CDPoint RailPointAt(int rail, double position) const;
    int InsertAtPoint(const OIDrawParams& params, int x, int y, int testOnly, int command);
    int DeleteSelectedEnds(const OIDrawParams& params, ColumnProcessor* processor, double tolerance, int piece);
    int DeleteInteriorLines();
    int MoveEndsAcross(int e, int f, int piece, ColumnProcessor* processor, int result);
    void RestoreJunctionCopies();
    void RejoinAndInterpret(ColumnProcessor* processor, double tolerance, int piece);

    // Output.
    OIOutputStruct* OutputCentreRun(
        OIOutputStruct* tail, const OutputWriter& out, int from, int to, int flag, const ColumnProcessor* processor);
    /// The column's rails between two direction lines, entered at `start` and left at `end`. Both are copies: the
    /// walk moves the column's last point, which callers hand in as the start.
    OIOutputStruct* OutputColumn(OIOutputStruct* tail, const OutputWriter& out, int curveOption, int from, int to,
        CDPoint start, CDPoint end, const ColumnProcessor* processor);

    // Drawing and dragging.
    CDPoint MapPoint(const CDPoint& p, const OIDrawParams& params) const;
    void DrawLineEndMarker(Surface* surface, const OIDrawParams& params, int line, int railA, const CDPoint& at);
    int DragLineEnd(Surface* surface, int line, int railA, const OIDrawParams& params, int slideEnds, int piece,
        ColumnProcessor* processor, double tolerance);
    void FindEndLineAt(const CDPoint& q, const OIDrawParams& params, int& c, int& d) const;
    double ProjectOnRail(const CDPoint& q, double low, double high, int a, int b, const std::vector<CDPoint>& rail,
        const OIDrawParams& params, double& distance) const;

public:
    /// The last index of a straight stretch of the ring from s stepping by d, within tolerance e.
    int FindStraightRun(int s, int d, double e) const;
};

/// What a column piece needs of the outline processor that holds it.
class ColumnProcessor {
public:
    virtual ~ColumnProcessor() = default;
    /// Has the column meet its neighbours at their shared cuts again and records the links (-1 for every column).
    virtual void JoinColumns(const OITrueTypeParams* params, int column) = 0;
    /// The outline set the pieces were cut from, with its curve segments.
    virtual const COutlinePoints* Outlines() const = 0;
    /// The column pieces, by their indexes.
    virtual std::vector<CColumnInterpreter>& Columns() = 0;
};

// Measures on points and segments that the column steps share.

/// The foot r of q on a-b and its parameter; clamped to the segment unless `unclamped`.
double ProjectOnLine(const CDPoint& a, const CDPoint& b, const CDPoint& q, CDPoint& r, double& distance, int unclamped);
/// The turn at rail point k between its nearest neighbours at other positions, folded into [0, pi].
double AngleAtRailPoint(const std::vector<CDPoint>& rail, int k);
double MinOfFour(double a, double b, double c, double d);
/// A point as the view draws it: offset and scaled into design units, through the caller's transform callback, then
/// zoomed by the percentage.
CDPoint MapForDrawing(const CDPoint& p, const OIDrawParams& params);
/// `TurnAngle` folded into [0, pi].
double FoldedTurn(const CDPoint& c, const CDPoint& a, const CDPoint& b);

} // namespace corvantia::interpreter
