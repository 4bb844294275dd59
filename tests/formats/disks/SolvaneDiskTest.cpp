/*
 * Checks CSolvane from the label of a fresh disk down to the bytes of an encoded design and the
 * condensed records read back from it. Points() or Design() sets the target design, WriteDesign
 * stores it under a four-digit number, and ReadBack() turns a listed entry into short texts that
 * can be compared in one step. Designs occupy unbroken runs of sectors on either side of the
 * directory track, which is what the free counts and the full-disk test rest on. Encoding and
 * decoding are also tested directly, without a disk.
 */
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/dav/CondensedFile.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/condensed/EmbData.h"

#include "DiskImageFixture.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// The function code of a jump, used beside the named ExpandedFunction values in the point lists
// below.
constexpr int kJump = 4;

class SolvaneDiskTest : public testing::DiskImageFixture<CSolvane, 0> {
protected:
    /// The condensed records of a listed design, as "function x y" or "F n" for function records.
    std::vector<std::string> ReadBack(const CIXDirEntry& entry)
    {
        std::vector<std::uint8_t> expanded, condensed;
        // EXPECT is used since the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, entry, false), 0);
        EXPECT_TRUE(expanded.empty());
        return Describe(condensed);
    }

    // Gives one text for each record: the bytes 0x87, 9 become "F 9", and a stitch at (170, 7)
    // becomes "1 170 7".
    static std::vector<std::string> Describe(const std::vector<std::uint8_t>& condensed)
    {
        std::vector<std::string> out;
        for (const auto& record : ReadDavBytes(condensed)) {
            const auto& bytes = record->GetBytes();
            // The first byte decides the kind of record. It has to be tested before the cast
            // below, which takes what remains as a point.
            if (bytes[0] == 0x87) {
                out.push_back("F " + std::to_string(bytes[1]));
                continue;
            }
            const auto& point = static_cast<const CCondensedPoint&>(*record);
            // Just the low three bits of the function are shown; higher bits do not take part in
            // the comparison.
            out.push_back(std::to_string(point.GetFunction() & 0x07) + " " + std::to_string(point.GetX()) + " "
                + std::to_string(point.GetY()));
        }
        return out;
    }

    // Replaces the target design by one walk with exactly these points. The assignment to m_design
    // destroys the former design, so the disk must be given the new pointer before the next write.
    void Points(std::initializer_list<CExpandedPoint> points)
    {
        m_design = std::make_unique<CDesign>();
        auto walk = testing::Stitched(testing::kRed, {});
        walk->m_stitches.assign(points.begin(), points.end());
        m_design->AddChild(std::move(walk));
        m_disk.SetTargetDesigns({m_design.get()});
    }
};

TEST_F(SolvaneDiskTest, AFreshDiskIsDetectedAndEmpty)
{
    EXPECT_EQ(m_disk.DetectFormat(kDrive), DiskStatus::Detected);
    EXPECT_TRUE(List().empty());
    // Of the 2560 sectors, the 16 of the directory track are never free.
    EXPECT_EQ(m_disk.CountFree(), 2560 - 16);

    std::uint8_t label[256];
    ASSERT_EQ(m_disk.ReadSector(label, kDrive, 39, 16, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(label + 160), 4), "VAR5");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(label + 168), 8).substr(2, 1), "/");
    // Byte 176 brings the sum of the four letters to zero modulo 256: V, A, R and 5 add up to 286,
    // which leaves 30, so the byte has to be 226.
    EXPECT_EQ(static_cast<std::uint8_t>(label[160] + label[161] + label[162] + label[163] + label[176]), 0);
    unsigned sum = 0;
    for (int i = 160; i <= 177; ++i)
        sum += label[i];
    // The wider sum includes byte 176 and both ends of the range, and must also vanish modulo 256.
    EXPECT_EQ(sum % 256, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(label + 178), 16), "VARNO IND       ");
    EXPECT_EQ(label[255], 0xFF);

    CSolvane other;
    other.InsertImage(3, m_folder / "blank.img");
    EXPECT_EQ(other.DetectFormat(3), DiskStatus::NoDiskette);
}

