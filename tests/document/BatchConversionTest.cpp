/*
 * Exercises the batch converters end to end: each test writes stitch files, colour lists or thread
 * charts into a scratch folder, runs a conversion and opens the native results again. One shared
 * sample design feeds most runs, so a result can be judged by its stitch count or by the threads
 * it sews. A recording progress object collects what a run reports and can also ask it to stop. In
 * these tests a run returns true even when some files could not be converted, and false when it
 * was cancelled.
 */
#include "DocumentFixtures.h"

#include "colors/Oru4Palette.h"
#include "document/BatchConversion.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

// Builds 30 zigzag stitches from x 0 to 290, a colour change, then 30 stitches back along y = 50
// from x 290 to 29. Either run alone stays at 30, so the tests' threshold of more than 50 points
// also shows that the part after the colour change survived.
std::unique_ptr<CDesign> StitchedDesign()
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 30; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 10.0, (i % 2) * 30.0));
    expanded->m_stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(290.0, 0.0));
    for (int i = 0; i < 30; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(290.0 - i * 9.0, 50.0));
    design->AddChild(std::move(expanded));
    return design;
}

/// Writes the stitched design into the folder under the name, in the format of the output code.
void WriteDesign(const fs::path& folder, const std::string& name, int code)
{
    COru4Doc document;
    document.InsertDesign(false, StitchedDesign());
    // A fatal assertion leaves only this helper, which therefore has to return void; the calling
    // test carries on and fails later on the missing file.
    ASSERT_TRUE(ExportConvertedDesign(document, (folder / name).string(), folder.string(), code, false, nullptr));
}

void WriteText(const fs::path& path, const std::string& text)
{
    // Binary mode keeps the line ends exactly as given, and the temporary stream closes at the end
    // of the statement, so the file is complete before a converter opens it.
    std::ofstream(path, std::ios::binary) << text;
}

/// Records what a run reports and asks to stop after a given number of files.
class RecordingProgress final : public CBatchProgress {
public:
    void CountConverted() override { ++converted; }
    void AddUnconverted(const std::string& name) override { unconverted.push_back(name); }
    void AddListError(const std::string& name) override { listErrors.push_back(name); }
    bool CancelRequested() const override
    {
        // Failed files count towards the limit as well as converted ones, while colour list errors
        // do not. With cancelAfter at 0 the run is not asked to stop.
        return cancelAfter > 0 && converted + int(unconverted.size()) >= cancelAfter;
    }

    int converted = 0;
    int cancelAfter = 0;
    std::vector<std::string> unconverted;
    std::vector<std::string> listErrors;
};

// Counts the expanded points of the first design. A file that does not load or holds no design
// gives -1, which fails the same greater-than check as a design with too few stitches.
int StitchCountOf(const fs::path& native)
{
    CZIVDesignDocument document;
    if (!document.LoadDesignFile(native) || document.GetDesignCount() == 0)
        return -1;
    std::vector<CExpandedPoint> stitches;
    document.GetDesign(0)->AppendStitches(stitches);
    return static_cast<int>(stitches.size());
}

