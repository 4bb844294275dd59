/*
 * Fits a run of points with cubic segments by dividing it until each part fits. FitBezierSegments
 * keeps a stack of ranges; FitOne either yields a cubic for a range or leaves the index at which
 * to split it, and Emit writes an accepted cubic as four records. The two halves of a split share
 * its point and take opposite tangents there, so that the segments meet along one line. No state
 * is kept between calls.
 */
#include "interpreter/picture/CurveFitter.h"

#include "geometry/curves/Bezier.h"
#include "geometry/curves/BezierFit.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace corvantia::interpreter {

namespace {

constexpr int kRefinements = 4;

/// One range of points still to fit, with the tangents at its ends.
struct FitRange {
    // Both indexes are inclusive. The end tangent points back into the range, not onwards.
    int first;
    int last;
    CPoint2D startTangent;
    CPoint2D endTangent;
};

bool IsFinite(const CubicBezier& cubic)
{
    return std::all_of(
        cubic.begin(), cubic.end(), [](const CPoint2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

/// The segment from first to last with its handles a third of the chord along the tangents.
CubicBezier ThirdsCubic(std::span<const CPoint2D> points, const FitRange& range)
{
    const CPoint2D& a = points[static_cast<std::size_t>(range.first)];
    const CPoint2D& b = points[static_cast<std::size_t>(range.last)];
    // End points 9 apart get handles of length 3. The points between them play no part, so this is
    // exact only at the two ends.
    const double third = PointDistance(a, b) / 3.0;
    CPoint2D t1 = range.startTangent;
    CPoint2D t2 = range.endTangent;
    return {a, a + ScaleToLength(t1, third), b + ScaleToLength(t2, third), b};
}

void Emit(const CubicBezier& cubic, const FitRange& range, std::vector<CBezierNode>& out)
{
    out.push_back({cubic[0].x, cubic[0].y, 0, range.first});
    out.push_back({cubic[1].x, cubic[1].y, 1, -1});
    out.push_back({cubic[2].x, cubic[2].y, 1, -1});
    out.push_back({cubic[3].x, cubic[3].y, 0, range.last});
}

/// The segment that fits the range within the error after reparameterising, or none (the range is split).
bool FitOne(
    std::span<const CPoint2D> points, const FitRange& range, double squaredError, CubicBezier& cubic, int& split)
{
    std::vector<double> u = ChordLengthParameters(points, range.first, range.last);
    cubic = LeastSquaresCubic(points, range.first, range.last, u, range.startTangent, range.endTangent);
    // Coincident points or zero tangents leave the least-squares system without a solution.
    if (!IsFinite(cubic))
        cubic = ThirdsCubic(points, range);
    double error = MaxFitError(points, range.first, range.last, cubic, u, split);
    if (error < squaredError)
        return true;
    // The allowed value is at least 1, so its square is never smaller. With 25 allowed, an error
    // from 25 up to 625 is worth refining; a larger one, or one that is not a number, splits the
    // range at once.
    if (!(error < squaredError * squaredError))
        return false;
    for (int i = 0; i < kRefinements; ++i) {
        std::vector<double> refined = RefineParameters(points, range.first, range.last, u, cubic);
        CubicBezier candidate
            = LeastSquaresCubic(points, range.first, range.last, refined, range.startTangent, range.endTangent);
        // The range is then split at the index left by the last error measurement.
        if (!IsFinite(candidate))
            return false;
        cubic = candidate;
        error = MaxFitError(points, range.first, range.last, cubic, refined, split);
        if (error < squaredError)
            return true;
        // Each round refines the parameters of the round before, not the chord lengths again.
        u = std::move(refined);
    }
    return false;
}

} // namespace

double CCurveFitter::SquaredFitError(int divisor, double tolerance)
{
    // A tolerance of 0.5 with divisor 10 allows a distance of 5, so 25 is returned; with divisor
    // 100 the 0.5 is raised to 1.
    double x = divisor != 0 ? tolerance * 100.0 / divisor : 1.0;
    // Written as a negation so that a value that is not a number also becomes 1.
    if (!(x >= 1.0))
        x = 1.0;
    return x * x;
}

void CCurveFitter::FitBezierSegments(
    const std::vector<CPoint2D>& points, std::vector<CBezierNode>& out, int divisor, double tolerance) const
{
    const int count = static_cast<int>(points.size());
    if (count < 2)
        return;
    const double squaredError = SquaredFitError(divisor, tolerance);
    CPoint2D start = points[1] - points[0];
    // Taken from the last point towards the one before it, to match the direction of an end
    // tangent.
    CPoint2D end = points[static_cast<std::size_t>(count) - 2] - points[static_cast<std::size_t>(count) - 1];
    // Ranges are fitted left before right, so the segments come out in the order of the points.
    std::vector<FitRange> pending{{0, count - 1, NormalizeVector(start), NormalizeVector(end)}};
    while (!pending.empty()) {
        const FitRange range = pending.back();
        pending.pop_back();
        // Two neighbouring points have nothing between them to measure, so the segment is written
        // without a fit, and such a range is never split.
        if (range.last - range.first == 1) {
            Emit(ThirdsCubic(points, range), range, out);
            continue;
        }
        CubicBezier cubic;
        int split = 0;
        if (FitOne(points, range, squaredError, cubic, split)) {
            Emit(cubic, range, out);
            continue;
        }
        CPoint2D centre = SplitTangent(points, split);
        CPoint2D reversed = -centre;
        // The right part goes on the stack first, so the left one is popped and finished before
        // it.
        pending.push_back({split, range.last, reversed, range.endTangent});
        pending.push_back({range.first, split, range.startTangent, centre});
    }
}

CPoint2D CCurveFitter::NearestCurvePoint(const CPoint2D* control, const CPoint2D& p, double* t) const
{
    const CubicBezier cubic{control[0], control[1], control[2], control[3]};
    return NearestPointOnCubic(p, cubic, t);
}

} // namespace corvantia::interpreter
