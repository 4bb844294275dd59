#include "interpreter/picture/CurveFitter.h"

#include "geometry/curves/Bezier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::interpreter {
namespace {

TEST(CurveFitter, TwoPointsGiveOneSegmentWithHandlesAtThirds)
{
    std::vector<CBezierNode> out;
    CCurveFitter().FitBezierSegments({{0, 0}, {30, 0}}, out, 100, 1.0);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].source, 0);
    EXPECT_EQ(out[3].source, 1);
    EXPECT_EQ(out[1].handle, 1);
    EXPECT_EQ(out[2].handle, 1);
    EXPECT_DOUBLE_EQ(out[1].x, 10.0);
    EXPECT_DOUBLE_EQ(out[2].x, 20.0);
}

TEST(CurveFitter, PointsOnALineGiveOneSegmentWithHandlesOnIt)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back({i * 7.0, i * 3.0});
    std::vector<CBezierNode> out;
    CCurveFitter().FitBezierSegments(points, out, 100, 1.0);
    ASSERT_EQ(out.size(), 4u);
    for (const CBezierNode& node : out)
        EXPECT_NEAR(node.x * 3.0 - node.y * 7.0, 0.0, 1e-9);
}

TEST(CurveFitter, ACircleIsFittedWithinTheToleranceInSegmentsThatShareTheirEnds)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i <= 64; ++i) {
        const double a = 3.141592653589793 * i / 32.0;
        points.push_back({100.0 * std::cos(a), 100.0 * std::sin(a)});
    }
    std::vector<CBezierNode> out;
    CCurveFitter().FitBezierSegments(points, out, 100, 1.0);
    ASSERT_EQ(out.size() % 4, 0u);
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(out.front().source, 0);
    EXPECT_EQ(out.back().source, 64);
    for (std::size_t s = 4; s < out.size(); s += 4) {
        EXPECT_EQ(out[s].source, out[s - 1].source);
        EXPECT_EQ(out[s].x, out[s - 1].x);
    }
    // Every input point lies near the fitted chain.
    const CCurveFitter fitter;
    for (const CPoint2D& p : points) {
        double nearest = 1e300;
        for (std::size_t s = 0; s < out.size(); s += 4) {
            const CPoint2D control[4]{{out[s].x, out[s].y}, {out[s + 1].x, out[s + 1].y}, {out[s + 2].x, out[s + 2].y},
                {out[s + 3].x, out[s + 3].y}};
            nearest = std::min(nearest, p.Distance(fitter.NearestCurvePoint(control, p, nullptr)));
        }
        EXPECT_LT(nearest, 1.0);
    }
}

TEST(CurveFitter, ToleranceBelowOneIsRaisedToOne)
{
    EXPECT_EQ(CCurveFitter::SquaredFitError(100, 0.5), 1.0);
    EXPECT_EQ(CCurveFitter::SquaredFitError(100, 2.0), 4.0);
    EXPECT_EQ(CCurveFitter::SquaredFitError(50, 2.0), 16.0);
}

TEST(CurveFitter, CoincidentPointsStillGiveFinitePoints)
{
    std::vector<CBezierNode> out;
    CCurveFitter().FitBezierSegments({{5, 5}, {5, 5}, {5, 5}, {5, 5}}, out, 100, 1.0);
    ASSERT_FALSE(out.empty());
    for (const CBezierNode& node : out) {
        EXPECT_TRUE(std::isfinite(node.x));
        EXPECT_TRUE(std::isfinite(node.y));
    }
}

TEST(CurveFitter, NearestPointClampsToTheEnds)
{
    const CPoint2D control[4]{{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    double t = 0.5;
    EXPECT_EQ(CCurveFitter().NearestCurvePoint(control, {50, -5}, &t), CPoint2D(30, 0));
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(CCurveFitter().NearestCurvePoint(control, {-20, -5}, &t), CPoint2D(0, 0));
    EXPECT_EQ(t, 0.0);
    const CPoint2D middle = CCurveFitter().NearestCurvePoint(control, {15, 20}, &t);
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_NEAR(middle.x, 15.0, 1e-9);
}

} // namespace
} // namespace corvantia::interpreter
