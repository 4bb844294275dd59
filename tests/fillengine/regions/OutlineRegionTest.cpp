#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/input/ScanPoint.h"
#include "fillengine/regions/outline/AdditionalSplice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

void AddRing(COutlineRegion& region, const std::vector<CPoint2D>& points, int firstKey = 0)
{
    region.newOutline = 1;
    int key = firstKey;
    for (const CPoint2D& p : points)
        region.AddPoint(firstKey ? key++ : 0, p.x, p.y, 0, 0, 0);
}

std::vector<CPoint2D> Ring(const COutlineRegion& region, int ring)
{
    std::vector<CPoint2D> out;
    COutlineRegion::ForEachRingPoint(
        region.outlines.at(static_cast<std::size_t>(ring)), [&](const CRegionPoint* p) { out.push_back(p->position); });
    return out;
}

} // namespace

TEST(OutlineRegion, CleaningSplitsLongEdgesAndDropsDuplicatesAndSpikes)
{
    struct Case {
        const char* name;
        double side;
        std::size_t points;
    };
    // A square's sides: 10 gets two points each, 4 one, 3.95 none.
    for (const Case c : {Case{"ten", 10.0, 12}, Case{"four", 4.0, 8}, Case{"just below four", 3.95, 4}}) {
        SCOPED_TRACE(c.name);
        COutlineRegion region;
        AddRing(region, {{0, 0}, {c.side, 0}, {c.side, c.side}, {0, c.side}});
        region.CleanOutlines();
        EXPECT_EQ(Ring(region, 0).size(), c.points);
    }

    COutlineRegion duplicates;
    duplicates.AddPoint(0, 0, 0, 0, 0, 0);
    duplicates.AddPoint(7, 0.0005, 0, 0, 0, 0);
    duplicates.AddPoint(0, 3, 0, 0, 0, 0);
    duplicates.AddPoint(0, 2, 2, 0, 0, 0);
    duplicates.CleanOutlines();
    EXPECT_EQ(Ring(duplicates, 0).size(), 3u);
    EXPECT_EQ(duplicates.outlines[0]->previous->key == 7 || duplicates.outlines[0]->key == 7, true);

    COutlineRegion spike;
    AddRing(spike, {{0, 0}, {3, 0}, {3, 3}, {1.5, 3}, {1.5, 3.0 + 3.0}, {1.5000001, 3}, {0, 3}});
    spike.CleanOutlines();
    for (const CPoint2D& p : Ring(spike, 0))
        EXPECT_LT(p.y, 4.0);
}

TEST(OutlineRegion, CleaningKeepsAKeyedPointWhereTheOutlineGoesOnFromItsCopy)
{
    // A piece's outline comes back with the seam's end given twice: the splice end's own keyed point, then the
    // outline's point at the same place. The keyed point is no spike tip; it keeps its key and the seam up to it
    // keeps the splice's tag.
    constexpr int kSeamEnd = 9;
    constexpr int kSpliceTag = 1;
    COutlineRegion region;
    region.AddPoint(kSeamEnd - 1, 0, 0, 0, kSpliceTag, 0);
    region.AddPoint(0, 0, 75, 0, kSpliceTag, 0);
    region.AddPoint(kSeamEnd, 0, 150, 0, kSpliceTag, 0);
    region.AddPoint(0, 0, 150, 0, 0, 0);
    region.AddPoint(0, 300, 150, 0, 0, 0);
    region.AddPoint(0, 300, 0, 0, 0, 0);
    region.CleanOutlines();
    const CRegionPoint* end = nullptr;
    COutlineRegion::ForEachRingPoint(region.outlines.at(0), [&](const CRegionPoint* p) {
        if (p->key == kSeamEnd)
            end = p;
        if (p->position.x == 0.0 && p->position.y > 0.0 && p->position.y < 150.0)
            EXPECT_EQ(p->attributeA, kSpliceTag) << "at y " << p->position.y;
    });
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->position, CPoint2D(0, 150));
    const std::vector<CPoint2D> ring = Ring(region, 0);
    EXPECT_EQ(std::count(ring.begin(), ring.end(), CPoint2D(0, 150)), 1);
}

