/*
 * Checks that a design survives being written to a stitch file and read back, and that both
 * directions refuse what the format cannot carry. A test fills a CRefDesign through AddBlock,
 * writes it into a temporary folder with WriteStitchFile, then compares the raw record bytes or
 * reads the file into a second design. Records start at byte 256, and the four bytes at 252 hold
 * the offset at which they end. Moves are stored relative to the stitch before and are summed on
 * reading. The file calls return 1 for success and 0 for failure, and a refused write must leave
 * no file behind.
 */
#include "tools/blockconverter/files/StitchFile.h"
#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/FileHelpers.h"

#include "support/TempFolder.h"
#include "tools/support/FailingAllocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace corvantia::kestrol {
namespace {

using corvantia::testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// Moves a new block into the design, which owns it from then on. A second call appends another
// block and leaves the first alone.
void AddBlock(CRefDesign& design, std::initializer_list<StitchPoint> stitches)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->stitches.assign(stitches.begin(), stitches.end());
    design.Blocks().push_back(std::move(block));
}

Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The record bytes of a file, from byte 256 up to the end marker.
Bytes Records(const std::filesystem::path& path)
{
    const Bytes all = ReadAll(path);
    // The offset is copied out with memcpy because a byte buffer need not be aligned for a 32-bit
    // read. The file must have at least 256 bytes, or the copy runs past the buffer.
    std::int32_t trailer = 0;
    std::memcpy(&trailer, all.data() + 252, 4);
    return Bytes(all.begin() + 256, all.begin() + trailer);
}

