/*
 * Checks the geometry of COutlinePoints on small outlines whose results can be worked out by hand:
 * cleaning, arc lengths, orientation, intersections, the inside test and forced edges. Some
 * answers need a preparing call first: ComputeArcLengths before ArcDistance, ComputeOrientation
 * before IsPositive, and Triangulate before ForceEdge. The edge tests take the neighbours of the
 * points with SortedLinks before a change and compare them again after a refused edge or after
 * RestoreLinks.
 */
#include "OutlineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;
using testing::Square;

TEST(OutlineMeasures, CleaningCollapsesClosePointsOntoTheFirstAndReplacesARemovedHead)
{
    COutlinePoints set;
    // The head and the two points after it lie within 0.5 of the first kept point before them.
    AddOutline(set, 0, {{0.2, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0.1, 0.1}});
    set.CleanOutlines();
    const std::vector<CDPoint*> points = AllPoints(set);
    // (0, 0) stays, while (0.1, 0.1) and the old head (0.2, 0) fall together with it. The outline
    // now begins at (10, 0) and ends at (0, 0).
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]->x, 10.0);
    EXPECT_EQ(points.back()->y, 0.0);
    // After cleaning, the head's arc value holds the whole length round the outline, here 4 x 10.
    EXPECT_NEAR(set.GetHead(0)->m_dArc, 40.0, 0.3);
}

TEST(OutlineMeasures, CleaningDropsOutlinesOfTwoOrLessAndKeepsLevelsConsecutive)
{
    const struct {
        double area;
        int outlines;
    } cases[] = {{2.0, 2}, {2.01, 3}};
    for (const auto& c : cases) {
        COutlinePoints set;
        AddOutline(set, 0, Square(0, 0, 100));
        // A base of 2 and a height of c.area make a triangle of exactly that area, so 2.0 is
        // dropped and 2.01 is kept.
        AddOutline(set, 1, {{200, 200}, {202, 200}, {200, 200 + c.area}});
        AddOutline(set, 2, Square(300, 300, 10));
        set.m_Levels = {{0, 0}, {1, 0}, {2, 1}};
        set.CleanOutlines();
        EXPECT_EQ(set.GetOutlineCount(), c.outlines) << c.area;
        if (c.outlines == 2) {
            // With the middle outline gone, the entry {2, 1} moves down one place: its level
            // becomes 1, its rule stays 1, and the points carry the new outline number.
            EXPECT_EQ(set.m_Levels[1].level, 1);
            EXPECT_EQ(set.m_Levels[1].rule, 1);
            EXPECT_EQ(set.GetHead(1)->m_nOutline, 1);
        }
    }
}

TEST(OutlineMeasures, ArcDistanceTakesTheShorterWayRound)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 10));
    AddOutline(set, 1, Square(20, 0, 10));
    set.ComputeArcLengths(COutlinePoints::kAll);
    const std::vector<CDPoint*> p = AllPoints(set);
    EXPECT_EQ(set.ArcDistance(p[0], p[1]), 10.0);
    // Going back over the closing edge is 10, against 30 the other way.
    EXPECT_EQ(set.ArcDistance(p[0], p[3]), 10.0);
    EXPECT_EQ(set.ArcDistance(p[0], p[2]), 20.0);
    // p[4] belongs to the second outline, and no arc joins the two.
    EXPECT_EQ(set.ArcDistance(p[0], p[4]), COutlinePoints::kNoArcDistance);
    EXPECT_EQ(set.ShorterDirection(p[0], p[1]), 1);
    EXPECT_EQ(set.ShorterDirection(p[0], p[3]), -1);
}

TEST(OutlineMeasures, OrientationFollowsTheTurnAtTheLowestPoint)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 10, true));
    AddOutline(set, 1, Square(0, 0, 10, false));
    set.ComputeOrientation(COutlinePoints::kAll);
    // Orientation 1 is the clockwise turn with y up: the cross product at the lowest point is not negative.
    EXPECT_FALSE(set.IsPositive(0));
    EXPECT_TRUE(set.IsPositive(1));
    // Two corners share the lowest y; the one with the larger x is taken.
    EXPECT_EQ(set.LowestPoint(0)->x, 10.0);
}

TEST(OutlineMeasures, SegmentsMeetAtSharedAndOverlappingEnds)
{
    const struct {
        CDPoint a1, a2, b1, b2;
        int result;
        double x, y;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, {20, 0}, 1, 5, 0},
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, 1, 10, 0},
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, 5, 5},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, 0, 0},
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, 0, 20, 0},
    };
    for (const auto& c : cases) {
        double x = 0.0, y = 0.0;
        EXPECT_EQ(IntersectOutlineSegments(c.a1, c.a2, c.b1, c.b2, x, y, 0.0), c.result);
        // The last pair returns 0 because the lines meet at x = 20, past the first segment's end
        // at 10, yet the point is still reported. The parallel pair has no point to compare.
        if (c.result || c.x != 0.0) {
            EXPECT_NEAR(x, c.x, 1e-12);
            EXPECT_NEAR(y, c.y, 1e-12);
        }
    }
    double x, y, t, s;
    int collinear = 0;
    // The overlap begins at x = 4, which is 0.4 of the first segment and the very start of the
    // second.
    EXPECT_EQ(IntersectLinkWithEdge({0, 0}, {10, 0}, {4, 0}, {20, 0}, x, y, t, s, collinear, 0.0), 1);
    EXPECT_EQ(collinear, 1);
    EXPECT_EQ(x, 4.0);
    EXPECT_DOUBLE_EQ(t, 0.4);
    EXPECT_EQ(s, 0.0);
}

