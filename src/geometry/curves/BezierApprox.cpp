/*
 * Fits cubics to digitised points and cuts pieces out of existing cubics. FitPointArray hands the
 * run to the splitting fitter, which uses as many cubics as the error bound needs, whereas
 * FitSingleCubic stays with one cubic and improves it by a few rounds of reparameterisation.
 * ExtractSubCurve finds two parameters by nearest point and splits the cubic there. The methods
 * are const and append to or fill what the caller passes in.
 */
#include "geometry/curves/BezierApprox.h"

#include "geometry/curves/BezierFit.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Squared errors of a single cubic fit: below the first it is taken at once, below the second it is worth
/// reparameterising.
constexpr double kSingleGoodFit = 100.0;
constexpr double kSingleRefinable = 10000.0;
constexpr int kRefinements = 4;
/// The fitter's error distance never drops below one unit.
constexpr double kMinimumFitError = 1.0;
/// Parameters this close to a curve end count as the end.
constexpr double kEndParameter = 0.01;

// Pushes the start even when the list already holds points, so fits of adjoining ranges repeat the
// corner they share.
void AppendAll(const CubicBezier& cubic, std::vector<TypedPoint>& out)
{
    out.push_back({cubic[0], PointKind::Corner});
    out.push_back({cubic[1], PointKind::BezierHandle});
    out.push_back({cubic[2], PointKind::BezierHandle});
    out.push_back({cubic[3], PointKind::Corner});
}

} // namespace

void CBezierApprox::FitPointArray(
    std::span<const CPoint2D> points, std::vector<TypedPoint>& out, int divisor, double tolerance) const
{
    // The fitter compares squared distances, hence the square below. Tolerance 2 with divisor 50
    // gives 4 units and a bound of 16; a divisor of 0 or less counts as 1.
    const double error = std::max(tolerance * 100.0 / std::max(divisor, 1), kMinimumFitError);
    FitCubicCurve(points, error * error, out);
}

bool CBezierApprox::FitSingleCubic(std::span<const CPoint2D> points, std::vector<TypedPoint>& out, int first, int last,
    const CPoint2D* startTangent, const CPoint2D* endTangent) const
{
    if (last <= first)
        return false;
    const CPoint2D t1 = startTangent ? *startTangent : StartTangent(points, first);
    const CPoint2D t2 = endTangent ? *endTangent : EndTangent(points, last);
    if (last - first == 1) {
        // No interior point to fit: the handles go a third of the chord along the tangents.
        CPoint2D h1 = t1;
        CPoint2D h2 = t2;
        const double third = PointDistance(points[last], points[first]) / 3.0;
        AppendAll({points[first], points[first] + ScaleToLength(h1, third), points[last] + ScaleToLength(h2, third),
                      points[last]},
            out);
        return true;
    }
    std::vector<double> u = ChordLengthParameters(points, first, last);
    CubicBezier cubic = LeastSquaresCubic(points, first, last, u, t1, t2);
    int split = 0;
    const double error = MaxFitError(points, first, last, cubic, u, split);
    // In distances, this is the band from 10 up to 100 units; a worse first fit is kept as it is.
    if (error >= kSingleGoodFit && error < kSingleRefinable) {
        CubicBezier best = cubic;
        double bestError = error;
        for (int i = 0; i < kRefinements; ++i) {
            // Each round builds on the previous round's cubic and parameters, even if that round
            // got worse; best separately keeps the lowest error, so refining cannot end with a
            // poorer fit than the first.
            std::vector<double> refined = RefineParameters(points, first, last, u, cubic);
            cubic = LeastSquaresCubic(points, first, last, refined, t1, t2);
            const double refinedError = MaxFitError(points, first, last, cubic, refined, split);
            if (refinedError < kSingleGoodFit) {
                best = cubic;
                break;
            }
            if (refinedError < bestError) {
                best = cubic;
                bestError = refinedError;
            }
            u = std::move(refined);
        }
        cubic = best;
    }
    AppendAll(cubic, out);
    return true;
}

CPoint2D CBezierApprox::NearestPointOnCurve(const CubicBezier& cubic, CPoint2D p, double* t) const
{
    return NearestPointOnCubic(p, cubic, t);
}

int CBezierApprox::ExtractSubCurve(const CubicBezier& cubic, CPoint2D a, CPoint2D b, CubicBezier& out) const
{
    double t1 = 0.0;
    double t2 = 0.0;
    out[0] = NearestPointOnCubic(a, cubic, &t1);
    out[3] = NearestPointOnCubic(b, cubic, &t2);
    bool reversed = false;
    if (t1 > t2) {
        std::swap(t1, t2);
        reversed = true;
    }
    CubicBezier rest = cubic;
    CubicBezier before;
    CubicBezier after;
    if (std::abs(t1) > kEndParameter) {
        SplitCubic(cubic, t1, before, after);
        rest = after;
    }
    if (std::abs(t2 - 1.0) > kEndParameter) {
        // t2 is restated as a parameter of the remaining piece: a cut at 0.2 turns 0.6 into 0.4 /
        // 0.8 = 0.5.
        SplitCubic(rest, (t2 - t1) / (1.0 - t1), before, after);
        rest = before;
        // SplitCubic delivers this piece back to front. If a also lay after b on the curve, the
        // two reversals cancel and the handles are already in order from a to b.
        reversed = !reversed;
    }
    out[1] = reversed ? rest[2] : rest[1];
    out[2] = reversed ? rest[1] : rest[2];
    return 1;
}

} // namespace corvantia
