/*
 * Checks how expanded points are stored, read back, refused and rounded. The tests write through
 * an in-memory archive, whose version index decides the layout, and then either look at the raw
 * bytes or load them with a second archive. Points are stored bare, behind their schema number, or
 * as whole objects through WriteObject; a reader has to follow the same route as the writer.
 */
#include "stitches/expanded/ExpandedPoint.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/StitchRecordClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace corvantia {
namespace {

/// The bytes an archive writes while the action runs, for an archive saving for the given older version.
template <class Action> std::vector<std::uint8_t> Stored(Action action, int downRevIndex = -1)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // Must come before the action, since the index picks the layout that Serialize writes. The
    // default -1 stands for the current version.
    ar.SetDownRevIndex(downRevIndex);
    action(ar);
    return file.Detach();
}

TEST(ExpandedPoint, StoresTwentyFourBytesAtSchemaTwoAndTwentyAtSchemaOne)
{
    CExpandedPoint point(7, {1.5, -2.25}, 0x01020304);
    const auto current = Stored([&](CArchive& ar) { point.Serialize(ar); });
    // Two doubles take bytes 0 to 15, the function code starts at 16 and the attribute at 20,
    // lowest byte first: 0x01020304 begins with 0x04.
    ASSERT_EQ(current.size(), 24u);
    double x = 0;
    std::memcpy(&x, current.data(), 8);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(current[16], 7);
    EXPECT_EQ(current[20], 0x04);

    // Version index 4 leads to schema 1, which leaves out the four bytes of the attribute.
    EXPECT_EQ(Stored([&](CArchive& ar) { point.Serialize(ar); }, 4).size(), 20u);
    const auto withSchema = Stored([&](CArchive& ar) {
        CExpandedPoint::SerializeSchema(CExpandedPoint::StoreSchema(ar), ar);
        point.Serialize(ar);
    });
    // The schema number adds four bytes in front of the 24. It is written by a separate call, so a
    // caller can store it once ahead of the points.
    EXPECT_EQ(withSchema.size(), 28u);
}

TEST(ExpandedPoint, ReadsBackByTheSchemaInForce)
{
    const CExpandedPoint point(3, {10.25, 20.5}, -5);
    for (const int version : {-1, 4}) {
        SCOPED_TRACE(version);
        CMemFile file(Stored(
            [&](CArchive& ar) {
                CExpandedPoint::SerializeSchema(CExpandedPoint::StoreSchema(ar), ar);
                // Serialize both reads and writes and so is not const; a copy is stored because
                // the point is const.
                CExpandedPoint(point).Serialize(ar);
            },
            version));
        CArchive ar(&file, CArchive::load);
        CExpandedPoint read;
        // When loading, the 0 is no request for a schema: the number is taken from the archive and
        // put in force there, as the last check of the loop shows. It has to happen before
        // Serialize, which chooses its layout by it.
        CExpandedPoint::SerializeSchema(0, ar);
        read.Serialize(ar);
        EXPECT_EQ(read.GetPoint2D(), point.GetPoint2D());
        EXPECT_EQ(read.GetFunctionCode(), 3);
        // Schema 1 holds no attribute, so the point comes back with 0 and not with -5.
        EXPECT_EQ(read.GetAttribute(), version < 0 ? -5 : 0);
        EXPECT_EQ(ar.GetObjectSchema(), version < 0 ? 2u : 1u);
    }
}

TEST(ExpandedPoint, RefusesSchemasItCannotWriteOrRead)
{
    CExpandedPoint point;
    try {
        Stored([&](CArchive& ar) { point.Serialize(ar); }, 3);
        FAIL() << "stored for a version without expanded stitches";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    CExpandedMarker marker;
    try {
        // A plain point can be stored for version index 4, but a marker cannot: what a version
        // accepts depends on the kind of point as well.
        Stored([&](CArchive& ar) { marker.Serialize(ar); }, 4);
        FAIL() << "stored a marker for a version without markers";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // 24 bytes are enough for the largest plain layout, so the failure comes from the schema
    // number and not from running out of data.
    CMemFile file(std::vector<std::uint8_t>(24, 0));
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(3);
    try {
        point.Serialize(ar);
        FAIL() << "read an unknown schema";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(ExpandedPoint, PresetKindsCarryTheirFunctionAndRoundTripThroughTheObjectMechanism)
{
    // Registers the classes before ReadObjectOf has to turn a stored object back into its own
    // class.
    RegisterStitchRecordClasses();
    const CExpandedCC cc;
    EXPECT_EQ(cc.GetFunctionCode(), 1);
    EXPECT_EQ(CExpandedSequin().GetFunctionCode(), 16);
    EXPECT_EQ(CExpandedTrim().GetFunctionCode(), 32);
    EXPECT_EQ(CExpandedMarker().GetFunctionCode(), 128);
    // A preset kind takes eight bytes more than the 24 of a plain point.
    EXPECT_EQ(Stored([&](CArchive& ar) { CExpandedCC(cc).Serialize(ar); }).size(), 4u + 24u + 4u);

    CExpandedTrim trim;
    trim.SetPoint2D({4.0, 5.0});
    trim.SetAttribute(9);
    CMemFile file(Stored([&](CArchive& ar) {
        ar.WriteObject(&trim);
        // Writing the same address again must not store a second copy; reading it later gives back
        // the object already loaded.
        ar.WriteObject(&trim);
    }));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CExpandedPoint> read(ar.ReadObjectOf<CExpandedPoint>());
    ASSERT_TRUE(read);
    // The read asks for the base class, yet the object must be a CExpandedTrim again.
    EXPECT_EQ(read->GetRuntimeClass(), &CExpandedTrim::classRecord);
    EXPECT_EQ(read->GetPoint2D(), trim.GetPoint2D());
    EXPECT_EQ(read->GetAttribute(), 9);
    // The unique_ptr above owns the object. This second pointer is just compared; giving it an
    // owner too would delete the object twice.
    EXPECT_EQ(ar.ReadObjectOf<CExpandedPoint>(), read.get()) << "the second write is a back reference";
}

TEST(ExpandedPoint, RoundsAndCutsItsCoordinates)
{
    CExpandedPoint point(0, {2.5, -2.5});
    // Halves go up, toward the larger number: 2.5 becomes 3, and -2.5 becomes -2 and not -3.
    EXPECT_EQ(point.GetPoint(), (IntPoint{3, -2}));
    point.SetX2D(40000.0);
    // 40000 does not fit into 16 bits and wraps to 40000 - 65536 = -25536.
    EXPECT_EQ(point.GetX(), static_cast<std::int16_t>(40000));
    point.SetFunction(static_cast<char>(-1));
    // The function byte is widened with its sign, so 0xFF reads as -1 and not as 255.
    EXPECT_EQ(point.GetFunctionCode(), -1);
    EXPECT_EQ(static_cast<unsigned char>(point.GetFunction()), 0xFF);
}

} // namespace
} // namespace corvantia
