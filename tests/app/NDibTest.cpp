/*
 * Builds small packed bitmaps in memory and checks how CNDib reads their colour table, pixel bits
 * and row order. The bitmaps start out well formed, and single header bytes are then overwritten
 * or the length cut to reach the edge cases.
 */
#include "AppTesting.h"

#include "app/ui/NDib.h"

#include <QImage>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A packed bitmap of the given size and bit count with a colour table of `colours` entries and zero pixels.
std::vector<std::uint8_t> PackedBitmap(int width, int height, int bitCount, int colours)
{
    std::vector<std::uint8_t> bytes(CNDib::kHeaderSize, 0);
    // Writes the value lowest byte first, as the header stores its numbers: 256 in two bytes
    // becomes 00 01.
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, CNDib::kHeaderSize, 4);
    put(4, static_cast<std::uint32_t>(width), 4);
    put(8, static_cast<std::uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, static_cast<std::uint32_t>(bitCount), 2);
    // Entries are stored blue, green, red, reserved. Entry 1 is 10, 20, 200, which is why the
    // palette check expects red 200 and blue 10.
    for (int i = 0; i < colours; ++i)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(10 * i), 20, 200, 0});
    // Rows are padded to a multiple of four bytes. Three pixels of 8 bits give (24 + 31) & ~31 =
    // 32 bits, so 4 bytes; two pixels of 24 bits give 64 bits, so 8 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) & ~std::size_t{31}) / 8;
    bytes.resize(bytes.size() + stride * static_cast<std::size_t>(height), 0);
    return bytes;
}

TEST(NDib, PalettesAndBitsFollowTheBitCount)
{
    testing::TestApplication();
    const auto indexed = PackedBitmap(3, 2, 8, 256);
    const CNDib eight(indexed.data(), indexed.size());
    EXPECT_EQ(eight.GetColorCount(), 256U);
    EXPECT_EQ(eight.GetPaletteSize(), 256U);
    // The bits are a pointer into the caller's buffer, so the buffer has to outlive the CNDib.
    EXPECT_EQ(eight.GetBits(), indexed.data() + 40 + 4 * 256);
    LogicalPalette palette;
    ASSERT_TRUE(eight.CreatePalette(palette));
    EXPECT_EQ(palette.version, 0x300);
    ASSERT_EQ(palette.entries.size(), 256U);
    EXPECT_EQ(palette.entries[1].red, 200);
    EXPECT_EQ(palette.entries[1].blue, 10);
    const QImage picture = eight.CreateBitmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(200, 20, 0)) << "pixels of index 0 take the first table entry";

    const auto trueColour = PackedBitmap(2, 2, 24, 0);
    const CNDib twentyFour(trueColour.data(), trueColour.size());
    EXPECT_EQ(twentyFour.GetPaletteSize(), 0U);
    EXPECT_FALSE(twentyFour.CreatePalette(palette)) << "a 24-bit bitmap has no palette";
    EXPECT_EQ(twentyFour.GetBits(), trueColour.data() + 40);

    const CNDib none;
    EXPECT_EQ(none.GetColorCount(), 0U);
    EXPECT_EQ(none.GetBits(), nullptr);
    // 100 bytes hold the 40-byte header and only 15 of the 256 table entries.
    const CNDib cut(indexed.data(), 100);
    EXPECT_TRUE(cut.CreateBitmap().isNull()) << "bytes that end early give no picture";
}

TEST(NDib, NegativeHeightsAreTopDown)
{
    testing::TestApplication();
    auto topDown = PackedBitmap(2, 2, 24, 0);
    // FE FF FF FF, lowest byte first, is -2 as a signed 32-bit number.
    topDown[8] = 0xFE; // height -2
    topDown[9] = topDown[10] = topDown[11] = 0xFF;
    topDown[40] = 0xFF; // blue first pixel of the first stored row
    const QImage picture = CNDib(topDown.data(), topDown.size()).CreateBitmap();
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 255)) << "the first stored row is the top one";

    auto lowest = PackedBitmap(1, 1, 24, 0);
    lowest[8] = lowest[9] = lowest[10] = 0;
    // The height becomes -2147483648, whose positive counterpart does not fit in 32 signed bits,
    // so it cannot simply be negated into a row count.
    lowest[11] = 0x80; // the most negative height
    EXPECT_TRUE(CNDib(lowest.data(), lowest.size()).CreateBitmap().isNull());
}

} // namespace
} // namespace corvantia
