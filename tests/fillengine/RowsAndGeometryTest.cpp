/*
 * Checks row spacing by width and the plane geometry helpers against small figures worked out by
 * hand. AutoDensityRows either looks up a spacing in its density list or turns samples along a
 * span into row positions, and BuildRows has to run before RowPosition is asked. The geometry
 * cases use shapes with simple results, such as 3-4-5 triangles, so many of them can be compared
 * exactly.
 */
#include "fillengine/params/StitchParams.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/rows/AutoDensityRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace corvantia {
namespace {

TEST(AutoDensityRows, SpacingFollowsTheTable)
{
    AutoDensityRows rows;
    CSGFillParams fill;
    fill.AutoDensityTable[11] = 50.0;
    rows.SetDensities(fill);
    EXPECT_EQ(rows.densities[0], 3.0);
    EXPECT_EQ(rows.densities[10], 1.5);

    rows.densities = {0.6, 5, 4.5, 4, 3.8, 3.6, 3.4, 3.2, 3, 3, 2.5};
    // An entry of 0.6 comes back as 1.0, so very small spacings are raised.
    EXPECT_EQ(rows.SpacingForWidth(5), 1.0);
    rows.densities[0] = 6.0;
    EXPECT_EQ(rows.SpacingForWidth(5), 6.0);
    // Entry 0 stands for width 10 and entry 1 for width 20, so 15 lies halfway: (6 + 5) / 2 = 5.5.
    // A width below 10 takes entry 0, and from 110 on entry 10 applies.
    EXPECT_EQ(rows.SpacingForWidth(15), 5.5);
    EXPECT_EQ(rows.SpacingForWidth(110), 2.5);
    EXPECT_EQ(rows.SpacingForWidth(500), 2.5);
}

TEST(AutoDensityRows, EqualSamplesLayRowsEvenlyInEitherDirection)
{
    for (auto [a, b] : {std::pair{10.0, 40.0}, std::pair{40.0, 10.0}}) {
        SCOPED_TRACE(a);
        AutoDensityRows rows;
        rows.samples = {4.0, 4.0, 4.0};
        const int count = rows.BuildRows(a, b);
        // Rows lie half a sample apart: a span of 30 with gaps of 2 has 15 gaps and so 16 rows.
        // From 40 to 10 the positions fall by 2 each.
        EXPECT_EQ(count, 16);
        for (int k = 0; k < count; ++k)
            EXPECT_NEAR(rows.RowPosition(k), a + k * (b - a) / (count - 1), 1e-9);
    }

    AutoDensityRows varying;
    varying.samples = {2.0, 8.0};
    const int count = varying.BuildRows(0, 100);
    // Stops the test here if there are too few rows, since the first and last gaps read below must
    // be different ones.
    ASSERT_GT(count, 3);
    const double firstGap = varying.RowPosition(1) - varying.RowPosition(0);
    const double lastGap = varying.RowPosition(count - 1) - varying.RowPosition(count - 2);
    EXPECT_LT(firstGap, lastGap);
    EXPECT_NEAR(varying.RowPosition(count - 1), 100.0, 1e-9);

    // A span of no length still holds one row.
    AutoDensityRows point;
    point.samples = {4.0};
    EXPECT_EQ(point.BuildRows(25, 25), 1);
}

TEST(PlaneGeometry, IntersectionsAnglesAndDistances)
{
    double s;
    double t;
    CPoint2D out;
    // Touching at an end counts: the first segment ends where the second begins.
    EXPECT_EQ(SegmentIntersection(s, t, out, 0, 0, 10, 0, 10, 0, 10, 10), 1);
    EXPECT_EQ(out, CPoint2D(10, 0));
    EXPECT_EQ(SegmentIntersection(s, t, out, 0, 0, 10, 0, 0, 1, 10, 1), 0);
    // For parallel segments s is set to the largest double, so it cannot pass for a fraction along
    // the segment.
    EXPECT_EQ(s, std::numeric_limits<double>::max());
    // The lines would cross at (5, 0), but the second segment only starts at y = 1.
    EXPECT_EQ(SegmentIntersection(s, t, out, 0, 0, 10, 0, 5, 1, 5, 8), 0);

    const CPoint2D p(0, 0), east(1, 0), north(0, 1), south(0, -1);
    EXPECT_NEAR(PointAngle(&p, &east, &north), std::numbers::pi / 2, 1e-12);
    // The turn is counted counterclockwise over the full circle, so south is 270 degrees from east
    // and not -90.
    EXPECT_NEAR(PointAngle(&p, &east, &south), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(AngleBetween(east, CPoint2D(-2, 0)), std::numbers::pi);
    EXPECT_NEAR(AngleBetween(east, CPoint2D(3, 3)), std::numbers::pi / 4, 1e-15);
    // A vector without length has no direction; the angle is then 0.
    EXPECT_EQ(AngleBetween(east, p), 0.0);

    const CPoint2D a(0, 0), b(10, 10);
    EXPECT_EQ(PointOnSegment(a, b, a, 1e-5), 1);
    EXPECT_EQ(PointOnSegment(a, b, b, 1e-5), 1);
    EXPECT_EQ(PointOnSegment(a, b, CPoint2D(5, 5), 1e-5), 1);
    EXPECT_EQ(PointOnSegment(a, b, CPoint2D(12, 12), 1e-5), 0);

    const CPoint2D o(0, 0), u(10, 0), v(0, 10);
    EXPECT_EQ(PointInTriangle(CPoint2D(2, 2), o, u, v), 1);
    EXPECT_EQ(PointInTriangle(CPoint2D(5, 0), o, u, v), 1);
    // Edges are not treated alike: (5, 0) on the bottom edge counts as inside, (5, 5) on the
    // slanted one does not.
    EXPECT_EQ(PointInTriangle(CPoint2D(5, 5), o, u, v), 0);
    EXPECT_EQ(PointInTriangle(CPoint2D(1, 1), o, u, CPoint2D(20, 0)), 0);

    // Nearest points on a segment: the foot inside it, an end beyond it, the start of one without length.
    const CPoint2D from(0, 0), to(10, 0);
    EXPECT_EQ(NearestFractionOnSegment(from, to, CPoint2D(4, 3)), 0.4);
    EXPECT_EQ(DistanceFromSegment(from, to, CPoint2D(4, 3)), 3.0);
    EXPECT_EQ(NearestFractionOnSegment(from, to, CPoint2D(-6, 8)), 0.0);
    // The foot would lie before the start, so the distance is taken to (0, 0): the root of 36 + 64
    // is 10.
    EXPECT_EQ(DistanceFromSegment(from, to, CPoint2D(-6, 8)), 10.0);
    EXPECT_EQ(NearestFractionOnSegment(from, to, CPoint2D(13, 4)), 1.0);
    EXPECT_EQ(DistanceFromSegment(from, to, CPoint2D(13, 4)), 5.0);
    EXPECT_EQ(NearestFractionOnSegment(to, to, CPoint2D(13, 4)), 0.0);
    EXPECT_EQ(DistanceFromSegment(to, to, CPoint2D(13, 4)), 5.0);

    CPoint2D first, second;
    EXPECT_EQ(SegmentDistance(CPoint2D(0, 0), CPoint2D(10, 10), CPoint2D(0, 10), CPoint2D(10, 0), first, second), 0.0);
    EXPECT_EQ(first, CPoint2D(5, 5));
    EXPECT_EQ(SegmentDistance(CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(0, 3), CPoint2D(10, 3), first, second), 3.0);
    // These segments are 3 apart along their whole length; of the equally near pairs, the two
    // starts are reported.
    EXPECT_EQ(first, CPoint2D(0, 0));
    EXPECT_EQ(second, CPoint2D(0, 3));
}

} // namespace
} // namespace corvantia
