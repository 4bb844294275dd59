/*
 * Checks CDecorativeParams, the record that holds a decorative pattern's objects, names and
 * scales, without comparing against stored files. Stitched builds pattern objects and FullRecord
 * fills a record with them; Written and Read then take such a record through an archive in its
 * current form or an older one. The remaining tests work in memory on copying, measuring and
 * scaling, and on the exchange between a fill's pattern frame and its record. Several tests carry
 * one record through consecutive steps, so their later expectations depend on the state left by
 * the earlier ones.
 */
#include "styles/DecorativeParams.h"

#include "fillengine/params/StitchParams.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Manual.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

using testing::Load;
using testing::Store;

/// Manual stitches through the points, sewn.
std::unique_ptr<CManual> Stitched(std::initializer_list<CPoint2D> points)
{
    // Tests that build their objects here get the classes registered on the way; the test that
    // writes its bytes by hand never comes through here and registers them itself.
    RegisterDesignCoreClasses();
    auto manual = std::make_unique<CManual>();
    for (const CPoint2D& p : points)
        manual->CalcWireframeAt(p, 2);
    // Runs after the last point is in place, so the object ends up with one stitch per point in
    // the given order. ScalingAPatternScalesItsReversedRowsWithIt relies on that when it takes
    // stitch 1 of three as the middle point.
    manual->GenerateStitches(1);
    return manual;
}

// Sets only the name, which is the part that the tests compare after reading or copying.
std::unique_ptr<CCustomID> Id(const std::string& name)
{
    auto id = std::make_unique<CCustomID>();
    id->m_strName = name;
    return id;
}

/// A record whose every stored field differs from its default, with objects in all three lists.
CDecorativeParams FullRecord()
{
    CDecorativeParams record;
    record.m_pattern.push_back(Stitched({{10, 0}, {20, 20}, {30, 0}}));
    record.m_sequinPattern.push_back(Stitched({{0, 0}, {5, 5}}));
    record.m_objects.push_back(Stitched({{1, 1}, {2, 3}}));
    // The identifiers run against the numbering of the names: the first belongs to the sequin
    // shape, the second to the sequin pattern and the third to the decorative pattern, while
    // m_strPattern1 is the decorative pattern's name. The first-schema test depends on this
    // assignment.
    record.m_pPatternId1 = Id("shape");
    record.m_pPatternId2 = Id("sequins");
    record.m_pPatternId3 = Id("motif");
    record.m_strPattern1 = "motif";
    record.m_strPattern2 = "sequins";
    record.m_dSpacingX = 1.5;
    record.m_dSpacingY = 0.5;
    record.m_dPatternLength = 40.0;
    record.m_dPatternHeight = 20.0;
    record.m_strDecorativePattern = "motif";
    record.m_strSequinPattern = "sequins";
    record.m_strSequinShape = "shape";
    record.m_nDeco1 = 3;
    record.m_nAutoAdjust = 2;
    record.m_nScalePercent = 80;
    record.m_dTargetY = 90.0;
    record.m_dTargetX = 110.0;
    record.m_nSequinColor = 7;
    record.m_strDeco = "deco";
    record.m_dDeco6 = 12.0;
    record.m_dHeightPercent = 70.0;
    record.m_dAngle = 30.0;
    record.m_dDeco7 = 13.0;
    record.m_nKind = CDecorativeParams::kSequinKind;
    record.m_nSubType = CDecorativeParams::kEdgeFillSubType;
    record.m_nFeedDirection = 2;
    record.m_nSequinCompensation = 118;
    record.m_nDeco11 = 2;
    record.m_nDeco12 = 5;
    return record;
}

// The default of -1 writes the current form. Values from 0 to 6 ask for an older version, of which
// only 6 can hold this record.
std::vector<std::uint8_t> Written(const CDecorativeParams& record, int downRev = -1)
{
    return Store([&](CArchive& ar) { ar.WriteObject(&record); }, downRev);
}

