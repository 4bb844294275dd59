/*
 * Checks how alphabet files are listed by name, how their letters become stitch records, and how
 * tie stitches are removed from them. The list is shared by the whole process and accepts one fill
 * until it is cleared, so the fixtures clear it before and after each test. The letter tests build
 * an alphabet in memory, list it, open a reader by name and compare the records that reading a
 * letter appends. The tie tests work on file contents and folders directly and do not use the
 * list.
 */
#include "lettering/AlpFixture.h"
#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alp/AlpLetterReader.h"
#include "lettering/alp/AlpTieRemoval.h"
#include "lettering/letters/AlphabetKeys.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace corvantia {
namespace {

using testing::AlpFixture;
using testing::AlpRecord;
using testing::TempFolder;

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::set<std::string> MapNames()
{
    std::set<std::string> names;
    std::string name;
    // A position of 0 means the end. The call hands out the name at the current position and
    // returns the next one, so the last name arrives together with 0 and must still be inserted.
    for (std::size_t at = GetFirstAlpAlphabet(); at;) {
        at = GetNextAlpAlphabet(at, name);
        names.insert(name);
    }
    return names;
}

class AlpAlphabets : public ::testing::Test {
protected:
    void SetUp() override { ClearAlpAlphabetMap(); }
    void TearDown() override { ClearAlpAlphabetMap(); }

    void Add(const std::string& fileName, const std::string& name, int number, std::uint8_t flags1 = 0)
    {
        AlpFixture alphabet;
        alphabet.name = name;
        alphabet.number = number;
        alphabet.flags1 = flags1;
        WriteFile(folder / fileName, alphabet.Bytes());
    }

    TempFolder folder;
};

TEST_F(AlpAlphabets, AFolderListsTheFilesWhoseNameCarriesTheirNumber)
{
    // B18 is left out because its content says 19, E26 for its extension and F27 because its
    // content is no alphabet. C20 loses its leading 0 in the list, while C21, which lacks the 0x02
    // flag, keeps its name whole.
    Add("A17.alp", "Seventeen       ", 17);
    Add("B18.ALP", "Eighteen        ", 19);
    Add("C20.alp", "0Zero           ", 20, 0x82);
    Add("C21.alp", "0 Zero          ", 21, 0x80);
    Add("C22.alp", "1Set            ", 22, 0x82);
    Add("C23.alp", "1\"Quote         ", 23, 0x82);
    Add("C24.alp", "2 Blank         ", 24, 0x02);
    Add("D25.alp", "Seventeen       ", 25, 0x80);
    Add("E26.top", "Top             ", 26);
    WriteFile(folder / "F27.alp", {'n', 'o', 't'});
    FillAlpAlphabetMap(&folder.Path(), {});

    EXPECT_EQ(MapNames(),
        (std::set<std::string>{"Seventeen       ", "Zero            ", "0 Zero          ", "1Set            ",
            "1\"Quote         ", "2 Blank         "}));
    // 0x80 stands for companion sets and 0x02 for folded case. The entry 1Set reports neither
    // although its flags are 0x82 like those of the quote entry, so the characters at the start of
    // the name count as well.
    const struct {
        const char* name;
        bool companionSets;
        bool foldedCase;
    } flags[] = {{"Zero            ", true, true}, {"0 Zero          ", true, false},
        {"1Set            ", false, false}, {"1\"Quote         ", true, true}, {"2 Blank         ", false, true}};
    for (const auto& f : flags) {
        // Starting from the opposite of the expected value makes the check fail if the call leaves
        // a flag unset.
        bool companionSets = !f.companionSets;
        bool foldedCase = !f.foldedCase;
        ASSERT_TRUE(GetAlpAlphabetFlags(f.name, companionSets, foldedCase)) << f.name;
        EXPECT_EQ(companionSets, f.companionSets) << f.name;
        EXPECT_EQ(foldedCase, f.foldedCase) << f.name;
    }
    AlpMapEntry entry;
    ASSERT_TRUE(LookupAlpAlphabet("Seventeen       ", entry));
    EXPECT_EQ(entry.path, (folder / "D25.alp").string()) << "the file met later replaces the earlier one";
    EXPECT_FALSE(LookupAlpAlphabet("Seventeen", entry)) << "names keep their blanks";

    Add("A30.alp", "Late            ", 30);
    FillAlpAlphabetMap(&folder.Path(), {});
    EXPECT_FALSE(LookupAlpAlphabet("Late            ", entry)) << "the map is filled once";
}

TEST_F(AlpAlphabets, AFillThatFindsNothingStillBlocksLaterFills)
{
    FillAlpAlphabetMap(&folder.Path(), {});
    Add("A17.alp", "Seventeen       ", 17);
    FillAlpAlphabetMap(&folder.Path(), {});
    // The empty first fill counts as the one fill, so the file added afterwards is not found.
    // Asking for the entry at position 0 returns 0 and empties the name.
    EXPECT_EQ(GetFirstAlpAlphabet(), 0u);
    std::string name = "x";
    EXPECT_EQ(GetNextAlpAlphabet(0, name), 0u);
    EXPECT_TRUE(name.empty());
}

TEST_F(AlpAlphabets, UnknownNamesFallBackToBlockWhenAsked)
{
    Add("A1.alp", "BLOCK           ", 1);
    FillAlpAlphabetMap(&folder.Path(), {});
    std::string name = "Missing";
    EXPECT_EQ(FindAlpAlphabetPath(name, false), "");
    // The name is also an output: it stays as it was when nothing is found, and becomes the
    // fallback's full name when that is used.
    EXPECT_EQ(name, "Missing");
    EXPECT_EQ(FindAlpAlphabetPath(name, true), (folder / "A1.alp").string());
    EXPECT_EQ(name, "BLOCK           ");
}

TEST_F(AlpAlphabets, MemoryFilesAreExaminedOnlyWhenNamedAsAlphabets)
{
    AlpFixture alphabet;
    alphabet.name = "Script          ";
    alphabet.number = 4;
    const auto bytes = alphabet.Bytes();
    // The first entry shows that a folder part and mixed case in the extension are accepted. The
    // second has the same bytes under another extension and is passed over, and the third has no
    // data at all.
    const AlpMemoryFile files[] = {
        {"fonts\\S4.Alp", bytes.data(), bytes.size()}, {"S4.bin", bytes.data(), bytes.size()}, {"T4.alp", nullptr, 0}};
    FillAlpAlphabetMap(nullptr, files);
    EXPECT_EQ(MapNames(), std::set<std::string>{"Script          "});
    AlpMapEntry entry;
    ASSERT_TRUE(LookupAlpAlphabet("Script          ", entry));
    EXPECT_EQ(entry.path, "fonts\\S4.Alp");
    // The entry refers to the caller's buffer and not to a copy, so the buffer has to outlive the
    // use of the list.
    EXPECT_EQ(entry.data, bytes.data());
    EXPECT_EQ(entry.size, bytes.size());
}

/// Reads the letters of one alphabet held in memory.
class AlpLetters : public ::testing::Test {
protected:
    void SetUp() override { ClearAlpAlphabetMap(); }
    void TearDown() override { ClearAlpAlphabetMap(); }

