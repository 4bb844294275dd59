/*
 * Builds rings of outline points from simple polygons, then checks how the rings are subdivided,
 * measured, cleaned and linked by triangulation. Rings are filled point by point and closed before
 * they are measured or triangulated. Triangulation leaves its result in the points' links, which
 * the tests read back and judge mostly by where each link's middle lies.
 */
#include "fillengine/regions/rings/OutlinePoints.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

void AddRing(COutlinePoints& set, int ring, const std::vector<CPoint2D>& polygon, int hole = 0)
{
    for (const CPoint2D& p : polygon) {
        CDPoint point(p.x, p.y);
        set.AddPoint(ring, point, 0, COutlinePoints::kPolygonStep);
    }
    set.CloseRing(ring, COutlinePoints::kPolygonStep);
    // Set after closing, since the ring's entry has to exist before it can be marked.
    set.outlines[static_cast<std::size_t>(ring)].hole = hole;
}

// Follows next from the head until it comes round again, so the ring must be closed and hold at
// least one point.
int RingSize(const COutlinePoints& set, int ring)
{
    int n = 0;
    const CDPoint* head = set.Head(ring);
    const CDPoint* p = head;
    do {
        ++n;
        p = p->next;
    } while (p != head);
    return n;
}

std::vector<CPoint2D> Square(double x, double y, double size, bool clockwise = false)
{
    std::vector<CPoint2D> s{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (clockwise)
        std::reverse(s.begin(), s.end());
    return s;
}

/// A comb of the given number of teeth, each 10 wide and 60 long with gaps of 10 between them, on a back 20 high.
std::vector<CPoint2D> Comb(int teeth)
{
    // The last tooth has no gap after it, hence the 10 taken off: 30 teeth make a back 590 wide.
    std::vector<CPoint2D> comb{{0, 0}, {20.0 * teeth - 10, 0}};
    // Teeth go from right to left, carrying on from the back's right end. The leftmost adds no gap
    // corners, because closing the ring draws its left side down to the origin.
    for (int t = teeth - 1; t >= 0; --t) {
        const double left = 20.0 * t;
        comb.push_back({left + 10, 80});
        comb.push_back({left, 80});
        if (t > 0) {
            comb.push_back({left, 20});
            comb.push_back({left - 10, 20});
        }
    }
    return comb;
}

/// Every point's links, as positions in list order, after triangulating the comb.
std::vector<std::vector<CPoint2D>> CombLinks(int teeth)
{
    COutlinePoints set;
    AddRing(set, 0, Comb(teeth));
    set.Triangulate(0, 1, 0);
    std::vector<std::vector<CPoint2D>> links;
    set.ForEachPoint([&](const CDPoint* p) {
        std::vector<CPoint2D>& own = links.emplace_back();
        // The point itself comes first, so its link targets start at index 1.
        own.push_back(*p);
        for (const CDPoint* l : p->links)
            own.push_back(*l);
    });
    return links;
}

} // namespace

TEST(OutlinePoints, RingsAreSubdividedByTheStep)
{
    COutlinePoints set;
    AddRing(set, 0, Square(0, 0, 100));
    // Each side of 100 is cut into 21 pieces of about 4.76, and 4 * 21 = 84.
    EXPECT_EQ(RingSize(set, 0), 84);
    set.ComputeArcLengths();
    // The head carries the whole perimeter, not 0; the point after it carries the first piece.
    EXPECT_NEAR(set.Head(0)->arcLength, 400.0, 1e-9);
    EXPECT_NEAR(set.Head(0)->next->arcLength, 100.0 / 21.0, 1e-9);
    EXPECT_NEAR(std::abs(set.GetRingArea(0)), 10000.0, 1e-6);
}

TEST(OutlinePoints, CleanMergesClosePointsAndDropsSmallRings)
{
    COutlinePoints set;
    for (const CPoint2D p : {CPoint2D{0, 0}, CPoint2D{0.1, 0}, CPoint2D{0.2, 0.1}}) {
        CDPoint point(p.x, p.y);
        set.AddPoint(0, point, 0, 0.0);
    }
    AddRing(set, 1, Square(10, 10, 1));
    AddRing(set, 2, Square(50, 50, 20));
    set.Clean(false);
    // The three points lie within 0.23 of each other and merge into one, but the ring itself
    // stays.
    EXPECT_EQ(RingSize(set, 0), 1);
    set.Clean(true);
    // Now the single point and the square of side 1 go too. The square of side 20 moves from ring
    // 2 to ring 0, and its ringIndex must follow.
    ASSERT_EQ(set.RingCount(), 1);
    EXPECT_EQ(set.Head(0)->ringIndex, 0);
    EXPECT_NEAR(std::abs(set.GetRingArea(0)), 400.0, 1e-6);
}