// The caller owns the result, and callers check it for null before using it. An exception thrown
// while loading passes through, which the earlier-layout test relies on.
std::unique_ptr<CDecorativeParams> Read(const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<CDecorativeParams> read;
    Load(bytes, [&](CArchive& ar) { read.reset(ar.ReadOwnedObjectOf<CDecorativeParams>()); });
    return read;
}

TEST(DecorativeParams, StartsWithTheDefaultsOfItsFields)
{
    // Other tests build on these defaults: a value that an older schema does not store must read
    // back as the one here, such as 100 for the height percentage.
    const CDecorativeParams record;
    EXPECT_EQ(record.m_nScalePercent, 100);
    EXPECT_EQ(record.m_nSequinColor, -1);
    EXPECT_EQ(record.m_dHeightPercent, 100.0);
    EXPECT_EQ(record.m_nSequinCompensation, 120);
    EXPECT_EQ(record.m_dSpacingX, 1.0);
    EXPECT_EQ(record.m_dPatternLength, 100.0);
    EXPECT_EQ(record.m_dAngle, 0.7853981633974483);
    EXPECT_EQ(record.m_nSubType, CDecorativeParams::kFillSubType);
    EXPECT_EQ(record.m_nAutoAdjust, 1);
}

TEST(DecorativeParams, KeepsEveryFieldAndItsPatternObjectsThroughTheClassArchive)
{
    const CDecorativeParams record = FullRecord();
    const auto bytes = Written(record);
    const auto read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // Writing the read record again and comparing all bytes covers the stored fields together.
    // Since FullRecord moves them off their defaults, a value lost in reading would be written
    // back as its default and change the bytes.
    EXPECT_EQ(Written(*read), bytes);
    EXPECT_EQ(read->m_pattern.size(), 1u);
    EXPECT_EQ(read->m_sequinPattern.size(), 1u);
    EXPECT_EQ(read->m_objects.size(), 1u);
    EXPECT_EQ(read->m_pPatternId1->m_strName, "shape");
    EXPECT_EQ(read->m_strPattern2, "sequins");
    EXPECT_EQ(read->m_dSpacingY, 0.5);
    EXPECT_EQ(read->m_nSequinCompensation, 118);
    EXPECT_EQ(read->m_nDeco12, 5);
    EXPECT_EQ(read->m_nSubType, CDecorativeParams::kEdgeFillSubType);
    EXPECT_EQ(read->m_nDeco3, 1) << "not stored";
}

TEST(DecorativeParams, TheFirstSchemaKeepsItsFieldsAndNamesThePatternsByTheirIdentifiers)
{
    // The newest older version writes the first schema; the older ones know no decorative record.
    for (int downRev = 0; downRev <= 6; ++downRev)
        Store(
            [&](CArchive& ar) {
                // Only the schema number is asked for and no object is written, so versions 0 to 5
                // can be probed although they cannot save the record.
                EXPECT_EQ(ar.StoreSchemaOf(CDecorativeParams::classRecord), downRev == 6 ? 1u : UnsavableSchema)
                    << downRev;
            },
            downRev);

    CDecorativeParams record = FullRecord();
    // Makes the stored name differ from the third identifier, which still says "motif". Reading
    // "motif" back therefore shows that the name was taken from the identifier and not from this
    // field.
    record.m_strDecorativePattern = "unstored";
    const auto read = Read(Written(record, 6));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_pattern.size(), 1u);
    EXPECT_EQ(read->m_nScalePercent, 80);
    EXPECT_EQ(read->m_nSequinCompensation, 118);
    EXPECT_EQ(read->m_nDeco11, 2);
    EXPECT_EQ(read->m_strDecorativePattern, "motif") << "from the third identifier";
    EXPECT_EQ(read->m_strSequinPattern, "sequins") << "from the second";
    EXPECT_EQ(read->m_strSequinShape, "shape") << "from the first";
    // From here on the values are ones the first schema does not carry, so they return as
    // defaults: the height percentage as 100 instead of 70, m_nDeco12 as 0 instead of 5, and the
    // object list empty.
    EXPECT_EQ(read->m_dHeightPercent, 100.0);
    EXPECT_EQ(read->m_nDeco12, 0);
    EXPECT_TRUE(read->m_objects.empty());
    EXPECT_EQ(read->m_nSubType, CDecorativeParams::kFillSubType);
}

