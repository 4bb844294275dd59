/*
 * Checks CColorReduction on coloured bands, on a grid of colours and on a whole design. Quantize
 * builds its palette afresh when called again, and with a grid it also overwrites the cells with
 * palette numbers. For a design the order is CollectDesignColours first, then ApplyReduction,
 * which needs an IColourReducer to do the merging and puts the outcome into the given palette.
 */
#include "artwork/colors/ColorReduction.h"
#include "artwork/colors/InterpreterColourReducer.h"

#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

/// A picture of `count` colour bands, each colour far enough from the others to land in a leaf of its own.
Picture Bands(int count, int bandWidth = 4)
{
    Picture picture(count * bandWidth, 8, 0);
    for (int k = 0; k < count; ++k) {
        // Band 17, for example, gets red 24, green 40 and blue 48. The count must not pass 128:
        // from band 128 on green would exceed a byte and run into the red bits.
        const std::uint32_t red = (k % 16) * 16 + 8;
        const std::uint32_t green = (k / 16) * 32 + 8;
        const std::uint32_t blue = (k * 48) % 256;
        for (int x = 0; x < bandWidth; ++x)
            for (int y = 0; y < 8; ++y)
                picture.SetPixel(k * bandWidth + x, y, 0xFF000000u | red << 16 | green << 8 | blue);
    }
    return picture;
}

TEST(ColorReduction, BlackHasADefinedChromaticity)
{
    const double d = CColorReduction::LuvDistance(0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(std::isfinite(d));
    // The chromaticity formulas divide by a sum that is zero for black; black is therefore
    // measured as if its first component were 0.01.
    EXPECT_DOUBLE_EQ(d, CColorReduction::LuvDistance(0.01, 0, 0, 0.01, 0, 1));
    EXPECT_DOUBLE_EQ(CColorReduction::LuvDistance(10, 20, 30, 10, 20, 30), 0.0);
}

TEST(ColorReduction, TheAutomaticCountSmoothsOnlyManyColours)
{
    // The limit lies between these two: 30 colours stay unsmoothed, 31 do not.
    struct Case {
        int colours;
        bool smoothing;
    } cases[] = {{31, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        CColorReduction reduction;
        reduction.Quantize(Bands(c.colours), CColorReduction::kAutomaticTarget);
        EXPECT_EQ(reduction.IsSmoothing(), c.smoothing);
        EXPECT_GE(reduction.GetColourCount(), 1);
        EXPECT_LE(reduction.GetColourCount(), c.colours);
    }
}

TEST(ColorReduction, ASecondReductionOfTheSameInputEqualsAFreshOne)
{
    const Picture picture = Bands(40);
    CColorReduction series;
    series.Quantize(picture, 16);
    EXPECT_EQ(series.Palette().size(), 16u);
    // The same object goes on from 16 colours to 8; a match with the fresh one shows that nothing
    // of the first run remains.
    series.Quantize(picture, 8);
    CColorReduction fresh;
    fresh.Quantize(picture, 8);
    EXPECT_EQ(series.Palette(), fresh.Palette());
    EXPECT_EQ(fresh.Palette().size(), 8u);
}

TEST(ColorReduction, FewerColoursThanTheTargetKeepOnePaletteColourEach)
{
    CColorReduction reduction;
    reduction.Quantize(Bands(5), 12);
    EXPECT_EQ(reduction.Palette().size(), 5u);
    EXPECT_EQ(reduction.FindNearestIndex(-1), -1);
}

TEST(ColorReduction, AFramingColourIsDroppedAsBackground)
{
    constexpr std::int32_t kFrame = 0x00FFFFFF;
    const std::int32_t inner[] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    ColourGrid grid(6, std::vector<std::int32_t>(6, kFrame));
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 5; ++y)
            grid[x][y] = inner[(x + y) % 3];
    grid[2][2] = -1;
    // Quantize rewrites the grid it is given, so the second run needs its own copy of the colours.
    ColourGrid kept = grid;
    CColorReduction plain;
    plain.Quantize(nullptr, &kept, 8, CColorReduction::kExcludeNothing, 1);
    CColorReduction framed;
    framed.Quantize(nullptr, &grid, 8, CColorReduction::kRemoveBackground, 1);
    // The frame's white is the one entry that the framed run lacks.
    EXPECT_EQ(framed.Palette().size() + 1, plain.Palette().size());
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(grid[0][k], 0);
        EXPECT_EQ(grid[5][k], 0);
        EXPECT_EQ(grid[k][0], 0);
        EXPECT_EQ(grid[k][5], 0);
    }
    EXPECT_EQ(grid[2][2], 0);
    // Surviving cells hold the palette index plus one, which leaves 0 for cells without a colour:
    // cell (1, 1) started as inner[2] and must lead back to it.
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 5; ++y)
            if (x != 2 || y != 2)
                EXPECT_EQ(framed.Palette()[grid[x][y] - 1], inner[(x + y) % 3]);
}

} // namespace
} // namespace corvantia

