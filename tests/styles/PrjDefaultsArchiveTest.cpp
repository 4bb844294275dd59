/*
 * Writes project defaults to an in-memory archive and reads them back, for layout numbers the
 * record can write, those it can only read and those it must refuse. Store and Load call
 * SerializeLayout directly, Distinguish first moves a record away from its factory values, and
 * OlderLayoutWriter builds old layouts by hand, most of which Store rejects. The strongest check
 * is that storing a loaded record in the same layout gives the same bytes again. Archived classes
 * must be registered and a pattern library installed before a record is loaded, which the fixture
 * sees to.
 */
#include "colors/Oru4Palette.h"
#include "generator/params/ParamClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/points/PointClasses.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/DesignNotes.h"
#include "styles/EmbeddedRecord.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A pattern library that holds every pattern, so that loading keeps the identities it reads.
class HoldsEverything final : public ICustomLibrary {
public:
    bool Contains(ListKind, const CCustomID&) const override { return true; }
    bool FirstEntry(ListKind, Entry&) const override { return false; }
    void SetSequinSelection(int) override { }
};

// Sets the name and the first number and leaves the other numbers as constructed, so two ids
// differ if either argument does.
CCustomID Id(const std::string& name, int value)
{
    CCustomID id;
    id.m_strName = name;
    id.m_nValues[0] = value;
    return id;
}

// Returns the bare layout, without the object header that WriteObject would put in front. The
// record is taken by non-const reference because the same SerializeLayout also loads. The archive
// is closed before the bytes are taken, so that nothing is left in its buffer.
Bytes Store(CPrjDefaults& defaults, int schema)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    defaults.SerializeLayout(ar, schema);
    ar.Close();
    return file.Bytes();
}

// There is no object header to supply the schema, so it is set on the archive by hand before the
// layout is read. The check for zero bytes left catches a layout that reads too few fields, which
// the field values alone might not show.
void Load(CPrjDefaults& defaults, const Bytes& bytes, int schema)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(static_cast<std::uint32_t>(schema));
    defaults.SerializeLayout(ar, schema);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

/// A set that differs from the factory values in every part of the record.
void Distinguish(CPrjDefaults& d)
{
    d.ProjectWidth = 9000;
    d.ShowIn3D = 1;
    // Sets the highest and the lowest bit, so a lost sign bit or a narrower field would show.
    d.LockFlags = 0x80000001u;
    d.FillDensity = 2.75;
    d.Underlay1Angle = 33.0;
    d.SinglelineWidth = 17;
    // The first four entries are a new order of the factory's 0, 1, 2, 3, so a sequence that was
    // not loaded is noticed.
    d.FillPartitionSequence = {3, 1, 2, 0, 9, 9, 9, 9};
    d.ConnectorStLength = 51;
    d.HoopID = 7;
    d.MiterAngle = 61.5f;
    d.FillFlag1 = 1;
    d.Underlay2Density = 12.5;
    d.DecorativeFillFlag = 0;
    d.LegacyValues = {11, 12, 13, 14, 15, 16, 0};
    d.WhenToLock = 2;
    d.FillEffectsOn = 1;
    d.VectorPenWidth = 3.5;
    d.FrameValue6 = 0;
    d.ShowTieInsAndTieOffs = 0;
    d.ApplColumnWidth = 44;
    d.ApplParams2.m_dStitchLength = 31.0;
    d.TieOffParams.Width = 6.5;
    d.FillSelection = 3;
    d.ApplGraphicsPath = "felt.png";
    d.FillAngle = 12.0;
    d.AutoSplit = 1;
    d.TieInParams.NumStitches = 5;
    d.ColumnMinStitchLength = 7.0;
    d.ColumnType5Density = 19.0;
    d.SinglelineRatio = 0.25;
    d.DrawSwitch = 0;
    d.FunctionWidth = 42.0;
    d.ColumnOption1 = 1;
    d.Grid.m_bShowGrid = 1;
    // The half matters: layouts that keep the spacing as a whole number bring back 123.
    d.Grid.m_dSpaceX = 123.5;
    d.Grid.m_nSubdivisions = 4;
    d.Grid.m_ptGridOriginX = 150;
    d.LetteringParams.Height = 300.0;
    d.LetteringParams.WidthPercent = 0.8;
    d.LetteringParams.BaselineType = 2;
    d.LetteringParams.CCW = 1;
    // The trailing blanks belong to the name and must come back with it.
    d.LetteringParams.LetterParams.Alphabet.AlphabetName = "SCRIPT          ";
    CActiveColors colour;
    colour.m_nColor = 0x123456;
    colour.UseCount = 3;
    colour.Locked = 1;
    colour.StatusFlags = 1;
    // The second entry is left as constructed, so the list also shows that entries with and
    // without changes keep their places.
    d.ActiveColors = {colour, CActiveColors{}};
}

