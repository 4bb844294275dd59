/*
 * Writes letterings to design and machine files, reads them back and checks that text, placement,
 * stitches and group names survive. FontLettering supplies the same two-line lettering to most
 * tests, and LetteringsOf and OnlyLettering pick the letterings out of a project that was read.
 * The layout tests also look at the raw bytes, using the schema word of the project chunk to tell
 * one record layout from the other. The names test goes through a whole document, because there
 * saving itself changes the lettering's text and decides how many files are written.
 */
#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "formats/exp/ExpFile.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "lettering/vector/VectorLettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/serial/File.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace corvantia::testing {
namespace {

/// A lettering of two lines in an installed font, a colour change before its second line.
std::unique_ptr<CLettering> FontLettering(const CPrjDefaults& defaults)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    // Font, height and text are set between the two lock calls. Placing and stitching follow the
    // release, once the text has its final form.
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(150.0);
    // The text has six letters: the line break and the caret are not counted. The caret stands for
    // the one colour change and remains part of the text that is read back.
    lettering->SetText(u"Abc\n^Sew");
    lettering->LockLayout(false);
    lettering->PlaceAt(CPoint2D(300, -200));
    lettering->GenerateStitches(0);
    return lettering;
}

int CountOf(const StitchArray& stitches, int function)
{
    return static_cast<int>(std::count_if(stitches.begin(), stitches.end(),
        [function](const CExpandedPoint& stitch) { return stitch.GetFunctionCode() == function; }));
}

// Looks at the direct children of each design, in file order, so the tests can index the result by
// the order in which letterings were added. The pointers do not own anything and are valid only
// while the project lives.
std::vector<const CLettering*> LetteringsOf(const NativeProject& project)
{
    std::vector<const CLettering*> letterings;
    for (const auto& design : project.designs) {
        for (const auto& child : design->Children()) {
            if (const auto* lettering = dynamic_cast<const CLettering*>(child.get()))
                letterings.push_back(lettering);
        }
    }
    return letterings;
}

// Returns null unless there is exactly one design with exactly one child and that child is a
// lettering, so one null check in the caller covers a wrong count and a wrong type.
const CLettering* OnlyLettering(const NativeProject& project)
{
    if (project.designs.size() != 1 || project.designs[0]->Children().size() != 1)
        return nullptr;
    return dynamic_cast<const CLettering*>(project.designs[0]->Children()[0].get());
}

