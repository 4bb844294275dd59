/*
 * Checks arcs through three points, the fitting of typed point lists, the blending of neighbouring
 * arcs and the smoothing of outlines. Most inputs come from OnCircle, so expected centres,
 * tangents and errors follow from known angles. ArcToBezierPoints leaves the start point out of
 * its list, while SmoothOutline puts it first; Cubics expects the start separately, so a smoothed
 * list is split before WorstRadialError measures it against the circle.
 */
#include "geometry/curves/ArcSegments.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvantia;

namespace {

constexpr double kPi = std::numbers::pi;

// Degrees run counterclockwise from the positive x axis.
CPoint2D OnCircle(double radius, double degrees, CPoint2D centre = {})
{
    const double a = degrees * kPi / 180.0;
    return centre + CPoint2D(std::cos(a), std::sin(a)) * radius;
}

std::vector<CubicBezier> Cubics(const CPoint2D& start, const std::vector<TypedPoint>& out)
{
    std::vector<CubicBezier> cubics;
    CPoint2D from = start;
    // Takes two handles and an end point at a time. Writing i + 2 < size avoids the unsigned wrap
    // of size() - 2 on short lists, and an incomplete last group is ignored.
    for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
        cubics.push_back({from, out[i].point, out[i + 1].point, out[i + 2].point});
        // Each cubic starts where the previous one ended, so only the very first start is passed
        // in.
        from = out[i + 2].point;
    }
    return cubics;
}

double WorstRadialError(const std::vector<CubicBezier>& cubics, CPoint2D centre, double radius)
{
    double worst = 0;
    for (const CubicBezier& cubic : cubics) {
        // Samples 101 parameters including both ends; the absolute value makes bulging and cutting
        // in count alike.
        for (int k = 0; k <= 100; ++k)
            worst = std::max(worst, std::abs(CubicPointAt(cubic, k / 100.0).Distance(centre) - radius));
    }
    return worst;
}

std::vector<int> Types(const std::vector<TypedPoint>& points)
{
    std::vector<int> types;
    for (const TypedPoint& p : points)
        types.push_back(p.type);
    return types;
}

} // namespace

TEST(ThreePointArc, Circumcentre)
{
    EXPECT_EQ(Circumcentre({0, 0}, {1, 1}, {2, 0}), CPoint2D(1, 0));
    // Points on one line have no common circle, and neither do two points that nearly coincide, as
    // in the next check with a gap of a millionth.
    EXPECT_TRUE(IsNoCentre(Circumcentre({0, 0}, {1, 1}, {2, 2})));
    EXPECT_TRUE(IsNoCentre(Circumcentre({0, 0}, {0, 0.000001}, {2, 2})));
}

TEST(ThreePointArc, ArcPassesThroughItsThreePoints)
{
    const CPoint2D centre(40, -25);
    for (double sweep : {20.0, 90.0, 200.0, 300.0, 350.0}) {
        for (bool clockwise : {false, true}) {
            SCOPED_TRACE(testing::Message() << sweep << (clockwise ? " cw" : " ccw"));
            const double sign = clockwise ? -1.0 : 1.0;
            const CPoint2D s = OnCircle(75, 10, centre);
            // Placing the middle at 40 percent makes the halves unequal: 350 degrees split into
            // 140 and 210, so long halves are covered along with short ones.
            const CPoint2D m = OnCircle(75, 10 + sign * sweep * 0.4, centre);
            const CPoint2D e = OnCircle(75, 10 + sign * sweep, centre);
            std::vector<TypedPoint> out;
            ASSERT_EQ(ArcToBezierPoints(s, m, e, out, nullptr, false, ArcHalves::Both), 1);
            EXPECT_EQ(out.back().point, e);
            EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const TypedPoint& p) { return p.point == m; }));
            // A cubic follows a half of up to 135 degrees within 0.2 % of the radius.
            EXPECT_LT(WorstRadialError(Cubics(s, out), centre, 75), 75 * 2e-3);
        }
    }
}

