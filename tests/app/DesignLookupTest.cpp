/*
 * Checks the table that gives each design path a number, using a real database file in a test
 * home. The fixture records prompts, so the tests can tell whether a failure was reported. Rows go
 * in through AddEntry on an open database or through AddSavedDesign, and are read back by path
 * with FindId or by position with GetEntry. Some calls close the database again, so the order of
 * calls within a test matters.
 */
#include "AppTesting.h"

#include "app/shell/DesignLookup.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

class DesignLookup : public ::testing::Test {
protected:
    // The members are already built when this body runs, and the destructor's body runs before
    // they go, so the current prompts never point at a dead object.
    DesignLookup() { SetCurrentPrompts(&prompts); }
    ~DesignLookup() override { SetCurrentPrompts(nullptr); }

    testing::TestHome home;
    RecordingPrompts prompts;
    CDesignLookupDb lookup{CurrentHost()};
};

TEST_F(DesignLookup, FirstUseMakesAnEmptyTableAndRowsAreFoundByTheirPath)
{
    const fs::path file = lookup.Location();
    EXPECT_EQ(file.filename(), CDesignLookupDb::kFileName);
    EXPECT_EQ(file.parent_path().filename(), CDesignLookupDb::kSystemFolder);
    // The test has not called Open, yet the file exists once the count is answered.
    EXPECT_EQ(lookup.Count(), 0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(lookup.FindId("/designs/rose.ziv"), -1);

    lookup.AddEntry("/designs/ignored.ziv");
    EXPECT_EQ(lookup.Count(), 0) << "rows are added only while the database is open";
    ASSERT_TRUE(lookup.Open());
    lookup.AddEntry("/designs/rose.ziv");
    lookup.AddEntry("/designs/tulip.ziv");
    // Numbers start at 1 in the order of adding, so the second path gets 2. An unknown path gives
    // -1.
    EXPECT_EQ(lookup.FindId("/designs/tulip.ziv"), 2);
    EXPECT_TRUE(lookup.IsOpen()) << "a look-up leaves an open database open";

    EXPECT_EQ(lookup.Count(), 2);
    EXPECT_FALSE(lookup.IsOpen()) << "counting closes the database";
    std::int32_t id = 0;
    std::string path;
    // Positions start at 0 while numbers start at 1: position 0 holds number 1, and with two rows
    // position 2 is past the end.
    ASSERT_TRUE(lookup.GetEntry(0, id, path));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(path, "/designs/rose.ziv");
    EXPECT_FALSE(lookup.GetEntry(2, id, path));
    EXPECT_FALSE(lookup.IsOpen());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(DesignLookup, DesignsWhoseNamesDifferOnlyInCaseGetNumbersOfTheirOwn)
{
    CurrentHost().Profile().WriteInt(ProfileSection::kOptions, CDesignLookupDb::kAddOnSaveKey, 1);
    // This needs a file system that tells case apart; on another, both names would mean one file.
    const fs::path upper = home.Path() / "Rose.ziv";
    const fs::path lower = home.Path() / "rose.ziv";
    std::ofstream(upper) << "one design";
    std::ofstream(lower) << "another design";
    lookup.AddSavedDesign(upper);
    lookup.AddSavedDesign(lower);
    // Saving the first design again must find its row, not add a third.
    lookup.AddSavedDesign(upper);
    EXPECT_EQ(lookup.Count(), 2) << "two files, one row each";
    EXPECT_EQ(lookup.FindId(upper.string()), 1);
    EXPECT_EQ(lookup.FindId(lower.string()), 2) << "a sheet of the second design carries its own barcode";
    EXPECT_EQ(lookup.FindId((home.Path() / "ROSE.ZIV").string()), -1) << "no such file";
}

TEST_F(DesignLookup, AConfiguredFolderIsUsedAsWrittenAndAReadOnlyFileIsMadeWritable)
{
    const fs::path folder = home.Path() / "Lookup ünïcode";
    fs::create_directories(folder);
    const fs::path file = folder / CDesignLookupDb::kFileName;
    ASSERT_TRUE(CDesignLookupDb::Create(file));
    // A file with mode 0664, for example, becomes 0444 here, and Open is expected to make it 0644:
    // only the owner's write bit returns.
    fs::permissions(
        file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    // The lookup was built before this setting is written, so Location has to read the profile
    // when it is called.
    CurrentHost().Profile().WriteString(ProfileSection::kSettings, CDesignLookupDb::kPathKey, folder.string());
    EXPECT_EQ(lookup.Location(), file);

    ASSERT_TRUE(lookup.Open());
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::group_write, fs::perms::none) << "other bits stay";
    lookup.AddEntry("/designs/rose.ziv");
    EXPECT_EQ(lookup.FindId("/designs/rose.ziv"), 1);
}

TEST_F(DesignLookup, AFileThatIsNoDatabaseIsToldOnceAndAnswersNothing)
{
    const fs::path file = lookup.Location();
    // An ofstream makes no folders, so the parent must exist before the bad file can be written.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "not a database at all, but long enough to be read as one's header....";
    EXPECT_FALSE(lookup.Open());
    ASSERT_EQ(prompts.Messages().size(), 1U);
    // After the failed Open, these give the same answers as an empty table does.
    EXPECT_EQ(lookup.Count(), 0);
    EXPECT_EQ(lookup.FindId("/designs/rose.ziv"), -1);
}

} // namespace
} // namespace corvantia
