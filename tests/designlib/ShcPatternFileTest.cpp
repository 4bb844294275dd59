/*
 * Checks the pattern writer byte by byte. Each test builds groups in memory, writes them to a
 * temporary folder and compares the five-byte records after the ten-byte header with expected
 * ones. Groups that carry no block markers are wrapped in a design block and followed by a default
 * arrangement, while groups with their own markers are written as they stand. Positions become
 * moves relative to the last written point, so the expected numbers depend on the order of the
 * objects and on which of them are skipped.
 */
#include "designlib/shc/ShcPatternFile.h"

#include "designlib/DesignFormats.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace corvantia::designlib {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// A file that cannot be opened gives an empty vector, so a missing file shows up as a failed
// comparison and not as an exception.
Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// The records of a pattern file after its two header records.
std::vector<Bytes> Records(const Bytes& file)
{
    // Starts at byte 10, behind the header, and drops an incomplete record at the end. A file of
    // 50 bytes gives (50 - 10) / 5 = 8 records.
    std::vector<Bytes> records;
    for (std::size_t at = 10; at + 5 <= file.size(); at += 5)
        records.emplace_back(
            file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 5));
    return records;
}

// What the writer adds when the groups bring no arrangement: start of arrangement 1 (0x86), one
// repeat (0x82), a call of block 1 (0x84), and an end record (0x81) for the repeat and for the
// arrangement.
const std::vector<Bytes> kDefaultArrangement
    = {{0x86, 0, 0, 0, 1}, {0x82, 0, 1, 0, 0}, {0x84, 0, 0, 0, 1}, {0x81, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0}};

// Each pair is a function code and an absolute position; turning positions into moves is left to
// the writer under test.
std::unique_ptr<CExpStitch> Points(std::initializer_list<std::pair<int, CPoint2D>> points)
{
    auto run = std::make_unique<CExpStitch>();
    for (const auto& [function, position] : points)
        run->m_stitches.emplace_back(function, position);
    return run;
}

TEST(ShcPatternFile, NoGroupsGiveTheDefaultBlockAndArrangementWithTheDefaultNeedleFile)
{
    TempFolder folder;
    const auto path = folder / "EMPTY.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({}, path));
    const Bytes file = ReadBytes(path);
    // 10 header bytes, 3 records for the empty block and 5 for the arrangement: 10 + 15 + 25 = 50.
    ASSERT_EQ(file.size(), 50u);
    EXPECT_EQ(
        Bytes(file.begin(), file.begin() + 10), (Bytes{0xFF, 0xFF, 0x00, 0xA7, 0xE5, 0xFD, 0x05, 0xF5, 0xE1, 0x00}));
    std::vector<Bytes> expected = {{0x85, 0, 0, 0, 1}, {0xFE, 0, 1, 0, 1}, {0x81, 0, 0, 0, 0}};
    expected.insert(expected.end(), kDefaultArrangement.begin(), kDefaultArrangement.end());
    EXPECT_EQ(Records(file), expected);

    // The second resize fills only the new bytes, so record 0 stays zero and record 1 is 0x01
    // throughout. Read as a needle record, that is a count of 0x0101 = 257 with the lowest bit of
    // each mask byte set: needles 1, 9, 17 and so on up to 257, which makes 33.
    Bytes needles(128, 0x00);
    needles.resize(256, 0x01);
    EXPECT_EQ(ReadBytes(folder / "EMPTY.npf"), needles);
}

