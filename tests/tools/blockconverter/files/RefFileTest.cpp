/*
 * Saves a design with CRefDesign::SaveRef, loads it back with LoadRef and compares the two, then
 * damages saved files to see what the loader refuses. FillDesign supplies the same content
 * throughout, and the flags passed to SaveRef decide which optional sections and stitches go into
 * the file. ReadAll and WriteAll let a test change single bytes between saving and loading, at
 * offsets added up from the section sizes. ReadRefInfo is checked beside the loader, as it takes
 * its figures from the summary section.
 */
#include "tools/blockconverter/files/RefFile.h"
#include "tools/blockconverter/design/RefDesign.h"

#include "platform/host/Prompts.h"
#include "support/TempFolder.h"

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

void AddBlock(CRefDesign& design, std::uint16_t kind, std::initializer_list<StitchPoint> stitches)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(kind);
    block->stitches.assign(stitches.begin(), stitches.end());
    // The design takes ownership of the block, and blocks keep the order of these calls.
    design.Blocks().push_back(std::move(block));
}

/// A design with a function block, a run and a column, settings, colours and two frames.
void FillDesign(CRefDesign& design)
{
    AddBlock(design, AnalysedBlock::kSingle, {{0, 0, 1, 0}});
    AddBlock(design, AnalysedBlock::kRun, {{0, 0, 0, 0}, {30, 10, 0, 0}, {60, 20, 0, 0}});
    AddBlock(design, AnalysedBlock::kColumn, {{60, 20, 0, 0}, {70, 80, 0, 0}, {200, 90, 0, 0}});
    design.DesignName = "Rose";
    design.OriginX = 105;
    design.OriginY = -193;
    design.Scale = 1.5;
    design.EntryValues[4] = 44;
    // Values such as this one sit at high indexes of their arrays, so a section that was copied
    // too short would show up in the comparison.
    design.ExtraValues[9] = 77;
    design.ColourTableValue = 3;
    std::strcpy(design.colours[1].text.data(), "Ruby");
    std::strcpy(design.colours[1].code.data(), "R-12");
    design.colours[1].extra30[29] = 9;

    auto frame = std::make_unique<FrameRecord>();
    frame->n = 2;
    frame->m = 3;
    frame->k = 1;
    frame->pointsA = {5, -6};
    frame->pointsB = {7, 8};
    frame->longsD[2] = -12345;
    frame->entries10[0][9] = 4;
    frame->block256B[255] = 1;
    std::strcpy(reinterpret_cast<char*>(frame->texts[1].data()), "hoop");
    frame->extension[9] = 3;
    frame->data = {1, 2, 3};
    design.Frames().push_back(std::move(frame));
    // The second frame keeps its default values, so a frame with nothing set has to survive the
    // round trip too.
    design.Frames().push_back(std::make_unique<FrameRecord>());
}

