/*
 * Checks the two companions of a schiffli machine file down to their bytes: the needle-pattern
 * file and the comment file. Patterns are encoded, compared at fixed offsets and decoded again;
 * comment lines are built in memory, turned into bytes, written and read back by line number. The
 * last tests cover the companions' paths and the length limit on names.
 */
#include "formats/schiffli/SchiffliCompanions.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace corvantia::schiffli {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Position 0 is cleared first and set again only when the list names it, as {0, 299} does.
// Positions count from zero.
CNeedlePattern PatternOf(int length, std::initializer_list<int> needles)
{
    CNeedlePattern pattern;
    pattern.SetLength(length);
    pattern.SetNeedle(0, 0);
    for (int p : needles)
        pattern.SetNeedle(p, 1);
    return pattern;
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(SchiffliNeedlePatterns, NoPatternsGiveTheBareHeader)
{
    EXPECT_EQ(EncodeNeedlePatterns({}), Bytes(kNeedleFileHeaderSize, 0));
    EXPECT_EQ(EncodeNeedlePatterns({nullptr, nullptr}), Bytes(kNeedleFileHeaderSize, 0));
    EXPECT_TRUE(DecodeNeedlePatterns(Bytes(kNeedleFileHeaderSize, 0)).empty());
}

TEST(SchiffliNeedlePatterns, RecordsKeepThePalettePlacesOfTheirColours)
{
    const CNeedlePattern first = PatternOf(12, {1, 9});
    const CNeedlePattern second = PatternOf(300, {0, 299});
    const Bytes bytes = EncodeNeedlePatterns({&first, nullptr, &second, nullptr});
    ASSERT_EQ(bytes.size(), kNeedleFileHeaderSize + 3 * kNeedleRecordSize)
        << "the colour between keeps its place, the last one has no record";

    const std::size_t a = kNeedleFileHeaderSize;
    // A record opens with the pattern length as two big-endian bytes, then a bitmap with the
    // lowest bit first. Position 9 falls in bitmap byte 9 / 8 = 1 at bit 1, which gives 0x02 at a
    // + 3.
    EXPECT_EQ(bytes[a], 0);
    EXPECT_EQ(bytes[a + 1], 12);
    EXPECT_EQ(bytes[a + 2], 0x02); // position 1
    EXPECT_EQ(bytes[a + 3], 0x02); // position 9
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(a + kNeedleRecordSize),
        bytes.begin() + static_cast<std::ptrdiff_t>(a + 2 * kNeedleRecordSize), [](std::uint8_t b) { return b == 0; }));
    const std::size_t b = a + 2 * kNeedleRecordSize;
    EXPECT_EQ(bytes[b], 0x01); // 300 big-endian
    EXPECT_EQ(bytes[b + 1], 0x2C);
    EXPECT_EQ(bytes[b + 2], 0x01);
    // Position 299 is bit 3 of bitmap byte 37, so the byte holds 8; equality also shows that no
    // neighbouring bit is set.
    EXPECT_EQ(bytes[b + 2 + 299 / 8], 1 << (299 % 8));

    // Read back, the records number the palette by their place in the file.
    const auto decoded = DecodeNeedlePatterns(bytes);
    // The all-zero record between yields no entry, so the palette index has to tell which colours
    // the two patterns belong to.
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].paletteIndex, 0);
    EXPECT_EQ(decoded[0].pattern, first);
    EXPECT_EQ(decoded[1].paletteIndex, 2);
    EXPECT_EQ(decoded[1].pattern, second);
}

TEST(SchiffliNeedlePatterns, PositionsBeyondTheBitmapAreLeftOutAndAShortRecordIsDropped)
{
    const CNeedlePattern wide = PatternOf(1100, {3, 1050});
    Bytes bytes = EncodeNeedlePatterns({&wide});
    ASSERT_EQ(bytes.size(), kNeedleFileHeaderSize + kNeedleRecordSize);
    const auto decoded = DecodeNeedlePatterns(bytes);
    ASSERT_EQ(decoded.size(), 1u);
    // The length has its own field and survives whole, even though the bitmap ends before position
    // 1050.
    EXPECT_EQ(decoded[0].pattern.GetLength(), 1100);
    EXPECT_TRUE(decoded[0].pattern.IsNeedleSet(3));
    EXPECT_FALSE(decoded[0].pattern.IsNeedleSet(1050));

    bytes.pop_back();
    EXPECT_TRUE(DecodeNeedlePatterns(bytes).empty());
}

