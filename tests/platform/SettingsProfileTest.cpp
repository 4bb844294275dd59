/*
 * Exercises a settings store that keeps its values in memory and writes each change through to an
 * ini file, and the lookup of the folders and data files around it. Most tests write with one
 * profile and read with a second one on the same file, so that the values must really have passed
 * through the file. Others use a profile without a file, or make the write fail or stop midway.
 * Deferred writes hold the file back until the outermost scope ends.
 */
#include "platform/settings/SettingsProfile.h"
#include "platform/files/FindIgnoringCase.h"
#include "platform/files/UserFolders.h"
#include "platform/settings/ProfileSections.h"

#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace corvantia;
using corvantia::testing::TempFolder;

namespace {

// Reads in binary, so that line endings are compared exactly as they are stored.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SettingsProfile, WritesThroughToItsFileAndReadsItBack)
{
    TempFolder folder;
    // The folder "nested" does not exist yet, so the first write has to create it.
    const auto file = folder / "nested" / "settings.ini";
    {
        SettingsProfile profile(file);
        EXPECT_TRUE(profile.WriteInt(ProfileSection::kFile, "GenWalkThreshold", 35));
        EXPECT_TRUE(profile.WriteString(ProfileSection::kDigitizingTablet, "Port", "ttyS0"));
        // Brackets, the equals sign, line breaks and backslashes have a meaning in the file
        // format; they must come back unchanged and not split the entry or its heading.
        EXPECT_TRUE(profile.WriteString("Odd [names]", "a=b", "line one\nline two \\ end"));
        EXPECT_TRUE(profile.LastError().empty());
    }
    SettingsProfile reread(file);
    EXPECT_EQ(reread.GetInt("File", "GenWalkThreshold", 20), 35);
    EXPECT_EQ(reread.GetString("Digitizing\\Tablet", "Port", ""), "ttyS0");
    EXPECT_EQ(reread.GetString("Odd [names]", "a=b", ""), "line one\nline two \\ end");
    EXPECT_NE(FileText(file).find("[File]\nGenWalkThreshold=35\n"), std::string::npos);
}

TEST(SettingsProfile, NamesIgnoreCaseAndMissingKeysTakeTheDefault)
{
    SettingsProfile profile;
    profile.WriteInt("Options", "AutosaveInterval", 5);
    EXPECT_EQ(profile.GetInt("options", "AUTOSAVEINTERVAL", 3), 5);
    EXPECT_EQ(profile.GetInt("Options", "AutosaveEnable", 1), 1);
    EXPECT_FALSE(profile.HasKey("Frame", "AutosaveInterval"));
    // Another spelling finds the existing entry and changes its value, but the section and key
    // keep the spelling they were first written with.
    profile.WriteInt("OPTIONS", "autosaveinterval", 7);
    EXPECT_NE(profile.ToText().find("[Options]\nAutosaveInterval=7\n"), std::string::npos) << profile.ToText();
}

TEST(SettingsProfile, RemovedKeysAreGoneFromTheFileAndTheOthersStay)
{
    TempFolder folder;
    const auto file = folder / "settings.ini";
    {
        SettingsProfile profile(file);
        profile.WriteInt("Defaults", "A", 1);
        profile.WriteInt("Defaults", "Custom Factory Size", 2);
        profile.WriteInt("Defaults", "C", 3);
        EXPECT_TRUE(profile.RemoveKey("defaults", "CUSTOM FACTORY SIZE"));
        // Removing a key or section that is not there counts as success, since the wanted state
        // already holds.
        EXPECT_TRUE(profile.RemoveKey("Defaults", "absent"));
        EXPECT_TRUE(profile.RemoveKey("No such section", "A"));
        profile.WriteInt("Defaults", "C", 4);
    }
    SettingsProfile reread(file);
    EXPECT_FALSE(reread.HasKey("Defaults", "Custom Factory Size"));
    EXPECT_EQ(reread.GetInt("Defaults", "A", 0), 1);
    EXPECT_EQ(reread.GetInt("Defaults", "C", 0), 4);
    // A and C must now be neighbours: the removed line leaves no gap, and changing C keeps it in
    // its place.
    EXPECT_NE(FileText(file).find("[Defaults]\nA=1\nC=4\n"), std::string::npos) << FileText(file);
}

TEST(SettingsProfile, ToleratesAnythingInTheFile)
{
    SettingsProfile profile;
    // The orphan stands before any heading. The line without a separator is passed over, an empty
    // key is kept as a key, the two Options sections are read as one, and the last line counts
    // although no line break ends it.
    profile.LoadText("orphan=1\n[File\nPreview=0\r\n[Options]\nno separator\n=empty key\nX=\n[Options]\nY=2");
    EXPECT_FALSE(profile.HasKey("File", "orphan"));
    EXPECT_FALSE(profile.HasKey("File", "Preview")); // the section heading was never closed
    // X is present with an empty value, which differs from a missing key, so the default is not
    // used.
    EXPECT_EQ(profile.GetString("Options", "X", "default"), "");
    EXPECT_EQ(profile.GetInt("Options", "Y", 0), 2);
    EXPECT_EQ(profile.GetString("Options", "", "-"), "empty key");
}

TEST(SettingsProfile, AFailedWriteSaysSoAndLeavesNoStrayFile)
{
    TempFolder folder;
    const auto file = folder / "settings.ini";
    std::filesystem::create_directory(file); // a folder where the file should be: renaming over it fails
    SettingsProfile profile(file);
    EXPECT_FALSE(profile.WriteInt("File", "Preview", 1));
    EXPECT_FALSE(profile.LastError().empty());
    // The value stays in memory although it could not be saved, so the running program goes on
    // using it.
    EXPECT_EQ(profile.GetInt("File", "Preview", 5), 1);
    // The one entry is the blocking folder itself; a leftover temporary would be a second.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(SettingsProfile, AWriteKilledAtAnyPointLeavesTheOldSettingsOrTheNewOnesWhole)
{
    TempFolder folder;
    const auto file = folder / "settings.ini";
    SettingsProfile profile(file);
    for (int i = 0; i < 200; ++i)
        profile.WriteInt("Recent", "Entry" + std::to_string(i), i);
    // Entry199 is written last, so reading it back as 199 shows that the file was not cut off
    // before it.
    const auto opens = [](const std::filesystem::path& path) {
        return SettingsProfile(path).GetInt("Recent", "Entry199", -1) == 199;
    };
    // The long value makes the new file clearly longer than the old one, while Entry199 is the
    // same in both, so the check accepts either whole version.
    corvantia::testing::ExpectKilledWritesLeaveAWholeFile(
        file, [&] { return profile.WriteString("Recent", "Entry0", std::string(3000, 'x')); }, opens);
}

TEST(UserFolders, FollowTheXdgVariables)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the text getenv returned. Afterwards the pointer serves
    // only to tell whether the variable was set at all.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    EXPECT_EQ(UserConfigFolder(), std::filesystem::path("/tmp/xdg-config/corvantia"));
    EXPECT_EQ(SettingsProfile::DefaultFile(), std::filesystem::path("/tmp/xdg-config/corvantia/settings.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(UserConfigFolder().filename(), "corvantia");
    EXPECT_NE(UserConfigFolder().parent_path(), std::filesystem::path("relative/path"));
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(UserFolders, DataFilesAreFoundWithoutRegardToCase)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "alphabets");
    std::ofstream(folder / "alphabets" / "block.OFA") << "x";
    // Both the folder and the file name differ in case, and the result carries the spelling found
    // on disk.
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "ALPHABETS/Block.ofa"), folder / "alphabets" / "block.OFA");
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "alphabets/block.OFA"), folder / "alphabets" / "block.OFA");
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "alphabets/script.ofa"), std::nullopt);
    // A path that climbs out of the folder or is absolute finds nothing.
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "../etc/passwd"), std::nullopt);
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "/etc/passwd"), std::nullopt);
}

TEST(SettingsProfile, DeferredWritesReachTheFileTogether)
{
    TempFolder folder;
    const auto file = folder / "settings.ini";
    SettingsProfile profile(file);
    {
        const SettingsProfile::DeferredWrites outer(profile);
        {
            // Scopes nest: the end of the inner one must not write yet, which the check for a
            // missing file below confirms.
            const SettingsProfile::DeferredWrites inner(profile);
            profile.WriteInt("Frame", "Left", 10);
        }
        profile.WriteInt("Frame", "Top", 20);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // The outer scope has ended, so both values must be in the file.
    const SettingsProfile reread(file);
    EXPECT_EQ(reread.GetInt("Frame", "Left", 0), 10);
    EXPECT_EQ(reread.GetInt("Frame", "Top", 0), 20);
}
