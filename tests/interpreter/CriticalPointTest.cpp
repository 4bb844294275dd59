#include "OutlineFixtures.h"

#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/outline/PointArchive.h"
#include "interpreter/processor/CriticalPoint.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia::interpreter {
namespace {

using testing::AddOutline;
using testing::AllPoints;

std::vector<std::pair<CDPoint*, CDPoint*>> Cuts(CCriticalPoint& c)
{
    CDPoint *a1, *a2, *b1, *b2;
    c.GetCutEnds(a1, a2, b1, b2);
    std::vector<std::pair<CDPoint*, CDPoint*>> cuts;
    if (a1 && a2)
        cuts.emplace_back(a1, a2);
    if (b1 && b2)
        cuts.emplace_back(b1, b2);
    return cuts;
}

TEST(CriticalPoint, TriangleCutsTheSideOppositeItsArrangement)
{
    CDPoint p0(0, 0), p1(10, 0), p2(5, 10);
    CCriticalPoint c;
    c.Set(5, 3, 1.0, &p0, &p1, &p2);
    using Cut = std::vector<std::pair<CDPoint*, CDPoint*>>;
    EXPECT_EQ(Cuts(c), (Cut{{&p1, &p2}}));
    c.NextArrangement();
    EXPECT_EQ(Cuts(c), (Cut{{&p0, &p2}}));
    c.NextArrangement();
    EXPECT_EQ(Cuts(c), (Cut{{&p0, &p1}}));
    c.NextArrangement();
    EXPECT_EQ(c.m_nArrangement, 0);
}

TEST(CriticalPoint, CornerCyclesThroughItsPartners)
{
    CDPoint p0(0, 0), p1(10, 0), p2(5, 10);
    CCriticalPoint c;
    c.m_Points = {&p0, &p1, &p2};
    c.m_bCorner = 1;
    using Cut = std::vector<std::pair<CDPoint*, CDPoint*>>;
    EXPECT_EQ(Cuts(c), (Cut{{&p0, &p1}}));
    c.NextArrangement();
    EXPECT_EQ(Cuts(c), (Cut{{&p0, &p2}}));
    c.NextArrangement();
    EXPECT_EQ(c.m_nArrangement, 0);
}

TEST(CriticalPoint, ConvexQuadrilateralCyclesItsFiveArrangements)
{
    // Corners 1, 3, 2, 4 of a square: the first and second pairs are its diagonals.
    CDPoint c1(0, 0), c2(10, 0), c3(10, 10), c4(0, 10);
    CCriticalPoint c;
    c.m_Points = {&c1, &c3, &c2, &c4};
    CDPoint *a1, *a2, *b1, *b2;
    c.GetQuadCuts(a1, a2, b1, b2);
    EXPECT_EQ(c.m_QuadOrder, (std::array<int, 5>{0, 1, 2, 3, 1}));
    std::vector<int> seen{c.m_nArrangement};
    for (int i = 0; i < 5; ++i) {
        c.NextArrangement();
        seen.push_back(c.m_nArrangement);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 4, 5, 0}));
}

TEST(CriticalPoint, ConcaveQuadrilateralCutsFromItsInnerPoint)
{
    CDPoint a(0, 0), b(20, 0), inner(10, 3), d(10, 20);
    CCriticalPoint c;
    c.m_Points = {&a, &b, &inner, &d};
    const auto cuts = Cuts(c);
    EXPECT_EQ(c.m_QuadOrder[4], 0);
    EXPECT_EQ(c.m_nArrangement, 1);
    EXPECT_TRUE(cuts.empty());
    const auto fromInner = Cuts(c);
    ASSERT_EQ(fromInner.size(), 2u);
    EXPECT_EQ(fromInner[0].first, &inner);
    EXPECT_EQ(fromInner[1].first, &inner);
}

TEST(CriticalPoint, SegmentsCrossOnlyInsideOrAtSharedEndsWhenParallel)
{
    const struct {
        CDPoint a, b, c, d;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, true},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, false},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCriticalPoint::SegmentsCross(c.a, c.b, c.c, c.d), c.cross);
    const CDPoint a(0, 0), b(10, 0), c(0, 10);
    EXPECT_TRUE(CCriticalPoint::IsInsideTriangle(a, b, c, CDPoint(5, 0)));
    EXPECT_FALSE(CCriticalPoint::IsInsideTriangle(a, b, c, CDPoint(5, 5)));
    EXPECT_TRUE(CCriticalPoint::IsInsideTriangle(a, b, c, CDPoint(2, 2)));
}

