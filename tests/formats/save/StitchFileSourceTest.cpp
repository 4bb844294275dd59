/*
 * Saves stitch data into a temporary folder and judges each save by the names and bytes left on
 * disk. A CMirrorFileSource stands between the savers and the folder: the first test drives it
 * through OpenOutputFile and WriteAndRelease, the others hand it to a saver with SetFileSource
 * before Save is called. Together they fix how an extension is added, what a failed save may touch
 * and when an empty file goes away.
 */
#include "formats/save/StitchFileSource.h"
#include "formats/dav/CondensedFile.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "platform/files/ReplacementFile.h"
#include "styles/LetteringParams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

using testing::kRed;
using testing::Stitched;
using testing::TempFolder;

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StitchFileSource, TheExtensionIsAddedUnlessThePathEndsInIt)
{
    TempFolder folder;
    CMirrorFileSource source;
    struct Case {
        const char* given;
        // The comparison ignores case, so job.DAV stays as it is, while job.dst ends in something
        // else and gets a second extension.
        const char* written;
    } cases[] = {{"job", "job.dav"}, {"job.DAV", "job.DAV"}, {"job.dst", "job.dst.dav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // OpenOutputFile changes the path it is given, so each case starts from a fresh one: "job"
        // goes in and "job.dav" comes out.
        std::filesystem::path path = folder / c.given;
        auto file = OpenOutputFile(source, path, ".dav");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(path, folder / c.written);
        EXPECT_TRUE(WriteAndRelease(source, std::move(file), std::vector<std::uint8_t>{1, 2, 3}, false));
        EXPECT_EQ(Contents(folder / c.written), std::string("\x01\x02\x03", 3));
    }
    std::filesystem::path unreachable = folder / "no-such-folder" / "job";
    EXPECT_EQ(OpenOutputFile(source, unreachable, ".dav"), nullptr);
}

TEST(StitchFileSource, AFailedCondensedSaveLeavesTheOlderFileWhole)
{
    TempFolder folder;
    CMirrorFileSource source;
    const auto path = folder / "job.dav";
    CDesign good;
    good.AddChild(Stitched(kRed, {{0, 0}, {30, 0}, {30, 30}}));
    CCondensedSave first;
    first.SetFileSource(&source);
    ASSERT_TRUE(first.Save(path, {&good}, nullptr));
    // The bytes are taken before the second save, because both saves use the same path.
    const std::string written = Contents(path);
    ASSERT_FALSE(written.empty());

    // A design reaching farther than a condensed file holds fails the save.
    CDesign far;
    far.AddChild(Stitched(kRed, {{0, 0}, {90000, 0}}));
    CCondensedSave second;
    second.SetFileSource(&source);
    EXPECT_FALSE(second.Save(path, {&far}, nullptr));
    EXPECT_EQ(Contents(path), written);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "job.dav") << "no temporary file is left";
}

TEST(StitchFileSource, AnExpandedFileThatStaysEmptyWhenTheSaverMovesOnIsDropped)
{
    for (const bool withSource : {true, false}) {
        SCOPED_TRACE(withSource ? "through the source" : "written by the saver");
        TempFolder folder;
        CMirrorFileSource source;
        CDesign design;
        design.AddChild(Stitched(kRed, {{0, 0}, {30, 0}}));
        CSaveParams params;
        params.returnToOrigin = false;
        params.perNameFiles = true;
        // Every name's file leaves the names' lettering out, and the lettering is all the design holds.
        params.namesList = {design.GetChild(0), {"Ann", "Bob"}, CGroupNamesParams::kDesignOnly, nullptr};
        CExpandedFileSave saver;
        if (withSource)
            saver.SetFileSource(&source);
        saver.Save(folder / "job.exp", {&design}, &params);
        // Names are numbered by their place in the list, so Ann gives 01Ann.exp. With a source the
        // empty files are dropped; without one they stay on disk.
        EXPECT_EQ(std::filesystem::exists(folder / "01Ann.exp"), !withSource);
        EXPECT_EQ(std::filesystem::exists(folder / "02Bob.exp"), !withSource);
    }
}

} // namespace
} // namespace corvantia
