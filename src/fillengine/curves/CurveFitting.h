#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// One output node of the curve fitter.
struct BezierApproxRet {
    double x = 0.0;
    double y = 0.0;
    int control = 0; ///< 1 for a control point, 0 for an end point
    int index = -1; ///< the data point an end point lies on; -1 for a control point
};

/// A cubic as its four control points.
struct Cubic {
    CPoint2D p[4];
};

/// Fits cubics through the points within the tolerance (at least 1) and appends four nodes per cubic:
/// start, first control, second control, end.
void FitPointsToList(std::vector<BezierApproxRet>& list, const std::vector<CPoint2D>& points, double tolerance);

/// The parameter in [0, 1] of the point of the cubic nearest to p; the point itself goes to nearest.
double NearestPointOnCurve(const Cubic& cubic, CPoint2D p, CPoint2D* nearest = nullptr);

/// The part of the cubic between the points nearest to a and to b, in the cubic's own direction; swapped tells
/// whether b came first.
Cubic SubCurvePart(const Cubic& cubic, CPoint2D a, CPoint2D b, bool& swapped);

/// The inner control points of the part of the cubic between the points nearest to a and to b, swapped when
/// b comes first along the cubic. Returns 1.
int SubCurveBetween(const Cubic& cubic, CPoint2D result[2], CPoint2D a, CPoint2D b);

/// Appends the interior points of the flattened cubic (neither p0 nor p3).
void FlattenBezier(
    std::vector<CPoint2D>& out, CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p3, double maxSquaredChord);

} // namespace corvantia
