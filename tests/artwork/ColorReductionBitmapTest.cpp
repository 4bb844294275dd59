/*
 * Reduces small ARGB pictures with CColorReduction and checks what is done with the result: the
 * colour count from ReduceBitmap, the one-byte index map, and the replacement of one palette
 * colour. The index map, and a replacement made without a map, rest on the reduction last made by
 * the same quantizer, so ReduceBitmap comes first there. Transparent pixels take no part, and
 * alpha is ignored when colours are told apart but kept when they are replaced.
 */
#include "artwork/colors/ColorReduction.h"

#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <set>

namespace corvantia {
namespace {

constexpr std::uint32_t kRed = 0xFFE01010;
constexpr std::uint32_t kGreen = 0xFF10C020;
constexpr std::uint32_t kHalfGreen = 0x8010C020;
constexpr std::uint32_t kBlue = 0xFF1020E0;
constexpr std::uint32_t kClear = 0x00FFFFFF;

/// Columns of red, green (half of it half-transparent), blue, and a transparent column.
Picture ThreeColours()
{
    // Columns 5 to 7 keep the clear fill. The half-transparent green takes two of the eight green
    // pixels.
    Picture picture(8, 4, kClear);
    for (int y = 0; y < 4; ++y) {
        picture.SetPixel(0, y, kRed);
        picture.SetPixel(1, y, kRed);
        picture.SetPixel(2, y, y < 2 ? kGreen : kHalfGreen);
        picture.SetPixel(3, y, kGreen);
        picture.SetPixel(4, y, kBlue);
    }
    return picture;
}

int PaletteIndexAt(const CColorReduction& quantizer, const Picture& picture, int x, int y)
{
    const std::uint32_t argb = picture.Pixel(x, y);
    // Alpha is left out, so a half-transparent pixel finds the entry of its opaque colour.
    return CColorReduction::PaletteIndexOf(
        quantizer.FindLeaf(nullptr, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, 0));
}

TEST(ColorReductionBitmap, CountsTheVisibleColoursAndMapsThem)
{
    CColorReduction quantizer;
    Picture one(5, 5, 0xFF336699);
    one.SetPixel(0, 0, kClear);
    EXPECT_EQ(quantizer.ReduceBitmap(one, 0, -1), 1);

    const Picture picture = ThreeColours();
    ASSERT_EQ(quantizer.ReduceBitmap(picture, 0, -1), 3);
    const auto map = quantizer.MakeColourIndexMap(picture);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->colourTable.size(), 4u);
    EXPECT_EQ(map->colourTable[0], 0u) << "the transparent entry comes first";
    std::set<std::uint32_t> mapped;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint8_t index = map->At(x, y);
            if ((picture.Pixel(x, y) >> 24) == 0) {
                EXPECT_EQ(index, 0);
                continue;
            }
            ASSERT_GT(index, 0);
            // Table entries are opaque, so the half-transparent green has to be made opaque before
            // the comparison.
            EXPECT_EQ(map->colourTable[index], picture.Pixel(x, y) | 0xFF000000u);
            mapped.insert(map->colourTable[index]);
        }
    }
    EXPECT_EQ(mapped.size(), 3u);

    const Picture empty(3, 3, kClear);
    EXPECT_EQ(quantizer.ReduceBitmap(empty, 0, -1), 0);
    ASSERT_TRUE(quantizer.MakeColourIndexMap(empty));
    EXPECT_EQ(quantizer.MakeColourIndexMap(empty)->colourTable.size(), 1u);
}

TEST(ColorReductionBitmap, ReplacesOneReducedColourKeepingAlpha)
{
    CColorReduction quantizer;
    Picture picture = ThreeColours();
    quantizer.ReduceBitmap(picture, 0, -1);
    const int green = PaletteIndexAt(quantizer, picture, 3, 0);
    // Here red is the low byte, the reverse of the pictures' ARGB order: 0000FFFF is red FF and
    // green FF, which the pixels hold as FFFF00.
    constexpr std::uint32_t kYellowRef = 0x0000FFFF;

    EXPECT_EQ(quantizer.ReplaceBitmapColor(picture, green, kYellowRef, nullptr), 8);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(picture.Pixel(2, y), y < 2 ? 0xFFFFFF00u : 0x80FFFF00u);
        EXPECT_EQ(picture.Pixel(3, y), 0xFFFFFF00u);
        EXPECT_EQ(picture.Pixel(0, y), kRed);
        EXPECT_EQ(picture.Pixel(7, y), kClear);
    }
}

TEST(ColorReductionBitmap, AnIndexMapDecidesWhichPixelsChange)
{
    CColorReduction quantizer;
    Picture picture = ThreeColours();
    ColourIndexMap map{8, 4, std::vector<std::uint8_t>(32, 0), {0}};
    // Indices run row by row, eight to a row: 0 is the pixel (0, 0), 9 is (1, 1) and 10 is (2, 1).
    map.indices[0] = 3;
    map.indices[9] = 3;
    map.indices[10] = 2;

    // Map entry 0 is the transparent one, so palette colour 2 is map index 3. With a map the
    // result is 0 although two pixels turn black.
    EXPECT_EQ(quantizer.ReplaceBitmapColor(picture, 2, 0x00000000, &map), 0);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(picture.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(picture.Pixel(2, 1), kGreen);

    const Picture before = picture;
    const ColourIndexMap smaller{2, 2, {3, 3, 3, 3}, {0}};
    quantizer.ReplaceBitmapColor(picture, 2, 0x00FFFFFF, &smaller);
    EXPECT_EQ(picture.Pixels(), before.Pixels()) << "a map of another size changes nothing";
}

TEST(ColorReductionBitmap, EveryVisiblePixelFindsAColourAfterTheTreeIsMerged)
{
    // Many colours and a request for few merge the tree's deeper nodes away: each pixel's colour is then matched
    // by the deepest node that remains.
    Picture picture(64, 2, kClear);
    for (int x = 0; x < 64; ++x)
        picture.SetPixel(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 | 0x4000 | (255 - x * 4));
    CColorReduction quantizer;
    const int colours = quantizer.ReduceBitmap(picture, -3, -1);
    ASSERT_EQ(colours, 3);
    int matched = 0;
    for (int index = 0; index < colours; ++index) {
        // A fresh copy for each index keeps an already replaced pixel from matching again, so the
        // sum counts the 64 opaque pixels once.
        Picture copy = picture;
        matched += quantizer.ReplaceBitmapColor(copy, index, 0, nullptr);
    }
    EXPECT_EQ(matched, 64);
    for (int x = 0; x < 64; ++x)
        EXPECT_GE(PaletteIndexAt(quantizer, picture, x, 0), 0) << x;
}

TEST(ColorReductionBitmap, MoreColoursThanOneByteNumbersWriteNoMap)
{
    Picture picture(300, 1, kClear);
    // Twenty reds by fifteen greens give 300 different colours.
    for (int x = 0; x < 300; ++x)
        picture.SetPixel(x, 0,
            0xFF000000u | static_cast<std::uint32_t>((x % 20) * 12) << 16
                | static_cast<std::uint32_t>((x / 20) * 16) << 8 | 0x80);
    CColorReduction quantizer;
    // One byte numbers 0 to 255 and 0 is taken by the transparent entry, which leaves room for 255
    // colours.
    ASSERT_GT(quantizer.ReduceBitmap(picture, -300, 300), 255);
    EXPECT_FALSE(quantizer.MakeColourIndexMap(picture));
}

} // namespace
} // namespace corvantia