#include "colors/Oru4Palette.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"

namespace corvantia {
namespace {

/// Reduces every colour to the first one.
class FirstColourReducer final : public IColourReducer {
public:
    int ReduceColors(std::vector<std::int32_t>& colours, const std::vector<double>&, int, bool) override
    {
        // Weights are ignored; an empty list would come back with a single 0 added.
        colours.resize(1);
        return 1;
    }
};

std::unique_ptr<CWalk> ColouredWalk(std::int32_t rgb, double y, double length = 500)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    walk->MainPoints().Append(CPoint2D(0, y), 2);
    walk->MainPoints().Append(CPoint2D(length, y), 2);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, 0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(ColorReduction, ADesignIsRecolouredOnlyThroughAReducer)
{
    constexpr std::int32_t kRed = 0x0000FF;
    constexpr std::int32_t kBlue = 0xFF0000;
    CDesign design(0);
    // At 900 against 500 the red walk weighs more than the blue one, which decides the colour that
    // survives the interpreter's merging below.
    design.AddChild(ColouredWalk(kRed, 0, 900));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(ColouredWalk(kBlue, 100));
    CColorReduction reduction;
    reduction.CollectDesignColours(design);
    ASSERT_EQ(reduction.WeightedColours().size(), 2u);
    EXPECT_EQ(reduction.GetColourSlots(), 1);

    COru4Palette palette;
    palette.SetColor(0, kRed);
    palette.SetColor(1, kBlue);
    // A refused call must leave the palette alone, as the next check shows.
    EXPECT_FALSE(reduction.ApplyReduction(design, false, nullptr, &palette)) << "no reducer: not available";
    EXPECT_EQ(palette.GetColor(1), kBlue);
    FirstColourReducer reducer;
    EXPECT_TRUE(reduction.ApplyReduction(design, false, &reducer, &palette));
    EXPECT_EQ(palette.GetColor(0), kRed);
    EXPECT_EQ(palette.GetColor(1), kRed);

    // The interpreter's reduction keeps both colours apart at the proposed count and merges the less used blue
    // into the red at one colour.
    palette.SetColor(1, kBlue);
    CInterpreterColourReducer interpreter;
    EXPECT_EQ(reduction.GetTargetCount(), 2);
    EXPECT_TRUE(reduction.ApplyReduction(design, false, &interpreter, &palette));
    EXPECT_EQ(palette.GetColor(0), kRed);
    EXPECT_EQ(palette.GetColor(1), kBlue);
    // The palette still holds red and blue from the run above, so nothing has to be set back
    // before this one.
    reduction.SetTargetCount(1);
    EXPECT_TRUE(reduction.ApplyReduction(design, false, &interpreter, &palette));
    EXPECT_EQ(palette.GetColor(0), kRed);
    EXPECT_EQ(palette.GetColor(1), kRed);
}

} // namespace
} // namespace corvantia
