/*
 * Checks the in-memory file and the path string helper that design loading and saving rest on. The
 * memory file keeps a position, a size and a capacity, and reads, writes and seeks report success
 * as 1 or refusal as 0. The path tests run each setter on a sample path, then ask the real file
 * system through a temporary folder. Order matters in the file tests, because each call moves the
 * position the next one starts from.
 */
#include "tools/blockconverter/files/GlobalMemFile.h"
#include "tools/blockconverter/files/PathName.h"

#include "support/TempFolder.h"
#include "tools/support/FailingAllocations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace corvantia::kestrol {
namespace {

using corvantia::testing::TempFolder;

TEST(GlobalMemFile, ReadsAndWritesWithinItsSize)
{
    CGlobalMemFile file;
    EXPECT_FALSE(file.IsLoaded());
    file.Create();
    EXPECT_EQ(file.GetCapacity(), CGlobalMemFile::kGrowth);
    // The three writes fill bytes 0 to 3, 4 to 5 and 6, which makes the size 7.
    EXPECT_EQ(file.WriteInt(0x01020304), 1);
    EXPECT_EQ(file.WriteShort(-2), 1);
    EXPECT_EQ(file.WriteByte(9), 1);
    EXPECT_EQ(file.GetSize(), 7);
    // The position may stand at the end, where the next write would append, but not beyond it.
    EXPECT_EQ(file.Seek(7), 1);
    EXPECT_EQ(file.Seek(8), 0);
    EXPECT_EQ(file.Seek(5), 1);
    std::int32_t value = 0;
    // At position 5 just two bytes remain and four are needed. The refused read must not move the
    // position, or a caller could not try a smaller read.
    EXPECT_EQ(file.ReadInt(value), 0) << "a read past the size";
    EXPECT_EQ(file.GetPosition(), 5);
    std::uint8_t byte = 0;
    ASSERT_EQ(file.Seek(6), 1);
    EXPECT_EQ(file.ReadByte(byte), 1);
    EXPECT_EQ(byte, 9);
    ASSERT_EQ(file.Seek(0), 1);
    EXPECT_EQ(file.ReadInt(value), 1);
    EXPECT_EQ(value, 0x01020304);
    std::int16_t half = 0;
    EXPECT_EQ(file.ReadShort(half), 1);
    EXPECT_EQ(half, -2);
    // Truncating can shorten the file but never lengthen it: 8 is above the size of 7.
    EXPECT_EQ(file.Truncate(8), 0);
    EXPECT_EQ(file.Truncate(4), 1);
    EXPECT_EQ(file.GetSize(), 4);
}

TEST(GlobalMemFile, GrowsAHundredThousandPastThePosition)
{
    CGlobalMemFile file;
    file.Create();
    // The loop stops three bytes short of the capacity, so the next four-byte write is the first
    // that does not fit. The new capacity counts from the position, 99997, and not from the old
    // capacity.
    for (int i = 0; i < 99997; ++i)
        ASSERT_EQ(file.WriteByte(1), 1);
    EXPECT_EQ(file.GetCapacity(), CGlobalMemFile::kGrowth);
    EXPECT_EQ(file.WriteInt(7), 1);
    EXPECT_EQ(file.GetCapacity(), 99997 + CGlobalMemFile::kGrowth);
    EXPECT_EQ(file.GetSize(), 100001);
}

TEST(GlobalMemFile, AFailedGrowthRefusesEveryLaterWrite)
{
    TempFolder folder;
    CGlobalMemFile file;
    file.Create();
    for (int i = 0; i < 99997; ++i)
        ASSERT_EQ(file.WriteByte(1), 1);
    {
        // The inner scope ends the forced failure right after this write. The refusals that follow
        // therefore come from the file's own state and not from another failed allocation; only
        // Create clears that state.
        const corvantia::testing::FailingAllocations outOfMemory(CGlobalMemFile::kGrowth + 1);
        EXPECT_EQ(file.WriteInt(7), 0);
    }
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.WriteByte(1), 0) << "a write after the loss would start a new file from zero";
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.Save(folder / "lost"), 0);
    file.Create();
    EXPECT_EQ(file.WriteByte(1), 1) << "a new file starts afresh";
}

