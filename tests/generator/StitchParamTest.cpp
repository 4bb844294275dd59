/*
 * Stores parameter records in memory, loads them into other records and compares the fields. Most
 * cases go through a byte buffer with an explicit schema number; the last one uses the class
 * archive, where an index selects the older version. A schema must be the same on both sides,
 * because it decides which fields are in the bytes and how they are coded. Older schemas lose or
 * recode values, so those cases check the expected replacements in place of equality.
 */
#include "generator/params/StitchParam.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/support/BufferStream.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

using test::BufferStream;

// Takes the record by non-const reference because the same Serialize both stores and loads.
// Callers that care check afterwards that storing left the record unchanged.
std::vector<std::uint8_t> Store(CStitchParam& record, int schema)
{
    BufferStream out;
    record.Serialize(out, schema);
    return out.bytes();
}

// The check for unread bytes catches a load that takes fewer fields than the store wrote, even
// when the fields compared later happen to match. The bytes are taken by value so that they can be
// moved into the stream.
void Load(CStitchParam& record, std::vector<std::uint8_t> bytes, int schema)
{
    BufferStream in(std::move(bytes));
    record.Serialize(in, schema);
    EXPECT_EQ(in.unread(), 0u);
}

/// A record whose stored fields all differ from their defaults.
void FillDistinct(CStitchParam& r)
{
    // A new stored field needs a value here that differs from its default, and a line in
    // ExpectStoredFieldsEqual. With the default value, a field that was never written would still
    // compare equal after loading.
    r.m_nObjectType = ObjectTypeCode::kColumnMatched;
    r.m_nRetrace = 1;
    r.m_dRetraceOffset = 2.5;
    r.m_dTravelLength = 31.0;
    r.m_bAutoDensity = 1;
    r.m_autoDensityTable[3] = 9.25;
    r.m_dAutoDensityPercent = 90.0;
    r.m_shortStitch = {150, 40, 12.0};
    r.m_bShortStitch = 1;
    r.m_nValue7 = 100;
    r.m_dStitchLength = 33.0;
    r.m_dDensity = 3.5;
    r.m_nStitchKind = ColumnKind::kEdgeFill;
    r.m_partitionSequence = {3, 2, 1, 0, 9, 9, 9, 9};
    r.m_nNumPartLines = 3;
    r.m_dPartLineAngle = 30.0;
    r.m_dMinLineStitchLength = 7.0;
    r.m_bRandomFill = 1;
    r.m_nRandomFillType = 2;
    r.m_dRandomFillFactor = 11.0;
    r.m_nUnderlay1Type = UnderlayType::kDoubleZigzag;
    r.m_underlay1 = {55.0, 8.0, 21.0, 24.0, 80.0};
    r.m_nUnderlay1Width = 1;
    r.m_nUnderlay2Type = UnderlayType::kEdgeWalk;
    r.m_underlay2 = {50.0, 7.0, 22.0, 23.0, 40.0};
    r.m_dSatinValue = 5.0;
    r.m_nNumOverlapLines = 2;
    r.m_nFlags = StitchFlag::kSpacingProfile;
    r.m_dXPullComp = 110.0;
    r.m_dYPullComp = 105.0;
    r.m_dXPullOffset = 1.5;
    r.m_dYPullOffset = 2.5;
    r.m_dMinColWidth = 9.0;
    r.m_dMaxColWidth = 120.0;
    r.m_bUseSatinValue2 = 1;
    r.m_dSatinValue2 = 65.0;
    r.m_bAllowInteriorEntryExit = 1;
    r.m_bFillInteriorEntryExit = 0;
}

