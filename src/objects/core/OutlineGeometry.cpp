/*
 * Turns digitized arcs, splines and Bezier curves into polylines, and finds circle centres and
 * handles for related curve work. The converters append to the output without clearing it. Each
 * piece of a curve contributes its start and inner samples but not its end, which the next piece
 * supplies as its own start. The last point of a curve is therefore not appended, except for an
 * arc input of just two points, which is copied as a line.
 */
#include "objects/core/OutlineGeometry.h"

#include "geometry/curves/CubicSampling.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/points/VectorMath.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr int kSplineStartSamples = 4;

// The angle between two vectors, from 0 to pi, without a sign. A zero vector has no direction and
// gives 0.
double ClampedAngle(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1 for parallel vectors, where `acos` would return
    // NaN.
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
    // Larger circles get longer steps: radius 150 takes 10 steps' length, 50 takes 5 and 10 takes
    // 2. Exactly 100 or 20 falls in the middle case.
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
    // `ClampedAngle` gives the shorter way round; a turn against the direction of travel means the
    // longer one. From (1, 0) to (0, -1) around the origin, counter-clockwise travel covers 3/2
    // pi, not pi/2.
    const bool against = counterClockwise ? turn < 0.0 : turn > 0.0;
    return against ? 2.0 * std::numbers::pi - angle : angle;
}

/// An arc is cut into at most this many pieces. A hoop-sized arc sewn at the finest step needs a few thousand; a
/// damaged file's arc of enormous radius would otherwise ask for millions of points.
constexpr int kMostArcPieces = 1 << 16;

// Adds the points strictly between the two ends of an arc; the caller adds the ends themselves.
void AppendArcInnerPoints(DigitizePtArray& out, const CPoint2D& centre, const CPoint2D& from, double angle,
    bool counterClockwise, double stepLength)
{
    const double r = PointDistance(from, centre);
    const double wanted = r * angle / stepLength;
    // A zero step length or coordinates that are not finite end up here and add nothing.
    if (!std::isfinite(wanted))
        return;
    // The limit is tested before the cast, because converting a double too large for `int` is
    // undefined.
    int pieces = wanted >= kMostArcPieces ? kMostArcPieces : static_cast<int>(std::floor(wanted));
    // An arc longer than half a step still gets a middle point. At step 1, length 0.8 gives 2
    // pieces and one inner point, length 0.4 gives none, and length 3.7 gives 3 equal pieces.
    if (pieces < 2 && r * angle > stepLength / 2.0)
        pieces = 2;
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const double sense = counterClockwise ? 1.0 : -1.0;
    for (int k = 1; k < pieces; ++k) {
        // Each angle is worked out from the start, so rounding errors do not add up along the arc.
        const double a = start + sense * k * (angle / pieces);
        out.push_back(Sample({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, PointKind::ArcSample));
    }
}

// Draws the spans p0 to p1 and p1 to p2 on one circle. `p2` is never appended; `skipFirst` leaves
// out `p0` and the first span.
void AppendArcOfThree(const DigitizePt& p0, const DigitizePt& p1, const DigitizePt& p2, DigitizePtArray& out,
    double factor, double step, bool useFactor, bool skipFirst)
{
    const CPoint2D centre = Circumcentre(p0.GetPoint(), p1.GetPoint(), p2.GetPoint());
    if (!skipFirst)
        out.push_back(p0);
    // Points without a common circle are joined by straight lines, so no samples are needed.
    if (IsNoCentre(centre)) {
        out.push_back(p1);
        return;
    }
    const double r = PointDistance(p0.GetPoint(), centre);
    const double stepLength = ArcStep(r, factor, step, useFactor);
    // The turn at the middle point gives the direction of travel for both spans.
    const bool ccw = CrossProduct(p1.GetPoint() - p0.GetPoint(), p2.GetPoint() - p1.GetPoint()) >= 0.0;
    if (!skipFirst)
        AppendArcInnerPoints(
            out, centre, p0.GetPoint(), ArcAngle(centre, p0.GetPoint(), p1.GetPoint(), ccw), ccw, stepLength);
    out.push_back(p1);
    AppendArcInnerPoints(
        out, centre, p1.GetPoint(), ArcAngle(centre, p1.GetPoint(), p2.GetPoint(), ccw), ccw, stepLength);
}

void AppendSegment(DigitizePtArray& out, const DigitizePt& first, const std::vector<CPoint2D>& samples, int n,
    int firstKind, int sampleKind)
{
    // Copying the point and changing only its type keeps whatever else it carries.
    DigitizePt head = first;
    head.SetType(firstKind);
    out.push_back(head);
    // Sample 0 is skipped because the head stands in its place; `samples` must hold at least `n`
    // entries.
    for (int k = 1; k < n; ++k)
        out.push_back(Sample(samples[k], sampleKind));
}

} // namespace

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
    // Each window of three overlaps the one before by a span. With four points, window 0-1-2 draws
    // spans 0-1 and 1-2, and window 1-2-3 adds only point 2 and span 2-3.
    for (std::size_t i = 0; i + 2 < c; ++i)
        AppendArcOfThree(in[i], in[i + 1], in[i + 2], out, factor, step, useFactor, i != 0);
}