TEST(GlobalMemFile, SavesAndLoadsWholeFiles)
{
    TempFolder folder;
    CGlobalMemFile empty;
    empty.Create();
    // A file without content is not saved, and no empty file may appear on disk either.
    EXPECT_EQ(empty.Save(folder / "empty"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty"));

    CGlobalMemFile file;
    file.Create();
    file.WriteInt(42);
    EXPECT_EQ(file.Save(folder / "four"), 1);
    EXPECT_EQ(file.Save(folder / "missing-folder" / "four"), 0);

    const CGlobalMemFile loaded((folder / "four").c_str());
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_EQ(loaded.GetSize(), 4);
    // Loading leaves the position at the end, so a reader has to seek to 0 first.
    EXPECT_EQ(loaded.GetPosition(), 4);
    // The low byte of the integer is stored first.
    EXPECT_EQ(loaded.Data()[0], 42);
    EXPECT_FALSE(CGlobalMemFile((folder / "absent").c_str()).IsLoaded());
}

TEST(PathName, SettersReplaceOnePart)
{
    struct Case {
        const char* path;
        void (CPathName::*set)(const std::string&);
        const char* text;
        const char* expected;
    };
    // The extension is accepted with or without its dot. The folder "/d/e.f" holds a dot that must
    // not be taken for the start of an extension, and EnterFolder neither doubles nor drops a
    // slash, treats ".." as one level up and ignores an empty name.
    const Case cases[] = {
        {"/a/b/65.ref", &CPathName::SetFullName, "hfont.pak", "/a/b/hfont.pak"},
        {"/a/b/x.ref", &CPathName::SetExt, "xxx", "/a/b/x.xxx"},
        {"/a/b/x.ref", &CPathName::SetExt, ".dst", "/a/b/x.dst"},
        {"/a/b/x.ref", &CPathName::SetFileName, "y", "/a/b/y.ref"},
        {"/a/b/x.ref", &CPathName::SetFolder, "/c", "/c/x.ref"},
        {"/a/b/x.ref", &CPathName::MoveToFolder, "/d/e.f", "/d/e.f/x.ref"},
        {"/a", &CPathName::AddFileName, "x.ref", "/a/x.ref"},
        {"", &CPathName::AddFileName, "x.ref", "x.ref"},
        {"/a/b", &CPathName::EnterFolder, "..", "/a"},
        {"/a", &CPathName::EnterFolder, "/sub", "/a/sub"},
        {"/a/", &CPathName::EnterFolder, "sub", "/a/sub"},
        {"/a", &CPathName::EnterFolder, "", "/a"},
    };
    for (const Case& c : cases) {
        CPathName path(c.path);
        (path.*c.set)(c.text);
        EXPECT_EQ(path, c.expected) << c.path << " with " << c.text;
    }
}

TEST(PathName, GettersAndLevels)
{
    const CPathName path("/a/b/x.ref");
    EXPECT_EQ(path.GetFolder(), "/a/b/");
    EXPECT_EQ(path.GetFolderNoSlash(), "/a/b");
    // The root keeps its slash, since without it the path would be empty.
    EXPECT_EQ(CPathName("/x.ref").GetFolderNoSlash(), "/");
    EXPECT_EQ(path.GetFileName(), "x");
    EXPECT_EQ(path.GetExt(), ".ref");
    EXPECT_EQ(path.GetExtNoDot(), "ref");
    EXPECT_EQ(CPathName("/a/readme").GetExtNoDot(), "");
    EXPECT_EQ(path.GetFullName(), "x.ref");
    EXPECT_EQ(path.GetFolderFullName(), "/a/b/x.ref");
    EXPECT_EQ(path.GetDrive(), "");

    // Four bytes hold three characters and the terminating zero.
    char small[4];
    path.GetFolderFullName(small, sizeof small);
    EXPECT_STREQ(small, "/a/") << "a short buffer gets the start, ended";

    EXPECT_EQ(path.CountLevels(), 3);
    EXPECT_EQ(CPathName("/").CountLevels(), 0);
    // The empty part between two slashes does not count as a level.
    EXPECT_EQ(CPathName("a//b").CountLevels(), 2);

    struct Up {
        const char* from;
        const char* to;
    };
    // A trailing slash is itself what the step removes, so "/a/b/" becomes "/a/b" and not "/a".
    // The root stays, and a bare name becomes empty.
    for (const Up u : {Up{"/a/b/x.ref", "/a/b"}, Up{"/a", "/"}, Up{"x.ref", ""}, Up{"/a/b/", "/a/b"}, Up{"/", "/"}}) {
        CPathName p(u.from);
        p.UpOneLevel();
        EXPECT_EQ(p, u.to) << u.from;
    }
}

TEST(PathName, FileSystemQueries)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "exists");
    const CPathName missing((folder / "exists" / "missing" / "x.ref").string());
    EXPECT_EQ(missing.FirstExistingFolder(), (folder / "exists").string());
    EXPECT_EQ(missing.Exists(), 0);
    EXPECT_EQ(CPathName((folder / "exists").string()).Exists(), 1);
    EXPECT_EQ(CPathName("//").FirstExistingFolder(), "//");

    // The results differ by cause: 2 when the path does not exist, 3 when a part used as a folder
    // is really a file, 0 when it opens.
    EXPECT_EQ(missing.OpenTest(), 2);
    const CPathName underFile((folder / "file" / "x").string());
    // The stream is a temporary that closes at the end of the statement, so the five bytes are on
    // disk for the queries below.
    std::ofstream(folder / "file") << "bytes";
    EXPECT_EQ(underFile.OpenTest(), 3);
    EXPECT_EQ(CPathName((folder / "file").string()).OpenTest(), 0);

    FileStatus status;
    CPathName((folder / "file").string()).GetStatus(status);
    EXPECT_EQ(status.size, 5U);
    EXPECT_EQ(status.attribute & 0x20, 0x20);
    EXPECT_EQ(status.fullName, (folder / "file").string());
    // The status object still holds the size 5 from the previous query, so a missing file must
    // reset it.
    missing.GetStatus(status);
    EXPECT_EQ(status.size, 0U);

    CPathName temp((folder / "design.ref").string());
    // The call replaces the path with a new name in the same folder and creates that file, which
    // reserves the name.
    EXPECT_EQ(temp.MakeTempName("ref"), 1);
    EXPECT_EQ(temp.GetFolder(), folder.Path().string() + "/");
    EXPECT_EQ(temp.GetFileName().rfind("ref", 0), 0U);
    EXPECT_TRUE(std::filesystem::exists(std::string(temp)));

    const std::string here = CPathName::GetCurrentFolder();
    EXPECT_FALSE(here.empty());
    EXPECT_TRUE(here == "/" || here.back() != '/');
}

} // namespace
} // namespace corvantia::kestrol
