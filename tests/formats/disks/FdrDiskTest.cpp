/*
 * Writes designs to a disk image through CBarFDR and reads them back, checking names, sizes,
 * refusals and the bytes of the encoded stitch records. The fixture tests go through m_disk:
 * WriteDesign stores the current target design, List() gives the directory entries, and ReadDesign
 * or DeleteDesign takes one of those entries. What ReadDesign returns is expanded data, which
 * ReadExpStitches turns into points for comparison. The FdrData tests need no disk and call the
 * encoder and decoder directly, with the needle table a CBarFDR supplies.
 */
#include "formats/disks/fdr/FdrDisk.h"
#include "DiskImageFixture.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/exp/ExpFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace corvantia {
namespace {

using FdrDiskTest = testing::DiskImageFixture<CBarFDR, 2>;

TEST_F(FdrDiskTest, ABlankDiskIsDetectedAndEmpty)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
}

TEST_F(FdrDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    // The label after the colon is optional. In the listing it is filled with spaces to eight
    // characters, so "7" comes back as "7:" and eight spaces.
    for (const char* name : {"5:ROSE", "7", "12:LEAF"})
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, name, false), 0) << name;
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->GetName(), "5:ROSE    ");
    EXPECT_EQ(entries[1]->GetName(), "7:        ");
    EXPECT_EQ(entries[2]->GetName(), "12:LEAF    ");

    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[2], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(testing::ExpectTheWayBack(points, {70, 29}), 30u);

    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[0]), 0);
    // The listing is taken again after the delete, so the second design moves up to index 0.
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetName(), "7:        ");
}

TEST_F(FdrDiskTest, ANameHoldsEightLettersOfTheMachinesCodePage)
{
    // stored holds the eight name bytes expected on the disk, listed the text the directory gives
    // back for them.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stored;
        const char* listed;
    };
    // The limit counts letters, not UTF-8 bytes: "Übergröß" is eight letters but eleven bytes in
    // UTF-8 and still fits. A letter the code page lacks is stored as '?', so "Łódź" becomes ? F3
    // d ? and four spaces, and is listed with the question marks.
    const Case cases[] = {
        {"5:Übergröß", {0xDC, 'b', 'e', 'r', 'g', 'r', 0xF6, 0xDF}, "5:Übergröß"},
        {"6:Łódź", {'?', 0xF3, 'd', '?', ' ', ' ', ' ', ' '}, "6:?ód?    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, c.name, false), 0);
        const std::vector<CIXDirEntry*> entries = List();
        // The design of the earlier case stays on the disk, so the entry is looked up by its
        // listed name rather than by index.
        const auto listed = std::find_if(
            entries.begin(), entries.end(), [&c](const CIXDirEntry* entry) { return entry->GetName() == c.listed; });
        // Stops the test before the iterator is dereferenced if no entry matches.
        ASSERT_NE(listed, entries.end());
        std::vector<std::uint8_t> raw;
        (*listed)->GetData(raw);
        EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 8), c.stored);
    }
    // Ten letters are two too many, and the name is refused rather than cut.
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "7:Übergrößen", false), DiskStatus::InvalidName);
}

TEST_F(FdrDiskTest, LongDesignsTakeSeveralPartsAndFullDisksRefuse)
{
    Design(8000); // 24256 bytes: two parts
    // Without this setting the stitches leading back to the start would add records, and the exact
    // counts below would not hold.
    m_disk.SetTargetSettings(testing::WithoutTheWayBack());
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "9:LONG", false), 0);
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 1u);
    // A 256-byte header and three bytes for each stitch: 256 + 24000 = 24256.
    EXPECT_EQ(entries[0]->GetSize(), 256 + 3 * 8000);
    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, *entries[0], false), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(points.size(), 8000u);

    // The numbers 0, 100 and 123 are refused, as is an empty name; NINECHARS is one letter over
    // the eight a label can hold.
    for (const char* bad : {"123:X", "0", "100", "5:NINECHARS", ""})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;

    // At three bytes a stitch this needs 720000 bytes besides the header. The name "10" is valid,
    // so the refusal comes from the size.
    Design(240000);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "10", false), DiskStatus::DiskFull);
}

TEST_F(FdrDiskTest, AFullDirectoryRefusesAnotherDesign)
{
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "5:ROSE", false), 0);
    // A 32-byte directory entry of another kind of file: a leading 1, the name OTHER filled with
    // spaces to eight, and U98. Bytes 12 to 27 become 0xFF below, while the last four stay zero.
    std::uint8_t foreign[32] = {1, 'O', 'T', 'H', 'E', 'R', ' ', ' ', ' ', 'U', '9', '8'};
    std::fill(foreign + 12, foreign + 28, 0xFF);
    testing::FillFreeEntries(m_disk, kDrive, 40, 0xFF, foreign);
    // Space is not the obstacle here: the design is as small as the first one, which was written
    // without trouble.
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "6:LEAF", false), DiskStatus::DirectoryFull);
    EXPECT_EQ(DiskStatusText(DiskStatus::DirectoryFull), "Directory is full");
    const std::vector<CIXDirEntry*> entries = List();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0]->GetName(), "5:ROSE    ") << "the designs already there stay readable";
}

