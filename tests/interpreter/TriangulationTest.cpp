/*
 * Runs the triangulation of outline sets on shapes whose result can be worked out by hand, on
 * degenerate ones and on random ones. A test fills a set with outlines, calls Triangulate, and
 * then looks at the same set, because the call replaces its outlines where they have to be
 * retraced and fills in links and groups. A result of 1 means that the passes settled, 0 that they
 * were given up. The helpers check what should hold for a settled set whatever its shape: links
 * known at both ends, lying inside, and crossing no edge. The last tests cover curve segments and
 * the mapping from a picture into the design.
 */
#include "OutlineFixtures.h"
#include "RenderOutlines.h"
#include "geometry/points/Point2D.h"
#include "interpreter/processor/CriticalPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;
using testing::Square;
using testing::SteppedSquare;

/// Every link is listed at both ends and runs inside the shape or along an outline.
void ExpectLinksSymmetricAndInside(const COutlinePoints& set)
{
    for (const CDPoint* p : AllPoints(set))
        for (const CDPoint* q : p->m_Links) {
            EXPECT_TRUE(q->HasLinkAt(*p)) << p->x << "," << p->y << " - " << q->x << "," << q->y;
            int onEdge = 0;
            // Only the middle of the link is probed. A link along an outline has its middle on the
            // border, where inside or outside says little, so an edge hit or being ring neighbours
            // also counts. Crossings elsewhere on the link are what LinksCrossingEdges looks for.
            const bool inside = set.PointInShape((p->x + q->x) / 2, (p->y + q->y) / 2, -1, -1, -1, -1, &onEdge) != 0;
            EXPECT_TRUE(inside || onEdge || q == p->m_pNext || q == p->m_pPrev)
                << p->x << "," << p->y << " - " << q->x << "," << q->y;
        }
}

/// Whether a link crosses an outline edge strictly inside both.
int LinksCrossingEdges(const COutlinePoints& set)
{
    // A link listed at both ends is met twice, so a crossing counts double; the number is only
    // meant to be compared with zero.
    int crossings = 0;
    const std::vector<CDPoint*> points = AllPoints(set);
    for (const CDPoint* p : points)
        for (const CDPoint* q : p->m_Links)
            for (const CDPoint* e : points) {
                const CDPoint* f = e->m_pNext;
                double x, y, t, s;
                int collinear = 0;
                // t and s are the places of the crossing along the link and along the edge, from 0
                // to 1. The small margin leaves out links that merely share an end point with an
                // edge, and collinear pairs are left out because a link may run along the outline.
                if (IntersectLinkWithEdge(*p, *q, *e, *f, x, y, t, s, collinear, 0.0) && !collinear && t > 1e-6
                    && t < 1 - 1e-6 && s > 1e-6 && s < 1 - 1e-6)
                    ++crossings;
            }
    return crossings;
}

double TotalArea(const COutlinePoints& set)
{
    // The areas carry the sign of their direction, so a hole of the other direction is subtracted:
    // 14400 and -1600 give 12800.
    double area = 0.0;
    for (int i = 0; i < set.GetOutlineCount(); ++i)
        area += set.SignedArea(i);
    return area;
}

TEST(Triangulation, ConvexOutlineLinksInsideInOneGroupWithoutRetrace)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 100, 20));
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.m_bRetraced, 0);
    EXPECT_EQ(set.GetGroupCount(), 1);
    EXPECT_EQ(set.GetOutlineCount(), 1);
    ExpectLinksSymmetricAndInside(set);
    for (const CDPoint* p : AllPoints(set)) {
        EXPECT_EQ(p->m_nGroup, 0);
        // The outline's own edges are links too, not just the connections across the inside.
        EXPECT_TRUE(p->HasLinkAt(*p->m_pNext));
    }
    ASSERT_EQ(set.m_GroupBounds.size(), 1u);
    // The upper bounds lie one past the farthest point: coordinates up to 100 give 101.
    EXPECT_EQ(set.m_GroupBounds[0], (IntRect{0, 0, 101, 101}));
    testing::RenderOutlines(set, "triangulated-square");
}