TEST(OlderLetteringFile, ADesignSavedForTheOlderVersionsKeepsItsLetteringWhereItWas)
{
    RegisterDocumentClasses();
    const CPrjDefaults defaults;
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    auto made = FontLettering(defaults);
    CRect2D before;
    ASSERT_TRUE(made->GetBoundingRect(before, 0));
    // The measurements are taken before the lettering moves into the design, since made is null
    // afterwards.
    const std::size_t stitches = made->Stitches().size();
    const int changes = CountOf(made->Stitches(), ExpandedFunction::ColorChange);
    const int trims = CountOf(made->Stitches(), ExpandedFunction::Trim);
    // Without this check a lettering that never had a colour change would pass the comparison
    // below with 0 on both sides.
    ASSERT_EQ(changes, 1);
    project.designs[0]->AddChild(std::move(made));

    // Each version is written from the same project, so a failure in one does not come from what
    // another read back.
    for (int version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        const std::vector<std::uint8_t> bytes = WriteNativeDesignFile(project, version, &defaults);
        // With the variable set, each file is also kept in that folder for viewing. Without it the
        // test writes nothing to disk.
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
            std::ofstream out(
                std::string(folder) + "/older-lettering-v" + std::to_string(version) + ".ziv", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        NativeProject read;
        std::string error;
        ASSERT_TRUE(ReadNativeDesignFile(bytes, read, &error)) << error;
        const CLettering* lettering = OnlyLettering(read);
        ASSERT_NE(lettering, nullptr);
        EXPECT_EQ(lettering->GetText(), u"Abc\n^Sew");
        EXPECT_EQ(lettering->CountLetters(true), 6);
        CRect2D after;
        // GetBoundingRect is not a const method, while the lettering found in the project is.
        ASSERT_TRUE(const_cast<CLettering*>(lettering)->GetBoundingRect(after, 0));
        // Each edge may move by up to one unit, so a shift of the whole lettering fails as surely
        // as a change of size.
        EXPECT_NEAR(after.left, before.left, 1.0);
        EXPECT_NEAR(after.right, before.right, 1.0);
        EXPECT_NEAR(after.top, before.top, 1.0);
        EXPECT_NEAR(after.bottom, before.bottom, 1.0);
        // The older versions sew a column entered inside it as pieces, with runs beneath the satin.
        EXPECT_NEAR(static_cast<double>(lettering->Stitches().size()), static_cast<double>(stitches), stitches * 0.15);
        // The total may differ by 15 percent, 850 to 1150 for 1000 stitches, but colour changes
        // and trims must match exactly.
        EXPECT_EQ(CountOf(lettering->Stitches(), ExpandedFunction::ColorChange), changes);
        EXPECT_EQ(CountOf(lettering->Stitches(), ExpandedFunction::Trim), trims);
    }
}

/// Letterings "AB" and "C" saved by a build that ended the lettering record with its letters, before group names
/// followed them under the same schema.
const std::filesystem::path kEarlierLetteringDesign
    = std::filesystem::path(CORVANTIA_TEST_DATA) / "document" / "earlier-lettering-records.ziv";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which ProjectSchemaOf turns into 0, so the schema check fails before anything is parsed.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The schema word of the project chunk, which the first chunk named "proj" carries after its header.
std::size_t ProjectSchemaOffset(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kProject[] = "proj";
    const auto at = std::search(bytes.begin(), bytes.end(), kProject, kProject + 4);
    // The header is the four letters and four more bytes, so a name found at 12 gives 20. A match
    // gives at least 8, which leaves 0 free to mean that there is no such chunk. The search length
    // of 4 keeps the literal's closing zero out.
    return at == bytes.end() ? 0 : static_cast<std::size_t>(at - bytes.begin()) + 8;
}

std::uint32_t ProjectSchemaOf(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t schema = 0;
    // Copied byte by byte because the offset need not be aligned for a 32-bit read. Without a
    // project chunk the result stays 0.
    if (const std::size_t at = ProjectSchemaOffset(bytes); at > 0)
        std::memcpy(&schema, bytes.data() + at, sizeof schema);
    return schema;
}

TEST(LetteringRecordLayout, LetteringsSavedBeforeGroupNamesOpenAndSaveInTheNewLayout)
{
    RegisterDocumentClasses();
    const std::vector<std::uint8_t> earlier = ReadBytes(kEarlierLetteringDesign);
    ASSERT_EQ(ProjectSchemaOf(earlier), 5u);
    NativeProject opened;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(earlier, opened, &error)) << error;
    const auto letterings = LetteringsOf(opened);
    ASSERT_EQ(letterings.size(), 2u);
    EXPECT_EQ(letterings[0]->GetText(), u"AB");
    EXPECT_EQ(letterings[1]->GetText(), u"C");
    for (const CLettering* lettering : letterings) {
        // Records without group names must open with the names switched off and the list empty,
        // not with values taken from the bytes that follow.
        EXPECT_EQ(lettering->GetGroupNames().Enable, 0);
        EXPECT_TRUE(lettering->GetGroupNames().AvailableNames.empty());
        EXPECT_GT(lettering->Stitches().size(), 100u);
    }

    const CPrjDefaults defaults;
    // Writing with version -1 moves the project from schema 5 to 6. Reading that file and writing
    // it once more must give the same bytes.
    const std::vector<std::uint8_t> saved = WriteNativeDesignFile(opened, -1, &defaults);
    EXPECT_EQ(ProjectSchemaOf(saved), 6u);
    NativeProject reopened;
    ASSERT_TRUE(ReadNativeDesignFile(saved, reopened, &error)) << error;
    ASSERT_EQ(LetteringsOf(reopened).size(), 2u);
    EXPECT_EQ(WriteNativeDesignFile(reopened, -1, &defaults), saved);
}

TEST(LetteringRecordLayout, GroupNamesStayWithTheirLetteringInBothLayoutsThatKeepThem)
{
    RegisterDocumentClasses();
    const CPrjDefaults defaults;
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    auto lettering = FontLettering(defaults);
    CGroupNamesParams names;
    names.Enable = 1;
    names.AvailableNames = {"Ann", "Bob Lee"};
    names.SelectedNames = {"Bob Lee"};
    lettering->SetGroupNames(names);
    project.designs[0]->AddChild(std::move(lettering));
    // A second lettering without names follows the first. If the reader took too many or too few
    // bytes for the names, this one would be misread.
    project.designs[0]->AddChild(FontLettering(defaults));
    std::vector<std::uint8_t> bytes = WriteNativeDesignFile(project, -1, &defaults);

    // The builds that first kept group names wrote them under the project schema before this one.
    std::vector<std::uint8_t> firstWithNames = bytes;
    const std::uint32_t schemaBefore = 5;
    ASSERT_EQ(ProjectSchemaOf(firstWithNames), 6u);
    // Only the schema word changes from 6 to 5; the names stay in the bytes. The reader therefore
    // has to find them under schema 5 too, where the earlier records have none.
    std::memcpy(firstWithNames.data() + ProjectSchemaOffset(firstWithNames), &schemaBefore, sizeof schemaBefore);
    for (const auto* file : {&bytes, &firstWithNames}) {
        SCOPED_TRACE(ProjectSchemaOf(*file));
        NativeProject read;
        std::string error;
        ASSERT_TRUE(ReadNativeDesignFile(*file, read, &error)) << error;
        const auto letterings = LetteringsOf(read);
        ASSERT_EQ(letterings.size(), 2u);
        EXPECT_EQ(letterings[0]->GetGroupNames().AvailableNames, names.AvailableNames);
        EXPECT_EQ(letterings[0]->GetGroupNames().SelectedNames, names.SelectedNames);
        EXPECT_EQ(letterings[1]->GetGroupNames().Enable, 0);
        EXPECT_EQ(letterings[1]->GetText(), u"Abc\n^Sew");
    }
}