TEST(CriticalPoint, AssignmentKeepsTheTargetsCornerFlagAndRadiusAndCoverageIsOneWay)
{
    CDPoint p0, p1, p2, p3;
    CCriticalPoint triangle;
    triangle.Set(0, 0, 2.5, &p0, &p1, &p2);
    CCriticalPoint corner;
    corner.m_bCorner = 1;
    corner = triangle;
    EXPECT_EQ(corner.m_bCorner, 1);
    EXPECT_EQ(corner.m_dRadius, 0.0);
    EXPECT_EQ(corner.m_Points, triangle.m_Points);
    CCriticalPoint bridge;
    bridge.Set(0, 0, -1.0, &p0, &p1, &p2);
    EXPECT_EQ(bridge.m_Points.size(), 2u);
    CCriticalPoint quad;
    quad.m_Points = {&p0, &p1, &p2, &p3};
    EXPECT_TRUE(triangle.IsCoveredBy(quad));
    EXPECT_FALSE(quad.IsCoveredBy(triangle));
    std::vector<CCriticalPoint> grown;
    grown.push_back(std::move(corner));
    grown.emplace_back();
    grown.emplace_back();
    EXPECT_EQ(grown[0].m_bCorner, 1);
}

TEST(CriticalPoint, AppliedCutsMarkTheirPointsAsPartners)
{
    CDPoint c1(0, 0), c2(10, 0), c3(10, 10), c4(0, 10);
    CCriticalPoint quad;
    quad.m_Points = {&c1, &c3, &c2, &c4};
    quad.ApplyCuts(5, nullptr);
    ASSERT_EQ(quad.m_Cuts.size(), 2u);
    EXPECT_EQ(quad.m_Cuts[0].first->m_nState, CCriticalPoint::CUT_ID_DOUBLE + 5);
    CDPoint* partner = nullptr;
    quad.GetCutPartner(quad.m_Cuts[0].first, partner);
    EXPECT_EQ(partner, quad.m_Cuts[0].second);
    EXPECT_EQ(quad.m_Cuts[0].first->m_Twins.back(), partner);
    quad.m_nArrangement = 2;
    quad.ApplyCuts(5, nullptr);
    ASSERT_EQ(quad.m_Cuts.size(), 1u);
    EXPECT_EQ(quad.m_Cuts[0].first->m_nState, CCriticalPoint::CUT_ID_SINGLE + 5);
}

TEST(CriticalPoint, MergeNeedsTwoTrianglesSharingTwoPoints)
{
    CDPoint p0, p1, p2, p3;
    CCriticalPoint a, b;
    a.Set(0, 0, 1, &p0, &p1, &p2);
    b.Set(0, 0, 1, &p1, &p2, &p3);
    CDPoint *mine, *theirs;
    EXPECT_TRUE(a.CanMergeWith(b, mine, theirs));
    EXPECT_EQ(mine, &p0);
    EXPECT_EQ(theirs, &p3);
    b.m_bCorner = 1;
    EXPECT_FALSE(a.CanMergeWith(b, mine, theirs));
    EXPECT_EQ(mine, nullptr);
}

/// A rectangle 0..100 x 0..40 with points along its sides, for cuts across it.
struct Band {
    COutlinePoints set;
    std::vector<CDPoint*> points;
    Band()
    {
        AddOutline(set, 0, {{0, 0}, {50, 0}, {100, 0}, {100, 40}, {50, 40}, {0, 40}});
        points = AllPoints(set);
    }
};

