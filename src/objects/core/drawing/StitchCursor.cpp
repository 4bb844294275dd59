/*
 * Derives the cursor's picture and its mask from one piece of character art. Both pictures start
 * solid black and receive white pixels for one chosen character, so a change to the art reaches
 * both of them. MaskedCursor then runs the two together and clears the pixels that the mask shows
 * as white.
 */
#include "objects/core/drawing/StitchCursor.h"

#include <array>
#include <string_view>

namespace corvantia {

namespace {

constexpr int kSize = 15;

/// A square frame round the stitch, black outside and white inside so that it shows on any thread, with its
/// middle open; '#' black, 'o' white, '.' outside the cursor.
constexpr std::array<std::string_view, kSize> kArt{
    "######...######",
    "#oooo#...#oooo#",
    "#o####...####o#",
    "#o#.........#o#",
    "#o#.........#o#",
    "###.........###",
    "...............",
    "...............",
    "...............",
    "###.........###",
    "#o#.........#o#",
    "#o#.........#o#",
    "#o####...####o#",
    "#oooo#...#oooo#",
    "######...######",
};

// The top byte is the alpha value: 0xff covers what lies behind, 0x00 lets it through.
constexpr std::uint32_t kOpaqueBlack = 0xff000000u;
constexpr std::uint32_t kOpaqueWhite = 0xffffffffu;
constexpr std::uint32_t kTransparent = 0x00000000u;

} // namespace

Picture StitchCursor::CursorPicture()
{
    // Frame and outside are both black here; the mask is what tells them apart.
    Picture picture(kSize, kSize, kOpaqueBlack);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (kArt[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'o')
                picture.SetPixel(x, y, kOpaqueWhite);
    return picture;
}

Picture StitchCursor::CursorMask()
{
    Picture mask(kSize, kSize, kOpaqueBlack);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (kArt[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.')
                mask.SetPixel(x, y, kOpaqueWhite);
    return mask;
}

Picture StitchCursor::MaskedCursor()
{
    Picture picture = CursorPicture();
    // The exact comparison with kOpaqueWhite below works because CursorMask writes no colours but
    // opaque black and opaque white.
    const Picture mask = CursorMask();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (mask.Pixel(x, y) == kOpaqueWhite)
                picture.SetPixel(x, y, kTransparent);
    return picture;
}

} // namespace corvantia
