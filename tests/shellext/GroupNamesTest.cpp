/*
 * Covers the list of names behind group designs: parsing typed text, choosing names, shortening
 * them, and storing everything in a binary stream. CNameLists holds the available names and a
 * selection that refers to them by position, so changes to one must carry over to the other.
 * ToRecord and WriteGroupNames turn the lists into bytes, and ReadGroupNames and Load bring them
 * back. The last test covers the text fields for spacing and whole numbers.
 */
#include "shellext/names/GroupNamesStream.h"
#include "shellext/names/NameLists.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

using shellext::CNameLists;
using Names = std::vector<std::string>;

CNameLists Parsed(const std::string& text)
{
    CNameLists lists;
    lists.ParseNames(text);
    return lists;
}

TEST(GroupNames, TextsAreParsedIntoNames)
{
    struct Case {
        const char* text;
        Names names;
    };
    // Commas and CR LF separate names, one space after a separator is dropped, and blank names are
    // left out. A CR inside the text refuses all of it, but one at the very end is accepted, and a
    // lone LF stays in the name. Text in parentheses is skipped up to ")" or a comma; in
    // "Eve(note, Dunn)" the comma ends the skipping but not the name, leaving "Eve Dunn)".
    for (const Case& c : {
             Case{"Ann Lee, Bob Cole\r\nCarl(02Carl Dunn)\r\n", {"Ann Lee", "Bob Cole", "Carl"}},
             Case{"Ann\rBob", {}},
             Case{"", {}},
             Case{"Ann,,Bob,   ,", {"Ann", "Bob"}},
             Case{"Ann,  Bob", {"Ann", " Bob"}},
             Case{"Ann\nBob", {"Ann\nBob"}},
             Case{"Eve(note, Dunn)", {"Eve Dunn)"}},
             Case{"Eve(never closed", {"Eve"}},
             Case{"Ann\r", {"Ann"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parsed(c.text).Available(), c.names);
    }
    std::string many;
    // Runs one past the limit, so the last name must be dropped.
    for (std::size_t i = 0; i <= CNameLists::MaxNames; ++i)
        many += "N" + std::to_string(i) + ",";
    EXPECT_EQ(Parsed(many).Available().size(), CNameLists::MaxNames);
    // The two bytes of the accented letter are the 255th and 256th. The name ends before them, so
    // no half character is left.
    const std::string longName = std::string(254, 'x') + "\xC3\xA9" + std::string(100, 'y');
    EXPECT_EQ(Parsed(longName).Available().at(0), std::string(254, 'x'));
    // A refused text keeps the names that were there before it.
    CNameLists lists = Parsed("Zoe");
    lists.ParseNames("Ann\rBob");
    EXPECT_EQ(lists.Available(), Names{"Zoe"});
}

TEST(GroupNames, SelectedNamesFollowTheNameMode)
{
    struct Case {
        const char* name;
        int mode;
        const char* shown;
    };
    // Mode 1 takes the first word, mode 2 what follows it and mode 0 the whole name. A single word
    // is kept in mode 2, which would otherwise leave nothing.
    for (const Case& c : {Case{"Mary Ann Smith", 1, "Mary"}, Case{"Mary Ann Smith", 2, "Ann Smith"},
             Case{"Mary Ann Smith", 0, "Mary Ann Smith"}, Case{"Mary   Smith", 2, "Smith"}, Case{"Cher", 1, "Cher"},
             Case{"Cher", 2, "Cher"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shellext::ShortenName(c.name, c.mode), c.shown);
    }
    CNameLists lists = Parsed("Mary Ann Smith");
    // A new list starts in mode 1. Changing the mode works out the selected texts again from the
    // full names, so "Ann Smith" can still turn back into the whole name. Setting the current mode
    // again returns false.
    lists.AddSelected({0});
    EXPECT_EQ(lists.Selected().at(0).text, "Mary");
    EXPECT_TRUE(lists.SetNameMode(2));
    EXPECT_EQ(lists.Selected().at(0).text, "Ann Smith");
    EXPECT_TRUE(lists.SetNameMode(0));
    EXPECT_EQ(lists.Selected().at(0).text, "Mary Ann Smith");
    EXPECT_FALSE(lists.SetNameMode(0));
}

TEST(GroupNames, ClearingAvailableNamesKeepsTheOthersLinked)
{
    CNameLists lists = Parsed("Ann,Bob,Carl,Dora");
    lists.SetNameMode(0);
    lists.AddSelected({0, 2, 3});
    // The positions come unsorted. Ann and Carl leave both lists, and Dora, still selected, moves
    // from position 3 to 1.
    lists.ClearAvailable({2, 0});
    EXPECT_EQ(lists.Available(), (Names{"Bob", "Dora"}));
    ASSERT_EQ(lists.Selected().size(), 1u);
    EXPECT_EQ(lists.Selected()[0].text, "Dora");
    EXPECT_EQ(lists.Selected()[0].position, 1);
    // Position 5 does not exist and is ignored.
    lists.RemoveSelected({0, 5});
    EXPECT_TRUE(lists.Selected().empty());
}

TEST(GroupNames, ClipboardAndFileNamesOfSelectedEntries)
{
    CNameLists lists = Parsed("Bob Cole ,Ann");
    lists.AddSelected({0, 1});
    EXPECT_EQ(lists.ClipboardText(), "Bob\r\nAnn\r\n");
    lists.SetOutputOption(shellext::kFileForEachName);
    // With a file for each name, the full name follows in parentheses after a two-digit number.
    // The trailing space is trimmed here but kept in the file name below.
    EXPECT_EQ(lists.ClipboardText(), "Bob(01Bob Cole)\r\nAnn(02Ann)\r\n");
    EXPECT_EQ(lists.SelectedNameFile(0), "01Bob Cole ");
    EXPECT_EQ(lists.SelectedNameFile(2), "");
    // The search respects case and compares the shown text "Bob"; a match replaces the whole
    // stored name "Bob Cole ".
    EXPECT_FALSE(lists.ChangeSelectedText("bob", "Robert"));
    EXPECT_TRUE(lists.ChangeSelectedText("Bob", "Robert"));
    EXPECT_EQ(lists.Available()[0], "Robert");
    EXPECT_EQ(lists.Selected()[0].text, "Robert");
}

TEST(GroupNames, StreamKeepsNamesSelectionModesAndLayout)
{
    CNameLists lists = Parsed("Ann,Bob ");
    lists.AddSelected({1});
    shellext::StepRepeat layout{3, 4, 1, 200.0f, 50.5f};
    const shellext::GroupNamesRecord record = lists.ToRecord(layout);
    EXPECT_EQ(record.names, "Ann,Bob,");
    EXPECT_EQ(record.selection, std::vector<std::int32_t>{1});
    const std::vector<std::uint8_t> bytes = shellext::WriteGroupNames(record, true);
    // In order: a 16-byte prefix, 20 fixed bytes, one selected position of 4 bytes, the names with
    // their zero byte (8 + 1), and the layout of five 4-byte values.
    EXPECT_EQ(bytes.size(), 16u + 20 + 4 + 9 + 20);
    EXPECT_EQ(bytes[16 + 12], 9); // names size, the zero byte included
    // The names start at 16 + 24, so this is their closing zero, right after "Ann,Bob,".
    EXPECT_EQ(bytes[16 + 24 + 8], 0);

    std::size_t consumed = 0;
    const auto read = shellext::ReadGroupNames(bytes, true, &consumed);
    ASSERT_TRUE(read);
    EXPECT_EQ(consumed, bytes.size());
    CNameLists loaded;
    loaded.Load(*read);
    EXPECT_EQ(loaded.Available(), (Names{"Ann", "Bob"}));
    ASSERT_EQ(loaded.Selected().size(), 1u);
    EXPECT_EQ(loaded.Selected()[0].text, "Bob");
    EXPECT_EQ(read->stepRepeat->columns, 3);
    EXPECT_EQ(read->stepRepeat->spacingY, 50.5f);
    // The reader must be told about the prefix; without that the same bytes are refused.
    EXPECT_FALSE(shellext::ReadGroupNames(bytes, false));
    // Names are stored in the 8-bit code page; what it lacks becomes "?".
    EXPECT_EQ(Parsed("Zo\xC3\xAB \xE2\x82\xAC,\xE4\xB8\xAD").ToRecord({}).names, "Zo\xEB \x80,?,");
}

TEST(GroupNames, OlderAndDamagedStreams)
{
    shellext::GroupNamesRecord record;
    record.names = "Ann,\xE9lise,";
    record.selection = {0, 1, 7};
    record.nameMode = 9;
    record.outputOption = 12;
    // An older stream is made from a current one by changing the version byte and cutting off the
    // 20 layout bytes at the end.
    std::vector<std::uint8_t> versionOne = shellext::WriteGroupNames(record, false);
    versionOne[0] = 1;
    versionOne.resize(versionOne.size() - 20);
    const auto older = shellext::ReadGroupNames(versionOne, false);
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->stepRepeat);
    CNameLists lists;
    // Values out of range are mended on loading: position 7 is dropped, mode 9 becomes the first
    // name and option 12 becomes 0.
    lists.Load(*older);
    EXPECT_EQ(lists.Available(), (Names{"Ann", "\xC3\xA9lise"}));
    EXPECT_EQ(lists.Selected().size(), 2u);
    EXPECT_EQ(lists.NameMode(), shellext::kFirstName);
    EXPECT_EQ(lists.OutputOption(), 0);

    std::vector<std::uint8_t> wrongVersion = versionOne;
    wrongVersion[0] = 3;
    std::vector<std::uint8_t> hugeCount = versionOne;
    // Bytes 4 to 7 hold the count, low byte first, so it becomes 0x7F0000FF; four bytes for each
    // entry would overflow 32 bits. Byte 15 does the same to the size of the names.
    hugeCount[4] = 0xFF;
    hugeCount[7] = 0x7F;
    std::vector<std::uint8_t> hugeNames = versionOne;
    hugeNames[15] = 0x7F;
    std::vector<std::uint8_t> cut(versionOne.begin(), versionOne.end() - 3);
    for (const auto& bytes : {wrongVersion, hugeCount, hugeNames, cut, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(shellext::ReadGroupNames(bytes, false));
}

TEST(GroupNames, SpacingFieldsShowAndReadTheirUnit)
{
    struct Case {
        float points;
        int perUnit;
        const char* shown;
    };
    // Three decimals without a leading zero: 127 / 254 is ".500". Each text must also read back to
    // the same points.
    for (const Case& c : {Case{127.0f, 254, ".500"}, Case{127.0f, 100, "1.270"}, Case{0.0f, 254, ".000"},
             Case{-127.0f, 254, "-.500"}, Case{2540.0f, 254, "10.000"}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shellext::SpacingText(c.points, c.perUnit), c.shown);
        EXPECT_FLOAT_EQ(shellext::FieldSpacing(c.shown, c.perUnit), c.points);
    }
    EXPECT_EQ(shellext::FieldInteger("12abc"), 12);
    EXPECT_EQ(shellext::FieldInteger("x"), 0);
    // Reading stops after nine digits, which always fit in an int.
    EXPECT_EQ(shellext::FieldInteger("1234567890123"), 123456789);
    EXPECT_FLOAT_EQ(shellext::FieldSpacing("", 254), 0.0f);
}

} // namespace
} // namespace corvantia::testing
