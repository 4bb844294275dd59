/*
 * Runs the curve fitter over generated point rails and checks what the reduced outlines must keep:
 * corners, end points, spacing and finite coordinates. DenseLine builds the straight input, Reduce
 * passes it through FitSegment on a private copy, and Gap measures how far apart the surviving
 * points lie. Where the test needs to see how the fitter alters its input, or hands it a second
 * rail, it calls FitSegment directly. The last test feeds random outlines to all three fitting
 * calls and checks only the form of the results, not their shape.
 */
#include "geometry/curves/BezierApprox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace corvantia;

namespace {

constexpr int kCorner = PointKind::Corner;
constexpr int kSmooth = PointKind::CurveSample;

/// A dense rail from `from` to `to` with corners at both ends and smooth points between, one per unit.
std::vector<TypedPoint> DenseLine(CPoint2D from, CPoint2D to)
{
    // The length is rounded to whole steps, so a line of 300 units gives 301 points. The ends must
    // lie far enough apart to round to at least one step, because the loop divides by this count.
    const int steps = static_cast<int>(std::round(from.Distance(to)));
    std::vector<TypedPoint> rail;
    for (int i = 0; i <= steps; ++i)
        rail.push_back(
            {from + (to - from) * (static_cast<double>(i) / steps), i == 0 || i == steps ? kCorner : kSmooth});
    return rail;
}

// The rail is taken by value because FitSegment edits the vector it is given, merging near
// duplicates in place. The caller's rail stays whole for later size comparisons.
std::vector<TypedPoint> Reduce(std::vector<TypedPoint> rail, double tolerance)
{
    std::vector<TypedPoint> out;
    CBezierApprox().FitSegment(rail, out, tolerance, nullptr);
    return out;
}

// Widest distance between neighbouring points; it is 0 for an empty list or a single point.
double Gap(const std::vector<TypedPoint>& points)
{
    double widest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        widest = std::max(widest, points[i].point.Distance(points[i - 1].point));
    return widest;
}

} // namespace

TEST(PointReduction, StraightRunsShrinkByTolerance)
{
    const std::vector<TypedPoint> rail = DenseLine({0, 0}, {300, 0});
    // Loose: one chord up to the point before the end corner, with curve helpers around that point.
    const auto loose = Reduce(rail, 3.0);
    EXPECT_EQ(loose.front().point, CPoint2D(0, 0));
    EXPECT_EQ(loose.back().point, CPoint2D(300, 0));
    EXPECT_LE(loose.size(), 6u);
    for (const TypedPoint& p : loose)
        EXPECT_EQ(p.point.y, 0);
    // Tight: chords stay shorter than 50 units.
    const auto tight = Reduce(rail, 0.5);
    EXPECT_GT(tight.size(), loose.size());
    // The bound is checked on neighbouring output points of any kind, so curve helpers count as
    // well as chord ends.
    EXPECT_LT(Gap(tight), 50.0);
    EXPECT_EQ(tight.front().type, kCorner);
    EXPECT_EQ(tight.back().type, kCorner);
}

TEST(PointReduction, KeepsCornersAndStaysNearTheRail)
{
    std::vector<TypedPoint> rail = DenseLine({0, 0}, {100, 0});
    const std::vector<TypedPoint> up = DenseLine({100, 0}, {100, 80});
    // The second line starts on the corner (100, 0) that already ends the first, so its first
    // point is skipped to avoid a duplicate. With the arc added, the rail holds 101 + 80 + 60 =
    // 241 points.
    rail.insert(rail.end(), up.begin() + 1, up.end());
    // A gentle arc after the corner.
    for (int i = 1; i <= 60; ++i)
        rail.push_back({{100 - 40 + 40 * std::cos(i * 0.05), 80 + 40 * std::sin(i * 0.05) * 1.0}, kSmooth});
    // The arc was added as smooth points only, so its last one is turned into a corner to end the
    // rail as DenseLine's rails end.
    rail.back().type = kCorner;
    const auto out = Reduce(rail, 1.0);
    // The comparison is exact: the corner has to survive as the same point, not as one merely
    // within tolerance.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const TypedPoint& p) { return p.point == CPoint2D(100, 0); }));
    EXPECT_LT(out.size(), rail.size() / 4);
    for (const TypedPoint& p : out)
        EXPECT_TRUE(p.type == kCorner || p.type == PointKind::Curve) << p.type;
}

