/*
 * Checks the binary form of CStyleDefaults by writing a style to memory under a type code, reading
 * it back and comparing the two. Store and Load are the two halves of that trip, and FillEverySlot
 * supplies a style with many sub-records present. The type code selects which parts are written,
 * so both halves must be given the same one. The fixture registers the serializable classes once,
 * before the first of its tests runs.
 */
#include "colors/Oru4Palette.h"
#include "generator/params/CrossStitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/ParamClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/points/PointClasses.h"
#include "styles/DecorativeParams.h"
#include "styles/DesignNotes.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kEverything = -1;
constexpr int kLettering = 0x10000100;
constexpr int kSplitOutline = 0x10001000;
// The literal does not fit a signed int, so the cast spells out the conversion to a negative code.
constexpr int kMachineFunction = static_cast<int>(0x80000010u);

// Takes a non-const style because Serialize serves both directions. The archive is closed before
// the bytes are taken, so nothing is left in its buffer.
Bytes Store(CStyleDefaults& style, int typeCode)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    style.Serialize(ar, typeCode);
    ar.Close();
    return file.Bytes();
}

// Also expects every byte to be used up, so a reader that stops early fails here even when the
// fields it did read are right.
void Load(CStyleDefaults& style, const Bytes& bytes, int typeCode)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    style.Serialize(ar, typeCode);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

/// A style whose every slot holds a sub-record with a value of its own.
void FillEverySlot(CStyleDefaults& style)
{
    style.FabricStyleName = "Denim";
    style.PartitionPattern = "1234";
    style.PatternFillName = "Waves";
    style.Params.StitchLine.StLength = 33.0;
    style.Params.MainFill.Density = 3.3;
    style.Color.m_nColor = 0x0000FF;
    style.GetTieParams()->TieIn = CStyleLockParams::kTieOn;
    // Calling the getter is enough to create the sub-record, so this one is present with its
    // default values.
    style.GetViewParams();
    style.GetLetteringParams()->TextString = "ABC";
    style.GetLetteringParams()->LetteringParams.Height = 321.0;
    style.GetLetteringParams()->GroupNames.AvailableNames = {"Ann", "Bo"};
    style.GetTextValueParams()->CommentText = "stop";
    style.GetCapMiterParams();
    // The walk sequin, scale and workspace records are not created in this function; the
    // everything test relies on them being absent after loading.
    style.GetWalkDecorativeParams()->m_dTargetX = 70.0;
    style.GetFillSequinParams()->m_nSequinColor = 4;
    style.GetStitchLineParams();
    style.GetCrossStitchParams()->Thickness = 3;
    style.GetEffectsParams();
    style.GetAppliqueParams()->GraphicsPath = "felt.png";
    style.GetExpandedScaleParams()->ExpandedScale = 0;
}

class StyleArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterDigitizedPointClasses();
        RegisterStitchParamClasses();
        RegisterPaletteClasses();
        RegisterStyleClasses();
    }
};

