/*
 * Checks the resequencer's building blocks with small exact figures: the cost and end points of
 * graph edges, and the geometry used on segments. The edge tests work on bare nodes, which collect
 * the edges created between them. The geometry tests call static functions and concentrate on
 * limits, such as points on a border, segments of no length and crossings just past an end.
 */
#include "sequencing/Resequencer.h"
#include "stitches/points/DigitizePoint.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using R = CWFResequencer;

TEST(ResequencerEdges, NeverCostLessThanTheShortestEdgeAndJumpsCostThirtyTimes)
{
    R::CNodes a;
    R::CNodes b;
    // Costs never fall below 0.01, and the penalty multiplies by 30. The step (3, 4) is 5 long and
    // costs 150, and a zero step counts as 0.01 and costs 0.3 when penalised. A length of 0.005 is
    // kept as it is, while its cost rises to 0.01.
    struct Case {
        CPoint2D to;
        int penalised;
        double length;
        double cost;
    } cases[] = {
        {{0, 0}, 0, 0.01, 0.01},
        {{0, 0}, 1, 0.01, 0.3},
        {{0.005, 0}, 0, 0.005, 0.01},
        {{3, 4}, 1, 5.0, 150.0},
    };
    for (const Case& c : cases) {
        const R::CEdges edge(&a, &b, c.penalised, {0, 0}, c.to);
        EXPECT_DOUBLE_EQ(edge.Length, c.length);
        EXPECT_DOUBLE_EQ(edge.Cost, c.cost);
    }
    // Creating an edge enters it at both nodes, and the entries remain after the edge has gone out
    // of scope. Only their number is read here.
    EXPECT_EQ(a.Edges.size(), 4u);
    EXPECT_EQ(b.Edges.size(), 4u);
}

TEST(ResequencerEdges, EndPointBelongsToTheObjectThatOwnsNodeA)
{
    R::CWFObject owner;
    R::CWFObject other;
    R::CNodes a;
    R::CNodes b;
    // Only node a has an owner. Asking for any other object gives the end at node b, without a
    // check that it owns that node.
    a.Owner = &owner;
    const R::CEdges edge(&a, &b, 0, {1, 1}, {2, 2});
    EXPECT_EQ(edge.GetEndPoint(&owner), CPoint2D(1, 1));
    EXPECT_EQ(edge.GetEndPoint(&other), CPoint2D(2, 2));
}

TEST(ResequencerGeometry, PointInPolygonUsesHalfOpenRules)
{
    const R::SegmentArray square{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
    struct Case {
        CPoint2D p;
        bool inside;
    } cases[] = {{{5, 5}, true}, {{10, 5}, false}, {{0, 5}, true}, {{15, 5}, false}, {{5, 10}, true}, {{5, 0}, false}};
    // Borders at x 0 and y 10 count as inside, those at x 10 and y 0 as outside. Of two squares
    // that share a side, only one therefore claims a point on it: (10, 5) would belong to the
    // right-hand neighbour.
    for (const Case& c : cases) {
        EXPECT_EQ(R::PointInPolygon(c.p, square, true), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(R::PointInPolygon(c.p, square, false), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(ResequencerGeometry, ParallelSegmentsNeverCrossAndTouchingOnesNeedTheTolerance)
{
    CPoint2D x;
    double s = 0;
    double t = 0;
    EXPECT_FALSE(R::SegmentCrossing({0, 0}, {10, 0}, {0, 1}, {10, 1}, x, s, t, 0.0));
    EXPECT_TRUE(R::SegmentCrossing({0, 0}, {10, 0}, {10, 0}, {10, 10}, x, s, t, 0.0));
    // The crossing lies at 11 on a segment 10 long, at 1.1 of its length. The tolerance is a share
    // of the length, so 0.2 accepts it and 0 does not.
    EXPECT_FALSE(R::SegmentCrossing({0, 0}, {10, 0}, {11, -5}, {11, 5}, x, s, t, 0.0));
    EXPECT_TRUE(R::SegmentCrossing({0, 0}, {10, 0}, {11, -5}, {11, 5}, x, s, t, 0.2));
    EXPECT_TRUE(R::SegmentCrossing({0, 0}, {10, 10}, {0, 10}, {10, 0}, x, s, t, 0.0));
    EXPECT_EQ(x, CPoint2D(5, 5));
}

TEST(ResequencerGeometry, DistanceToSegmentClampsToItsEnds)
{
    CPoint2D nearest;
    // Starts at a value outside 0 to 1, so the first check shows that the function writes it even
    // for a segment of no length.
    double v = -1;
    EXPECT_DOUBLE_EQ(R::DistanceToSegment({0, 0}, {0, 0}, {3, 4}, nearest, &v), 5.0);
    EXPECT_EQ(v, 0.0);
    EXPECT_DOUBLE_EQ(R::DistanceToSegment({0, 0}, {10, 0}, {5, 2}, nearest, &v), 2.0);
    EXPECT_DOUBLE_EQ(v, 0.5);
    // The point projects to 1.3 along the segment, which is held at 1. The distance is then
    // measured from (10, 0): 3 across and 4 up make 5.
    EXPECT_DOUBLE_EQ(R::DistanceToSegment({0, 0}, {10, 0}, {13, 4}, nearest, &v), 5.0);
    EXPECT_EQ(nearest, CPoint2D(10, 0));
    EXPECT_EQ(v, 1.0);
}

TEST(ResequencerGeometry, StraightRunEndFindsTheLastPointBeforeABend)
{
    R r;
    std::vector<DigitizePt> straight;
    for (int x = 0; x <= 50; x += 10)
        straight.emplace_back(CPoint2D(x, 0), 2);
    // The six points have indexes 0 to 5, and the last argument chooses between searching forward
    // and backward. A straight run ends at the list's own end.
    EXPECT_EQ(r.StraightRunEnd(0, straight, true), 5);
    EXPECT_EQ(r.StraightRunEnd(5, straight, false), 0);
    EXPECT_EQ(r.StraightRunEnd(4, straight, true), 5);
    std::vector<DigitizePt> bent = straight;
    // The added point turns the path at index 5, so the run from 0 stops at the corner and not at
    // the new last index 6.
    bent.emplace_back(CPoint2D(50, 50), 2);
    EXPECT_EQ(r.StraightRunEnd(0, bent, true), 5);
    // Index 9 lies past the seven points and is refused with an exception.
    EXPECT_THROW(r.StraightRunEnd(9, bent, true), std::invalid_argument);
}

} // namespace
} // namespace corvantia
