/*
 * Fits cubic Beziers to a sequence of points, finds the nearest point on a cubic, cuts a cubic
 * down to the part between two points and turns a cubic into a chain of samples. Fitting is
 * recursive: Fit tries one cubic for a run of points, improves the parameters when the error is
 * moderate, and otherwise splits the run at the worst point. Cutting rests on NearestPointOnCurve,
 * which turns the search into finding roots of a degree-five polynomial. No state is kept between
 * calls, and fitting and flattening both append to the caller's list without clearing it.
 */
#include "fillengine/curves/CurveFitting.h"

#include "fillengine/plane/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

double Dot(CPoint2D a, CPoint2D b)
{
    return a.x * b.x + a.y * b.y;
}

double Length(CPoint2D v)
{
    return std::hypot(v.x, v.y);
}

/// The unit vector along v; the zero vector stays zero.
CPoint2D Unit(CPoint2D v)
{
    const double l = Length(v);
    return l == 0.0 ? v : (1.0 / l) * v;
}

/// Casteljau evaluation of a Bezier of any degree.
template <std::size_t N> CPoint2D Evaluate(const CPoint2D (&v)[N], double t)
{
    // Works in place on a copy: j must run upwards so that tmp[j + 1] still holds the previous
    // level when tmp[j] is overwritten.
    CPoint2D tmp[N];
    std::copy(std::begin(v), std::end(v), tmp);
    for (std::size_t i = 1; i < N; ++i)
        for (std::size_t j = 0; j < N - i; ++j)
            tmp[j] = (1.0 - t) * tmp[j] + t * tmp[j + 1];
    return tmp[0];
}

/// Splits a Bezier at t into its left and right halves.
template <std::size_t N> void Split(const CPoint2D (&v)[N], double t, CPoint2D (&left)[N], CPoint2D (&right)[N])
{
    CPoint2D tmp[N][N];
    for (std::size_t j = 0; j < N; ++j)
        tmp[0][j] = v[j];
    for (std::size_t i = 1; i < N; ++i)
        for (std::size_t j = 0; j < N - i; ++j)
            tmp[i][j] = (1.0 - t) * tmp[i - 1][j] + t * tmp[i - 1][j + 1];
    // The first entry of each level forms the left half and the last entry of each level, from the
    // deepest up, the right half. Both keep the direction of the curve and share the point tmp[N -
    // 1][0].
    for (std::size_t j = 0; j < N; ++j) {
        left[j] = tmp[j][0];
        right[j] = tmp[N - 1 - j][j];
    }
}

// Curve fitting of digitised points by least squares, after Schneider.

class CurveFitter {
public:
    // Keeps references to the points and the output, so both must outlive the fitter. The error is
    // a squared distance, to match what MaxError returns.
    CurveFitter(const std::vector<CPoint2D>& d, double error, std::vector<BezierApproxRet>& out)
        : m_d(d), m_error(error), m_out(out)
    {
    }

    void Fit(int first, int last, CPoint2D tHat1, CPoint2D tHat2);

private:
    static constexpr int kReparameterisations = 4;

    Cubic TwoPointCubic(int first, int last, CPoint2D tHat1, CPoint2D tHat2) const;
    Cubic Generate(int first, int last, const std::vector<double>& u, CPoint2D tHat1, CPoint2D tHat2) const;
    double MaxError(int first, int last, const Cubic& c, const std::vector<double>& u, int& split) const;
    void Emit(const Cubic& c, int first, int last);

    const std::vector<CPoint2D>& m_d;
    double m_error;
    std::vector<BezierApproxRet>& m_out;
};

Cubic CurveFitter::TwoPointCubic(int first, int last, CPoint2D tHat1, CPoint2D tHat2) const
{
    // Both tangents point into the run, which is why both are added. For ends 9 apart each control
    // point lies 3 from its end.
    const double dist = m_d[last].Distance(m_d[first]) / 3.0;
    return {{m_d[first], m_d[first] + dist * tHat1, m_d[last] + dist * tHat2, m_d[last]}};
}

