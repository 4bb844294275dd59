#include "fillengine/critical/CriticalPoint.h"
#include "fillengine/regions/rings/OutlinePoints.h"

#include <gtest/gtest.h>

#include <deque>

namespace corvantia {
namespace {

/// Loose points, each its own one-point ring, so that no two are outline neighbours.
class Points {
public:
    CDPoint* At(double x, double y)
    {
        m_points.emplace_back(x, y);
        CDPoint* p = &m_points.back();
        p->next = p->prev = p;
        return p;
    }

private:
    std::deque<CDPoint> m_points;
};

CCriticalPoint Record(std::initializer_list<CDPoint*> points, int option = 0, int corner = 0)
{
    CCriticalPoint cp;
    for (CDPoint* p : points)
        cp.points[cp.pointCount++] = p;
    cp.option = option;
    cp.isCorner = corner;
    return cp;
}

struct EndsOf {
    CDPoint* s1;
    CDPoint* e1;
    CDPoint* s2;
    CDPoint* e2;
};

EndsOf Ends(CCriticalPoint& cp)
{
    EndsOf e{};
    GetConnectionEnds(cp, e.s1, e.e1, e.s2, e.e2);
    return e;
}

TEST(CriticalPoint, OptionsOfEachShape)
{
    Points pts;
    CDPoint* a = pts.At(0, 0);
    CDPoint* b = pts.At(10, 0);
    CDPoint* c = pts.At(10, 10);
    CDPoint* d = pts.At(0, 10);

    for (int option : {0, 3}) {
        CCriticalPoint pair = Record({a, b}, option);
        const EndsOf e = Ends(pair);
        EXPECT_EQ(e.s1, a);
        EXPECT_EQ(e.e1, b);
    }
    CCriticalPoint triangle = Record({a, b, c}, 1);
    EXPECT_EQ(Ends(triangle).s1, a);
    EXPECT_EQ(Ends(triangle).e1, c);

    // A convex quadrilateral: options 0 and 4 are two opposite sides, 1 moves on to 2.
    CCriticalPoint quad = Record({a, b, c, d}, 0);
    const EndsOf zero = Ends(quad);
    quad.option = 4;
    const EndsOf four = Ends(quad);
    EXPECT_EQ(zero.s1, four.s1);
    EXPECT_EQ(zero.e2, four.e2);
    EXPECT_EQ(zero.s1, a);
    EXPECT_EQ(zero.e1, b);
    EXPECT_EQ(zero.s2, c);
    EXPECT_EQ(zero.e2, d);
    quad.option = 1;
    EXPECT_EQ(Ends(quad).s1, nullptr);
    EXPECT_EQ(quad.option, 2);
    EXPECT_EQ(Ends(quad).e1, c); // the diagonal a-c

    // One point inside the triangle of the others: option 0 moves on to 1, which joins the inner point to two.
    CDPoint* inner = pts.At(4, 3);
    CCriticalPoint fan = Record({inner, a, b, c}, 0);
    EXPECT_EQ(Ends(fan).s1, nullptr);
    EXPECT_EQ(fan.option, 1);
    const EndsOf one = Ends(fan);
    EXPECT_EQ(one.s1, inner);
    EXPECT_EQ(one.s2, inner);
}

TEST(CriticalPoint, CyclingVisitsTheConvexOptionsInOrder)
{
    Points pts;
    CCriticalPoint quad = Record({pts.At(0, 0), pts.At(10, 0), pts.At(10, 10), pts.At(0, 10)}, 0);
    CDPoint* unused[4];
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        ++quad.option;
        GetQuadConnectionEnds(quad, unused[0], unused[1], unused[2], unused[3]);
        seen.push_back(quad.option);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 0}));
}

TEST(CriticalPoint, ConnectionsMustNotCrossOthersOrRunAlongTheOutline)
{
    Points pts;
    CDPoint* a = pts.At(0, 0);
    CDPoint* b = pts.At(20, 0);
    CDPoint* c = pts.At(10, -10);
    CDPoint* d = pts.At(10, 10);
    CriticalPoints all = {Record({a, b}), Record({c, d})};
    EXPECT_EQ(TestConnections(all[0], all, 0, nullptr, -1), 0);

    // Sharing an end with the other connection is allowed.
    CriticalPoints touching = {Record({a, b}), Record({a, d})};
    EXPECT_EQ(TestConnections(touching[0], touching, 0, nullptr, -1), 1);
    // Unless both ends are ends of the same other option.
    CriticalPoints same = {Record({a, b}), Record({b, a})};
    EXPECT_EQ(TestConnections(same[0], same, 0, nullptr, -1), 0);
    // A corner may not end on another record's point at all.
    CriticalPoints corner = {Record({a, b, d}, 0, 1), Record({b, c})};
    EXPECT_EQ(TestConnections(corner[0], corner, 1, nullptr, -1), 1);
    EXPECT_EQ(corner[0].option, 1);

    a->next = b;
    b->prev = a;
    CriticalPoints neighbours = {Record({a, b})};
    EXPECT_EQ(TestConnections(neighbours[0], neighbours, 1, nullptr, -1), 0);
    EXPECT_EQ(neighbours[0].option, 0);
}

TEST(CriticalPoint, ConnectionsLabelTheirEnds)
{
    Points pts;
    CDPoint* a = pts.At(0, 0);
    CDPoint* b = pts.At(10, 0);
    CDPoint* c = pts.At(10, 10);
    CDPoint* d = pts.At(0, 10);
    CCriticalPoint single = Record({a, b});
    BuildConnections(single, 1);
    EXPECT_EQ(single.connections.size(), 1u);
    EXPECT_EQ(a->connectionId, 1000001);
    CCriticalPoint split = Record({a, b, c, d});
    BuildConnections(split, 1);
    EXPECT_EQ(split.connections.size(), 2u);
    EXPECT_EQ(d->connectionId, 2000001);

    CCriticalPoint empty;
    EXPECT_EQ(HasSamePoints(empty, split), 1);
    CDPoint* restA = nullptr;
    CDPoint* restB = nullptr;
    EXPECT_EQ(FindSharedEdge(Record({a, b, c}), Record({a, c, d}), restA, restB), 1);
    EXPECT_EQ(restA, b);
    EXPECT_EQ(restB, d);
    EXPECT_EQ(FindSharedEdge(Record({a, b, c}), Record({a, pts.At(5, 5), d}), restA, restB), 0);
    // Triangles on one side of their shared side, or meeting at a reflex corner, make no quadrilateral.
    EXPECT_EQ(FindSharedEdge(Record({a, b, c}), Record({a, c, pts.At(8, 2)}), restA, restB), 0);
    EXPECT_EQ(FindSharedEdge(Record({a, b, c}), Record({a, c, pts.At(20, 40)}), restA, restB), 0);
}

} // namespace
} // namespace corvantia
