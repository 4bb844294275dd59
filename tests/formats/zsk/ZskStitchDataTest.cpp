#include "formats/zsk/ZskStitchData.h"
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

CExpandedPoint At(int function, double x, double y)
{
    return CExpandedPoint(function, CPoint2D(x, y));
}

TEST(ZskStitchData, RecordsOfEachFunction)
{
    const std::vector<CExpandedPoint> points
        = {At(0, 5, -3), At(4, -20, 10), At(1, -20, 10), At(32, 0, 0), At(16, -10, 10), At(1, -10, 10)};
    const Bytes expected = {0x00, 0x00, //
        0x03, 0x05, 0xA0, // stitch right and down
        0x0D, 0x19, 0xC1, // jump left and up
        0x00, 0x00, 0x85, // needle 1, after a jump
        0x00, 0x00, 0x9A, // trim
        0x00, 0x0A, 0x82, // sequin
        0x00, 0x00, 0x86, // needle 2
        0x00, 0x00, 0xF1};
    EXPECT_EQ(EncodeZskDesign(points, ZskNeedleTable()), expected);
}

TEST(ZskStitchData, ColourChangesWalkTheNeedleTable)
{
    ZskNeedleTable table;
    table.SetNeedle(11, 3);
    std::vector<CExpandedPoint> points;
    for (int i = 0; i < 12; ++i) {
        points.push_back(At(0, i, 0));
        points.push_back(At(1, i, 0));
    }
    const Bytes data = EncodeZskDesign(points, table);
    // The twelfth colour change is the last record before the end.
    EXPECT_EQ(data[data.size() - 4], 0x80 | (2 * 3 + 4));
    std::vector<std::uint8_t> needles;
    DecodeZskDesign(data, &needles);
    ASSERT_EQ(needles.size(), 13u);
    EXPECT_EQ(needles[0], 1);
    EXPECT_EQ(needles[1], 1);
    EXPECT_EQ(needles[7], 7);
    EXPECT_EQ(needles[12], 4);
}

TEST(ZskStitchData, DesignsReadBack)
{
    const std::vector<CExpandedPoint> points
        = {At(0, 5, -3), At(4, -20, 10), At(0, -20, 30), At(1, -20, 30), At(32, -20, 30), At(0, 100, 30)};
    std::vector<CExpandedPoint> back;
    ASSERT_EQ(
        ReadExpStitches(DecodeZskDesign(EncodeZskDesign(points, ZskNeedleTable()), nullptr), back), ExpReadFault::None);
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].GetFunctionCode(), points[i].GetFunctionCode());
        EXPECT_EQ(back[i].GetPoint(), points[i].GetPoint());
    }
}

// A sequin drop sews a needle point where it lies; it changes no thread and takes no needle of the colour steps.
TEST(ZskStitchData, SequinsReadBackAsStitchesAndTheEndStopsDecoding)
{
    const Bytes data = {0x00, 0x00, 0x00, 0x0A, 0x82, 0x00, 0x00, 0x86, 0x00, 0x00, 0xF1, 0x01, 0x01, 0x80};
    std::vector<std::uint8_t> needles;
    const Bytes exp = DecodeZskDesign(data, &needles);
    EXPECT_EQ(exp, (Bytes{0x0A, 0x00, 0x80, 0x01, 0x00, 0x00}));
    EXPECT_EQ(needles, (std::vector<std::uint8_t>{1, 2}));

    // Sizes keep their seven bits, so no move can pose as the escape byte of the expanded form.
    EXPECT_EQ(DecodeZskDesign(Bytes{0x00, 0x02, 0x04, 0x80, 0x20, 0x00, 0x00, 0xF1}, nullptr), (Bytes{0x00, 0xFC}));
}

} // namespace
} // namespace corvantia