TEST(InsideTest, CountsCrossingsWithTheRuleOfTheSet)
{
    COutlinePoints nested;
    AddOutline(nested, 0, Square(0, 0, 100));
    AddOutline(nested, 1, Square(25, 25, 50));
    const struct {
        double x, y;
        int evenOdd;
        int inside;
    } cases[] = {
        {50, 50, 0, 1},
        {50, 50, 1, 0},
        {10, 10, 1, 1},
        {0, 50, 0, 1},
        {100, 50, 0, 0},
        {150, 50, 0, 0},
        {-1, 50, 0, 0},
    };
    // The second round asks the same questions after BuildEdgeRows, and the answers must not
    // change.
    for (const bool banded : {false, true}) {
        if (banded)
            nested.BuildEdgeRows();
        // (50, 50) lies in both squares, which run the same way, so it is inside by winding and
        // outside by even-odd. Of the border, the left side counts as inside and the right side as
        // outside.
        for (const auto& c : cases) {
            nested.m_bEvenOdd = c.evenOdd;
            EXPECT_EQ(nested.PointInShape(c.x, c.y), c.inside) << c.x << "," << c.y << " banded " << banded;
        }
    }
}

TEST(InsideTest, APointOnASlantedEdgeIsOnTheEdge)
{
    COutlinePoints set;
    AddOutline(set, 0, {{0, 0}, {100, 0}, {50, 100}});
    int onEdge = 0;
    // Halfway along the edge from (100, 0) to (50, 100).
    EXPECT_EQ(set.PointInShape(75, 50, -1, -1, -1, -1, &onEdge), 1);
    EXPECT_EQ(onEdge, 1);
    onEdge = 0;
    EXPECT_EQ(set.PointInShape(50, 50, -1, -1, -1, -1, &onEdge), 1);
    EXPECT_EQ(onEdge, 0);
}

TEST(InsideTest, LevelsInModeTwoCutHolesOutOfLevelZero)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 100));
    AddOutline(set, 1, Square(100, 0, 100));
    AddOutline(set, 2, Square(40, 40, 20));
    set.m_nMode = 2;
    set.m_Levels = {{0, 0}, {0, 0}, {1, 0}};
    int levels[2] = {-1, -1};
    // The point is covered once in each level, so the hole wins and the answer is 0.
    EXPECT_EQ(set.PointInShape(50, 50, -1, -1, -1, -1, nullptr, -1, levels), 0);
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(set.PointInShape(20, 20), 1);
    EXPECT_EQ(set.PointInShape(150, 50), 1);
    EXPECT_EQ(set.PointInShape(250, 50), 0);
}

std::vector<std::vector<CDPoint*>> SortedLinks(const std::vector<CDPoint*>& points)
{
    std::vector<std::vector<CDPoint*>> links;
    for (const CDPoint* p : points) {
        links.push_back(p->m_Links);
        // Sorted by address, so that two snapshots are equal whenever the neighbours are, whatever
        // order the links were stored in.
        std::sort(links.back().begin(), links.back().end());
    }
    return links;
}

TEST(EdgeForcing, ASegmentThroughAPointConflictsAndChangesNothing)
{
    COutlinePoints set;
    AddOutline(set, 0, testing::SteppedSquare(0, 0, 100, 20));
    AddOutline(set, 1, Square(40, 40, 20, false));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    const std::vector<CDPoint*> points = AllPoints(set);
    // Steps of 20 put points at y = 40 on both sides, so the positions asked for exist exactly.
    const auto at = [&](double x, double y) {
        return *std::find_if(points.begin(), points.end(), [&](const CDPoint* p) { return p->x == x && p->y == y; });
    };
    // Along the hole's lower side, through both of its lower corners.
    CDPoint* from = at(0, 40);
    CDPoint* to = at(100, 40);
    const auto before = SortedLinks(points);
    int failed = 0;
    EXPECT_EQ(set.ForceEdge(from, to, 0, &failed, 0, 1, 0), 0);
    EXPECT_EQ(SortedLinks(points), before);
    EXPECT_EQ(set.ForceEdge(from, to, 1, &failed, 0, 0, 0), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(SortedLinks(points), before);
    EXPECT_EQ(AllPoints(set).size(), points.size());
}

TEST(EdgeForcing, TheOtherDiagonalOfASquareReplacesTheFirst)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 100));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    std::vector<CDPoint*> p = AllPoints(set);
    // A triangulated square has one of its two diagonals. The test finds out which and forces the
    // other.
    const bool firstDiagonal = p[0]->HasLinkAt(*p[2]);
    ASSERT_NE(firstDiagonal, p[1]->HasLinkAt(*p[3]));
    CDPoint* a = firstDiagonal ? p[1] : p[0];
    CDPoint* b = firstDiagonal ? p[3] : p[2];
    int failed = 0;
    EXPECT_EQ(set.ForceEdge(a, b, 0, &failed, 0, 0, 0), 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(a->HasLinkAt(*b));
    EXPECT_TRUE(b->HasLinkAt(*a));
    EXPECT_FALSE((firstDiagonal ? p[0] : p[1])->HasLinkAt(*(firstDiagonal ? p[2] : p[3])));
    EXPECT_FALSE((firstDiagonal ? p[2] : p[3])->HasLinkAt(*(firstDiagonal ? p[0] : p[1])));
    EXPECT_EQ(AllPoints(set).size(), 4u);
    // Forced again, it is already a link.
    EXPECT_EQ(set.ForceEdge(a, b, 1, &failed, 0, 0, 0), 1);
}