Bytes ReadAll(const std::filesystem::path& path)
{
    // Binary mode and stream buffer iterators keep each byte as stored, including those that look
    // like white space. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(RefFile, RoundTripsBlocksSettingsSummaryColoursAndFrames)
{
    TempFolder folder;
    CRefDesign design;
    FillDesign(design);
    std::vector<double> progress;
    // The callback holds a reference to progress, which has to live for as long as the design may
    // report to it.
    design.SetProgressCallback([&](double v) { progress.push_back(v); });
    const auto path = (folder / "rose.ref").string();
    ASSERT_EQ(design.SaveRef(path, 1, 0, 1, 1, 1), 1);
    // Doubles are compared exactly, so the steps have to be reported as these very values and in
    // this order.
    EXPECT_EQ(progress, (std::vector<double>{0.1, 0.2, 0.3, 0.7, 1.0}));
    // The first flag after the path asks for the separate stitch file, named after the same stem.
    EXPECT_TRUE(std::filesystem::exists(folder / "rose.xxx"));

    CRefDesign back;
    ASSERT_EQ(back.LoadRef(path), 1);
    ASSERT_EQ(back.GetBlockCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.GetBlock(i)->kind, design.GetBlock(i)->kind);
        ASSERT_EQ(back.GetStitchCount(i), design.GetStitchCount(i));
        for (int j = 0; j < back.GetStitchCount(i); ++j) {
            EXPECT_EQ(back.GetStitch(i, j).x, design.GetStitch(i, j).x);
            EXPECT_EQ(back.GetStitch(i, j).y, design.GetStitch(i, j).y);
        }
    }
    EXPECT_EQ(back.StitchesInvalid, 0);
    EXPECT_EQ(back.DesignName, "Rose");
    EXPECT_EQ(back.OriginX, 105);
    EXPECT_EQ(back.OriginY, -193);
    EXPECT_EQ(back.Scale, 1.5);
    EXPECT_EQ(back.settings, design.settings);
    EXPECT_EQ(back.summary, design.summary);
    EXPECT_EQ(back.EntryValues, design.EntryValues);
    EXPECT_EQ(back.ExtraValues, design.ExtraValues);
    EXPECT_EQ(back.ColourTableValue, 3);
    EXPECT_STREQ(back.colours[1].text.data(), "Ruby");
    EXPECT_STREQ(back.colours[1].code.data(), "R-12");
    EXPECT_EQ(back.colours[1].extra30[29], 9);
    EXPECT_EQ(back.colours[0].stitchCount, design.colours[0].stitchCount);
    ASSERT_EQ(back.Frames().size(), 2u);
    EXPECT_TRUE(*back.Frames()[0] == *design.Frames()[0]);
    EXPECT_TRUE(*back.Frames()[1] == *design.Frames()[1]);

    RefInfo info;
    ASSERT_EQ(ReadRefInfo(path, info), 1);
    // FillDesign sets none of these figures; they are derived from the blocks. The stitches add up
    // to 1 + 3 + 3 = 7, x runs from 0 to 200 and y from 0 to 90.
    EXPECT_EQ(info.stitchCount, 7);
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, 90);
    // Whole kilobytes, rounded down by the integer division.
    EXPECT_EQ(info.sizeKB, std::int32_t(std::filesystem::file_size(path) / 1024));
}

