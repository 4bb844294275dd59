/*
 * Checks the conversion of expanded and DST images to JEF. Both converters work in two passes that
 * must agree: a size function tells how large the buffer has to be, then the conversion fills it
 * and reports the bytes written. Helpers pick integers and the stitch data out of the result by
 * fixed offsets, so the tests can compare records without the header. The date in the header comes
 * from the current clock, which one test replaces.
 */
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Convert(const Bytes& exp)
{
    const int size = ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()));
    // The filler 0xEE makes a byte that the conversion skips show up as something other than zero.
    // The checks below use EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Bytes jef(static_cast<std::size_t>(size), 0xEE);
    int written = 0;
    EXPECT_TRUE(ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &written));
    EXPECT_EQ(written, size) << "the size pass must match the conversion";
    return jef;
}

int U32At(const Bytes& b, int at)
{
    int v = 0;
    // Copying avoids reading an int through a pointer that may be misaligned; the bytes are taken
    // in the host's order.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

Bytes StitchData(const Bytes& jef)
{
    const int colors = U32At(jef, 24);
    const int units = U32At(jef, 28);
    // Two lists of four-byte entries, one entry per colour in each, lie between the 116 header
    // bytes and the stitches. With one colour the stitches start at 124. The units count pairs of
    // bytes.
    const auto begin = jef.begin() + 116 + 8 * colors;
    return Bytes(begin, begin + 2 * units);
}

TEST(ExpToJef, RecordsBecomeJefStitchData)
{
    struct Case {
        const char* name;
        Bytes exp;
        Bytes stitches;
        int colors;
    };
    // The shared run is 127 + 127 + 46 = 300, and with the stitch of 5 it is 305, split into 102,
    // 102 and 101. Before the end record there is no stitch to share with, so 300 becomes three
    // jumps of 100. The marked run opens with 119 and goes back by 106, which leaves 13, the sum
    // of its two moves in x, 10 and 3.
    const Case cases[] = {
        {"leading move added", {0x05, 0x00, 0x80, 0x10}, {0x80, 0x02, 0, 0, 0x05, 0x00, 0x80, 0x10}, 1},
        {"colour change with a move", {0x80, 0x02, 0, 0, 0x80, 0x01, 0, 0, 0x80, 0x01, 0x05, 0x03, 0x80, 0x10},
            {0x80, 0x02, 0, 0, 0x80, 0x01, 0, 0, 0x80, 0x01, 0, 0, 0x80, 0x02, 0x05, 0x03, 0x80, 0x10}, 3},
        {"long run shared with the stitch after it",
            {0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x2E, 0, 0x05, 0x00, 0x80, 0x10},
            {0x80, 0x02, 0x66, 0, 0x80, 0x02, 0x66, 0, 0x65, 0x00, 0x80, 0x10}, 1},
        {"long run before the end", {0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x2E, 0, 0x80, 0x10},
            {0x80, 0x02, 0x64, 0, 0x80, 0x02, 0x64, 0, 0x80, 0x02, 0x64, 0, 0x80, 0x10}, 1},
        {"marked run", {0x80, 0x02, 0, 0, 0x80, 0x08, 0x0A, 0x05, 0x03, 0x02, 0x80, 0x10},
            {0x80, 0x02, 0, 0, 0x80, 0x02, 0x77, 0x03, 0x80, 0x02, 0x96, 0x03, 0x00, 0x01, 0x80, 0x10}, 1},
        {"end record appended", {0x05, 0x05}, {0x80, 0x02, 0, 0, 0x05, 0x05, 0x80, 0x10}, 1},
        {"bytes after the end ignored", {0x05, 0x05, 0x80, 0x10, 0x01, 0x01, 0x02},
            {0x80, 0x02, 0, 0, 0x05, 0x05, 0x80, 0x10}, 1},
        {"colour change cut off by the end", {0x05, 0x05, 0x80, 0x01, 0x59}, {0x80, 0x02, 0, 0, 0x05, 0x05, 0x80, 0x10},
            1},
        {"trim record dropped whole", {0x05, 0x05, 0x80, 0x80, 0x07, 0x00, 0x01, 0x01},
            {0x80, 0x02, 0, 0, 0x05, 0x05, 0x01, 0x01, 0x80, 0x10}, 1},
        {"unknown function dropped", {0x80, 0x40, 0x05, 0x05}, {0x80, 0x02, 0, 0, 0x05, 0x05, 0x80, 0x10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jef = Convert(c.exp);
        EXPECT_EQ(StitchData(jef), c.stitches);
        EXPECT_EQ(U32At(jef, 24), c.colors);
        EXPECT_EQ(jef.size() % 4, 0u);
        EXPECT_EQ(U32At(jef, 4), 20);
        EXPECT_EQ(U32At(jef, 32), 3);
        for (int i = 0; i < c.colors; ++i) {
            EXPECT_EQ(U32At(jef, 116 + 4 * i), 0);
            EXPECT_EQ(U32At(jef, 116 + 4 * (c.colors + i)), 13);
        }
        CJefDocument loaded;
        EXPECT_TRUE(loaded.LoadWithEnhancement(jef.data(), static_cast<int>(jef.size())));
    }
}

TEST(ExpToJef, SmallestImageHasItsSizeAndExtents)
{
    const Bytes jef = Convert({0x05, 0x00, 0x80, 0x10});
    // 116 bytes of fixed header, 8 for one colour and 8 of stitch data make 132, already a
    // multiple of four.
    EXPECT_EQ(jef.size(), 132u);
    // 0.5 mm to the right: extents left, top, right, bottom and the 110 mm margins.
    EXPECT_EQ(U32At(jef, 36), 0);
    EXPECT_EQ(U32At(jef, 44), 5);
    EXPECT_EQ(U32At(jef, 52), 550);
    EXPECT_EQ(U32At(jef, 60), 545);
    EXPECT_EQ(U32At(jef, 100), U32At(jef, 84));
}

TEST(ExpToJef, HeaderCarriesTheLocalDateOfWriting)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 2;
    // -1 lets mktime work out whether daylight saving applies, so the hour stays 9 in the
    // machine's own zone.
    local.tm_isdst = -1;
    const ManualClock clock(std::chrono::system_clock::from_time_t(std::mktime(&local)));
    SetCurrentClock(&clock);
    const Bytes jef = Convert({0x05, 0x00, 0x80, 0x10});
    SetCurrentClock(nullptr);
    EXPECT_EQ(std::string(jef.begin() + 8, jef.begin() + 22), "20260307090502");
    EXPECT_EQ(U32At(jef, 4), 20) << "the version ends just before the date";
    EXPECT_EQ(jef[22], 0) << "the group mark follows the date";
}

TEST(ExpToJef, OrdinaryStepsNeverCarryTheMark)
{
    // 357 = 3 x 119: a plain division would give three marked steps.
    const Bytes jef = Convert({0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x7F, 0, 0x80, 0x02, 0x67, 0, 0x80, 0x10});
    const Bytes data = StitchData(jef);
    for (std::size_t at = 4; at + 4 <= data.size(); at += 4) {
        if (data[at] == 0x80 && data[at + 1] == 0x02) {
            EXPECT_NE(static_cast<std::int8_t>(data[at + 2]), 119);
        }
    }
}

TEST(DstToJef, RecordsBecomeJefStitchData)
{
    Bytes dst(512, 0x20);
    const Bytes body = {0x01, 0x00, 0x03, 0x00, 0x00, 0xC3, 0x02, 0x00, 0x83, 0x00, 0x00, 0xF3};
    dst.insert(dst.end(), body.begin(), body.end());
    const int size = ComputeJefSizeFromDst(dst.data(), static_cast<int>(dst.size()));
    Bytes jef(static_cast<std::size_t>(size));
    int written = 0;
    ASSERT_TRUE(ConvertDstToJef(dst.data(), static_cast<int>(dst.size()), jef.data(), &written));
    EXPECT_EQ(written, size);
    EXPECT_EQ(U32At(jef, 24), 2);
    // The colour change is followed by a jump of nothing. In the DST jump after it the first byte
    // 0x02 means -1 in x, which is stored as 0xFF.
    EXPECT_EQ(StitchData(jef),
        (Bytes{0x80, 0x02, 0, 0, 0x01, 0x00, 0x80, 0x01, 0, 0, 0x80, 0x02, 0, 0, 0x80, 0x02, 0xFF, 0x00, 0x80, 0x10}));
}

TEST(DstToJef, AColourChangeRecordIsTheEndOnlyWithoutAMoveOfNineOrMoreInY)
{
    Bytes dst(512, 0x20);
    // A colour change whose byte 2 reads as the end but whose byte 0 moves y by -9, then the end itself.
    const Bytes body = {0x01, 0x00, 0x03, 0x10, 0x00, 0xF3, 0x00, 0x00, 0xF3};
    dst.insert(dst.end(), body.begin(), body.end());
    const int size = ComputeJefSizeFromDst(dst.data(), static_cast<int>(dst.size()));
    Bytes jef(static_cast<std::size_t>(size));
    int written = 0;
    ASSERT_TRUE(ConvertDstToJef(dst.data(), static_cast<int>(dst.size()), jef.data(), &written));
    EXPECT_EQ(written, size);
    EXPECT_EQ(U32At(jef, 24), 2);
    // The colour change's own move of -9 follows it as a jump with 0xF7 in y.
    EXPECT_EQ(
        StitchData(jef), (Bytes{0x80, 0x02, 0, 0, 0x01, 0x00, 0x80, 0x01, 0, 0, 0x80, 0x02, 0x00, 0xF7, 0x80, 0x10}));
}

TEST(DstToJef, ShortOrEndlessImagesFail)
{
    // The first image stops after its header and the second has records but no end. Expanded input
    // without an end gets one appended, but DST input is refused by both passes.
    Bytes header(512, 0x20);
    Bytes endless = header;
    endless.insert(endless.end(), {0x01, 0x00, 0x03, 0x01, 0x00, 0x03});
    Bytes jef(1024);
    int written = 0;
    for (const Bytes* dst : {&header, &endless}) {
        EXPECT_EQ(ComputeJefSizeFromDst(dst->data(), static_cast<int>(dst->size())), 0);
        EXPECT_FALSE(ConvertDstToJef(dst->data(), static_cast<int>(dst->size()), jef.data(), &written));
    }
}

} // namespace
} // namespace corvantia