TEST(EdgeForcing, StrictForcingRecordsItsChangesAndRestoringUndoesThem)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 100));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    std::vector<CDPoint*> p = AllPoints(set);
    const auto before = SortedLinks(p);
    const bool firstDiagonal = p[0]->HasLinkAt(*p[2]);
    CDPoint* a = firstDiagonal ? p[1] : p[0];
    CDPoint* b = firstDiagonal ? p[3] : p[2];
    int failed = 0;
    EXPECT_EQ(set.ForceEdge(a, b, 1, &failed, 0, 0, 0), 1);
    // A link is held by both of its ends, so one diagonal out and one in make two records each.
    EXPECT_EQ(set.m_RemovedLinks.size(), 2u);
    EXPECT_EQ(set.m_AddedLinks.size(), 2u);
    set.RestoreLinks(0, 0);
    EXPECT_EQ(SortedLinks(p), before);
}

TEST(EdgeForcing, AStrictCutAcrossTheShapeReplacesTheLinksItCrossesAndCanBeUndone)
{
    COutlinePoints set;
    AddOutline(set, 0, testing::SteppedSquare(0, 0, 100, 25));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    const std::vector<CDPoint*> points = AllPoints(set);
    const auto before = SortedLinks(points);
    // Four points to a side: index 6 is (100, 50) and index 14 is (0, 50).
    CDPoint* right = points[6];
    CDPoint* left = points[14];
    ASSERT_EQ(right->x, 100.0);
    ASSERT_EQ(left->x, 0.0);
    ASSERT_EQ(right->y, left->y);
    int failed = 0;
    set.ForceEdge(left, right, 1, &failed, 0, 0, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(left->HasLinkAt(*right));
    for (const CDPoint* p : points)
        for (const CDPoint* q : p->m_Links) {
            // Links that touch an end of the cut are allowed. For the others the product is
            // negative if the ends lie on opposite sides of y = 50, such as 25 and 75.
            if (p == left || p == right || q == left || q == right)
                continue;
            // Nothing crosses the cut's line any more.
            EXPECT_FALSE((p->y - 50.0) * (q->y - 50.0) < 0.0) << p->x << "," << p->y << " - " << q->x << "," << q->y;
        }
    for (const CDPoint* p : points)
        for (const CDPoint* q : p->m_Links)
            EXPECT_TRUE(q->HasLinkAt(*p));
    set.RestoreLinks(0, 0);
    EXPECT_EQ(SortedLinks(points), before);
}

TEST(EdgeForcing, AForcedDiagonalCrossesNoLinkAfterwards)
{
    COutlinePoints set;
    AddOutline(set, 0, testing::SteppedSquare(0, 0, 100, 25));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    std::vector<CDPoint*> points = AllPoints(set);
    CDPoint* a = points[1];
    // The edge runs from (25, 0) to (75, 100).
    CDPoint* b = points[9];
    int failed = 0;
    set.ForceEdge(a, b, 0, &failed, 0, 0, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(a->HasLinkAt(*b));
    EXPECT_TRUE(b->HasLinkAt(*a));
    for (const CDPoint* p : AllPoints(set))
        for (const CDPoint* q : p->m_Links) {
            if (p->IsSamePosition(*a) || p->IsSamePosition(*b) || q->IsSamePosition(*a) || q->IsSamePosition(*b))
                continue;
            double x, y, t, s;
            int collinear = 0;
            // Both parameters have to lie strictly between the ends; the margin of 1e-9 keeps mere
            // touching from counting.
            const bool crosses = IntersectLinkWithEdge(*a, *b, *p, *q, x, y, t, s, collinear, 0.0) != 0 && t > 1e-9
                && t < 1 - 1e-9 && s > 1e-9 && s < 1 - 1e-9;
            EXPECT_FALSE(crosses) << p->x << "," << p->y << " - " << q->x << "," << q->y;
        }
}

} // namespace
} // namespace corvantia::interpreter
