/*
 * Runs the batch conversion that applies a fabric style to a folder of native designs, and checks
 * the files it writes and the progress it reports. The fixture redirects XDG_DATA_HOME to a
 * temporary folder before it saves the style, then fills a source folder with designs and one
 * unreadable file. RecordingProgress collects the reports and can ask the run to stop. The results
 * are judged by loading the written files again.
 */
#include "DocumentFixtures.h"

#include "document/StyleConversion.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Keeps what the conversion reports, and asks it to stop once it has seen a number of files.
class RecordingProgress final : public CBatchProgress {
public:
    void CountConverted() override { ++converted; }
    void ShowConverting(const std::string& name) override { shown.push_back(name); }
    void AddUnconverted(const std::string& name) override { failed.push_back(name); }
    void AddListError(const std::string&) override { }
    bool CancelRequested() const override
    {
        // Converted and failed files both count, so a stop after 1 takes effect whichever kind
        // comes first. With stopAfter at 0 the run is never asked to stop.
        return stopAfter > 0 && converted + static_cast<int>(failed.size()) >= stopAfter;
    }

    int converted = 0;
    int stopAfter = 0;
    std::vector<std::string> shown;
    std::vector<std::string> failed;
};

std::unique_ptr<CDesign> ColumnDesign()
{
    auto design = std::make_unique<CDesign>(0);
    auto column = std::make_unique<CColumn2>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(600, 0)})
        column->Rail1Points().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 80), CPoint2D(600, 80)})
        column->Rail2Points().Append(p, PointKind::Corner);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    design->AddChild(std::move(column));
    return design;
}

