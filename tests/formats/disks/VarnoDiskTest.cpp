/*
 * Tests CVarnoFD, a disk that holds a design either as expanded (.EXP) or as condensed (.DAV)
 * data, with the extension of the given name choosing the form. WriteDesign may ask through the
 * prompts, which m_prompts records, so several tests compare the messages as well as the returned
 * status. Free sector counts show what a write or delete did to the disk. Design() and List()
 * serve as in the other disk tests, and two tests leave the normal path: a format that fails
 * halfway and a drive whose image does not exist.
 */
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/dav/CondensedFile.h"
#include "formats/exp/ExpFile.h"
#include "objects/core/ExpStitch.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "DiskImageFixture.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

// The twelve stitches the first read expects are the last template argument; Design() is
// overridden to space them 60 apart.
class VarnoDiskTest : public testing::DiskImageFixture<CVarnoFD, 0, 12> {
protected:
    /// A walk of the given number of stitches.
    void Design(int stitches) override
    {
        // With twelve stitches the last one, i = 11, falls at (60, 11).
        m_design = std::make_unique<CDesign>();
        std::vector<CPoint2D> points;
        auto walk = testing::Stitched(testing::kRed, {});
        for (int i = 0; i < stitches; ++i)
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 60.0, i % 100));
        m_design->AddChild(std::move(walk));
        m_disk.SetTargetDesigns({m_design.get()});
    }
};

TEST_F(VarnoDiskTest, AFreshDiskIsEmptyAndDetected)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(m_disk.CountFree(), 776);
}

TEST_F(VarnoDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    // Names are cut to six characters, so BUTTERFLY is stored as BUTTER. The name keeps its small
    // letters while the extension is put in capitals, as leaf$1.DAV shows.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "ROSE.EXP", false), 0);
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "leaf$1.dav", false), 0);
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "BUTTERFLY", false), 0); // asks for the data type
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->GetName(), "ROSE.EXP");
    EXPECT_EQ(entries[1]->GetName(), "leaf$1.DAV");
    EXPECT_EQ(entries[2]->GetName(), "BUTTER.DAV");

    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[0], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {60, 11}), 12u);
    // An entry with .DAV fills the condensed buffer, one with .EXP the expanded buffer.
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[1], false), 0);
    EXPECT_EQ(ReadDavBytes(condensed).size(), 1u + 1u + 12u + 1u) << "needle up, start, stitches, end";

    const int freeBefore = m_disk.CountFree();
    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[0]), 0);
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    // The exact number of sectors is left open; it just has to rise.
    EXPECT_GT(m_disk.CountFree(), freeBefore);
    EXPECT_EQ(entries[0]->GetName(), "leaf$1.DAV");
}

TEST_F(VarnoDiskTest, ADesignOfExpandedStitchesIsWrittenOnlyAsExpandedDataAlsoWhenGrouped)
{
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        // A CExpStitch carries expanded stitches and has no condensed form, so asking for .DAV
        // cannot be met.
        auto expanded = std::make_unique<CExpStitch>();
        for (int i = 0; i < 5; ++i)
            expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 20.0, 0));
        m_design = std::make_unique<CDesign>();
        // The second round puts the same stitches one level deeper, so the check for condensed
        // data has to look inside groups too.
        if (grouped) {
            auto group = std::make_unique<CDesign>();
            group->AddChild(std::move(expanded));
            m_design->AddChild(std::move(group));
        } else {
            m_design->AddChild(std::move(expanded));
        }
        m_disk.SetTargetDesigns({m_design.get()});
        // m_prompts keeps its messages across both rounds, so the test compares with the count
        // before the write rather than with a fixed number.
        const std::size_t asked = m_prompts.Messages().size();
        // The write returns 0 although it stores nothing: the user has been told, and ROSE is
        // absent from the final listing.
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "ROSE.DAV", false), 0);
        ASSERT_EQ(m_prompts.Messages().size(), asked + 1);
        EXPECT_EQ(m_prompts.Messages().back().text, "There is no condensed data in this design.");
        // Without an extension the expanded form is chosen without a question.
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, grouped ? "LEAF" : "TULIP", false), 0);
        EXPECT_EQ(m_prompts.Messages().size(), asked + 1);
    }
    std::vector<std::string> names;
    for (const CIXDirEntry* entry : List())
        names.push_back(entry->GetName());
    // Each round leaves just its second write, ungrouped first.
    EXPECT_EQ(names, (std::vector<std::string>{"TULIP.EXP", "LEAF.EXP"}));
}