// Gives each test the registered classes and a library that knows any pattern, so a walk is not
// turned back to normal because its pattern is unknown.
class PrjDefaultsArchive : public ::testing::Test {
protected:
    // Runs once for the whole suite; reading an object back by its class needs the class
    // registered first.
    static void SetUpTestSuite()
    {
        RegisterDigitizedPointClasses();
        RegisterStitchParamClasses();
        RegisterPaletteClasses();
        RegisterStyleClasses();
    }
    void SetUp() override { SetCustomLibrary(&library); }
    // The library pointer is global while the library is a member of the fixture, so it is cleared
    // before the fixture goes away.
    void TearDown() override { SetCustomLibrary(nullptr); }
    HoldsEverything library;
};

// Goes through WriteObject and ReadOwnedObjectOf, so the object header and the creation of the
// class are covered as well as the layout.
TEST_F(PrjDefaultsArchive, CurrentRecordWithDecorativeWalkComesBackWhole)
{
    CPrjDefaults stored;
    Distinguish(stored);
    const CCustomID pattern = Id("Leaf", 4);
    ASSERT_TRUE(stored.SetWalkType(WalkTypeCode::kDecorative, &pattern, nullptr));
    ASSERT_TRUE(stored.DecorativeParams);
    // Changed after SetWalkType has created the parameters, so 80 can reach the loaded record only
    // through the archive.
    stored.DecorativeParams->m_dTargetX = 80.0;

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&stored);
        ar.Close();
    }
    CMemFile readBack(file.Bytes());
    CArchive ar(&readBack, CArchive::load);
    // The archive hands over ownership of the object, so the unique_ptr must take it.
    std::unique_ptr<CPrjDefaults> loaded(ar.ReadOwnedObjectOf<CPrjDefaults>());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ar.BytesLeft(), 0u);

    EXPECT_EQ(loaded->LoadedSchema, CPrjDefaults::CurrentSchema);
    EXPECT_EQ(loaded->WalkType, WalkTypeCode::kDecorative);
    ASSERT_TRUE(loaded->WalkPatternId);
    EXPECT_EQ(*loaded->WalkPatternId, pattern);
    ASSERT_TRUE(loaded->DecorativeParams);
    EXPECT_EQ(loaded->DecorativeParams->m_dTargetX, 80.0);
    EXPECT_EQ(loaded->LegacyValues, stored.LegacyValues);
    EXPECT_EQ(loaded->Grid.m_dSpaceX, 123.5);
    EXPECT_EQ(loaded->Grid.m_nSubdivisions, 4);
    EXPECT_EQ(loaded->Grid.m_ptGridOriginX, 150);
    EXPECT_EQ(loaded->LockFlags, 0x80000001u);
    ASSERT_EQ(loaded->ActiveColors.size(), 2u);
    EXPECT_EQ(loaded->ActiveColors[0].m_nColor, 0x123456);
    EXPECT_EQ(loaded->ActiveColors[0].UseCount, 3);
    EXPECT_EQ(loaded->ActiveColors[0].Locked, 1);
    EXPECT_EQ(loaded->LetteringParams.Height, 300.0);
    EXPECT_EQ(loaded->LetteringParams.LetterParams.Alphabet.AlphabetName, "SCRIPT          ");
    // Comparing the stored bytes also covers fields that have no check of their own above.
    EXPECT_EQ(Store(*loaded, CPrjDefaults::CurrentSchema), Store(stored, CPrjDefaults::CurrentSchema));
}

