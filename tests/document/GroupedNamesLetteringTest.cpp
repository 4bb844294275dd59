/*
 * Checks that a lettering which sews one name after another gives the same machine files whether
 * it stands at the top of a design or inside groups. TeamDesign nests the lettering to a given
 * depth between two runs, WrittenFiles saves that design and reads the bytes back, and the test
 * compares each depth with depth 0. The ungrouped result is the reference, so no fixed bytes are
 * stored here.
 */
#include "DocumentFixtures.h"

#include "document/Oru4Doc.h"
#include "formats/exp/ExpFile.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "styles/LetteringParams.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

const std::vector<std::string> kNames{"Ann", "Bob", "Cy"};
// With separate files, each name's file is called by its two-digit place in the chosen list, from
// 01, followed by the name; these entries must stay in step with kNames.
const char* const kNameFiles[] = {"01Ann.exp", "02Bob.exp", "03Cy.exp"};

/// A lettering in an installed font whose text each chosen name replaces.
std::unique_ptr<CLettering> NamesLettering(const CPrjDefaults& defaults, int outputType)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(150.0);
    lettering->SetText(u"Name");
    lettering->LockLayout(false);
    lettering->PlaceAt(CPoint2D(300, -200));
    CGroupNamesParams names;
    names.Enable = 1;
    names.AvailableNames = kNames;
    names.SelectedNames = kNames;
    names.OutputType = outputType;
    lettering->SetGroupNames(names);
    lettering->GenerateStitches(0);
    return lettering;
}

/// A red run, the names lettering `depth` groups deep, and a blue run after it.
std::unique_ptr<CDesign> TeamDesign(const CPrjDefaults& defaults, int depth, int outputType)
{
    // Held as the base type so that the loop can put a group in the place of the lettering. Depth
    // 0 leaves the lettering itself, and depth 2 gives a group in a group.
    std::unique_ptr<COutlines> inner = NamesLettering(defaults, outputType);
    for (int level = 0; level < depth; ++level) {
        auto group = std::make_unique<CDesign>();
        group->AddChild(std::move(inner));
        inner = std::move(group);
    }
    auto design = std::make_unique<CDesign>(0);
    // The runs before and after the names make the order of sewing part of the comparison.
    design->AddChild(Stitched(kRed, {{0, 0}, {0, 40}, {40, 40}, {40, 0}}));
    design->AddChild(std::move(inner));
    design->AddChild(Stitched(kBlue, {{0, -400}, {40, -400}, {40, -440}}));
    return design;
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers have
// to check for emptiness before trusting that two results are equal.
std::vector<char> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes the design as a machine file in the output kind and answers the bytes of every file written.
std::vector<std::vector<char>> WrittenFiles(int depth, int outputType, const std::filesystem::path& folder)
{
    // The lettering is built with this document's defaults, so the document is created first and
    // outlives the design put into it.
    COru4Doc document;
    document.InsertDesign(false, TeamDesign(document.GetPrjDefaults(), depth, outputType));
    std::filesystem::create_directories(folder);
    std::vector<std::vector<char>> files;
    // A failed save answers no files at all, which the test catches for the reference before
    // comparing.
    if (!document.SaveExpFile(folder / "Team.exp"))
        return files;
    if (outputType != CGroupNamesParams::kSeparateFiles) {
        files.push_back(Bytes(folder / "Team.exp"));
        return files;
    }
    // The path given to the save is only a starting point for this kind: the files read back carry
    // the names' own file names.
    for (const char* name : kNameFiles)
        files.push_back(Bytes(folder / name));
    return files;
}

/// Each file of a names run drawn as a picture, for looking at.
void RenderNameFiles(const std::filesystem::path& folder, const std::string& label)
{
    // Without this environment variable nothing is drawn, so ordinary runs skip the pictures.
    const char* target = std::getenv("CORVANTIA_RENDER_DIR");
    if (!target)
        return;
    for (const char* name : kNameFiles) {
        // The picture is made from the file read back in, not from the design, so it shows what
        // was really written, for example "top-01Ann.exp.png".
        COru4Doc reader;
        if (reader.ImportFile(folder / name))
            reader.SaveDesignImage(std::filesystem::path(target) / (label + "-" + name + ".png"));
    }
}

TEST(GroupedNamesLettering, ANamesLetteringInsideGroupsIsWrittenAsAtTheTopOfTheDesign)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    const int kinds[] = {CGroupNamesParams::kSeparateFiles, CGroupNamesParams::kDesignNameRepeat,
        CGroupNamesParams::kNamesOnly, CGroupNamesParams::kDesignOnly};
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        const std::filesystem::path top = folder.Path() / ("top" + std::to_string(kind));
        const std::vector<std::vector<char>> expected = WrittenFiles(0, kind, top);
        ASSERT_FALSE(expected.empty());
        // Without this, files missing from both sides would compare equal as empty vectors.
        for (const std::vector<char>& file : expected)
            EXPECT_FALSE(file.empty());
        if (kind == CGroupNamesParams::kSeparateFiles) {
            EXPECT_NE(expected[0], expected[1]) << "each file sews its own name";
            EXPECT_NE(expected[1], expected[2]);
            RenderNameFiles(top, "top");
        }
        for (const int depth : {1, 2}) {
            SCOPED_TRACE(depth);
            // Each kind and depth has its own folder, so a file left by another pass cannot stand
            // in for one that was not written.
            const std::filesystem::path grouped
                = folder.Path() / ("group" + std::to_string(kind)) / std::to_string(depth);
            // Compares the number of files as well as their bytes: three for separate files, one
            // for the other kinds.
            EXPECT_EQ(WrittenFiles(depth, kind, grouped), expected);
            if (kind == CGroupNamesParams::kSeparateFiles)
                RenderNameFiles(grouped, "depth" + std::to_string(depth));
        }
    }
}

} // namespace
} // namespace corvantia::testing
