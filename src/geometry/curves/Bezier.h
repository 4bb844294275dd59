#pragma once

#include "geometry/points/Point2D.h"

#include <array>
#include <vector>

namespace corvantia {

/// A cubic Bezier curve: start, handle leaving the start, handle entering the end, end.
using CubicBezier = std::array<CPoint2D, 4>;

inline double BernsteinB0(double t)
{
    return (1.0 - t) * (1.0 - t) * (1.0 - t);
}
inline double BernsteinB1(double t)
{
    return 3.0 * t * (1.0 - t) * (1.0 - t);
}
inline double BernsteinB2(double t)
{
    return 3.0 * t * t * (1.0 - t);
}
inline double BernsteinB3(double t)
{
    return t * t * t;
}

/// The point at t of a Bezier curve of any degree, by repeated interpolation of its degree + 1 control points.
CPoint2D EvaluateBezier(int degree, const CPoint2D* control, double t);
/// The point at t of a curve of degree 5 at most; `left` and `right` (each degree + 1 points, may be null)
/// receive the control polygons of [0, t] and [t, 1], both in forward order.
CPoint2D SubdivideBezier(const CPoint2D* control, int degree, double t, CPoint2D* left, CPoint2D* right);
/// The point at t of a cubic through its power form.
CPoint2D CubicPointAt(const CubicBezier& cubic, double t);
/// Splits a cubic at t: `before` receives [0, t] reversed (it starts at the point at t and ends at the start),
/// `after` receives [t, 1] forwards.
void SplitCubic(const CubicBezier& cubic, double t, CubicBezier& before, CubicBezier& after);
/// The point of the cubic nearest to p; `t` (may be null) receives its parameter.
CPoint2D NearestPointOnCubic(const CPoint2D& p, const CubicBezier& cubic, double* t);

/// The steps a cubic is flattened with: doubled from 4 up to this many.
inline constexpr int kMaxFlattenSteps = 1024;
/// Appends the inner and end points of a polyline along the cubic (not p0, which the caller holds, and not p3):
/// equal parameter steps, doubled while the pieces are long for their bend and the polyline is not yet within
/// one unit of flat.
void FlattenCubic(CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p3, std::vector<CPoint2D>& out, double squaredLength);

} // namespace corvantia