TEST_F(SolvaneDiskTest, StitchesJumpsAndColourChangesAsBytes)
{
    Points({{ExpandedFunction::Stitch, {0, 0}}, {ExpandedFunction::Stitch, {255, 10}}, {kJump, {100, 20}},
        {kJump, {300, 40}}, {ExpandedFunction::Stitch, {300, 50}}, {ExpandedFunction::ColorChange, {300, 50}},
        {ExpandedFunction::Stitch, {310, 60}}});
    // The four heights are passed in directly here instead of coming from a profile.
    const std::vector<std::uint8_t> bytes
        = EncodeSolvaneDesign({m_design.get()}, {10, 20, 30, 600}, testing::WithoutTheWayBack());
    ASSERT_GT(bytes.size(), CSolvane::kHeaderSize);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[31], 0x00);
    EXPECT_EQ(bytes[42] | bytes[43] << 8, 1143);
    // The largest x of the design, that of the last stitch.
    EXPECT_EQ(bytes[38] | bytes[39] << 8, 310) << "right";
    EXPECT_EQ(bytes[48] | bytes[49] << 8, (bytes[40] | bytes[41] << 8) - (bytes[44] | bytes[45] << 8)) << "height";
    // Heights are scaled by 50 / 256 in whole numbers: 600 gives 30000 / 256 = 117, and the 20
    // below gives 1000 / 256 = 3.
    EXPECT_EQ(bytes[46], 600 * 50 / 256 % 256) << "largest";
    EXPECT_EQ(bytes[53], 20 * 50 / 256) << "smaller";
    const std::vector<std::uint8_t> data(bytes.begin() + CSolvane::kHeaderSize, bytes.end());
    // The stitch filter splits the 25.5 mm stitch with jumps at (85, 3) and (170, 7); a run of jumps is one
    // needle-up marker (0x01 0xFF) to the last of them, and the needle goes down again (0x50 0xFF) before the next
    // stitch. So the design's own two jumps are kept only as their end (300, 40). 255 never reaches the disk as
    // 0xFF; the colour change is 0x10 0xFF and the end 0xFF 0xFF.
    const std::vector<std::uint8_t> expected
        = {0x50, 0xFF, 0, 0, 0, 0, 0x01, 0xFF, 170, 0, 7, 0, 0x50, 0xFF, 0xFE, 0, 10, 0, 0x01, 0xFF, 0x2C, 1, 40, 0,
            0x50, 0xFF, 0x2C, 1, 50, 0, 0x2C, 1, 50, 0, 0x10, 0xFF, 0x50, 0xFF, 0x36, 1, 60, 0, 0xFF, 0xFF};
    // A point is x, then y, each with its low byte first: 300 is 0x012C and so 2C 01. The colour
    // change first writes its own position, which is why (300, 50) stands there twice, and the
    // needle goes down again after it.
    EXPECT_EQ(data, expected);
}

TEST_F(SolvaneDiskTest, DesignsAreWrittenListedReadAndDeleted)
{
    Points({{ExpandedFunction::Stitch, {0, 0}}, {ExpandedFunction::Stitch, {255, 10}}, {kJump, {300, 40}},
        {ExpandedFunction::Stitch, {300, 50}}, {ExpandedFunction::ColorChange, {300, 50}},
        {ExpandedFunction::Stitch, {310, 60}}});
    for (const char* name : {"1001", "1500", "1999"})
        ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, name, false), 0) << name;
    std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->GetName(), "1001");
    EXPECT_EQ(entries[2]->GetName(), "1999");
    // The position is the number less 1000.
    EXPECT_EQ(entries[2]->GetPosition(), 999);
    EXPECT_EQ(entries[1]->GetSize(), 256);
    EXPECT_TRUE(entries[1]->HasWideCoordinates());

    // Needle up (9) to the end of each run of jumps and down (10) again: the filter's split of the long first
    // stitch, the design's own jumps, and at the end the way back to the origin; then the colour change (45) and
    // the end (15).
    const std::vector<std::string> expected = {"1 0 0", "F 9", "1 170 7", "F 10", "1 170 7", "1 254 10", "F 9",
        "1 300 40", "F 10", "1 300 40", "1 300 50", "1 300 50", "F 45", "1 310 60", "F 9", "1 0 0", "F 15", "F 15"};
    // Reading repeats the end of a jump run after the needle goes down, so "1 170 7" stands on
    // both sides of "F 10" although the disk data hold the point once.
    EXPECT_EQ(ReadBack(*entries[1]), expected);

    ASSERT_EQ(m_disk.DeleteDesign(kDrive, *entries[1]), 0);
    entries = List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->GetName(), "1999");
    // Deleting the middle design must leave the sectors of the last one as they were.
    EXPECT_EQ(ReadBack(*entries[1]), expected);
    EXPECT_EQ(m_disk.CountFree(), 2560 - 16 - 2);
}

