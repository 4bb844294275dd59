/*
 * Checks the defaults, copying and storing of the cross stitch record, with most weight on its
 * four stored layouts. Records travel either as whole objects, where the archive carries the
 * schema, or as bare fields written by hand, where the test sets the schema itself. Layouts 1 to 3
 * do not hold the lock, so loading them has to derive it from the grid's width and height. The
 * last test stores the record as part of a style.
 */
#include "generator/params/CrossStitchParams.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/DesignNotes.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// The index of the newest older program version, which stores the layout without the lock.
constexpr int kNewestOlderVersion = 6;
// A version without cross stitch: storing the record alone for it throws, while a style is stored
// without its record.
constexpr int kOldestVersion = 0;

CCrossStitchParams Sample()
{
    // Apart from Lock, the values checked against the defaults in the first test differ from them
    // here, so a field that gets lost shows up as its default. The grid is square, 24 by 24, to go
    // with Lock 1.
    CCrossStitchParams params;
    params.Overlap = 1.5;
    params.XGridDimensions = 24.0;
    params.YGridDimensions = 24.0;
    params.SpareValue = 7.0;
    params.Lock = 1;
    params.ShapeType = 3;
    params.Thickness = 4;
    params.ColorTotal = 5;
    params.FurtherSetting = 0;
    params.StitchingMode = 2;
    return params;
}

Bytes StoreObject(const CCrossStitchParams& params, int downRevIndex = -1)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.SetDownRevIndex(downRevIndex);
    ar.WriteObject(&params);
    // Closing comes before the bytes are taken, so that nothing written is still held back in the
    // archive.
    ar.Close();
    return file.Bytes();
}

std::unique_ptr<CCrossStitchParams> LoadObject(const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CCrossStitchParams> params(ar.ReadOwnedObjectOf<CCrossStitchParams>());
    // Bytes left over would mean that the reader and the writer disagree about the layout even
    // where the values happen to look right.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return params;
}

/// Reads the record's fields as one stored schema lays them out.
CCrossStitchParams LoadFields(const Bytes& fields, std::uint32_t schema)
{
    CMemFile file(fields);
    CArchive ar(&file, CArchive::load);
    // Bare fields carry no schema of their own, so it has to be set before Serialize chooses a
    // layout.
    ar.SetObjectSchema(schema);
    CCrossStitchParams params;
    // 7 is neither of the lock values expected later, so a load that leaves the field alone is
    // noticed.
    params.Lock = 7;
    params.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return params;
}

Bytes OlderFields(double width, double height, std::uint32_t schema)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // Four doubles, then Thickness 3 and ShapeType 2, in that order: 40 bytes. Schema 2 adds
    // FurtherSetting and schema 3 adds StitchingMode, four bytes more each time. Later fields go
    // at the end, so the front part stays the same.
    ar << 0.5 << width << height << 0.0 << std::int32_t{3} << std::int32_t{2};
    if (schema >= 2)
        ar << std::int32_t{1};
    if (schema >= 3)
        ar << std::int32_t{4};
    ar.Close();
    return file.Bytes();
}

class CrossStitchParamsTest : public ::testing::Test {
protected:
    // Runs once before the tests of this suite, as reading a record back as an object needs its
    // class registered.
    static void SetUpTestSuite() { RegisterStyleClasses(); }
};

TEST_F(CrossStitchParamsTest, ANewRecordHoldsTheGridDefaults)
{
    const CCrossStitchParams params;
    EXPECT_EQ(params.Overlap, 0.0);
    EXPECT_EQ(params.XGridDimensions, 20.0);
    EXPECT_EQ(params.YGridDimensions, 20.0);
    EXPECT_EQ(params.Lock, 1);
    EXPECT_EQ(params.ShapeType, 0);
    EXPECT_EQ(params.Thickness, 2);
    EXPECT_EQ(params.ColorTotal, 1);
    EXPECT_EQ(params.FurtherSetting, 1);
    EXPECT_EQ(params.StitchingMode, 3);
}

TEST_F(CrossStitchParamsTest, CopyLeavesTheGeneratorsStateWithItsRecord)
{
    // Declared ahead of the record, which keeps a bare pointer to it, so the grid outlives its
    // user.
    const CCrossStitchParams::CellGrid cells(2);
    CCrossStitchParams source = Sample();
    source.Cells = &cells;
    source.OriginRow = 4;
    source.OriginColumn = 9;
    const CCrossStitchParams copy(source);
    EXPECT_EQ(copy.Overlap, 1.5);
    EXPECT_EQ(copy.SpareValue, 7.0);
    EXPECT_EQ(copy.ShapeType, 3);
    EXPECT_EQ(copy.Thickness, 4);
    EXPECT_EQ(copy.ColorTotal, 5);
    EXPECT_EQ(copy.FurtherSetting, 0);
    // The pointer and the two origin values belong to a running generator. The copy starts without
    // them and so cannot point at cells that it does not own.
    EXPECT_EQ(copy.Cells, nullptr);
    EXPECT_EQ(copy.OriginRow, 0);
    EXPECT_EQ(copy.OriginColumn, 0);
    // StitchingMode is not taken over either: the source holds 2, and the copy has the 3 of a new
    // record.
    EXPECT_EQ(copy.StitchingMode, 3);
}