TEST(PointReduction, NearDuplicatesMergeButOutlineStartsStay)
{
    std::vector<TypedPoint> rail{{{0, 0}, kCorner}, {{10, 0}, kSmooth}, {{10.000001, 0}, kCorner}, {{20, 0}, kCorner}};
    std::vector<TypedPoint> out;
    CBezierApprox().FitSegment(rail, out, 1.0, nullptr);
    // The smooth point and the corner a millionth of a unit away become one entry, which takes the
    // corner's kind and position. Four points therefore leave three.
    ASSERT_EQ(rail.size(), 3u);
    EXPECT_EQ(rail[1].type, kCorner);
    EXPECT_EQ(rail[1].point, CPoint2D(10.000001, 0));

    std::vector<TypedPoint> start{
        {{0, 0}, kCorner}, {{5, 5}, PointKind::OutlineStart}, {{5, 5.0000001}, kCorner}, {{9, 5}, kCorner}};
    out.clear();
    CBezierApprox().FitSegment(start, out, 1.0, nullptr);
    // Here the earlier point wins, because it starts an outline: it keeps both its kind and its
    // position, and the corner just after it is dropped.
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[1].type, PointKind::OutlineStart);
    EXPECT_EQ(start[1].point, CPoint2D(5, 5));
}

TEST(PointReduction, TwoRailsStayInStep)
{
    std::vector<TypedPoint> a = DenseLine({0, 0}, {200, 0});
    std::vector<TypedPoint> b = DenseLine({0, 40}, {200, 40});
    std::vector<TypedPoint> out;
    CBezierApprox().FitSegment(a, out, 0.5, &b);
    // Both reduced rails come back in one list, the first rail's points followed by the second's.
    // Entry i and entry half + i are partners, so the total must be even.
    ASSERT_EQ(out.size() % 2, 0u);
    const std::size_t half = out.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_DOUBLE_EQ(out[i].point.y, 0);
        EXPECT_DOUBLE_EQ(out[half + i].point.y, 40);
        EXPECT_NEAR(out[i].point.x, out[half + i].point.x, 1e-9);
    }
    EXPECT_EQ(out[half - 1].point, CPoint2D(200, 0));
    EXPECT_EQ(out.back().point, CPoint2D(200, 40));
}

TEST(CurveTools, AwkwardOutlinesGiveWellFormedFiniteResults)
{
    // Repeated points, collinear runs, stray handles and every point kind the tools read, mixed at random.
    std::mt19937 random(5);
    // Kind 2 is listed three times, so it is drawn about three times in eleven. The fixed seed
    // above repeats the same outlines on every run.
    const int kinds[] = {2, 2, 2, 3, 6, 46, 52, 53, 62, 30, 5};
    const CBezierApprox fitter;
    const auto finite = [](const std::vector<TypedPoint>& points) {
        return std::all_of(points.begin(), points.end(),
            [](const TypedPoint& p) { return std::isfinite(p.point.x) && std::isfinite(p.point.y); });
    };
    for (int round = 0; round < 2000; ++round) {
        std::vector<TypedPoint> in;
        const int count = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) {
            CPoint2D p(static_cast<double>(random() % 60), static_cast<double>(random() % 60));
            // About one point in five repeats its predecessor. Some others continue the last step
            // in a straight line: after (10, 10) and (14, 12) comes (18, 14), which may leave the
            // 0 to 59 range.
            if (random() % 5 == 0 && !in.empty())
                p = in.back().point;
            else if (random() % 7 == 0 && in.size() > 1)
                p = in.back().point * 2.0 - in[in.size() - 2].point;
            in.push_back({p, kinds[random() % 11]});
        }
        std::vector<TypedPoint> smoothed, curves, reduced, paired;
        fitter.SmoothOutline(in, smoothed, random() % 2 == 0);
        fitter.FitCurves(in, curves, random() % 2 == 0);
        std::vector<TypedPoint> rail = in;
        // Tolerances run from 0.5 to 3.4 in steps of a tenth.
        fitter.FitSegment(rail, reduced, 0.5 + (random() % 30) / 10.0, nullptr);
        std::vector<TypedPoint> first = in;
        std::vector<TypedPoint> second = in;
        for (TypedPoint& p : second)
            p.point = p.point + CPoint2D(3, 4);
        fitter.FitSegment(first, paired, 1.0, &second);
        ASSERT_TRUE(finite(smoothed) && finite(curves) && finite(reduced) && finite(paired)) << round;
        // A smoothed outline is one start point followed by groups of three, so sizes such as 1, 4
        // and 7 pass. An empty result is allowed and has to be excluded first, since size() - 1
        // would wrap around.
        if (!smoothed.empty()) {
            ASSERT_EQ((smoothed.size() - 1) % 3, 0u) << round;
        }
    }
}
