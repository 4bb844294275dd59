#include "tools/geometry/PlaneGeometry.h"
#include "tools/geometry/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace corvantia::tools;

namespace {

TEST(PlaneGeometry, VertexAngleOfPointsOnOneLine)
{
    // P2 between P1 and P3: a half turn as atan2 gives it; P1 and P3 on one side of P2: 0.
    EXPECT_NEAR(std::fabs(VertexAngle({0, 0}, {5, 0}, {10, 0})), M_PI, 1e-12);
    EXPECT_NEAR(std::fabs(VertexAngle({0, 3}, {0, 0}, {0, -7})), M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(VertexAngle({0, 0}, {5, 0}, {2, 0}), 0.0);
    EXPECT_DOUBLE_EQ(VertexAngle({0, 0}, {0, 0}, {2, 3}), 0.0);
    EXPECT_NEAR(VertexAngle({1, 0}, {0, 0}, {0, 1}), -M_PI / 2, 1e-12);
    EXPECT_NEAR(VertexAngle({0, 1}, {0, 0}, {1, 0}), M_PI / 2, 1e-12);
}

TEST(PlaneGeometry, AngleComparisons)
{
    EXPECT_NEAR(NormalizeAngle(4.0), 4.0 - kFullTurn, 1e-12);
    EXPECT_NEAR(NormalizeAngle(-4.0), -4.0 + kFullTurn, 1e-12);
    EXPECT_EQ(NormalizeAngle(3.0), 3.0);
    EXPECT_EQ(AnglesClose(3.1, -3.1, 0.1), 1);
    EXPECT_EQ(AnglesClose(0.0, 0.2, 0.1), 0);
    EXPECT_EQ(DirectionsParallel(0.0, 3.1, 0.05), 1);
    EXPECT_EQ(DirectionsParallel(0.0, 1.5, 0.05), 0);
    struct Case {
        double a, b, factor;
        int alike;
    };
    for (const Case& c : {Case{10, 10, 0, 1}, Case{-15, 10, 1.5, 1}, Case{15.1, 10, 1.5, 0}, Case{6.7, 10, 1.5, 1},
             Case{6.6, 10, 1.5, 0}})
        EXPECT_EQ(LengthsAlike(c.a, c.b, c.factor), c.alike) << c.a << " " << c.b;
    EXPECT_EQ(MagnitudesAlike(2.0, 1.0), 1);
    EXPECT_EQ(MagnitudesAlike(2.1, 1.0), 0);
    EXPECT_EQ(MagnitudesAlike(1.0, 0.0), 0);
}

TEST(PlaneGeometry, OrientationAndDistance)
{
    EXPECT_EQ(TriangleOrientation(PlanePoint{0, 0}, PlanePoint{10, 0}, PlanePoint{0, 10}), 1);
    EXPECT_EQ(TriangleOrientation(IntPoint{0, 0}, IntPoint{0, 10}, IntPoint{10, 0}), -1);
    EXPECT_EQ(TriangleOrientation(FloatPoint{0, 0}, FloatPoint{5, 5}, FloatPoint{10, 10}), 0);
    EXPECT_DOUBLE_EQ(PointLineDistance(PlanePoint{3, 4}, PlanePoint{0, 0}, PlanePoint{10, 0}), 4.0);
    EXPECT_DOUBLE_EQ(PointLineDistance(IntPoint{3, 4}, IntPoint{0, 0}, IntPoint{0, 0}), 5.0);
}

TEST(PlaneGeometry, LineIntersection)
{
    PlanePoint at;
    EXPECT_EQ(LineIntersection({1, 0}, {1, 5}, {3, 0}, {3, 5}, at), -1) << "two vertical lines";
    ASSERT_EQ(LineIntersection({2, -5}, {2, 5}, {-4, 3}, {9, 3}, at), 0);
    EXPECT_NEAR(at.x, 2.0, 1e-12);
    EXPECT_NEAR(at.y, 3.0, 1e-12);
    ASSERT_EQ(LineIntersection({-4, 3}, {9, 3}, {2, -5}, {2, 5}, at), 0);
    EXPECT_NEAR(at.x, 2.0, 1e-12);
    EXPECT_NEAR(at.y, 3.0, 1e-12);
    EXPECT_EQ(LineIntersection({0, 0}, {4, 2}, {0, 1}, {4, 3}, at), -1) << "parallel lines";
    EXPECT_EQ(LineIntersection({1, 1}, {1, 1}, {0, 1}, {4, 3}, at), -1) << "a line of one point";
    ASSERT_EQ(LineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, at), 0);
    EXPECT_NEAR(at.x, 5.0, 1e-12);
    EXPECT_NEAR(at.y, 5.0, 1e-12);
}

TEST(PlaneGeometry, SegmentCrossings)
{
    EXPECT_EQ(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}), 1);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {4, 4}, {0, 10}, {10, 0}), 0);
    EXPECT_EQ(PointInBox({0, 0}, {10.0000005, 5}, {10, 10}), 1);
    EXPECT_EQ(PointInBox({0, 0}, {10.00001, 5}, {10, 10}), 0);
    IntPoint at;
    ASSERT_EQ(SegmentsCross({0, 0}, {3, 3}, {0, 3}, {3, 0}, &at), 1);
    EXPECT_EQ(at, (IntPoint{2, 2})) << "1.5 rounds up";
    EXPECT_EQ(SegmentsCross({0, 0}, {1, 1}, {0, 3}, {3, 0}), 0);
}