TEST_F(SolvaneDiskTest, ReplacingFreesTheOldRunFirst)
{
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "1001", false), 0);
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, "1001", false), 0);
    const std::vector<CIXDirEntry*> entries = List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetPosition(), 1);
    ASSERT_FALSE(m_prompts.Messages().empty());
    EXPECT_EQ(m_prompts.Messages().back().text, "File already exists.  Replace it?");
    // One sector is in use after two writes; an old run left behind would bring the count down to
    // 2542.
    EXPECT_EQ(m_disk.CountFree(), 2560 - 16 - 1);
}

TEST_F(SolvaneDiskTest, BadNamesAndAFullDisk)
{
    // Valid numbers run from 1001 to 1999. The first two lie just outside, and a trailing letter
    // or a sign also spoils a name.
    for (const char* bad : {"1000", "2000", "abc", "1001a", "", "-1500"})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;
    EXPECT_EQ(DiskStatusText(DiskStatus::InvalidName), "Filename is invalid for this disk type.");

    // 250 sectors each: four designs fit before the directory track and five after it; no run spans it.
    Design(250 * 64 - 20);
    // At four bytes a stitch, 15980 stitches take 63920 of the 64000 bytes in 250 sectors, which
    // leaves 80 for the header and the markers.
    int written = 0;
    int status = 0;
    while ((status = m_disk.WriteDesign(kDrive, 0, std::to_string(1001 + written), false)) == 0)
        ++written;
    EXPECT_EQ(status, DiskStatus::DiskFull);
    EXPECT_EQ(DiskStatusText(status), "Not enough space on diskette");
    EXPECT_EQ(written, 9);
    // 248 sectors stay free before the directory track and 46 after it. Together that is 294, more
    // than a tenth design needs, but neither gap holds 250 in one run.
    EXPECT_EQ(m_disk.CountFree(), (1248 - 4 * 250) + (2560 - 1264 - 5 * 250));

    // 16384 stitches of four bytes fill 256 sectors before the header is counted, and one byte can
    // say 255 at most.
    Design(256 * 64);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "1900", false), DiskStatus::DiskFull) << "longer than a length byte";
}

TEST_F(SolvaneDiskTest, HeightsComeFromTheProfile)
{
    SettingsProfile profile;
    SolvaneHeights{1, 2, 3, 4}.Save(profile);
    // Saved heights are picked up when the disk object is built with the profile; without one it
    // keeps the defaults.
    EXPECT_EQ(CSolvane(&profile).Heights(), (SolvaneHeights{1, 2, 3, 4}));
    EXPECT_EQ(CSolvane().Heights(), SolvaneHeights{});
}

TEST(SolvaneDecoding, BadOrCutDataKeepWhatWasRead)
{
    std::vector<std::uint8_t> bytes(CSolvane::kHeaderSize, 0);
    // Two points with the marker 33 0xFF between them, closed by 0x07 0xFF, a marker the decoder
    // does not accept.
    bytes.insert(bytes.end(), {0x50, 0xFF, 5, 0, 6, 0, 33, 0xFF, 7, 0, 8, 0, 0x07, 0xFF});
    std::vector<std::uint8_t> condensed;
    EXPECT_FALSE(DecodeSolvaneDesign(bytes, condensed, true));
    // Removes the two bytes of the refused marker, so the data now simply stop after the second
    // point.
    bytes.resize(bytes.size() - 2);
    std::vector<std::uint8_t> cut;
    EXPECT_TRUE(DecodeSolvaneDesign(bytes, cut, true));
    EXPECT_EQ(condensed, cut) << "a file cut short ends as if its end marker followed";
    EXPECT_EQ(ReadDavBytes(cut).size(), 4u);
    std::vector<std::uint8_t> none;
    EXPECT_TRUE(DecodeSolvaneDesign({}, none, false));
    // Even empty input gives a small condensed result of ten bytes and counts as success.
    EXPECT_EQ(none.size(), 10u);
}

} // namespace
} // namespace corvantia
