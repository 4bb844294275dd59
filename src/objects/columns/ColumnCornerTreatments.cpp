#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnCorners.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// A type 2 miter is accepted when its two rungs' ends lie this close, relative to their length.
constexpr double kMiterRungRatio = 0.5;
/// Corners this open or more are left as they are by the smooth treatment.
constexpr double kSmoothLimit = 3.0 * std::numbers::pi / 4.0;

CPoint2D Unit(CPoint2D v)
{
    NormalizeVector(v);
    return v;
}

CPoint2D Perpendicular(const CPoint2D& v)
{
    return {v.y, -v.x};
}

} // namespace

bool ApplyCap(const CornerFrame& corner, double maxSpan, CornerCuts& cuts)
{
    const RailFrame& in = corner.in;
    const RailFrame& out = corner.out;
    const CMeasuredPath& outerPath = corner.outer->path;
    const CPoint2D ub = Unit(in.before - in.at);
    const CPoint2D ua = Unit(in.after - in.at);
    // The cut runs through the inner corner, square to the corner's bisector.
    const CPoint2D cut((ub.y + ua.y) / 2.0, -(ub.x + ua.x) / 2.0);
    int ja = 0;
    int jb = 0;
    const auto after = FindCrossing(outerPath, in.at, cut, out.start, out.next, kForward, ja);
    const auto before = FindCrossing(outerPath, in.at, cut, out.corner - 1, out.previous, kBackward, jb);
    if (!after || !before || PointDistance(*after, *before) > maxSpan)
        return false;
    const CPoint2D pa = *after;
    const CPoint2D pb = *before;

    RailEdit inner(*corner.inner);
    RailEdit outer(*corner.outer);
    if (!corner.closing) {
        cuts.split = true;
        inner.SetKind(in.corner, ColumnPointKind::kSplitMark);
        cuts.joints.emplace_back(in.at);
        outer.InsertAfter(jb, pb, ColumnPointKind::kSplitMark);
        // The next piece starts at the outer corner: back along the outer edge to the cut on the inner side.
        for (int v = out.corner; v > jb; --v)
            inner.InsertAfter(
                in.corner, outerPath.GetPoint(v), v == out.corner ? PointKind::Corner : PointKind::CurveSample);
        inner.InsertAfter(in.corner, pb, PointKind::Corner);
        inner.InsertAfter(in.corner, in.at, PointKind::Corner);
        outer.InsertAfter(ja, pa, PointKind::Corner);
        outer.InsertAfter(ja, pa, PointKind::Corner);
        return true;
    }
    // The closing corner opens the ring there: the column starts with the cap and ends on the cut.
    const int pbIndex = outer.InsertAfter(jb, pb, PointKind::Corner);
    inner.InsertAfter(-1, out.at, PointKind::Corner);
    for (int v = out.corner - 1; v > jb; --v)
        inner.InsertAfter(-1, outerPath.GetPoint(v), PointKind::CurveSample);
    inner.InsertAfter(-1, pb, PointKind::Corner);
    outer.TruncateAfter(pbIndex);
    outer.InsertAfter(ja, pa, PointKind::Corner);
    outer.InsertAfter(ja, pa, PointKind::Corner);
    return true;
}

bool ApplyMiterType1(const CornerFrame& corner, double overlap)
{
    const RailFrame& in = corner.in;
    const RailFrame& out = corner.out;
    const CMeasuredPath& outerPath = corner.outer->path;
    const CPoint2D uia = Unit(in.after - in.at);
    const CPoint2D uib = Unit(in.before - in.at);
    int ja = 0;
    int jx = 0;
    int jb = 0;
    const auto pa = FindCrossing(outerPath, in.at, Perpendicular(uia), out.start, out.next, kForward, ja);
    const auto px = FindCrossing(outerPath, in.at, uib, out.start, out.next, kForward, jx);
    const auto pb = FindCrossing(outerPath, in.at, Perpendicular(uib), out.corner - 1, out.previous, kBackward, jb);
    if (!pa || !px || !pb)
        return false;
    const double reach = PointDistance(*px, in.at);
    overlap = std::min(overlap, reach);

    RailEdit inner(*corner.inner);
    RailEdit outer(*corner.outer);
    outer.InsertAfter(jb, *pb, PointKind::Corner);
    outer.InsertAfter(ja, *pa, PointKind::Corner);
    // The first leg's inner line runs on past the corner by the overlap, then turns to the outer corner.
    if (*px != in.at)
        inner.InsertAfter(in.corner, in.at + (*px - in.at) * (overlap / reach), PointKind::CurveSample);
    inner.InsertAfter(in.corner, out.at, PointKind::Corner);
    if (!corner.closing)
        inner.InsertAfter(in.corner, in.at, PointKind::Corner);
    else
        inner.InsertAfter(-1, out.at, PointKind::Corner);
    return true;
}