struct InsideCase {
    IntPoint point;
    int inside;
};

TEST(PlaneGeometry, PointInPolygonCountsVerticesByTheirNeighbours)
{
    // A square and a diamond whose side vertices lie on rays through the test points.
    const std::vector<IntPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<IntPoint> diamond{{10, 0}, {20, 10}, {10, 20}, {0, 10}, {10, 0}};
    const IntBox squareBox{0, 10, 10, 0};
    for (const InsideCase& c :
        {InsideCase{{5, 5}, 1}, InsideCase{{15, 5}, 0}, InsideCase{{-5, 5}, 0}, InsideCase{{5, 15}, 0}})
        EXPECT_EQ(PointInPolygon(square, 4, c.point, squareBox, true), c.inside) << c.point.x << "," << c.point.y;
    // The ray from (30, 20) touches only the top vertex, whose neighbours both lie below it: outside.
    EXPECT_EQ(PointInPolygon(diamond, 4, {30, 20}, {}, false), 0);
    // The ray from (30, 10) passes through the right and left vertices, where the outline goes on across.
    EXPECT_EQ(PointInPolygon(diamond, 4, {30, 10}, {}, false), 0);
    EXPECT_EQ(PointInPolygon(diamond, 4, {15, 10}, {}, false), 1);
    EXPECT_EQ(PointInPolygon(diamond, 4, {10, 10}, {}, false), 1);
    // The box switch rejects a point outside the box before any edge is looked at.
    EXPECT_EQ(PointInPolygon(diamond, 4, {15, 10}, IntBox{0, 5, 5, 0}, true), 0);
}

TEST(PlaneGeometry, PointInPolygonIgnoresEdgesLeftOfTheRayEnd)
{
    const std::vector<IntPoint> farLeft{{-40000, 0}, {-33000, 0}, {-33000, 10}, {-40000, 10}, {-40000, 0}};
    EXPECT_EQ(PointInPolygon(farLeft, 4, {0, 5}, {}, false), 0);
}

TEST(PlaneGeometry, AngleBetweenSegments)
{
    // Same direction gives a half turn, opposite directions 0, also where a zero component was replaced.
    EXPECT_NEAR(AngleBetweenSegments({0, 0}, {10, 5}, {3, 3}, {13, 8}), kHalfTurn, 1e-9);
    EXPECT_NEAR(AngleBetweenSegments({0, 0}, {10, 5}, {13, 8}, {3, 3}), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(AngleBetweenSegments({0, 0}, {10, 0}, {0, 5}, {10, 5})), kHalfTurn, 1e-9);
    EXPECT_NEAR(AngleBetweenSegments({0, 0}, {10, 0}, {10, 5}, {0, 5}), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(AngleBetweenSegments({0, 0}, {0, 10}, {4, 0}, {4, 10})), kHalfTurn, 1e-9);
    EXPECT_EQ(AngleBetweenSegments({1, 1}, {1, 1}, {0, 0}, {4, 10}), 0.0);
}

TEST(PlaneGeometry, DirectionChangeTakesDirectionsInOneFullTurn)
{
    EXPECT_NEAR(DirectionChange({0, 0}, {10, 0}, {10, 0}, {10, -10}), 3 * M_PI / 2, 1e-8);
    EXPECT_EQ(DirectionChange({0, 0}, {0, 0}, {10, 0}, {10, -10}), 0.0);
}