Cubic CurveFitter::Generate(int first, int last, const std::vector<double>& u, CPoint2D tHat1, CPoint2D tHat2) const
{
    // The ends and the tangent directions are fixed, so only the two tangent lengths are unknown.
    // Least squares then comes down to two linear equations, with c as the matrix and x as the
    // right-hand side, solved by Cramer's rule.
    double c[2][2] = {{0, 0}, {0, 0}};
    double x[2] = {0, 0};
    const CPoint2D p0 = m_d[first];
    const CPoint2D p3 = m_d[last];
    for (int i = 0; i <= last - first; ++i) {
        const double t = u[i];
        const double mt = 1.0 - t;
        const double b0 = mt * mt * mt;
        const double b1 = 3 * t * mt * mt;
        const double b2 = 3 * t * t * mt;
        const double b3 = t * t * t;
        const CPoint2D a0 = b1 * tHat1;
        const CPoint2D a1 = b2 * tHat2;
        c[0][0] += Dot(a0, a0);
        c[0][1] += Dot(a0, a1);
        c[1][1] += Dot(a1, a1);
        // What is left of the point once the fixed ends are taken off; each end also carries the
        // weight of its control point, because that control point is measured from the end.
        const CPoint2D tmp = m_d[first + i] - ((b0 + b1) * p0 + (b2 + b3) * p3);
        x[0] += Dot(a0, tmp);
        x[1] += Dot(a1, tmp);
    }
    c[1][0] = c[0][1];
    double det = c[0][0] * c[1][1] - c[1][0] * c[0][1];
    // A singular system gets a tiny substitute determinant. If that is zero as well, both lengths
    // become 0 and the two-point cubic below is used.
    if (det == 0.0)
        det = c[0][0] * c[1][1] * 1e-11;
    const double detX1 = x[0] * c[1][1] - x[1] * c[0][1];
    const double det0X = c[0][0] * x[1] - c[1][0] * x[0];
    const double alphaL = det == 0.0 ? 0.0 : detX1 / det;
    const double alphaR = det == 0.0 ? 0.0 : det0X / det;
    constexpr double kShortestTangent = 1e-6;
    // A length that is negative or close to zero would put a control point behind its end or on it
    // and bend the curve back, so the lengths from the chord are used instead.
    if (alphaL < kShortestTangent || alphaR < kShortestTangent)
        return TwoPointCubic(first, last, tHat1, tHat2);
    return {{p0, p0 + alphaL * tHat1, p3 + alphaR * tHat2, p3}};
}

// Returns a squared distance, taken over the inner points only, since the cubic starts and ends on
// the outer two. On a tie the later point becomes the split.
double CurveFitter::MaxError(int first, int last, const Cubic& c, const std::vector<double>& u, int& split) const
{
    split = (last - first + 1) / 2;
    double worst = 0.0;
    for (int i = first + 1; i < last; ++i) {
        const CPoint2D v = Evaluate(c.p, u[i - first]) - m_d[i];
        const double dist = Dot(v, v);
        if (dist >= worst) {
            worst = dist;
            split = i;
        }
    }
    return worst;
}

/// One Newton-Raphson step towards the parameter of the cubic's point nearest to p.
double NewtonStep(const Cubic& q, CPoint2D p, double u)
{
    const CPoint2D q1[3] = {3.0 * (q.p[1] - q.p[0]), 3.0 * (q.p[2] - q.p[1]), 3.0 * (q.p[3] - q.p[2])};
    const CPoint2D q2[2] = {2.0 * (q1[1] - q1[0]), 2.0 * (q1[2] - q1[1])};
    const CPoint2D qu = Evaluate(q.p, u);
    const CPoint2D q1u = Evaluate(q1, u);
    const CPoint2D q2u = Evaluate(q2, u);
    // At the nearest point the line to p is at right angles to the curve, so this product is zero
    // there; the denominator is its derivative. Where the derivative vanishes, u stays as it is.
    const double numerator = Dot(qu - p, q1u);
    const double denominator = Dot(q1u, q1u) + Dot(qu - p, q2u);
    return denominator == 0.0 ? u : u - numerator / denominator;
}

