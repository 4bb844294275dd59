/*
 * Checks the functions behind lists of names: splitting typed text and text files into names,
 * matching and renaming a name under an output mode, and saving the lists to a file. Each test
 * calls them directly on a CGroupNamesParams or a string, using a temporary folder where a file is
 * needed.
 */
#include "document/pages/GroupNameLists.h"
#include "styles/LetteringParams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::testing {
namespace {

using Names = std::vector<std::string>;

// A comma at the very start of what is left ends the splitting, and the rest stays whole.
// "Ann,,Bob" gives "Ann" and then ",Bob", while blanks between the commas give an empty name
// instead.
TEST(GroupNameLists, TypedNamesSplitAtCommasUntilTwoCommasMeet)
{
    struct Case {
        const char* typed;
        Names names;
    };
    const Case cases[] = {
        {"Ann, Bob, Carl", {"Ann", "Bob", "Carl"}},
        {"Ann, Bob,", {"Ann", "Bob"}},
        {"Ann,,Bob", {"Ann", ",Bob"}},
        {"Ann,   ,Bob", {"Ann", "", "Bob"}},
        {",Ann, Bob", {",Ann, Bob"}},
        {"  Ann  ", {"Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SplitTypedNames(c.typed), c.names);
    }
    // Unlike typed text, lines drop empty names, and the carriage return before a line end or at
    // the end of the text is removed.
    EXPECT_EQ(SplitNameLines("Ann\r\n\r\nBob\nCarl\r"), (Names{"Ann", "Bob", "Carl"}));
}

// Mode 0 shows the whole name, 1 its first word and 2 its last, and a rename replaces just that
// part: in mode 2 "Ann Smith" becomes "Ann Jo".
TEST(GroupNameLists, TheOutputModeDecidesWhichNameTheTextShowsAndWhatARenameReplaces)
{
    CGroupNamesParams names;
    names.AvailableNames = {"Ann Smith", "Bob Lee"};
    // The order differs from the available names, so the match, index 1 here, cannot be mistaken
    // for a position in the other list.
    names.SelectedNames = {"Bob Lee", "Ann Smith"};
    struct Case {
        int mode;
        const char* text;
        int match;
        const char* renamed;
    };
    for (const Case& c : {Case{0, "Ann Smith", 1, "Jo"}, Case{1, "Ann", 1, "Jo Smith"}, Case{2, "Smith", 1, "Ann Jo"},
             Case{1, "Smith", -1, nullptr}}) {
        SCOPED_TRACE(c.mode);
        CGroupNamesParams copy = names;
        copy.NameOutputMode = c.mode;
        EXPECT_EQ(MatchingSelectedName(copy, c.text), c.match);
        EXPECT_EQ(RenameGroupName(copy, c.text, "Jo"), c.renamed != nullptr);
        if (c.renamed) {
            EXPECT_EQ(copy.SelectedNames[1], c.renamed);
            EXPECT_EQ(copy.AvailableNames[0], c.renamed) << "the available name is renamed too";
        }
    }
}

TEST(GroupNameLists, ATextFileGivesTheNamesOfItsFirstKilobyte)
{
    TempFolder folder;
    const auto path = folder.Path() / "names.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 300; ++i)
            out << "Name" << (i % 10) << "\r\n"; // seven bytes a line
        out << "\xC9mile";
    }
    const auto text = ReadNamesText(path);
    ASSERT_TRUE(text);
    const Names lines = SplitNameLines(*text);
    // 1024 bytes hold 146 lines of seven, 1022 bytes, plus the first two letters of the next: 147
    // names.
    ASSERT_EQ(lines.size(), 147u);
    EXPECT_EQ(lines.back(), "Na") << "the name at byte 1024 is cut";
    EXPECT_FALSE(ReadNamesText(folder.Path() / "missing.txt"));

    // The bytes 0xC9 and 0xEB are not valid UTF-8 here, so they are read as single-byte
    // characters.
    std::ofstream(folder.Path() / "ansi.txt", std::ios::binary) << "\xC9mile\r\nZo\xEB";
    EXPECT_EQ(SplitNameLines(*ReadNamesText(folder.Path() / "ansi.txt")), (Names{"\u00C9mile", "Zo\u00EB"}));
}

TEST(GroupNameLists, AGroupNamesFileKeepsTheNamesAndOneOfAnotherKindChangesNothing)
{
    TempFolder folder;
    CGroupNamesParams names;
    names.Enable = 1;
    names.NameOutputMode = 2;
    names.OutputType = CGroupNamesParams::kSeparateFiles;
    names.AvailableNames = {"Ann", "Bob Lee", "Carl"};
    // The same name chosen twice must survive as two entries.
    names.SelectedNames = {"Bob Lee", "Bob Lee"};
    const auto path = folder.Path() / "team.grn";
    ASSERT_TRUE(WriteGroupNamesFile(path, names));
    CGroupNamesParams read;
    ASSERT_TRUE(ReadGroupNamesFile(path, read));
    EXPECT_EQ(read.Enable, 1);
    EXPECT_EQ(read.NameOutputMode, 2);
    EXPECT_EQ(read.OutputType, CGroupNamesParams::kSeparateFiles);
    EXPECT_EQ(read.AvailableNames, names.AvailableNames);
    EXPECT_EQ(read.SelectedNames, names.SelectedNames);

    // An empty file, a known element under another root and plain text must each be refused
    // without altering the caller's lists.
    for (const char* content : {"", "<Other><groupnames.Enable>1</groupnames.Enable></Other>", "not xml"}) {
        SCOPED_TRACE(content);
        std::ofstream(folder.Path() / "other.grn", std::ios::binary) << content;
        CGroupNamesParams kept = names;
        EXPECT_FALSE(ReadGroupNamesFile(folder.Path() / "other.grn", kept));
        EXPECT_EQ(kept.AvailableNames, names.AvailableNames);
    }
}

} // namespace
} // namespace corvantia::testing