TEST(OutlineRegion, ContainmentCountsCrossingsOnce)
{
    COutlineRegion region;
    AddRing(region, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    AddRing(region, {{30, 30}, {30, 70}, {70, 70}, {70, 30}});
    EXPECT_NE(region.ContainsPoint({10, 10}), 0);
    EXPECT_EQ(region.ContainsPoint({50, 50}), 0);
    EXPECT_EQ(region.ContainsPoint({150, 50}), 0);
    EXPECT_EQ(region.ContainsPoint({50, -10}), 0);
    // Between the hole and the outer side, on either side of the hole.
    EXPECT_NE(region.ContainsPoint({80, 50}), 0);
    EXPECT_NE(region.ContainsPoint({20, 50}), 0);
    // A point at the height of a vertex counts the edge below it only.
    EXPECT_NE(region.ContainsPoint({10, 30}), 0);
    region.MeasureOutlines();
    EXPECT_DOUBLE_EQ(region.outlines[0]->arcLength, 400.0);
    double high = 0.0;
    double low = 0.0;
    region.GetVerticalExtent(high, low);
    EXPECT_EQ(high, 100.0);
    EXPECT_EQ(low, 0.0);
}

TEST(OutlineRegion, ContainmentTestedBeforeCleaningStillHoldsAfterIt)
{
    // A square with a spike too thin to fill rising from its top, and a short edge on its right side: cleaning
    // takes the spike away and with it the top of the bounds, after the point test has sorted the edges.
    COutlineRegion region;
    AddRing(
        region, {{0, 20}, {50, 20}, {50.01, 5}, {50.02, 20}, {100, 20}, {100, 58}, {100, 62}, {100, 110}, {0, 110}});
    EXPECT_NE(region.ContainsPoint({50, 60}), 0);
    region.CleanOutlines();
    region.MeasureOutlines();
    region.BuildEdgeBins();
    ASSERT_EQ(region.boundsTop, 19);
    EXPECT_NE(region.ContainsPoint({50, 60}), 0);
    EXPECT_NE(region.ContainsPoint({50, 100}), 0);
    EXPECT_EQ(region.ContainsPoint({150, 60}), 0);
}

TEST(OutlineRegion, ChordsAreReportedOnceAndRingsExported)
{
    COutlineRegion region;
    AddRing(region, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1);
    CRegionPoint* a = region.pointsByKey.at(1);
    CRegionPoint* c = region.pointsByKey.at(3);
    region.AddDirectionLink(a, c);
    std::list<CRegionPoint*> ends;
    region.CollectDirectionLinks(ends);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(region.directionCount, 1);

    std::vector<std::vector<CScanPoint*>> exported;
    region.ExportOutlines(exported);
    ASSERT_EQ(exported.size(), 1u);
    ASSERT_EQ(exported[0].size(), 4u);
    EXPECT_EQ(exported[0][2]->userValue, 3);
    EXPECT_EQ(exported[0][2]->x, 10.0);
    for (CScanPoint* p : exported[0])
        delete p;
}

TEST(OutlineRegion, AdditionalSplicesReplaceTheCutsOwnPoints)
{
    COutlineRegion region;
    region.newOutline = 1;
    region.AddPoint(0, 0, 0, 0, 0, 0);
    region.AddPoint(0, 10, 0, 0, 5, 0);
    region.AddPoint(0, 20, 0, 0, 5, 0);
    region.AddPoint(0, 30, 0, 0, 0, 0);
    region.AddPoint(0, 30, 30, 0, 0, 0);
    region.AddPoint(0, 0, 30, 0, 0, 0);
    AdditionalSplice splice;
    splice.kind = 1;
    splice.spliceIndex = 5;
    for (const CPoint2D p : {CPoint2D{0, 0}, CPoint2D{10, -5}, CPoint2D{20, -5}, CPoint2D{30, 0}})
        splice.AddPoint(p.x, p.y, 5, 0, 0);
    EXPECT_EQ(splice.firstPoint, CPoint2D(0, 0));
    EXPECT_EQ(splice.lastPoint, CPoint2D(30, 0));
    EXPECT_EQ(region.ApplyAdditionalSplices({&splice}), 1);
    const std::vector<CPoint2D> ring = Ring(region, 0);
    EXPECT_NE(std::find(ring.begin(), ring.end(), CPoint2D(10, -5)), ring.end());
    EXPECT_EQ(std::find(ring.begin(), ring.end(), CPoint2D(10, 0)), ring.end());
}

} // namespace corvantia