/// The user's data folder in a temporary folder, with a fabric style "Denim" in it, and a source folder of designs.
class StyleConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may no longer be valid afterwards. An unset variable is kept as nullopt, so that
        // TearDown can unset it again instead of leaving it empty.
        const char* old = std::getenv("XDG_DATA_HOME");
        m_kept = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (m_root.Path() / "data").c_str(), 1);
        // Saved only after the variable points to the temporary folder; otherwise the style would
        // land in the real data folder of whoever runs the tests.
        CStyleDefaults style;
        style.SaveFabricStyle("Denim");

        fs::create_directories(source);
        COru4Doc document;
        document.InsertDesign(false, ColumnDesign());
        // The three names cover a plain extension, one in capitals and a longer one that merely
        // starts like the native extension.
        for (const char* name : {"Cap.ziv", "Rose.ZIV", "Kept.zivx"})
            ASSERT_TRUE(document.SaveToPath(source / name, true));
        std::ofstream(source / "Broken.ziv") << "not a design";
    }
    void TearDown() override
    {
        if (m_kept)
            ::setenv("XDG_DATA_HOME", m_kept->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    static std::string FabricOfFirstObject(const fs::path& file)
    {
        // A file that does not load or holds no object gives a text that is no style name, so a
        // comparison with a style fails visibly instead of reading a missing object.
        CZIVDesignDocument document;
        if (!document.LoadDesignFile(file) || document.Designs().empty() || document.Designs()[0]->Children().empty())
            return "(unreadable)";
        return document.Designs()[0]->Children()[0]->Style().FabricStyleName;
    }

    // Must stay declared ahead of source and destination: members are initialised in the order of
    // declaration, and both paths are built from this folder.
    TempFolder m_root;
    fs::path source = m_root.Path() / "in";
    fs::path destination = m_root.Path() / "out";

private:
    std::optional<std::string> m_kept;
};

TEST_F(StyleConversion, EveryNativeFileIsRestyledAndWrittenAndOneThatCannotBeReadIsListed)
{
    // The count includes Kept.zivx and Broken.ziv, but the run converts only two files, so it can
    // be higher than the number of files reported.
    EXPECT_EQ(CountNativeDesignFiles(source), 4) << "the count is of what the mask matches";
    RecordingProgress progress;
    EXPECT_TRUE(ConvertZivWithStyle(source, destination, ExportCode::Native, "Denim", progress));
    EXPECT_EQ(progress.converted, 2);
    EXPECT_EQ(progress.failed, std::vector<std::string>{"Broken.ziv"});
    EXPECT_FALSE(fs::exists(destination / "Kept.zivx"));
    EXPECT_FALSE(fs::exists(destination / "Broken.ziv"));
    // Rose.ZIV comes out as Rose.ziv: the output gets the extension of the target format, not that
    // of the source.
    for (const char* written : {"Cap.ziv", "Rose.ziv"}) {
        SCOPED_TRACE(written);
        EXPECT_EQ(FabricOfFirstObject(destination / written), "Denim");
    }
    EXPECT_NE(FabricOfFirstObject(source / "Cap.ziv"), "Denim") << "the source is left as it was";
}

TEST_F(StyleConversion, AStyleThatDoesNotLoadConvertsTheDesignsAsTheyAre)
{
    RecordingProgress progress;
    // No style named "None" was saved. The run still succeeds and writes the designs, only without
    // restyling them.
    EXPECT_TRUE(ConvertZivWithStyle(source, destination, ExportCode::Tajima, "None", progress));
    EXPECT_EQ(progress.converted, 2);
    EXPECT_TRUE(fs::exists(destination / "Cap.dst"));
    RecordingProgress native;
    ASSERT_TRUE(ConvertZivWithStyle(source, destination, ExportCode::Native, "", native));
    EXPECT_EQ(FabricOfFirstObject(destination / "Cap.ziv"), FabricOfFirstObject(source / "Cap.ziv"));
}

TEST_F(StyleConversion, TheRunStopsAfterTheFileDuringWhichItWasCancelled)
{
    RecordingProgress progress;
    progress.stopAfter = 1;
    EXPECT_FALSE(ConvertZivWithStyle(source, destination, ExportCode::Native, "Denim", progress));
    // The sum is checked, not which file it was, because the order in which a folder is read is
    // not fixed.
    EXPECT_EQ(progress.converted + progress.failed.size(), 1U);
    // A name is shown only for a file that gets converted. If the broken file comes first, both
    // sides are 0.
    EXPECT_EQ(progress.shown.size(), progress.converted);
}

TEST_F(StyleConversion, AFillIsSewnWithTheStylesDensity)
{
    constexpr double kStyleDensity = 7.0;
    CStyleDefaults style;
    // Both fill settings get the same density, so the expected value does not depend on which of
    // them the conversion takes for this fill.
    style.Params.MainFill.Density = kStyleDensity;
    style.Params.AutoFill2.Density = kStyleDensity;
    style.SaveFabricStyle("Felt");
    const fs::path fills = m_root.Path() / "fills";
    fs::create_directories(fills);
    {
        // The block ends the document before the conversion starts, so the run has only the saved
        // file to work from.
        auto design = std::make_unique<CDesign>(0);
        auto fill = std::make_unique<COutlineGroup>(nullptr);
        fill->AddFillOutline({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
        fill->CalcWireframeAt({}, 4);
        fill->GenerateStitches(1);
        design->AddChild(std::move(fill));
        COru4Doc document;
        document.InsertDesign(false, std::move(design));
        ASSERT_TRUE(document.SaveToPath(fills / "Patch.ziv", true));
    }
    RecordingProgress progress;
    ASSERT_TRUE(ConvertZivWithStyle(fills, destination, ExportCode::Native, "Felt", progress));
    ASSERT_EQ(progress.converted, 1);

    CZIVDesignDocument converted;
    ASSERT_TRUE(converted.LoadDesignFile(destination / "Patch.ziv"));
    const auto* fill = dynamic_cast<const COutlineGroup*>(converted.Designs()[0]->Children()[0].get());
    ASSERT_NE(fill, nullptr);
    // The density has gone through the style file and the design file by now and must come back
    // without rounding.
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.Density, kStyleDensity);
}

} // namespace
} // namespace corvantia::testing
