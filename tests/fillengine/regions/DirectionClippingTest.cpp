#include "fillengine/regions/outline/DirectionClipping.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/regions/outline/OutlineRegion.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

void Square(COutlineRegion& region, double size)
{
    region.newOutline = 1;
    for (const CPoint2D p : {CPoint2D{0, 0}, CPoint2D{size, 0}, CPoint2D{size, size}, CPoint2D{0, size}})
        region.AddPoint(0, p.x, p.y, 0, 0, 0);
}

int RingSize(const COutlineRegion& region)
{
    int n = 0;
    COutlineRegion::ForEachRingPoint(region.outlines.front(), [&n](const CRegionPoint*) { ++n; });
    return n;
}

} // namespace

TEST(DirectionClipping, ALineAcrossTheRegionBecomesAChord)
{
    COutlineRegion region;
    Square(region, 100);
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(30, -20);
    lines.AddPoint(50, 120);
    EXPECT_EQ(CountLinesInRegion(lines, region), 1);
    EXPECT_EQ(RingSize(region), 6);
    ASSERT_EQ(region.storedDirections.size(), 1u);
    int chordEnds = 0;
    region.ForEachPoint([&](const CRegionPoint* p) {
        for (const CDirectionLineConnector& link : p->directionLinks) {
            ++chordEnds;
            EXPECT_EQ(link.lineId, 0);
            EXPECT_EQ(link.partner->directionLinks.front().partner, p);
        }
    });
    EXPECT_EQ(chordEnds, 2);
}

TEST(DirectionClipping, LinesOutsideOrAlongTheBoundaryMakeNoChord)
{
    COutlineRegion outside;
    Square(outside, 100);
    CDirectionLines far;
    far.BeginDirectionLine(0);
    far.AddPoint(200, -20);
    far.AddPoint(220, 120);
    EXPECT_EQ(CountLinesInRegion(far, outside), 0);
    EXPECT_TRUE(outside.storedDirections.empty());

    // A second-kind line whose ends lie on two sides pairs the two points it lands on.
    COutlineRegion paired;
    Square(paired, 100);
    CDirectionLines rung;
    rung.BeginDirectionLine(1);
    rung.AddPoint(50, 0.5);
    rung.AddPoint(50, 99.5);
    EXPECT_EQ(CountLinesInRegion(rung, paired), 1);
    int pairs = 0;
    paired.ForEachPoint([&](const CRegionPoint* p) { pairs += p->attributeC != 0 ? 1 : 0; });
    EXPECT_EQ(pairs, 2);
}

TEST(DirectionClipping, ALineThroughARingVertexCrossesThere)
{
    // The line meets the bottom vertex just beyond the end of the edge before it and just before the start of
    // the edge after it, as rounding leaves it.
    const CPoint2D vertex(50.588711604611099, 1.2440164746195348);
    COutlineRegion region;
    region.newOutline = 1;
    for (const CPoint2D p : {CPoint2D{0.3, 50.7}, vertex, CPoint2D{100.9, 50.3}, CPoint2D{50.5, 100.2}})
        region.AddPoint(0, p.x, p.y, 0, 0, 0);
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(49.060986491153834, -25.312700966371757);
    lines.AddPoint(60.547372121296327, 174.3571839566072);
    lines.AddPoint(65.0, 180.0);
    EXPECT_EQ(CountLinesInRegion(lines, region), 1);
    ASSERT_EQ(region.storedDirections.size(), 1u);
    EXPECT_EQ(RingSize(region), 5);
    region.ForEachPoint([&](const CRegionPoint* p) {
        if (p->position == vertex)
            EXPECT_EQ(p->directionLinks.size(), 1u);
    });
}

} // namespace corvantia
