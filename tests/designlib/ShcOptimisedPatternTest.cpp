/*
 * Runs a lace motif through the stitch optimiser and checks that its last stitch stays where it
 * was. The motif is written as a pattern file whose bytes fill g_input; shcOpt pulls five-byte
 * records from there and pushes its results into g_output. The callbacks take no context argument,
 * so the buffers they share are globals and have to be reset before each run. The output becomes a
 * second pattern file, and both files are read back, compared and drawn. Each pattern needs its
 * needle side file in place before it is read.
 */
#include "designlib/shc/NeedleExpansion.h"
#include "designlib/shc/ShcPatternFile.h"

#include "colors/Oru4Palette.h"
#include "document/DesignImage.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "support/TempFolder.h"
#include "tools/shcoptimiser/ShcOpti.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace corvantia::designlib {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The pattern's records, handed to the optimiser and taken back through its callbacks.
Bytes g_input;
std::size_t g_next = 0;
Bytes g_output;

// Returns 0 with a record and 1 once fewer than five bytes remain, so a partial record at the end
// is not handed over. Both values are stored high byte first: 0x01, 0x2C gives 300.
std::int16_t ReadRecord(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    if (g_next + 5 > g_input.size())
        return 1;
    const std::uint8_t* r = g_input.data() + g_next;
    *code = r[0];
    *first = static_cast<std::uint16_t>((r[1] << 8) | r[2]);
    *second = static_cast<std::uint16_t>((r[3] << 8) | r[4]);
    g_next += 5;
    return 0;
}

// Uses the same layout as ReadRecord. The casts keep the low eight bits, so a value of 0xFFEC goes
// out as 0xFF, 0xEC.
std::int16_t WriteRecord(std::uint16_t code, std::uint16_t first, std::uint16_t second)
{
    g_output.insert(g_output.end(),
        {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
            static_cast<std::uint8_t>(second >> 8), static_cast<std::uint8_t>(second)});
    return 0;
}

// Reports a single needle, number 1, whatever table is asked for. This has to agree with the side
// files of the test and with FirstNeedleBores.
std::int16_t OneNeedleTable(std::uint16_t, std::int16_t* count, std::int16_t* first)
{
    *count = 1;
    *first = 1;
    return 0;
}

std::int16_t FirstNeedleBores(std::uint16_t, std::uint16_t needle)
{
    return needle == 1;
}

// Puts one byte into each 16-bit unit and stops after 199 of them. The cast to unsigned char keeps
// bytes above 127 from being sign-extended.
void SetPath(std::uint16_t* field, const std::filesystem::path& path)
{
    const std::string text = path.string();
    for (std::size_t i = 0; i < text.size() && i < 199; ++i)
        field[i] = static_cast<unsigned char>(text[i]);
}

/// A lace motif: two satin columns joined by a move, and a row of bores across the second.
std::unique_ptr<CDesign> LaceMotif()
{
    auto design = std::make_unique<CDesign>();
    auto stitches = std::make_unique<CExpStitch>();
    auto& points = stitches->m_stitches;
    points.emplace_back(4, CPoint2D(0, 0));
    // Odd stitches lie 3 further on, so x runs 0, 9, 12, 21 and so on while y swings between 0 and
    // 60. The column ends at (357, 60).
    for (int i = 0; i < 60; ++i)
        points.emplace_back(0, CPoint2D(i * 6.0 + (i % 2) * 3.0, i % 2 ? 60.0 : 0.0));
    points.emplace_back(4, CPoint2D(400, 150));
    for (int i = 0; i < 60; ++i)
        points.emplace_back(0, CPoint2D(400 + (i % 2 ? 50.0 : 0.0), 150 + i * 6.0));
    design->AddChild(std::move(stitches));
    // The bores lie at y 200, 270, 340 and 410, midway between the second column's edges at x 400
    // and 450.
    for (int i = 0; i < 4; ++i) {
        auto borer = std::make_unique<CBorer>();
        borer->SetCenter(425, 200 + i * 70.0);
        design->AddChild(std::move(borer));
    }
    auto tail = std::make_unique<CExpStitch>();
    tail->m_stitches.emplace_back(0, CPoint2D(425, 520));
    tail->m_stitches.emplace_back(0, CPoint2D(300, 540));
    design->AddChild(std::move(tail));
    return design;
}

