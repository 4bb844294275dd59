/*
 * Checks the geometry helpers behind outlines: signed ray crossings, inside tests under two fill
 * rules, a rectangle test and an outline checksum. The contour tests lay squares of known size
 * into one flat point array, so crossings can be worked out by hand. The checksum test edits one
 * point between calls and compares the results, and the last test takes the full inside test as
 * the reference for the binned one.
 */
#include "objects/vectors/OutlineTests.h"
#include "objects/vectors/VectorObject.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace corvantia {
namespace {

/// A closed square contour from (x0, y0) of the given side, counter-clockwise or clockwise.
void AppendSquare(DigitizePtArray& points, double x0, double y0, double side, bool counterClockwise)
{
    std::vector<CPoint2D> corners{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    // Swapping the second and fourth corners reverses the walk but keeps its start: up the left
    // side first instead of along the bottom.
    if (!counterClockwise)
        std::swap(corners[1], corners[3]);
    corners.push_back(corners.front());
    // The start kind on the first point is what separates the contours in the shared array.
    for (std::size_t i = 0; i < corners.size(); ++i)
        points.emplace_back(corners[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner);
}

TEST(OutlineTests, EdgeCrossingCountsRisingAndFallingEdgesAndIgnoresFlatOnes)
{
    // The expected signs fit a ray towards greater x: an edge rising across y = 5 counts +1, a
    // falling one -1.
    const CPoint2D p(0, 5);
    EXPECT_EQ(EdgeCrossing(p, {10, 0}, {10, 10}), 1);
    EXPECT_EQ(EdgeCrossing(p, {10, 10}, {10, 0}), -1);
    EXPECT_EQ(EdgeCrossing(p, {-10, 0}, {-10, 10}), 0) << "edge left of the point";
    EXPECT_EQ(EdgeCrossing(p, {10, 5}, {20, 5}), 0) << "flat edge on the ray";
    EXPECT_EQ(EdgeCrossing(p, {10, 6}, {10, 10}), 0) << "edge above the ray";
    // A vertex on the ray shared by a rising and a further rising edge counts once.
    EXPECT_EQ(EdgeCrossing(p, {10, 0}, {10, 5}) + EdgeCrossing(p, {10, 5}, {10, 10}), 1);
}

TEST(OutlineTests, HolesAreOutsideByTheirDirectionAndRule)
{
    const CPoint2D inHole(50, 50);
    const CPoint2D inRing(10, 50);
    for (const bool holeCounterClockwise : {false, true}) {
        DigitizePtArray points;
        AppendSquare(points, 0, 0, 100, true);
        AppendSquare(points, 30, 30, 40, holeCounterClockwise);
        SCOPED_TRACE(holeCounterClockwise ? "same direction" : "opposite direction");
        EXPECT_EQ(PointInContours(points, inHole, FillRule::kOddEven), 0);
        // Both squares surround (50, 50). Run the same way, their windings add to 2 and the point
        // is inside; run opposite ways, they cancel to 0.
        EXPECT_EQ(PointInContours(points, inHole, FillRule::kNonZero) != 0, holeCounterClockwise);
        EXPECT_NE(PointInContours(points, inRing, FillRule::kOddEven), 0);
        EXPECT_EQ(PointInContours(points, inHole, 7), 0) << "unknown rule";

        // The start values differ from the expected answers, so the checks prove that the query
        // wrote them.
        int contour = -2;
        double distance = 0;
        ContourQuery query;
        query.nearestContour = &contour;
        query.nearestDistance = &distance;
        PointInContours(points, inRing, FillRule::kOddEven, query);
        EXPECT_EQ(contour, 0);
        EXPECT_DOUBLE_EQ(distance, 20.0) << "the hole's left side";
        query.skipContour = 1;
        EXPECT_NE(PointInContours(points, inHole, FillRule::kOddEven, query), 0) << "hole left out";
    }
}

TEST(OutlineTests, PointInDoubleRectTakesBoundsInEitherOrder)
{
    EXPECT_TRUE(PointInDoubleRect(10, 0, 0, 10, 5, 5));
    // The point sits on a corner of the rectangle, so the bounds themselves count as inside.
    EXPECT_TRUE(PointInDoubleRect(0, 10, 10, 0, 10, 0));
    EXPECT_FALSE(PointInDoubleRect(0, 10, 0, 10, 10.5, 5));
}

TEST(OutlineTests, ChecksumSeesTenthsOfAUnitAndCarriesItsSums)
{
    DigitizePointList list;
    EXPECT_EQ(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr), 0u);
    // The starting sums are packed with the first in the high 16 bits and the second in the low;
    // an empty list hands them back unchanged.
    ChecksumSums sums{7, 9};
    EXPECT_EQ(ComputeOutlineChecksum(false, list, &sums, ChecksumMode::Fletcher, nullptr, nullptr), (7u << 16) | 9u);

    list.Append({12.3, -4.5}, PointKind::Corner);
    EXPECT_EQ(ComputeOutlineChecksum(true, list, &sums, ChecksumMode::Fletcher, nullptr, nullptr), (7u << 16) | 9u)
        << "a single point adds nothing in the relative form";

    // Absolute mode 1 by hand: X = 10123, Y = 9955, kind 2.
    std::uint16_t s1 = 10123, s2 = s1;
    // The first sum goes 10123, 20078, 20080; the second adds those up to 10123, 30201, 50281,
    // which still fits 16 bits.
    s1 += 9955, s2 += s1;
    s1 += 2, s2 += s1;
    EXPECT_EQ(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr),
        (std::uint32_t(s1) << 16) | s2);
    EXPECT_EQ(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Additive, nullptr, nullptr),
        (std::uint32_t(10123 + 3) << 16) | (9955 + 3));

    list.Append({40, 40}, PointKind::Corner);
    const auto before = ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr);
    // 40.04 is still 400 tenths, so the checksum stays; 40.1 is 401 and changes it.
    list[1]->SetPoint({40.04, 40});
    EXPECT_EQ(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr), before);
    list[1]->SetPoint({40.1, 40});
    EXPECT_NE(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr), before);
    // The position goes back first, so that the kind is the one difference left to detect.
    list[1]->SetPoint({40, 40});
    list[1]->SetType(PointKind::SmoothBezier);
    EXPECT_NE(ComputeOutlineChecksum(false, list, nullptr, ChecksumMode::Fletcher, nullptr, nullptr), before);
}

TEST(OutlineTests, BinnedInsideTestAgreesWithTheFullTest)
{
    CVectorObject ring;
    AppendSquare(ring.CurvePoints(), 0, 0, 100, true);
    AppendSquare(ring.CurvePoints(), 30, 30, 40, false);
    // The grid reaches 30 units beyond the shape, and its steps put no sample exactly on a side at
    // 0, 30, 70 or 100.
    for (double y = -30; y <= 130; y += 3.7)
        for (double x = -30; x <= 130; x += 4.1) {
            const CPoint2D p(x, y);
            ASSERT_EQ(
                ring.IsPointInsideBinned(p, FillRule::kOddEven) != 0, ring.IsPointInside(p, FillRule::kOddEven) != 0)
                << x << ", " << y;
        }
    EXPECT_FALSE(ring.m_edgeBins.empty());
}

} // namespace
} // namespace corvantia
