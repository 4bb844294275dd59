#include "fillengine/transform/SGCurve.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvantia {
namespace {

TEST(SGCurve, AResetCurveIsBuiltAfresh)
{
    CSGCurve curve;
    curve.SetPoints({{100, 100}, {200, 100}, {200, 300}});
    curve.Reset();
    curve.AddPoint(1, 0, 0, 1.0);
    curve.AddPoint(0, 3, 4, 2.0);
    EXPECT_EQ(curve.pointCount, 2);
    EXPECT_EQ(curve.TotalLength(), 5.0);
    CPoint2D p;
    curve.PointAtLength(p, 2.5);
    EXPECT_EQ(p, CPoint2D(1.5, 2));
    curve.PointAtX(p, 3);
    EXPECT_EQ(p, CPoint2D(3, 4));
}

TEST(SGCurve, SearchesAndPointsAlongTheCurve)
{
    CSGCurve single;
    single.SetPoints({{5, 5}});
    EXPECT_EQ(single.FindIndexByLength(-1, 3.0), -1);
    CPoint2D p;
    single.PointAtLength(p, 100);
    EXPECT_EQ(p, CPoint2D(5, 5));

    CSGCurve coincident;
    coincident.SetPoints({{2, 2}, {2, 2}});
    coincident.PointAtLength(p, 0.0);
    EXPECT_EQ(p, CPoint2D(2, 2));

    CSGCurve line;
    line.SetPoints({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    EXPECT_EQ(line.TotalLength(), 30.0);
    EXPECT_EQ(line.breakCount, 2);
    line.PointAtLength(p, 15);
    EXPECT_EQ(p, CPoint2D(10, 5));
    line.PointAtLength(p, 35); // beyond the end it runs on along the last segment
    EXPECT_EQ(p, CPoint2D(25, 10));
    line.PointAtLength(p, -4); // from scratch, below the start gives the first point's segment
    EXPECT_EQ(p, CPoint2D(-4, 0));
    // Walking back from a hint of 1 answers segment 0 at once, so a negative length extrapolates backwards.
    EXPECT_EQ(line.FindIndexByLength(1, -2.0), 0);

    CSGCurve falling;
    falling.SetPoints({{30, 0}, {20, 1}, {10, 2}, {0, 3}});
    falling.PointAtX(p, 15);
    EXPECT_DOUBLE_EQ(p.y, 1.5);
    falling.PointAtX(p, 25);
    EXPECT_DOUBLE_EQ(p.y, 0.5);

    CSGCurve empty;
    EXPECT_THROW(empty.FindIndexByLength(-1, 0), std::invalid_argument);
    EXPECT_THROW(empty.AddBreakAtEnd(), std::invalid_argument);
}

TEST(SGCurve, ValuesMarksAndChordSteps)
{
    CSGCurve curve;
    curve.AddPoint(1, 0, 0, 10.0);
    curve.AddPoint(0, 10, 0, 20.0);
    curve.AddBreakAtEnd();
    curve.AddBreakAtEnd();
    EXPECT_EQ(curve.breakCount, 2);
    CPoint2D p;
    curve.PointAtLength(p, 2.5);
    EXPECT_DOUBLE_EQ(curve.value, 12.5);
    EXPECT_EQ(curve.scale, 1.0);

    // Close to the end both steps shrink to what is left; with less than 1 left the end itself is taken.
    CSGCurve straight;
    straight.SetPoints({{0, 0}, {100, 0}});
    double length = 0.0;
    straight.FindChordStep(p, length, CPoint2D(0, 0), 0.0, 10.0, 40.0, 1.0, 100.0);
    EXPECT_DOUBLE_EQ(length, 40.0);
    EXPECT_EQ(p, CPoint2D(40, 0));
    straight.FindChordStep(p, length, CPoint2D(99.5, 0), 99.5, 10.0, 40.0, 1.0, 100.0);
    EXPECT_DOUBLE_EQ(length, 100.0);
    EXPECT_EQ(p, CPoint2D(100, 0));

    // Around a corner the chord may not stray from the curve by more than the tolerance.
    CSGCurve corner;
    corner.SetPoints({{0, 0}, {50, 0}, {50, 50}});
    corner.FindChordStep(p, length, CPoint2D(0, 0), 0.0, 10.0, 80.0, 1.0, 100.0);
    EXPECT_LT(length, 80.0);
    EXPECT_GE(length, 10.0);
}

} // namespace
} // namespace corvantia
