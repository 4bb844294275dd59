/*
 * Checks the cubic Bezier routines against one another and against brute-force sampling, so that
 * an error in one shows up as a disagreement with another. Evaluation comes first, because the
 * later tests use CubicPointAt as their reference for splitting, nearest points, sub-curves and
 * flattening. The fitted chains hold corner, handle, handle, corner, and are judged by the
 * distance of points to the chain, not by the handle positions. The S-shaped curve kS is shared by
 * most cases and is never changed.
 */
#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/BezierFit.h"
#include "geometry/points/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace corvantia;

namespace {

// Symmetric about (50, 0), which is also its point at t = 0.5: x = (3*30 + 3*70 + 100) / 8 = 50, y
// = (3*60 - 3*60) / 8 = 0.
const CubicBezier kS{CPoint2D(0, 0), CPoint2D(30, 60), CPoint2D(70, -60), CPoint2D(100, 0)};

/// Distance from p to a chain of cubics given as corner, handle, handle, corner, ... by dense sampling.
double DistanceToChain(const std::vector<TypedPoint>& chain, const CPoint2D& p)
{
    // A chain of fewer than four points has no cubic and returns this start value, so a comparison
    // with an error bound fails.
    double best = 1e300;
    // Steps by three because neighbouring cubics share a corner: seven points give cubics at 0 and
    // 3. Adding to i, not subtracting from size(), keeps the unsigned arithmetic from wrapping on
    // a short chain.
    for (std::size_t i = 0; i + 3 < chain.size(); i += 3) {
        const CubicBezier cubic{chain[i].point, chain[i + 1].point, chain[i + 2].point, chain[i + 3].point};
        best = std::min(best, p.Distance(NearestPointOnCubic(p, cubic, nullptr)));
    }
    return best;
}

std::vector<CPoint2D> Wave(int count)
{
    std::vector<CPoint2D> points;
    // Samples lie 4 apart in x, starting at (0, 20); 150 of them end at x = 596.
    for (int i = 0; i < count; ++i)
        points.push_back({i * 4.0, 80.0 * std::sin(i * 0.09) + 20.0 * std::cos(i * 0.31)});
    return points;
}

} // namespace

TEST(Bezier, EvaluationSubdivisionAndSplitAgree)
{
    for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        const CPoint2D p = CubicPointAt(kS, t);
        const CPoint2D q = EvaluateBezier(3, kS.data(), t);
        EXPECT_NEAR(p.x, q.x, 1e-12);
        EXPECT_NEAR(p.y, q.y, 1e-12);
    }
    CubicBezier before, after;
    // The first part comes back running from the split point to the start, so both parts begin at
    // the split point and end at an end of the curve.
    SplitCubic(kS, 0.3, before, after);
    EXPECT_EQ(before[3], kS[0]);
    EXPECT_EQ(after[3], kS[3]);
    EXPECT_EQ(before[0], after[0]);
    // The second part covers 0.3 to 1, so its middle is 0.3 + 0.5 * 0.7 = 0.65 of the whole.
    const CPoint2D inAfter = CubicPointAt(after, 0.5);
    const CPoint2D onCurve = CubicPointAt(kS, 0.65);
    EXPECT_NEAR(inAfter.Distance(onCurve), 0.0, 1e-12);
    const CPoint2D inBefore = CubicPointAt(before, 0.5); // reversed: parameter 0.15 of the whole
    EXPECT_NEAR(inBefore.Distance(CubicPointAt(kS, 0.15)), 0.0, 1e-12);
}

TEST(Bezier, NearestPointMatchesADenseSearch)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-50.0, 150.0);
    for (int i = 0; i < 200; ++i) {
        const CPoint2D p(coordinate(random), coordinate(random));
        double t = -1;
        const CPoint2D nearest = NearestPointOnCubic(p, kS, &t);
        // Sampling can only overestimate the true distance, so the dense result is an upper
        // estimate that the search has to match closely.
        double dense = 1e300;
        for (int k = 0; k <= 20000; ++k)
            dense = std::min(dense, p.Distance(CubicPointAt(kS, k / 20000.0)));
        EXPECT_NEAR(p.Distance(nearest), dense, 1e-3) << p.x << "," << p.y;
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
    }
    // The point lies past the end in the direction of travel, so the parameter must be exactly 1,
    // not a value that merely approaches it.
    double t = -1;
    NearestPointOnCubic(kS[3] + CPoint2D(5, 0), kS, &t);
    EXPECT_EQ(t, 1.0);
}