// Doubles are compared exactly, since a value that is only stored, loaded or copied has no reason
// to change. Use it only where no rounding is expected, not for the older schemas that convert
// values.
void ExpectStoredFieldsEqual(const CStitchParam& a, const CStitchParam& b)
{
    EXPECT_EQ(a.m_nObjectType, b.m_nObjectType);
    EXPECT_EQ(a.m_nRetrace, b.m_nRetrace);
    EXPECT_EQ(a.m_dRetraceOffset, b.m_dRetraceOffset);
    EXPECT_EQ(a.m_bAutoDensity, b.m_bAutoDensity);
    EXPECT_EQ(a.m_autoDensityTable, b.m_autoDensityTable);
    EXPECT_EQ(a.m_shortStitch.m_nShortStitchScale, b.m_shortStitch.m_nShortStitchScale);
    EXPECT_EQ(a.m_shortStitch.m_nShortStitchThreshold, b.m_shortStitch.m_nShortStitchThreshold);
    EXPECT_EQ(a.m_bShortStitch, b.m_bShortStitch);
    EXPECT_EQ(a.m_nValue7, b.m_nValue7);
    EXPECT_EQ(a.m_dStitchLength, b.m_dStitchLength);
    EXPECT_EQ(a.m_dDensity, b.m_dDensity);
    EXPECT_EQ(a.m_nStitchKind, b.m_nStitchKind);
    EXPECT_EQ(a.m_partitionSequence, b.m_partitionSequence);
    EXPECT_EQ(a.m_nNumPartLines, b.m_nNumPartLines);
    EXPECT_EQ(a.m_dPartLineAngle, b.m_dPartLineAngle);
    EXPECT_EQ(a.m_dMinLineStitchLength, b.m_dMinLineStitchLength);
    EXPECT_EQ(a.m_bRandomFill, b.m_bRandomFill);
    EXPECT_EQ(a.m_nRandomFillType, b.m_nRandomFillType);
    EXPECT_EQ(a.m_dRandomFillFactor, b.m_dRandomFillFactor);
    EXPECT_EQ(a.m_nUnderlay1Type, b.m_nUnderlay1Type);
    EXPECT_EQ(a.m_underlay1, b.m_underlay1);
    EXPECT_EQ(a.m_nUnderlay1Width, b.m_nUnderlay1Width);
    EXPECT_EQ(a.m_nUnderlay2Type, b.m_nUnderlay2Type);
    EXPECT_EQ(a.m_underlay2, b.m_underlay2);
    EXPECT_EQ(a.m_dSatinValue, b.m_dSatinValue);
    EXPECT_EQ(a.m_nNumOverlapLines, b.m_nNumOverlapLines);
    EXPECT_EQ(a.m_nFlags, b.m_nFlags);
    EXPECT_EQ(a.m_dXPullComp, b.m_dXPullComp);
    EXPECT_EQ(a.m_dYPullComp, b.m_dYPullComp);
    EXPECT_EQ(a.m_dXPullOffset, b.m_dXPullOffset);
    EXPECT_EQ(a.m_dYPullOffset, b.m_dYPullOffset);
    EXPECT_EQ(a.m_dMinColWidth, b.m_dMinColWidth);
    EXPECT_EQ(a.m_dMaxColWidth, b.m_dMaxColWidth);
    EXPECT_EQ(a.m_bUseSatinValue2, b.m_bUseSatinValue2);
    EXPECT_EQ(a.m_dSatinValue2, b.m_dSatinValue2);
    EXPECT_EQ(a.m_bAllowInteriorEntryExit, b.m_bAllowInteriorEntryExit);
    EXPECT_EQ(a.m_bFillInteriorEntryExit, b.m_bFillInteriorEntryExit);
}

TEST(StitchParam, RoundTripsEveryStoredFieldAtTheCurrentSchema)
{
    CStitchParam defaults;
    CStitchParam loadedDefaults;
    // The target is filled with other values first. A field that the load left out would keep its
    // distinct value and fail the comparison, which a freshly made target would hide.
    FillDistinct(loadedDefaults);
    Load(loadedDefaults, Store(defaults, CStitchParam::kSchema), CStitchParam::kSchema);
    ExpectStoredFieldsEqual(defaults, loadedDefaults);

    CStitchParam distinct;
    FillDistinct(distinct);
    CStitchParam loaded;
    Load(loaded, Store(distinct, CStitchParam::kSchema), CStitchParam::kSchema);
    ExpectStoredFieldsEqual(distinct, loaded);
    // m_nEdgeStyle is not part of the stored data: FillDistinct leaves it alone, and loading must
    // too.
    EXPECT_EQ(loaded.m_nEdgeStyle, 2) << "working values keep their defaults";
}

TEST(StitchParam, DownLevelStoreWritesOldCodesAndKeepsTheRecord)
{
    CStitchParam record;
    record.m_nStitchKind = ColumnKind::kEdgeFill;
    record.m_nUnderlay1Type = UnderlayType::kDoubleZigzag;
    record.m_nUnderlay2Type = UnderlayType::kNone;
    CStitchParam loaded;
    // Schema 8 has replacements for these three codes: edge fill becomes plain fill, double zigzag
    // becomes zigzag, and even an absent second underlay comes back as zigzag.
    Load(loaded, Store(record, 8), 8);
    EXPECT_EQ(loaded.m_nStitchKind, ColumnKind::kFill);
    EXPECT_EQ(loaded.m_nUnderlay1Type, UnderlayType::kZigzag);
    EXPECT_EQ(loaded.m_nUnderlay2Type, UnderlayType::kZigzag);
    // The replacements belong in the written bytes only. If storing left them in the record,
    // saving for an older version would alter the open design.
    EXPECT_EQ(record.m_nStitchKind, ColumnKind::kEdgeFill);
    EXPECT_EQ(record.m_nUnderlay1Type, UnderlayType::kDoubleZigzag);
    EXPECT_EQ(record.m_nUnderlay2Type, UnderlayType::kNone);
}

TEST(StitchParam, SchemaFifteenCarriesTheMaximumColumnWidthInWholeUnits)
{
    CStitchParam record;
    record.m_dMaxColWidth = 2.4;
    CStitchParam loaded;
    // The width loses its fraction at this schema, so 2.4 comes back as 2. The other two fields
    // must read 1.0 and 40 in both records, whatever the store and load do on the way.
    Load(loaded, Store(record, 15), 15);
    EXPECT_EQ(loaded.m_dMaxColWidth, 2.0);
    EXPECT_EQ(loaded.m_dMarker, 1.0);
    EXPECT_EQ(loaded.m_nValue4, 40);
    EXPECT_EQ(record.m_dMarker, 1.0);
    EXPECT_EQ(record.m_nValue4, 40);
}

