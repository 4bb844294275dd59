/*
 * Checks the stitch stream that CPixelFill builds from picture elements. The stream is made of
 * signed bytes: a stitch takes two, dx and dy, and a function record four, beginning with a mark.
 * Tests either call the Add methods one at a time and compare the raw stream, or let
 * BuildFromElements do the whole run, including centring and merging.
 */
#include "artwork/pixelfill/PixelFill.h"

#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Bytes = std::vector<std::int8_t>;

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The records of a pattern as bytes, each stitch's dx negated when mirrored.
Bytes Stitches(std::initializer_list<std::pair<int, int>> steps, bool mirrored = false)
{
    Bytes bytes;
    for (const auto& [dx, dy] : steps) {
        bytes.push_back(static_cast<std::int8_t>(mirrored ? -dx : dx));
        bytes.push_back(static_cast<std::int8_t>(dy));
    }
    return bytes;
}

// Four bytes against a stitch's two, so a reader of the stream has to look for the mark before it
// steps on.
Bytes Jump(int dx, int dy)
{
    return {
        CPixelFill::kFunctionMark, CPixelFill::kJumpCode, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
}

TEST(PixelFill, GreyLevelsFollowTheTable)
{
    // Most pairs sit on both sides of a limit, such as 51 and 52 or 82 and 83, so a limit moved by
    // one is caught.
    const std::pair<unsigned, int> cases[] = {{0, 1}, {51, 1}, {52, 2}, {82, 2}, {83, 3}, {109, 4}, {110, 5}, {127, 6},
        {128, 7}, {145, 8}, {156, 9}, {174, 10}, {175, 11}, {203, 11}, {204, 12}, {255, 12}};
    for (const auto& [grey, level] : cases)
        EXPECT_EQ(CPixelFill::GetGreyLevel(grey), level) << grey;
}

// A 2 by 2 grey picture at element size 24: the jump to the first element, the tie-in, two elements, the row step
// and the two mirrored elements of the second row, and no end jumps.
TEST(PixelFill, ATwoByTwoGreyPictureIsExact)
{
    Picture elements(2, 2, 0xFF000000);
    elements.SetPixel(1, 0, 0xFFFFFFFF);
    elements.SetPixel(0, 1, 0xFF6E6E6E); // 110: level 5
    elements.SetPixel(1, 1, 0xFFB0B0B0); // 176: level 11
    PhotoFillSettings settings;
    settings.elementSize = 24;
    CPixelFill fill;
    fill.AddEdgeJumps(1, 1, 24, true);
    fill.AddTieIn();
    fill.AddGreyElement(CPixelFill::GetGreyLevel(0), false, 24);
    fill.AddGreyElement(CPixelFill::GetGreyLevel(255), false, 24);
    fill.AddRowStep(24);
    // The second row is sewn from right to left, so the element at x = 1 (176) comes before the
    // one at x = 0 (110), both mirrored.
    fill.AddGreyElement(CPixelFill::GetGreyLevel(176), true, 24);
    fill.AddGreyElement(CPixelFill::GetGreyLevel(110), true, 24);
    const Bytes raw = Concat({Jump(-24, 0), Stitches({{0, 0}, {4, 0}, {-4, 0}}),
        Stitches({{0, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {0, -24}}),
        Stitches({{24, 0}}), Stitches({{0, -24}}), Stitches({{12, 0}, {0, 12}, {0, -12}, {12, 0}}, true),
        Stitches({{6, 24}, {6, -24}, {6, 24}, {6, -24}}, true)});
    EXPECT_EQ(fill.Stream(), raw);

    // The same picture in one call. The tie-in's 4 and -4 cancel out and only its {0, 0} stays.
    CPixelFill built;
    built.BuildFromElements(elements, false, settings);
    // Centred on the block (x from -24 to 24, y from -24 to 24: already centred), then the tie-in's pair and
    // the short horizontal stitches merged.
    const Bytes merged = Concat({Jump(-24, 0), Stitches({{0, 0}}),
        Stitches({{0, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {3, -24}, {3, 24}, {0, -24}}),
        Stitches({{24, 0}}), Stitches({{0, -24}}), Stitches({{-12, 0}, {0, 12}, {0, -12}, {-12, 0}}),
        Stitches({{-6, 24}, {-6, -24}, {-6, 24}, {-6, -24}})});
    EXPECT_EQ(built.Stream(), merged);
    EXPECT_EQ(built.GetExtents().left, -24);
    EXPECT_EQ(built.GetExtents().right, 24);
}

TEST(PixelFill, PatternsScaleWithTheElementSize)
{
    for (const int size : {16, 24, 32, 40}) {
        SCOPED_TRACE(size);
        CPixelFill fill;
        fill.AddGreyElement(3, false, size);
        int x = 0, y = 0;
        // Steps by two because a lone element holds stitches and no function records. The sums
        // show that it ends one element further on and back on its base line, where the next one
        // starts.
        for (std::size_t i = 0; i < fill.Stream().size(); i += 2) {
            x += fill.Stream()[i];
            y += fill.Stream()[i + 1];
        }
        EXPECT_EQ(x, size);
        EXPECT_EQ(y, 0);
    }
}

TEST(PixelFill, MergingJoinsShortHorizontalRuns)
{
    CPixelFill elevens;
    elevens.AddGreyElement(11, false, 24);
    elevens.AddGreyElement(11, false, 24);
    elevens.MergeHorizontalMoves(24);
    // The closing 12 of the first element and the opening 12 of the second join into 24, just the
    // limit passed in.
    EXPECT_EQ(elevens.Stream(), Stitches({{12, 0}, {0, 12}, {0, -12}, {24, 0}, {0, 12}, {0, -12}, {12, 0}}));

    CPixelFill twelves;
    twelves.AddGreyElement(12, false, 24);
    twelves.AddGreyElement(12, false, 24);
    twelves.MergeHorizontalMoves(24);
    // Each element shrinks to one stitch of 24. The two stay apart, since 48 would exceed the
    // limit.
    EXPECT_EQ(twelves.Stream(), Stitches({{24, 0}, {24, 0}}));
}

TEST(PixelFill, ColourPicturesSewThreePassesWithTwoColourChanges)
{
    Picture elements(3, 2, 0xFF102030);
    PhotoFillSettings settings;
    settings.elementSize = 16;
    CPixelFill fill;
    fill.BuildFromElements(elements, true, settings);
    int changes = 0;
    for (std::size_t i = 0; i < fill.Stream().size();) {
        // The mark stands where a stitch has its dx. Stepping over all four bytes keeps the code
        // and its operands from being read as stitches.
        if (fill.Stream()[i] == CPixelFill::kFunctionMark) {
            changes += fill.Stream()[i + 1] == CPixelFill::kColourChangeCode ? 1 : 0;
            i += 4;
        } else {
            i += 2;
        }
    }
    // Changes stand between the passes only, so three passes need two.
    EXPECT_EQ(changes, 2);
}

TEST(PixelFill, NothingWithoutAPicture)
{
    CPixelFill fill;
    // A null image is refused with false, and the stream stays empty.
    EXPECT_FALSE(fill.BuildFromImage(nullptr));
    EXPECT_TRUE(fill.Stream().empty());
}

} // namespace
} // namespace corvantia
