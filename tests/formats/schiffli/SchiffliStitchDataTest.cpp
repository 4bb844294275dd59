/*
 * Compares the six-byte records that StitchDataEncoder appends to its buffer, and the shorter file
 * that OptimizeStitchData writes from them, with bytes spelled out by hand. A new encoder already
 * holds three header records, so Body skips these and hands back the rest for comparison. The
 * encoder carries its last written position, and the effect of a trim or pattern change, from one
 * call to the next, so the order of calls within a test decides the expected records.
 */
#include "formats/schiffli/SchiffliStitchData.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace corvantia::schiffli {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = std::array<std::uint8_t, kStitchRecordSize>;

const Record kHeader[] = {{0xFF, 0xFF, 0x00, 0xA7, 0xE5, 0}, {0xFD, 0x05, 0xF5, 0xE1, 0, 0}, {0x85, 0, 0, 0, 1, 0}};
const Record kZeroMove = {0, 0, 0, 0, 0, 0};

CExpandedPoint At(int function, double x, double y)
{
    return CExpandedPoint(function, CPoint2D(x, y));
}

/// The records after the three header records.
std::vector<Record> Body(const StitchDataEncoder& encoder)
{
    const Bytes& data = encoder.Data();
    std::vector<Record> records;
    // An incomplete record at the end is left out instead of read past the buffer, and a buffer
    // with only the header gives an empty list.
    for (std::size_t at = 3 * kStitchRecordSize; at + kStitchRecordSize <= data.size(); at += kStitchRecordSize) {
        Record record{};
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), kStitchRecordSize, record.begin());
        records.push_back(record);
    }
    return records;
}

TEST(SchiffliStitchData, StartsWithTheHeaderAndEndsWithTheTrailer)
{
    StitchDataEncoder encoder;
    const Bytes& data = encoder.Data();
    ASSERT_EQ(data.size(), 3 * kStitchRecordSize);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_TRUE(std::equal(kHeader[r].begin(), kHeader[r].end(), data.begin() + 6 * r)) << r;
    encoder.Trailer();
    const std::vector<Record> expected = {{0x81, 0, 0, 0, 0, 0}, {0x86, 0, 0, 0, 1, 0}, {0x82, 0, 1, 0, 0, 0},
        {0x84, 0, 0, 0, 1, 0}, {0x81, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0, 0}};
    EXPECT_EQ(Body(encoder), expected);
}