// Old layouts drop some fields, so the loaded record need not equal the stored one. The bytes of a
// second store in the same layout must match, though, and a field read with the wrong width or in
// the wrong place breaks that.
TEST_F(PrjDefaultsArchive, EveryWritableLayoutReadsBackToTheSameBytes)
{
    // 12, 13 and 15 are absent because storing refuses them, as it does 26 and 31 from the gap
    // between 25 and 32.
    for (int schema :
        {11, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}) {
        SCOPED_TRACE(schema);
        CPrjDefaults stored;
        Distinguish(stored);
        const Bytes bytes = Store(stored, schema);
        CPrjDefaults loaded;
        Load(loaded, bytes, schema);
        EXPECT_EQ(loaded.LoadedSchema, schema);
        EXPECT_EQ(loaded.ProjectWidth, 9000);
        EXPECT_EQ(loaded.Grid.m_bShowGrid, 1);
        EXPECT_EQ(Store(loaded, schema), bytes);
    }
}

TEST_F(PrjDefaultsArchive, OlderProgramVersionsGetTheirOwnLayouts)
{
    // The down-level index picks the layout; the grid inside follows its own table.
    const std::pair<int, int> cases[] = {{0, 11}, {2, 16}, {5, 34}, {6, 40}};
    for (auto [index, schema] : cases) {
        SCOPED_TRACE(index);
        CPrjDefaults stored;
        Distinguish(stored);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        // Has to come before Serialize, which picks the layout from this index: 0 gives 11, 2
        // gives 16, 5 gives 34 and 6 gives 40.
        ar.SetDownRevIndex(index);
        stored.Serialize(ar);
        ar.Close();
        std::int32_t written = 0;
        // The record begins with its layout number as a 32-bit integer; memcpy reads it without
        // any demand on the alignment of the buffer.
        std::memcpy(&written, file.Bytes().data(), sizeof written);
        EXPECT_EQ(written, schema);
        CPrjDefaults loaded;
        // Loading is given the layout number alone, without the index used for writing.
        Load(loaded, file.Bytes(), schema);
        // Index 6 keeps the spacing of 123.5, while the three older ones cut it to 123. The 4
        // subdivisions are lost in all four cases and come back as 10.
        EXPECT_EQ(loaded.Grid.m_dSpaceX, index == 6 ? 123.5 : 123.0);
        EXPECT_EQ(loaded.Grid.m_nSubdivisions, 10) << "only the current grid layout keeps subdivisions";
    }
}

