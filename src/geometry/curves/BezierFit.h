#pragma once

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"

#include <span>
#include <vector>

namespace corvantia {

// Fitting cubic Bezier curves to digitised points: chord-length parameters, a least-squares solve for the two
// handle lengths with fixed end tangents, Newton-Raphson reparameterisation, and splitting at the point of the
// largest error. Fitted curves go to a list of typed points: curve ends as corners, handles as Bezier handles.

/// 0 at `first`, then the cumulative chord length divided by the total, so the last is 1.
std::vector<double> ChordLengthParameters(std::span<const CPoint2D> points, int first, int last);
/// Unit vector from point e towards point e + 1.
CPoint2D StartTangent(std::span<const CPoint2D> points, int e);
/// Unit vector from point e towards point e - 1.
CPoint2D EndTangent(std::span<const CPoint2D> points, int e);
/// Unit tangent through point c, from its two neighbours.
CPoint2D SplitTangent(std::span<const CPoint2D> points, int c);
/// The cubic from p[first] to p[last] whose handles lie along t1 and t2 (only their directions count).
CubicBezier LeastSquaresCubic(std::span<const CPoint2D> points, int first, int last, std::span<const double> u,
    const CPoint2D& t1, const CPoint2D& t2);
/// The largest squared distance of an interior point from the cubic at its parameter; `split` receives that
/// point's index (the later one on ties). 0 for a range without interior points.
double MaxFitError(std::span<const CPoint2D> points, int first, int last, const CubicBezier& cubic,
    std::span<const double> u, int& split);
/// One Newton-Raphson step from u towards the parameter of the curve point nearest to p.
double RefineParameter(const CubicBezier& cubic, const CPoint2D& p, double u);
std::vector<double> RefineParameters(
    std::span<const CPoint2D> points, int first, int last, std::span<const double> u, const CubicBezier& cubic);

/// Appends a curve: its start only while `out` is still empty, then the handles and the end.
void AppendBezierPoints(int degree, const CPoint2D* control, std::vector<TypedPoint>& out);
/// Fits [first, last] with as many cubics as it takes to keep every interior point within the squared error.
void FitCubicRange(std::span<const CPoint2D> points, int first, int last, const CPoint2D& t1, const CPoint2D& t2,
    double squaredError, std::vector<TypedPoint>& out);
/// Fits all points, with the end tangents of the first and last chord.
void FitCubicCurve(std::span<const CPoint2D> points, double squaredError, std::vector<TypedPoint>& out);

} // namespace corvantia
