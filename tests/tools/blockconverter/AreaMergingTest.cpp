/*
 * Checks the polygon kit and the area merging built around polygon lists, using small outlines
 * whose results can be worked out by hand. Kit contours are gathered vertex by vertex, prepared,
 * and then moved into an area list that the boolean operations read. The merging tests pass two
 * polygon lists, a stitch direction and a row spacing, and look at both the returned number and
 * what became of the output list. Overlapping outlines are united, while close but separate ones
 * first get a bridge.
 */
#include "tools/blockconverter/areas/AreaMerging.h"

#include <gtest/gtest.h>

using namespace corvantia::kestrol;

namespace {

// Runs counter-clockwise and repeats its first corner at the end, so a rectangle has five points.
// Expected sizes and shared-point counts below include that closing point.
Polygon Rectangle(int left, int bottom, int right, int top)
{
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
}

const Polygon kVertical{{0, 0}, {0, 10}};

TEST(PolygonKit, ContoursAreasAndErrors)
{
    std::unique_ptr<KitContour> contour;
    // Six vertices go in: (10, 0) comes twice and (5, 0) lies on the straight bottom edge, so four
    // corners are left.
    for (IntPoint p :
        {IntPoint{0, 0}, IntPoint{5, 0}, IntPoint{10, 0}, IntPoint{10, 0}, IntPoint{10, 10}, IntPoint{0, 10}})
        AddVertex(contour, p);
    ASSERT_TRUE(PrepareContour(*contour));
    EXPECT_EQ(contour->ring.size(), 4u) << "the repeated and the straight-through vertices go";
    EXPECT_TRUE(IsOuter(*contour)) << "counter-clockwise";
    EXPECT_EQ(contour->box.top, 10);
    InvertContour(*contour);
    EXPECT_FALSE(IsOuter(*contour));

    AreaList areas;
    // The contour is clockwise after the inversion and the list holds no outer contour it could
    // belong to, so adding it throws.
    EXPECT_THROW(AddContour(areas, std::move(contour)), PolygonKitError);

    std::unique_ptr<KitContour> flat;
    // The three points lie on one line, so no area is left and preparing the contour reports
    // false.
    for (IntPoint p : {IntPoint{0, 0}, IntPoint{5, 5}, IntPoint{9, 9}})
        AddVertex(flat, p);
    EXPECT_FALSE(PrepareContour(*flat));

    std::unique_ptr<KitContour> huge;
    // A coordinate of 600000 is accepted while the contour is built and added. The range is
    // reported by the boolean operation, as a return code with an empty result.
    for (IntPoint p : {IntPoint{0, 0}, IntPoint{600000, 0}, IntPoint{0, 10}})
        AddVertex(huge, p);
    PrepareContour(*huge);
    AddContour(areas, std::move(huge));
    AreaList result;
    EXPECT_EQ(BooleanOp(areas, areas, result, BooleanKind::Union), kKitOutOfDomain);
    EXPECT_TRUE(result.empty());
}

TEST(PolygonKit, EmptyInputs)
{
    AreaList square, empty, result;
    std::unique_ptr<KitContour> contour;
    for (IntPoint p : Rectangle(0, 0, 10, 10))
        AddVertex(contour, p);
    PrepareContour(*contour);
    AddContour(square, std::move(contour));
    // The same result list serves each pass. It still holds one area after the second pass, not
    // two, so an operation replaces the earlier contents.
    for (auto [operation, expected] : {std::pair{BooleanKind::Union, 1u}, {BooleanKind::ExclusiveOr, 1u},
             {BooleanKind::Difference, 1u}, {BooleanKind::Intersection, 0u}}) {
        EXPECT_EQ(BooleanOp(square, empty, result, operation), kKitOk);
        EXPECT_EQ(result.size(), expected) << int(operation);
    }
    EXPECT_EQ(BooleanOp(empty, square, result, BooleanKind::Difference), kKitOk);
    EXPECT_TRUE(result.empty());
}

TEST(AreaMerging, OverlappingOutlinesUnite)
{
    // The output starts with an unrelated rectangle that must be gone afterwards. The union spans
    // x 0 to 15, and the points where the outlines met on the straight edges are dropped, leaving
    // four corners and the closing point.
    PolygonList a{Rectangle(0, 0, 10, 10)}, b{Rectangle(5, 0, 15, 10)}, out{Rectangle(90, 90, 99, 99)};
    ASSERT_EQ(MergeAreas(a, b, kVertical, 5.0, out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].front(), out[0].back()) << "a merged polygon is closed";
    const IntBox box = PolygonBounds(out[0], false);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(out[0].size(), 5u);
}

TEST(AreaMerging, CrossingOutlinesStayApart)
{
    // The overlap of a cross's two bars shares no corner with either bar.
    PolygonList a{Rectangle(0, 40, 100, 60)}, b{Rectangle(40, 0, 60, 100)}, out{Rectangle(0, 0, 1, 1)};
    EXPECT_EQ(MergeAreas(a, b, kVertical, 5.0, out), 0);
    EXPECT_EQ(out.size(), 1u) << "out keeps its polygons";
}

TEST(AreaMerging, SeparateOutlinesAreBridgedWhenClose)
{
    // Two parallelograms whose slanted sides run with a diagonal stitch direction, 1.4 apart.
    const Polygon diagonal{{0, 0}, {10, 10}};
    PolygonList a{{{0, 0}, {10, 0}, {30, 20}, {20, 20}, {0, 0}}};
    PolygonList b{{{12, 0}, {22, 0}, {42, 20}, {32, 20}, {12, 0}}};
    PolygonList out;
    // With the last argument true the bridge is counted but not built. The sides lie 2 apart
    // horizontally, which is 2 / sqrt(2) = 1.41 across the diagonal: within two rows of 5.0, but
    // beyond two rows of 0.5.
    EXPECT_EQ(BridgeOutlines(a, b, diagonal, 5.0, true), 1);
    EXPECT_EQ(a[0].size(), 5u) << "a test leaves the outline alone";
    EXPECT_EQ(BridgeOutlines(a, b, diagonal, 0.5, true), 0) << "further apart than two rows";
    ASSERT_EQ(MergeAreas(a, b, diagonal, 5.0, out), 1);
    // The end points of b's facing side, (12, 0) and (32, 20), are inserted between a's (10, 0)
    // and (30, 20), so five points become seven. The union with b then reaches x = 42.
    const Polygon bridged{{0, 0}, {10, 0}, {12, 0}, {32, 20}, {30, 20}, {20, 20}, {0, 0}};
    EXPECT_EQ(a[0], bridged) << "the bridge stays in a's outline";
    const IntBox box = PolygonBounds(out[0], false);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 42);