TEST(Triangulation, OverlappingSquaresRetraceIntoOneBoundary)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 100, 25));
    // The squares share the region from 50 to 100 both ways, so the union covers 10000 + 10000 -
    // 2500 = 17500.
    AddOutline(set, 1, SteppedSquare(50, 50, 100, 25));
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.m_bRetraced, 1);
    ASSERT_EQ(set.GetOutlineCount(), 1);
    EXPECT_EQ(set.GetGroupCount(), 1);
    // The two crossing points move 0.05 outwards off the region they bound.
    EXPECT_NEAR(std::abs(set.SignedArea(0)), 17500.0, 2.0);
    ExpectLinksSymmetricAndInside(set);
    testing::RenderOutlines(set, "overlapping-squares");
}

TEST(Triangulation, HoleOfTheOtherDirectionStaysWithoutInsideLinks)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 120, 20));
    AddOutline(set, 1, Square(40, 40, 40, false));
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    ASSERT_EQ(set.GetOutlineCount(), 2);
    EXPECT_EQ(set.IsEnclosedOutline(1), 1);
    EXPECT_EQ(set.GetGroupCount(), 1);
    // (60, 60) is the middle of the hole, which spans 40 to 80; (20, 20) lies in the band around
    // it.
    EXPECT_EQ(set.PointInShape(60, 60), 0);
    EXPECT_EQ(set.PointInShape(20, 20), 1);
    ExpectLinksSymmetricAndInside(set);
    testing::RenderOutlines(set, "square-with-hole");
}

TEST(Triangulation, HoleOfTheSameDirectionIsFilledAndDropped)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 120, 20));
    AddOutline(set, 1, Square(40, 40, 40, true));
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.GetOutlineCount(), 1);
    // The inner square turns the same way as the outer one, so it bounds nothing new. Had it been
    // kept, the sum would be 14400 + 1600 = 16000.
    EXPECT_NEAR(TotalArea(set), 14400.0, 1e-6);
}

TEST(Triangulation, AnOutlineWhoseLobesCancelKeepsThemAndAFoldedLineGoes)
{
    // The area is what the shape covers after the call. The bow tie crosses itself at (50, 50) and
    // leaves two triangles of 2500 each, 5000 together, although the input's signed area is zero.
    // The folded line covers nothing, so no outline may remain.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> corners;
        double area;
    };
    // The lobes of the bow tie turn opposite ways, so that its signed area is nothing.
    const std::vector<Case> cases{{"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 5000.0},
        {"folded line", {{0, 0}, {100, 0}, {100, 50}, {100, 0}}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COutlinePoints set;
        AddOutline(set, 0, c.corners);
        set.Triangulate(0, 0);
        // The lobes come back as one boundary whose copies of the crossing stand a little apart.
        EXPECT_NEAR(TotalArea(set), c.area, 10.0);
        EXPECT_EQ(set.GetOutlineCount(), c.area > 0.0 ? 1 : 0);
    }
}

TEST(Triangulation, DegenerateShapesEndWithoutFault)
{
    // The shapes include a single point, points on one line, repeated points and edges run over
    // twice. With 1e300 a product of two coordinates overflows to infinity, and comparisons with
    // the NaN are false, so loops and sorting must not depend on ordinary numbers.
    const std::vector<std::vector<std::pair<double, double>>> shapes{
        {{5, 5}},
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
        {{0, 0}, {10, 0}, {10, 0}, {0, 0}},
        {{0, 0}, {100, 100}, {100, 0}, {0, 100}},
        {{0, 0}, {100, 0}, {0, 0}, {100, 0}, {50, 50}},
        {{0, 0}, {1e300, 0}, {1e300, 1e300}, {0, 1e300}},
        {{0, 0}, {std::nan(""), 0}, {100, 100}, {0, 100}},
        {{-1e9, -1e9}, {1e9, -1e9}, {0, 1e9}},
    };
    for (const auto& shape : shapes) {
        COutlinePoints set;
        AddOutline(set, 0, shape);
        const int result = set.Triangulate(0, 0);
        // Either result is accepted; what counts is that the call returns and that the rings are
        // still properly linked.
        EXPECT_TRUE(result == 0 || result == 1);
        for (int i = 0; i < set.GetOutlineCount(); ++i)
            set.ForEachPoint(i, [&](CDPoint* p) { EXPECT_EQ(p->m_pNext->m_pPrev, p); });
    }
}

TEST(Triangulation, BranchedShapeKeepsOnlyLinksInside)
{
    COutlinePoints set;
    const int count = 240;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / count;
        // The radius swings between 80 and 520 five times round, which makes five arms of 48
        // points each. Straight links between neighbouring arms would cross the gaps outside the
        // shape, so they must not remain.
        const double r = 300.0 + 220.0 * std::cos(5 * a);
        set.AddPoint(0, CDPoint(r * std::cos(a), r * std::sin(a)), 0);
    }
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.GetGroupCount(), 1);
    ExpectLinksSymmetricAndInside(set);
    testing::RenderOutlines(set, "triangulated-star");
}