TEST_F(VarnoDiskTest, ReplacingAsksFirst)
{
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "ROSE.EXP", false), 0);
    // The windowless prompts take the default button, which is Yes.
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "rose.exp", false), 0);
    // Small and capital letters count as the same name here, so one entry remains.
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(m_prompts.Messages().back().text, "File already exists.  Replace it?");
}

TEST_F(VarnoDiskTest, BadNamesFullDirectoryAndFullDisk)
{
    // A hyphen, an empty name before the extension and an extension other than .EXP or .DAV are
    // each refused.
    for (const char* bad : {"ROSE-1.EXP", ".EXP", "ROSE.DST"})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;
    EXPECT_EQ(DiskStatusText(DiskStatus::InvalidName), "Filename is invalid for this disk type.");

    // One stitch a file lets the directory fill up first, after D0 to D156.
    Design(1);
    int written = 0;
    int status = 0;
    while ((status = m_disk.WriteDesign(kDrive, 0, "D" + std::to_string(written) + ".EXP", false)) == 0)
        ++written;
    EXPECT_EQ(status, DiskStatus::DirectoryFull);
    EXPECT_EQ(written, 157);
    EXPECT_EQ(DiskStatusText(status), "Directory is full");

    ASSERT_EQ(m_disk.Format(kDrive), 0);
    // 120000 stitches of two bytes need 240000 bytes, while 776 free sectors of 256 bytes hold
    // 198656. The format before it makes room in the directory.
    Design(120000);
    status = m_disk.WriteDesign(kDrive, 0, "BIG.EXP", false);
    EXPECT_EQ(status, DiskStatus::DiskFull);
    EXPECT_EQ(DiskStatusText(status), "Not enough space on diskette");
}

TEST_F(VarnoDiskTest, AnImageThatCannotBeLaidOutAnewKeepsWhatItHeld)
{
    const auto image = m_folder / "disk.img";
    // The temporary stream closes at the end of this statement, so the 26 characters are in the
    // file before Format runs.
    std::ofstream(image, std::ios::binary | std::ios::trunc) << "a medium of another layout";
    int status = 0;
    {
        // The inner block ends the full-disk condition before the checks, so that the last Format
        // can succeed.
        testing::FullDiskScope full(4096);
        status = m_disk.Format(kDrive);
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(std::filesystem::file_size(image), 26u) << "the image is left as it was";
    // The folder holds one entry, the image itself; a helper file left by the failed format would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1) << "no temporary is left";
    EXPECT_EQ(m_disk.Format(kDrive), 0);
}

TEST_F(VarnoDiskTest, LongFilesChainTheirIndexSectors)
{
    Design(20000); // 40000 bytes: 157 data sectors under two index sectors
    // The way back would add stitches and spoil the exact size of 40000 bytes.
    m_disk.SetTargetSettings(testing::WithoutTheWayBack());
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "LONG.EXP", false), 0);
    const std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetSize(), 40000);
    // 40000 / 256 is 156.25, so 157 data sectors; with the two index sectors, 617 stay free.
    EXPECT_EQ(m_disk.CountFree(), 776 - 157 - 2);
    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[0], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(points.size(), 20000u);
}

TEST(VarnoDisk, AnEmptyDriveAnswersAsSuch)
{
    // A plain TEST has no fixture members, so the drive number is taken from the class.
    constexpr int kDrive = VarnoDiskTest::kDrive;
    CVarnoFD disk;
    disk.InsertImage(kDrive, std::filesystem::path(::testing::TempDir()) / "no-such-image.img");
    std::vector<CIXDirEntry*> entries;
    // Inserting a path without a file is accepted, and the directory read then reports the missing
    // disk. DetectFormat answers with a plain 0 instead.
    EXPECT_EQ(disk.ReadDirectory(kDrive, entries), DiskStatus::NoDiskette);
    EXPECT_EQ(disk.DetectFormat(kDrive), 0);
}

} // namespace
} // namespace corvantia
