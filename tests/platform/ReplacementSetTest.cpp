/*
 * Writes several files as one set and finishes a set that was interrupted, guided by a list of
 * pending renames kept beside the files. The first test covers the complete write. The second
 * plants lists by hand and checks that malformed ones rename nothing, while a well-formed one is
 * carried out and then removed.
 */
#include "platform/files/ReplacementSet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(ReplacementSet, WritesEveryFileAndLeavesNoListOrTemporaryBehind)
{
    testing::TempFolder folder;
    Put(folder / "A.npf", "old a");
    ASSERT_FALSE(ReplaceFilesTogether({{folder / "A.npf", Bytes("new a")}, {folder / "A.PAT", Bytes("new b")}}));
    EXPECT_EQ(Text(folder / "A.npf"), "new a");
    EXPECT_EQ(Text(folder / "A.PAT"), "new b");
    // Two entries are the two files themselves; a leftover list or temporary would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(ReplacementSet, AListThatWasNotWrittenHereRenamesNothing)
{
    // The list lies on the medium beside the design, so whatever it says may only complete renames of the set's
    // own temporaries in its own folder.
    testing::TempFolder folder;
    const fs::path last = folder / "B.PAT";
    Put(last, "kept");
    Put(folder / "outside", "kept too");
    Put(folder / ".B.PAT.abcdef", "stray");
    const std::string header = "pending renames 1\n";
    // The lengths are given because the names are separated by zero bytes, at which a plain C
    // string would end. In turn the lists have a target outside the folder, a source not named as
    // a temporary of the target, a last name without its closing zero, and a header with 9 instead
    // of 1.
    const std::vector<std::string> lists = {
        header + std::string(".B.PAT.abcdef\0../B.PAT\0", 23),
        header + std::string("outside\0B.PAT\0", 14),
        header + std::string(".B.PAT.abcdef\0B.PAT", 19),
        "pending renames 9\n" + std::string(".B.PAT.abcdef\0B.PAT\0", 20),
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        Put(PendingRenamesPath(last), list);
        EXPECT_TRUE(FinishReplacingTogether(last));
        EXPECT_EQ(Text(last), "kept");
        EXPECT_EQ(Text(folder / "outside"), "kept too");
        EXPECT_TRUE(fs::exists(folder / ".B.PAT.abcdef"));
    }

    // The accepted form: 13 characters and a zero, then 5 characters and a zero, 20 bytes in all.
    Put(PendingRenamesPath(last), header + std::string(".B.PAT.abcdef\0B.PAT\0", 20));
    EXPECT_TRUE(FinishReplacingTogether(last));
    EXPECT_EQ(Text(last), "stray");
    EXPECT_FALSE(fs::exists(PendingRenamesPath(last)));
}

} // namespace
} // namespace corvantia