TEST_F(StyleArchive, EverythingFormKeepsEverySlot)
{
    CStyleDefaults stored;
    FillEverySlot(stored);
    const Bytes bytes = Store(stored, kEverything);

    CStyleDefaults loaded;
    // The stored pattern is "1234", so a surviving "kept" shows that loading neither copied nor
    // blanked this field.
    loaded.PartitionPattern = "kept";
    Load(loaded, bytes, kEverything);
    EXPECT_EQ(loaded.FabricStyleName, "Denim");
    EXPECT_EQ(loaded.PartitionPattern, "kept") << "the everything form carries no partition pattern";
    EXPECT_EQ(loaded.Params.MainFill.Density, 3.3);
    EXPECT_EQ(loaded.Color.m_nColor, 0x0000FF);
    // Presence is asked before the getter is called, because the getter would create a default
    // record and hide that none was loaded.
    ASSERT_TRUE(loaded.HasLetteringParams());
    EXPECT_EQ(loaded.GetLetteringParams()->TextString, "ABC");
    EXPECT_EQ(loaded.GetLetteringParams()->LetteringParams.Height, 321.0);
    EXPECT_EQ(loaded.GetLetteringParams()->GroupNames.AvailableNames, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(loaded.GetTextValueParams()->CommentText, "stop");
    ASSERT_TRUE(loaded.HasWalkDecorativeParams());
    EXPECT_EQ(loaded.GetWalkDecorativeParams()->m_dTargetX, 70.0);
    EXPECT_FALSE(loaded.HasWalkSequinParams());
    EXPECT_EQ(loaded.GetFillSequinParams()->m_nSequinColor, 4);
    EXPECT_EQ(loaded.GetAppliqueParams()->GraphicsPath, "felt.png");
    ASSERT_TRUE(loaded.HasCrossStitchParams());
    EXPECT_EQ(loaded.GetCrossStitchParams()->Thickness, 3);
    EXPECT_EQ(loaded.GetExpandedScaleParams()->ExpandedScale, 0);
    EXPECT_EQ(loaded.GetTieParams()->TieIn, CStyleLockParams::kTieOn);
    EXPECT_FALSE(loaded.HasScaleParams());
    EXPECT_FALSE(loaded.HasWorkspaceParams());
}

// The name and colour are compared for every kind, while the parts that vary by kind are covered
// by the byte comparison at the end of the loop.
TEST_F(StyleArchive, EachKindReadsBackWhatItWrote)
{
    for (int code : {ObjectTypeCode::kWalk, ObjectTypeCode::kColumnMatched, ObjectTypeCode::kSingleLineColumn,
             kLettering, 0x10000080, kSplitOutline, 0x10002000, ObjectTypeCode::kCrossStitchWalk, kMachineFunction}) {
        SCOPED_TRACE(code);
        CStyleDefaults stored;
        FillEverySlot(stored);
        const Bytes bytes = Store(stored, code);
        CStyleDefaults loaded;
        Load(loaded, bytes, code);
        EXPECT_EQ(loaded.FabricStyleName, "Denim");
        EXPECT_EQ(loaded.Color.m_nColor, 0x0000FF);
        // Storing the loaded style again must give the same bytes, which catches a value that was
        // written but not taken back without listing the fields of each kind.
        EXPECT_EQ(Store(loaded, code), bytes);
    }
}

TEST_F(StyleArchive, FormsCarryOnlyTheirOwnParts)
{
    CStyleDefaults bare;
    CStyleDefaults withLettering;
    withLettering.GetLetteringParams();
    // Subtracting the bare size leaves just what the lettering record adds, so equal differences
    // mean that both forms give it the same room.
    EXPECT_EQ(Store(withLettering, kLettering).size() - Store(bare, kLettering).size(),
        Store(withLettering, kEverything).size() - Store(bare, kEverything).size());

    // A split outline and a machine function each carry one presence word as their whole body.
    const Bytes split = Store(bare, kSplitOutline);
    EXPECT_EQ(split.size(), Store(bare, kMachineFunction).size());
    EXPECT_GT(Store(bare, ObjectTypeCode::kWalk).size(), split.size());

    CStyleDefaults loaded;
    // The value 99.0 is a marker: the split outline form holds no stitch line, so loading it must
    // leave the marker alone.
    loaded.Params.StitchLine.StLength = 99.0;
    Load(loaded, split, kSplitOutline);
    EXPECT_EQ(loaded.Params.StitchLine.StLength, 99.0);
    EXPECT_FALSE(loaded.HasStitchLineParams());
}

// No getter is called on the stored style, so its bytes hold no text value record. Loading must
// then neither drop nor reset the record the target already has.
TEST_F(StyleArchive, AbsentSubRecordKeepsTheOneThere)
{
    CStyleDefaults stored;
    CStyleDefaults loaded;
    loaded.GetTextValueParams()->CommentText = "mine";
    Load(loaded, Store(stored, kMachineFunction), kMachineFunction);
    EXPECT_EQ(loaded.GetTextValueParams()->CommentText, "mine");
}

TEST_F(StyleArchive, ColourOfSchemaZeroIsNotRead)
{
    CStyleDefaults stored;
    Bytes bytes = Store(stored, kMachineFunction);
    // The colour is last; cut it back to its schema word and make that word 0.
    CMemFile colourOnly;
    {
        // The colour is written alone to learn how many bytes it takes, so the test holds no fixed
        // size.
        CArchive ar(&colourOnly, CArchive::store);
        stored.Color.Serialize(ar);
        ar.Close();
    }
    bytes.resize(bytes.size() - colourOnly.Bytes().size());
    // If the style took 100 bytes and the colour 20, 80 would remain and bytes 76 to 79 would
    // become zero. The load must then end exactly there, with the preset colour untouched.
    std::memset(bytes.data() + bytes.size() - 4, 0, 4);
    CStyleDefaults loaded;
    loaded.Color.m_nColor = 0x00FF00;
    Load(loaded, bytes, kMachineFunction);
    EXPECT_EQ(loaded.Color.m_nColor, 0x00FF00);
}

TEST_F(StyleArchive, ShortRecordRaisesEndOfFile)
{
    CStyleDefaults stored;
    FillEverySlot(stored);
    Bytes bytes = Store(stored, kEverything);
    bytes.resize(bytes.size() / 2);
    CStyleDefaults loaded;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // The exception is caught by hand because its cause is checked too; reaching the line after
    // Serialize means that half a record was accepted.
    try {
        loaded.Serialize(ar, kEverything);
        ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

} // namespace
} // namespace corvantia
