// The point of a cubic nearest to a given point: the roots of (V(t) - P) . V'(t), a polynomial of degree five
// in Bernstein form, isolated by subdividing its control polygon.
#include "geometry/curves/Bezier.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kDegree = 5;
constexpr int kMaxDepth = 64;
/// A control polygon whose band around its chord is narrower than this counts as a straight line.
const double kFlatEnough = std::ldexp(1.0, -(kMaxDepth + 1));

/// Weights that turn the products of the curve's and its derivative's control points into the Bernstein
/// coefficients of their dot product.
constexpr double kProductWeights[3][4] = {
    {1.0, 0.6, 0.3, 0.1},
    {0.4, 0.6, 0.6, 0.4},
    {0.1, 0.3, 0.6, 1.0},
};

using Polygon = std::array<CPoint2D, kDegree + 1>;

Polygon DistanceDerivativePolygon(const CPoint2D& p, const CubicBezier& v)
{
    CPoint2D c[4];
    CPoint2D d[3];
    for (int i = 0; i < 4; ++i)
        c[i] = v[i] - p;
    for (int j = 0; j < 3; ++j)
        d[j] = (v[j + 1] - v[j]) * 3.0;
    Polygon w;
    for (int k = 0; k <= kDegree; ++k)
        w[k] = {static_cast<double>(k) / kDegree, 0.0};
    for (int k = 0; k <= kDegree; ++k) {
        for (int i = std::max(0, k - 2); i <= std::min(k, 3); ++i) {
            const int j = k - i;
            w[k].y += DotProduct(d[j], c[i]) * kProductWeights[j][i];
        }
    }
    return w;
}

int SignChanges(const Polygon& w)
{
    int changes = 0;
    bool negative = w[0].y < 0.0;
    for (int k = 1; k <= kDegree; ++k) {
        const bool nowNegative = w[k].y < 0.0;
        changes += nowNegative != negative;
        negative = nowNegative;
    }
    return changes;
}

bool IsFlatEnough(const Polygon& w)
{
    const double a = w[0].y - w[kDegree].y;
    const double b = w[kDegree].x - w[0].x;
    const double c = w[0].x * w[kDegree].y - w[kDegree].x * w[0].y;
    const double abSquared = a * a + b * b;
    double above = 0.0;
    double below = 0.0;
    for (int i = 1; i < kDegree; ++i) {
        const double value = a * w[i].x + b * w[i].y + c;
        const double s = value * value / abSquared;
        if (value < 0.0)
            below = std::min(below, -s);
        else
            above = std::max(above, s);
    }
    const double first = -(c + above) / a;
    const double second = -(c + below) / a;
    return 0.5 * std::abs(first - second) < kFlatEnough;
}

double ChordCrossing(const Polygon& w)
{
    const CPoint2D chord = w[kDegree] - w[0];
    return w[0].x - w[0].y * chord.x / chord.y;
}

void FindRoots(const Polygon& w, int depth, std::vector<double>& roots)
{
    const int changes = SignChanges(w);
    if (changes == 0)
        return;
    if (changes == 1) {
        if (depth >= kMaxDepth) {
            roots.push_back((w[0].x + w[kDegree].x) / 2.0);
            return;
        }
        if (IsFlatEnough(w)) {
            roots.push_back(ChordCrossing(w));
            return;
        }
    }
    Polygon left;
    Polygon right;
    SubdivideBezier(w.data(), kDegree, 0.5, left.data(), right.data());
    FindRoots(left, depth + 1, roots);
    FindRoots(right, depth + 1, roots);
}

} // namespace

CPoint2D NearestPointOnCubic(const CPoint2D& p, const CubicBezier& cubic, double* t)
{
    std::vector<double> roots;
    FindRoots(DistanceDerivativePolygon(p, cubic), 0, roots);
    double best = SquaredLength(p - cubic[0]);
    double bestT = 0.0;
    for (const double root : roots) {
        const double distance = SquaredLength(p - EvaluateBezier(3, cubic.data(), root));
        if (distance < best) {
            best = distance;
            bestT = root;
        }
    }
    if (SquaredLength(p - cubic[3]) < best)
        bestT = 1.0;
    if (t)
        *t = bestT;
    return EvaluateBezier(3, cubic.data(), bestT);
}

} // namespace corvantia
