#include "sewing/link/files/MachineFileNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::sewing {
namespace {

TEST(MachineFileNames, NamesAndExtensions)
{
    for (const char* bad : {"A:B", "x?", "a/b", "a\\b", "q\"", "<", "|"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
    EXPECT_TRUE(IsValidFileName("AB"));
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_FALSE(IsValidFileName(nullptr));
    EXPECT_TRUE(IsPrintableName("a\x7F"));
    EXPECT_TRUE(IsPrintableName("caf\xE9"));
    EXPECT_FALSE(IsPrintableName("a\tb"));
    EXPECT_FALSE(IsPrintableName("a\x85"));
    struct Case {
        const char* name;
        const char* extension;
        const char* base;
    };
    const Case cases[] = {{"Rose.JEF", "jef", "rose"}, {"a.jef+", "jef+", "a"}, {"design", "", "design"},
        {"archive.tar.GZ", "gz", "archive.tar"}, {".jef", "jef", ""}, {"Design", "", "Design"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetExtensionLower(c.name), c.extension) << c.name;
        EXPECT_EQ(GetNameWithoutExtension(c.name), c.base) << c.name;
    }
    EXPECT_EQ(GetExtensionLower(nullptr), "");
    EXPECT_FALSE(GetSystemErrorText(2).empty());
}

TEST(MachineFileNames, DeletingFollowsNoLinks)
{
    testing::TempFolder folder;
    const auto tree = folder.Path() / "tree";
    const auto kept = folder.Path() / "kept";
    std::filesystem::create_directories(tree / "sub" / "deeper");
    std::filesystem::create_directories(kept);
    std::ofstream(tree / "sub" / "deeper" / "a.jef") << "x";
    std::ofstream(kept / "b.jef") << "y";
    std::filesystem::create_directory_symlink(kept, tree / "link");
    EXPECT_TRUE(FileExists(tree.c_str()));
    EXPECT_TRUE(DeletePath(tree));
    EXPECT_FALSE(std::filesystem::exists(tree));
    EXPECT_TRUE(std::filesystem::exists(kept / "b.jef"));
    EXPECT_FALSE(DeletePath(tree));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(FileExists(std::string(300, 'a').c_str()));
}

} // namespace
} // namespace corvantia::sewing
