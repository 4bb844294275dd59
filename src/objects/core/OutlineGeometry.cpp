#include "objects/core/OutlineGeometry.h"

#include "geometry/points/VectorMath.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr double kCoincident = 0.00001;
constexpr double kCollinearSine = 0.01;
constexpr double kAngle170 = 2.9670597283903604;
constexpr double kAngle150 = 2.6179938779914944;
constexpr int kSplineStartSamples = 4;

double ClampedAngle(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    return std::acos(std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0));
}

DigitizePt Sample(const CPoint2D& p, int kind)
{
    return DigitizePt(p, kind);
}

/// Step length of the arc sampler for a circle of radius r.
double ArcStep(double r, double factor, double step, bool useFactor)
{
    if (useFactor)
        return step * factor;
    if (r > 100.0)
        return step * 10.0;
    if (r < 20.0)
        return step * 2.0;
    return step * 5.0;
}

/// The angle travelled around the centre from a to b in the direction of travel.
double ArcAngle(const CPoint2D& centre, const CPoint2D& a, const CPoint2D& b, bool counterClockwise)
{
    const CPoint2D va = a - centre;
    const CPoint2D vb = b - centre;
    const double angle = ClampedAngle(va, vb);
    const double turn = CrossProduct(va, vb);
    const bool against = counterClockwise ? turn < 0.0 : turn > 0.0;
    return against ? 2.0 * std::numbers::pi - angle : angle;
}

void AppendArcInnerPoints(DigitizePtArray& out, const CPoint2D& centre, const CPoint2D& from, double angle,
    bool counterClockwise, double stepLength)
{
    const double r = PointDistance(from, centre);
    int pieces = static_cast<int>(std::floor(r * angle / stepLength));
    if (pieces < 2 && r * angle > stepLength / 2.0)
        pieces = 2;
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const double sense = counterClockwise ? 1.0 : -1.0;
    for (int k = 1; k < pieces; ++k) {
        const double a = start + sense * k * (angle / pieces);
        out.push_back(Sample({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, PointKind::ArcSample));
    }
}

void AppendArcOfThree(const DigitizePt& p0, const DigitizePt& p1, const DigitizePt& p2, DigitizePtArray& out,
    double factor, double step, bool useFactor, bool skipFirst)
{
    const CPoint2D centre = Circumcentre(p0.GetPoint(), p1.GetPoint(), p2.GetPoint());
    if (!skipFirst)
        out.push_back(p0);
    if (centre.x == DBL_MAX) {
        out.push_back(p1);
        return;
    }
    const double r = PointDistance(p0.GetPoint(), centre);
    const double stepLength = ArcStep(r, factor, step, useFactor);
    const bool ccw = CrossProduct(p1.GetPoint() - p0.GetPoint(), p2.GetPoint() - p1.GetPoint()) >= 0.0;
    if (!skipFirst)
        AppendArcInnerPoints(
            out, centre, p0.GetPoint(), ArcAngle(centre, p0.GetPoint(), p1.GetPoint(), ccw), ccw, stepLength);
    out.push_back(p1);
    AppendArcInnerPoints(
        out, centre, p1.GetPoint(), ArcAngle(centre, p1.GetPoint(), p2.GetPoint(), ccw), ccw, stepLength);
}

/// The smallest angle at an inner sample between the directions to its two neighbours.
double SmallestBend(const std::vector<CPoint2D>& samples, int n)
{
    double smallest = std::numbers::pi;
    for (int k = 1; k + 1 < n; ++k)
        smallest = std::min(smallest, ClampedAngle(samples[k - 1] - samples[k], samples[k + 1] - samples[k]));
    return smallest;
}

bool NeedsMoreSamples(const std::vector<CPoint2D>& samples, int n, double maxSquared)
{
    const double bend = SmallestBend(samples, n);
    for (int k = 1; k < n; ++k) {
        const double l = SquaredLength(samples[k] - samples[k - 1]);
        if (l > maxSquared || (l > maxSquared / 4.0 && bend < kAngle170) || (l > maxSquared / 16.0 && bend < kAngle150))
            return true;
    }
    return false;
}

void AppendSegment(DigitizePtArray& out, const DigitizePt& first, const std::vector<CPoint2D>& samples, int n,
    int firstKind, int sampleKind)
{
    DigitizePt head = first;
    head.SetType(firstKind);
    out.push_back(head);
    for (int k = 1; k < n; ++k)
        out.push_back(Sample(samples[k], sampleKind));
}

} // namespace

const double CatmullRomBasis[16] = {
    -0.5,
    1.5,
    -1.5,
    0.5, //
    1.0,
    -2.5,
    2.0,
    -0.5, //
    -0.5,
    0.0,
    0.5,
    0.0, //
    0.0,
    1.0,
    0.0,
    0.0,
};

