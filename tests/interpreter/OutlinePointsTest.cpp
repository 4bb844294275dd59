/*
 * Exercises COutlinePoints as a set of closed rings of points: filling, reversing, archiving and
 * taking the convex hull. The archive tests share one path: FillLinkedSet builds a set, Store
 * turns it into bytes for a given version, and Load reads them into a second set. Stored and
 * loaded points are matched by their position in the walk, so that order must survive a round
 * trip. Links and twins are pointers between ring points, so the checks compare pointers inside
 * the loaded set.
 */
#include "ArchiveRoundTrip.h"
#include "OutlineFixtures.h"

#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIOutput.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::interpreter {
namespace {

using testing::Load;
using testing::Store;

using testing::AddOutline;
using testing::AllPoints;
using testing::Square;

TEST(OutlinePoints, AddingPastTheEndLeavesAnEmptyOutlineThatWalksSkip)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 10));
    // Index 2 skips 1, so the count becomes 3 and outline 1 exists without a head. The walk then
    // yields 4 + 0 + 1 = 5 points.
    set.AddPoint(2, CDPoint(50, 50), 7);
    ASSERT_EQ(set.GetOutlineCount(), 3);
    EXPECT_EQ(set.GetHead(1), nullptr);
    EXPECT_EQ(set.IsEnclosedOutline(2), 7);
    EXPECT_EQ(AllPoints(set).size(), 5u);
    CDPoint* lone = set.GetHead(2);
    // A ring of one point tells the two modes apart: with false the walk stops at the end of the
    // outline, with true it wraps round to the same point.
    EXPECT_EQ(set.GetNext(lone, false), nullptr);
    EXPECT_EQ(set.GetNext(lone, true), lone);
    EXPECT_EQ(set.GetPrev(lone, false), nullptr);
    EXPECT_EQ(set.GetHead(3), nullptr);
    EXPECT_EQ(lone->m_nState, CDPoint::kNormalState);
    EXPECT_EQ(lone->m_nOutline, 2);
}

TEST(OutlinePoints, SourcePointsDropRepeatedCornersOnly)
{
    COutlinePoints set;
    CDPoint corner(1, 1);
    set.AddSourcePoint(0, corner);
    set.AddSourcePoint(0, corner);
    CDPoint curve(1, 1);
    // Same coordinates as the corner, but marked as a curve handle. Of the three points added, the
    // second corner is dropped and the handle kept, which gives 2.
    curve.m_nCorner = CDPoint::kCurveHandle;
    set.AddSourcePoint(0, curve);
    ASSERT_EQ(set.m_SourceOutlines.size(), 1u);
    EXPECT_EQ(set.m_SourceOutlines[0].size(), 2u);
}

TEST(OutlinePoints, ReversingKeepsTheHead)
{
    COutlinePoints set;
    AddOutline(set, 0, Square(0, 0, 10));
    CDPoint* head = set.GetHead(0);
    const CDPoint* second = head->m_pNext;
    set.ReverseOutline(0);
    EXPECT_EQ(set.GetHead(0), head);
    EXPECT_EQ(head->m_pPrev, second);
    // The square was laid counter-clockwise with an area of +100, so swapping next and previous
    // turns the sign and keeps the size.
    EXPECT_NEAR(set.SignedArea(0), -100.0, 1e-12);
}

/// Two squares sharing a point through twins, with links between points of both and a link change recorded.
void FillLinkedSet(COutlinePoints& set)
{
    AddOutline(set, 0, Square(0, 0, 10));
    AddOutline(set, 1, Square(10, 10, 10));
    std::vector<CDPoint*> points = AllPoints(set);
    // Points 0 to 3 belong to the first square and 4 to 7 to the second. Point 2 and point 4 both
    // lie at (10, 10), which makes them the twins.
    points[2]->AddTwins(points[4]);
    points[4]->AddTwins(points[2]);
    points[0]->AddLink(points[6], false);
    points[6]->AddLink(points[0], false);
    // Link changes are recorded as a flat list in which two neighbouring entries form one link.
    set.m_AddedLinks = {points[0], points[6]};
    set.m_OutlineInfo[1].enclosed = 1;
    set.m_GroupBounds.push_back({0, 0, 20, 20});
    set.m_nGroupCount = 1;
    set.m_bRetraced = 1;
    set.AddSourcePoint(0, CDPoint(0, 0));
    set.m_BezierSegments.push_back({});
    set.m_BezierSegments.back().length = 12.5;
}