// The prefix depends on the size of the move and on the flag. A plain stitch of 121 no longer fits
// the two-byte form and becomes 125 followed by two 16-bit values, low byte first. A jump of -127
// still fits one signed byte (0x81), while -128 needs 126 and the pair 0x80, 0xFF. A colour change
// keeps its 127 and code in both sizes: 119 follows as a byte, 120 as 126 and two 16-bit values.
TEST(StitchFile, EncodesEachMoveInItsForm)
{
    TempFolder folder;
    struct Case {
        const char* name;
        StitchPoint stitch;
        Bytes bytes;
    };
    // Each design starts with a stitch at the origin (bytes 0, 0); the y axis of the file points down.
    const Case cases[] = {
        {"short stitch", {5, -3, 0, 0}, {5, 3}},
        {"stitch of 121", {121, 0, 0, 0}, {125, 121, 0, 0, 0}},
        {"short jump", {-127, -120, 1, 0}, {127, 1, 0x81, 120}},
        {"long jump", {-128, 0, 1, 0}, {126, 0x80, 0xFF, 0, 0}},
        {"colour change of 119", {119, 0, 9, 0}, {127, 9, 119, 0}},
        {"colour change of 120", {120, 0, 9, 0}, {127, 9, 126, 120, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRefDesign design;
        AddBlock(design, {{0, 0, 0, 0}, c.stitch});
        const auto path = folder / "design.xxx";
        ASSERT_EQ(WriteStitchFile(design, path), 1);
        Bytes expected{0, 0};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Records(path), expected);

        CRefDesign back;
        ASSERT_EQ(ReadStitchFile(back, path), 1);
        ASSERT_EQ(back.RawStitches().size(), 2U);
        const StitchPoint read = back.RawStitches()[1];
        EXPECT_EQ(read.x, c.stitch.x);
        EXPECT_EQ(read.y, c.stitch.y);
        // A long move may come back with its prefix as the flag, 125 for a stitch and 126 for the
        // rest, so either that or the flag written is accepted.
        const int longForm = c.stitch.flag == 0 ? 125 : 126;
        EXPECT_TRUE(read.flag == c.stitch.flag || read.flag == longForm) << int(read.flag);
    }
}

TEST(StitchFile, RoundTripsStitchesSummaryAndColours)
{
    TempFolder folder;
    CRefDesign design;
    // The x values run from -30 to 510, which gives the width of 540 expected from the file's info
    // below.
    AddBlock(design, {{0, 0, 0, 0}, {10, 20, 0, 0}, {-30, 45, 0, 0}, {500, 800, 1, 0}, {510, 790, 8, 0}});
    design.colours[2].threadLength = 12.5;
    std::strcpy(design.colours[2].text.data(), "Ruby");
    design.ExtraValues[9] = 77;
    const auto path = folder / "design.XXX";
    ASSERT_EQ(WriteStitchFile(design, path), 1);

    CRefDesign back;
    ASSERT_EQ(LoadStitchFile(back, path), 1);
    // The five stitches went in as one block and come back as five, so the first index of
    // GetStitch selects the stitch here and the second stays 0.
    ASSERT_EQ(back.GetBlockCount(), 5);
    EXPECT_EQ(back.GetStitch(2, 0).x, -30.0f);
    EXPECT_EQ(back.GetStitch(2, 0).y, 45.0f);
    EXPECT_EQ(back.GetStitch(3, 0).y, 800.0f);
    // The summary comes back with the trailer's offset in its last four bytes.
    EXPECT_TRUE(std::equal(back.summary.begin(), back.summary.begin() + 252, design.summary.begin()));
    EXPECT_STREQ(back.colours[2].text.data(), "Ruby");
    EXPECT_EQ(back.colours[0].stitchCount, design.colours[0].stitchCount);
    EXPECT_EQ(back.ExtraValues[9], 77);

    RefInfo info;
    ASSERT_EQ(ReadStitchFileInfo(path, info), 1);
    EXPECT_EQ(info.stitchCount, 5);
    EXPECT_EQ(info.width, 540);
    // Integer division rounds down, so a file shorter than 1024 bytes reports a size of 0.
    EXPECT_EQ(info.sizeKB, std::int32_t(std::filesystem::file_size(path) / 1024));
    // Only design.XXX was written to this folder, so both the info call and the load have to fail
    // on this name.
    EXPECT_EQ(ReadStitchFileInfo((folder / "design.ref").string(), info), 0);
    EXPECT_EQ(LoadStitchFile(back, (folder / "design.ref").string()), 0);
}

TEST(StitchFile, EndsWithoutMarkerAndRefusesUnknownFunctions)
{
    TempFolder folder;
    // A zeroed header of 256 bytes, then two short stitches and no end marker. The second stitch
    // starts from the first: x is 3 plus 250 read as the signed byte -6, so -3, and y is -4 - 2 =
    // -6 because the file's axis points down.
    Bytes bytes(256, 0);
    for (const std::uint8_t b : {3, 4, 250, 2})
        bytes.push_back(b);
    const auto unterminated = folder / "open.xxx";
    std::ofstream(unterminated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 260);
    CRefDesign design;
    ASSERT_EQ(ReadStitchFile(design, unterminated), 1);
    ASSERT_EQ(design.RawStitches().size(), 2U);
    EXPECT_EQ(design.RawStitches()[1].x, -3.0f);
    EXPECT_EQ(design.RawStitches()[1].y, -6.0f);

    // Shrinking to 256 drops the four record bytes and keeps the header, so the next file differs
    // from the first in its records alone. Its 127 announces a function, and code 5 is one the
    // reader refuses.
    bytes.resize(256);
    for (const std::uint8_t b : {127, 5, 1, 1})
        bytes.push_back(b);
    const auto unknown = folder / "bad.xxx";
    std::ofstream(unknown, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 260);
    EXPECT_EQ(ReadStitchFile(design, unknown), 0);
    EXPECT_EQ(ReadStitchFile(design, folder / "absent.xxx"), 0);
}

TEST(FileHelpers, NamesAndLengths)
{
    char buffer[64] = "/a.b/design.ref";
    ReplaceExtension(buffer, sizeof buffer, "xxx");
    EXPECT_STREQ(buffer, "/a.b/design.xxx") << "a dot in a folder is not the extension's";
    char bare[64] = "design";
    ReplaceExtension(bare, sizeof bare, "xxx");
    EXPECT_STREQ(bare, "design.xxx");
    // Seven letters, the dot and the closing zero fill all nine bytes, so no letter of the new
    // extension fits and the text must still end properly.
    char tight[9] = "abcdefg";
    ReplaceExtension(tight, sizeof tight, "xxx");
    EXPECT_STREQ(tight, "abcdefg.");

    EXPECT_EQ(IsStitchFileName("/a/b.XxX"), 1);
    EXPECT_EQ(IsStitchFileName("/a/b.xxxx"), 0);
    EXPECT_EQ(IsStitchFileName("/a/b.ref"), 0);

    TempFolder folder;
    // The unnamed stream creates the file and closes it at the end of the statement. Empty and
    // missing files both give length 0, so a caller cannot tell them apart by the length.
    std::ofstream(folder / "empty");
    std::ofstream(folder / "five") << "12345";
    EXPECT_EQ(GetFileLength((folder / "empty").string()), 0U);
    EXPECT_EQ(GetFileLength((folder / "missing").string()), 0U);
    EXPECT_EQ(GetFileLength((folder / "five").string()), 5U);

    // Passes only if libKestrol.so lies in the folder that the call returns, so the library has to
    // be built before this test runs.
    const std::string module = GetModuleFolder();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(module) / "libKestrol.so")) << module;
}

} // namespace
} // namespace corvantia::kestrol