std::vector<std::unique_ptr<CDesign>> ReadPattern(const std::filesystem::path& path)
{
    CBelrodSHCFile file;
    std::vector<std::unique_ptr<CDesign>> groups;
    std::vector<int> colours;
    EXPECT_TRUE(file.Load(path));
    EXPECT_TRUE(file.Read(groups, colours));
    return groups;
}

// Each later object overwrites the result, so the last one in group order wins. Borers are passed
// over because their own points are not sewn stitches of the motif.
CPoint2D LastStitch(const std::vector<std::unique_ptr<CDesign>>& groups)
{
    CPoint2D last;
    for (const auto& group : groups)
        for (const auto& child : group->Children())
            if (!child->Stitches().empty() && !dynamic_cast<const CBorer*>(child.get()))
                last = child->Stitches().back().GetPoint2D();
    return last;
}

// The ASSERT_TRUE leaves only this helper, so a missing picture is recorded as a failure while the
// calling test carries on.
void Picture(const std::vector<std::unique_ptr<CDesign>>& groups, const char* name)
{
    const auto picture = RenderDesignPicture(groups, COru4Palette(), 500);
    ASSERT_TRUE(picture);
    const auto png = std::filesystem::path(::testing::TempDir()) / name;
    if (WritePng(*picture, png).empty())
        std::printf("picture: %s\n", png.c_str());
}

TEST(ShcOptimisedPattern, EveryPassOfTheOptimiserKeepsTheDesignWhereItWas)
{
    TempFolder folder;
    const auto before = folder / "LACE.PAT";
    const auto after = folder / "LACEOPT.PAT";
    const auto motif = LaceMotif();
    ASSERT_TRUE(CBelrodSHCFile().Write({motif.get()}, before));
    // One needle, so that the pictures show the motif once.
    Bytes side(128, 0);
    // Record 1 starts at byte 128: a count of 1, high byte first, then a mask byte whose lowest
    // bit selects needle 1.
    side.insert(side.end(), {0, 1, 1});
    side.resize(256, 0);
    // Writing the pattern also wrote a default side file, so this replacement has to come after
    // Write.
    WriteBytes(NeedleFilePath(before), side);
    WriteBytes(NeedleFilePath(after), side);
    std::ofstream(folder / "lock.txt") << "4 2\n-4 2\n4 2\n";

    g_input = ReadBytes(before);
    g_next = 0;
    g_output.clear();
    ShcOptContext* context = nullptr;
    ASSERT_EQ(shcOptGetDefaultContext(&context), 0);
    context->readRecord = ReadRecord;
    context->writeRecord = WriteRecord;
    context->getBorerTable = OneNeedleTable;
    context->hasBorer = FirstNeedleBores;
    context->options = 0x3F;
    context->ruleAOn = context->ruleBOn = 1;
    context->lockInOn = 1;
    context->lockOutPatternOn = 1;
    SetPath(context->lockInFile, folder / "lock.txt");
    SetPath(context->lockOutFile, folder / "lock.txt");
    const int result = shcOpt(context);
    // Released before the result is asserted, since a failing ASSERT_EQ would leave the test and
    // skip the release.
    shcOptReleaseContext(context);
    ASSERT_EQ(result, 0);
    ASSERT_GT(g_output.size(), g_input.size()) << "lock blocks and thread feeds were added";
    WriteBytes(after, g_output);

    const auto original = ReadPattern(before);
    const auto optimised = ReadPattern(after);
    const CPoint2D end = LastStitch(original);
    // Records hold relative moves, so a distance lost or added anywhere shifts all that follows
    // and shows at the final stitch, (300, 540).
    EXPECT_DOUBLE_EQ(LastStitch(optimised).x, end.x);
    EXPECT_DOUBLE_EQ(LastStitch(optimised).y, end.y);
    Picture(original, "lace-before.png");
    Picture(optimised, "lace-after.png");
}

} // namespace
} // namespace corvantia::designlib