TEST(Bezier, FittingKeepsEveryPointWithinTheErrorBound)
{
    const CBezierApprox fitter;
    for (const auto& [divisor, tolerance] : {std::pair{10, 0.5}, std::pair{100, 1.0}, std::pair{10, 3.0}}) {
        const std::vector<CPoint2D> points = Wave(150);
        std::vector<TypedPoint> out;
        fitter.FitPointArray(points, out, divisor, tolerance);
        // The three cases allow 0.5 * 100 / 10 = 5, then 1, then 30; the bound never drops below
        // 1.
        const double bound = std::max(tolerance * 100.0 / divisor, 1.0);
        // A chain of n cubics with shared corners has 3n + 1 points.
        ASSERT_EQ((out.size() - 1) % 3, 0u);
        EXPECT_EQ(out.front().point, points.front());
        EXPECT_EQ(out.back().point, points.back());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].type, i % 3 == 0 ? PointKind::Corner : PointKind::BezierHandle);
        for (const CPoint2D& p : points)
            EXPECT_LE(DistanceToChain(out, p), bound);
    }
}

TEST(Bezier, DegenerateFits)
{
    // Two points: handles on the tangents at a third of the chord.
    const std::vector<CPoint2D> two{{0, 0}, {30, 0}};
    std::vector<TypedPoint> out;
    // The chord is 30 long, so each handle is 10 from its own end: (0, 0) + 10 * (0, 1), and (30,
    // 0) + 10 * (0, -1).
    FitCubicRange(two, 0, 1, {0, 1}, {0, -1}, 1.0, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].point, CPoint2D(0, 10));
    EXPECT_EQ(out[2].point, CPoint2D(30, -10));

    // Three evenly spaced collinear points: a singular system, handles at a third of the chord.
    const std::vector<CPoint2D> line{{0, 0}, {15, 0}, {30, 0}};
    // Emptied so that the size check below counts the points of this fit alone.
    out.clear();
    FitCubicCurve(line, 1.0, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[1].point.x, 10, 1e-9);
    EXPECT_NEAR(out[2].point.x, 20, 1e-9);
}

TEST(Bezier, SubCurveFollowsTheOrderOfItsPoints)
{
    const CBezierApprox fitter;
    const CPoint2D a = CubicPointAt(kS, 0.2);
    const CPoint2D b = CubicPointAt(kS, 0.7);
    for (bool reversed : {false, true}) {
        CubicBezier piece;
        // Only points are passed in, so their parameters must be recovered from the curve, and
        // their order decides the direction of the piece.
        EXPECT_EQ(fitter.ExtractSubCurve(kS, reversed ? b : a, reversed ? a : b, piece), 1);
        const CPoint2D from = reversed ? b : a;
        EXPECT_NEAR(piece[0].Distance(from), 0, 1e-6);
        for (double s : {0.25, 0.5, 0.75}) {
            // A part of a cubic runs evenly through the parameter range of the whole: s = 0.25 is
            // 0.325 forwards and 0.575 backwards.
            const double t = reversed ? 0.7 - 0.5 * s : 0.2 + 0.5 * s;
            EXPECT_NEAR(CubicPointAt(piece, s).Distance(CubicPointAt(kS, t)), 0, 1e-6);
        }
    }
}

TEST(Bezier, FlatteningRefinesOnlyWhereItBends)
{
    std::vector<CPoint2D> out;
    FlattenCubic({0, 0}, {10, 0}, {20, 0}, {30, 0}, out, 400.0);
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    FlattenCubic(kS[0], kS[1], kS[2], kS[3], out, 16.0);
    EXPECT_GT(out.size(), 8u);
    // The flattened points are completed with both curve ends, otherwise the stretches next to the
    // ends would have no segment to be measured against.
    out.insert(out.begin(), kS[0]);
    out.push_back(kS[3]);
    // The type numbers in this chain play no part, since DistanceToChain reads only positions.
    for (const CPoint2D& p : out)
        EXPECT_LT(DistanceToChain({{kS[0], 2}, {kS[1], 46}, {kS[2], 46}, {kS[3], 2}}, p), 1e-6);
    // The polyline stays within about the flatness tolerance of the curve.
    for (int k = 0; k <= 1000; ++k) {
        const CPoint2D c = CubicPointAt(kS, k / 1000.0);
        double nearest = 1e300;
        for (std::size_t i = 1; i < out.size(); ++i) {
            CPoint2D foot;
            nearest = std::min(nearest, PointToSegmentDistance(out[i - 1], out[i], c, foot));
        }
        EXPECT_LT(nearest, 1.0);
    }
}
