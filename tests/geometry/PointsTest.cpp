/*
 * Pins down the arithmetic of the plane and space vector types, mostly at the values where
 * rounding or division could go wrong. Many checks compare exactly rather than within a tolerance,
 * so a change that merely reorders floating-point operations can fail them. Zero vectors,
 * zero-length segments and right-angle turns each have an expected result of their own.
 */
#include "geometry/points/PointKinds.h"
#include "geometry/points/Vector3.h"
#include "geometry/points/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvantia;

TEST(Points, PackedWordGivesUnsignedHalves)
{
    // The low half becomes x and the high half y. Read as a signed half, 0xFFFF would give -1
    // instead of 65535.
    const CPoint2D p(std::uint32_t{0xFFFF0001u});
    EXPECT_EQ(p, CPoint2D(1, 65535));
}

TEST(Points, WholeUnitsRoundHalfUp)
{
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(CPoint2D(2.5, -2.5).GetPoint(), (IntPoint{3, -2}));
    EXPECT_EQ(CPoint2D(-2.7, 1.49).GetPoint(), (IntPoint{-3, 1}));
}

TEST(Points, ArithmeticAndRotation)
{
    CPoint2D a(1, 2);
    // Offset moves the point itself as well as returning the result, which the next check
    // confirms.
    EXPECT_EQ(a.Offset({3, 4}), CPoint2D(4, 6));
    EXPECT_EQ(a, CPoint2D(4, 6));
    EXPECT_EQ(2.0 * a, CPoint2D(8, 12));
    EXPECT_DOUBLE_EQ(CPoint2D(0, 0).Distance({3, 4}), 5.0);
    const CPoint2D turned = CPoint2D(1, 0).Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(turned.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15);
}

TEST(Points, TurnsByWholeRightAnglesAreExact)
{
    // A side turned by a right angle must come out exactly level or upright, whether the angle was written as a
    // multiple of pi or came back from the direction of a vector that pi's rounding leaves a hair off the axis.
    constexpr double kPi = std::numbers::pi;
    struct Case {
        double angle;
        CPoint2D turned; // (300, 500) turned
    };
    const Case cases[] = {
        {kPi / 2, {-500, 300}},
        {std::atan2(1.0, std::cos(kPi / 2)), {-500, 300}},
        {std::atan2(std::cos(kPi / 2), 1.0), {300, 500}},
        {kPi, {-300, -500}},
        {1.5 * kPi, {500, -300}},
        {-kPi / 2, {500, -300}},
        {2 * kPi, {300, 500}},
        {-3 * kPi, {-300, -500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(CPoint2D(300, 500).Rotate(c.angle), c.turned);
        const Vector2 v = Vector2(300, 500).RotatedCopy(c.angle);
        EXPECT_EQ(v.ToPoint(), c.turned);
    }
    // Any other angle turns by its own sine and cosine.
    for (const double angle : {kPi / 6, kPi / 4, 3 * kPi / 4, kPi / 2 + 1e-12, 1e-9}) {
        // The angles 1e-9 and pi / 2 + 1e-12 limit how close to a right angle a turn may be before
        // it is treated as exact.
        SCOPED_TRACE(angle);
        const CPoint2D p(300, 500);
        EXPECT_EQ(p.Rotate(angle),
            CPoint2D(p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)));
    }
}

TEST(Points, ZeroVectorsAreLeftAlone)
{
    CPoint2D zero;
    EXPECT_EQ(NormalizeVector(zero), CPoint2D());
    EXPECT_EQ(ScaleToLength(zero, 5.0), CPoint2D());
    CPoint2D v(3, 4);
    EXPECT_EQ(ScaleToLength(v, 10.0), CPoint2D(6, 8));
    EXPECT_EQ(ProjectVector({1, 1}, {0, 0}), CPoint2D());
}

TEST(Points, SpaceVectorsNormalizeExceptTheZeroVector)
{
    Vector3 v{3, 0, 4};
    v.Normalize();
    EXPECT_EQ(v, (Vector3{0.6, 0, 0.8}));
    Vector3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3{});
}

TEST(Points, NearestPointOfSegment)
{
    struct Case {
        CPoint2D p;
        CPoint2D nearest;
        double distance;
    };
    const CPoint2D a(0, 0), b(10, 0);
    // The foot of the perpendicular is held within the segment: (15, 3) would project to x = 15,
    // so b is nearest, at a distance of the square root of 34.
    for (const Case& c :
        {Case{{15, 3}, b, std::hypot(5, 3)}, Case{{-4, 3}, a, 5.0}, Case{{0, 7}, a, 7.0}, Case{{4, -2}, {4, 0}, 2.0}}) {
        CPoint2D nearest;
        EXPECT_DOUBLE_EQ(PointToSegmentDistance(a, b, c.p, nearest), c.distance);
        EXPECT_EQ(nearest, c.nearest);
    }
    CPoint2D nearest;
    // A segment of no length acts as a single point, giving 5 for the 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(PointToSegmentDistance(a, a, {3, 4}, nearest), 5.0);
    EXPECT_EQ(nearest, a);
}

TEST(Points, AnglesOfParallelAndOppositeVectorsAreExact)
{
    const Vector2 u(0.1, 0.7);
    EXPECT_EQ(u.AngleTo(Vector2(0.3, 2.1)), 0.0);
    EXPECT_EQ(u.AngleTo(Vector2(-0.3, -2.1)), std::numbers::pi);
    // The conversion to degrees divides by 3.141592654 rather than by full pi, so a right angle
    // comes out slightly below 90.
    EXPECT_DOUBLE_EQ(Vector2(1, 0).AngleDegrees(Vector2(0, 1)), 90.0 * std::numbers::pi / 3.141592654);
}

TEST(Points, CornerGroup)
{
    // A kind in the group is returned as its own number and one outside it gives 0. The 0x10000
    // bit is stripped first, so 0x10000 + 52 answers 52.
    EXPECT_EQ(IsPointKindGroupA(3), 0);
    EXPECT_EQ(IsPointKindGroupA(46), 0);
    EXPECT_EQ(IsPointKindGroupA(30), 30);
    EXPECT_EQ(IsPointKindGroupA(0x10000 + 52), 52);
}