void SplinePointsToPolyline(
    const DigitizePtArray& in, DigitizePtArray& out, int count, std::vector<int>* marks, double maxSquared)
{
    count = std::min<int>(count, static_cast<int>(in.size()));
    auto control = [&](int index) -> const DigitizePt& { return in[std::clamp(index, 0, count - 1)]; };
    auto marked = [&](int index) {
        if (!marks || marks->empty())
            return false;
        // When there are fewer marks than points, the last mark stands for the rest.
        const int at = std::clamp(index, 0, static_cast<int>(marks->size()) - 1);
        return (*marks)[at] != 0;
    };
    for (int j = 0; j + 1 < count; ++j) {
        double X[4];
        double Y[4];
        bool anyMarked = false;
        for (int m = 0; m < 4; ++m) {
            // Clamping repeats the end points, so the outer segments also have four controls. With
            // 4 points, segment 0 uses 0, 0, 1, 2 and segment 2 uses 1, 2, 3, 3.
            const int index = std::clamp(j - 1 + m, 0, count - 1);
            X[m] = control(index).GetPoint().x;
            Y[m] = control(index).GetPoint().y;
            anyMarked = anyMarked || marked(index);
        }
        int n = kSplineStartSamples;
        const auto samples = SampleCubicSegment(X, Y, n, maxSquared, kCatmullRomBasis);
        // All four controls shape the segment, so one marked control raises the kind of every
        // point in it.
        const int raise = anyMarked ? PointKind::SelectedOffset : 0;
        AppendSegment(out, in[j], samples, n, in[j].GetKind() + raise, PointKind::CurveSample + raise);
    }
    // The marks serve one call only; they are cleared even when no segment was drawn.
    if (marks)
        marks->clear();
}

void BezierPointsToPolyline(const DigitizePtArray& in, DigitizePtArray& out, int, double maxSquared, int count)
{
    // The subtraction below is unsigned and would wrap round for an empty array.
    if (in.empty())
        return;
    // Neighbouring segments share an end point: 7 points make 2 segments, 0 to 3 and 3 to 6.
    // Points left over after the last full segment are ignored.
    const std::size_t segments = (in.size() - 1) / 3;
    // Declared outside the loop, so the value one segment leaves here is the one the next starts
    // with.
    int n = count;
    for (std::size_t j = 0; j < segments; ++j) {
        double X[4];
        double Y[4];
        for (int m = 0; m < 4; ++m) {
            X[m] = in[3 * j + m].GetPoint().x;
            Y[m] = in[3 * j + m].GetPoint().y;
        }
        const auto samples = SampleCubicSegment(X, Y, n, maxSquared, kBezierBasis);
        AppendSegment(out, in[3 * j], samples, n, in[3 * j].GetKind(), PointKind::CurveSample);
    }
}

namespace {

/// The centre of the circle through three points, when their turn is not too flat for it.
std::optional<CPoint2D> CircleCentre(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, double flatness)
{
    const CPoint2D a = p2 - p1;
    const CPoint2D b = p3 - p1;
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    const double cross = CrossProduct(a, b);
    // The quotient is the sine of the angle at `p1`, so the test does not depend on size.
    // Coincident points are refused too, which keeps `d` away from zero.
    if (la == 0.0 || lb == 0.0 || std::fabs(2.0 * cross) / (2.0 * la * lb) < flatness)
        return std::nullopt;
    const double d = 2.0 * cross;
    const double aa = SquaredLength(a);
    const double bb = SquaredLength(b);
    // For (0, 0), (2, 0) and (0, 2), `d` is 8 and both squared lengths are 4, which gives the
    // centre (1, 1).
    return CPoint2D(p1.x + (b.y * aa - a.y * bb) / d, p1.y + (a.x * bb - b.x * aa) / d);
}

// As sines, these refuse angles within about 2.9 and 0.6 degrees of a straight line.
constexpr double kCondensedFlatness = 0.05;
constexpr double kPointFlatness = 0.01;

} // namespace

bool CondensedCircleCentre(IntPoint& centre, const IntPoint& p1, const IntPoint& p2, const IntPoint& p3)
{
    const auto c = CircleCentre({static_cast<double>(p1.x), static_cast<double>(p1.y)},
        {static_cast<double>(p2.x), static_cast<double>(p2.y)}, {static_cast<double>(p3.x), static_cast<double>(p3.y)},
        kCondensedFlatness);
    if (!c)
        return false;
    // Fractions are cut towards zero, so -3.7 becomes -3.
    centre = {static_cast<std::int16_t>(static_cast<int>(std::trunc(c->x))),
        static_cast<std::int16_t>(static_cast<int>(std::trunc(c->y)))};
    return true;
}

bool PointCircleCentre(CPoint2D& centre, const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3)
{
    const auto c = CircleCentre(p1, p2, p3, kPointFlatness);
    // On failure the caller's `centre` keeps its old value.
    if (c)
        centre = *c;
    return c.has_value();
}

void OrderRectVertically(CRect2D& rect)
{
    // Afterwards `top` is the larger y value; left and right are not touched.
    if (rect.bottom > rect.top)
        std::swap(rect.top, rect.bottom);
}

// Takes only the position from `point`; kind and flags come from the arguments.
void AppendDigitizePt(DigitizePtArray& out, const DigitizePoint& point, int kind, std::uint32_t flags)
{
    DigitizePt& added = out.emplace_back(point.GetPoint(), kind);
    added.SetFlags(flags);
}

void MirroredHandleBezier(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d, CPoint2D out[4])
{
    out[0] = a;
    out[1] = b;
    // Mirrors `d` through `c`, so the curve reaches `c` heading towards `d`. With c (10, 0) and d
    // (12, 3) the handle is (8, -3).
    out[2] = c + (c - d);
    out[3] = c;
}

} // namespace corvantia
