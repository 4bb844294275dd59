/*
 * Checks the geometry that turns digitised points into polylines, moves contours sideways and
 * finds circle centres. Small builders make the input arrays, and the point kind tells given
 * points from generated samples. The arc and spline cases share one convention: the output begins
 * with the first point and stops short of the last, which the caller has to add. Offsets are
 * signed by the direction of travel, so the sense of rotation decides whether a contour grows or
 * shrinks.
 */
#include "objects/core/OutlineGeometry.h"
#include "geometry/points/VectorMath.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace corvantia {
namespace {

// One kind serves the whole array. With the Corner default, given points stay distinguishable from
// samples in the output.
DigitizePtArray Points(std::initializer_list<CPoint2D> points, int kind = PointKind::Corner)
{
    DigitizePtArray out;
    for (const CPoint2D& p : points)
        out.emplace_back(p, kind);
    return out;
}

int CountKind(const DigitizePtArray& points, int kind)
{
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [kind](const DigitizePt& p) { return p.GetKind() == kind; }));
}

TEST(OutlineGeometry, ArcSamplesLieOnTheCircleAtTheStepLength)
{
    // A quarter circle of radius 50: each half is 39.27 long, the step 5, so 7 pieces and 6 inner points.
    const double h = 50.0 / std::sqrt(2.0);
    const DigitizePtArray arc = Points({{50, 0}, {h, h}, {0, 50}}, PointKind::ArcPoint);
    DigitizePtArray out;
    ArcPointsToPolyline(arc, out, 1.0, 1.0, false, false);
    // First point, six samples, middle point, six samples: 14 entries, without the end (0, 50).
    ASSERT_EQ(out.size(), 1u + 6u + 1u + 6u);
    EXPECT_EQ(CountKind(out, PointKind::ArcSample), 12);
    for (const DigitizePt& p : out)
        EXPECT_NEAR(std::hypot(p.GetPoint().x, p.GetPoint().y), 50.0, 1e-9);
    // Counter-clockwise travel: the angle grows along the output.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_GT(std::atan2(out[i].GetPoint().y, out[i].GetPoint().x),
            std::atan2(out[i - 1].GetPoint().y, out[i - 1].GetPoint().x));
}

TEST(OutlineGeometry, ArcFallsBackToStraightLinesAndLeavesTheLastPoint)
{
    DigitizePtArray out;
    // No circle passes through three points on one line, so the given points come out without
    // samples between them.
    ArcPointsToPolyline(Points({{0, 0}, {10, 0}, {20, 0}}), out, 1.0, 1.0, false, false);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].GetPoint(), CPoint2D(10, 0));

    // Four arc points: three arcs, the last point is the caller's.
    out.clear();
    ArcPointsToPolyline(Points({{50, 0}, {0, 50}, {-50, 0}, {0, -50}}), out, 1.0, 1.0, false, false);
    EXPECT_NE(out.back().GetPoint(), CPoint2D(0, -50));
    EXPECT_EQ(CountKind(out, PointKind::Corner), 3);
}

TEST(OutlineGeometry, SplineThroughTwoPointsIsTheirSegment)
{
    DigitizePtArray out;
    // The last argument is a squared length. Steps of up to 100 are allowed on a segment of 30, so
    // the limit cannot force extra samples here.
    SplinePointsToPolyline(Points({{0, 0}, {30, 0}}), out, 2, nullptr, 100.0 * 100.0);
    ASSERT_EQ(out.size(), 4u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].GetPoint().y, 0.0);
        if (i > 0) {
            EXPECT_GT(out[i].GetPoint().x, out[i - 1].GetPoint().x);
            EXPECT_LT(out[i].GetPoint().x, 30.0);
        }
    }
    EXPECT_EQ(out[0].GetKind(), PointKind::Corner);
    EXPECT_EQ(out[1].GetKind(), PointKind::CurveSample);
}

TEST(OutlineGeometry, SplinePassesThroughItsPointsAndMarksSelectedSpans)
{
    const DigitizePtArray points = Points({{0, 0}, {100, 100}, {200, 0}, {300, 100}});
    // One mark for each point, with only point 3 marked. The call empties the list, so a caller
    // that needs the marks later must keep a copy.
    std::vector<int> marks{0, 0, 0, 1};
    DigitizePtArray out;
    SplinePointsToPolyline(points, out, 4, &marks, 4.0);
    EXPECT_TRUE(marks.empty());
    int anchors = 0;
    for (const DigitizePt& p : out)
        for (const DigitizePt& q : points)
            anchors += p.GetPoint() == q.GetPoint();
    EXPECT_EQ(anchors, 3); // the last point is left to the caller
    EXPECT_EQ(out.front().GetKind(), PointKind::Corner); // span 0 sees points 0..2
    EXPECT_EQ(out.back().GetKind(), PointKind::CurveSample + 2000); // span 2 sees the marked point
    // Both sides are squared: the limit 4.0 means steps of at most 2.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_LE(SquaredLength(out[i].GetPoint() - out[i - 1].GetPoint()), 4.0);
}