// Appends four entries per cubic: the ends carry the index of their input point, the control
// points -1. Neighbouring cubics both write their common end, so two cubics give eight entries.
void CurveFitter::Emit(const Cubic& c, int first, int last)
{
    m_out.push_back({c.p[0].x, c.p[0].y, 0, first});
    m_out.push_back({c.p[1].x, c.p[1].y, 1, -1});
    m_out.push_back({c.p[2].x, c.p[2].y, 1, -1});
    m_out.push_back({c.p[3].x, c.p[3].y, 0, last});
}

void CurveFitter::Fit(int first, int last, CPoint2D tHat1, CPoint2D tHat2)
{
    if (last - first + 1 == 2) {
        Emit(TwoPointCubic(first, last, tHat1, tHat2), first, last);
        return;
    }
    // Parameters follow the distance travelled: points at 0, 1 and 4 along the run get 0, 0.25 and
    // 1.
    std::vector<double> u = {0.0};
    for (int i = first + 1; i <= last; ++i)
        u.push_back(u.back() + m_d[i].Distance(m_d[i - 1]));
    // The divisor is read from the list being changed, which works because the last entry is
    // divided last, by itself. A run of coinciding points gets zeros.
    for (double& t : u)
        t = u.back() == 0.0 ? 0.0 : t / u.back();

    Cubic cubic = Generate(first, last, u, tHat1, tHat2);
    int split = 0;
    double worst = MaxError(first, last, cubic, u, split);
    if (worst < m_error) {
        Emit(cubic, first, last);
        return;
    }
    // Both limits apply to squared distances. With a tolerance of 2, m_error is 4, and a worst
    // error from 4 to just under 16 gets up to four passes; with a tolerance of 1 both limits are
    // 1 and no pass is made.
    if (worst < m_error * m_error) {
        for (int pass = 0; pass < kReparameterisations; ++pass) {
            for (int i = first; i <= last; ++i)
                u[i - first] = NewtonStep(cubic, m_d[i], u[i - first]);
            cubic = Generate(first, last, u, tHat1, tHat2);
            worst = MaxError(first, last, cubic, u, split);
            if (worst < m_error) {
                Emit(cubic, first, last);
                return;
            }
        }
    }
    // Keeping the split strictly inside gives both parts at least two points and makes them
    // shorter than the run, which ends the recursion.
    split = std::clamp(split, first + 1, last - 1);
    // The tangent points backwards, as the end of the left part needs it; negated it starts the
    // right part, so the two cubics meet along one direction.
    const CPoint2D centre = Unit(m_d[split - 1] - m_d[split + 1]);
    Fit(first, split, tHat1, centre);
    Fit(split, last, -centre, tHat2);
}

// The nearest point on a cubic, after Schneider: the roots of a degree-five Bezier polynomial.

constexpr int kDegree = 5;
// Each level of FindRoots halves the interval, so a branch at this depth covers 2^-64 of the
// parameter range.
constexpr int kMaxDepth = 64;

// A Bezier crosses the axis no more often than its control polygon, so with a count of 0 FindRoots
// drops the piece, and with 1 a single crossing is left to narrow down. A zero ordinate counts as
// positive.
int CrossingCount(const CPoint2D (&w)[kDegree + 1])
{
    int count = 0;
    bool sign = w[0].y < 0.0;
    for (int i = 1; i <= kDegree; ++i) {
        const bool next = w[i].y < 0.0;
        if (next != sign)
            ++count;
        sign = next;
    }
    return count;
}

// Encloses the control polygon between two lines parallel to its chord and compares where they cut
// the axis. If the cuts nearly coincide, the chord's own crossing can stand for the curve's.
bool FlatEnough(const CPoint2D (&w)[kDegree + 1])
{
    const double a = w[0].y - w[kDegree].y;
    const double b = w[kDegree].x - w[0].x;
    const double c = w[0].x * w[kDegree].y - w[kDegree].x * w[0].y;
    double above = 0.0;
    double below = 0.0;
    for (int i = 1; i < kDegree; ++i) {
        const double value = a * w[i].x + b * w[i].y + c;
        if (value > above)
            above = value;
        else if (value < below)
            below = value;
    }
    if (a == 0.0)
        return true;
    const double intercept1 = -(c - above) / a;
    const double intercept2 = -(c - below) / a;
    const double error = std::fabs(intercept1 - intercept2);
    return error < std::ldexp(1.0, -(kMaxDepth + 1));
}

