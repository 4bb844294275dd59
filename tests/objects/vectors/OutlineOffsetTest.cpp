/*
 * Offsets squares, alone and nested, and compares the bounding box of each resulting contour, then
 * checks the clean-up of points with a distance of 0. AppendSquare adds one closed contour per
 * call, so calling it repeatedly builds holes and islands. PartExtents splits the result again at
 * outline starts, which makes the order of the contours part of what is tested.
 */
#include "objects/vectors/OutlineOffset.h"

#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

void AppendSquare(DigitizePtArray& points, double x0, double y0, double side, bool counterClockwise)
{
    std::vector<CPoint2D> corners{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    // Exchanging the second and fourth corners reverses the direction but keeps the same starting
    // corner.
    if (!counterClockwise)
        std::swap(corners[1], corners[3]);
    corners.push_back(corners.front());
    for (std::size_t i = 0; i < corners.size(); ++i)
        points.emplace_back(corners[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner);
}

struct Extent {
    // The limits start inside out, so the first point of a part sets all four of them.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
};

/// The extent of each part of an offset wireframe.
std::vector<Extent> PartExtents(const DigitizePtArray& points)
{
    std::vector<Extent> parts;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point opens a part whatever its kind, so back() below has an element to
        // return; an empty array gives no parts.
        if (i == 0 || points[i].GetType() == PointKind::OutlineStart)
            parts.emplace_back();
        Extent& e = parts.back();
        const CPoint2D& p = points[i].GetPoint();
        e.left = std::min(e.left, p.x), e.right = std::max(e.right, p.x);
        e.bottom = std::min(e.bottom, p.y), e.top = std::max(e.top, p.y);
    }
    return parts;
}

void ExpectExtent(const Extent& e, double left, double bottom, double right, double top)
{
    EXPECT_NEAR(e.left, left, 1e-6);
    EXPECT_NEAR(e.bottom, bottom, 1e-6);
    EXPECT_NEAR(e.right, right, 1e-6);
    EXPECT_NEAR(e.top, top, 1e-6);
}

TEST(OutlineOffset, ASquareWithAHoleShrinksWhicheverWayItWasDigitized)
{
    // All four combinations of winding must agree, so the side to move to has to come from the
    // nesting and not from the direction of the points.
    for (const bool outerCounterClockwise : {true, false})
        for (const bool holeCounterClockwise : {true, false}) {
            SCOPED_TRACE(testing::Message() << outerCounterClockwise << holeCounterClockwise);
            DigitizePtArray square;
            AppendSquare(square, 0, 0, 100, outerCounterClockwise);
            OffsetOutline(-10, square, false);
            ASSERT_EQ(PartExtents(square).size(), 1u);
            ExpectExtent(PartExtents(square)[0], 10, 10, 90, 90);

            DigitizePtArray ring;
            AppendSquare(ring, 0, 0, 100, outerCounterClockwise);
            AppendSquare(ring, 30, 30, 40, holeCounterClockwise);
            OffsetOutline(-10, ring, false);
            const auto parts = PartExtents(ring);
            ASSERT_EQ(parts.size(), 2u);
            ExpectExtent(parts[0], 10, 10, 90, 90);
            // Shrinking the filled area widens the hole: 30 to 70 becomes 20 to 80, while the
            // outer edge goes from 0 to 100 to 10 to 90.
            ExpectExtent(parts[1], 20, 20, 80, 80);
            EXPECT_EQ(ring.front().GetType(), PointKind::OutlineStart);
        }
}

TEST(OutlineOffset, AnIslandInAHoleMovesLikeTheOuterBoundary)
{
    DigitizePtArray points;
    AppendSquare(points, 0, 0, 200, true);
    AppendSquare(points, 40, 40, 120, false);
    AppendSquare(points, 80, 80, 40, true);
    OffsetOutline(-5, points, false);
    const auto parts = PartExtents(points);
    ASSERT_EQ(parts.size(), 3u);
    // The island lies within two contours and is therefore filled again, so it shrinks from 80 to
    // 120 down to 85 to 115 instead of widening like the hole around it.
    ExpectExtent(parts[2], 85, 85, 115, 115);
}

TEST(OutlineOffset, DuplicatesAndFoldedOrTinyCornersGoBeforeTheOffset)
{
    DigitizePtArray duplicate;
    AppendSquare(duplicate, 0, 0, 100, true);
    // The extra point follows (100, 0) at a millionth of a unit, making six points. Five must
    // remain, and the different kinds tell which of the pair survived: the earlier one.
    duplicate.insert(duplicate.begin() + 2, DigitizePt(CPoint2D(100.000001, 0), PointKind::CurveSample));
    duplicate[1].SetType(PointKind::SmoothBezier);
    OffsetOutline(0, duplicate, false);
    ASSERT_EQ(duplicate.size(), 5u);
    EXPECT_EQ(duplicate[1].GetType(), PointKind::SmoothBezier);

    // The corner at (100, 0) has an angle of half a degree, and the third point is only about 0.87
    // up the y axis. Once the tip is dropped nothing reaches far to the right, hence the limit of
    // 1.
    DigitizePtArray spike{{{0, 0}, PointKind::OutlineStart}, {{100, 0}, PointKind::Corner},
        {{0, 100 * std::tan(0.5 * 3.141592654 / 180)}, PointKind::Corner}, {{0, 0}, PointKind::Corner}};
    OffsetOutline(0, spike, false);
    EXPECT_LT(PartExtents(spike)[0].right, 1.0) << "the spike's tip went";

    // Two neighbouring edges of 1.5 units form the tiny corner; one of the five points has to go.
    DigitizePtArray tiny{{{0, 0}, PointKind::OutlineStart}, {{1.5, 0}, PointKind::Corner},
        {{1.5, 1.5}, PointKind::Corner}, {{0, 50}, PointKind::Corner}, {{0, 0}, PointKind::Corner}};
    OffsetOutline(0, tiny, false);
    EXPECT_EQ(tiny.size(), 4u);
}

} // namespace
} // namespace corvantia
