#include "fillengine/regions/outline/DirectionClipping.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/regions/outline/OutlineRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvantia {
namespace {

void Square(COutlineRegion& region, double size)
{
    region.newOutline = 1;
    for (const CPoint2D p : {CPoint2D{0, 0}, CPoint2D{size, 0}, CPoint2D{size, size}, CPoint2D{0, size}})
        region.AddPoint(0, p.x, p.y, 0, 0, 0);
}

void AddRing(COutlineRegion& region, const std::vector<CPoint2D>& points)
{
    region.newOutline = 1;
    for (const CPoint2D p : points)
        region.AddPoint(0, p.x, p.y, 0, 0, 0);
}

void AddLine(CDirectionLines& lines, int kind, const std::vector<CPoint2D>& points)
{
    lines.BeginDirectionLine(kind);
    for (const CPoint2D p : points)
        lines.AddPoint(p.x, p.y);
    lines.EndDirectionLine();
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

TEST(DirectionClipping, ALineThroughATouchingCornerJoinsPointsOfThePartItCrosses)
{
    // Two squares touching at one corner, the upper one given first: the line meets both corners at one place.
    COutlineRegion region;
    AddRing(region, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    AddRing(region, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CDirectionLines lines;
    AddLine(lines, 0, {{-5, -5}, {25, 25}});
    EXPECT_EQ(CountLinesInRegion(lines, region), 2);
    int chordEnds = 0;
    region.ForEachPoint([&](const CRegionPoint* p) {
        for (const CDirectionLineConnector& link : p->directionLinks) {
            ++chordEnds;
            EXPECT_EQ(link.partner->outlineIndex, p->outlineIndex)
                << "chord from " << p->position.x << "," << p->position.y;
        }
    });
    EXPECT_EQ(chordEnds, 4);

    // One ring touching itself: a line from the touching point along an edge runs along the boundary.
    COutlineRegion touching;
    AddRing(touching, {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}});
    CDirectionLines alongEdge;
    AddLine(alongEdge, 0, {{100, 100}, {100, 200}});
    CountLinesInRegion(alongEdge, touching);
    int pairEnds = 0;
    touching.ForEachPoint([&](const CRegionPoint* p) {
        EXPECT_TRUE(p->directionLinks.empty()) << "chord from " << p->position.x << "," << p->position.y;
        pairEnds += p->attributeC != 0 ? 1 : 0;
    });
    EXPECT_EQ(pairEnds, 2);
}

TEST(DirectionClipping, AShortLineIsHeldBetweenTheTwoCrossingsNearestItsEnds)
{
    // A U whose notch lies between x 0.8 and 1.9; the line, one unit long, ends inside the notch. The crossing at
    // 0.8 is nearest both ends, so the one at 1.9 bounds it at its far end, and the span it holds is not inside.
    COutlineRegion region;
    AddRing(region, {{-0.95, -10}, {5, -10}, {5, 10}, {1.9, 10}, {1.9, -5}, {0.8, -5}, {0.8, 10}, {-0.95, 10}});
    CDirectionLines lines;
    AddLine(lines, 0, {{0, 0}, {1, 0}});
    EXPECT_EQ(CountLinesInRegion(lines, region), 0);
    region.ForEachPoint([](const CRegionPoint* p) { EXPECT_TRUE(p->directionLinks.empty()); });
    EXPECT_EQ(region.storedDirections.size(), 1u);
}

TEST(DirectionClipping, ASecondKindLinePairsPointsOnlyBetweenTheSameTwoChordEnds)
{
    // The chord at x 50 parts the ring into a left and a right stretch.
    COutlineRegion region;
    Square(region, 100);
    CDirectionLines lines;
    AddLine(lines, 0, {{50, -20}, {50, 120}});
    AddLine(lines, 1, {{25, 0.5}, {75, 99.5}});
    AddLine(lines, 1, {{25, 0.5}, {25, 99.5}});
    EXPECT_EQ(CountLinesInRegion(lines, region), 2);
    std::vector<int> pairNumbers;
    region.ForEachPoint([&](const CRegionPoint* p) {
        if (p->attributeC != 0)
            pairNumbers.push_back(p->attributeC);
    });
    std::sort(pairNumbers.begin(), pairNumbers.end());
    EXPECT_EQ(pairNumbers, (std::vector<int>{4, 5}));
}

TEST(DirectionClipping, BothEndsOfAPairOnOneEdgeKeepTheEdgeInOrder)
{
    COutlineRegion region;
    Square(region, 100);
    CDirectionLines lines;
    AddLine(lines, 1, {{70, 0.5}, {30, 0.5}});
    EXPECT_EQ(CountLinesInRegion(lines, region), 1);
    std::vector<double> bottom;
    const CRegionPoint* first = region.outlines.front();
    for (const CRegionPoint* p = first; p->position.y == 0.0; p = p->next)
        bottom.push_back(p->position.x);
    EXPECT_EQ(bottom, (std::vector<double>{0, 30, 70, 100}));
}

} // namespace corvantia