// Both machines' records hold seven bits a direction: longer moves arrive as jumps leading to the same place.
TEST(FdrData, MovesLongerThanOneRecordReachTheirPlaceInBothFormats)
{
    const std::array<int, 100> needles = CBarFDR().Needles();
    // Seven bits reach 127 at most. The steps here are 295 and 140 to the right, then 840 to the
    // left with 910 in y, so three of the five moves have to be split; the last one needs at least
    // eight records.
    const std::vector<CExpandedPoint> points = {CExpandedPoint(0, {5, 0}), CExpandedPoint(4, {300, 0}),
        CExpandedPoint(0, {440, -10}), CExpandedPoint(4, {-400, 900}), CExpandedPoint(0, {-390, 905})};
    using Codec = std::vector<std::uint8_t> (*)(const std::vector<CExpandedPoint>&, const std::array<int, 100>&);
    using Decoder = std::vector<std::uint8_t> (*)(std::span<const std::uint8_t>);
    // Lambdas without captures convert to plain function pointers, which lets one loop drive both
    // formats.
    const struct {
        const char* name;
        Codec encode;
        Decoder decode;
    } formats[] = {
        {"FDR",
            [](const std::vector<CExpandedPoint>& p, const std::array<int, 100>& n) { return EncodeFdrDesign(p, n); },
            [](std::span<const std::uint8_t> d) { return DecodeFdrDesign(d); }},
        {"FMC",
            [](const std::vector<CExpandedPoint>& p, const std::array<int, 100>& n) { return EncodeFmcDesign(p, n); },
            [](std::span<const std::uint8_t> d) { return DecodeFmcDesign(d); }},
    };
    for (const auto& format : formats) {
        std::vector<CExpandedPoint> back;
        ASSERT_EQ(ReadExpStitches(format.decode(format.encode(points, needles)), back), ExpReadFault::None)
            << format.name;
        std::vector<IntPoint> stitched;
        // The points added by splitting carry another function code than 0, so filtering on 0
        // leaves just the real stitches, which must lie exactly where they began.
        for (const CExpandedPoint& point : back)
            if (point.GetFunctionCode() == 0)
                stitched.push_back(point.GetPoint());
        EXPECT_EQ(stitched, (std::vector<IntPoint>{{5, 0}, {440, -10}, {-390, 905}})) << format.name;
        EXPECT_GT(back.size(), points.size()) << format.name << ": long moves are cut into jumps";
    }
}

TEST(FdrData, RecordsAndNeedles)
{
    CBarFDR disk;
    const std::vector<CExpandedPoint> points = {CExpandedPoint(0, {5, -3}), CExpandedPoint(4, {-20, 10}),
        CExpandedPoint(1, {-20, 10}), CExpandedPoint(32, {-20, 10}), CExpandedPoint(0, {-15, 12})};
    // Each record is a control byte, then the y distance, then the x distance, both without sign.
    // 0x80 is the base, 0x40 marks a negative y and 0x20 a negative x. The jump from (5, -3) to
    // (-20, 10) moves by -25 and 13, so it becomes 0xA1, 13, 25, where the lowest bit stands for
    // the jump.
    const std::vector<std::uint8_t> data = EncodeFdrDesign(points, disk.Needles());
    ASSERT_EQ(data.size(), 256u + 15u);
    const std::vector<std::uint8_t> records(data.begin() + 256, data.end());
    EXPECT_EQ(records, (std::vector<std::uint8_t>{0xC0, 3, 5, 0xA1, 13, 25, 0x89, 0, 0, 0x86, 0, 0, 0x80, 2, 5}));
    EXPECT_EQ(data[0], '0');
    // The low byte comes first. The cast restores the sign: E7 FF joins to 65511 as an int and to
    // -25 as a 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(data[128] | data[129] << 8), -25);
    std::vector<CExpandedPoint> back;
    ASSERT_EQ(ReadExpStitches(DecodeFdrDesign(data), back), ExpReadFault::None);
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(back[i].GetFunctionCode(), points[i].GetFunctionCode()) << i;
        EXPECT_EQ(back[i].GetPoint(), points[i].GetPoint()) << i;
    }
    // The ninth colour change of the default table takes needle 2.
    std::vector<CExpandedPoint> changes(9, CExpandedPoint(1, {0, 0}));
    // The ninth record starts 8 * 3 = 24 bytes after the header. A colour change is 0x88 plus its
    // needle, here 0x8A; the single change in the records above gave 0x89 for needle 1.
    EXPECT_EQ(EncodeFdrDesign(changes, disk.Needles())[256 + 24], 0x88 + 2);
}

} // namespace
} // namespace corvantia
