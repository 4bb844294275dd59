/*
 * Checks how digitized points and their lists are copied, stored and loaded. Points go through an
 * archive, either whole by a round trip at a chosen version or as bytes that are loaded with an
 * altered schema or cut short. A separate test covers the change of node kinds in a list.
 */
#include "ArchiveHelpers.h"

#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using testing::Load;
using testing::RoundTrip;
using testing::Store;

DigitizePoint FullPoint()
{
    // Position, identifier, data and flags all differ from zero, and the position has fractions,
    // so a lost or rounded value shows up in the comparisons.
    DigitizePoint point({12.25, -7.75}, PointKind::SmoothBezier);
    point.SetId(321);
    point.SetData(0xABCD);
    point.SetFlags(543);
    return point;
}

TEST(DigitizePoint, BuiltFromALightPointRoundsButAssignmentDoesNot)
{
    const DigitizePt light({2.5, -2.5}, PointKind::Corner);
    const DigitizePoint built(light);
    // Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(built.GetPoint(), CPoint2D(3, -2));
    DigitizePoint assigned = FullPoint();
    assigned = light;
    EXPECT_EQ(assigned.GetPoint(), CPoint2D(2.5, -2.5));
    EXPECT_EQ(assigned.GetId(), 321); // identifier stays
    EXPECT_EQ(assigned.GetData(), 0xABCDu); // data stays
    DigitizePoint copy = FullPoint();
    copy.SetData(7);
    copy = FullPoint();
    EXPECT_EQ(copy.GetData(), 7u); // assignment from a point keeps the attached data
}

TEST(DigitizePoint, EachOlderLayoutKeepsWhatItCanHold)
{
    struct Case {
        // downRev is the version to store as, with -1 for the current one. The oldest case rounds
        // (12.25, -7.75) to (12, -8), and the identifier survives only from version 6 on.
        int downRev;
        CPoint2D position;
        short id;
        std::uint32_t data;
    };
    // Versions 0-3 store layout 1, 4-5 layout 2, 6 layout 3; the current one layout 4.
    for (const Case& c : {Case{0, {12, -8}, 0, 0}, Case{4, {12.25, -7.75}, 0, 0}, Case{6, {12.25, -7.75}, 321, 0},
             Case{-1, {12.25, -7.75}, 321, 0xABCD}}) {
        SCOPED_TRACE(c.downRev);
        const auto copy = RoundTrip(FullPoint(), c.downRev);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetType(), PointKind::SmoothBezier);
        EXPECT_EQ(copy->GetPoint(), c.position);
        EXPECT_EQ(copy->GetId(), c.id);
        EXPECT_EQ(copy->GetData(), c.data);
        EXPECT_EQ(copy->GetFlags(), 0u); // flags are never stored
    }
}

TEST(DigitizePoint, UnknownLayoutsAreRefused)
{
    DigitizePt light({1, 2}, 2);
    const auto bytes = Store([&](CArchive& ar) { light.Serialize(ar); });
    Load(bytes, [](CArchive& ar) {
        DigitizePt read;
        // The bytes stay as they were stored; only the schema number set before the read makes it
        // fail.
        ar.SetObjectSchema(2);
        try {
            read.Serialize(ar);
            FAIL() << "layout 2 of a light point loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    });
    Load(bytes, [](CArchive& ar) {
        DigitizePoint read;
        ar.SetObjectSchema(5);
        EXPECT_THROW(read.Serialize(ar), CArchiveException);
    });
}

TEST(DigitizePointList, StoresAsAnObjectListAndRefusesDamage)
{
    RegisterObjectBaseClasses();
    DigitizePointList list;
    list.Append({1, 2}, PointKind::Corner);
    list.Append({3, 4}, PointKind::Curve);
    const auto bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    DigitizePointList read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->GetPoint(), CPoint2D(3, 4));
    EXPECT_EQ(read[1]->GetType(), PointKind::Curve);

    // Truncated at every length: an archive error, never a crash, and the list keeps what it had.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // Each cut starts from a fresh list of two points, so a load that emptied its target
        // before failing would be seen by the size check. The full length is left out, as it
        // loads.
        DigitizePointList target = list.Clone();
        Load(part, [&](CArchive& ar) { EXPECT_THROW(target.Serialize(ar), CArchiveException) << cut; });
        EXPECT_EQ(target.size(), 2u);
    }
}

TEST(DigitizePointList, ResetTurnsSpecialNodesIntoCorners)
{
    DigitizePointList list;
    // The first 11 kinds become 2, while 3, 30, 46 and 62 keep their value; number and order of
    // the points stay the same.
    for (short kind : {9, 10, 11, 33, 34, 43, 44, 52, 53, 57, 60, 3, 30, 46, 62})
        list.Append({0, 0}, kind);
    ResetNodeKinds(list);
    std::vector<short> kinds;
    for (const DigitizePoint* p : list)
        kinds.push_back(p->GetType());
    EXPECT_EQ(kinds, (std::vector<short>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 30, 46, 62}));
}

} // namespace
} // namespace corvantia