TEST_F(CrossStitchParamsTest, StoredRecordReadsBackWhole)
{
    const CCrossStitchParams stored = Sample();
    const auto loaded = LoadObject(StoreObject(stored));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Overlap, 1.5);
    EXPECT_EQ(loaded->XGridDimensions, 24.0);
    EXPECT_EQ(loaded->SpareValue, 7.0);
    EXPECT_EQ(loaded->ShapeType, 3);
    EXPECT_EQ(loaded->Thickness, 4);
    EXPECT_EQ(loaded->FurtherSetting, 0);
    EXPECT_EQ(loaded->StitchingMode, 2);
    EXPECT_EQ(loaded->Lock, 1);
}

TEST_F(CrossStitchParamsTest, OlderLayoutsLockOnlyASquareGrid)
{
    struct Case {
        std::uint32_t schema;
        double width, height;
        std::int32_t lock, furtherSetting, stitchingMode;
    };
    // Lock is 1 just where width equals height: 20 by 20 and 25 by 25 lock, 20 by 30 and 25 by 26
    // do not. Schemas 1 and 2 hold no stitching mode and so give the default 3, while schema 3
    // gives the stored 4.
    for (const Case& c : {Case{1, 20.0, 20.0, 1, 1, 3}, Case{2, 20.0, 30.0, 0, 1, 3}, Case{3, 25.0, 25.0, 1, 1, 4},
             Case{3, 25.0, 26.0, 0, 1, 4}}) {
        SCOPED_TRACE(c.schema);
        const CCrossStitchParams loaded = LoadFields(OlderFields(c.width, c.height, c.schema), c.schema);
        EXPECT_EQ(loaded.Overlap, 0.5);
        EXPECT_EQ(loaded.Thickness, 3);
        EXPECT_EQ(loaded.ShapeType, 2);
        EXPECT_EQ(loaded.Lock, c.lock);
        EXPECT_EQ(loaded.FurtherSetting, c.furtherSetting);
        EXPECT_EQ(loaded.StitchingMode, c.stitchingMode);
    }
}

TEST_F(CrossStitchParamsTest, OlderProgramVersionsGetTheLayoutTheyKnow)
{
    CCrossStitchParams stored = Sample();
    // Makes the grid 24 by 30, so that the lock derived on loading, 0, differs from the 1 in the
    // stored record.
    stored.YGridDimensions = 30.0;
    const auto loaded = LoadObject(StoreObject(stored, kNewestOlderVersion));
    ASSERT_TRUE(loaded);
    // The stitching mode does survive, so this version gets a layout that already holds it.
    EXPECT_EQ(loaded->StitchingMode, 2);
    EXPECT_EQ(loaded->Lock, 0) << "the lock is not stored before schema 4, and the grid is not square";

    EXPECT_THROW(StoreObject(stored, kOldestVersion), CArchiveException) << "no cross stitch in that version";
}

TEST_F(CrossStitchParamsTest, UnknownLayoutsAreRefused)
{
    // The numbers just outside the known range of 1 to 4. The fields themselves form a valid
    // layout 3, so it is the schema number alone that is refused.
    for (std::uint32_t schema : {0u, 5u}) {
        try {
            LoadFields(OlderFields(20.0, 20.0, 3), schema);
            // Does not end the test, so the second number is still tried.
            ADD_FAILURE() << schema;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
}

TEST_F(CrossStitchParamsTest, AStyleKeepsItsRecordInTheCrossStitchFormAndOlderVersionsGetNone)
{
    CStyleDefaults stored;
    *stored.GetCrossStitchParams() = Sample();
    for (const int downRev : {-1, kOldestVersion}) {
        SCOPED_TRACE(downRev);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.SetDownRevIndex(downRev);
            // Loading below passes the same number, since the two sides have to agree on the
            // style's layout.
            stored.Serialize(ar, 0x10008000);
            ar.Close();
        }
        CMemFile readBack(file.Bytes());
        CArchive ar(&readBack, CArchive::load);
        CStyleDefaults loaded;
        loaded.Serialize(ar, 0x10008000);
        // Asked before GetCrossStitchParams, which hands out a record to write to even on a new
        // style, as the setup above relies on. For the oldest version the style is stored without
        // the record and without an exception.
        EXPECT_EQ(loaded.HasCrossStitchParams(), downRev < 0);
        if (downRev < 0) {
            EXPECT_EQ(loaded.GetCrossStitchParams()->Thickness, 4);
        }
    }
}

} // namespace
} // namespace corvantia
