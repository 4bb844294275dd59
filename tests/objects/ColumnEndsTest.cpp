#include "objects/core/ColumnEnds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

/// A satin column along x: legs of the width given alternate between y = 0 and y = width, each
/// leg made of `stitchesPerLeg` stitches.
std::vector<CExpandedPoint> Satin(int legs, double width, int stitchesPerLeg = 1)
{
    std::vector<CExpandedPoint> stitches{{0, CPoint2D{0.0, 0.0}}};
    for (int leg = 0; leg < legs; ++leg) {
        const double y0 = leg % 2 == 0 ? 0.0 : width;
        const double y1 = width - y0;
        for (int s = 1; s <= stitchesPerLeg; ++s) {
            const double t = static_cast<double>(s) / stitchesPerLeg;
            // The inner stitches wander a little off the chord, well within its tolerance.
            const double wobble = s < stitchesPerLeg ? 0.3 : 0.0;
            stitches.emplace_back(0, CPoint2D{2.0 * (leg + t) + wobble, y0 + (y1 - y0) * t});
        }
    }
    return stitches;
}

TEST(ColumnEnds, AStraightRunIsASingleLeg)
{
    std::vector<CExpandedPoint> run;
    for (int i = 0; i < 30; ++i)
        run.emplace_back(0, CPoint2D{3.0 * i, 0.0});
    std::vector<CPoint2D> side1, side2;
    ASSERT_TRUE(FindColumnSides(run, {14, false, 7, false}, side1, side2));
    ASSERT_EQ(side1.size(), 1u);
    EXPECT_EQ(side1[0], run.back().GetPoint2D());
    EXPECT_EQ(side2[0], run.front().GetPoint2D());
}

TEST(ColumnEnds, ASatinColumnGivesBothSides)
{
    for (int perLeg : {1, 3}) {
        SCOPED_TRACE(perLeg);
        const auto satin = Satin(20, 30.0, perLeg);
        for (bool fromStart : {true, false}) {
            std::vector<CPoint2D> side1, side2;
            ASSERT_TRUE(FindColumnSides(satin, {14, fromStart, 7, true}, side1, side2));
            EXPECT_EQ(side1.size(), 20u);
            EXPECT_EQ(side1.size(), side2.size());
            for (std::size_t k = 0; k + 1 < side1.size(); ++k)
                EXPECT_EQ(side1[k].y, side1[k + 1].y);
        }
    }
}

TEST(ColumnEnds, ARunThatTurnsAwayIsNoColumn)
{
    // Two zig-zag legs, then the run leaves along a long line at a right angle.
    std::vector<CExpandedPoint> run{{0, CPoint2D{0, 0}}, {0, CPoint2D{2, 30}}, {0, CPoint2D{4, 0}}};
    for (int i = 1; i <= 10; ++i)
        run.emplace_back(0, CPoint2D{4.0 + 40.0 * i * (i % 2 ? 1 : -1), 100.0 * i});
    std::vector<CPoint2D> side1, side2;
    EXPECT_FALSE(FindColumnSides(run, {14, true, 7, false}, side1, side2));
    EXPECT_TRUE(side1.empty());
    EXPECT_TRUE(side2.empty());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ColumnSegment, FromTheEndOfASatinLiesOnTheCentreLine)
{
    ColumnSegment segment;
    ASSERT_TRUE(FindColumnSegment(Satin(20, 30.0), false, false, segment));
    EXPECT_NEAR(segment.point.y, 15.0, 1e-9);
    // About 7 units in from the last leg, at x = 40.
    EXPECT_NEAR(40.0 - segment.point.x, 7.0, 1.5);
    EXPECT_NEAR(segment.halfWidth1, 15.0, 1.0);
    EXPECT_NEAR(std::hypot(segment.cross.x, segment.cross.y), 1.0, 1e-9);
    EXPECT_GT(std::abs(segment.cross.y), 0.99);
    EXPECT_NEAR(segment.running.x, -1.0, 1e-9);
}

TEST(ColumnSegment, AStraightRunHasNoSegment)
{
    std::vector<CExpandedPoint> run;
    for (int i = 0; i < 30; ++i)
        run.emplace_back(0, CPoint2D{3.0 * i, 0.0});
    ColumnSegment segment;
    EXPECT_FALSE(FindColumnSegment(run, false, false, segment));
}

} // namespace
} // namespace corvantia
