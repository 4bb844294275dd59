/*
 * Runs OffsetPolyline on small hand-made polylines and checks the positions, the point count and
 * the kind of the points afterwards. The function changes the array it is given, so each case
 * builds its own with Line, and ExpectPoint compares position and kind together. Throughout,
 * points that go in with type 0 come out as kind 6 and points with type 3 as kind 2, except where
 * the distance is not a number.
 */
#include "objects/columns/PolylineOffset.h"
#include "geometry/points/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace corvantia {
namespace {

DigitizePtArray Line(std::initializer_list<CPoint2D> points, int type = 0)
{
    DigitizePtArray line;
    for (const CPoint2D& p : points)
        line.emplace_back(p, type);
    return line;
}

void ExpectPoint(const DigitizePt& p, double x, double y, int type)
{
    EXPECT_NEAR(p.GetPoint().x, x, 1e-9);
    EXPECT_NEAR(p.GetPoint().y, y, 1e-9);
    EXPECT_EQ(p.GetKind(), type);
}

TEST(PolylineOffsetTest, StraightLinesMoveToTheLeftForPositiveDistances)
{
    struct Case {
        double distance;
        double y;
    };
    // The line runs along +x, so its left is +y: a distance of 10 gives y = 10 and -10 gives y =
    // -10.
    for (const Case& c : {Case{10.0, 10.0}, Case{-10.0, -10.0}}) {
        DigitizePtArray line = Line({{0, 0}, {100, 0}});
        OffsetPolyline(line, c.distance, false, true);
        ASSERT_EQ(line.size(), 2u);
        ExpectPoint(line[0], 0, c.y, 6);
        ExpectPoint(line[1], 100, c.y, 6);
    }
}

TEST(PolylineOffsetTest, CollinearRunKeepsEveryPointWhereverItLies)
{
    for (const CPoint2D origin : {CPoint2D(0, 0), CPoint2D(-3000, 2500)}) {
        DigitizePtArray line = Line({origin, origin + CPoint2D(50, 0), origin + CPoint2D(100, 0)});
        OffsetPolyline(line, 10.0, false, true);
        ASSERT_EQ(line.size(), 3u);
        for (int i = 0; i < 3; ++i)
            ExpectPoint(line[i], origin.x + 50.0 * i, origin.y + 10.0, 6);
    }
}

TEST(PolylineOffsetTest, ClosedSquareShrinksAlongItsBisectorsAndCollapsesToItsCentre)
{
    // The ring is closed by repeating its first point and runs anticlockwise, so a positive
    // distance, to the left, moves it inwards.
    const auto square = [] { return Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}); };
    DigitizePtArray inner = square();
    OffsetPolyline(inner, 10.0, false, true);
    ASSERT_EQ(inner.size(), 5u);
    ExpectPoint(inner[0], 10, 10, 6);
    ExpectPoint(inner[1], 90, 10, 6);
    ExpectPoint(inner[2], 90, 90, 6);
    ExpectPoint(inner[3], 10, 90, 6);
    ExpectPoint(inner[4], 10, 10, 6);
    // A corner moves along its bisector by distance / sin(half the angle): 10 / sin(45°) is about
    // 14.14, the length from (100, 100) to (90, 90).
    EXPECT_NEAR(std::hypot(inner[2].GetPoint().x - 100, inner[2].GetPoint().y - 100), 10 / std::sin(M_PI / 4), 1e-9);

    DigitizePtArray collapsed = square();
    // Opposite sides 100 apart meet at a distance of 50, so 60 goes beyond that and the five
    // points end as one.
    OffsetPolyline(collapsed, 60.0, false, true);
    ASSERT_EQ(collapsed.size(), 1u);
    ExpectPoint(collapsed[0], 40, 40, 6);
}

TEST(PolylineOffsetTest, CurvePointsKeepTheirNumberThroughMerges)
{
    // A tight zigzag whose inner corners merge while the offset runs.
    DigitizePtArray curve = Line({{0, 0}, {20, 4}, {40, 0}, {42, 3}, {60, 0}}, 3);
    OffsetPolyline(curve, 3.0, false, true);
    ASSERT_EQ(curve.size(), 5u);
    for (const DigitizePt& p : curve)
        EXPECT_EQ(p.GetKind(), 2);

    DigitizePtArray deep = Line({{0, 0}, {30, 0}, {31, 40}, {32, 0}, {60, 0}}, 3);
    OffsetPolyline(deep, -8.0, false, true);
    EXPECT_EQ(deep.size(), 5u);
}

TEST(PolylineOffsetTest, SharpVerticesAreHeldBackByTheSineFloor)
{
    // An open zigzag whose middle vertex turns by nearly a full reversal: sin(alpha) is about 0.05.
    const double half = std::asin(0.05);
    const CPoint2D tip(100, 0);
    const CPoint2D back(100 - 100 * std::cos(2 * half), 100 * std::sin(2 * half));
    DigitizePtArray line = Line({{0, 0}, tip, back});
    OffsetPolyline(line, -10.0, false, true);
    ASSERT_EQ(line.size(), 3u);
    // Without the floor the tip would move 10 / 0.05 = 200. The expected 100 equals 10 / 0.1, so
    // the sine is held at 0.1.
    EXPECT_NEAR(PointDistance(line[1].GetPoint(), tip), 100.0, 1e-6);
}

TEST(PolylineOffsetTest, ADistanceThatIsNotANumberLeavesThePolyline)
{
    DigitizePtArray square = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    OffsetPolyline(square, std::nan(""), false, true);
    ASSERT_EQ(square.size(), 5u);
    // Kind 0 shows that the points were not retyped either; an offset that ran would have left 6.
    ExpectPoint(square[2], 100, 100, 0);
}

TEST(PolylineOffsetTest, ZeroDistanceOnlyRetypes)
{
    DigitizePtArray line = Line({{0, 0}, {10, 0}, {20, 5}});
    // One point of type 3 between two of type 0 shows both retypings in a single call.
    line[1].SetType(3);
    OffsetPolyline(line, 0.0, false, true);
    ExpectPoint(line[0], 0, 0, 6);
    ExpectPoint(line[1], 10, 0, 2);
    ExpectPoint(line[2], 20, 5, 6);
}

} // namespace
} // namespace corvantia