/// A machine file of a design with a names lettering sews the design once for each chosen name.
TEST(LetteringNamesOutput, EachNameGoesToAFileOfItsOwnOrFollowsTheLastAfterAColourChange)
{
    RegisterDocumentClasses();
    TempFolder folder;
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto lettering = FontLettering(document.GetPrjDefaults());
    CGroupNamesParams names;
    names.Enable = 1;
    names.NameOutputMode = 1;
    names.AvailableNames = {"Ann Lee", "Bob", "Jo_Ann Cole"};
    // All three names are chosen, so the first save must give three files and the second one file
    // with three sewings.
    names.SelectedNames = names.AvailableNames;
    names.OutputType = CGroupNamesParams::kSeparateFiles;
    lettering->SetGroupNames(names);
    design->AddChild(std::move(lettering));
    document.InsertDesign(false, std::move(design));
    const CLettering* kept = document.FindActiveLettering();
    ASSERT_NE(kept, nullptr);

    ASSERT_TRUE(document.SaveExpFile(folder.Path() / "Team.exp"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Team.exp")) << "every name went to a file of its own";
    std::vector<std::size_t> counts;
    // Each file name is a two-digit number followed by the first word of the entry, so "Jo_Ann
    // Cole" becomes "03Jo Ann".
    for (const char* file : {"01Ann.exp", "02Bob.exp", "03Jo Ann.exp"}) {
        SCOPED_TRACE(file);
        std::vector<CExpandedPoint> read;
        ASSERT_TRUE(ReadExpFile(folder.Path() / file, read));
        // The original text had a colour change, but each name replaces that text, so a single
        // name sews without one.
        EXPECT_EQ(CountOf(read, ExpandedFunction::ColorChange), 0);
        counts.push_back(read.size());
    }
    EXPECT_NE(counts[0], counts[1]) << "each file sews its own name";
    // Saving leaves the last name sewn as the text of the document's own lettering.
    EXPECT_EQ(kept->GetText(), u"Jo Ann") << "the first word is the name, its underscore a blank";

    names.OutputType = CGroupNamesParams::kDesignNameRepeat;
    // The lettering is given the names again because changing the local copy alone would not reach
    // it.
    document.FindActiveLettering()->SetGroupNames(names);
    ASSERT_TRUE(document.SaveExpFile(folder.Path() / "Repeat.exp"));
    std::vector<CExpandedPoint> repeated;
    ASSERT_TRUE(ReadExpFile(folder.Path() / "Repeat.exp", repeated));
    // Three names in one file have two gaps between them, and each gap is one colour change.
    EXPECT_EQ(CountOf(repeated, ExpandedFunction::ColorChange), 2);
    if (const char* target = std::getenv("CORVANTIA_RENDER_DIR"))
        std::filesystem::copy_file(folder.Path() / "Repeat.exp", std::filesystem::path(target) / "names-repeat.exp",
            std::filesystem::copy_options::overwrite_existing);
}

TEST(VectorLetteringFile, VectorTextReopensWithItsLetteringAndSavesToTheSameBytes)
{
    RegisterDocumentClasses();
    const CPrjDefaults defaults;
    auto text = std::make_unique<CVectorLettering>(nullptr, &defaults);
    text->SetFillColor(0x00FF00);
    // The text object owns this lettering, so it is set up through a reference and moves into the
    // design along with its owner.
    CLettering& inner = *text->Lettering();
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    inner.LockLayout(true);
    inner.SetAlphabet(font, false);
    inner.SetText(u"Hi");
    inner.LockLayout(false);
    inner.GenerateStitches(0);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    project.designs[0]->AddChild(std::move(text));
    const std::vector<std::uint8_t> saved = WriteNativeDesignFile(project, -1, &defaults);
    NativeProject read;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(saved, read, &error)) << error;
    ASSERT_EQ(read.designs.size(), 1u);
    ASSERT_EQ(read.designs[0]->GetChildCount(), 1);
    const auto* reopened = dynamic_cast<const CVectorLettering*>(read.designs[0]->GetChild(0));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->Lettering(), nullptr);
    EXPECT_EQ(reopened->Lettering()->GetText(), u"Hi");
    EXPECT_EQ(reopened->GetFillColor(), 0x00FF00);
    // Equal bytes also cover what the checks above do not name, such as the font.
    EXPECT_EQ(WriteNativeDesignFile(read, -1, &defaults), saved);
}

} // namespace
} // namespace corvantia::testing