double XIntercept(const CPoint2D (&w)[kDegree + 1])
{
    const double xnm = w[kDegree].x - w[0].x;
    const double ynm = w[kDegree].y - w[0].y;
    if (ynm == 0.0)
        return 0.5 * (w[0].x + w[kDegree].x);
    return w[0].x - w[0].y * xnm / ynm;
}

// The x of the control points is the parameter of the whole curve and survives splitting, so an
// intercept found in a small piece needs no conversion. Searching the left half first yields the
// roots in ascending order.
void FindRoots(const CPoint2D (&w)[kDegree + 1], int depth, std::vector<double>& roots)
{
    switch (CrossingCount(w)) {
    case 0:
        return;
    case 1:
        if (depth >= kMaxDepth) {
            roots.push_back(0.5 * (w[0].x + w[kDegree].x));
            return;
        }
        if (FlatEnough(w)) {
            roots.push_back(XIntercept(w));
            return;
        }
        break;
    default:
        if (depth >= kMaxDepth)
            return;
        break;
    }
    CPoint2D left[kDegree + 1];
    CPoint2D right[kDegree + 1];
    Split(w, 0.5, left, right);
    FindRoots(left, depth + 1, roots);
    FindRoots(right, depth + 1, roots);
}

} // namespace

void FitPointsToList(std::vector<BezierApproxRet>& list, const std::vector<CPoint2D>& points, double tolerance)
{
    if (points.size() < 2)
        return;
    // Tolerances below 1 count as 1, and the square matches MaxError: 0.5 gives 1, and 3 gives 9.
    const double e = std::max(tolerance, 1.0) * std::max(tolerance, 1.0);
    const int last = static_cast<int>(points.size()) - 1;
    CurveFitter(points, e, list).Fit(0, last, Unit(points[1] - points[0]), Unit(points[last - 1] - points[last]));
}

double NearestPointOnCurve(const Cubic& cubic, CPoint2D p, CPoint2D* nearest)
{
    // Entry [j][i] is the factor for multiplying a quadratic and a cubic Bernstein term into
    // degree five, C(2,j) * C(3,i) / C(5,i+j); for j = 1 and i = 1 it is 2 * 3 / 10 = 0.6.
    static constexpr double kZ[3][4] = {{1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};
    CPoint2D c[4];
    CPoint2D d[3];
    for (int i = 0; i < 4; ++i)
        c[i] = cubic.p[i] - p;
    for (int i = 0; i < 3; ++i)
        d[i] = 3.0 * (cubic.p[i + 1] - cubic.p[i]);
    CPoint2D w[kDegree + 1];
    // Evenly spaced x values make x equal to the parameter. The y values become the dot product of
    // the derivative and the vector from p to the curve, which is zero where the two are at right
    // angles.
    for (int i = 0; i <= kDegree; ++i)
        w[i] = CPoint2D(double(i) / kDegree, 0.0);
    for (int k = 0; k <= kDegree; ++k) {
        const int lb = std::max(0, k - 2);
        const int ub = std::min(k, 3);
        for (int i = lb; i <= ub; ++i) {
            const int j = k - i;
            w[i + j].y += Dot(d[j], c[i]) * kZ[j][i];
        }
    }
    std::vector<double> candidates;
    FindRoots(w, 0, candidates);
    // The nearest point may be an end, where that product need not be zero, so 1 is added as a
    // candidate and 0 is the starting value. On a tie the earlier candidate stays.
    candidates.push_back(1.0);
    double best = 0.0;
    double bestDistance = p.Distance(cubic.p[0]);
    for (double t : candidates) {
        const double distance = p.Distance(Evaluate(cubic.p, t));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = t;
        }
    }
    if (nearest)
        *nearest = Evaluate(cubic.p, best);
    return best;
}