// The two directions fail with different causes: badSchema when loading, badIndex when storing.
// Layouts 3, 10, 12, 13 and 15 are refused for storing only, since they can still be read.
TEST_F(PrjDefaultsArchive, RefusesLayoutsItCannotReadOrWrite)
{
    CPrjDefaults defaults;
    const Bytes bytes = Store(defaults, CPrjDefaults::CurrentSchema);
    // The bytes are a valid current record, so the refusal has to come from the number passed in
    // and not from the data.
    for (int schema : {0, 2, 26, 28, 31, 44}) {
        SCOPED_TRACE(schema);
        CPrjDefaults loaded;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        try {
            loaded.SerializeLayout(ar, schema);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
    for (int schema : {3, 10, 12, 13, 15, 26, 31, 44}) {
        SCOPED_TRACE(schema);
        try {
            Store(defaults, schema);
            ADD_FAILURE() << "stored";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
}

/// Writes a record in a layout that only older program versions wrote, field by field as they laid it out.
class OlderLayoutWriter {
public:
    // In the initializer the name outside the parentheses is the member and the one inside is the
    // parameter.
    explicit OlderLayoutWriter(int schema) : schema(schema) { }

    // The order of the writes is the layout itself, so no line can move. The embedded records come
    // from `d`; the other values are fixed numbers that the test looks for after loading.
    Bytes Write(CPrjDefaults& d)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t{schema};
        SerializeEmbedded(ar, d.StitchParams);
        SerializeEmbedded(ar, d.LetterParam);
        SerializeEmbedded(ar, d.Grid);
        SerializeEmbedded(ar, d.LogicalPalette);
        // Layout 10 has an empty list where later ones hold the effects record, and carries its
        // two effect values at the very end instead. Layouts below 10 have nothing at this place.
        if (schema == 10)
            ar.WriteCount(0);
        else if (schema >= 11)
            SerializeEmbedded(ar, d.Effects);
        ar << kWidth << kHeight;
        // Ten switches in a row, of which the eighth is 1 and must arrive as ShowIn3D; a shift by
        // one place would leave that at 0.
        for (int i = 0; i < 10; ++i)
            ar << std::int32_t{i == 7 ? 1 : 0};
        ar << kFillDensity << 40.0 << std::int32_t{4};
        // Writes 10 to 16; the last of them, 16, is the one expected as ColumnStitchLength.
        for (int i = 0; i < 7; ++i)
            ar << 10.0 + i;
        // Layout 3 has a string between the singleline width 18 and the two walk sizes. The loader
        // must read past it, or 95 would not arrive as the decorative walk height.
        if (schema == 3) {
            ar << std::int32_t{18} << std::string("dropped") << 90.0 << 95.0;
        } else {
            ar << std::int32_t{18} << 90.0 << 95.0;
        }
        // The 7 is the fill pattern type and the 6 the walk type, both still without their base,
        // so they stand for 207 and 106.
        ar << std::int32_t{-1} << std::int32_t{7} << std::int32_t{6};
        // The element type makes each entry a single byte in the archive.
        for (std::uint8_t place : {2, 1, 0, 3, 9, 9, 9, 9})
            ar << place;
        if (schema > 3)
            WriteNumberedFields(ar);
        ar.Close();
        return file.Bytes();
    }

    static constexpr std::int32_t kWidth = 8100;
    static constexpr std::int32_t kHeight = 8200;
    static constexpr double kFillDensity = 3.1;

private:
    // Later layouts append to earlier ones, so each field is written from the layout that
    // introduced it onwards. Layout 8, for example, writes 52, 66, 27 and 28 but no
    // return-to-origin switch.
    void WriteNumberedFields(CArchive& ar)
    {
        ar << std::int32_t{5};
        // Two empty object slots; they still take room in the archive, so they cannot be left out.
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        if (schema >= 5)
            ar << std::int32_t{52};
        if (schema >= 6)
            ar << 66.0;
        if (schema >= 7)
            ar << 27.0;
        if (schema >= 8)
            ar << 28.0;
        if (schema >= 9)
            ar << std::int32_t{0};
        // The edge width 4.5 and the density type 2 close layout 10; the test finds them in
        // Effects.
        if (schema == 10) {
            ar << 4.5 << std::int32_t{2};
            return;
        }
        if (schema >= 12)
            ar << std::int32_t{12};
        if (schema >= 13)
            ar << std::int32_t{13};
        // The last number is the stitch length percentage. Layout 14 writes 0 here, which the
        // loader turns into 100, while layout 15 writes 110 and gets it back unchanged.
        if (schema >= 14)
            ar << std::int32_t{1} << std::int32_t{2} << 70.0f << std::int32_t{21} << 40.0f << std::int32_t{4}
               << std::int32_t{120} << (schema == 14 ? 0.0 : 110.0);
        if (schema >= 15)
            ar << std::int32_t{1};
    }

    const int schema;
};

TEST_F(PrjDefaultsArchive, OldestLayoutsLoadFieldByField)
{
    // 11 is left out because Store can write it and the round trip above covers it. 14 is in both
    // lists, as the zero percentage can be written only by hand.
    for (int schema : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15}) {
        SCOPED_TRACE(schema);
        CPrjDefaults stored;
        // Differs from the 25 that a layout below 6 leaves behind, so the move of the old walk
        // length can be seen.
        stored.StitchParams.m_dStitchLength = 33.0;
        const Bytes bytes = OlderLayoutWriter(schema).Write(stored);
        CPrjDefaults loaded;
        Load(loaded, bytes, schema);
        EXPECT_EQ(loaded.LoadedSchema, schema);
        EXPECT_EQ(loaded.ProjectWidth, OlderLayoutWriter::kWidth);
        EXPECT_EQ(loaded.ProjectHeight, OlderLayoutWriter::kHeight);
        EXPECT_EQ(loaded.ShowIn3D, 1);
        EXPECT_EQ(loaded.FillDensity, OlderLayoutWriter::kFillDensity);
        EXPECT_EQ(loaded.ColumnStitchLength, 16.0);
        EXPECT_EQ(loaded.SinglelineWidth, 18);
        EXPECT_EQ(loaded.DecorativeWalkHeight, 95.0);
        EXPECT_EQ(loaded.FillPatternType, 207);
        EXPECT_EQ(loaded.FillPartitionSequence, (std::array<std::uint8_t, 8>{2, 1, 0, 3, 9, 9, 9, 9}));
        // The walk was stored as decorative; without its pattern it falls back to a normal walk.
        EXPECT_EQ(loaded.WalkType, WalkTypeCode::kNormal);
        if (schema < 6) {
            EXPECT_EQ(loaded.DecorativeWalkStitchLength, 33.0) << "the old walk length moves over";
            EXPECT_EQ(loaded.StitchParams.m_dStitchLength, 25.0);
        } else {
            EXPECT_EQ(loaded.DecorativeWalkStitchLength, 66.0);
            EXPECT_EQ(loaded.StitchParams.m_dStitchLength, 33.0);
        }
        // A field that a layout does not have keeps its factory value, here 45; the checks below
        // follow the same pattern.
        EXPECT_EQ(loaded.ConnectorStLength, schema >= 5 ? 52 : 45);
        EXPECT_EQ(loaded.ColumnType3Density, schema >= 8 ? 28.0 : 30.0);
        EXPECT_EQ(loaded.ReturnToOrigin, schema >= 9 ? 0 : 1);
        EXPECT_EQ(loaded.HoopID, schema >= 12 ? 12 : 0);
        EXPECT_EQ(loaded.MachineID, schema >= 13 ? 13 : -1);
        if (schema == 10) {
            EXPECT_EQ(loaded.Effects.GetEdgeWidth(), 4.5);
            EXPECT_EQ(loaded.Effects.GetCustomDensityType(), 2);
        }
        if (schema >= 14) {
            EXPECT_EQ(loaded.MiterOverlap, 21);
            EXPECT_EQ(loaded.FillStitchLengthPercent, schema == 14 ? 100.0 : 110.0);
            EXPECT_EQ(loaded.FillFlag1, schema >= 15 ? 1 : 0);
        }
    }
}

TEST_F(PrjDefaultsArchive, ShortRecordRaisesEndOfFile)
{
    CPrjDefaults stored;
    Distinguish(stored);
    Bytes bytes = Store(stored, CPrjDefaults::CurrentSchema);
    // Cuts the end only, so the layout number at the front is still accepted and the load fails
    // when it runs out of data.
    bytes.resize(bytes.size() - 3);
    CPrjDefaults loaded;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        loaded.SerializeLayout(ar, CPrjDefaults::CurrentSchema);
        ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// Small codes stem from records without a base: a round trip adds 200 to the fill pattern type and
// 100 to the walk type, so 7 becomes 207 and 4 becomes 104.
TEST_F(PrjDefaultsArchive, OldTypeCodesGainTheirBase)
{
    CPrjDefaults stored;
    stored.FillPatternType = 7;
    stored.WalkType = 4;
    CPrjDefaults loaded;
    Load(loaded, Store(stored, CPrjDefaults::CurrentSchema), CPrjDefaults::CurrentSchema);
    EXPECT_EQ(loaded.FillPatternType, 207);
    EXPECT_EQ(loaded.WalkType, 104);
}

// Pattern and sequin are different ids, so the comparison shows which of them was stored. After
// loading, the id is back in WalkSequinId and the fill pattern is empty, and a second store gives
// the same bytes.
TEST_F(PrjDefaultsArchive, SchemaFortyKeepsTheWalkSequinInThePatternSlot)
{
    CPrjDefaults stored;
    const CCustomID pattern = Id("Star", 1);
    const CCustomID sequin = Id("Disc", 2);
    ASSERT_TRUE(stored.SetWalkType(WalkTypeCode::kSequin, &pattern, &sequin));
    const Bytes bytes = Store(stored, 40);
    CPrjDefaults loaded;
    Load(loaded, bytes, 40);
    ASSERT_TRUE(loaded.WalkSequinId);
    EXPECT_EQ(*loaded.WalkSequinId, sequin);
    EXPECT_FALSE(loaded.FillPatternId);
    EXPECT_EQ(Store(loaded, 40), bytes);
}

TEST_F(PrjDefaultsArchive, SkipBlockIsPassedOver)
{
    CPrjDefaults stored;
    stored.ColumnType5Density = 21.0;
    Bytes bytes = Store(stored, 39);
    // Schema 39 ends with the skip-block size and the column density; give the block twelve bytes.
    const std::size_t sizeAt = bytes.size() - sizeof(std::int32_t) - sizeof(double);
    // The last twelve bytes are a 4-byte size and an 8-byte density, so the size starts twelve
    // bytes before the end. It is overwritten before the block goes in, while that offset from the
    // end still holds.
    const std::int32_t blockSize = 12;
    std::memcpy(bytes.data() + sizeAt, &blockSize, sizeof blockSize);
    // Inserting right after the size pushes the density back by twelve bytes. If the loader did
    // not skip the block, it would read the filler as the density instead of 21.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(sizeAt + sizeof blockSize), 12, 0xEE);
    CPrjDefaults loaded;
    Load(loaded, bytes, 39);
    EXPECT_EQ(loaded.SkipBlockSize, 12);
    EXPECT_EQ(loaded.ColumnType5Density, 21.0);
}

// Layout 19 keeps lettering in the old LetterParam form, so storing converts one way and loading
// the other. A leading 0 is dropped from the alphabet name only when a name follows directly:
// "0SCRIPT" becomes "SCRIPT", while "0 SCRIPT" and "0" stay.
TEST_F(PrjDefaultsArchive, OldLetterParametersConvertBothWays)
{
    struct Case {
        std::string alphabet;
        std::string text;
    };
    for (const Case& c : {Case{"0SCRIPT", "SCRIPT"}, Case{"0 SCRIPT", "0 SCRIPT"}, Case{"0", "0"}}) {
        SCOPED_TRACE(c.alphabet);
        CPrjDefaults stored;
        stored.LetteringParams.LetterParams.Alphabet.AlphabetName = c.alphabet;
        stored.LetteringParams.Height = 200.0;
        stored.LetteringParams.Line = 30.0;
        stored.LetteringParams.BaselineType = 2;
        stored.LetteringParams.CCW = 1;
        stored.LetteringParams.WidthPercent = 0.9;
        CPrjDefaults loaded;
        Load(loaded, Store(stored, 19), 19);
        EXPECT_EQ(loaded.LetterParam.m_strText, c.text);
        // The old pitch holds height and line gap in one negative number: -(200 + 30) = -230.
        // Loading takes the height off again and arrives at the gap of 30.
        EXPECT_EQ(loaded.LetterParam.m_dLinePitch, -230.0);
        EXPECT_EQ(loaded.LetteringParams.Line, 30.0);
        EXPECT_EQ(loaded.LetteringParams.BaselineType, 2);
        EXPECT_EQ(loaded.LetteringParams.CCW, 1);
        // Allows for rounding, where the other checks ask for exact values.
        EXPECT_DOUBLE_EQ(loaded.LetteringParams.WidthPercent, 0.9);
    }
}

} // namespace
} // namespace corvantia
