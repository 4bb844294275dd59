#pragma once

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"

#include <span>
#include <vector>

namespace corvantia {

/// The curve fitter of outlines: turns digitised points into cubic Bezier outlines (corners and handles) and
/// dense rails into the few points that matter. It keeps no state; every result goes to the list passed in.
class CBezierApprox {
public:
    virtual ~CBezierApprox() = default;

    /// Fits the whole run with cubics whose error stays below tolerance * 100 / divisor (at least 1 unit).
    void FitPointArray(
        std::span<const CPoint2D> points, std::vector<TypedPoint>& out, int divisor, double tolerance) const;
    /// Fits exactly one cubic to [first, last] with the given unit tangents (those of the end chords when null)
    /// and appends all four of its points. Answers false, appending nothing, for a range without two points.
    bool FitSingleCubic(std::span<const CPoint2D> points, std::vector<TypedPoint>& out, int first, int last,
        const CPoint2D* startTangent, const CPoint2D* endTangent) const;
    CPoint2D NearestPointOnCurve(const CubicBezier& cubic, CPoint2D p, double* t) const;
    /// The piece of the cubic between its points nearest to a and to b, oriented from a to b. Answers 1.
    int ExtractSubCurve(const CubicBezier& cubic, CPoint2D a, CPoint2D b, CubicBezier& out) const;

    /// The Bezier form of an outline: arc points and single curve points become arcs, runs of curve points
    /// Catmull-Rom splines, anchors and handles stay. With `subdivide` arcs with a half over 135 degrees are
    /// cut into shorter cubics; without, such an arc keeps its middle as a curve point.
    void FitCurves(std::span<const TypedPoint> in, std::vector<TypedPoint>& out, bool subdivide) const;

    /// A smooth chain of cubics through every anchor of the outline, one per pair of consecutive anchors;
    /// segments given with handles keep their course. Answers 1, or 0 when the input has no segment.
    /// `limit` only matters for three points: an arc of more than half a turn is then laid on a half circle.
    int SmoothOutline(std::span<const TypedPoint> in, std::vector<TypedPoint>& out, bool limit) const;

    /// Reduces a dense rail, or two rails in step, to the points that matter: corners stay, nearly straight
    /// runs shrink to their ends and curve points are typed as curves. The rails are tidied in place; the kept
    /// points of the first rail, then those of the second, go to `out`.
    void FitSegment(std::vector<TypedPoint>& rail, std::vector<TypedPoint>& out, double tolerance,
        std::vector<TypedPoint>* secondRail) const;
};

} // namespace corvantia
