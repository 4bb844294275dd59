#pragma once

#include "objects/DesignFixtures.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// A freshly formatted disk image in one drive of a disk object, a one-walk design to write, and the prompts
/// that the disk answers through.
template <typename Disk, int Drive> class DiskImageFixture : public ::testing::Test {
protected:
    static constexpr int kDrive = Drive;

    void SetUp() override
    {
        m_disk.InsertImage(kDrive, m_folder / "disk.img");
        ASSERT_EQ(m_disk.Format(kDrive), 0);
        Design(30);
        SetCurrentPrompts(&m_prompts);
    }
    void TearDown() override { SetCurrentPrompts(nullptr); }

    /// One red walk of the given number of stitches, zigzagging 7 mm wide.
    void Design(int stitches)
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
        EXPECT_GE(m_disk.ReadDirectory(kDrive, entries), 0);
        return entries;
    }

    TempFolder m_folder;
    Disk m_disk;
    std::unique_ptr<CDesign> m_design;
    RecordingPrompts m_prompts;
};

} // namespace corvantia::testing
