/*
 * Evaluates Bezier curves, cuts them in two and turns cubics into polylines. EvaluateBezier and
 * SubdivideBezier interpolate repeatedly between neighbouring control points, while CubicPointAt
 * and FlattenCubic expand the cubic into powers of t. SplitCubic passes its work to
 * SubdivideBezier and turns the first piece round. The functions share no state: results go to the
 * caller's arrays or to the end of the caller's list.
 */
#include "geometry/curves/Bezier.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kMaxSubdividedDegree = 5;
/// Pieces longer than a quarter (a sixteenth) of the squared length are refined where the polyline bends
/// more than by these angles.
constexpr double kGentleBend = 2.9670597283903604; // 170 degrees
constexpr double kSharpBend = 2.6179938779914944; // 150 degrees
/// A flattened point this far from the chord of its neighbours makes the pass not flat.
constexpr double kFlatness = 1.0;

} // namespace

CPoint2D EvaluateBezier(int degree, const CPoint2D* control, double t)
{
    std::vector<CPoint2D> work(control, control + degree + 1);
    for (int level = 1; level <= degree; ++level) {
        for (int j = 0; j <= degree - level; ++j)
            work[j] = work[j] * (1.0 - t) + work[j + 1] * t;
    }
    return work[0];
}

CPoint2D SubdivideBezier(const CPoint2D* control, int degree, double t, CPoint2D* left, CPoint2D* right)
{
    // Keeps the indices below inside the fixed-size table.
    degree = std::clamp(degree, 0, kMaxSubdividedDegree);
    CPoint2D table[kMaxSubdividedDegree + 1][kMaxSubdividedDegree + 1];
    for (int j = 0; j <= degree; ++j)
        table[0][j] = control[j];
    for (int i = 1; i <= degree; ++i) {
        for (int j = 0; j <= degree - i; ++j)
            table[i][j] = table[i - 1][j] * (1.0 - t) + table[i - 1][j + 1] * t;
    }
    // The first column of the triangle is the left polygon and its diagonal the right one, so both
    // meet in table[degree][0]. For degree 3, right receives table[3][0], table[2][1], table[1][2]
    // and table[0][3].
    for (int j = 0; j <= degree; ++j) {
        if (left)
            left[j] = table[j][0];
        if (right)
            right[j] = table[degree - j][j];
    }
    return table[degree][0];
}

CPoint2D CubicPointAt(const CubicBezier& q, double t)
{
    const CPoint2D c = (q[1] - q[0]) * 3.0;
    const CPoint2D b = (q[2] - q[1]) * 3.0 - c;
    const CPoint2D a = q[3] - q[0] - c - b;
    return q[0] + c * t + b * (t * t) + a * (t * t * t);
}

void SplitCubic(const CubicBezier& cubic, double t, CubicBezier& before, CubicBezier& after)
{
    CPoint2D left[4];
    CPoint2D right[4];
    SubdivideBezier(cubic.data(), 3, t, left, right);
    before = {left[3], left[2], left[1], left[0]};
    after = {right[0], right[1], right[2], right[3]};
}

void FlattenCubic(CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p3, std::vector<CPoint2D>& out, double squaredLength)
{
    // Power form: the coordinates times the cubic Bezier basis give the coefficients of t^3, t^2, t and 1.
    const CPoint2D k3 = -p0 + p1 * 3.0 - p2 * 3.0 + p3;
    const CPoint2D k2 = p0 * 3.0 - p1 * 6.0 + p2 * 3.0;
    const CPoint2D k1 = -p0 * 3.0 + p1 * 3.0;
    const CPoint2D& k0 = p0;
    const auto at = [&](double t) { return ((k3 * t + k2) * t + k1) * t + k0; };

    std::vector<CPoint2D> q;
    // Ends at the latest with n = 1024, where refine can no longer be set and so no restart
    // follows.
    for (int n = 4;; n *= 2) {
        q.resize(n);
        for (int i = 0; i < n; ++i)
            q[i] = at(static_cast<double>(i) / n);
        double sharpest = 3.141592653589793;
        for (int i = 1; i + 1 < n; ++i)
            sharpest = std::min(sharpest, Vector2(q[i - 1] - q[i]).AngleTo(Vector2(q[i + 1] - q[i])));

        bool refine = false;
        bool restart = false;
        for (int i = 1; i < n && !restart; ++i) {
            const double w = SquaredLength(q[i] - q[i - 1]);
            // With squaredLength 100, a squared piece over 100 counts as long at any bend, one
            // over 25 below 170 degrees and one over 6.25 below 150.
            if (n < kMaxFlattenSteps
                && (w > squaredLength || (w > squaredLength / 4.0 && sharpest < kGentleBend)
                    || (w > squaredLength / 16.0 && sharpest < kSharpBend)))
                refine = true;
            // Once set, refine holds for the rest of the pass, so a later point between short
            // pieces can also force the restart. A long piece alone doubles nothing: some point
            // must also lie too far off its neighbours' chord.
            if (refine && i + 1 < n) {
                CPoint2D nearest;
                restart = PointToSegmentDistance(q[i - 1], q[i + 1], q[i], nearest) > kFlatness;
            }
        }
        if (!restart)
            break;
    }
    out.insert(out.end(), q.begin() + 1, q.end());
}

} // namespace corvantia
