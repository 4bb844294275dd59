#pragma once

#include "geometry/points/Point2D.h"
#include "stitches/points/DigitizePoint.h"

#include <vector>

namespace corvantia {

/// A sampler never splits a segment into more pieces than this.
inline constexpr int MaxCubicSamples = 1024;

/// The centre of the circle through three points, or (DBL_MAX, DBL_MAX) when two neighbours coincide
/// or the points are nearly on one line.
CPoint2D Circumcentre(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c);

/// Appends the polyline of a run of arc points. Each arc between two consecutive points lies on the
/// circle through that pair and the point before it; the run's last point is left to the caller.
/// The step length is `step * factor` when `useFactor` is set, otherwise it follows the radius.
void ArcPointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, double factor, double step, bool useFactor, bool skipFirst);

/// Power-basis matrices of the two cubic forms: rows give the t^3, t^2, t and constant coefficients.
extern const double CatmullRomBasis[16];
extern const double BezierBasis[16];

/// Samples one cubic segment at t = k / n for k = 0 .. n - 1, doubling n (from its value on entry, up to
/// `MaxCubicSamples`) until the pieces are short enough for their bends. Answers n + 1 positions, of
/// which the last is not used, and leaves the final n in `count`.
std::vector<CPoint2D> SampleCubicSegment(
    const double X[4], const double Y[4], int& count, double maxSquared, const double basis[16]);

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

/// Replaces the points by the contour at the signed distance: positive moves points to the left of the
/// direction of travel (y up). Edges that vanish on the way are absorbed, corners keep their count.
/// With `limitMiter` a sharp corner moves at most five times the distance.
void OffsetContour(DigitizePtArray& points, double distance, bool limitMiter);

} // namespace corvantia