TEST(OutlinePoints, LinksAreOneWayAndUniqueByPosition)
{
    CDPoint a(0, 0);
    CDPoint b(1, 0);
    CDPoint twin(1, 0);
    EXPECT_EQ(a.AddLink(&a), 0);
    EXPECT_EQ(a.AddLink(&b), 1);
    // A different object at the same position as b counts as a duplicate.
    EXPECT_EQ(a.AddLink(&twin), 0);
    EXPECT_TRUE(b.links.empty());
    OutlinePointsHolder empty;
    EXPECT_EQ(GetLongestLink(empty), 0.0);
}

TEST(OutlineTriangulation, LinksOfAShapeOfManyPointsAreTheSameOnOneProcessorAndOnMany)
{
    // The teeth are long enough that many Delaunay links run across the gaps, and all of those leave the shape.
    constexpr int kTeeth = 30;
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<std::vector<CPoint2D>> many = CombLinks(kTeeth);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first processor this thread may use, as processor 0 may not be in the mask.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    sched_setaffinity(0, sizeof one, &one);
    const std::vector<std::vector<CPoint2D>> single = CombLinks(kTeeth);
    // Restored before the assertions, because a failing ASSERT returns at once and would leave
    // later tests on one processor.
    sched_setaffinity(0, sizeof all, &all);
    // Two empty results would also compare equal.
    ASSERT_GT(many.size(), 1000u);
    EXPECT_EQ(many, single);
    // No link crosses a gap between two teeth: its middle would lie in the gap.
    for (const std::vector<CPoint2D>& point : many)
        for (std::size_t i = 1; i < point.size(); ++i) {
            const CPoint2D mid = (point[0] + point[i]) * 0.5;
            // Teeth and gaps repeat every 20: a middle at x = 35 gives 15, inside a gap. The
            // half-unit margins let links along a tooth's side pass.
            const double inTooth = std::fmod(mid.x, 20.0);
            EXPECT_FALSE(mid.y > 20.5 && inTooth > 10.5 && inTooth < 19.5) << mid.x << "," << mid.y;
        }
}

TEST(OutlineTriangulation, ConstrainedLinksStayInsideAndLabelComponents)
{
    COutlinePoints set;
    AddRing(set, 0, Square(0, 0, 100));
    AddRing(set, 1, Square(30, 30, 40, true), 1);
    AddRing(set, 2, Square(200, 0, 50));
    set.Triangulate(0, 1, 0);
    // The square with its hole is one component, the separate square the other.
    EXPECT_EQ(set.componentCount, 2);
    int links = 0;
    set.ForEachPoint([&](const CDPoint* p) {
        for (const CDPoint* l : p->links) {
            ++links;
            const CPoint2D mid = (*p + *l) * 0.5;
            const bool inHole = mid.x > 30.5 && mid.x < 69.5 && mid.y > 30.5 && mid.y < 69.5;
            const bool between = mid.x > 100.5 && mid.x < 199.5;
            EXPECT_FALSE(inHole || between) << p->x << "," << p->y << " - " << l->x << "," << l->y;
        }
    });
    // Without any links the checks above would pass unnoticed.
    EXPECT_GT(links, 0);
    int touched = 0;
    EXPECT_TRUE(set.IsPointInside(-1, touched, 10, 10));
    EXPECT_FALSE(set.IsPointInside(-1, touched, 50, 50));
    EXPECT_FALSE(set.IsPointInside(-1, touched, 150, 10));
}

TEST(OutlineTriangulation, DelaunayLinksJoinSeparateRings)
{
    OutlinePointsHolder holder;
    for (const CPoint2D p : Square(0, 0, 40))
        AddOutlinePoint(holder, 0, 1, 0, 0, nullptr, p.x, p.y);
    holder.points->CloseRing(0, COutlinePoints::kPolygonStep);
    for (const CPoint2D p : Square(60, 0, 40))
        AddOutlinePoint(holder, 1, 0, 0, 0, nullptr, p.x, p.y);
    holder.points->CloseRing(1, COutlinePoints::kPolygonStep);
    // With 0 as the second argument, where the tests above pass 1, links across the gap between
    // the rings remain for the search below.
    EXPECT_EQ(holder.points->Triangulate(0, 0, 0), 1);
    int ringA = -1;
    int ringB = -1;
    CPoint2D a;
    CPoint2D b;
    ASSERT_EQ(FindShortestOpenLink(holder, ringA, ringB, a, b), 1);
    EXPECT_EQ(ringA, 0);
    EXPECT_EQ(ringB, 1);
    // The facing sides are at x = 40 and x = 60. Several pairs of points are equally close, so
    // only the distance is checked.
    EXPECT_NEAR(a.Distance(b), 20.0, 1e-9);
}

} // namespace corvantia