TEST(OutlinePoints, ArchivesOutlinesLinksAndTwinsAsSharedPoints)
{
    COutlinePoints stored;
    FillLinkedSet(stored);
    COutlinePoints loaded;
    Load(loaded, Store(stored, 4), 4);
    ASSERT_EQ(loaded.GetOutlineCount(), 2);
    const std::vector<CDPoint*> points = AllPoints(loaded);
    ASSERT_EQ(points.size(), 8u);
    // Outline numbers follow from the walk: the first four points belong to outline 0, the other
    // four to outline 1.
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->x, AllPoints(stored)[i]->x);
        EXPECT_EQ(points[i]->m_nOutline, i < 4 ? 0 : 1);
    }
    // Comparing with points[4] of the loaded set proves identity: a twin read back as a separate
    // copy at the same place would fail here.
    EXPECT_EQ(points[2]->m_Twins, std::vector<CDPoint*>{points[4]});
    EXPECT_EQ(points[0]->m_Links, std::vector<CDPoint*>{points[6]});
    EXPECT_EQ(loaded.m_AddedLinks, (std::vector<CDPoint*>{points[0], points[6]}));
    EXPECT_EQ(loaded.IsEnclosedOutline(1), 1);
    EXPECT_EQ(loaded.m_GroupBounds, stored.m_GroupBounds);
    EXPECT_EQ(loaded.GetGroupCount(), 1);
    EXPECT_EQ(loaded.m_bRetraced, 1);
    EXPECT_EQ(loaded.m_bEvenOdd, 1);
    ASSERT_EQ(loaded.m_SourceOutlines.size(), 1u);
    ASSERT_EQ(loaded.m_BezierSegments.size(), 1u);
    EXPECT_EQ(loaded.m_BezierSegments[0].length, 12.5);
}

TEST(OutlinePoints, VersionThreeStoresNoSourcesOrSegments)
{
    COutlinePoints stored;
    FillLinkedSet(stored);
    const std::vector<std::uint8_t> v3 = Store(stored, 3);
    const std::vector<std::uint8_t> v4 = Store(stored, 4);
    // The source outline's point, the retrace flag and the segment record.
    EXPECT_GT(v4.size(), v3.size() + 104 + 4 + 4);
    COutlinePoints loaded;
    Load(loaded, v3, 3);
    EXPECT_EQ(AllPoints(loaded).size(), 8u);
    EXPECT_TRUE(loaded.m_SourceOutlines.empty());
    EXPECT_TRUE(loaded.m_BezierSegments.empty());
    // The stored set had the flag at 1, yet version 3 doesn't carry it, so the loaded set keeps 0.
    EXPECT_EQ(loaded.m_bRetraced, 0);
}

TEST(OutlinePoints, LongLinkedOutlinesArchiveWithoutDeepRecursion)
{
    COutlinePoints stored;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / count;
        stored.AddPoint(0, CDPoint(1000.0 * std::cos(angle), 1000.0 * std::sin(angle)), 0);
    }
    // A chain of links that leads through every point before the rings do.
    std::vector<CDPoint*> points = AllPoints(stored);
    // Links run one way, from each point to its successor. An archive that followed them by
    // recursion would nest about 20000 calls deep.
    for (int i = 0; i + 1 < count; ++i)
        points[static_cast<std::size_t>(i)]->m_Links.push_back(points[static_cast<std::size_t>(i) + 1]);
    COutlinePoints loaded;
    Load(loaded, Store(stored, 4), 4);
    const std::vector<CDPoint*> back = AllPoints(loaded);
    ASSERT_EQ(back.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(back[100]->m_Links, std::vector<CDPoint*>{back[101]});
    EXPECT_EQ(back.back()->x, points.back()->x);
}