TEST(BatchConversion, FolderOfStitchFilesBecomesNativeFilesThatOpenAgain)
{
    RegisterDocumentFixtures();
    ReplyingPrompts prompts(PromptAnswer::Yes);
    ScratchFolder source("batch-source");
    ScratchFolder destination("batch-destination");
    WriteDesign(source.Path(), "Rose.ziv", ExportCode::Tajima);
    WriteDesign(source.Path(), "Tulip.ziv", ExportCode::Tajima);
    WriteDesign(source.Path(), "Leaf.ziv", ExportCode::Expanded);
    // The extension fits but the content does not, so the file is taken up and reported instead of
    // being passed over.
    WriteText(source.Path() / "Broken.dst", "not a stitch file");

    RecordingProgress progress;
    const BatchRun run{source.Path(), destination.Path(), {}, ExportCode::Native};
    // Both passes read the same folder and add to the same progress object: two Tajima files plus
    // one expanded file make the 3 converted, and the broken file is listed once.
    EXPECT_TRUE(ConvertBatch(run, BatchInput::Tajima, "", false, progress));
    EXPECT_TRUE(ConvertBatch(run, BatchInput::Expanded, "", false, progress));

    EXPECT_EQ(progress.converted, 3);
    EXPECT_EQ(progress.unconverted, std::vector<std::string>{"Broken.dst"});
    for (const char* name : {"Rose.ziv", "Tulip.ziv", "Leaf.ziv"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(StitchCountOf(destination.Path() / name), 50);
    }
    EXPECT_FALSE(fs::exists(destination.Path() / "Broken.ziv"));
}

TEST(BatchConversion, ExtensionRulesPassFilesOverWithoutAnEntry)
{
    RegisterDocumentFixtures();
    ScratchFolder source("batch-rules");
    ScratchFolder destination("batch-rules-out");
    // Neither file holds a usable design, so what matters is whether its name is reported: a
    // listed name was taken up, an unlisted one was passed over by its extension.
    WriteText(source.Path() / "Rose.jef+", "x");
    WriteText(source.Path() / "Rose.jef", "x");

    RecordingProgress progress;
    EXPECT_TRUE(ConvertGnFiles({source.Path(), destination.Path(), {}, ExportCode::Native}, 9, progress));
    // Home formats need a bridge this system lacks: listed, while the longer extension is passed over.
    EXPECT_EQ(progress.unconverted, std::vector<std::string>{"Rose.jef"});

    RecordingProgress single;
    // Here the files are named one by one in the third member and the source folder stays empty. A
    // name without an extension and one with a foreign extension both leave no entry.
    EXPECT_TRUE(ConvertDstFiles({{}, destination.Path(), {source.Path() / "Rose"}, ExportCode::Native}, single));
    EXPECT_TRUE(ConvertDstFiles({{}, destination.Path(), {source.Path() / "Rose.jef+"}, ExportCode::Native}, single));
    EXPECT_EQ(single.converted, 0);
    EXPECT_TRUE(single.unconverted.empty());
}

TEST(BatchConversion, ColorListNamesTheDesignAndSetsPositionsUntilItsFault)
{
    RegisterDocumentFixtures();
    ReplyingPrompts prompts(PromptAnswer::Yes);
    ScratchFolder source("batch-dav");
    ScratchFolder destination("batch-dav-out");
    WriteDesign(source.Path(), "Rose.ziv", ExportCode::Condensed);
    // The design was requested as Rose.ziv, but the condensed export puts it in Rose.dav, and that
    // is the file the conversion below picks up.
    ASSERT_TRUE(fs::exists(source.Path() / "Rose.dav"));
    const fs::path chart = source.Path() / "Garden.clr";
    WriteText(chart, "# number, name, red, green, blue\n1001\tScarlet\t200\t10\t20\n1002\tMoss Green\t40\t120\t30\n");
    // The first line becomes the design's name. Scarlet has a position number and a trailing
    // space, Moss Green has neither, and both are still matched to the chart. The count of 3 is
    // one more than the names that follow; the list is reported, yet the design converts and keeps
    // the two threads already set.
    WriteText(source.Path() / "Rose.txt", "Rose Badge\nColors: 0\n  COLORS: 3\n1. Scarlet \nMoss Green\n");

    RecordingProgress progress;
    EXPECT_TRUE(ConvertDavFiles({source.Path(), destination.Path(), {}, ExportCode::Native}, chart.string(), progress));
    EXPECT_EQ(progress.converted, 1);
    EXPECT_EQ(progress.listErrors, std::vector<std::string>{"Rose.txt"});

    CZIVDesignDocument written;
    ASSERT_TRUE(written.LoadDesignFile(destination.Path() / "Rose.ziv"));
    const COru4Palette& palette = *written.GetProjectPalette();
    // Red sits in the lowest byte: 200 + 10 * 256 + 20 * 65536 = 1313480.
    EXPECT_EQ(palette.GetColorRGB(0), 200 | (10 << 8) | (20 << 16));
    EXPECT_EQ(palette.GetThreadNumber(1), 1002);
    EXPECT_EQ(palette.GetChartName(1), "Garden");
    EXPECT_EQ(written.GetDesign(0)->GetName(), "Rose Badge");
    // The stitches are sewn in the list's threads, not only the palette's.
    std::vector<std::int32_t> sewn;
    // The type test in the inner loop's condition skips colour changes before their colours are
    // read, so the first value collected belongs to a stitched object.
    for (const auto& child : written.GetDesign(0)->Children())
        for (int i = 0; child->ObjectType() != ObjectTypeCode::kColorChange && i < child->GetColorCount(); ++i)
            sewn.push_back(child->GetColorInfo(i)->m_nColor);
    ASSERT_FALSE(sewn.empty());
    EXPECT_EQ(sewn[0], 200 | (10 << 8) | (20 << 16));
}

// Packs red into the low byte, then green, then blue. Components must lie within 0 to 255, or they
// spill into their neighbours.
constexpr std::int32_t Rgb(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

// The nearest thread is the nearest as the eye sees it: a grey goes to the reddish thread, whose red lies farther
// from it in plain numbers than the bluish thread's blue but closer in L*u*v*.
TEST(BatchConversion, TheNearestThreadOfAChartIsTheNearestInLuvAndTheLaterOfTwoEqualOnes)
{
    std::istringstream lines("1\tLavender\t120\t120\t160\n2\tRose\t165\t120\t120\n3\tPearl\t200\t200\t200\n"
                             "4\tSilver\t200\t200\t200\n5\tSnow\t250\t250\t250\n");
    const CThreadChild chart = CThreadChild::Read(lines, "Garden");
    struct Case {
        std::int32_t colour;
        const char* thread;
    };
    // For grey 120 the bluish thread is 40 away in one component and the reddish one 45, so a
    // plain RGB distance would choose Lavender. Pearl and Silver are identical, which makes 200 an
    // exact tie and 201 a tie at a distance; the later entry wins both.
    for (const Case& c : {Case{Rgb(120, 120, 120), "Rose"}, Case{Rgb(200, 200, 200), "Silver"},
             Case{Rgb(201, 201, 201), "Silver"}, Case{Rgb(250, 250, 250), "Snow"}}) {
        SCOPED_TRACE(c.thread);
        const ChartThread* nearest = chart.FindNearestColor(c.colour);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->name, c.thread);
    }
    EXPECT_EQ(CThreadChild().FindNearestColor(Rgb(1, 2, 3)), nullptr);
}

// Native files converted with their colours mapped to a chart take the chart's nearest threads.
TEST(BatchConversion, MappedNativeFilesTakeTheNearestThreadsOfTheChart)
{
    RegisterDocumentFixtures();
    ReplyingPrompts prompts(PromptAnswer::Yes);
    ScratchFolder source("batch-mapped");
    ScratchFolder destination("batch-mapped-out");
    {
        COru4Doc document;
        auto design = std::make_unique<CDesign>(0);
        // The design sews the reddish colour first while the chart lists the bluish thread first,
        // so the checks below show that the colour table keeps the design's order.
        design->AddChild(Stitched(Rgb(160, 118, 118), {{0, 0}, {30, 0}, {30, 30}}));
        design->AddChild(Stitched(Rgb(118, 118, 150), {{60, 30}, {90, 30}}));
        document.InsertDesign(false, std::move(design));
        ASSERT_TRUE(document.SaveDesignFile(source.Path() / "Rose.ziv"));
    }
    const fs::path chart = source.Path() / "Garden.clr";
    WriteText(chart, "1\tLavender\t120\t120\t160\n2\tRose\t165\t120\t120\n");

    RecordingProgress progress;
    EXPECT_TRUE(
        ConvertZivFiles({source.Path(), destination.Path(), {}, ExportCode::Native}, chart.string(), true, progress));
    EXPECT_EQ(progress.converted, 1);
    CZIVDesignDocument written;
    ASSERT_TRUE(written.LoadDesignFile(destination.Path() / "Rose.ziv"));
    ASSERT_EQ(written.GetColorTableSize(), 2);
    EXPECT_EQ(written.ColorTable()[0].m_nColor, Rgb(165, 120, 120));
    EXPECT_EQ(written.ColorTable()[0].m_nCode, 2);
    EXPECT_EQ(written.ColorTable()[1].m_nColor, Rgb(120, 120, 160));
    EXPECT_EQ(written.ColorTable()[1].m_strName, "Lavender");
    COutlines& first = *written.GetDesign(0)->GetChild(0);
    EXPECT_EQ(first.GetColorInfo(0)->m_nColor, Rgb(165, 120, 120)) << "the objects sew the chart's threads";
}

TEST(BatchConversion, CancelEndsTheRunAfterTheFileInHand)
{
    RegisterDocumentFixtures();
    ReplyingPrompts prompts(PromptAnswer::Yes);
    ScratchFolder source("batch-cancel");
    ScratchFolder destination("batch-cancel-out");
    for (const char* name : {"A.ziv", "B.ziv", "C.ziv"})
        WriteDesign(source.Path(), name, ExportCode::Tajima);

    RecordingProgress progress;
    progress.cancelAfter = 1;
    EXPECT_FALSE(ConvertDstFiles({source.Path(), destination.Path(), {}, ExportCode::Native}, progress));
    EXPECT_EQ(progress.converted, 1);
    // Counts the files written without saying which of the three it was, since directory order is
    // not fixed.
    EXPECT_EQ(std::distance(fs::directory_iterator(destination.Path()), fs::directory_iterator()), 1);
}

TEST(BatchConversion, CondensedFolderGetsNativeFilesBesideItsSources)
{
    RegisterDocumentFixtures();
    ReplyingPrompts prompts(PromptAnswer::Yes);
    ScratchFolder source("batch-davtoziv");
    WriteDesign(source.Path(), "Rose.ziv", ExportCode::Condensed);
    WriteDesign(source.Path(), "Tulip.ziv", ExportCode::Condensed);
    WriteText(source.Path() / "Broken.dav", "nothing condensed here");

    RecordingProgress progress;
    // There is no separate destination: the native files land in the source folder, next to the
    // files they came from.
    EXPECT_TRUE(ConvertDavToZiv(source.Path(), "", progress));
    EXPECT_EQ(progress.converted, 2);
    EXPECT_EQ(progress.unconverted, std::vector<std::string>{"Broken.dav"});
    EXPECT_GT(StitchCountOf(source.Path() / "Rose.ziv"), 50);
    EXPECT_FALSE(fs::exists(source.Path() / "Broken.ziv"));
}

} // namespace
} // namespace corvantia::testing
