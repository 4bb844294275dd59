#pragma once

#include "formats/disks/FDisk.h"
#include "objects/DesignFixtures.h"
#include "objects/core/StitchFunctions.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Takes every free directory entry of a track for a part of another machine's design, as a disk written
/// elsewhere can hold them.
inline void FillFreeEntries(
    CFDisk& disk, int drive, int cylinder, std::uint8_t freeMark, const std::uint8_t (&entry)[32])
{
    for (int sector = 1; sector <= 16; ++sector) {
        std::array<std::uint8_t, 256> bytes{};
        ASSERT_EQ(disk.ReadSector(bytes.data(), drive, cylinder, sector, 0), 0);
        for (std::size_t at = 0; at < bytes.size(); at += 32)
            if (bytes[at] == freeMark)
                std::copy(std::begin(entry), std::end(entry), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        ASSERT_EQ(disk.WriteSector(bytes.data(), drive, cylinder, sector, 0), 0);
    }
}

/// Checks that the points end with the way back to the origin that the program's settings ask for by default:
/// after the design's last needle point, jumps of at most the connector stitch length that end at (0, 0). Answers
/// how many points come before the way back.
inline std::size_t ExpectTheWayBack(const std::vector<CExpandedPoint>& points, IntPoint lastNeedlePoint)
{
    const auto last = std::find_if(points.rbegin(), points.rend(),
        [](const CExpandedPoint& p) { return p.GetFunctionCode() != StitchFunction::Jump; });
    EXPECT_NE(last, points.rend());
    if (last == points.rend())
        return 0;
    EXPECT_EQ(last->GetPoint(), lastNeedlePoint);
    EXPECT_NE(last, points.rbegin()) << "no way back";
    IntPoint from = lastNeedlePoint;
    for (auto p = last.base(); p != points.end(); ++p) {
        const IntPoint to = p->GetPoint();
        EXPECT_LE(std::hypot(to.x - from.x, to.y - from.y), kDefaultConnectorStitchLength);
        from = to;
    }
    EXPECT_EQ(from, (IntPoint{0, 0}));
    return static_cast<std::size_t>(points.rend() - last);
}

/// The settings of a write that ends where the design ends, for counts of the design's own records.
inline CSaveParams WithoutTheWayBack()
{
    CSaveParams settings;
    settings.returnToOrigin = false;
    return settings;
}

/// A freshly formatted disk image in one drive of a disk object, a one-walk design to write, and the prompts
/// that the disk answers through.
template <typename Disk, int Drive, int InitialStitches = 30> class DiskImageFixture : public ::testing::Test {
public:
    static constexpr int kDrive = Drive;

protected:
    void SetUp() override
    {
        m_disk.InsertImage(kDrive, m_folder / "disk.img");
        ASSERT_EQ(m_disk.Format(kDrive), 0);
        Design(InitialStitches);
        SetCurrentPrompts(&m_prompts);
    }
    void TearDown() override { SetCurrentPrompts(nullptr); }

    /// One red walk of the given number of stitches, zigzagging 7 mm wide.
    virtual void Design(int stitches)
    {
        m_design = std::make_unique<CDesign>();
        auto walk = Stitched(kRed, {});
        for (int i = 0; i < stitches; ++i)
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 70.0, i % 100));
        m_design->AddChild(std::move(walk));
        m_disk.SetTargetDesigns({m_design.get()});
    }

    std::vector<CIXDirEntry*> List()
    {
        std::vector<CIXDirEntry*> entries;
        // Some layouts answer 0 for a good read, others the number of entries listed; an error is neither.
        const int status = m_disk.ReadDirectory(kDrive, entries);
        EXPECT_TRUE(status == 0 || status == static_cast<int>(entries.size()))
            << "the directory read answered " << status;
        return entries;
    }

    TempFolder m_folder;
    Disk m_disk;
    std::unique_ptr<CDesign> m_design;
    RecordingPrompts m_prompts;
};

} // namespace corvantia::testing
