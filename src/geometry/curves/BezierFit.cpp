/*
 * Fits a chain of cubics to digitised points within a squared error. FitCubicCurve takes the end
 * tangents and starts FitCubicRange, which gives each point a parameter by chord length, solves
 * for the two handle lengths and measures the worst distance. A fit that is nearly good enough
 * gets a few rounds of new parameters and a new solve; otherwise the range is split at the worst
 * point and both parts are fitted in turn. Parameter lists are indexed from the start of the
 * range, not of the point array.
 */
#include "geometry/curves/BezierFit.h"

#include "geometry/points/VectorMath.h"

namespace corvantia {

namespace {

/// Stands in for a zero determinant of the least-squares system, relative to its diagonal.
constexpr double kSingularScale = 1e-11;
/// Handle lengths below this fall back to a third of the chord.
constexpr double kShortestHandle = 1e-6;
constexpr int kRefinements = 4;

CPoint2D Scaled(CPoint2D v, double length)
{
    return ScaleToLength(v, length);
}

} // namespace

std::vector<double> ChordLengthParameters(std::span<const CPoint2D> points, int first, int last)
{
    std::vector<double> u(last - first + 1, 0.0);
    for (int k = 1; k <= last - first; ++k)
        u[k] = u[k - 1] + PointDistance(points[first + k], points[first + k - 1]);
    // Read before the loop below overwrites the last entry. Chords of 3 and 1 give the parameters
    // 0, 0.75 and 1.
    const double total = u.back();
    // Points that all coincide have no chord to measure: they share the parameter range evenly.
    for (int k = 1; k <= last - first; ++k)
        u[k] = total > 0.0 ? u[k] / total : static_cast<double>(k) / (last - first);
    return u;
}

CPoint2D StartTangent(std::span<const CPoint2D> points, int e)
{
    CPoint2D t = points[e + 1] - points[e];
    return NormalizeVector(t);
}

CPoint2D EndTangent(std::span<const CPoint2D> points, int e)
{
    CPoint2D t = points[e - 1] - points[e];
    return NormalizeVector(t);
}

CPoint2D SplitTangent(std::span<const CPoint2D> points, int c)
{
    // The sum reduces to half of points[c - 1] - points[c + 1], so the tangent points back towards
    // the earlier points, and c needs a neighbour on both sides.
    CPoint2D t = ((points[c - 1] - points[c]) + (points[c] - points[c + 1])) * 0.5;
    return NormalizeVector(t);
}

CubicBezier LeastSquaresCubic(std::span<const CPoint2D> points, int first, int last, std::span<const double> u,
    const CPoint2D& t1, const CPoint2D& t2)
{
    const CPoint2D start = points[first];
    const CPoint2D end = points[last];
    double c11 = 0.0, c12 = 0.0, c22 = 0.0, x1 = 0.0, x2 = 0.0;
    for (int k = 0; k <= last - first; ++k) {
        const double t = u[k];
        const CPoint2D a1 = Scaled(t1, BernsteinB1(t));
        const CPoint2D a2 = Scaled(t2, BernsteinB2(t));
        c11 += DotProduct(a1, a1);
        c12 += DotProduct(a1, a2);
        c22 += DotProduct(a2, a2);
        // What is left of the point once both handles have zero length; the two handle lengths are
        // chosen to make up for it.
        const CPoint2D r
            = points[first + k] - (start * (BernsteinB0(t) + BernsteinB1(t)) + end * (BernsteinB2(t) + BernsteinB3(t)));
        x1 += DotProduct(a1, r);
        x2 += DotProduct(a2, r);
    }
    double det = c11 * c22 - c12 * c12;
    if (det == 0.0)
        det = c11 * c22 * kSingularScale;
    double alpha1 = (x1 * c22 - x2 * c12) / det;
    double alpha2 = (c11 * x2 - c12 * x1) / det;
    // A negative length would turn a handle against its tangent. One bad length replaces both.
    if (alpha1 < kShortestHandle || alpha2 < kShortestHandle)
        alpha1 = alpha2 = PointDistance(end, start) / 3.0;
    return {start, start + Scaled(t1, alpha1), end + Scaled(t2, alpha2), end};
}

double MaxFitError(std::span<const CPoint2D> points, int first, int last, const CubicBezier& cubic,
    std::span<const double> u, int& split)
{
    double worst = 0.0;
    // Lies strictly inside any range with an interior point, as do the indices set below, so
    // splitting there leaves two shorter ranges.
    split = (first + last + 1) / 2;
    for (int k = first + 1; k < last; ++k) {
        const double d = SquaredLength(EvaluateBezier(3, cubic.data(), u[k - first]) - points[k]);
        if (d >= worst) {
            worst = d;
            split = k;
        }
    }
    return worst;
}

double RefineParameter(const CubicBezier& q, const CPoint2D& p, double u)
{
    const CPoint2D q1[3] = {(q[1] - q[0]) * 3.0, (q[2] - q[1]) * 3.0, (q[3] - q[2]) * 3.0};
    const CPoint2D q2[2] = {(q1[1] - q1[0]) * 2.0, (q1[2] - q1[1]) * 2.0};
    const CPoint2D offset = EvaluateBezier(3, q.data(), u) - p;
    const CPoint2D d1 = EvaluateBezier(2, q1, u);
    const CPoint2D d2 = EvaluateBezier(1, q2, u);
    // A Newton step on the dot product of offset and d1, which is zero where the offset stands
    // square to the curve; the denominator is that product's derivative.
    return u - DotProduct(offset, d1) / (DotProduct(d1, d1) + DotProduct(offset, d2));
}

std::vector<double> RefineParameters(
    std::span<const CPoint2D> points, int first, int last, std::span<const double> u, const CubicBezier& cubic)
{
    std::vector<double> refined(u.begin(), u.end());
    for (int k = first; k <= last; ++k)
        refined[k - first] = RefineParameter(cubic, points[k], u[k - first]);
    return refined;
}

void AppendBezierPoints(int degree, const CPoint2D* control, std::vector<TypedPoint>& out)
{
    // The start is taken to be the corner that ended the previous curve, so two joined cubics give
    // 4 + 3 = 7 points.
    for (int i = out.empty() ? 0 : 1; i <= degree; ++i)
        out.push_back({control[i], i == 0 || i == degree ? PointKind::Corner : PointKind::BezierHandle});
}

void FitCubicRange(std::span<const CPoint2D> points, int first, int last, const CPoint2D& t1, const CPoint2D& t2,
    double squaredError, std::vector<TypedPoint>& out)
{
    if (last - first == 1) {
        const double third = PointDistance(points[last], points[first]) / 3.0;
        const CubicBezier cubic{
            points[first], points[first] + Scaled(t1, third), points[last] + Scaled(t2, third), points[last]};
        AppendBezierPoints(3, cubic.data(), out);
        return;
    }
    std::vector<double> u = ChordLengthParameters(points, first, last);
    CubicBezier cubic = LeastSquaresCubic(points, first, last, u, t1, t2);
    int split = 0;
    double error = MaxFitError(points, first, last, cubic, u, split);
    if (error < squaredError) {
        AppendBezierPoints(3, cubic.data(), out);
        return;
    }
    // Close enough to be worth reparameterising before giving up and splitting.
    if (error < squaredError * squaredError) {
        // With a bound of 16 this band reaches up to 256; with a bound of 1 it is empty and the
        // range is split at once.
        for (int i = 0; i < kRefinements; ++i) {
            std::vector<double> refined = RefineParameters(points, first, last, u, cubic);
            cubic = LeastSquaresCubic(points, first, last, refined, t1, t2);
            error = MaxFitError(points, first, last, cubic, refined, split);
            if (error < squaredError) {
                AppendBezierPoints(3, cubic.data(), out);
                return;
            }
            u = std::move(refined);
        }
    }
    CPoint2D centre = SplitTangent(points, split);
    // The left part must come first: its last corner serves as the right part's start, which is
    // not appended again. Both parts use the same tangent line at the split, in opposite
    // directions, so the cubics join without a kink.
    FitCubicRange(points, first, split, t1, centre, squaredError, out);
    FitCubicRange(points, split, last, NegateVector(centre), t2, squaredError, out);
}

void FitCubicCurve(std::span<const CPoint2D> points, double squaredError, std::vector<TypedPoint>& out)
{
    const int count = static_cast<int>(points.size());
    if (count < 2) {
        if (count == 1)
            out.push_back({points[0], PointKind::Corner});
        return;
    }
    FitCubicRange(points, 0, count - 1, StartTangent(points, 0), EndTangent(points, count - 1), squaredError, out);
}

} // namespace corvantia