TEST(ThreePointArc, QuarterCircleHandles)
{
    const CPoint2D s(1, 0), m(std::cos(kPi / 4), std::sin(kPi / 4)), e(0, 1);
    std::vector<TypedPoint> out;
    ArcToBezierPoints(s, m, e, out, nullptr, false, ArcHalves::Both);
    // Two cubics without their start: a pair of 46 handles precedes each point on the curve, the
    // middle being typed 52 and the end 2.
    EXPECT_EQ(Types(out), (std::vector<int>{46, 46, 52, 46, 46, 2}));
    // The usual cubic handle for an arc is 4/3 * tan(angle / 4) times the radius. Each half spans
    // 45 degrees, so the quarter is 11.25 and the handle about 0.265 on the unit circle.
    const double handle = 4.0 / 3.0 * std::tan(11.25 * kPi / 180.0);
    EXPECT_NEAR(out[0].point.Distance(s), handle, 1e-12);
    EXPECT_NEAR(out[1].point.Distance(m), handle, 1e-12);
    EXPECT_NEAR(out[3].point.Distance(m), handle, 1e-12);
    EXPECT_NEAR(out[4].point.Distance(e), handle, 1e-12);
    // The handles leave s upwards, in the direction of travel.
    EXPECT_GT(out[0].point.y, 0);
}

TEST(ThreePointArc, LongHalvesAreSubdivided)
{
    struct Case {
        double half;
        int cubics;
        int firstCount;
    };
    // Just below 135 degrees a half stays one cubic; just above, it is split once, so both halves
    // together give four cubics and 12 points.
    for (const Case& c : {Case{134, 2, 0}, Case{136, 4, 1}}) {
        const CPoint2D s = OnCircle(100, 0), m = OnCircle(100, c.half), e = OnCircle(100, 2 * c.half);
        std::vector<TypedPoint> out;
        ArcToBezierPoints(s, m, e, out, nullptr, false, ArcHalves::Both);
        EXPECT_EQ(out.size(), 3u * c.cubics);
        // Starting at -1 makes an output that was never written fail the comparison.
        int first = -1, second = -1;
        ArcSplitCounts(s, m, e, first, second);
        EXPECT_EQ(first, c.firstCount);
    }
    for (const auto& [degrees, count] : {std::pair{134.0, 0}, std::pair{135.0, 1}, std::pair{259.0, 1}}) {
        int first = -1, second = -1;
        ArcSplitCounts(OnCircle(10, 0), OnCircle(10, degrees), OnCircle(10, degrees + 40), first, second);
        EXPECT_EQ(first, count) << degrees;
    }
    int first = -1, second = -1;
    // The second half runs from 50 to 311 degrees. Its 261 degrees need two splits, where 259
    // above needed only one.
    ArcSplitCounts(OnCircle(10, 0), OnCircle(10, 50), OnCircle(10, 311), first, second);
    EXPECT_EQ(second, 2);
    ArcSplitCounts({0, 0}, {1, 0}, {2, 0}, first, second);
    // second still held 2 from the call before, so the sum of 0 shows that a straight line resets
    // the counts.
    EXPECT_EQ(first + second, 0);
}

TEST(ThreePointArc, LimitLaysWideArcsOnAHalfCircle)
{
    const CPoint2D s = OnCircle(50, 0), m = OnCircle(50, 135), e = OnCircle(50, 270);
    std::vector<TypedPoint> out;
    // Halves of 135 degrees would normally be split, but with the limit set each stays a single
    // cubic. The end is then typed 52 instead of 2.
    ArcToBezierPoints(s, m, e, out, nullptr, true, ArcHalves::Both);
    EXPECT_EQ(Types(out), (std::vector<int>{46, 46, 52, 46, 46, 52}));
    EXPECT_EQ(out[2].point, m);
    EXPECT_EQ(out[5].point, e);
}