TEST(PlaneGeometry, Transforms)
{
    double x = 10, y = 0;
    RotateAbout(x, y, {0, 0}, M_PI / 2);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 10.0, 1e-12);
    x = 3, y = 4;
    ScaleAbout(x, y, {1, 1}, 2, 3, 1);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 10.0);
    ScaleAbout(x, y, {1, 1}, 1e-11, 2, 0);
    EXPECT_EQ(x, 1.0) << "a tiny factor counts as 0";
    ScaleAbout(x, y, {1, 1}, 5, 5, 7);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 10.0);

    float fx = 7, fy = 3;
    TransformPoint(fx, fy, {5, 5}, 0.0, 1.0, 1.0, true, true);
    EXPECT_EQ(fx, 3.0f) << "both mirrors reflect through the centre";
    EXPECT_EQ(fy, 7.0f);
    fx = 5, fy = 0;
    TransformPoint(fx, fy, {0, 0}, M_PI, 2.0, 2.0, false, false);
    EXPECT_FLOAT_EQ(fx, -10.0f);
    EXPECT_EQ(fy, float(SnapTiny(10.0 * std::sin(M_PI))));
}

TEST(PlaneGeometry, MoveTowards)
{
    float x = 0, y = 0;
    MoveTowards(x, y, {3, 4}, 5.0, true);
    EXPECT_EQ(x, 0.0f) << "a distance equal to the gap with the limit set";
    MoveTowards(x, y, {3, 4}, 5.0, false);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
    x = 0, y = 0;
    MoveTowards(x, y, {3, 4}, -5.0, false);
    EXPECT_FLOAT_EQ(x, -3.0f);
    EXPECT_FLOAT_EQ(y, -4.0f);
}

TEST(PlaneGeometry, OrientRungsTurnsRungsLyingTheWrongWay)
{
    std::vector<Rung> rungs{{0, 0, 0, 10, 1, 0, 0}, {5, 0, 5, 10, 0, 0, 0}, {10, 10, 10, 0, 0, 1, 0}};
    EXPECT_EQ(OrientRungs(std::span<Rung>(rungs).first(1)), 0);
    ASSERT_EQ(OrientRungs(rungs), 1);
    EXPECT_EQ(rungs[1].leftY, 0.0f) << "the second rung lay the right way";
    EXPECT_EQ(rungs[2].leftY, 0.0f);
    EXPECT_EQ(rungs[2].rightY, 10.0f);
    EXPECT_EQ(rungs[2].leftMark, 1) << "marks go with their ends";
    EXPECT_EQ(OrientRungs(rungs), 0);
}

TEST(PlaneGeometry, OffsetPolygonMovesCornersAlongTheirBisectors)
{
    std::vector<float> square{0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
    ASSERT_EQ(OffsetPolygon(square, 5, 1.0), 1);
    const double step = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(square[2], 10 + step, 1e-5);
    EXPECT_NEAR(square[3], -step, 1e-5);
    std::vector<float> shrunk{0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
    ASSERT_EQ(OffsetPolygon(shrunk, 5, -1.0), 1);
    EXPECT_NEAR(shrunk[4], 10 - step, 1e-5);
    EXPECT_NEAR(shrunk[5], 10 - step, 1e-5);
    std::vector<float> repeated{0, 0, 0, 0, 10, 0, 10, 10, 0, 0};
    ASSERT_EQ(OffsetPolygon(repeated, 5, 1.0), 1);
    EXPECT_EQ(repeated[2], 0.0f) << "a point whose predecessor coincides stays";
    EXPECT_EQ(repeated[3], 0.0f);
    std::vector<float> line{0, 0, 1, 1};
    EXPECT_EQ(OffsetPolygon(line, 2, 1.0), 0);
}

TEST(ScratchBuffer, AllocatesZeroedMemoryOnce)
{
    ScratchBuffer buffer;
    auto* first = buffer.As<int>();
    EXPECT_EQ(first, nullptr);
    int* table = reinterpret_cast<int*>(buffer.Allocate(16 * sizeof(int)));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(table[i], 0);
    table[3] = 7;
    EXPECT_EQ(buffer.Allocate(64), reinterpret_cast<std::byte*>(table));
    EXPECT_EQ(buffer.As<int>()[3], 7);
    buffer.Release();
    EXPECT_EQ(buffer.Data(), nullptr);
}

} // namespace