TEST(SchiffliComments, TheFileAlwaysHas256LinesWithCommentsAfterLine30)
{
    std::vector<std::string> lines = DefaultCommentLines();
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[0], "IDS-8859-1");
    EXPECT_EQ(lines[9], "Design end");
    EXPECT_EQ(lines[10], "Reserved by Belrod");
    EXPECT_EQ(lines[29], "Reserved by Belrod");
    EXPECT_EQ(lines[30], "Empty");
    EXPECT_EQ(lines[255], "Empty");

    ASSERT_TRUE(SetCommentText(lines, 3, std::string(80, 'x')));
    EXPECT_EQ(lines[32], std::string(68, 'x'));
    EXPECT_FALSE(SetCommentText(lines, 227, "past the end"));
    EXPECT_EQ(lines.size(), 256u);

    testing::TempFolder folder;
    const auto path = folder / "DESIGN.cmn";
    ASSERT_TRUE(WriteWholeFile(path, CommentFileBytes(lines)));
    const Bytes bytes = ReadBytes(path);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 256);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "IDS-8859-1\r\n");
    EXPECT_EQ(ReadCommentLine(path, 33), std::string(68, 'x'));
    EXPECT_EQ(ReadCommentLine(path, 1), "IDS-8859-1");
    // Lines are numbered from one. A line past the end and a missing file both give no value.
    EXPECT_EQ(ReadCommentLine(path, 257), std::nullopt);
    EXPECT_EQ(ReadCommentLine(folder / "MISSING.cmn", 1), std::nullopt);
}

TEST(SchiffliComments, TextsAreKeptInTheFilesCharacterSetOnOneLineEach)
{
    struct Case {
        const char* text;
        std::string inFile;
        std::string readBack;
    };
    std::string seventyA;
    for (int i = 0; i < 70; ++i)
        seventyA += "\u00e4";
    std::string sixtyEightA;
    for (int i = 0; i < 68; ++i)
        sixtyEightA += "\u00e4";
    // The file holds one byte per character, so 70 letters of two UTF-8 bytes each are cut after
    // 68 characters, not after 68 bytes. The carriage return and the line feed each turn into a
    // space, and the euro sign, which the file's character set lacks, becomes a question mark.
    const Case cases[] = {
        {"Gr\u00f6\u00dfe 3",
            "Gr\xf6\xdf"
            "e 3",
            "Gr\u00f6\u00dfe 3"},
        {"two\r\nlines", "two  lines", "two  lines"},
        {"5 \u20ac", "5 ?", "5 ?"},
        {seventyA.c_str(), std::string(68, '\xe4'), sixtyEightA},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = DefaultCommentLines();
        ASSERT_TRUE(SetCommentText(lines, 3, c.text));
        const auto path = folder / "TEXT.cmn";
        ASSERT_TRUE(WriteWholeFile(path, CommentFileBytes(lines)));
        const Bytes bytes = ReadBytes(path);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 256);
        const std::string file(bytes.begin(), bytes.end());
        // Searching with a line end on both sides proves that the text fills its whole line.
        EXPECT_NE(file.find("\r\n" + c.inFile + "\r\n"), std::string::npos);
        EXPECT_EQ(ReadCommentLine(path, 33), c.readBack);
    }
}

TEST(SchiffliFiles, CompanionsShareTheBaseNameAndAFailedWriteLeavesTheOldFile)
{
    // The dot in the folder name b.c is left alone; the extension of the file name is the one
    // replaced.
    EXPECT_EQ(CompanionPath("/a/b.c/DESIGN.PAT", ".npf"), std::filesystem::path("/a/b.c/DESIGN.npf"));

    testing::TempFolder folder;
    const auto path = folder / "DESIGN.npf";
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3}));
    EXPECT_FALSE(WriteWholeFile(folder / "no-such-folder" / "DESIGN.npf", {4}));
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
}

TEST(SchiffliFiles, NamesLongerThanEightCharactersAreRefused)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // The limit counts the characters before the last extension: DESIGN01 has eight and passes,
    // DESIGN012 has nine and does not.
    for (const Case& c : {Case{"DESIGN01.PAT", true}, Case{"DESIGN012.PAT", false}, Case{"ABCDEFGH", true},
             Case{"ABCDEFGHI", false}, Case{"A.B.PAT", true}})
        EXPECT_EQ(IsValidName(c.name), c.valid) << c.name;
}

} // namespace
} // namespace corvantia::schiffli