TEST(OutlineGeometry, MirroredHandle)
{
    CPoint2D out[4];
    // The end handle is mirrored through the end point: 2 * (10, 0) - (12, 3) = (8, -3).
    MirroredHandleBezier({0, 0}, {1, 2}, {10, 0}, {12, 3}, out);
    EXPECT_EQ(out[2], CPoint2D(8, -3));
    EXPECT_EQ(out[3], CPoint2D(10, 0));
    EXPECT_EQ(out[1], CPoint2D(1, 2));
}

DigitizePtArray Square(double size)
{
    // Counter-clockwise with y up, and closed by repeating the first point: five entries for four
    // corners.
    return Points({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}});
}

void ExpectSquare(const DigitizePtArray& points, double lo, double hi)
{
    // A wrong count returns from this helper only; the calling test goes on.
    ASSERT_EQ(points.size(), 5u);
    for (const DigitizePt& p : points) {
        EXPECT_TRUE(std::fabs(p.GetPoint().x - lo) < 1e-9 || std::fabs(p.GetPoint().x - hi) < 1e-9) << p.GetPoint().x;
        EXPECT_TRUE(std::fabs(p.GetPoint().y - lo) < 1e-9 || std::fabs(p.GetPoint().y - hi) < 1e-9) << p.GetPoint().y;
        EXPECT_EQ(p.GetKind(), PointKind::Corner);
    }
}

TEST(OutlineGeometry, OffsetGrowsAndShrinksASquare)
{
    DigitizePtArray grown = Square(100);
    // The inside lies left of travel here, so -10 pushes the sides out from 0..100 to -10..110,
    // and +10 pulls them in to 10..90.
    OffsetContour(grown, -10, false);
    ExpectSquare(grown, -10, 110);

    DigitizePtArray shrunk = Square(100);
    OffsetContour(shrunk, 10, false);
    ExpectSquare(shrunk, 10, 90);
}

TEST(OutlineGeometry, OffsetCollapsesASquareIntoItsCentre)
{
    DigitizePtArray points = Square(100);
    // 60 is more than half the width, so opposite sides would pass each other. The points must
    // meet in the middle instead of forming an inverted square.
    OffsetContour(points, 60, false);
    ASSERT_FALSE(points.empty());
    for (const DigitizePt& p : points) {
        EXPECT_NEAR(p.GetPoint().x, 50.0, 1e-9);
        EXPECT_NEAR(p.GetPoint().y, 50.0, 1e-9);
    }
}

TEST(OutlineGeometry, OffsetOfAnOpenLineMovesItSideways)
{
    DigitizePtArray line = Points({{0, 0}, {50, 0}, {100, 0}});
    OffsetContour(line, 5, false);
    ASSERT_EQ(line.size(), 3u);
    for (const DigitizePt& p : line)
        EXPECT_NEAR(p.GetPoint().y, 5.0, 1e-9); // left of travel, y up
    DigitizePtArray same = Points({{0, 0}, {50, 0}});
    const DigitizePtArray before = same;
    OffsetContour(same, 0, false);
    EXPECT_EQ(same.size(), before.size());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGeometry, CircleCentresOfThreePoints)
{
    CPoint2D centre;
    ASSERT_TRUE(PointCircleCentre(centre, {0, 0}, {1, 1}, {2, 0}));
    EXPECT_NEAR(centre.x, 1.0, 1e-12);
    EXPECT_NEAR(centre.y, 0.0, 1e-12);
    EXPECT_FALSE(PointCircleCentre(centre, {0, 0}, {100, 0}, {200, 0.5}));

    IntPoint whole{7, 7};
    // The exact centre is (10.5, -0.5). Truncation goes towards zero, so y becomes 0 and not -1.
    ASSERT_TRUE(CondensedCircleCentre(whole, {0, 0}, {10, 10}, {21, 0}));
    EXPECT_EQ(whole.x, 10); // 10.5 truncated
    EXPECT_EQ(whole.y, 0);
    const IntPoint before = whole;
    // A turn that the finer test accepts is still too flat for the condensed one.
    EXPECT_FALSE(CondensedCircleCentre(whole, {0, 0}, {100, 3}, {200, 0}));
    EXPECT_EQ(whole, before);

    // The last two numbers are top and bottom. They arrive as 5 and 20 and are exchanged, so that
    // top is the larger.
    CRect2D rect(0, 10, 5, 20);
    OrderRectVertically(rect);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.bottom, 5);
}

TEST(OutlineGeometry, AppendDigitizePtKeepsThePositionAndTakesKindAndFlags)
{
    // The array starts with one entry, so finding the new point at index 1 shows that nothing was
    // overwritten.
    DigitizePtArray out(1);
    const DigitizePoint node(CPoint2D(12.5, -3.25), 52);
    AppendDigitizePt(out, node, 30, 0x2000u);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].GetPoint(), node.GetPoint());
    EXPECT_EQ(out[1].GetType(), 30);
    EXPECT_EQ(out[1].GetFlags(), 0x2000u);
}

} // namespace
} // namespace corvantia
