/*
 * Converts small generated EXP streams to JEF and reads the hoop number and colour numbers back
 * from fixed offsets in the result.
 */
#include "sewing/media/KavoMediaA.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes because the offset need not be aligned; the signed result lets a hoop of -1 be
// compared directly.
int U32At(const Bytes& b, std::size_t at)
{
    int v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(JefExports, HoopFollowsTheExtentsAndColoursAreNumbered)
{
    struct Case {
        int right;
        int up;
        int hoop;
    };
    // The design reaches right and up from the origin by the given distances.
    const Case cases[] = {{250, 250, 1}, {251, 0, 3}, {630, 550, 3}, {630, 551, 6}, {1201, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right * 10000 + c.up);
        Bytes exp = {0x80, 0x02, 0, 0};
        // A move is one signed byte per axis, so 630 is sent as six moves of 100 and one of 30.
        for (int rest = c.right; rest > 0; rest -= std::min(rest, 100))
            exp.insert(exp.end(), {0x80, 0x02, static_cast<std::uint8_t>(std::min(rest, 100)), 0});
        for (int rest = c.up; rest > 0; rest -= std::min(rest, 100))
            exp.insert(exp.end(), {0x80, 0x02, 0, static_cast<std::uint8_t>(std::min(rest, 100))});
        // Three 0x80 0x01 records separate four colours, numbered 1 to 4 below.
        exp.insert(exp.end(), {0x80, 0x01, 0, 0, 0x80, 0x01, 0, 0, 0x80, 0x01, 0, 0, 0x00, 0x00, 0x80, 0x10});
        const int size = GetJefSizeFromExp(exp.data(), static_cast<int>(exp.size()));
        Bytes jef(static_cast<std::size_t>(size) + 10);
        int32_t length = 0;
        ASSERT_TRUE(ExpToJefConvert(exp.data(), static_cast<int>(exp.size()), jef.data(), &length));
        EXPECT_EQ(length, size);
        EXPECT_EQ(U32At(jef, 32), c.hoop);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(U32At(jef, 116 + 4 * i), i + 1);
    }
    EXPECT_FALSE(ExpToJefConvert(nullptr, 0, nullptr, nullptr));
}

} // namespace
} // namespace corvantia