TEST(OutlinePoints, DamagedArchivesFailAndLeaveTheSetAlone)
{
    COutlinePoints stored;
    FillLinkedSet(stored);
    const std::vector<std::uint8_t> bytes = Store(stored, 4);
    // Each cut is a true prefix, from no bytes up to one byte short, so no load here may succeed.
    // The four points put in beforehand show that a failed load doesn't replace the contents.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        COutlinePoints set;
        AddOutline(set, 0, Square(0, 0, 5));
        EXPECT_THROW(Load(set, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), 4),
            CArchiveException)
            << cut;
        EXPECT_EQ(AllPoints(set).size(), 4u);
    }
    // Every byte changed in turn: the load either succeeds with closed rings or fails with an archive fault.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::uint8_t> damaged = bytes;
        // The mask is not zero, so the byte really changes. A change inside a coordinate, for
        // instance, can still give a readable archive, which is why success is accepted as well.
        damaged[at] ^= 0x5A;
        COutlinePoints set;
        try {
            Load(set, damaged, 4);
        } catch (const CArchiveException&) {
            continue;
        }
        for (int i = 0; i < set.GetOutlineCount(); ++i)
            set.ForEachPoint(i, [&](CDPoint* p) {
                EXPECT_EQ(p->m_pNext->m_pPrev, p);
                EXPECT_EQ(p->m_nOutline, i);
            });
    }
}

TEST(OutlinePoints, ConvexHullOfASquareStartsAtItsLowestRightCorner)
{
    COutlinePoints set;
    AddOutline(set, 0, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    // A point inside the square, in another outline. The hull is taken over both outlines, and
    // this point must not turn up in it.
    set.AddPoint(1, CDPoint(150, 150), 0);
    OIOutputStruct* hull = set.GetConvexHull();
    std::vector<std::tuple<double, double, int>> nodes;
    for (const OIOutputStruct* n = hull; n; n = n->next)
        nodes.emplace_back(n->x, n->y, n->kind);
    // The nodes are copied and the list freed before the first ASSERT, which would otherwise
    // return early and leak it.
    FreeOutputList(hull);
    // Coordinates come out multiplied by 3.52777…, so 100 becomes 352.7778 and 200 becomes
    // 705.5556. After the leading node come the four corners counter-clockwise, and the first
    // corner again to close the hull.
    const std::vector<std::tuple<double, double, int>> expected{{-1.0, -1.0, 1002}, {705.5556, 352.7778, 2},
        {705.5556, 705.5556, 2}, {352.7778, 705.5556, 2}, {352.7778, 352.7778, 2}, {705.5556, 352.7778, 2}};
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_NEAR(std::get<0>(nodes[i]), std::get<0>(expected[i]), 5e-5) << i;
        EXPECT_NEAR(std::get<1>(nodes[i]), std::get<1>(expected[i]), 5e-5) << i;
        EXPECT_EQ(std::get<2>(nodes[i]), std::get<2>(expected[i])) << i;
    }
}

TEST(OutlinePoints, HullOfTooFewPointsHoldsTheLowestAlone)
{
    COutlinePoints empty;
    OIOutputStruct* hull = empty.GetConvexHull();
    EXPECT_EQ(hull->next, nullptr);
    FreeOutputList(hull);
    COutlinePoints two;
    AddOutline(two, 0, {{0, 0}, {10, 0}});
    hull = two.GetConvexHull();
    ASSERT_NE(hull->next, nullptr);
    // Both points have y = 0, so the tie goes to the larger x, and 10 is the one written after the
    // leading node.
    EXPECT_EQ(hull->next->x, 10.0 * 3.5277777777777777);
    EXPECT_EQ(hull->next->next, nullptr);
    FreeOutputList(hull);
}

} // namespace
} // namespace corvantia::interpreter