TEST(Triangulation, TenThousandPointsSettleInOneGroup)
{
    COutlinePoints set;
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / count;
        // A wavy ring, so that the outline is not convex.
        const double radius = 2000.0 + 100.0 * std::sin(12.0 * angle);
        set.AddPoint(0, CDPoint(radius * std::cos(angle), radius * std::sin(angle)), 0);
    }
    // A result of 1 shows that an outline of this size still settles within the allowed passes.
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.GetGroupCount(), 1);
    EXPECT_EQ(set.GetOutlineCount(), 1);
}

TEST(Triangulation, SelfCrossingOutlineBecomesTheBoundariesOfItsRegions)
{
    COutlinePoints set;
    // A bow tie: the two lobes meet where the outline crosses itself.
    AddOutline(set, 0, {{0, 0}, {50, 40}, {100, 0}, {100, 100}, {50, 60}, {0, 100}});
    // The first outline narrows to 20 units at x = 50, between y = 40 and 60. This strip from x =
    // 40 to 60 lies across that waist and cuts the slanted sides at (40, 32), (60, 32), (60, 68)
    // and (40, 68), which forces the retrace.
    AddOutline(set, 1, {{40, 0}, {60, 0}, {60, 100}, {40, 100}});
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    EXPECT_EQ(set.m_bRetraced, 1);
    ExpectLinksSymmetricAndInside(set);
    testing::RenderOutlines(set, "crossing-outlines");
}

} // namespace
} // namespace corvantia::interpreter

namespace corvantia::interpreter {
namespace {

TEST(RegionTracing, ASquareWithAHoleRetracesIntoItsBoundaryAndACutHole)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 120, 20));
    AddOutline(set, 1, Square(40, 40, 40, false));
    // Mode 1 retraces on every pass; a single pass settles it.
    set.m_nMode = 1;
    // The second argument matters here: with 0 in its place, mode 1 ends with result 0, as
    // PassesThatAlwaysRetraceGiveUpAfterNine shows.
    EXPECT_EQ(set.Triangulate(0, 1), 1);
    EXPECT_EQ(set.m_bRetraced, 1);
    ASSERT_EQ(set.GetOutlineCount(), 2);
    std::vector<double> areas{set.SignedArea(0), set.SignedArea(1)};
    // Sorting makes the check independent of the order in which the retrace lists the outlines;
    // the hole comes first because its area is negative.
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], -1600.0, 1.0);
    EXPECT_NEAR(std::abs(areas[1]), 14400.0, 1.0);
    testing::RenderOutlines(set, "retraced-square-with-hole");
}