TEST(ShcPatternFile, TheMachineTakesNamesOfAtMostEightCharactersBeforeTheExtension)
{
    TempFolder folder;
    struct Case {
        const char* name;
        bool written;
    };
    // The limit counts characters, not bytes: the accepted name with umlauts has eight characters
    // but takes more bytes in UTF-8. A name without an extension is accepted at a greater length.
    for (const Case& c : {Case{"NINECHARS.pat", false}, Case{"EIGHTCHR.pat", true}, Case{"no-extension-at-all", true},
             Case{"Übergröß.pat", true}, Case{"Übergröße.pat", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CBelrodSHCFile().Write({}, folder / c.name), c.written);
        EXPECT_EQ(std::filesystem::exists(folder / c.name), c.written);
        // Even a refused name leaves its side file behind, because that file is written before the
        // pattern is attempted.
        EXPECT_TRUE(std::filesystem::exists(NeedleFilePath(folder / c.name))) << "the side file comes first";
        EXPECT_EQ(CBelrodSHCFile().Load(folder / c.name), c.written) << "and the file reads back";
    }
}

TEST(ShcPatternFile, StitchesBecomeMovesFromTheLastWrittenPointAndOtherFunctionsAreLeftOut)
{
    TempFolder folder;
    CDesign group;
    // Function codes 0, 4, 16 and 128 each give a record; 1 and 32 give none and do not move the
    // reference point. The jump to (-9.5, 20) is therefore measured from (11, 20) and not from
    // (500, 500).
    group.AddChild(
        Points({{0, {10.5, 20.4}}, {1, {500, 500}}, {4, {-9.5, 20}}, {16, {0, 0}}, {128, {3, 4}}, {32, {7, 7}}}));
    group.AddChild(std::make_unique<CColorChange>());
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(103, 4);
    group.AddChild(std::move(borer));
    auto comment = std::make_unique<CComment>();
    comment->SetCode(4);
    comment->SetArgument(-2);
    group.AddChild(std::move(comment));
    auto needle = std::make_unique<CNeedlePosition>();
    needle->m_nWord = 2;
    needle->m_nByte = 5;
    group.AddChild(std::move(needle));
    auto pragma = std::make_unique<CPragma>();
    pragma->SetValue(0x12);
    group.AddChild(std::move(pragma));
    // Written only into a block of its own or the arrangement, never as a design block marker here.
    auto scale = std::make_unique<CScale>();
    scale->m_nX = 20000;
    scale->m_nY = 10000;
    group.AddChild(std::move(scale));

    const auto path = folder / "RUN.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({&group}, path));
    // Positions are rounded first and then subtracted: -9.5 becomes -9, so the jump is -9 - 11 =
    // -20, or 0xFFEC, and the next move back to the origin is 0 - (-9) = 9. Rounding the moves
    // themselves would let errors add up along the run.
    const std::vector<Bytes> expected
        = {{0x85, 0, 0, 0, 1}, {0xFE, 0, 1, 0, 1}, {0x01, 0, 11, 0, 20}, // (11, 20), halves rounded up
            {0x00, 0xFF, 0xEC, 0, 0}, // back to (-9, 20): the colour change point between is skipped
            {0x06, 0, 9, 0xFF, 0xEC}, // sequin point at the origin
            {0x07, 0, 3, 0, 4}, // marker point
            {0x02, 0, 100, 0, 0}, // the borer, from the marker point
            {0x80, 0, 4, 0xFF, 0xFE}, // comment 4 with its value
            {0xFE, 0, 2, 0, 5}, {0xF6, 0, 0x12, 0, 0}, {0xFC, 0x4E, 0x20, 0x27, 0x10}, {0x81, 0, 0, 0, 0}};
    std::vector<Bytes> records = Records(ReadBytes(path));
    // Checked before the resize, which would otherwise pad a short result with empty records. The
    // resize then cuts off the default arrangement.
    ASSERT_GE(records.size(), expected.size());
    records.resize(expected.size());
    EXPECT_EQ(records, expected);
}

TEST(ShcPatternFile, AFillIsWrittenWithEveryStitchItSews)
{
    TempFolder folder;
    CDesign group;
    auto fill = std::make_unique<COutlineGroup>(nullptr);
    // The second outline lies wholly inside the first, so the sewn stitches have to deal with an
    // inner boundary as well.
    fill->AddFillOutline({{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    fill->AddFillOutline({{100, 50}, {200, 50}, {200, 150}, {100, 150}});
    fill->CalcWireframeAt({}, 4);
    fill->GenerateStitches(1);
    // Copied before the fill is moved into the group, because the pointer is empty after that.
    const StitchArray sewn = fill->Stitches();
    ASSERT_GT(sewn.size(), 20u);
    group.AddChild(std::move(fill));

    const auto path = folder / "FILL.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({&group}, path));
    const std::vector<Bytes> records = Records(ReadBytes(path));
    // The block's opening records, then one record a stitch, the block's end and the arrangement.
    ASSERT_EQ(records.size(), 2 + sewn.size() + 1 + kDefaultArrangement.size());
    int x = 0, y = 0;
    for (std::size_t i = 0; i < sewn.size(); ++i) {
        const Bytes& record = records[2 + i];
        // The cast to a signed 16-bit value restores negative moves: 0xFF, 0xEC is -20 and not
        // 65516. Summing the moves gives back the absolute position, so one wrong record fails the
        // check for each stitch after it.
        x += static_cast<std::int16_t>(record[1] << 8 | record[2]);
        y += static_cast<std::int16_t>(record[3] << 8 | record[4]);
        EXPECT_EQ(record[0], sewn[i].GetFunctionCode() == 0 ? 0x01 : 0x00) << i;
        // lround sends halves away from zero, which for positive coordinates equals the writer's
        // rule of rounding halves up.
        EXPECT_EQ(x, std::lround(sewn[i].GetX2D())) << i;
        EXPECT_EQ(y, std::lround(sewn[i].GetY2D())) << i;
    }
}

// The x values 10, 20, 30 and 40 run through three levels of nesting. In document order each move
// is 10; if the nested groups came last, the moves would be 10, 30, -20 and 10.
TEST(ShcPatternFile, TheObjectsOfAGroupAreWrittenInTheirPlace)
{
    TempFolder folder;
    CDesign design;
    design.AddChild(Points({{0, {10, 0}}}));
    auto grouped = std::make_unique<CDesign>();
    grouped->AddChild(Points({{0, {20, 0}}}));
    auto inner = std::make_unique<CDesign>();
    inner->AddChild(Points({{0, {30, 0}}}));
    grouped->AddChild(std::move(inner));
    design.AddChild(std::move(grouped));
    design.AddChild(Points({{0, {40, 0}}}));

    const auto path = folder / "GROUPS.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({&design}, path));
    std::vector<Bytes> records = Records(ReadBytes(path));
    ASSERT_GE(records.size(), 6u);
    records.resize(6);
    EXPECT_EQ(records,
        (std::vector<Bytes>{{0x85, 0, 0, 0, 1}, {0xFE, 0, 1, 0, 1}, {0x01, 0, 10, 0, 0}, {0x01, 0, 10, 0, 0},
            {0x01, 0, 10, 0, 0}, {0x01, 0, 10, 0, 0}}));
}

// Once a group carries its own block markers, the writer adds no 0x85, needle pattern or default
// arrangement. The loose group at (90, 90) belongs to no block and leaves no record, while the
// arrangement spread over three groups is written in sequence.
TEST(ShcPatternFile, DesignBlocksKeepTheirOwnRecordsAndOtherGroupsAreLeftOut)
{
    TempFolder folder;
    CDesign block;
    auto marker = std::make_unique<CDesignBlock>();
    marker->SetValue(7);
    block.AddChild(std::move(marker));
    block.AddChild(Points({{0, {5, 0}}}));
    block.AddChild(std::make_unique<CBlockEnd>());
    CDesign loose;
    loose.AddChild(Points({{0, {90, 90}}}));
    CDesign arrangement;
    auto start = std::make_unique<CArrangeBlock>();
    start->SetValue(1);
    arrangement.AddChild(std::move(start));
    CDesign call;
    auto called = std::make_unique<CDesignCall>();
    called->SetValue(7);
    call.AddChild(std::move(called));
    CDesign end;
    end.AddChild(std::make_unique<CBlockEnd>());

    const auto path = folder / "BLOCKS.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({&block, &loose, &arrangement, &call, &end}, path));
    const std::vector<Bytes> expected = {{0x85, 0, 0, 0, 7}, {0x01, 0, 5, 0, 0}, {0x81, 0, 0, 0, 0}, {0x86, 0, 0, 0, 1},
        {0x84, 0, 0, 0, 7}, {0x81, 0, 0, 0, 0}};
    EXPECT_EQ(Records(ReadBytes(path)), expected);
}

TEST(ShcPatternFile, AMoveBeyondARecordsReachIsRefusedAndLeavesTheOlderFile)
{
    TempFolder folder;
    const auto path = folder / "FAR.PAT";
    ASSERT_TRUE(CBelrodSHCFile().Write({}, path));
    const Bytes older = ReadBytes(path);
    CDesign group;
    // The last move is -1 - 32767 = -32768. A signed 16-bit field could hold that number, yet the
    // write has to be refused.
    group.AddChild(Points({{0, {0, 0}}, {0, {32767, 0}}, {0, {-1, 0}}}));
    EXPECT_FALSE(CBelrodSHCFile().Write({&group}, path));
    // The refusal has to come before the existing file is touched, so a failed save does not cost
    // the user the earlier pattern.
    EXPECT_EQ(ReadBytes(path), older);
}

TEST(ShcPatternFile, TheLibraryWritesADocumentAsAPatternFileByItsExtension)
{
    TempFolder folder;
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Points({{0, {0, 0}}, {0, {40, 0}}}));
    document.InsertDesign(false, std::move(design));
    // The mixed-case extension shows that the choice of format ignores case.
    const auto path = folder / "LIB.Pat";
    ASSERT_TRUE(SaveDesignByExtension(document, path));
    const std::vector<Bytes> records = Records(ReadBytes(path));
    // Two opening records and an end record, two stitches, and five records of arrangement. The
    // stitch at the origin is written as a zero move, which puts the move of 40 at index 3.
    ASSERT_EQ(records.size(), 3u + 2u + 5u);
    EXPECT_EQ(records[3], (Bytes{0x01, 0, 40, 0, 0}));
}

} // namespace
} // namespace corvantia::designlib
