/*
 * Runs three ways of renaming through the same checks: a free name is taken, and a name already in
 * use is refused with both sides left as they were. The ways sit in one table of function
 * pointers, so each test loops over it and makes a fresh temporary folder for every combination. A
 * flag in the table tells which ways can move folders, and the tests skip or reverse their
 * expectations by it. The last test looks at failures that could leave a claimed name behind.
 */
#include "platform/files/RenameWithoutReplacing.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

using RenameWay = std::error_code (*)(const fs::path&, const fs::path&);

struct Way {
    const char* name;
    RenameWay rename;
    // False for the way that makes a hard link first, since a folder cannot be hard linked like a
    // file.
    bool takesFolders;
};

const Way kWays[] = {
    {"one step", &RenameWithoutReplacing, true},
    {"link then unlink", &LinkThenUnlink, false},
    {"onto a placeholder", &RenameOntoPlaceholder, true},
};

void Write(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a rename touches it.
    std::ofstream(path) << text;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenameWithoutReplacing, RenamesFilesAndFoldersToAFreeName)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        testing::TempFolder folder;
        Write(folder / "Rose.jef", "rose");
        EXPECT_FALSE(way.rename(folder / "Rose.jef", folder / "Lily.jef"));
        EXPECT_FALSE(fs::exists(folder / "Rose.jef"));
        EXPECT_EQ(Read(folder / "Lily.jef"), "rose");

        fs::create_directory(folder / "Flowers");
        Write(folder / "Flowers" / "Tulip.jef", "tulip");
        // A way that cannot take folders must report an error and leave the folder under its old
        // name, with its contents and without a half-made target.
        const std::error_code error = way.rename(folder / "Flowers", folder / "Garden");
        if (way.takesFolders) {
            EXPECT_FALSE(error);
            EXPECT_EQ(Read(folder / "Garden" / "Tulip.jef"), "tulip");
        } else {
            EXPECT_TRUE(error);
            EXPECT_EQ(Read(folder / "Flowers" / "Tulip.jef"), "tulip");
            EXPECT_FALSE(fs::exists(folder / "Garden"));
        }
    }
}

TEST(RenameWithoutReplacing, NeverReplacesWhatBearsTheName)
{
    // Something that can already occupy the target name; make creates it at the given path.
    struct Taken {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Taken taken[] = {
        {"file", [](const fs::path& path) { Write(path, "kept"); }},
        {"empty folder", [](const fs::path& path) { fs::create_directory(path); }},
        {"dangling link", [](const fs::path& path) { fs::create_symlink("nowhere", path); }},
    };
    for (const Way& way : kWays) {
        for (const bool folderSource : {false, true}) {
            if (folderSource && !way.takesFolders)
                continue;
            for (const Taken& target : taken) {
                SCOPED_TRACE(
                    std::string(way.name) + ", " + (folderSource ? "folder" : "file") + " onto " + target.what);
                testing::TempFolder folder;
                const fs::path from = folder / "Rose";
                const fs::path to = folder / "Lily";
                if (folderSource)
                    fs::create_directory(from);
                else
                    Write(from, "rose");
                // symlink_status does not follow links. With fs::exists the dangling link would
                // count as missing, and a way that replaced it could go unnoticed.
                const fs::file_type before = fs::symlink_status(from).type();
                target.make(to);
                const fs::file_type targetType = fs::symlink_status(to).type();

                // Comparing with std::errc goes through the portable error condition, so the exact
                // system error code does not matter.
                EXPECT_EQ(way.rename(from, to), std::errc::file_exists);
                EXPECT_EQ(fs::symlink_status(from).type(), before);
                EXPECT_EQ(fs::symlink_status(to).type(), targetType);
                // Only the file target has contents to compare; for the folder and the link the
                // unchanged type has to do.
                if (targetType == fs::file_type::regular)
                    EXPECT_EQ(Read(to), "kept");
                if (!folderSource)
                    EXPECT_EQ(Read(from), "rose");
            }
        }
    }
}

TEST(RenameWithoutReplacing, AFailedRenameLeavesNoPlaceholder)
{
    testing::TempFolder folder;
    // Roses exists so that the placeholder can be made inside it; the rename itself is then what
    // fails.
    fs::create_directories(folder / "Flowers" / "Roses");
    // A folder cannot go inside itself; the name claimed for it goes again.
    EXPECT_TRUE(RenameOntoPlaceholder(folder / "Flowers", folder / "Flowers" / "Roses" / "Flowers"));
    EXPECT_FALSE(fs::exists(folder / "Flowers" / "Roses" / "Flowers"));
    // A missing source must be reported as such, and the free target name must stay free.
    EXPECT_EQ(
        RenameWithoutReplacing(folder / "Missing.jef", folder / "Lily.jef"), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(folder / "Lily.jef"));
}

} // namespace
} // namespace corvantia
