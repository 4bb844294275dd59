/*
 * Checks how points become expanded bytes and how those bytes are read back, first in memory and
 * then through files on disk. A plain stitch is two signed bytes of movement, while 0x80
 * introduces a record with a function code. WriteExpBytes and ReadExpStitches work on bytes;
 * SaveExpFile and ReadExpFile add the file, and reading faults are shown through the current
 * prompts, which the last test replaces with a recorder.
 */
#include "formats/exp/ExpFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

CExpandedPoint At(int function, double x, double y)
{
    return CExpandedPoint(function, CPoint2D(x, y));
}

TEST(ExpFile, RecordsOfEachFunction)
{
    const std::vector<CExpandedPoint> points = {
        At(0, 10, 5),
        At(4, 110, -20),
        At(32, 999, 999),
        At(0, 112, -20),
        At(1, 0, 0),
        At(16, 50, 50),
        At(0, 111.6, -20.4),
        At(128, 101, -20),
    };
    // Only differences are stored: from (10, 5) to (110, -20) is 100 and -25, or 0x64 and 0xE7.
    // The positions given with the trim, the colour change and function 16 do not count, so the
    // stitch at 112 after the trim lies 2 from 110. The point (111.6, -20.4) rounds to (112, -20)
    // and gives a move of 0, 0.
    const Bytes expected = {0x0A, 0x05, 0x80, 0x04, 0x64, 0xE7, 0x80, 0x80, 0x07, 0x00, 0x02, 0x00, 0x80, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x80, 0x80, 0xF5, 0x00};
    EXPECT_EQ(WriteExpBytes(points), expected);
}

TEST(ExpFile, LongMovesAreLedByEqualJumps)
{
    const Bytes bytes = WriteExpBytes(std::vector{At(0, 300, 0)});
    EXPECT_EQ(bytes, (Bytes{0x80, 0x04, 100, 0, 0x80, 0x04, 100, 0, 100, 0}));
}

TEST(ExpFile, ReadsRecordsIntoPoints)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> functions;
        CPoint2D last;
    };
    const Case cases[] = {
        {"ignored record before a stitch", {0x80, 0x10, 0x05, 0x03}, {0}, {5, 3}},
        {"odd last byte", {0x05, 0x03, 0x07}, {0}, {5, 3}},
        {"colour change without a jump", {0x80, 0x01, 0x00, 0x00}, {1}, {0, 0}},
        {"colour change with a jump", {0x80, 0x01, 0x05, 0x00}, {1, 4}, {5, 0}},
        {"trim keeps the position", {0x05, 0x05, 0x80, 0x80, 0x07, 0x00}, {0, 32}, {5, 5}},
        {"jump", {0x80, 0x04, 0xFB, 0x02}, {4}, {-5, 2}},
        {"other codes skipped", {0x80, 0x40, 0x01, 0x01}, {0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CExpandedPoint> points;
        ASSERT_EQ(ReadExpStitches(c.bytes, points), ExpReadFault::None);
        ASSERT_EQ(points.size(), c.functions.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].GetFunctionCode(), c.functions[i]);
        EXPECT_EQ(points.back().GetPoint2D(), c.last);
    }
}

TEST(ExpFile, DamagedDataAddsNothing)
{
    Bytes farAway;
    for (int i = 0; i < 130; ++i)
        farAway.insert(farAway.end(), {0x7F, 0x00});
    // The first input holds a complete stitch before the cut-off colour change, and even that
    // stitch is not delivered. A single odd byte at the end is accepted by the reader, but a
    // function record without its operands is a fault.
    const std::pair<Bytes, ExpReadFault> cases[] = {
        {{0x05, 0x05, 0x80, 0x01}, ExpReadFault::Truncated},
        {{0x80, 0x04, 0x05}, ExpReadFault::Truncated},
        {farAway, ExpReadFault::OutOfRange},
    };
    for (const auto& [bytes, fault] : cases) {
        std::vector<CExpandedPoint> points(1);
        EXPECT_EQ(ReadExpStitches(bytes, points), fault);
        EXPECT_EQ(points.size(), 1u);
    }
}

TEST(ExpFile, FilesRoundTripAndFaultsAreShown)
{
    const testing::TempFolder folder;
    const auto path = folder / "test.exp";
    const std::vector<CExpandedPoint> points = {At(0, 10, 5), At(1, 10, 5), At(4, -90, 5), At(0, -80, 15)};
    ASSERT_TRUE(SaveExpFile(path, points));
    std::vector<CExpandedPoint> back;
    ASSERT_TRUE(ReadExpFile(path, back));
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].GetFunctionCode(), points[i].GetFunctionCode());
        EXPECT_EQ(back[i].GetPoint(), points[i].GetPoint());
    }

    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadExpFile(path, back));
    // The recorder is taken out before the assertions, because a failed ASSERT leaves the test at
    // once and the global pointer would outlive the recorder.
    SetCurrentPrompts(nullptr);
    ASSERT_FALSE(prompts.Messages().empty());
    // rfind with position 0 matches only at the start, so the message has to open with the path on
    // a line of its own.
    EXPECT_EQ(prompts.Messages().back().text.rfind(path.string() + "\n", 0), 0u);

    // A climb of 129 steps of 127 leaves the range; nothing is read and the program says why.
    Bytes climb;
    for (int i = 0; i < 130; ++i)
        climb.insert(climb.end(), {0x7F, 0x00});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(climb.data()), climb.size());
    prompts.Clear();
    SetCurrentPrompts(&prompts);
    back.assign(1, At(0, 1, 1));
    EXPECT_FALSE(ReadExpFile(path, back));
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(back.size(), 1u);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Invalid expanded file information, file open operation cancelled");
}

} // namespace
} // namespace corvantia
