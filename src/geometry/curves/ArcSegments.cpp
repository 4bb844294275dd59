/*
 * Samples curve segments defined by arcs through three points, where a segment shared by two arcs
 * is blended from both. Each record turns its arc into two cubic halves the first time a sample
 * count or point is asked for, and then serves both from that state. For a shared segment,
 * `before` contributes its second half and `after` its first, so both must run between the same
 * two anchors. SampleBlendedSegment first drops an unsuitable record, then appends the samples and
 * returns the tangent at the middle.
 */
#include "geometry/curves/ArcSegments.h"

#include "geometry/curves/CubicSampling.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/points/VectorMath.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// The halves are measured on a polyline of at least this many samples with pieces of at most 16 units.
constexpr int kMeasureSamples = 16;
// Square of the longest piece, 16 * 16.
constexpr double kMeasureSquaredPiece = 256.0;
constexpr double kUnitsPerSample = 5.0;
constexpr int kFewestSamples = 3;
/// Half-width, in samples, of the stretch that gives a segment's middle tangent.
constexpr double kTangentSpan = 0.05;
constexpr double kShortestTangent = 0.001;

/// The cubic of an arc half as ArcToBezierPoints gives it, from the half's start; a straight cubic when the
/// anchors have no circle.
CubicBezier ArcHalfCubic(const CPoint2D& from, const std::vector<TypedPoint>& emitted, const CPoint2D& to)
{
    // Control points at the thirds make the straight cubic run evenly in t: from 0 to 30 they lie
    // at 10 and 20.
    if (emitted.size() < 3)
        return {from, from + (to - from) * (1.0 / 3.0), from + (to - from) * (2.0 / 3.0), to};
    return {from, emitted[0].point, emitted[1].point, emitted[2].point};
}

/// Length of the cubic's measuring polyline: the start and the inner samples, without the last piece to the end.
double MeasuredLength(const CubicBezier& cubic)
{
    const double X[4] = {cubic[0].x, cubic[1].x, cubic[2].x, cubic[3].x};
    const double Y[4] = {cubic[0].y, cubic[1].y, cubic[2].y, cubic[3].y};
    int n = kMeasureSamples;
    const std::vector<CPoint2D> samples = SampleCubicSegment(X, Y, n, kMeasureSquaredPiece, kBezierBasis);
    double length = 0.0;
    for (int k = 1; k < n; ++k)
        length += PointDistance(samples[k], samples[k - 1]);
    return length;
}

CPoint2D UnitOrZero(const CPoint2D& d)
{
    // Nearly coinciding points have no usable direction, so the result is a zero vector rather
    // than amplified noise.
    if (VectorLength(d) < kShortestTangent)
        return {};
    CPoint2D unit = d;
    return NormalizeVector(unit);
}

/// Leaves out the record that would bend the shared segment badly; at most one of the two is dropped.
void ChooseRecords(ArcSegIdentifier*& before, ArcSegIdentifier*& after)
{
    if (!before || !after)
        return;
    // A wide arc yields to one with less sweep: 200 degrees before and 90 after drops `before`,
    // while 200 and 250 drops `after`. Without a wide arc, a record goes if just its half outside
    // the shared segment was given.
    if (before->IsWideArc() && after->TotalSweep() < before->TotalSweep())
        before = nullptr;
    else if (after->IsWideArc())
        after = nullptr;
    else if (before->givenHalves == ArcSegIdentifier::kFirstGiven)
        before = nullptr;
    else if (after->givenHalves == ArcSegIdentifier::kSecondGiven)
        after = nullptr;
}

} // namespace

bool ArcSegIdentifier::IsStraight() const
{
    return IsNoCentre(center);
}

double ArcSegIdentifier::TotalSweep() const
{
    return IsStraight() ? 0.0 : std::abs(startAngle - endAngle);
}

bool ArcSegIdentifier::IsWideArc() const
{
    return TotalSweep() > std::numbers::pi;
}