    PolygonList far{Rectangle(100, 0, 110, 10)};
    // The gap is 90 and two rows reach 10. Unlike the crossing bars, which leave the output as it
    // was, this failure clears it.
    out = {Rectangle(0, 0, 1, 1)};
    PolygonList c{Rectangle(0, 0, 10, 10)};
    EXPECT_EQ(MergeAreas(c, far, kVertical, 5.0, out), 0);
    EXPECT_TRUE(out.empty()) << "out is emptied when no edge pair lies within two rows";

    PolygonList none;
    out = {Rectangle(0, 0, 1, 1)};
    EXPECT_EQ(MergeAreas(none, far, kVertical, 5.0, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(AreaMerging, Measures)
{
    EXPECT_EQ(SegmentGap({0, 0}, {10, 0}, {20, 0}, {30, 0}), kFarApart) << "collinear edges";
    EXPECT_EQ(SegmentGap({0, 0}, {0, 10}, {3, 2}, {3, 8}), 3.0);
    // The foot of the perpendicular from (5, 5) falls inside the edge. For (11, 5) it falls at x =
    // 11, past the end at 10, and -1 reports that there is no distance.
    EXPECT_EQ(ProjectedDistance(5, 5, 0, 0, 10, 0), 5.0);
    EXPECT_EQ(ProjectedDistance(11, 5, 0, 0, 10, 0), -1.0);
    EXPECT_NEAR(SegmentAngleDeviation(0, 0, 10, 10, 0, 0, -10, 10), 0.0, 1e-12) << "mirror images are parallel";
    EXPECT_EQ(SegmentAngleDeviation(0, 0, 0, 10, 0, 0, 10, 0), 0.0) << "vertical counts as horizontal";
    // (10, 0) is also the closing point of the second rectangle and counts twice.
    EXPECT_EQ(CountSharedPoints(Rectangle(0, 0, 10, 10), Rectangle(10, 0, 20, 10)), 3);

    const IntBox box = PolygonBounds({{0, 0}, {10, 5}, {4, -3}}, false);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, -3);
    // The flag swaps top and bottom: without it top is the largest y, with it the smallest.
    const IntBox normal = PolygonBounds({{0, 0}, {10, 5}, {4, -3}}, true);
    EXPECT_EQ(normal.top, -3);
    EXPECT_EQ(normal.bottom, 5);
    // Two points are too few for a box, so right is 0 and not 10.
    EXPECT_EQ(PolygonBounds({{0, 0}, {10, 5}}, false).right, 0);
}

TEST(AreaMerging, BooleansOfSinglePolygons)
{
    // The second polygon is both operand and result, and the returned number is its new point
    // count. The union of the two squares has corners at (10, 5) and (5, 10) besides three from
    // each square.
    Polygon b = Rectangle(5, 5, 15, 15);
    const int count = BooleanPointLists(Rectangle(0, 0, 10, 10), b, BooleanKind::Union);
    ASSERT_GT(count, 0);
    EXPECT_EQ(std::size_t(count), b.size());
    EXPECT_EQ(b.front(), b.back());
    EXPECT_EQ(b.size(), 9u) << "eight corners and the closing point";

    Polygon apart = Rectangle(50, 50, 60, 60);
    EXPECT_EQ(BooleanPointLists(Rectangle(0, 0, 10, 10), apart, BooleanKind::Intersection), 0);
    EXPECT_EQ(apart.size(), 5u) << "b stays when nothing results";

    PolygonList out;
    // The list form also returns the number of points, here four corners and the closing point of
    // the square from 5 to 10, not the number of polygons.
    EXPECT_EQ(BooleanPolygons(Rectangle(0, 0, 10, 10), Rectangle(5, 5, 15, 15), out, BooleanKind::Intersection), 5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(PolygonBounds(out[0], false).left, 5);
}

} // namespace