Cubic SubCurvePart(const Cubic& cubic, CPoint2D a, CPoint2D b, bool& swapped)
{
    constexpr double kEndParameter = 0.01;
    double t1 = NearestPointOnCurve(cubic, a);
    double t2 = NearestPointOnCurve(cubic, b);
    // The part keeps the direction of the cubic whichever point comes first on it; swapped tells
    // the caller that b lies before a.
    swapped = t1 > t2;
    if (swapped)
        std::swap(t1, t2);
    Cubic kept = cubic;
    CPoint2D left[4];
    CPoint2D right[4];
    if (std::fabs(t1) > kEndParameter) {
        Split(kept.p, t1, left, right);
        std::copy(std::begin(right), std::end(right), kept.p);
    }
    if (std::fabs(t2 - 1.0) > kEndParameter) {
        // After the first cut the remaining curve runs from 0 to 1 again, so t2 has to be
        // converted: t1 = 0.25 and t2 = 0.75 give 0.5 / 0.75, or two thirds.
        Split(kept.p, (t2 - t1) / (1.0 - t1), left, right);
        std::copy(std::begin(left), std::end(left), kept.p);
    }
    return kept;
}

int SubCurveBetween(const Cubic& cubic, CPoint2D result[2], CPoint2D a, CPoint2D b)
{
    bool swapped = false;
    const Cubic part = SubCurvePart(cubic, a, b, swapped);
    // Only the inner control points are returned, exchanged when swapped, so that result[0]
    // belongs to the end near a.
    result[0] = swapped ? part.p[2] : part.p[1];
    result[1] = swapped ? part.p[1] : part.p[2];
    return 1;
}

namespace {

double ChordAngle(CPoint2D before, CPoint2D at, CPoint2D after)
{
    const CPoint2D u = before - at;
    const CPoint2D v = after - at;
    const double lu = Length(u);
    const double lv = Length(v);
    // Coinciding samples have no direction; counting them as straight keeps them from passing for
    // a sharp turn.
    if (lu == 0.0 || lv == 0.0)
        return 3.141592653589793;
    return std::acos(std::clamp(Dot(u, v) / (lu * lv), -1.0, 1.0));
}

} // namespace

void FlattenBezier(
    std::vector<CPoint2D>& out, CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p3, double maxSquaredChord)
{
    constexpr int kMaxSteps = 1024;
    constexpr double kFlatness = 1.0;
    constexpr double kGentleTurn = 2.9670597283903604; // 170 degrees
    constexpr double kSharpTurn = 2.6179938779914944; // 150 degrees
    // Power form of the cubic: p(t) = a t^3 + b t^2 + c t + d.
    const CPoint2D a = -1.0 * p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const CPoint2D b = 3.0 * p0 - 6.0 * p1 + 3.0 * p2;
    const CPoint2D c = -3.0 * p0 + 3.0 * p1;
    const CPoint2D d = p0;
    std::vector<CPoint2D> pts;
    // Each round samples the whole curve afresh with twice the steps, from 4 up to at most
    // kMaxSteps.
    for (int n = 4;; n *= 2) {
        pts.clear();
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            pts.push_back(((t * a + b).Scale(t) + c).Scale(t) + d);
        }
        double sharpest = std::numeric_limits<double>::max();
        for (int i = 1; i <= n - 2; ++i)
            sharpest = std::min(sharpest, ChordAngle(pts[i - 1], pts[i], pts[i + 1]));
        // Long steps alone do not cause refinement: as long as no tested sample lies further than
        // kFlatness from the chord of its neighbours, the round is accepted.
        bool flat = true;
        bool refine = false;
        for (int i = 1; i <= n - 1 && !refine; ++i) {
            if (i <= n - 2 && DistanceFromSegment(pts[i - 1], pts[i + 1], pts[i]) > kFlatness)
                flat = false;
            const CPoint2D step = pts[i] - pts[i - 1];
            const double sq = Dot(step, step);
            // The limits are squared, so a quarter and a sixteenth mean half and a quarter of the
            // length. With maxSquaredChord at 16, a step is too long above 4, above 2 if the
            // sharpest angle is under 170 degrees, and above 1 if it is under 150.
            const bool finer = n < kMaxSteps
                && (sq > maxSquaredChord || (sq > maxSquaredChord / 4 && sharpest < kGentleTurn)
                    || (sq > maxSquaredChord / 16 && sharpest < kSharpTurn));
            refine = finer && !flat;
        }
        if (!refine)
            break;
    }
    // Both ends are left out, so a caller that needs p0 and p3 adds them itself; four steps append
    // three points.
    out.insert(out.end(), pts.begin() + 1, pts.end() - 1);
}

} // namespace corvantia
