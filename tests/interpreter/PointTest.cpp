/*
 * Checks single outline points: coordinates read from 16.16 integers, link and twin lists,
 * copying, and a round trip through an archive. Links and twins are plain pointers to points on
 * the test's own stack. The archive tests store a point, rewind the memory file and read it back,
 * which needs a point pool in scope to own the new point.
 */
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia::interpreter {
namespace {

TEST(DPoint, ReadsSixteenSixteenFixedPoint)
{
    // Both halves form one signed 32-bit value that is divided by 65536: 0xFFFF and 32768 make
    // -32768, so -0.5; 3 and 16384 make 3.25. These values are exact in binary, so plain equality
    // will do.
    const struct {
        unsigned upper, lower;
        double value;
    } cases[] = {{0xFFFF, 32768, -0.5}, {1, 32768, 1.5}, {0, 0, 0.0}, {0xFFFE, 0, -2.0}, {3, 16384, 3.25}};
    for (const auto& c : cases) {
        CDPoint p;
        p.SetFixed(static_cast<int>(c.upper << 16 | c.lower), static_cast<int>(c.upper << 16 | c.lower));
        EXPECT_EQ(p.x, c.value);
        EXPECT_EQ(p.y, c.value);
        EXPECT_EQ(p.m_nState, CDPoint::kStopState);
    }
}

TEST(DPoint, LinksReachTwinsAndRefuseDuplicatesOnlyWhenAsked)
{
    CDPoint a(0, 0), twin(0, 0), b(5, 5), sameAsB(5, 5);
    a.m_Twins.push_back(&twin);
    EXPECT_FALSE(a.AddLink(&a, false));
    EXPECT_TRUE(a.AddLink(&b, true));
    EXPECT_EQ(twin.m_Links, std::vector<CDPoint*>{&b});
    // Duplicates are judged by position, not by address: sameAsB is another object at (5, 5),
    // refused here and accepted once the flag is off.
    EXPECT_FALSE(a.AddLink(&sameAsB, true));
    EXPECT_EQ(a.m_Links.size(), 1u);
    EXPECT_TRUE(a.AddLink(&sameAsB, false));
    EXPECT_EQ(a.m_Links.size(), 2u);
    // One call removes both links that end at (5, 5), to b and to sameAsB, while the twin still
    // keeps one.
    EXPECT_TRUE(a.RemoveLinksAt(&b, true));
    EXPECT_TRUE(a.m_Links.empty());
    EXPECT_EQ(twin.m_Links.size(), 1u);
}

TEST(DPoint, TwinsJoinTheTwinsOfThisPointButNotOthersList)
{
    CDPoint a, b, c;
    a.m_Twins.push_back(&c);
    // The new twin is entered at this point and at its existing twin c; b's own list is not filled
    // by this call.
    a.AddTwins(&b);
    EXPECT_EQ(a.m_Twins, (std::vector<CDPoint*>{&c, &b}));
    EXPECT_EQ(c.m_Twins, std::vector<CDPoint*>{&b});
    EXPECT_TRUE(b.m_Twins.empty());
}

TEST(DPoint, CopyLeavesLinksAndTwinsOfTheTarget)
{
    CDPoint source(3, 4), other;
    source.m_nMark = 7;
    source.m_nCorner = CDPoint::kSmooth;
    source.m_Links.push_back(&other);
    CDPoint target;
    target.m_Twins.push_back(&other);
    target.Copy(source);
    EXPECT_EQ(target.x, 3);
    EXPECT_EQ(target.m_nCorner, CDPoint::kSmooth);
    // Copy leaves the mark out, while the copy constructor below takes it over; neither brings the
    // links.
    EXPECT_EQ(target.m_nMark, 0);
    EXPECT_TRUE(target.m_Links.empty());
    EXPECT_EQ(target.m_Twins.size(), 1u);
    const CDPoint copied(source);
    EXPECT_EQ(copied.m_nMark, 7);
    EXPECT_TRUE(copied.m_Links.empty());
}

TEST(DPoint, DefaultPointArchivesWithItsDefaults)
{
    RegisterInterpreterClasses();
    CMemFile file;
    const CDPoint stored;
    {
        CArchive ar(&file, CArchive::store);
        WritePointReference(ar, &stored);
    }
    file.Seek(0);
    PointPool pool;
    PointPoolScope scope(pool);
    CArchive ar(&file, CArchive::load);
    const CDPoint* loaded = ReadPointReference(ar);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(pool.Holds(loaded));
    EXPECT_EQ(loaded->m_pNext, nullptr);
    EXPECT_EQ(loaded->m_pPrev, nullptr);
    EXPECT_EQ(loaded->m_nSerial, -1);
    EXPECT_EQ(loaded->m_nFlags, -1);
    EXPECT_EQ(loaded->m_dArc, -1.0);
    EXPECT_EQ(loaded->m_nCorner, -1);
    // Nothing left over shows that reading consumes exactly what storing wrote.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(DPoint, NewPointWithoutAnOwnerIsRefused)
{
    RegisterInterpreterClasses();
    CMemFile file;
    const CDPoint stored(1, 1);
    {
        CArchive ar(&file, CArchive::store);
        WritePointReference(ar, &stored);
    }
    file.Seek(0);
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(ReadPointReference(ar), CArchiveException);
}

} // namespace
} // namespace corvantia::interpreter
