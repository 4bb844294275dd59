/*
 * Drives the ZSK disk format through a disk image supplied by the fixture, from listing an empty
 * disk to writing, reading and deleting. Design builds the stitches that a later WriteDesign puts
 * on the disk, so a test that wants another size calls Design again first. Reading yields expanded
 * bytes, which ReadExpStitches turns into points that are compared with the design. The last test
 * edits raw sectors to damage the block chain before it reads.
 */
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/exp/ExpFile.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "DiskImageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace corvantia {
namespace {

class ZskDiskTest : public testing::DiskImageFixture<CZSK, 1, 40> {
protected:
    /// Two walks of the given number of stitches each, in two colours.
    void Design(int stitches) override
    {
        m_design = std::make_unique<CDesign>();
        for (std::int32_t colour : {testing::kRed, testing::kBlue}) {
            auto walk = testing::Stitched(colour, {});
            walk->GetColorInfo(0)->m_nColorIndex = colour == testing::kRed ? 0 : 1;
            // x swings between 0 and 50 while y climbs from 0 to 89 and starts over, so a walk of
            // 40 stitches ends at i = 39 on (50, 39). That is the end point which the reading
            // tests expect.
            for (int i = 0; i < stitches; ++i)
                walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 50.0, i % 90));
            m_design->AddChild(std::move(walk));
        }
        // m_design owns the design and the disk gets a bare pointer, so a rebuilt design must be
        // handed over again before the next write.
        m_disk.SetTargetDesigns({m_design.get()});
    }
};

TEST_F(ZskDiskTest, AFreshDiskIsEmptyAndDetected)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(m_disk.FreeBlocks(), 631);
}

TEST_F(ZskDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    for (const char* name : {"1", "5", "999"})
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, name, false), 0) << name;
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]->GetName(), "5");

    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[0]), 0);
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    for (const CIXDirEntry* entry : entries) {
        std::vector<std::uint8_t> expanded, condensed;
        ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entry, false), 0);
        std::vector<CExpandedPoint> points;
        ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
        EXPECT_EQ(testing::ExpectTheWayBack(points, {50, 39}), 81u) << "two walks and the colour change between them";
    }
    EXPECT_EQ(m_disk.GetNeedleSequence(), (std::vector<std::uint8_t>{1, 1}));
}

TEST_F(ZskDiskTest, BadNamesFullDirectoryAndFullDisk)
{
    for (const char* bad : {"0", "1000", "A1", ""})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;
    EXPECT_TRUE(CZSK::IsValidName("12:"));

    // One stitch per walk keeps each design small, so the directory runs out before the blocks do:
    // names 1 to 46 are taken and 47 is refused.
    Design(1);
    int written = 0;
    int status = 0;
    while ((status = m_disk.WriteDesign(kDrive, 0, std::to_string(written + 1), false)) == 0)
        ++written;
    EXPECT_EQ(status, DiskStatus::DirectoryFull);
    EXPECT_EQ(written, 46);

    // Formatting empties the directory again, so that the next write fails for lack of blocks and
    // not for lack of entries.
    ASSERT_EQ(m_disk.Format(kDrive), 0);
    Design(120000);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "7", false), DiskStatus::DiskFull);
}

TEST_F(ZskDiskTest, FilesAtAnyPath)
{
    const auto path = m_folder / "zsk-design.z00";
    // With the last argument true the name is a path, and success is 1 here instead of the 0 that
    // a write to the disk returns.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, path.string(), true), 1);
    CIXDirEntry entry(path.string(), 0, 0, 0);
    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, entry, true), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {50, 39}), 81u);
}

TEST_F(ZskDiskTest, AChainThatRunsBackIntoItselfIsReadOnce)
{
    Design(400); // three blocks, so that the first holds no end record
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "1", false), 0);
    const std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 1u);
    std::vector<std::uint8_t> whole, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, whole, condensed, *entries[0], false), 0);

    // The directory block of a fresh disk is block 8, the first four sectors of cylinder 1; its first record
    // now claims far more blocks than the disk has, and the table links its first block to itself.
    constexpr int kDirectoryCylinder = 1;
    constexpr int kTableFirstSector = 12;
    std::uint8_t directory[256];
    ASSERT_EQ(m_disk.ReadSector(directory, kDrive, kDirectoryCylinder, 1, 0), 0);
    std::uint8_t* record = directory + (directory[4] | directory[5] << 8);
    ASSERT_LT(record + 8, directory + sizeof directory);
    const int first = record[6] | record[7] << 8;
    record[4] = record[5] = 0xFF;
    ASSERT_EQ(m_disk.WriteSector(directory, kDrive, kDirectoryCylinder, 1, 0), 0);
    std::uint8_t table[256];
    // Each link takes two bytes, low byte first, and a sector holds 128 of them. Block 130 would
    // have its link at byte 260 of the table, which is sector 13, offset 4.
    const int tableSector = kTableFirstSector + 2 * first / 256;
    ASSERT_EQ(m_disk.ReadSector(table, kDrive, 0, tableSector, 0), 0);
    table[2 * first % 256] = static_cast<std::uint8_t>(first);
    table[2 * first % 256 + 1] = static_cast<std::uint8_t>(first >> 8);
    ASSERT_EQ(m_disk.WriteSector(table, kDrive, 0, tableSector, 0), 0);

    std::vector<std::uint8_t> looped;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, looped, condensed, *List()[0], false), 0);
    // The first block alone, read once: part of the design and never more than all of it.
    EXPECT_FALSE(looped.empty());
    EXPECT_LT(looped.size(), whole.size());
    EXPECT_TRUE(std::equal(looped.begin(), looped.end(), whole.begin()));
}

} // namespace
} // namespace corvantia
