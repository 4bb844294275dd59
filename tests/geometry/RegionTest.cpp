/*
 * Checks which points a region of one or more polygons contains, under both fill rules. Square
 * supplies loops of either direction, since direction matters to winding but not to odd-even
 * counting.
 */
#include "geometry/points/Region2D.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvantia;

namespace {

std::vector<CPoint2D> Square(double left, double bottom, double size, bool clockwise = false)
{
    std::vector<CPoint2D> square{
        {left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
    if (clockwise)
        std::reverse(square.begin(), square.end());
    return square;
}

} // namespace

TEST(Region, APolygonHoldsItsInsideAndItsEdgesAndNothingElse)
{
    // An L-shaped loop, as a lasso drags it: the notch lies outside.
    const CRegion2D region({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
    struct Case {
        CPoint2D point;
        bool inside;
    };
    // Points on the border count as inside, including (40, 70) and (50, 40) on the edges of the
    // notch.
    for (const Case& c : {Case{{20, 20}, true}, Case{{90, 20}, true}, Case{{20, 90}, true}, Case{{70, 70}, false},
             Case{{100, 20}, true}, Case{{0, 0}, true}, Case{{40, 70}, true}, Case{{-1, 50}, false},
             Case{{50, 40}, true}, Case{{101, 40}, false}, Case{{20, 100.5}, false}})
        EXPECT_EQ(region.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Region, OverlappingPolygonsLeaveAHoleByOddEvenAndNoneByWinding)
{
    for (bool clockwise : {false, true}) {
        CRegion2D region(Square(0, 0, 100));
        region.AddPolygon(Square(25, 25, 50, clockwise));
        // No fill rule has been set yet, so this shows that odd-even is the default: two loops
        // surround (50, 50), an even number, which puts it outside.
        EXPECT_FALSE(region.Contains({50, 50}));
        EXPECT_TRUE(region.Contains({10, 50}));
        region.SetFillRule(CRegion2D::FillRule::Winding);
        // The same turn adds up to two windings; the opposite turn cancels out to none.
        EXPECT_EQ(region.Contains({50, 50}), !clockwise);
        EXPECT_TRUE(region.Contains({10, 50}));
    }
}

TEST(Region, TooFewCornersBoundNothing)
{
    CRegion2D region({{0, 0}, {10, 10}});
    EXPECT_TRUE(region.IsEmpty());
    // The point lies exactly on the line between the two corners, yet edges hold nothing when
    // there is no polygon.
    EXPECT_FALSE(region.Contains({5, 5}));
}
