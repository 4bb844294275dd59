#pragma once

#include "designdb/DDatabase.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/TextCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvantia::testing {

/// A home of its own for each test: the design database lives in its data folder, and messages are recorded.
class DesignDatabaseTest : public ::testing::Test {
protected:
    DesignDatabaseTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data")
    {
        SetCurrentHost(&m_host);
        SetCurrentPrompts(&m_prompts);
        ShutDownBrakka();
        StartBrakka();
    }
    ~DesignDatabaseTest() override
    {
        ShutDownBrakka();
        StartBrakka();
        SetCurrentPrompts(nullptr);
        SetCurrentHost(nullptr);
    }

    /// A design file of a run of stitches over width by height design units, saved by its extension.
    std::filesystem::path WriteDesign(const std::string& name, double width = 200.0, double height = 100.0)
    {
        CZIVDesignDocument document;
        auto design = std::make_unique<CDesign>(0);
        auto run = std::make_unique<CExpStitch>();
        constexpr int kSteps = 10;
        for (int i = 0; i <= kSteps; ++i)
            run->m_stitches.emplace_back(
                ExpandedFunction::Stitch, CPoint2D(width * i / kSteps, (i % 2) ? height : 0.0));
        design->AddChild(std::move(run));
        document.InsertDesign(false, std::move(design));
        const std::filesystem::path path = m_folder / name;
        const bool written = path.extension() == ".ziv" ? document.SaveDesignFile(path) : document.WriteDstFile(path);
        EXPECT_TRUE(written) << path;
        return path;
    }

    std::filesystem::path DatabaseFile() const { return m_folder / "data" / "designdb" / CDDatabase::kFileName; }

    static std::u16string Wide(const std::filesystem::path& path) { return Utf8ToUtf16(path.string()); }

    TempFolder m_folder;
    WindowlessHost m_host;
    RecordingPrompts m_prompts;
};

} // namespace corvantia::testing