bool ApplyMiterType2(const CornerFrame& corner, double miterLimit, CornerCuts& cuts)
{
    const RailFrame& in = corner.in;
    const RailFrame& out = corner.out;
    const CMeasuredPath& outerPath = corner.outer->path;
    int ja = 0;
    int jb = 0;
    // Each leg's inner line carried on past the corner to the far edge of the other leg.
    const auto pa2 = FindCrossing(outerPath, in.at, in.before - in.at, out.start, out.next, kForward, ja);
    const auto pb2 = FindCrossing(outerPath, in.at, in.after - in.at, out.corner - 1, out.previous, kBackward, jb);
    if (!pa2 || !pb2)
        return false;
    int na = 0;
    int nb = 0;
    const CPoint2D nearA = NearestOnSegments(outerPath, *pa2, out.previous, out.corner, na);
    const CPoint2D nearB = NearestOnSegments(outerPath, *pb2, out.start, out.next, nb);
    const double rung = std::max(PointDistance(nearA, *pa2), PointDistance(nearB, *pb2));
    const bool close = rung > 0.0 && PointDistance(nearA, nearB) / rung < kMiterRungRatio;
    const bool sharp = corner.angleFirst < miterLimit && corner.angleSecond < miterLimit;
    if (!close && !sharp)
        return false;

    RailEdit inner(*corner.inner);
    RailEdit outer(*corner.outer);
    if (!corner.closing) {
        cuts.joints.emplace_back(std::nullopt);
        cuts.split = true;
        inner.InsertAfter(in.corner, *pa2, ColumnPointKind::kSplitMark);
        inner.InsertAfter(in.corner, *pb2, PointKind::Corner);
        inner.Remove(in.corner);
        outer.Remove(out.corner);
        outer.InsertAfter(na, nearA, ColumnPointKind::kSplitMark);
        outer.InsertAfter(nb, nearB, PointKind::Corner);
        return true;
    }
    // The closing corner: both rails begin on the rung PB2-NB and end on the rung PA2-NA.
    DigitizePtArray& innerPoints = *corner.inner->points;
    innerPoints.back() = DigitizePt(*pa2, PointKind::Corner);
    innerPoints.front() = DigitizePt(*pb2, PointKind::Corner);
    DigitizePtArray& outerPoints = *corner.outer->points;
    outerPoints.erase(outerPoints.begin() + std::min<std::size_t>(na + 1, outerPoints.size()), outerPoints.end());
    outerPoints.push_back(DigitizePt(nearA, PointKind::Corner));
    outerPoints.erase(outerPoints.begin(), outerPoints.begin() + std::min<std::size_t>(nb + 1, outerPoints.size()));
    outerPoints.insert(outerPoints.begin(), DigitizePt(nearB, PointKind::Corner));
    return true;
}

bool ApplySmooth(const CornerFrame& corner)
{
    const RailFrame& in = corner.in;
    const RailFrame& out = corner.out;
    const CMeasuredPath& innerPath = corner.inner->path;
    const CMeasuredPath& outerPath = corner.outer->path;
    for (int kind : {innerPath.GetType(in.corner), outerPath.GetType(out.corner)})
        if (!IsPointKindGroupA(kind) || kind == PointKind::SmoothBezier)
            return false;
    if (corner.angleFirst >= kSmoothLimit || corner.angleSecond >= kSmoothLimit)
        return false;
    const double width = PointDistance(in.at, out.at);
    const double lengthBefore = innerPath.GetLength(in.corner) - innerPath.GetLength(in.previous);
    const double lengthAfter = innerPath.GetLength(in.next) - innerPath.GetLength(in.start);
    if (!(2.0 * width < lengthBefore && 2.0 * width < lengthAfter))
        return false;
    // One rung a column width before the corner and one a column width after it, along the inner rail.
    int s1 = 0;
    int s2 = 0;
    const CPoint2D p1 = innerPath.GetPointAtDistance(innerPath.GetLength(in.corner) - width, in.corner, &s1);
    const CPoint2D p2 = innerPath.GetPointAtDistance(innerPath.GetLength(in.start) + width, in.start, &s2);
    int q1 = 0;
    int q2 = 0;
    const CPoint2D nearP1 = NearestOnSegments(outerPath, p1, out.previous, out.corner, q1);
    const CPoint2D nearP2 = NearestOnSegments(outerPath, p2, out.start, out.next, q2);

    RailEdit inner(*corner.inner);
    RailEdit outer(*corner.outer);
    inner.InsertAfter(s1, p1, PointKind::Corner);
    inner.InsertAfter(s2, p2, PointKind::Corner);
    outer.InsertAfter(q1, nearP1, PointKind::Corner);
    outer.InsertAfter(q2, nearP2, PointKind::Corner);
    return true;
}

} // namespace corvantia