    /// Lists the alphabet (and companion sets as "<set>" + name) and opens a reader on it.
    void Use(const AlpFixture& alphabet, std::vector<AlpFixture> companions = {})
    {
        images.push_back(alphabet.Bytes());
        for (auto& companion : companions) {
            // The main alphabet and its companions share one number and one file name here; the
            // digit at the start of the stored name tells the sets apart.
            companion.number = alphabet.number;
            images.push_back(companion.Bytes());
        }
        // The list keeps these addresses, so they are taken only after the last image has been
        // added.
        std::vector<AlpMemoryFile> files;
        for (std::size_t i = 0; i < images.size(); ++i)
            files.push_back({"A" + std::to_string(alphabet.number) + ".alp", images[i].data(), images[i].size()});
        FillAlpAlphabetMap(nullptr, files);
        std::string name = alphabet.name;
        ASSERT_TRUE(reader.Open(name));
        // Opening can already append a scale marker; clearing leaves just what ReadLetter adds.
        reader.Records().clear();
    }

    // Declared before the reader, so the bytes are destroyed after it.
    std::vector<std::vector<std::uint8_t>> images;
    CAlpLetterReader reader;
};

DavRecord Point(int type, int x, int y)
{
    // The coordinates go high byte first in two's complement: Point(0, 10, -5) is 0x80, 0x00,
    // 0x0A, 0xFF, 0xFB.
    return {static_cast<std::uint8_t>(0x80 + type), static_cast<std::uint8_t>((x >> 8) & 0xFF),
        static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>((y >> 8) & 0xFF),
        static_cast<std::uint8_t>(y & 0xFF)};
}

TEST_F(AlpLetters, ALetterIsNeedleUpItsFirstPointThenNormalStitchAndTheRest)
{
    using R = AlpRecord;
    // Moves are relative and the records absolute: (10, -5) then (3, 3) ends at (13, -2). Type 5
    // moves the position without a point of its own, so 100 and 40 are added into (101, 41). Types
    // 6 and 12 repeat the current position and ignore their own distances. The normal-stitch
    // record appears only when something follows the first point. Function 9 comes out as needle
    // up, while function 70 keeps its three values.
    const struct {
        std::vector<AlpRecord> records;
        std::vector<DavRecord> expected;
    } cases[] = {
        {{R::Move(0, 10, -5)}, {alp::NeedleUp, Point(0, 10, -5)}},
        {{R::Move(0, 10, -5), R::Move(0, 3, 3)},
            {alp::NeedleUp, Point(0, 10, -5), alp::NormalStitch, Point(0, 13, -2)}},
        {{R::Move(5, 100, 0), R::Move(5, 0, 40), R::Move(0, 1, 1)}, {alp::NeedleUp, Point(0, 101, 41)}},
        {{R::Move(0, 4, 4), R::Move(6, 9, 9), R::Move(12, 0, 0)},
            {alp::NeedleUp, Point(0, 4, 4), alp::NormalStitch, Point(6, 4, 4), Point(12, 4, 4)}},
        {{R::Move(0, -8192, 8191), R::Move(5, 1, 1)}, {alp::NeedleUp, Point(0, -8192, 8191), alp::NormalStitch}},
        {{R::Move(0, 1, 2), R::Function(9, 3, 5, 6), R::Function(70, 17, 0x12, 0x34)},
            {alp::NeedleUp, Point(0, 1, 2), alp::NormalStitch, alp::NeedleUp, {0x87, 70, 17, 0x12, 0x34}}},
    };
    for (const auto& c : cases) {
        // The list is cleared before the images, because its entries point into them.
        ClearAlpAlphabetMap();
        images.clear();
        AlpFixture alphabet;
        alphabet.letters = {c.records};
        Use(alphabet);
        ASSERT_TRUE(reader.ReadLetter('A', 0, 0, 0));
        EXPECT_EQ(reader.Records(), c.expected);
    }
}

TEST_F(AlpLetters, TheScaleMarkerGoesBeforeTheFirstLetterAndHalvesTheScaleOnce)
{
    AlpFixture alphabet;
    alphabet.flags2 = 0x02;
    alphabet.letters = {{AlpRecord::Move(5, 8000, 0), AlpRecord::Move(0, 500, 20)}};
    images.push_back(alphabet.Bytes());
    const AlpMemoryFile file{"A1.alp", images[0].data(), images[0].size()};
    FillAlpAlphabetMap(nullptr, {&file, 1});
    // Opening twice must give 1524.0 both times; a scale halved again on the second opening would
    // show here.
    for (int open = 0; open < 2; ++open) {
        std::string name = "Unknown";
        ASSERT_TRUE(reader.Open(name));
        EXPECT_EQ(name, "BLOCK           ");
        EXPECT_EQ(reader.GetBaseScale(), 1524.0);
    }
    EXPECT_EQ(reader.Records().back(), (DavRecord{0x87, 26, 0, 14, 1}));
    reader.Records().clear();
    // The records were cleared, so the marker found at index 0 comes from this new opening. Needle
    // up and the first point follow it.
    ASSERT_TRUE(reader.Open(alphabet.name));
    ASSERT_TRUE(reader.ReadLetter('A', 0, 0, 0));
    ASSERT_EQ(reader.Records().size(), 3u);
    EXPECT_EQ(reader.Records()[0], (DavRecord{0x87, 26, 0, 14, 1}));
    const auto [x, y] = reader.GetFirstPoint();
    EXPECT_EQ(reader.Records()[2], Point(0, 8500, 20));
    // 8000 + 500 = 8500 is above 8191, the largest signed 14-bit value, so it wraps to 8500 -
    // 16384 = -7884.
    EXPECT_EQ(x, 8500.0 - 16384.0) << "the first point reads back as a 14-bit value";
    EXPECT_EQ(y, 20.0);

    ClearAlpAlphabetMap();
    std::string name = "BLOCK           ";
    EXPECT_FALSE(reader.Open(name)) << "no alphabet and no fallback";
}

TEST_F(AlpLetters, LettersOutsideTheTableEmptyOrTheCurrencySignAreNotFound)
{
    AlpFixture alphabet;
    alphabet.firstCode = 163;
    alphabet.letters = {{}, {AlpRecord::Move(0, 1, 1)}, {AlpRecord::Move(0, 1, 1)}};
    Use(alphabet);
    // The table covers 163 to 165. 162 and 166 lie outside it, 163 is empty, and 164, the currency
    // sign, is refused although it has a stitch.
    for (int code : {162, 163, 164, 166})
        EXPECT_FALSE(reader.ReadLetter(code, 0, 0, 0)) << code;
    EXPECT_TRUE(reader.Records().empty());
    // 165 + 256 = 421 has the low byte 165, the one usable letter.
    EXPECT_TRUE(reader.ReadLetter(165 + 256, 0, 0, 0)) << "only the low byte counts";
}

TEST_F(AlpLetters, WideTablesAndLongerHeadsAreFollowed)
{
    AlpFixture alphabet;
    alphabet.flags1 = 0x60;
    alphabet.flags2 = 0x04;
    alphabet.letters = {{AlpRecord::Move(0, 7, 0)}, {AlpRecord::Move(0, 0, 9)}};
    Use(alphabet);
    // The second letter is read on purpose: its table entry is found only if the width of the
    // entries before it is right.
    ASSERT_TRUE(reader.ReadLetter('B', 0, 0, 0));
    EXPECT_EQ(reader.Records().back(), Point(0, 0, 9));
}

TEST_F(AlpLetters, FoldedCaseLooksLettersAndSignsUpUnderTheirMappedCodes)
{
    AlpFixture alphabet;
    alphabet.flags1 = 0x02;
    alphabet.firstCode = 32;
    alphabet.letters.resize(91);
    // Each letter stores its own code as x, from 32 to 122, so the record read back tells which
    // entry the lookup chose.
    for (std::size_t i = 0; i < alphabet.letters.size(); ++i)
        alphabet.letters[i] = {AlpRecord::Move(0, static_cast<int>(i) + 32, 0)};
    Use(alphabet);
    // A stored value of 0 means that the letter must not be found. Case type 2 with kind 1 turns B
    // into b and takes off 64: 98 - 64 = 34, the quotation mark. The letter z itself is in the
    // table, so its refusal comes from case type 7.
    const struct {
        int code;
        int caseType;
        int caseKind;
        int stored;
    } cases[] = {{'1', 0, 0, 32}, {'b', 1, 0, 'B'}, {'B', 2, 1, '"'}, {'b', 2, 0, 'b'}, {'q', 3, 2, 'Q'},
        {'$', 0, 0, 0}, {'+', 1, 0, 0}, {'z', 7, 0, 0}};
    for (const auto& c : cases) {
        reader.Records().clear();
        EXPECT_EQ(reader.ReadLetter(c.code, 0, c.caseType, c.caseKind), c.stored != 0) << c.code;
        if (c.stored)
            EXPECT_EQ(reader.Records().back(), Point(0, c.stored, 0)) << c.code;
    }
}

TEST_F(AlpLetters, CompanionSetsAreReadFromTheirOwnFiles)
{
    AlpFixture alphabet;
    alphabet.name = "Duo";
    alphabet.flags1 = 0x80;
    alphabet.letters = {{AlpRecord::Move(0, 1, 0)}};
    AlpFixture top = alphabet;
    top.name = "2Duo";
    top.letters = {{AlpRecord::Move(0, 2, 0)}};
    Use(alphabet, {top});
    // The x value tells which file a letter came from: 1 for the alphabet, 2 for set 2. The order
    // covers staying in a set, going back to the alphabet, and a set that does not exist.
    const struct {
        int set;
        int x;
    } reads[] = {{0, 1}, {2, 2}, {2, 2}, {0, 1}, {1, 0}};
    for (const auto& read : reads) {
        reader.Records().clear();
        EXPECT_EQ(reader.ReadLetter('A', read.set, 0, 0), read.x != 0) << read.set;
        if (read.x)
            EXPECT_EQ(reader.Records().back(), Point(0, read.x, 0)) << read.set;
    }
    EXPECT_EQ(reader.GetPath(), "A1.CEN") << "a set that is not in memory is looked for beside the alphabet";
}

TEST(AlphabetKeys, KeyCharsAndLetterCasesFollowTheirTables)
{
    // 0 means that a character has no place in the alphabet, as for the dollar sign, the blank and
    // the colon.
    EXPECT_EQ(MapAlphabetKeyChar('!'), 94);
    EXPECT_EQ(MapAlphabetKeyChar('$'), 0);
    EXPECT_EQ(MapAlphabetKeyChar('1'), 32);
    EXPECT_EQ(MapAlphabetKeyChar('9'), 92);
    EXPECT_EQ(MapAlphabetKeyChar(' '), 0);
    EXPECT_EQ(MapAlphabetKeyChar(':'), 0);
    EXPECT_EQ(MapAlphabetLetterCase('1', 1, 0), 0);
    // Only the low byte is looked at, so 0x100 more makes no difference.
    EXPECT_EQ(MapAlphabetLetterCase('a' + 0x100, 1, 0), 'A');
    EXPECT_EQ(MapAlphabetLetterCase('Q', 3, 1), 'q' - 64);
    EXPECT_EQ(MapAlphabetLetterCase('Q', 3, 0), 'q');
}

} // namespace
} // namespace corvantia

