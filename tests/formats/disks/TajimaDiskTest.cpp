/*
 * Tests CTajimaFD on a FAT floppy image that SetUp formats anew for each test: the boot sector,
 * the names and labels of listed designs, and the limits of directory and disk. The fixture is
 * written out here and keeps the design, the disk and the recorded prompts together. Design() must
 * run before a write, since WriteDesign stores whatever design was set last. The final test writes
 * DST files to ordinary paths and reads their header label.
 */
#include "formats/disks/tajima/TajimaDisk.h"
#include "DiskImageFixture.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "objects/DesignFixtures.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

constexpr int kDrive = 0;

// Members are destroyed in reverse order, so the disk goes before the folder that holds its image.
class TajimaDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_image = m_folder / "tajima-disk.img";
        m_disk.InsertImage(kDrive, m_image);
        // Formatting makes the image usable, so it has to come after InsertImage and before the
        // first write.
        ASSERT_EQ(m_disk.Format(kDrive), 0);
        Design(30);
        SetCurrentPrompts(&m_prompts);
    }
    // m_prompts dies with the fixture, so the global pointer to it is cleared first.
    void TearDown() override { SetCurrentPrompts(nullptr); }

    corvantia::testing::TempFolder m_folder;

    // The stitches swing between x = 0 and x = 80 while y climbs by one and starts over after 99.
    // Thirty of them end at i = 29, which is (80, 29).
    void Design(int stitches)
    {
        m_design = std::make_unique<CDesign>();
        auto walk = testing::Stitched(testing::kRed, {});
        for (int i = 0; i < stitches; ++i)
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 80.0, i % 100));
        m_design->AddChild(std::move(walk));
        m_disk.SetTargetDesigns({m_design.get()});
    }

    std::vector<CIXDirEntry*> List()
    {
        std::vector<CIXDirEntry*> entries;
        // A negative result means failure; zero and above are accepted.
        EXPECT_GE(m_disk.ReadDirectory(kDrive, entries), 0);
        return entries;
    }

    std::filesystem::path m_image;
    CTajimaFD m_disk{true};
    std::unique_ptr<CDesign> m_design;
    RecordingPrompts m_prompts;
};

TEST_F(TajimaDiskTest, AFreshDiskIsAnEmptyLabelledFatDisk)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
    // 2880 sectors of 512 bytes, a 1.44 MB floppy.
    EXPECT_EQ(std::filesystem::file_size(m_image), 1474560u);
    std::ifstream image(m_image, std::ios::binary);
    std::vector<char> boot(512);
    image.read(boot.data(), 512);
    // In a FAT boot sector the volume label stands at byte 43 and is filled with spaces to eleven
    // characters.
    EXPECT_EQ(std::string(boot.data() + 43, 11), "TAJIMA     ");
    EXPECT_EQ(std::string(boot.data() + 128, 39), "Please remove Tajima floppy and reboot.");
    // EB FD is a short jump three bytes back from the next instruction: 88 - 3 = 85. The cast is
    // needed where char is signed, as 0xEB would otherwise compare as -21.
    EXPECT_EQ(static_cast<unsigned char>(boot[86]), 0xEB);
    EXPECT_EQ(static_cast<unsigned char>(boot[87]), 0xFD);
    EXPECT_EQ(static_cast<unsigned char>(boot[510]), 0x55);
}

TEST_F(TajimaDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "5", false), 0);
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "rose:GARDEN", false), 0);
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "BUTTERFLY.DST", false), 0);
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    // A bare number becomes G and three digits. Other names are put in capitals and cut to eight
    // letters, the extension .DST is dropped, and the colon is listed even without a label.
    EXPECT_EQ(entries[0]->GetName(), "G005:");
    EXPECT_EQ(entries[1]->GetName(), "ROSE:GARDEN");
    EXPECT_EQ(entries[2]->GetName(), "BUTTERFL:");

    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[1], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {80, 29}), 31u) << "the opening jump and the stitches";

    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[0]), 0);
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetName(), "ROSE:GARDEN");

    // The label goes to the disk in the machine's code page and is listed as it was given.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "tulip:Blüte", false), 0);
    entries = List();
    // The search does not depend on where in the directory the new entry lands after the delete.
    // "tulip" is put in capitals, the label keeps its small letters.
    EXPECT_TRUE(std::any_of(
        entries.begin(), entries.end(), [](const CIXDirEntry* entry) { return entry->GetName() == "TULIP:Blüte"; }));
}

TEST_F(TajimaDiskTest, BadNamesFullDirectoryAndFullDisk)
{
    // The last name has a label but nothing before the colon.
    for (const char* bad : {"A*B", "", ":LABEL"})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;

    // One stitch keeps the files small, so the directory runs out before the space does. The
    // counter makes each name a new one, D0 to D222.
    Design(1);
    int written = 0;
    int status = 0;
    while ((status = m_disk.WriteDesign(kDrive, 0, "D" + std::to_string(written), false)) == 0)
        ++written;
    EXPECT_EQ(status, DiskStatus::DirectoryFull);
    EXPECT_EQ(written, 223) << "the volume label takes one of the 224 entries";

    // Empties the directory, so the next refusal can only concern space.
    ASSERT_EQ(m_disk.Format(kDrive), 0);
    // DST takes three bytes a stitch, so 1800000 bytes meet a disk of 1474560.
    Design(600000);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "BIG", false), DiskStatus::DiskFull);
}

TEST_F(TajimaDiskTest, FilesAtAnyPathCarryTheInternalName)
{
    const auto path = m_folder / "tajima-file.dst";
    m_disk.SetInternalName("ROSE");
    // With true as the last argument the name is a path. The part from the equals sign on does not
    // belong to it, as the file is read back from the plain path.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, path.string() + "=ignored", true), 0);
    const std::vector<CExpandedPoint> points = ReadDstFile(path);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {80, 29}), 31u);
    std::ifstream file(path, std::ios::binary);
    std::vector<char> header(20);
    file.read(header.data(), 20);
    // "LA:" and sixteen label characters make the nineteen bytes compared.
    EXPECT_EQ(std::string(header.data(), 19), "LA:ROSE            ");

    // Sixteen letters of the machine's code page, whatever their length in UTF-8.
    m_disk.SetInternalName("Übergrößen-Design");
    // The name has seventeen letters, so just the final n is lost. A cut after sixteen UTF-8 bytes
    // would take more, since Ü, ö and ß need two each.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, path.string(), true), 0);
    EXPECT_EQ(ReadDstLabel(ReadFileBytes(path)), "Übergrößen-Desig");
    m_disk.SetInternalName("Größe");
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, path.string(), true), 0);
    // A short label is filled with spaces to the same sixteen letters.
    EXPECT_EQ(ReadDstLabel(ReadFileBytes(path)), "Größe           ");
}

} // namespace
} // namespace corvantia
