/*
 * Writes designs to stitch, vector and picture files and reads them back through the document,
 * checking what survives and how the document changes. For stitch files, a flat list of needle
 * points and colour change positions is taken from the design before and after, so the comparison
 * does not depend on how an import splits the design into objects. Other tests feed short
 * hand-made files to check how runs, trims and jumps become objects. A successful import must be a
 * single undo step, and a failed one must leave no trace.
 */
#include "DocumentFixtures.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace corvantia::testing {
namespace {

/// Machine files keep whole tenths of a millimetre.
constexpr double kFileResolution = 1.0;

/// Two runs of stitches with a colour change between them.
std::unique_ptr<CDesign> ExpandedDesign()
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    // The points sit at x = 0 to 290 with y switching between 0 and 25. The colour change is put
    // at (140, 0), the position of the fifteenth point, so the needle does not move for it.
    for (int i = 0; i < 30; ++i) {
        if (i == 15)
            expanded->m_stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(140.0, 0.0));
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 10.0, (i % 2) * 25.0));
    }
    design->AddChild(std::move(expanded));
    return design;
}

int ColorChangesOf(CDesign& design)
{
    std::vector<CExpandedPoint> stitches;
    design.AppendStitches(stitches);
    return static_cast<int>(std::count_if(stitches.begin(), stitches.end(),
        [](const CExpandedPoint& stitch) { return stitch.GetFunction() == ExpandedFunction::ColorChange; }));
}

/// The design's needle points in sewing order, with the number of points sewn before each colour change.
struct SewnPoints {
    std::vector<CPoint2D> points;
    std::vector<std::size_t> colourChangesAfter;
};

// Other functions, such as jumps and trims, are skipped, so a format that adds some still compares
// equal. For ExpandedDesign the result is 30 points and one colour change after 15.
SewnPoints SewnPointsOf(CDesign& design)
{
    std::vector<CExpandedPoint> stitches;
    design.AppendStitches(stitches);
    SewnPoints sewn;
    for (const CExpandedPoint& stitch : stitches) {
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            sewn.points.push_back(stitch.GetPoint2D());
        else if (stitch.GetFunction() == ExpandedFunction::ColorChange)
            sewn.colourChangesAfter.push_back(sewn.points.size());
    }
    return sewn;
}

TEST(ImportExport, StitchFilesComeBackAsANewDesignInOneUndoStep)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("stitchfiles");
    COru4Doc source;
    source.InsertDesign(false, ExpandedDesign());
    const int stitches = source.GetDesign(0)->GetStitchCount();
    // Extensions in mixed case check that the format is chosen without regard to case.
    for (const char* name : {"Out.exp", "Out.DST", "Out.ziv", "Out.fdr", "Out.FMC", "Out.zsk"}) {
        SCOPED_TRACE(name);
        const auto path = folder.Path() / name;
        ASSERT_TRUE(source.ExportDesignFile(path));
        COru4Doc target;
        // The target already holds a design, so the import has to add a second one and not replace
        // the first.
        target.InsertDesign(false, DesignOfEveryKind());
        ASSERT_TRUE(target.ImportFile(path));
        ASSERT_EQ(target.GetDesignCount(), 2);
        // Only a lower bound, since reading a file may add stitches of other functions. The exact
        // check is the one on needle points below.
        EXPECT_GE(target.GetDesign(1)->GetStitchCount(), stitches);
        EXPECT_EQ(ColorChangesOf(*target.GetDesign(1)), 1);
        // Every needle point comes back where it was sewn, and the thread changes after the same point.
        const SewnPoints sent = SewnPointsOf(*source.GetDesign(0));
        const SewnPoints back = SewnPointsOf(*target.GetDesign(1));
        ASSERT_EQ(back.points.size(), sent.points.size());
        for (std::size_t i = 0; i < sent.points.size(); ++i)
            EXPECT_LE(back.points[i].Distance(sent.points[i]), kFileResolution) << i;
        EXPECT_EQ(back.colourChangesAfter, sent.colourChangesAfter);
        EXPECT_EQ(target.GetCurrentDesign(), target.GetDesign(1));
        target.Undo();
        EXPECT_EQ(target.GetDesignCount(), 1);
    }
}