TEST(RegionTracing, RegionsTouchingAtAPointMoveTheirCopiesApart)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 100, 25));
    AddOutline(set, 1, SteppedSquare(100, 100, 100, 25));
    EXPECT_EQ(set.Triangulate(0, 0), 1);
    // The shared corner joins the squares into one group; its boundary passes the corner twice, and the two
    // copies of the corner no longer coincide, so the boundary does not touch itself.
    ASSERT_EQ(set.GetOutlineCount(), 1);
    EXPECT_NEAR(std::abs(set.SignedArea(0)), 20000.0, 2.0);
    // The box of 0.2 around (100, 100) is wide enough to catch both moved copies of the corner and
    // far too small to reach another point of the squares.
    std::vector<const CDPoint*> nearCorner;
    for (const CDPoint* p : AllPoints(set))
        if (std::abs(p->x - 100) < 0.2 && std::abs(p->y - 100) < 0.2)
            nearCorner.push_back(p);
    ASSERT_EQ(nearCorner.size(), 2u);
    EXPECT_TRUE(nearCorner[0]->IsOtherPosition(*nearCorner[1]));
    // If each copy moves 0.05, as the crossing points of the overlapping squares do, opposite
    // moves leave them 0.1 apart, within these two limits.
    EXPECT_GT(PointDistance(*nearCorner[0], *nearCorner[1]), 0.05);
    EXPECT_LT(PointDistance(*nearCorner[0], *nearCorner[1]), 0.11);
    testing::RenderOutlines(set, "touching-squares");
}

TEST(RegionTracing, TurnSearchPicksTheSmallestTurnBelowTheOutlineAngle)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 100, 25));
    ASSERT_EQ(set.Triangulate(0, 0), 1);
    const std::vector<CDPoint*> p = AllPoints(set);
    // From the bottom side's second point into the triangulation.
    CDPoint* at = p[2];
    CDPoint* from = p[1];
    for (const int wanted : {0, 1}) {
        // The direction is passed by reference and can come back as -1, so each round works on its
        // own copy.
        int direction = wanted;
        CDPoint* next = nullptr;
        CDPoint* after = nullptr;
        FindTurnNeighbour(from, at, direction, next, after);
        ASSERT_NE(next, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(at->HasLinkAt(*next));
        EXPECT_NE(next, from);
        EXPECT_TRUE(direction == wanted || direction == -1);
    }
}

} // namespace
} // namespace corvantia::interpreter

#include "platform/numbers/Random.h"

#include <string>

