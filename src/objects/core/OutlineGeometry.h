#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "stitches/points/DigitizePoint.h"

#include <vector>

namespace corvantia {

/// Appends the polyline of a run of arc points. Each arc between two consecutive points lies on the
/// circle through that pair and the point before it; the run's last point is left to the caller.
/// The step length is `step * factor` when `useFactor` is set, otherwise it follows the radius.
void ArcPointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, double factor, double step, bool useFactor, bool skipFirst);

/// Appends a Catmull-Rom spline through the first `count` points, which passes through each of them.
/// Points on segments whose control points are marked get their kind raised by the selection offset.
/// The last point is left to the caller; the marks are emptied.
void SplinePointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, int count, std::vector<int>* marks, double maxSquared);

/// Appends piecewise cubic Bezier curves through control points anchor, handle, handle, anchor, ...
/// The sample count starts at `count` and carries from one segment to the next.
void BezierPointsToPolyline(const DigitizePtArray& in, DigitizePtArray& out, int ignored, double maxSquared, int count);

/// A cubic from a to c whose second handle is d mirrored through c: a, b, c + (c - d), c.
void MirroredHandleBezier(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d, CPoint2D out[4]);

/// The centre of the circle through three whole-unit points, truncated to 16-bit whole units; false, leaving
/// the centre alone, when the points are nearly on one line.
bool CondensedCircleCentre(IntPoint& centre, const IntPoint& p1, const IntPoint& p2, const IntPoint& p3);
/// The same for design points, without truncation and with a finer test for a line.
bool PointCircleCentre(CPoint2D& centre, const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);
/// Puts the larger of top and bottom on top, as design rectangles have y pointing up.
void OrderRectVertically(CRect2D& rect);
/// Appends a wireframe point at the digitised point's position, with the given kind (its place in the
/// outline) and flags (what it refers to).
void AppendDigitizePt(DigitizePtArray& out, const DigitizePoint& point, int kind, std::uint32_t flags);

/// Replaces the points by the contour at the signed distance: positive moves points to the left of the
/// direction of travel (y up). Edges that vanish on the way are absorbed, corners keep their count.
/// With `limitMiter` a sharp corner moves at most five times the distance.
void OffsetContour(DigitizePtArray& points, double distance, bool limitMiter);

} // namespace corvantia