namespace corvantia::kestrol {
namespace {

TEST(StitchFile, WritesNothingWhenMemoryRunsOutOnTheWay)
{
    TempFolder folder;
    CRefDesign design;
    auto block = std::make_unique<AnalysedBlock>();
    // The x values alternate between 0 and 1, so each move stays in the two-byte form and the
    // records take 120000 bytes.
    for (int i = 0; i < 60000; ++i) // two bytes each: more than the first 100000 bytes of the memory file
        block->stitches.push_back({float(i % 2), 0, 0, 0});
    design.Blocks().push_back(std::move(block));
    const auto path = folder / "big.xxx";
    {
        // The inner scope ends the allocation failures before the file system is queried, which
        // may itself need memory.
        const corvantia::testing::FailingAllocations outOfMemory(150000);
        EXPECT_EQ(WriteStitchFile(design, path.string()), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StitchFile, RefusesCodesItsReaderCannotReadBack)
{
    TempFolder folder;
    struct Case {
        const char* name;
        std::uint8_t code;
        float x;
    };
    // A refused code has a move of 3 that would fit the short form, so the code alone causes the
    // refusal. In the last case the code is 0 and the move of 40000 exceeds 32767, the largest
    // signed 16-bit value.
    const Case cases[] = {
        {"end marker as a code", 127, 3},
        {"function code 5", 5, 3},
        {"function code 121", 121, 3},
        {"a move beyond 16 bits", 0, 40000},
    };
    for (const Case& c : cases) {
        CRefDesign design;
        // A valid stitch follows the bad one, so the refusal has to cover the whole design and not
        // just cut it off at that point.
        AddBlock(design, {{0, 0, 0, 0}, {c.x, 0, c.code, 0}, {4, 4, 0, 0}});
        const auto path = folder / "refused.xxx";
        EXPECT_EQ(WriteStitchFile(design, path.string()), 0) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
    CRefDesign accepted;
    // The move to 300 is 297 long and needs the long form, yet its flag must come back as 112 and
    // not as the prefix 126.
    AddBlock(accepted, {{0, 0, 0, 0}, {3, 0, 119, 0}, {300, 4, 112, 0}, {4, 4, 0, 0}});
    const auto path = folder / "accepted.xxx";
    ASSERT_EQ(WriteStitchFile(accepted, path.string()), 1);
    CRefDesign back;
    ASSERT_EQ(ReadStitchFile(back, path.string()), 1);
    ASSERT_EQ(back.RawStitches().size(), 4U);
    EXPECT_EQ(back.RawStitches()[1].flag, 119);
    EXPECT_EQ(back.RawStitches()[2].flag, 112);
    EXPECT_EQ(back.RawStitches()[2].x, 300.0f);
}

} // namespace
} // namespace corvantia::kestrol