namespace corvantia::interpreter {
namespace {

/// A random outline around the origin: star-shaped, or, with `tangled`, with its points in random order so
/// that it crosses itself.
void AddRandomOutline(COutlinePoints& set, int index, int points, bool tangled, double cx, double cy)
{
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < points; ++i) {
        // A tangled outline draws an angle for each point, so consecutive points jump around the
        // centre; otherwise the angles rise evenly and the outline goes round once. The radius is
        // 50 to 249 in both cases. Tangled points take two random numbers and the others one, so a
        // change here alters the shapes of later rounds as well.
        const double a = 2.0 * 3.141592653589793 * (tangled ? NextRandom15() / 32768.0 : double(i) / points);
        const double r = 50.0 + NextRandom15() % 200;
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    AddOutline(set, index, corners);
}

TEST(Triangulation, RandomOutlinesEndWithSymmetricLinksInsideAndClosedRings)
{
    // The fixed seed makes a failing round repeatable. Rounds divisible by three are tangled, and
    // odd rounds add a second outline centred at (120, 40), so round 27 has both.
    SeedRandom15(7);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        COutlinePoints set;
        const bool tangled = round % 3 == 0;
        AddRandomOutline(set, 0, 8 + round % 40, tangled, 0, 0);
        if (round % 2 == 1)
            AddRandomOutline(set, 1, 6 + round % 17, false, 120, 40);
        const int result = set.Triangulate(0, 0);
        for (int i = 0; i < set.GetOutlineCount(); ++i)
            set.ForEachPoint(i, [&](CDPoint* p) {
                // The assertion leaves only the lambda, so the walk goes on with the next point
                // after a failure.
                ASSERT_EQ(p->m_pNext->m_pPrev, p);
                ASSERT_EQ(p->m_nOutline, i);
            });
        // Rings and outline numbers must hold even after giving up, but links are checked only for
        // a set that settled.
        if (result == 1) {
            ExpectLinksSymmetricAndInside(set);
            EXPECT_EQ(LinksCrossingEdges(set), 0);
        }
        if (round == 0 || round == 12 || round == 27)
            testing::RenderOutlines(set, "random-tangled-" + std::to_string(round), 900);
    }
}

TEST(Triangulation, AnOutlineThatCrossesItselfEverywhereIsGivenUpQuickly)
{
    SeedRandom15(3);
    COutlinePoints set;
    // 3000 edges make about 4.5 million pairs, and with random angles a large share of them cross.
    // The test expects the call to give up, with the rings still intact.
    AddRandomOutline(set, 0, 3000, true, 0, 0);
    EXPECT_EQ(set.Triangulate(0, 0), 0);
    for (int i = 0; i < set.GetOutlineCount(); ++i)
        set.ForEachPoint(i, [&](CDPoint* p) { ASSERT_EQ(p->m_pNext->m_pPrev, p); });
}

TEST(Triangulation, PassesThatAlwaysRetraceGiveUpAfterNine)
{
    COutlinePoints set;
    AddOutline(set, 0, SteppedSquare(0, 0, 100, 25));
    // The same square settles in the default mode; here each pass retraces again, so no pass can
    // be the last.
    set.m_nMode = 1;
    EXPECT_EQ(set.Triangulate(0, 0), 0);
}

TEST(OutlineSegments, ACurveSegmentMarksItsPointsWithTheirWayToItsEnd)
{
    COutlinePoints set;
    const CPoint2D startControl(100, 200);
    const CPoint2D endControl(300, 200);
    set.AddPoint(0, CDPoint(0, 0), 0);
    // With only a start control the call opens a segment at the point added last; with only an end
    // control, below, it closes the segment there. The calls therefore have to follow the points
    // they belong to.
    set.AddBezierSegment(nullptr, &startControl);
    for (const double x : {10.0, 20.0, 30.0}) {
        set.AddPoint(0, CDPoint(x, 0), 0);
        if (x == 30.0)
            set.AddBezierSegment(&endControl, nullptr);
    }
    ASSERT_EQ(set.m_BezierSegments.size(), 1u);
    const BezierSegment& segment = set.m_BezierSegments[0];
    EXPECT_DOUBLE_EQ(segment.length, 30.0);
    // The segment is stored from its end to its start: end point, end control, start control,
    // start point. The controls are given in design units and converted, so 300 becomes about
    // 85.04, while the end points are already in points.
    EXPECT_EQ(segment.points[0].x, 30.0);
    EXPECT_DOUBLE_EQ(segment.points[1].x, 300.0 * 0.28346456692913385);
    EXPECT_DOUBLE_EQ(segment.points[2].x, 100.0 * 0.28346456692913385);
    EXPECT_EQ(segment.points[3].x, 0.0);
    const std::vector<CDPoint*> p = AllPoints(set);
    EXPECT_EQ(p[0]->m_nSegment, CDPoint::kSegmentStart);
    EXPECT_EQ(p[1]->m_nSegment, 0);
    // The position is the way left to the segment's end: at x = 10 of 30 that is 20, at x = 20 it
    // is 10.
    EXPECT_FLOAT_EQ(p[1]->m_fSegmentPos, 20.0f);
    EXPECT_FLOAT_EQ(p[2]->m_fSegmentPos, 10.0f);
    EXPECT_EQ(p[3]->m_nSegment, CDPoint::kSegmentStart);
}

TEST(OutlineSegments, MappingFromAPictureScalesIntoTheDesignInPoints)
{
    COutlinePoints set;
    AddOutline(set, 0, {{0, 0}, {100, 0}, {100, 50}});
    set.MapToDesign({0, 0, 100, 50}, {0, 0, 1000, 500});
    const std::vector<CDPoint*> p = AllPoints(set);
    // 100 of 100 picture units becomes 1000 design units and then about 283.46 points, while the
    // bounds stay in design units.
    EXPECT_DOUBLE_EQ(p[1]->x, 1000.0 * 0.28346456692913385);
    EXPECT_DOUBLE_EQ(p[2]->y, 500.0 * 0.28346456692913385);
    EXPECT_EQ(set.m_Bounds, (IntRect{0, 0, 1000, 500}));
    // A picture without extent maps nothing.
    set.MapToDesign({5, 5, 5, 5}, {0, 0, 10, 10});
    // The pointers taken earlier are still used here, since mapping changes the points in place.
    EXPECT_DOUBLE_EQ(p[1]->x, 1000.0 * 0.28346456692913385);
}

} // namespace
} // namespace corvantia::interpreter