TEST(CriticalPointValidation, RejectsCutsAlongTheOutlineAndAcrossOtherCuts)
{
    Band band;
    auto& p = band.points;
    std::vector<CCriticalPoint> all(2);
    // Arrangement 2 of the triangle cuts p[0]-p[1], two outline neighbours; the next one, p[1]-p[4], is fine.
    all[0].Set(0, 0, 1, p[0], p[1], p[4]);
    all[0].m_nArrangement = 2;
    EXPECT_FALSE(all[0].FindValidArrangement(all, 0, nullptr, -1, nullptr));
    EXPECT_TRUE(all[0].FindValidArrangement(all, 1, nullptr, -1, nullptr));
    EXPECT_EQ(all[0].m_nArrangement, 0);
    // A corner cut p[0]-p[4] meets that cut only at p[4]: a shared end, refused for a corner.
    all[1].m_bCorner = 1;
    all[1].m_Points = {p[0], p[4]};
    EXPECT_FALSE(all[1].FindValidArrangement(all, 0, nullptr, -1, nullptr));
    // A cut across it in its interior is refused for a junction too.
    CCriticalPoint across;
    across.Set(0, 0, 1, p[0], p[3], p[5]);
    across.m_nArrangement = 2;
    all.push_back(across);
    EXPECT_FALSE(all[2].FindValidArrangement(all, 0, nullptr, -1, nullptr));
    all.pop_back();
    // Ignored when the other is a bridge.
    all[0].m_dRadius = -1.0;
    EXPECT_TRUE(all[1].FindValidArrangement(all, 0, nullptr, -1, nullptr));
}

TEST(CriticalPointValidation, AnchorChordsMustStayInsideTheShape)
{
    COutlinePoints set;
    // An L: the chord from the foot's tip to the top of the upright runs outside.
    AddOutline(set, 0, {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}});
    const std::vector<CDPoint*> p = AllPoints(set);
    std::vector<CCriticalPoint> all(1);
    all[0].m_bCorner = 1;
    all[0].m_Points = {p[2], p[4]};
    EXPECT_FALSE(all[0].FindValidArrangement(all, 0, &set, 0, nullptr));
    all[0].m_Points = {p[2], p[5]};
    EXPECT_FALSE(all[0].FindValidArrangement(all, 0, &set, 0, nullptr));
    all[0].m_Points = {p[0], p[3]};
    EXPECT_TRUE(all[0].FindValidArrangement(all, 0, &set, 0, nullptr));
}

TEST(TurnSearch, DirectionOnePicksTheSmallestTurnAndZeroTheLargestAboveTheOutline)
{
    // At N, from O below it; N's outline goes on to P on its left, so the outline's own turn is 3/2 pi.
    CDPoint n(0, 0), o(0, -10), p(-10, 0), right(10, 0), up(0, 10), upLeft(-5, 5);
    n.m_pNext = &o;
    n.m_pPrev = &p;
    n.m_Links = {&o, &up, &upLeft, &right};
    const struct {
        int direction;
        CDPoint* next;
    } cases[] = {{1, &right}, {0, &up}, {-1, &right}};
    for (const auto& c : cases) {
        int direction = c.direction;
        CDPoint* next = nullptr;
        CDPoint* after = nullptr;
        FindTurnNeighbour(&o, &n, direction, next, after);
        EXPECT_EQ(next, c.next) << c.direction;
    }
}

TEST(CriticalPoint, ArchivesItsPointsAsReferencesAndItsArrangement)
{
    RegisterInterpreterClasses();
    CDPoint p0(0, 0), p1(10, 0), p2(5, 10);
    CCriticalPoint stored;
    stored.Set(5, 3, 2.5, &p0, &p1, &p2);
    stored.m_nArrangement = -2;
    stored.ApplyCuts(1, nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WritePointReference(ar, &p0);
        WritePointReference(ar, &p1);
        WritePointReference(ar, &p2);
        stored.Serialize(ar);
    }
    file.Seek(0);
    PointPool pool;
    PointPoolScope scope(pool);
    CArchive ar(&file, CArchive::load);
    CDPoint* q0 = ReadPointReference(ar);
    CDPoint* q1 = ReadPointReference(ar);
    CDPoint* q2 = ReadPointReference(ar);
    CCriticalPoint loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_Points, (std::vector<CDPoint*>{q0, q1, q2}));
    ASSERT_EQ(loaded.m_Cuts.size(), 1u);
    EXPECT_EQ(loaded.m_Cuts[0], (CDPointPair{q0, q1}));
    EXPECT_EQ(loaded.m_nArrangement, -2);
    EXPECT_EQ(loaded.Arrangement(), 2);
    EXPECT_EQ(loaded.m_dRadius, 2.5);
    EXPECT_EQ(loaded.m_Point.x, 5.0);
}

} // namespace
} // namespace corvantia::interpreter