// Runs once per record, while `state` is NotBuilt; changing the points or centre later has no
// effect on the halves unless `state` is reset. A half marked as given keeps its cubic, but its
// length is still measured on the arc.
void ArcSegIdentifier::BuildHalves()
{
    state = Straight;
    if (IsStraight())
        return;
    state = Built;
    std::vector<TypedPoint> first;
    std::vector<TypedPoint> second;
    ArcToBezierPoints(points[0], points[1], points[2], first, nullptr, true, ArcHalves::First);
    ArcToBezierPoints(points[0], points[1], points[2], second, nullptr, true, ArcHalves::Second);
    const CubicBezier firstArc = ArcHalfCubic(points[0], first, points[1]);
    const CubicBezier secondArc = ArcHalfCubic(points[1], second, points[2]);
    if (!(givenHalves & kFirstGiven))
        firstBezier = firstArc;
    if (!(givenHalves & kSecondGiven))
        secondBezier = secondArc;
    firstLength = MeasuredLength(firstArc);
    secondLength = MeasuredLength(secondArc);
}

int ArcSegIdentifier::SampleCount(int half)
{
    if (state == NotBuilt)
        BuildHalves();
    const double length
        = state == Built ? (half == 0 ? firstLength : secondLength) : PointDistance(points[half], points[half + 1]);
    // One sample per 5 units, with a floor of 3: a length of 83 gives 16, a length of 12 gives 3.
    const double samples = length / kUnitsPerSample;
    return samples > kFewestSamples ? static_cast<int>(samples) : kFewestSamples;
}

CPoint2D ArcSegIdentifier::PointAt(int half, double t)
{
    if (state == NotBuilt)
        BuildHalves();
    if (state == Built)
        return CubicPointAt(half == 0 ? firstBezier : secondBezier, t);
    // Straight records interpolate between the anchors and don't touch the cubics.
    return points[half] + (points[half + 1] - points[half]) * t;
}

// Takes a central difference around t = 0.5, from one record or from the mean of both. Wide arcs
// are sorted out here as well, since callers may pass records that ChooseRecords has not seen.
// Without records the result is zero.
CPoint2D SegmentMidTangent(ArcSegIdentifier* before, ArcSegIdentifier* after)
{
    CPoint2D d;
    if (after && (!before || (before->IsWideArc() && after->TotalSweep() < before->TotalSweep()))) {
        const double e = kTangentSpan / after->SampleCount(0);
        d = after->PointAt(0, 0.5 + e) - after->PointAt(0, 0.5 - e);
        return UnitOrZero(d);
    }
    if (after && after->IsWideArc())
        after = nullptr;
    if (before && after) {
        // The larger sample count gives the narrower stretch: with 20 samples e is 0.0025.
        const double e = kTangentSpan / std::max(before->SampleCount(1), after->SampleCount(0));
        const auto mean = [&](double s) { return (after->PointAt(0, s) + before->PointAt(1, s)) * 0.5; };
        d = mean(0.5 + e) - mean(0.5 - e);
    } else if (before) {
        const double e = kTangentSpan / before->SampleCount(1);
        d = before->PointAt(1, 0.5 + e) - before->PointAt(1, 0.5 - e);
    }
    return UnitOrZero(d);
}

CPoint2D SampleBlendedSegment(
    ArcSegIdentifier* before, ArcSegIdentifier* after, std::vector<CPoint2D>& polyline, bool includeStart)
{
    // Changes just the local pointers, so the caller's records stay as they are.
    ChooseRecords(before, after);
    if (!before && !after)
        return {};
    int n = std::max(before ? before->SampleCount(1) : 0, after ? after->SampleCount(0) : 0);
    // An even count puts a sample at t = 0.5, the place the returned tangent belongs to; 13
    // becomes 14.
    if (n % 2 != 0)
        ++n;
    // Leaving out the start avoids doubling the joint when segments are appended one after another
    // to the same polyline.
    for (int i = includeStart ? 0 : 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // The weights move from `before` to `after`, so the segment starts exactly on the first
        // curve and ends exactly on the second.
        if (before && after)
            polyline.push_back(before->PointAt(1, t) * (1.0 - t) + after->PointAt(0, t) * t);
        else if (before)
            polyline.push_back(before->PointAt(1, t));
        else
            polyline.push_back(after->PointAt(0, t));
    }
    return SegmentMidTangent(before, after);
}

} // namespace corvantia