TEST(FitCurves, OutlinePointListsBecomeBezierLists)
{
    const CBezierApprox fitter;
    struct Case {
        const char* name;
        std::vector<TypedPoint> in;
        std::vector<int> types;
    };
    // An entry typed 62 becomes two cubics only if its neighbours form a real arc with it; without
    // a successor, or on a straight line, it turns into a plain 2. A lone 3 is fitted like an arc,
    // whereas two in a row give a spline with one cubic per span.
    const Case cases[] = {
        {"arc without successor", {{{0, 0}, 2}, {{10, 5}, 62}}, {2, 2}},
        {"collinear arc", {{{0, 0}, 2}, {{10, 0}, 62}, {{20, 0}, 2}}, {2, 2, 2}},
        {"arc", {{{0, 0}, 2}, {{10, 10}, 62}, {{20, 0}, 2}}, {2, 46, 46, 52, 46, 46, 2}},
        {"single curve point", {{{0, 0}, 2}, {{10, 10}, 3}, {{20, 0}, 2}}, {2, 46, 46, 52, 46, 46, 2}},
        {"spline", {{{0, 0}, 2}, {{10, 10}, 3}, {{20, 12}, 3}, {{30, 0}, 2}}, {2, 46, 46, 2, 46, 46, 2, 46, 46, 2}},
        {"handles stay", {{{0, 0}, 2}, {{3, 5}, 46}, {{7, 5}, 46}, {{10, 0}, 53}}, {2, 46, 46, 53}},
        {"samples dropped", {{{0, 0}, 2}, {{3, 5}, 6}, {{10, 0}, 2}}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TypedPoint> out;
        fitter.FitCurves(c.in, out, false);
        EXPECT_EQ(Types(out), c.types);
        EXPECT_EQ(out.back().point, c.in.back().point);
    }
    // A wide arc keeps its middle as a curve point unless subdivision is asked for.
    const std::vector<TypedPoint> wide{{OnCircle(40, 0), 2}, {OnCircle(40, 150), 62}, {OnCircle(40, 300), 2}};
    // Each half spans 150 degrees. Without subdivision the middle comes out as a 3; with it each
    // half takes two cubics, which makes 1 + 4 * 3 = 13 points.
    std::vector<TypedPoint> kept, subdivided;
    fitter.FitCurves(wide, kept, false);
    fitter.FitCurves(wide, subdivided, true);
    EXPECT_EQ(Types(kept), (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(subdivided.size(), 13u);
}

TEST(ArcSegments, SampleCountsAndBlendEnds)
{
    ArcSegIdentifier straight;
    straight.center = Circumcentre({0, 0}, {40, 0}, {40, 12});
    straight.points[0] = {0, 0};
    straight.points[1] = {40, 0};
    straight.points[2] = {80, 0};
    straight.center = Circumcentre(straight.points[0], straight.points[1], straight.points[2]);
    EXPECT_EQ(straight.SampleCount(0), 8);
    // Segment 1 runs from x 40 to 80, so a quarter of the way along it is 50.
    EXPECT_EQ(straight.PointAt(1, 0.25), CPoint2D(50, 0));

    ArcSegIdentifier quarter;
    quarter.points[0] = OnCircle(50, 0);
    quarter.points[1] = OnCircle(50, 45);
    quarter.points[2] = OnCircle(50, 90);
    // Fills centre, angles, direction and radius through its reference arguments, so it has to run
    // before the arc is sampled.
    ArcFromThreePoints(quarter.center, quarter.points[0], quarter.points[1], quarter.points[2], quarter.startAngle,
        quarter.midAngle, quarter.endAngle, quarter.clockwise, quarter.radius);
    EXPECT_EQ(quarter.SampleCount(0), 7);
    EXPECT_NEAR(quarter.firstLength, 36.8, 0.05);

    ArcSegIdentifier next;
    // The second arc starts at the first one's middle point, so the second half of quarter and the
    // first half of next cover the same stretch from 45 to 90 degrees. That shared stretch is what
    // gets blended.
    next.points[0] = quarter.points[1];
    next.points[1] = quarter.points[2];
    next.points[2] = OnCircle(50, 150);
    ArcFromThreePoints(next.center, next.points[0], next.points[1], next.points[2], next.startAngle, next.midAngle,
        next.endAngle, next.clockwise, next.radius);
    std::vector<CPoint2D> samples;
    const CPoint2D direction = SampleBlendedSegment(&quarter, &next, samples, true);
    EXPECT_EQ(samples.front(), quarter.PointAt(1, 0));
    EXPECT_EQ(samples.back(), next.PointAt(0, 1));
    // The returned direction is the counterclockwise tangent halfway along the shared stretch, at
    // 67.5 degrees: about (-0.924, 0.383).
    EXPECT_NEAR(direction.x, -std::sin(67.5 * kPi / 180), 0.01);
    EXPECT_NEAR(direction.y, std::cos(67.5 * kPi / 180), 0.01);
}

TEST(ArcSegments, WideArcGivesWayToTheNarrowerOne)
{
    ArcSegIdentifier wide;
    // Each half of this arc spans 150 degrees. The blend must ignore it, so the samples have to
    // equal those taken with no preceding arc at all.
    wide.points[0] = OnCircle(60, 0);
    wide.points[1] = OnCircle(60, 150);
    wide.points[2] = OnCircle(60, 300);
    ArcFromThreePoints(wide.center, wide.points[0], wide.points[1], wide.points[2], wide.startAngle, wide.midAngle,
        wide.endAngle, wide.clockwise, wide.radius);
    ArcSegIdentifier narrow;
    narrow.points[0] = wide.points[1];
    narrow.points[1] = wide.points[2];
    narrow.points[2] = OnCircle(100, 300) + CPoint2D(30, 50);
    ArcFromThreePoints(narrow.center, narrow.points[0], narrow.points[1], narrow.points[2], narrow.startAngle,
        narrow.midAngle, narrow.endAngle, narrow.clockwise, narrow.radius);
    std::vector<CPoint2D> blended, alone;
    SampleBlendedSegment(&wide, &narrow, blended, true);
    SampleBlendedSegment(nullptr, &narrow, alone, true);
    EXPECT_EQ(blended, alone);
    std::vector<CPoint2D> none;
    ArcSegIdentifier dot;
    // Three equal points define neither a circle nor a direction, so the result must be the zero
    // vector.
    dot.points[0] = dot.points[1] = dot.points[2] = {5, 5};
    dot.center = Circumcentre(dot.points[0], dot.points[1], dot.points[2]);
    const CPoint2D direction = SampleBlendedSegment(&dot, nullptr, none, true);
    EXPECT_EQ(direction, CPoint2D());
}

TEST(SmoothOutline, ThreePointsAndTooFew)
{
    const CBezierApprox fitter;
    std::vector<TypedPoint> out;
    // Two points are too few to smooth: the call returns 0 and leaves the output empty.
    EXPECT_EQ(fitter.SmoothOutline(std::vector<TypedPoint>{{{0, 0}, 2}, {{10, 0}, 2}}, out, false), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(fitter.SmoothOutline(std::vector<TypedPoint>{{{0, 0}, 2}, {{10, 0}, 2}, {{30, 0}, 2}}, out, false), 1);
    // Two spans give 1 + 2 * 3 = 7 entries, which puts the middle anchor at index 3.
    EXPECT_EQ(Types(out), (std::vector<int>{2, 46, 46, 2, 46, 46, 2}));
    EXPECT_EQ(out[3].point, CPoint2D(10, 0));
    // The first handle is 0.1666 of the 10-unit leg. The tight tolerance excludes an exact sixth,
    // which would be about 0.0007 longer.
    EXPECT_NEAR(out[1].point.x, 1.666, 1e-12);
}

TEST(SmoothOutline, PassesThroughAnchorsOnACircle)
{
    const CBezierApprox fitter;
    std::vector<TypedPoint> in;
    for (int degrees = 0; degrees <= 300; degrees += 30)
        in.push_back({OnCircle(200, degrees, {500, 300}), PointKind::Corner});
    std::vector<TypedPoint> out;
    ASSERT_EQ(fitter.SmoothOutline(in, out, false), 1);
    // 11 anchors give 10 spans and 31 entries. The assertion stops the test on a shorter list,
    // because the loop reads index 3 * i.
    ASSERT_EQ(out.size(), 1 + 3 * (in.size() - 1));
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[3 * i].point, in[i].point);
    EXPECT_LT(WorstRadialError(Cubics(out[0].point, {out.begin() + 1, out.end()}), {500, 300}, 200), 1.5);

    // The first anchor now appears three times in a row; the repeats must collapse, leaving the
    // same curve as before.
    std::vector<TypedPoint> repeated{in[0], in[0], in[0]};
    repeated.insert(repeated.end(), in.begin() + 1, in.end());
    std::vector<TypedPoint> again;
    fitter.SmoothOutline(repeated, again, false);
    EXPECT_EQ(again, out);
}