TEST(DecorativeParams, ARecordOfTheEarlierLayoutReadsItsValuesWhereItsContainerSaysSo)
{
    RegisterDesignCoreClasses();
    // Schema 2 as this program first wrote it: three identifiers, nine integers, three names, four doubles.
    CMemFile file;
    {
        // The inner scope ends the archive before Detach takes the bytes out of the file, and the
        // flush at its end moves buffered data there first.
        CArchive ar(&file, CArchive::store);
        CDecorativeParams probe;
        // The probe only lends its class to the header; the values that follow are written by hand
        // and not taken from it.
        ar.WriteObjectHeader(&probe);
        const auto id = Id("motif");
        // The identifier written first is read back as m_pPatternId3, so this layout starts with
        // the decorative pattern's identifier. The two nulls fill the other identifier slots.
        ar.WriteObject(id.get());
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        // The explicit 32-bit type fixes the size of each value. In order, 2, 5 and 4 come back as
        // m_nAutoAdjust, m_nSequinColor and m_nSubType, the fifth value as the sequin compensation
        // of 118 and the last as the scale of 80 percent.
        for (const std::int32_t value : {2, 5, 4, 1, 118, 0, 0, 1, 80})
            ar << value;
        // Converting to std::string picks the archive's string form instead of an overload for a
        // pointer. The first name is the decorative pattern's.
        for (const char* text : {"motif", "", ""})
            ar << std::string(text);
        // The Y target comes before the X target: 90 is read as m_dTargetY and 110 as m_dTargetX,
        // followed by the height percentage and m_dDeco6.
        for (const double value : {90.0, 110.0, 70.0, 12.0})
            ar << value;
        ar.Flush();
    }
    const auto bytes = file.Detach();
    std::unique_ptr<CDecorativeParams> read;
    Load(bytes, [&](CArchive& ar) {
        // Has to be set before the object is read, because the reader needs the revision to choose
        // between the two layouts.
        ar.SetLayoutRevision(CArchive::kFirstLayoutRevision);
        read.reset(ar.ReadOwnedObjectOf<CDecorativeParams>());
        // Nothing may be left over: a reader that skipped a value could still get the earlier
        // fields right.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    });
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->m_pPatternId3, nullptr);
    EXPECT_EQ(read->m_pPatternId3->m_strName, "motif");
    EXPECT_EQ(read->m_nAutoAdjust, 2);
    EXPECT_EQ(read->m_nSequinColor, 5);
    EXPECT_EQ(read->m_nSubType, 4);
    EXPECT_EQ(read->m_nSequinCompensation, 118);
    EXPECT_EQ(read->m_nDeco1, 1);
    EXPECT_EQ(read->m_nScalePercent, 80);
    EXPECT_EQ(read->m_strDecorativePattern, "motif");
    EXPECT_EQ(read->m_dTargetY, 90.0);
    EXPECT_EQ(read->m_dTargetX, 110.0);
    EXPECT_EQ(read->m_dHeightPercent, 70.0);
    EXPECT_EQ(read->m_dDeco6, 12.0);
    // Without the container's word the same bytes are not a record of the current layout.
    EXPECT_THROW(Read(bytes), CArchiveException);
}

TEST(DecorativeParams, CopyFromTakesThePatternObjectsOnlyOfAPatternOfAnotherName)
{
    const CDecorativeParams source = FullRecord();
    CDecorativeParams same;
    // Gives the target the source's pattern name but leaves its sequin pattern name empty, so one
    // call shows both cases: m_pattern is kept and m_sequinPattern is taken over.
    same.m_strPattern1 = "motif";
    same.m_pattern.push_back(Stitched({{0, 0}, {1, 1}}));
    // Remembers the address, since a replaced list could also hold exactly one object and the size
    // alone would not tell them apart.
    const CObject* own = same.m_pattern.front().get();
    same.CopyFrom(source);
    ASSERT_EQ(same.m_pattern.size(), 1u);
    EXPECT_EQ(same.m_pattern.front().get(), own) << "the same pattern keeps its objects";
    EXPECT_EQ(same.m_sequinPattern.size(), 1u) << "the sequin pattern's name differed";
    EXPECT_EQ(same.m_nScalePercent, 80);
    EXPECT_EQ(same.m_pPatternId2->m_strName, "sequins");
    // The identifier is duplicated, so the two records never share ownership of one object.
    EXPECT_NE(same.m_pPatternId2.get(), source.m_pPatternId2.get());

    CDecorativeParams other;
    other.CopyFrom(source);
    ASSERT_EQ(other.m_pattern.size(), 1u);
    EXPECT_NE(other.m_pattern.front().get(), source.m_pattern.front().get());
    EXPECT_EQ(other.m_strPattern1, "motif");
}

TEST(DecorativeParams, ObjectsBroughtInComeWithTheirScalesAndAreLaidOutAgain)
{
    CDecorativeParams source = FullRecord();
    source.m_dSpacingX = 1.5;
    source.m_dSpacingY = 2.0;

    // The same pattern: the target's objects, scales and layout stay as they were.
    CDecorativeParams same;
    same.m_strPattern1 = source.m_strPattern1;
    // With both names equal, CopyFrom replaces neither list, and the scale stays at its default of
    // 1.0 instead of becoming 1.5.
    same.m_strPattern2 = source.m_strPattern2;
    same.m_pattern.push_back(Stitched({{0, 0}, {1, 1}}));
    same.CopyFrom(source);
    EXPECT_TRUE(same.IsPatternCurrent());
    EXPECT_EQ(same.m_dSpacingX, 1.0);
    EXPECT_EQ(same.m_pattern.size(), 1u);

    // Another pattern, or any copy: the source's objects as large as it made them, to be laid out again.
    CDecorativeParams other;
    other.CopyFrom(source);
    EXPECT_FALSE(other.IsPatternCurrent());
    EXPECT_EQ(other.m_dSpacingX, 1.5);
    EXPECT_EQ(other.m_dSpacingY, 2.0);
    // Assignment differs from CopyFrom: it takes the source's objects and scales even though the
    // names are equal.
    same = source;
    EXPECT_FALSE(same.IsPatternCurrent());
    EXPECT_EQ(same.m_dSpacingX, 1.5);
    EXPECT_EQ(same.m_pattern.size(), source.m_pattern.size());
    EXPECT_NE(same.m_pattern.front().get(), source.m_pattern.front().get());

    // A copy without objects leaves the layout as current as the source's.
    CDecorativeParams bare;
    CDecorativeParams copy = bare;
    EXPECT_TRUE(copy.IsPatternCurrent());
}

TEST(DecorativeParams, MeasuresItsPatternAndMovesItToTheOrigin)
{
    CDecorativeParams empty;
    EXPECT_EQ(empty.GetPatternLength(), 0.0);
    EXPECT_EQ(empty.m_dPatternHeight, 4.0);

    CDecorativeParams record;
    record.m_pattern.push_back(Stitched({{10, 5}, {20, 25}, {30, 5}}));
    record.m_pattern.push_back(Stitched({{30, 5}, {40, 25}, {50, 5}}));
    // GetPatternLength also updates m_dPatternHeight, so it must run before the height is read.
    // The two objects span x from 10 to 50 and y from 5 to 25, which gives 40 by 20.
    EXPECT_DOUBLE_EQ(record.GetPatternLength(), 40.0);
    EXPECT_DOUBLE_EQ(record.m_dPatternHeight, 20.0);
    CRect2D rect;
    ASSERT_TRUE(record.GetPatternRect(rect));
    EXPECT_NEAR(rect.left, 0.0, 1e-9) << "the first stitch lies at the origin";
    EXPECT_NEAR(rect.bottom, 0.0, 1e-9);
    EXPECT_NEAR(rect.right, 40.0, 1e-9);
    EXPECT_NEAR(rect.top, 20.0, 1e-9);

    CAffineTransformation doubling;
    // The factors apply per axis: the length goes from 40 to 80 and the height from 20 to 60.
    doubling.Scale(2.0, 3.0);
    record.TransformPattern(doubling);
    EXPECT_DOUBLE_EQ(record.GetPatternLength(), 80.0);
    EXPECT_DOUBLE_EQ(record.m_dPatternHeight, 60.0);
}

TEST(DecorativeParams, ScalingAPatternScalesItsReversedRowsWithIt)
{
    CDecorativeParams record;
    record.m_pattern.push_back(Stitched({{0, 0}, {20, 10}, {40, 0}}));
    record.m_objects.push_back(Stitched({{40, 0}, {20, 10}, {0, 0}}));
    // Both lists scale about the origin, so the middle stitch goes from (20, 10) to (30, 20) in
    // each. Scaling the reversed row about its own first stitch at (40, 0) would put it at x 10,
    // and the two rows would no longer match.
    CDecorativePattern::ScaleTo(record, 1.5, 2.0);
    for (const auto* list : {&record.m_pattern, &record.m_objects}) {
        const COutlines& object = *OutlinesOf(*list).front();
        ASSERT_EQ(object.Stitches().size(), 3u);
        EXPECT_DOUBLE_EQ(object.Stitches()[1].GetPoint2D().x, 30.0);
        EXPECT_DOUBLE_EQ(object.Stitches()[1].GetPoint2D().y, 20.0);
    }
    EXPECT_EQ(record.m_dSpacingX, 1.5);
    EXPECT_EQ(record.m_dSpacingY, 2.0);
}

TEST(DecorativeParams, ASequinRecordsRectangleHoldsItsSequinShapeCentredOnTheDrop)
{
    CDecorativeParams record;
    record.m_nKind = CDecorativeParams::kSequinKind;
    record.m_pattern.push_back(Stitched({{0, 0}, {100, 0}}));
    auto drop = std::make_unique<CSequin>(CSequin::DefaultDiameter, CSequin::DefaultFunctionType);
    drop->Stitches().front().SetPoint2D(CPoint2D(100, 0));
    record.m_pattern.push_back(std::move(drop));
    // The shape spans -20 to 20 around its own origin. Centred on the drop at (100, 0), it reaches
    // x 120 and y from -20 to 20, while the line from (0, 0) sets the left edge.
    record.m_sequinPattern.push_back(Stitched({{-20, -20}, {20, 20}}));
    CRect2D rect;
    ASSERT_TRUE(record.GetPatternRect(rect));
    EXPECT_NEAR(rect.left, 0.0, 1e-9);
    EXPECT_NEAR(rect.right, 120.0, 1e-9);
    EXPECT_NEAR(rect.top, 20.0, 1e-9);
    EXPECT_NEAR(rect.bottom, -20.0, 1e-9);
    EXPECT_FALSE(CDecorativeParams().GetPatternRect(rect));
}

/// A decorative fill whose fill outline holds a pattern frame from the origin.
std::unique_ptr<COutlineGroup> FramedFill(const CPoint2D& xEnd, const CPoint2D& yEnd)
{
    RegisterDesignCoreClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    // UpdateFillOutlineParams follows the frame only for this stitch type; the last case of the
    // frame test changes it to show that.
    group->Style().Params.MainFill.StitchType = CSGFillParams::kDecorative;
    group->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    group->m_pRootFillOutline->m_CenterTilePoint.SetPoint(CPoint2D(0, 0));
    group->m_pRootFillOutline->m_XTilePoint.SetPoint(xEnd);
    group->m_pRootFillOutline->m_YTilePoint.SetPoint(yEnd);
    CDecorativeParams& record = *group->Style().GetFillDecorativeParams();
    // The pattern's measures are set by hand because the record has no objects yet. They are the
    // 100 percent against which the frame's sides are compared.
    record.m_dPatternLength = 40.0;
    record.m_dPatternHeight = 20.0;
    return group;
}

TEST(DecorativeParams, AFillsPatternFrameGivesItsScaleHeightAndAngleAndIsLaidOutFromThem)
{
    auto group = FramedFill({60, 0}, {0, 30});
    CDecorativeParams& record = *group->Style().GetFillDecorativeParams();
    // A second argument of 1 carries the frame into the record, and 0 lays the frame out from the
    // record. Here the sides of 60 and 30 against a 40 by 20 pattern give 150 percent each.
    group->UpdateFillOutlineParams(1, 1);
    EXPECT_EQ(record.m_nScalePercent, 150);
    EXPECT_NEAR(record.m_dHeightPercent, 150.0, 1e-9);
    EXPECT_NEAR(record.m_dAngle, 0.0, 1e-9);

    // A turned frame: its height stands off its x side.
    auto turned = FramedFill({0, 80}, {-20, 20});
    turned->UpdateFillOutlineParams(1, 1);
    const CDecorativeParams& turnedRecord = *turned->Style().GetFillDecorativeParams();
    EXPECT_EQ(turnedRecord.m_nScalePercent, 200);
    EXPECT_NEAR(turnedRecord.m_dHeightPercent, 100.0, 1e-9);
    EXPECT_NEAR(turnedRecord.m_dAngle, 90.0, 1e-9);

    // Back to the frame: the record's scale and height lay it out along its own sides.
    record.m_nScalePercent = 50;
    record.m_dHeightPercent = 200.0;
    group->UpdateFillOutlineParams(1, 0);
    const CCmplxFillOutline& frame = *group->m_pRootFillOutline;
    EXPECT_NEAR(frame.m_XTilePoint.GetPoint().Distance(CPoint2D(20, 0)), 0.0, 1e-9);
    EXPECT_NEAR(frame.m_YTilePoint.GetPoint().Distance(CPoint2D(0, 40)), 0.0, 1e-9);

    // Wanted spacings scale the pattern and the frame with it.
    record.m_pattern.push_back(Stitched({{0, 0}, {40, 20}}));
    record.m_dTargetX = 200.0;
    record.m_dTargetY = 50.0;
    group->UpdateFillOutlineParams(1, 0);
    EXPECT_EQ(record.m_dSpacingX, 2.0);
    EXPECT_EQ(record.m_dSpacingY, 0.5);
    CRect2D rect;
    ASSERT_TRUE(record.GetPatternRect(rect));
    EXPECT_NEAR(rect.right - rect.left, 80.0, 1e-9);
    EXPECT_NEAR(rect.top - rect.bottom, 10.0, 1e-9);
    EXPECT_NEAR(frame.m_XTilePoint.GetPoint().Distance(CPoint2D(40, 0)), 0.0, 1e-9);
    EXPECT_NEAR(frame.m_YTilePoint.GetPoint().Distance(CPoint2D(0, 20)), 0.0, 1e-9);

    // Other fills have no pattern frame to follow.
    auto plain = FramedFill({60, 0}, {0, 30});
    plain->Style().Params.MainFill.StitchType = CSGFillParams::kFill;
    plain->UpdateFillOutlineParams(1, 1);
    EXPECT_EQ(plain->Style().GetFillDecorativeParams()->m_nScalePercent, 100);
}

} // namespace
} // namespace corvantia