const double BezierBasis[16] = {
    -1.0,
    3.0,
    -3.0,
    1.0, //
    3.0,
    -6.0,
    3.0,
    0.0, //
    -3.0,
    3.0,
    0.0,
    0.0, //
    1.0,
    0.0,
    0.0,
    0.0,
};

CPoint2D Circumcentre(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    const CPoint2D none(DBL_MAX, DBL_MAX);
    const CPoint2D ab = b - a;
    const CPoint2D bc = c - b;
    const double lab = VectorLength(ab);
    const double lbc = VectorLength(bc);
    if (lab < kCoincident || lbc < kCoincident)
        return none;
    const double cross = CrossProduct(ab, bc);
    if (std::fabs(cross) / (lab * lbc) <= kCollinearSine)
        return none;
    // Solve for the point equidistant from the three: the perpendicular bisectors of ab and bc meet there.
    const CPoint2D ac = c - a;
    const double d = 2.0 * CrossProduct(ab, ac);
    const double lab2 = SquaredLength(ab);
    const double lac2 = SquaredLength(ac);
    return {a.x + (ac.y * lab2 - ab.y * lac2) / d, a.y + (ab.x * lac2 - ac.x * lab2) / d};
}

void ArcPointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, double factor, double step, bool useFactor, bool skipFirst)
{
    const std::size_t c = in.size();
    if (c < 2)
        return;
    if (c == 2) {
        if (!skipFirst)
            out.push_back(in[0]);
        out.push_back(in[1]);
        return;
    }
    if (c == 3) {
        AppendArcOfThree(in[0], in[1], in[2], out, factor, step, useFactor, skipFirst);
        return;
    }
    for (std::size_t i = 0; i + 2 < c; ++i)
        AppendArcOfThree(in[i], in[i + 1], in[i + 2], out, factor, step, useFactor, i != 0);
}

std::vector<CPoint2D> SampleCubicSegment(
    const double X[4], const double Y[4], int& count, double maxSquared, const double basis[16])
{
    double cx[4];
    double cy[4];
    for (int i = 0; i < 4; ++i) {
        cx[i] = cy[i] = 0.0;
        for (int j = 0; j < 4; ++j) {
            cx[i] += X[j] * basis[i * 4 + j];
            cy[i] += Y[j] * basis[i * 4 + j];
        }
    }
    int n = std::max(1, count);
    std::vector<CPoint2D> samples;
    for (;;) {
        samples.assign(static_cast<std::size_t>(n) + 1, CPoint2D());
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            samples[k] = {((cx[0] * t + cx[1]) * t + cx[2]) * t + cx[3], ((cy[0] * t + cy[1]) * t + cy[2]) * t + cy[3]};
        }
        if (n >= MaxCubicSamples || !NeedsMoreSamples(samples, n, maxSquared))
            break;
        n *= 2;
    }
    count = n;
    return samples;
}

void SplinePointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, int count, std::vector<int>* marks, double maxSquared)
{
    count = std::min<int>(count, static_cast<int>(in.size()));
    auto control = [&](int index) -> const DigitizePt& { return in[std::clamp(index, 0, count - 1)]; };
    auto marked = [&](int index) {
        if (!marks || marks->empty())
            return false;
        const int at = std::clamp(index, 0, static_cast<int>(marks->size()) - 1);
        return (*marks)[at] != 0;
    };
    for (int j = 0; j + 1 < count; ++j) {
        double X[4];
        double Y[4];
        bool anyMarked = false;
        for (int m = 0; m < 4; ++m) {
            const int index = std::clamp(j - 1 + m, 0, count - 1);
            X[m] = control(index).GetPoint().x;
            Y[m] = control(index).GetPoint().y;
            anyMarked = anyMarked || marked(index);
        }
        int n = kSplineStartSamples;
        const auto samples = SampleCubicSegment(X, Y, n, maxSquared, CatmullRomBasis);
        const int raise = anyMarked ? PointKind::SelectedOffset : 0;
        AppendSegment(out, in[j], samples, n, in[j].GetKind() + raise, PointKind::CurveSample + raise);
    }
    if (marks)
        marks->clear();
}

void BezierPointsToPolyline(const DigitizePtArray& in, DigitizePtArray& out, int, double maxSquared, int count)
{
    if (in.empty())
        return;
    const std::size_t segments = (in.size() - 1) / 3;
    int n = count;
    for (std::size_t j = 0; j < segments; ++j) {
        double X[4];
        double Y[4];
        for (int m = 0; m < 4; ++m) {
            X[m] = in[3 * j + m].GetPoint().x;
            Y[m] = in[3 * j + m].GetPoint().y;
        }
        const auto samples = SampleCubicSegment(X, Y, n, maxSquared, BezierBasis);
        AppendSegment(out, in[3 * j], samples, n, in[3 * j].GetKind(), PointKind::CurveSample);
    }
}

void MirroredHandleBezier(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d, CPoint2D out[4])
{
    out[0] = a;
    out[1] = b;
    out[2] = c + (c - d);
    out[3] = c;
}

} // namespace corvantia