TEST(SchiffliStitchData, RunsWriteMovesFromTheLastWrittenPosition)
{
    // Records hold a code byte, two signed 16-bit values with the high byte first, and a last byte
    // of 0: a step of -5 is 0xFF, 0xFB.
    struct Case {
        const char* name;
        std::vector<CExpandedPoint> points;
        std::vector<Record> expected;
    };
    // The first point of a new encoder becomes a zero stitch wherever it lies, and later points
    // are steps from it: 10,10 to 20,10 gives 10,0. The point of function 32 writes nothing and
    // leaves the position alone, so the jump to 1,2 after it is a zero step, and no second zero
    // move follows.
    const std::vector<Case> cases = {
        {"a diagonal stitch after a jump is a move and a zero stitch", {At(0, 10, 10), At(2, 20, 10), At(0, 25, 13)},
            {{0x01, 0, 0, 0, 0, 0}, {0x00, 0, 10, 0, 0, 0}, {0x00, 0, 5, 0, 3, 0}, {0x01, 0, 0, 0, 0, 0}, kZeroMove}},
        {"a horizontal stitch after a jump is one stitch", {At(0, 10, 10), At(4, 20, 10), At(0, 15, 10)},
            {{0x01, 0, 0, 0, 0, 0}, {0x00, 0, 10, 0, 0, 0}, {0x01, 0xFF, 0xFB, 0, 0, 0}, kZeroMove}},
        {"a sequin is framed by its mode and drops the point at its place",
            {At(0, 0, 0), At(16, 3, -2), At(0, 3, -2), At(0, 4, -2)},
            {{0x01, 0, 0, 0, 0, 0}, {0xF6, 0, 0x36, 0, 0, 0}, {0x01, 0, 3, 0xFF, 0xFE, 0}, {0xF6, 0, 0x37, 0, 0, 0},
                {0x01, 0, 1, 0, 0, 0}, kZeroMove}},
        {"marker moves, unknown functions and a closing zero jump",
            {At(0, 0, 0), At(48, 1, 0), At(128, 1, 2), At(32, 50, 50), At(2, 1, 2)},
            {{0x01, 0, 0, 0, 0, 0}, {0x08, 0, 1, 0, 0, 0}, {0x07, 0, 0, 0, 2, 0}, {0x00, 0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        StitchDataEncoder encoder;
        encoder.EncodeRun(c.points, true);
        EXPECT_EQ(Body(encoder), c.expected) << c.name;
    }
}

// A pattern change leaves the position alone, so the stitch to 3,4 is still a move of 3,4 from the
// origin and then a zero stitch. The empty run adds just its closing zero move. After the trim 4,5
// is split the same way, but 6,7 is one stitch again.
TEST(SchiffliStitchData, APatternChangeOrATrimMakesTheNextDiagonalStitchAMove)
{
    StitchDataEncoder encoder;
    encoder.EncodeRun({At(0, 0, 0)}, false);
    encoder.PatternChange(2, 5);
    encoder.EncodeRun({At(0, 3, 4)}, true);
    encoder.MarkTrim();
    encoder.EncodeRun({}, true);
    encoder.MarkTrim();
    encoder.EncodeRun({At(0, 4, 5), At(0, 6, 7)}, true);
    const std::vector<Record> expected
        = {{0x01, 0, 0, 0, 0, 0}, {0xFE, 0, 2, 0, 5, 0}, {0x00, 0, 3, 0, 4, 0}, {0x01, 0, 0, 0, 0, 0}, kZeroMove,
            kZeroMove, {0x00, 0, 1, 0, 1, 0}, {0x01, 0, 0, 0, 0, 0}, {0x01, 0, 2, 0, 2, 0}, kZeroMove};
    EXPECT_EQ(Body(encoder), expected);
}

TEST(SchiffliStitchData, MachineFunctionsHaveTheirOwnRecords)
{
    // Positions are rounded before they are subtracted: 12.4 becomes 12 and 14.6 becomes 15, a
    // step of 3, where rounding the difference of 2.2 would give 2. The 0xF9 record returns only
    // when the third argument changes, from 20 to 30.
    StitchDataEncoder encoder;
    encoder.Borer(12.4, -3.6, 20);
    encoder.Borer(14.6, -3.6, 20);
    encoder.Borer(14.6, -3.6, 30);
    encoder.Stop(0x1234);
    encoder.Pragma(7);
    encoder.ThreadFeed(9);
    encoder.Speed(600);
    encoder.Comment(3, -2);
    const std::vector<Record> expected = {{0xF9, 0, 20, 0, 0, 0}, {0x02, 0, 12, 0xFF, 0xFC, 0}, {0x02, 0, 3, 0, 0, 0},
        {0xF9, 0, 30, 0, 0, 0}, {0x02, 0, 0, 0, 0, 0}, {0x83, 0x12, 0x34, 0, 0, 0}, {0xF6, 0, 7, 0, 0, 0},
        {0xF7, 0, 9, 0, 0, 0}, {0xF8, 0x02, 0x58, 0, 0, 0}, {0x80, 0, 33, 0xFF, 0xFE, 0}};
    EXPECT_EQ(Body(encoder), expected);
}

TEST(SchiffliStitchData, TheMachineFileKeepsFiveBytesOfEachRecord)
{
    StitchDataEncoder encoder;
    encoder.Stop(1);
    testing::TempFolder folder;
    const auto path = folder / "DESIGN.PAT";
    ASSERT_TRUE(OptimizeStitchData(path, encoder.Data(), {}));
    std::ifstream in(path, std::ios::binary);
    const Bytes written(std::istreambuf_iterator<char>(in), {});
    const Bytes expected
        = {0xFF, 0xFF, 0x00, 0xA7, 0xE5, 0xFD, 0x05, 0xF5, 0xE1, 0, 0x85, 0, 0, 0, 1, 0x83, 0, 1, 0, 0};
    EXPECT_EQ(written, expected);
    // The missing folder is not created on demand; the call reports the failure by returning
    // false.
    EXPECT_FALSE(OptimizeStitchData(folder / "missing" / "DESIGN.PAT", encoder.Data(), {}));
}

} // namespace
} // namespace corvantia::schiffli