TEST(StitchParam, OlderSchemasTakeBothPullCompensationsFromTheLegacyValue)
{
    CStitchParam record;
    // Schema 12 carries a single compensation value, so the 120 set here has to fill both the X
    // and the Y field on loading.
    record.m_dLegacyPullComp = 120.0;
    CStitchParam loaded;
    Load(loaded, Store(record, 12), 12);
    EXPECT_EQ(loaded.m_dXPullComp, 120.0);
    EXPECT_EQ(loaded.m_dYPullComp, 120.0);
}

TEST(StitchParam, RejectsSchemasOutsideTheAcceptedRanges)
{
    CStitchParam record;
    for (int schema : {4, 6, 7, 18}) {
        BufferStream out;
        try {
            record.Serialize(out, schema);
            ADD_FAILURE() << "stored schema " << schema;
        } catch (const BufferStream::Failure& failure) {
            EXPECT_EQ(failure.cause, CParamStream::Fault::UnsupportedSchemaOnStore);
            // The schema is refused before the first byte is written, so a failed store leaves no
            // partial record in the stream.
            EXPECT_TRUE(out.bytes().empty());
        }
    }
    for (int schema : {2, 18}) {
        // The buffer holds a complete schema 16 record, so the failure must come from the schema
        // number and not from missing data.
        BufferStream in(Store(record, 16));
        EXPECT_THROW(record.Serialize(in, schema), BufferStream::Failure);
    }
    // Ten bytes are too few for a record of an accepted schema. The buffer then raises
    // out_of_range, a different exception from the Failure for a bad schema.
    BufferStream truncated(std::vector<std::uint8_t>(10));
    EXPECT_THROW(record.Serialize(truncated, 16), std::out_of_range);
}

TEST(StitchParam, CopyParamsLeavesTheTargetsArraysAndWorkingReferences)
{
    // The address is a marker to be compared, with no vector behind it. Copying must neither
    // replace nor follow it, since the target's arrays belong to the target.
    std::vector<CExpandedPoint>* const stitches = reinterpret_cast<std::vector<CExpandedPoint>*>(0x10);
    CStitchParam source;
    FillDistinct(source);
    CStitchParam target;
    target.m_pStitches = stitches;
    target.m_nEdgeStyle = 5;
    target.CopyParams(source);
    ExpectStoredFieldsEqual(source, target);
    EXPECT_EQ(target.m_pStitches, stitches);
    EXPECT_EQ(target.m_nEdgeStyle, 5);
}

TEST(FillOutlineParams, RoundTripsAndCopiesWithoutChildren)
{
    CFillOutlineParams area;
    area.m_nOutlineType = OutlineType::kFill;
    area.m_dBlur = 3.0;
    area.m_dSatinValue = 50.0;
    CFillOutlineParams child;
    // The list holds plain pointers, and the child remains owned by this scope.
    area.m_children.push_back(&child);

    BufferStream out;
    area.Serialize(out, CFillOutlineParams::kSchema);
    CFillOutlineParams loaded;
    BufferStream in(out.bytes());
    loaded.Serialize(in, CFillOutlineParams::kSchema);
    EXPECT_EQ(in.unread(), 0u);
    EXPECT_EQ(loaded.m_nOutlineType, OutlineType::kFill);
    EXPECT_EQ(loaded.m_dBlur, 3.0);
    EXPECT_EQ(loaded.m_dSatinValue, 50.0);

    CFillOutlineParams copy;
    copy.CopyFrom(area);
    EXPECT_EQ(copy.m_dBlur, 3.0);
    // Copying the pointers would leave two areas referring to the same children, so the copy
    // starts with none.
    EXPECT_TRUE(copy.m_children.empty());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(StitchParam, ClassArchiveSavesForAnOlderVersionByItsIndex)
{
    CStitchParam record;
    record.m_nStitchKind = ColumnKind::kEdgeFill;
    record.m_dStitchLength = 31.5;
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        // The index selects an older version of the class, not a schema number; StoreSchema
        // translates the same index when loading below.
        out.SetDownRevIndex(2);
        record.Serialize(out);
        // The archive buffers its output, so the bytes must reach the file before it is rewound
        // and read.
        out.Flush();
    }
    file.Seek(0);
    CArchive in(&file, CArchive::load);
    // Serialize is called directly on the record, so the test has to tell the reading archive
    // which schema the bytes were written with.
    in.SetObjectSchema(CStitchParam::classRecord.StoreSchema(2));
    CStitchParam loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.m_nStitchKind, ColumnKind::kFill);
    EXPECT_EQ(loaded.m_dStitchLength, 31.5);
    EXPECT_EQ(in.BytesLeft(), 0u);

    CMemFile empty;
    CArchive truncated(&empty, CArchive::load);
    truncated.SetObjectSchema(16);
    // An empty file must end in an archive exception and not in a record quietly left half loaded.
    EXPECT_THROW(loaded.Serialize(truncated), CArchiveException);
}

} // namespace
} // namespace corvantia
