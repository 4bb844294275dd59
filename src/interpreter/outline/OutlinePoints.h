#pragma once

#include "interpreter/interface/IntRect.h"
#include "interpreter/outline/DPoint.h"
#include "platform/serial/Object.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvantia {
class CPoint2D;
}

namespace corvantia::interpreter {

struct OIOutputStruct;
struct OITraceParams;
template <class Answer> class InsideAnswers;
struct MidpointInside;

/// What the set knows of one outline beside its points (stored as four raw ints).
/// What the region filter reads of a reduced picture: its grid, its height and the sewing layer of a cell.
class PixelLayerSource {
public:
    virtual ~PixelLayerSource() = default;
    virtual int GridWidth() const = 0;
    virtual int GridHeight() const = 0;
    /// The picture's height in pixels.
    virtual int PictureHeight() const = 0;
    /// The last sewing position present in the cell; -1 outside the grid or on a cell without colour.
    virtual int GetPixelLayer(int column, int row) const = 0;
};

struct OutlineInfo {
    std::int32_t marked = 0;
    /// 1 when the turn at the outline's lowest point is not negative: which side of a point is inside.
    std::int32_t orientation = 0;
    /// 1 for a hole or island (its lowest point lies inside the other outlines); the callers' own kinds before.
    std::int32_t enclosed = 0;
    std::int32_t group = 0;
};

/// The level of an outline and the fill rule its level is counted with.
struct OutlineLevel {
    int level = 0;
    /// 0: a nonzero crossing count is inside; 1: an odd count is.
    int rule = 0;
};

/// One point of a curve segment record (stored as 24 raw bytes: a word, padding, x, y).
struct SegmentPoint {
    std::int32_t word = 0;
    std::int32_t reserved = 0;
    double x = 0.0;
    double y = 0.0;
};

/// A cubic Bezier segment that outline points were made from, all in points. The points run from the end:
/// end, control next to the end, control next to the start, start.
struct BezierSegment {
    double length = 0.0;
    std::array<SegmentPoint, 4> points{};
};

/// An outline edge as the inside test meets it: the point before and the point.
using EdgeRef = std::pair<const CDPoint*, const CDPoint*>;

/// Closed outlines as circular lists of points, with a graph of links between the points: first the
/// triangulation of all points, later the links that lie inside the shape. Every point belongs to exactly one
/// outline and is owned by the set; other structures only look at points. All coordinates are in points.
class COutlinePoints : public CObject {
public:
    COutlinePoints();
    ~COutlinePoints() override;
    COutlinePoints(const COutlinePoints&) = delete;
    COutlinePoints& operator=(const COutlinePoints&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// The stored layout depends on the interpreter's archive version (source outlines and curve segments from 4).
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// An outline index meaning every outline.
    static constexpr int kAll = -1;
    /// The farthest a point may lie from the origin on either axis, in points (about 3.5 km): the measures and
    /// bounds of the set stay within whole-number range, and a stored set beyond it is refused as damaged.
    static constexpr double kLargestCoordinate = 1.0e7;
    static bool IsUsablePosition(double x, double y)
    {
        return std::abs(x) <= kLargestCoordinate && std::abs(y) <= kLargestCoordinate;
    }
    /// What the shorter way between points of two outlines measures.
    static constexpr double kNoArcDistance = 33333333333.0;

    // Lists.

    /// Appends a copy of p to outline i (growing the outline list; a new outline's enclosed field is `kind`).
    CDPoint* AddPoint(int i, const CDPoint& p, int kind);
    /// Appends a copy of p to source outline i, unless it repeats the last corner point there.
    int AddSourcePoint(int i, const CDPoint& p);
    CDPoint* GetHead(int i) const;
    CDPoint* GetNext(const CDPoint* p, bool wrap) const;
    CDPoint* GetPrev(const CDPoint* p, bool wrap) const;
    int GetOutlineCount() const { return static_cast<int>(m_Outlines.size()); }
    int GetGroupCount() const { return m_nGroupCount; }
    int GetOutlineGroup(int i) const;
    bool IsPositive(int i) const;
    int IsEnclosedOutline(int i) const;
    static void FreeOutline(CDPoint* head);
    void ReverseOutline(int i);
    void Scale(double f);
    void RemoveAll();
    /// Calls f on every point of outline i, from its head, without wrap.
    template <class F> void ForEachPoint(int i, F&& f) const;
    /// Calls f on every point of every outline.
    template <class F> void ForEachPoint(F&& f) const;

    // Maintenance and measures.

    int CleanOutlines();
    void ComputeArcLengths(int i);
    double ArcDistance(const CDPoint* a, const CDPoint* b) const;
    int ShorterDirection(const CDPoint* a, const CDPoint* b) const;
    void ComputeOrientation(int i);
    double SignedArea(int i) const;
    /// Whether two edges of outline i that do not meet at a point cross each other.
    bool CrossesItself(int i) const;
    void MergeOutlineGroups();
    void MapToDesign(IntRect picture, IntRect design);
    void AddBezierSegment(const CPoint2D* endControl, const CPoint2D* startControl);
    /// The outline's point with the smallest y, of those the one with the larger x.
    CDPoint* LowestPoint(int i) const;

    // Simplification.

    /// Thins every outline to the points that a chord between kept points (no longer than `maxLength`) cannot
    /// stand in for within `tolerance`; keeps every corner with `stopAtCorners`, else marks corners with
    /// `markCorners` and makes sharp smooth points corners. An outline left with one point goes.
    void Simplify(int stopAtCorners, double tolerance, double maxLength, int markCorners);
    /// The next point to keep after `start` on its ring, ending at `stop`.
    CDPoint* SimplifyStep(
        CDPoint* start, CDPoint* stop, double maxLength, double tolerance, int stopAtCorners, int markCorners) const;

    /// Drops the regions traced from a picture that are too small or too thin to sew, or whose cells belong to a
    /// layer sewn later (`layer` is the sewing position traced); small thin regions of this layer alone are kept,
    /// marked. With `skipColour` only the removal area counts.
    void RemoveSmallRegions(const OITraceParams& params, const PixelLayerSource& picture, int layer, int skipColour);

    // Inside test.

    void ComputeBounds(bool reset);
    void BuildEdgeRows();
    /// 0 outside, 1 inside, 3 inside in mode 1. -1 for any option means it is not used.
    int PointInShape(double px, double py, int only = -1, int last = -1, int skip = -1, int first = -1,
        int* onEdge = nullptr, int group = -1, int* levelInside = nullptr) const;

    // Triangulation, tracing and edge forcing.

    int Triangulate(int linksOnly, int singlePass);
    void LabelGroups();
    void FloodGroup(CDPoint* p, int group);
    void MarkEnclosedOutlines();
    int RemoveFilledHoles();
    void ComputeGroupBounds();
    void TraceGroups(int count);
    int TraceBoundary(CDPoint* start, int newIndex);
    int WalkRegion(CDPoint* from, CDPoint* at, std::vector<CDPoint*>& face, std::vector<CDPoint*>& cutOut);
    int CutRegion(CDPoint* from, CDPoint* at, int* failed, int recordUndo, int newIndex);
    static void NudgePoint(CDPoint* p, int side, int positive);
    int ForceEdge(CDPoint* p, CDPoint* q, int strict, int* failed, int linksOnly, int checkOnly, int noUndo);
    CDPoint* InsertPointOnEdge(CDPoint* p, CDPoint* q, CDPoint* s, double t);
    void RestoreLinks(int removedFrom, int addedFrom);

    /// The convex hull of every point as a new list in design units: a 1002 header, then the hull from the
    /// lowest point round to it again. Rounds and converts the points in place and links them.
    OIOutputStruct* GetConvexHull();

    int m_nMode = 0;
    std::vector<OutlineLevel> m_Levels;
    std::vector<std::vector<std::vector<EdgeRef>>> m_EdgeRows;
    double m_dRowHeight = 10.0;
    int m_nPointCount = 0;
    int m_nGroupCount = -1;
    std::vector<CDPoint*> m_Outlines;
    std::vector<std::vector<CDPoint*>> m_SourceOutlines;
    std::vector<OutlineInfo> m_OutlineInfo;
    std::vector<CDPoint*> m_RemovedLinks;
    std::vector<CDPoint*> m_AddedLinks;
    std::vector<IntRect> m_GroupBounds;
    std::vector<IntRect> m_OutlineBounds;
    std::vector<BezierSegment> m_BezierSegments;
    int m_nKeepFlag = 1;
    IntRect m_Bounds;
    int m_bEvenOdd = 0;
    int m_bRetraced = 0;

private:
    friend class EdgeForcer;

    void FreeSourceOutlines();
    /// Deletes the points after taking them out of the links and twins of every other point and out of the undo
    /// lists, so that nothing is left looking at them.
    void DiscardPoints(const std::vector<CDPoint*>& points);
    /// Deletes the outlines (any order) with their points, records and levels, keeping later levels consecutive.
    void DeleteOutlines(std::vector<int> indices);
    /// A new point at (x, y) on outline edge first-second, after first.
    CDPoint* InsertBetween(CDPoint* first, CDPoint* second, double x, double y, double along);
    void RenumberOutlines();
    void LoadOutlines(CArchive& ar);
    void StoreOutlines(CArchive& ar) const;
    /// Links every point that has twins but none of its own to its twins' links; true when any was.
    bool ShareTwinLinks();
    void PruneLinks();
    /// Whether the link p-q stays: its midpoint lies inside, or it is an edge of the levels it runs along. The
    /// midpoints' inside answers hold for the whole pruning, which changes links alone.
    bool KeepsLink(CDPoint* p, CDPoint* q, InsideAnswers<MidpointInside>& midpoints);
    void RemoveLinkBothWays(CDPoint* p, CDPoint* q);
    void Retrace(int singlePass);

    /// Points that edge forcing has inserted into outlines since the set was made.
    long long m_insertedPoints = 0;
};

template <class F> void COutlinePoints::ForEachPoint(int i, F&& f) const
{
    CDPoint* head = GetHead(i);
    if (!head)
        return;
    // By the ring alone, so that the walk holds while outline numbers are being brought up to date; the next
    // point is taken first, so that f may move the point it is given to another ring.
    CDPoint* p = head;
    do {
        CDPoint* next = p->m_pNext;
        f(p);
        p = next;
    } while (p != head);
}

template <class F> void COutlinePoints::ForEachPoint(F&& f) const
{
    for (int i = 0; i < GetOutlineCount(); ++i)
        ForEachPoint(i, f);
}

// Point geometry shared by the outline operations.

double PointDistance(const CDPoint& a, const CDPoint& b);
/// The turn at c from the direction towards b to the direction towards a, measured with atan2(x, y), in [0, 2 pi).
double TurnAngle(const CDPoint& c, const CDPoint& a, const CDPoint& b);
/// Distance from p to its foot on the segment a-b; the foot goes to out's position.
double ClosestPointOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, CDPoint& out);
bool PointOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, double tol);
/// 1 and the crossing point when a1-a2 meets b1-b2 within the tolerance of their parameters.
int IntersectOutlineSegments(
    const CDPoint& a1, const CDPoint& a2, const CDPoint& b1, const CDPoint& b2, double& x, double& y, double tol);
/// 1 and the crossing point with its parameters t on a-b and s on c-d.
int IntersectLinkWithEdge(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double& x, double& y,
    double& t, double& s, int& collinear, double tol);
/// +1 or -1 when the edge a-b crosses the ray from (x, y) towards +x upwards or downwards, else 0.
int EdgeCrossing(double x, double y, const CDPoint& a, const CDPoint& b, int* onEdge);

} // namespace corvantia::interpreter
