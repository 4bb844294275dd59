/*
 * Runs CBarFMC through writing, listing, reading, replacing and deleting designs on a disk image,
 * and checks the header and end record that EncodeFmcDesign produces. The fixture tests share
 * m_disk and its current target design, which Design() replaces before the size tests. Entries for
 * ReadDesign and DeleteDesign come from List(), which is called again after each change to the
 * directory. The FmcData tests work on the encoded bytes alone, with a needle table filled by
 * hand.
 */
#include "formats/disks/fmc/FmcDisk.h"
#include "DiskImageFixture.h"
#include "formats/exp/ExpFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace corvantia {
namespace {

using FmcDiskTest = testing::DiskImageFixture<CBarFMC, 2>;

TEST_F(FmcDiskTest, ABlankDiskIsDetectedAndEmpty)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
}

TEST_F(FmcDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    for (const char* name : {"3:NAME", "12", "45"})
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, name, false), 0) << name;
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    // "3:NAME" loses its label, unlike on the FDR disk, so a design is told apart by its number
    // alone.
    EXPECT_EQ(entries[0]->GetName(), "3:") << "only the number is kept";
    EXPECT_EQ(entries[1]->GetName(), "12:");

    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[1], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {70, 29}), 30u);

    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[0]), 0);
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetName(), "12:");
    // Number 12 is still on the disk, so this write asks before it replaces. The count stays at
    // two, designs 12 and 45.
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "12", false), 0);
    EXPECT_EQ(List().size(), 2u) << "the replaced design is gone";
    EXPECT_EQ(m_prompts.Messages().back().text, "File already exists.  Replace it?");
}

TEST_F(FmcDiskTest, LongDesignsTakeSeveralEntriesAndFullDisksRefuse)
{
    // 69999 bytes over blocks of 4096 come to 17.09, rounded up to 18. One directory entry covers
    // 16 blocks, so the other two need a second entry.
    Design(23290); // 69999 bytes: 18 blocks in two entries
    m_disk.SetTargetSettings(testing::WithoutTheWayBack());
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "9", false), 0);
    std::vector<CIXDirEntry*> entries = List();
    // Both directory entries belong to one design and are listed once. The size checked next comes
    // from the directory's own counts, 77824 + 12288 = 90112, and is therefore larger than the
    // 69999 bytes of data.
    ASSERT_EQ(entries.size(), 1u);
    // Extents of 16 blocks and 128 records, and of 2 blocks and 64 records, as the directory counts them.
    EXPECT_EQ(entries[0]->GetSize(), (16 * 4096 + 128 * 128 - 4096) + (2 * 4096 + 64 * 128 - 4096));
    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[0], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(points.size(), 23290u);

    // The same bounds as on the FDR disk: 0, 100 and 123 are no valid numbers, and a name without
    // a number is refused.
    for (const char* bad : {"123:X", "0", "100", ""})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;

    Design(240000);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "10", false), DiskStatus::DiskFull);
}

TEST_F(FmcDiskTest, AFullDirectoryRefusesAnotherDesign)
{
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "3", false), 0);
    // An entry for another file, named B00 with the extension DAT. Its second half is set to 0xFF
    // below; bytes 12 to 15 stay zero.
    std::uint8_t foreign[32] = {0, 'B', '0', '0', ' ', ' ', ' ', ' ', ' ', 'D', 'A', 'T'};
    std::fill(foreign + 16, foreign + 32, 0xFF);
    testing::FillFreeEntries(m_disk, kDrive, 2, 0xE5, foreign);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "4", false), DiskStatus::DirectoryFull);
    EXPECT_EQ(DiskStatusText(DiskStatus::DirectoryFull), "Directory is full");
    const std::vector<CIXDirEntry*> entries = List();
    // The fill adds just one listed entry beside the design.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetName(), "3:") << "the designs already there stay readable";
}

TEST(FmcData, HeaderEndRecordAndExactTrims)
{
    // The table is passed to the encoder, but these points hold no colour change.
    std::array<int, 100> needles{};
    needles.fill(1);
    std::vector<CExpandedPoint> points;
    // 1234 stitches and a trim: the count 1235 is stored as 00 35 12 with its four digits.
    for (int i = 0; i < 1234; ++i)
        points.emplace_back(0, CPoint2D(i % 2, 0));
    points.emplace_back(32 | 64, CPoint2D(1, 0));
    const std::vector<std::uint8_t> data = EncodeFmcDesign(points, needles);
    // Read from the last byte to the first, 00 35 12 gives 12 35 00: the digits stand at the left
    // with zeros behind them, and the 4 says how many of them count.
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 4, data.begin() + 8),
        (std::vector<std::uint8_t>{0x00, 0x35, 0x12, 4}));
    EXPECT_EQ(std::string(data.begin() + 32, data.begin() + 38), "FMC 01");
    // The data close with a three-byte end record that starts with 0xF8.
    EXPECT_EQ(std::vector<std::uint8_t>(data.end() - 3, data.end()), (std::vector<std::uint8_t>{0xF8, 0, 0}));
    // Six bytes from the end is the control byte of the record before the end record, the trim's.
    // The last stitch, i = 1233, already lies at (1, 0), so the trim adds no move and no sign
    // bits.
    EXPECT_EQ(data[data.size() - 6], 0x80) << "a trim with other bits set is an ordinary record";
}

TEST(FmcData, ARecordCountOfMoreThanSixDigitsSaysTheMostSixCan)
{
    std::array<int, 100> needles{};
    needles.fill(1);
    // 1234567 has seven digits, one more than three bytes of two digits can hold, so the count
    // stops at 999999 instead of dropping a digit.
    const std::vector<CExpandedPoint> points(1234567, CExpandedPoint(0, CPoint2D(0, 0)));
    const std::vector<std::uint8_t> data = EncodeFmcDesign(points, needles);
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 4, data.begin() + 8),
        (std::vector<std::uint8_t>{0x99, 0x99, 0x99, 6}));
}

} // namespace
} // namespace corvantia
