/*
 * Stores a lettering with group names through an archive into memory, loads it as a new object and
 * compares the names, the settings and the text. It also checks how one word is picked out of a
 * full name.
 */
#include "lettering/LetteringFixture.h"

#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

using GroupNames = LetteringFixture;

TEST_F(GroupNames, ALetteringKeepsItsGroupNamesInItsRecord)
{
    // Part 1 is the first word and part 2 the last, so "Lee" is passed over and a single word
    // serves as both.
    EXPECT_EQ(CGroupNamesParams::GetName("Ann Lee Smith", 1), "Ann");
    EXPECT_EQ(CGroupNamesParams::GetName("Ann Lee Smith", 2), "Smith");
    EXPECT_EQ(CGroupNamesParams::GetName("Ann", 2), "Ann");

    auto lettering = MakeLettering(u"AB");
    CGroupNamesParams names;
    names.Enable = 1;
    names.Title = "TEAM";
    names.AvailableNames = {"Ann Lee", "Bob"};
    names.SelectedNames = {"Bob"};
    names.OutputType = CGroupNamesParams::kSeparateFiles;
    lettering->SetGroupNames(names);
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteObject(lettering.get());
        // The archive is flushed and gone before the file gives up its bytes, so the second file
        // gets the whole record.
        store.Flush();
    }
    CMemFile readBack(file.Detach());
    CArchive load(&readBack, CArchive::load);
    std::unique_ptr<CLettering> read(load.ReadOwnedObjectOf<CLettering>());
    ASSERT_NE(read, nullptr);
    const CGroupNamesParams& kept = read->GetGroupNames();
    EXPECT_EQ(kept.Enable, 1);
    EXPECT_EQ(kept.Title, "TEAM");
    EXPECT_EQ(kept.AvailableNames, names.AvailableNames);
    EXPECT_EQ(kept.SelectedNames, names.SelectedNames);
    EXPECT_EQ(kept.OutputType, CGroupNamesParams::kSeparateFiles);
    EXPECT_EQ(read->GetText(), u"AB");
}

} // namespace
} // namespace corvantia::testing