// A machine file comes in as design objects: a run of stitches between two functions is one expanded-stitch
// object, each trim and colour change an object of its own, and the runs after a change take the next colour.
TEST(ImportExport, AStitchFileBecomesObjectsBetweenItsTrimsAndColourChanges)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("stitchobjects");
    // Built from a list of characters because the data holds zero bytes, which would cut a plain
    // string literal short.
    const std::string bytes = {10, 0, 10, 0, '\x80', '\x80', 7, 0, 10, 0, '\x80', 1, 0, 0, 0, 10, 0, 10};
    const auto path = folder.Path() / "Runs.exp";
    std::ofstream(path, std::ios::binary) << bytes;
    COru4Doc document;
    ASSERT_TRUE(document.ImportFile(path));
    // An import adds its design at the end, so the last one is taken.
    CDesign& design = *document.GetDesign(document.GetDesignCount() - 1);
    struct Expected {
        int type;
        int stitches;
        int colour;
    };
    // Both runs before the colour change have colour 0, since a trim does not advance it; the run
    // after the change has colour 1. For the trim and the colour change only the type is compared,
    // as the loop skips the rest.
    const Expected expected[] = {{ObjectTypeCode::kExpandedStitches, 2, 0}, {ObjectTypeCode::kTrim, 0, 0},
        {ObjectTypeCode::kExpandedStitches, 1, 0}, {ObjectTypeCode::kColorChange, 0, -1},
        {ObjectTypeCode::kExpandedStitches, 2, 1}};
    ASSERT_EQ(design.GetChildCount(), static_cast<int>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        COutlines& object = *design.Children()[i];
        EXPECT_EQ(object.ObjectType(), expected[i].type);
        if (expected[i].type != ObjectTypeCode::kExpandedStitches)
            continue;
        EXPECT_EQ(static_cast<CExpStitch&>(object).m_stitches.size(), static_cast<std::size_t>(expected[i].stitches));
        EXPECT_EQ(object.GetColorInfo(0)->m_nColorIndex, expected[i].colour);
    }
}

// An expanded file read into the document cuts every run of jumps between two stitches with a trim once the run
// is as long as "Options"/"JumpsForTrim" asks (3 when unset, 0 to keep the file as it is).
TEST(ImportExport, AnExpandedFileTakesATrimBeforeALongRunOfJumps)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("jumpsfortrim");
    CurrentHostScope scope(folder.Path());
    WindowlessHost& host = scope.Host();
    struct Case {
        int setting; // -1: not in the profile
        int jumps;
        int trims;
    };
    // The two cases without a setting must come first: the profile is shared by all cases, and a
    // value once written stays there. With the default of 3, three jumps get a trim and two do
    // not; 0 turns trims off, and a setting of 2 trims a run of two.
    const Case cases[] = {{-1, 3, 1}, {-1, 2, 0}, {0, 3, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.jumps));
        if (c.setting >= 0)
            host.Profile().WriteInt("Options", "JumpsForTrim", c.setting);
        // The file is one stitch, then one group of four bytes for each jump, then a closing
        // stitch, so the run of jumps lies between two stitches.
        std::string bytes = {10, 0};
        for (int i = 0; i < c.jumps; ++i)
            bytes += std::string{'\x80', '\x04', 100, 0};
        bytes += std::string{10, 5};
        const auto path = folder.Path() / "Jumps.exp";
        std::ofstream(path, std::ios::binary) << bytes;
        COru4Doc document;
        ASSERT_TRUE(document.ImportFile(path));
        std::vector<CExpandedPoint> stitches;
        document.GetDesign(document.GetDesignCount() - 1)->AppendStitches(stitches);
        std::vector<int> functions;
        for (const CExpandedPoint& stitch : stitches)
            functions.push_back(stitch.GetFunction());
        // The trim goes before the run and the jumps themselves stay. The first case gives a
        // stitch, a trim, three jumps and a stitch; inserting zero trims adds nothing.
        std::vector<int> expected = {ExpandedFunction::Stitch};
        expected.insert(expected.end(), c.trims, ExpandedFunction::Trim);
        expected.insert(expected.end(), c.jumps, 4);
        expected.push_back(ExpandedFunction::Stitch);
        EXPECT_EQ(functions, expected);
    }
}