namespace corvantia::testing {
namespace {

TEST(AlpTieRemoval, StitchesCloserThanTheThresholdAtTheStartGoAndTheFileIsMarked)
{
    using R = AlpRecord;
    struct Case {
        int third;
        std::size_t kept;
    };
    // The third stitch lies 120 or 210 from the start and the fourth at 400 in both cases. At 120
    // three of the seven points go; at 210 the stitches are far enough apart and all seven stay.
    for (const Case& c : {Case{120, 4u}, Case{210, 7u}}) {
        SCOPED_TRACE(c.third);
        AlpFixture alphabet;
        alphabet.letters = {{R::Move(1, 0, 0), R::Move(1, c.third / 2, 0), R::Move(1, c.third - c.third / 2, 0),
            R::Move(1, 400 - c.third, 0), R::Move(1, 400, 0), R::Move(1, 400, 0), R::Move(1, 400, 0)}};
        CAlphabetFile file;
        ASSERT_TRUE(file.Read(alphabet.Bytes()));
        ASSERT_EQ(file.Letters().size(), 1u);
        EXPECT_FALSE(file.IsProcessed());
        file.MarkProcessed();
        file.ProcessLetters();
        EXPECT_EQ(file.Letters()[0].points.size(), c.kept);

        // Reading the written bytes again shows that the mark and the shortened letter reach the
        // file and not just the object in memory.
        CAlphabetFile again;
        ASSERT_TRUE(again.Read(file.Bytes()));
        EXPECT_TRUE(again.IsProcessed());
        EXPECT_EQ(again.Header()[89] & 0x04, 0x04) << "six-byte index entries";
        ASSERT_EQ(again.Letters().size(), 1u);
        EXPECT_EQ(again.Letters()[0].code, 'A');
        ASSERT_FALSE(again.Letters()[0].condensed.empty());
        EXPECT_EQ(again.Letters()[0].condensed.back(), file.Letters()[0].work.back()) << "the last stitch stays put";
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(AlpTieRemoval, ARunBacksUpOnceAndARestoreBringsTheFilesBack)
{
    using R = AlpRecord;
    TempFolder folder;
    AlpFixture alphabet;
    // The second and third stitches lie at 10 and 20, close to the start, and the following ones
    // are 400 apart, so this letter begins with ties.
    alphabet.letters = {{R::Move(1, 0, 0), R::Move(1, 10, 0), R::Move(1, 10, 0), R::Move(1, 400, 0), R::Move(1, 400, 0),
        R::Move(1, 400, 0), R::Move(1, 400, 0)}};
    const std::vector<std::uint8_t> original = alphabet.Bytes();
    std::ofstream(folder / "A1.alp", std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
    std::ofstream(folder / "notes.txt") << "x";

    ASSERT_EQ(FilesWithTies(folder.Path()).size(), 1u);
    // This rewrites the file in place, marks it as processed and leaves the original in the BAK
    // folder, which the restore below depends on.
    ASSERT_TRUE(RemoveTiesFromFile(folder / "A1.alp"));
    EXPECT_TRUE(FilesWithTies(folder.Path()).empty()) << "a processed file is not listed again";
    ASSERT_EQ(BackedUpFiles(folder.Path()).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(folder / "BAK" / "A1.alp"), original.size());

    ASSERT_TRUE(RestoreBackedUpFile(BackedUpFiles(folder.Path())[0], folder.Path()));
    EXPECT_EQ(std::filesystem::file_size(folder / "A1.alp"), original.size());
    // The original bytes carry no processed mark, so a restored file is listed for removal again.
    EXPECT_EQ(FilesWithTies(folder.Path()).size(), 1u) << "the restored file has its ties again";
    EXPECT_TRUE(std::filesystem::exists(folder / "BAK" / "A1.alp")) << "the backup stays";
}

} // namespace
} // namespace corvantia::testing
