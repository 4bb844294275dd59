#include "formats/disks/zsk/ZskDisk.h"
#include "formats/exp/ExpFile.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "DiskImageFixture.h"

#include <gtest/gtest.h>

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
            for (int i = 0; i < stitches; ++i)
                walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 50.0, i % 90));
            m_design->AddChild(std::move(walk));
        }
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
        EXPECT_EQ(points.size(), 81u) << "two walks and the colour change between them";
        EXPECT_EQ(points.back().GetPoint(), (IntPoint{50, 39}));
    }
    EXPECT_EQ(m_disk.GetNeedleSequence(), (std::vector<std::uint8_t>{1, 1}));
}

TEST_F(ZskDiskTest, BadNamesFullDirectoryAndFullDisk)
{
    for (const char* bad : {"0", "1000", "A1", ""})
        EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, bad, false), DiskStatus::InvalidName) << bad;
    EXPECT_TRUE(CZSK::IsValidName("12:"));

    Design(1);
    int written = 0;
    int status = 0;
    while ((status = m_disk.WriteDesign(kDrive, 0, std::to_string(written + 1), false)) == 0)
        ++written;
    EXPECT_EQ(status, DiskStatus::DirectoryFull);
    EXPECT_EQ(written, 46);

    ASSERT_EQ(m_disk.Format(kDrive), 0);
    Design(120000);
    EXPECT_EQ(m_disk.WriteDesign(kDrive, 0, "7", false), DiskStatus::DiskFull);
}

TEST_F(ZskDiskTest, FilesAtAnyPath)
{
    const auto path = m_folder / "zsk-design.z00";
    ASSERT_EQ(m_disk.WriteDesign(kDrive, 0, path.string(), true), 1);
    CIXDirEntry entry(path.string(), 0, 0, 0);
    std::vector<std::uint8_t> expanded, condensed;
    ASSERT_EQ(m_disk.ReadDesign(kDrive, expanded, condensed, entry, true), 0);
    std::vector<CExpandedPoint> points;
    ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
    EXPECT_EQ(points.size(), 81u);
}

} // namespace
} // namespace corvantia