TEST(ImportExport, AFailedImportLeavesTheDocumentUnchanged)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("badimport");
    std::ofstream(folder.Path() / "Broken.ziv") << "no design in here";
    std::ofstream(folder.Path() / "Broken.exp") << "\x80";
    std::ofstream(folder.Path() / "Notes.txt") << "text";
    for (const char* name : {"Broken.fdr", "Broken.fmc", "Design.pes"})
        std::ofstream(folder.Path() / name) << "no stitches";
    // ZSK data of no stitches: the lead, then the end record.
    std::ofstream(folder.Path() / "Broken.zsk", std::ios::binary) << std::string("\0\0\0\0\xF1", 5);
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // Inserting a design may mark the document as modified, so the flag is cleared here. The check
    // at the end then speaks for the failed imports alone.
    document.SetModifiedFlag(false);
    const auto before = Snapshot(document);
    for (const char* name : {"Broken.ziv", "Broken.exp", "Notes.txt", "Missing.dst", "Broken.fdr", "Broken.fmc",
             "Broken.zsk", "Missing.fdr", "Missing.fmc", "Missing.zsk", "Design.pes", ""}) {
        SCOPED_TRACE(name);
        // The empty name is passed as an empty path, because joining it to the folder would name
        // the folder itself. The Missing files are never created.
        EXPECT_FALSE(document.ImportFile(*name ? folder.Path() / name : std::filesystem::path()));
        EXPECT_EQ(Snapshot(document), before);
    }
    // Neither the failed imports nor the InsertDesign call above may leave an undo step.
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.ExportDesignFile(folder.Path() / "Out.xyz"));
}

TEST(ImportExport, TheDesignRendersToAPicture)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    // A document without designs has nothing to draw, so saving a picture must report failure.
    EXPECT_FALSE(document.SaveDesignImage(std::filesystem::temp_directory_path() / "corvantia-empty.png"));
    document.InsertDesign(false, DesignOfEveryKind());
    const auto path = std::filesystem::path(::testing::TempDir()) / "document-design.png";
    ASSERT_TRUE(document.ExportDesignFile(path));
    // A rough check that something was drawn; the picture itself is not compared. Its path is
    // printed so that it can be opened and looked at.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Vector artwork comes in as a vector layer of its own and goes out as an SVG drawing of the design's outlines,
// which reads back where it was drawn.
TEST(ImportExport, AnSvgDrawingComesBackAsAVectorLayer)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("svgfiles");
    COru4Doc source;
    source.InsertDesign(false, DesignOfEveryKind());
    // The second name asks for the compressed form of SVG, again with the extension in upper case.
    for (const char* name : {"Out.svg", "Out.SVGZ"}) {
        SCOPED_TRACE(name);
        const auto path = folder.Path() / name;
        ASSERT_TRUE(source.ExportDesignFile(path));
        // Copies the drawing out for viewing when the variable is set. The folder it names must
        // exist, or copy_file throws and the test fails.
        if (const char* render = std::getenv("CORVANTIA_RENDER_DIR"))
            std::filesystem::copy_file(
                path, std::filesystem::path(render) / name, std::filesystem::copy_options::overwrite_existing);
        // This target starts empty, unlike the one for stitch files, so the import gives the only
        // design and one undo brings the count back to 0.
        COru4Doc target;
        ASSERT_TRUE(target.ImportFile(path));
        ASSERT_EQ(target.GetDesignCount(), 1);
        EXPECT_EQ(target.GetDesign(0)->GetDesignType(), DesignType::Vector);
        EXPECT_GT(target.GetDesign(0)->GetChildCount(), 0);
        target.Undo();
        EXPECT_EQ(target.GetDesignCount(), 0);
    }
    // A well-formed drawing without any shapes is refused, so an import never leaves an empty
    // vector layer behind.
    const auto empty = folder.Path() / "Empty.svg";
    std::ofstream(empty) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    COru4Doc target;
    EXPECT_FALSE(target.ImportFile(empty));
    EXPECT_EQ(target.GetDesignCount(), 0);
}

} // namespace
} // namespace corvantia::testing