TEST(RefFile, OptionsOffLeaveSummaryColoursAndFramesEmpty)
{
    TempFolder folder;
    CRefDesign design;
    FillDesign(design);
    const auto path = (folder / "plain.ref").string();
    ASSERT_EQ(design.SaveRef(path, 0, 0, 0, 0, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "plain.xxx"));
    // Summary, colours and frames each stand as a head of length 0 before the first block.
    const Bytes bytes = ReadAll(path);
    // The sum is 1332: the 32 byte file head, a section head of 6 with 1288 bytes of settings, and
    // one more section head.
    const std::size_t at = 32 + 6 + 1288 + 6;
    for (std::size_t s = 0; s < 3; ++s) {
        // A section head is a 16-bit number followed by a 32-bit length, low byte first. The three
        // heads are numbered 1002, 1003 and 1004, and the four length bytes combined give 0 only
        // if each of them is 0.
        EXPECT_EQ(bytes[at + 6 * s] | (bytes[at + 6 * s + 1] << 8), 1002 + int(s));
        EXPECT_EQ(bytes[at + 6 * s + 2] | bytes[at + 6 * s + 3] | bytes[at + 6 * s + 4] | bytes[at + 6 * s + 5], 0);
    }

    CRefDesign back;
    ASSERT_EQ(back.LoadRef(path), 1);
    EXPECT_EQ(back.GetBlockCount(), 3);
    EXPECT_TRUE(back.Frames().empty());
    EXPECT_EQ(back.summary, (std::array<std::uint8_t, 256>{}));
    EXPECT_EQ(back.ColourTableValue, 0);
    RefInfo info;
    EXPECT_EQ(ReadRefInfo(path, info), 0) << "no summary to read";

    std::vector<double> progress;
    design.SetProgressCallback([&](double v) { progress.push_back(v); });
    // A save into a folder that does not exist fails without creating the folder and without
    // reporting the final step of 1.0.
    EXPECT_EQ(design.SaveRef((folder / "missing" / "plain.ref").string(), 0, 0, 0, 0, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_TRUE(std::find(progress.begin(), progress.end(), 1.0) == progress.end());
}

TEST(RefFile, BlocksWithoutStitchesMarkTheStitchesInvalid)
{
    TempFolder folder;
    CRefDesign design;
    FillDesign(design);
    const auto path = (folder / "bare.ref").string();
    // The last flag leaves the stitches out of the blocks. The blocks themselves are still
    // written, so the load succeeds with all three.
    ASSERT_EQ(design.SaveRef(path, 0, 0, 0, 0, 0), 1);
    CRefDesign back;
    ASSERT_EQ(back.LoadRef(path), 1);
    EXPECT_EQ(back.GetBlockCount(), 3);
    EXPECT_EQ(back.StitchesInvalid, 1);
}

TEST(RefFile, RefusesNewerVersionsAndDamagedFiles)
{
    TempFolder folder;
    CRefDesign design;
    FillDesign(design);
    const auto path = folder / "rose.ref";
    ASSERT_EQ(design.SaveRef(path.string(), 0, 0, 1, 1, 1), 1);
    const Bytes good = ReadAll(path);

    RecordingPrompts prompts;
    // Routes the prompts of this thread to the recorder. It is declared after prompts and so ends
    // before the recorder does.
    ThreadPromptsScope scope(prompts);
    Bytes newer = good;
    // The version is at offset 30, inside the 32 byte file head.
    newer[30] = 12;
    WriteAll(path, newer);
    CRefDesign back;
    EXPECT_EQ(back.LoadRef(path.string()), 0);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Wrong REF version, Sorry!");
    RefInfo info;
    // ReadRefInfo refuses the newer version as well, but without a message of its own, as the
    // count at the end of the test shows.
    EXPECT_EQ(ReadRefInfo(path.string(), info), 0);

    // Every cut of the file is refused without reading past its end.
    for (std::size_t length = 0; length < good.size(); length += 97) {
        WriteAll(path, Bytes(good.begin(), good.begin() + std::ptrdiff_t(length)));
        EXPECT_EQ(back.LoadRef(path.string()), 0) << length;
    }
    // A name that fills its whole field has no end and is refused.
    Bytes longName = good;
    // The name field starts 12 bytes into the settings, at offset 50, and is 260 bytes long.
    // Filling all of it leaves no room for a terminating zero.
    std::fill_n(longName.begin() + 32 + 6 + 12, 260, std::uint8_t('a'));
    WriteAll(path, longName);
    EXPECT_EQ(back.LoadRef(path.string()), 0);
    // A frame count past its arrays is refused.
    Bytes wideFrame = good;
    // This is where the first frame begins: past the summary of 256 bytes, the colours of 1874,
    // the head of the frame section and its 4 byte number of frames. The offset holds only if
    // those sections were saved, as the flags above ask.
    const std::size_t frames = 32 + 6 + 1288 + 6 + 6 + 256 + 6 + 1874 + 6 + 4;
    wideFrame[frames] = 101;
    WriteAll(path, wideFrame);
    EXPECT_EQ(back.LoadRef(path.string()), 0);
    // Only the wrong version is reported to the user; damaged files are refused silently.
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST(RefFile, AFrameWithoutItsMarkerLosesOnlyItsExtension)
{
    TempFolder folder;
    CRefDesign design;
    FillDesign(design);
    // The extension gets a 6 in its first value, so the 0 expected after loading shows that it was
    // dropped and not read.
    design.Frames()[0]->extension[9] = 0;
    design.Frames()[0]->extension[0] = 6;
    const auto path = folder / "rose.ref";
    // The third flag after the path is what keeps the frames here; the fourth is off.
    ASSERT_EQ(design.SaveRef(path.string(), 0, 0, 1, 0, 1), 1);
    Bytes bytes = ReadAll(path);
    // Take out the first frame's marker and extension.
    const std::string marker = "RSFRAME";
    // The search stops at the first match, which belongs to the first frame. The marker of the
    // second frame stays in the file.
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    // Removes the 7 letters of the marker and the 40 bytes of extension behind them.
    bytes.erase(at, at + 7 + 40);
    // The frame section's length no longer matters to the reader.
    WriteAll(path, bytes);
    CRefDesign back;
    ASSERT_EQ(back.LoadRef(path.string()), 1);
    ASSERT_EQ(back.Frames().size(), 2u);
    EXPECT_EQ(back.Frames()[0]->extension[0], 0);
    EXPECT_EQ(back.Frames()[0]->longsD[2], -12345);
    // An equal second frame shows that the reader consumed nothing while looking for the absent
    // marker; otherwise the following frame would be read from a shifted position.
    EXPECT_TRUE(*back.Frames()[1] == *design.Frames()[1]);
    EXPECT_EQ(back.GetBlockCount(), 3);
}

} // namespace
} // namespace corvantia::kestrol
