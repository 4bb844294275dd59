#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia::interpreter {

/// One record of a fitted chain of cubic segments.
struct CBezierNode {
    double x = 0.0;
    double y = 0.0;
    /// 0 for a segment's end point, 1 for a handle.
    int handle = 0;
    /// The input point an end point reproduces; -1 for a handle.
    int source = -1;
};

/// Fits runs of points with chains of cubic Bezier segments within a distance, and finds the point of a cubic
/// nearest to a given point, by the published methods for digitised curves.
class CCurveFitter {
public:
    virtual ~CCurveFitter() = default;

    /// Appends four records per segment (start, two handles, end), so consecutive segments repeat their shared
    /// point. The fit keeps every point within tolerance x 100 / divisor of the curve, but never within less than 1.
    void FitBezierSegments(
        const std::vector<CPoint2D>& points, std::vector<CBezierNode>& out, int divisor, double tolerance) const;

    /// The point of the cubic (start, first handle, second handle, end) nearest to p; t receives its parameter.
    CPoint2D NearestCurvePoint(const CPoint2D* control, const CPoint2D& p, double* t) const;

    /// The squared distance the fit allows for a tolerance and divisor.
    static double SquaredFitError(int divisor, double tolerance);
};

} // namespace corvantia::interpreter
