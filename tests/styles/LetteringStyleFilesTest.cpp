/*
 * Checks the folder of lettering styles and the conversion of its older binary form. Styles saved
 * now become .ST2 files, while .ST1 files hold the legacy record and are listed with a suffix.
 * Legacy records are built byte by byte with the small helpers below, then loaded or converted
 * into a CPrjDefaults and compared.
 */
#include "styles/LetteringStyleFiles.h"

#include "styles/DesignNotes.h"
#include "styles/PrjDefaults.h"
#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <numbers>

namespace corvantia::testing {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Stores the low byte first, so 300, which is 0x012C, becomes 2C 01. The caller must leave room
// for both bytes, as the index is not checked.
void PutInt16(std::vector<std::uint8_t>& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies the bit pattern and not the rounded number, low byte first: 7.5 is 0x40F00000 and becomes
// 00 00 F0 40.
void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

class LetteringStyleFiles : public ::testing::Test {
protected:
    // The classes are registered before any test saves or loads a style, and the folder is made
    // here because WriteBytes does not create it.
    void SetUp() override
    {
        RegisterStyleClasses();
        std::filesystem::create_directories(styles);
    }

    TempFolder home;
    // Members are initialised in the order of their declaration, so home has to stay above this
    // line.
    std::filesystem::path styles = home.Path() / "styles";
};

TEST_F(LetteringStyleFiles, BothFormsAreListedAndTheCurrentOneComesBack)
{
    CLetteringStyleFolder folder(styles);
    CPrjDefaults saved;
    saved.LetteringParams.Height = 321.0;
    ASSERT_TRUE(folder.SaveStyleFile("Block", saved));
    // Ninety bytes, all zero but the first, are enough to be accepted as a legacy style.
    std::vector<std::uint8_t> legacy(90, 0);
    legacy[0] = 7;
    WriteBytes(styles / "Script.ST1", legacy);
    WriteBytes(styles / "Notes.txt", {1, 2, 3});
    ASSERT_TRUE(folder.ListStyles());
    // The current form is listed by its bare name, the legacy one with its suffix, and the text
    // file not at all.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Block", "Script (ORU3)"}));
    EXPECT_TRUE(folder.StyleExists("Script (ORU3)"));
    EXPECT_FALSE(folder.StyleExists("Notes"));

    CPrjDefaults loaded;
    // The suffix of the current form is accepted on loading although the list does not show it.
    EXPECT_EQ(folder.LoadStyleFile("Block (ORU4)", loaded), StyleLoad::kCurrent);
    EXPECT_EQ(loaded.LetteringParams.Height, 321.0);
    EXPECT_EQ(folder.LoadStyleFile("Script (ORU3)", loaded), StyleLoad::kLegacy);
    EXPECT_EQ(folder.LoadStyleFile("Nothing", loaded), StyleLoad::kNotFound);
    // A name that leads out of the style folder is refused.
    EXPECT_FALSE(folder.SaveStyleFile("../Escape", saved));
}

TEST_F(LetteringStyleFiles, AStyleWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    CLetteringStyleFolder folder(styles);
    CPrjDefaults older;
    older.LetteringParams.Height = 321.0;
    ASSERT_TRUE(folder.SaveStyleFile("Block", older));
    CPrjDefaults newer;
    newer.LetteringParams.Height = 456.0;
    const auto opens = [&](const std::filesystem::path&) {
        CPrjDefaults loaded;
        // A failed load counts as height 0, which matches neither version, so only a whole old
        // file (321) or a whole new one (456) passes.
        const double height
            = folder.LoadStyleFile("Block", loaded) == StyleLoad::kCurrent ? loaded.LetteringParams.Height : 0.0;
        return height == 321.0 || height == 456.0;
    };
    ExpectKilledWritesLeaveAWholeFile(
        styles / "Block.ST2", [&] { return folder.SaveStyleFile("Block", newer); }, opens);
}

TEST_F(LetteringStyleFiles, CompassAnglesTurnIntoRadians)
{
    // A compass angle runs clockwise from north, the result anticlockwise from east: 90 minus the
    // angle, brought into one turn. So 300 gives -210, which is 150, and -30 gives 120.
    struct Case {
        int compass;
        double degrees;
    };
    for (const Case& c : {Case{0, 90.0}, Case{90, 0.0}, Case{300, 150.0}, Case{-30, 120.0}})
        EXPECT_NEAR(CompassToRadians(c.compass), c.degrees * std::numbers::pi / 180.0, 1e-6) << c.compass;
}

TEST_F(LetteringStyleFiles, ALegacyRecordFillsTheStitchAndLetterValues)
{
    std::filesystem::create_directories(home.Path() / "alphabets");
    std::vector<std::uint8_t> alp(40, 0);
    // The alphabet file holds its name padded to sixteen characters. The converted text below has
    // this padded form, while the record itself gives only the six letters.
    std::memcpy(alp.data() + 22, "SCRIPT          ", 16);
    WriteBytes(home.Path() / "alphabets" / "script.alp", alp);

    std::vector<std::uint8_t> record(132, 0);
    record[0] = 7;
    record[5] = 3;
    PutInt16(record, 6, 80);
    // The spacing is expected as exactly 3.0 below, so the converter does not pass on the 3.04
    // unchanged.
    PutFloat(record, 8, 3.04f);
    std::memcpy(record.data() + 14, "SCRIPT", 6);
    PutFloat(record, 38, 2.5f);
    PutInt16(record, 48, 35);
    PutInt16(record, 60, 0);
    PutInt16(record, 64, 1);
    PutInt16(record, 68, 1);
    PutInt16(record, 84, 301);
    record[90] = 6;
    record[95] = 3;
    record[96] = 1;
    // Compass 300 becomes the baseline angle of 150 degrees. The radius after it is scaled by 100,
    // from 7.5 to 750, just as the height goes from 2.5 to 250.
    PutInt16(record, 98, 300);
    PutFloat(record, 100, 7.5f);

    CPrjDefaults defaults;
    // The converter gets the style folder, and the alphabets folder made above lies beside it.
    ASSERT_TRUE(ConvertLegacyStyle(record, styles, defaults));
    EXPECT_EQ(defaults.StitchParams.m_nUnderlay1Type, 1) << "centre walk";
    EXPECT_EQ(defaults.StitchParams.m_underlay1[CStitchParam::kUnderlayWidthPercent], 80.0);
    EXPECT_DOUBLE_EQ(defaults.StitchParams.m_underlay1[CStitchParam::kUnderlaySpacing], 3.0);
    EXPECT_EQ(defaults.StitchParams.m_dStitchLength, 35.0);
    EXPECT_EQ(defaults.StitchParams.m_nStitchKind, 1) << "fill";
    // Masking leaves other lock flags out of the comparison; both bits of 0x21 have to be set.
    EXPECT_EQ(defaults.LockFlags & 0x21u, 0x21u);
    EXPECT_EQ(defaults.LetterParam.m_strText, "SCRIPT          ");
    EXPECT_EQ(defaults.LetterParam.m_dHeight, 250.0);
    EXPECT_EQ(defaults.LetterParam.m_dWidthPercent, 100.0);
    EXPECT_EQ(defaults.LetterParam.GetConnectFlag(), 1);
    EXPECT_EQ(defaults.LetterParam.m_nBaselineKind, 3) << "an arc";
    EXPECT_EQ(defaults.LetterParam.m_bClockwise, 0);
    EXPECT_NEAR(defaults.LetterParam.m_dBaselineAngle, 150.0 * std::numbers::pi / 180.0, 1e-6);
    EXPECT_EQ(defaults.LetterParam.m_dBaselineRadius, 750.0);
    EXPECT_EQ(defaults.LetteringParams.Height, 250.0) << "the lettering values follow";

    // This shorter record sets the monogram mode but no stitch values, so the underlay type must
    // stay that of a fresh record.
    std::vector<std::uint8_t> onlyB(40, 0);
    onlyB[0] = 6;
    onlyB[5] = 0x80;
    CPrjDefaults partB;
    ASSERT_TRUE(ConvertLegacyStyle(onlyB, styles, partB));
    EXPECT_EQ(partB.LetterParam.m_bMonogramMode, 1);
    EXPECT_EQ(partB.StitchParams.m_nUnderlay1Type, CPrjDefaults().StitchParams.m_nUnderlay1Type) << "no part A";
    // Ten bytes are too few for a record, and the conversion reports failure.
    EXPECT_FALSE(ConvertLegacyStyle(std::vector<std::uint8_t>(10, 0), styles, partB));
}

} // namespace
} // namespace corvantia::testing
