/*
 * Checks that hue, saturation and brightness sliders recolour a source as expected, and that the
 * sliders can be found again from source and result. Colours are built from HSV and results
 * measured in HSV, with tolerances because a colour holds whole bytes.
 */
#include "products/garment/ColorAdjustment.h"
#include "products/garment/HsvColor.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

ColorRef FromHsv(float h, float s, float v)
{
    const Rgb rgb = HsvToRgb({h, s, v});
    // Adding 0.5 before the cut rounds to the nearest byte: a share of 0.5 gives 128, not 127. Red
    // goes into the lowest byte.
    const auto byte = [](float share) { return static_cast<ColorRef>(share * 255.0f + 0.5f); };
    return byte(rgb.r) | byte(rgb.g) << 8 | byte(rgb.b) << 16;
}

TEST(ColorAdjustment, SlidersMoveHueSaturationAndBrightness)
{
    struct Case {
        const char* name;
        ColorRef source;
        ColorAdjustment adjustment;
        float hue;
        float saturation;
        float value;
    };
    const ColorRef grey = 0x808080;
    const ColorRef magenta = FromHsv(300, 0.6f, 0.8f);
    for (const Case& c : {
             // Saturation and brightness are in percent and are added to the source's own. Hue is
             // in degrees and wraps: 300 + 100 = 400, which is 40.
             Case{"a grey takes the hue with saturation", grey, {90, 50, 0}, 90, 0.5f, 128 / 255.0f},
             Case{"a grey without saturation stays grey", grey, {90, 0, 0}, kUndefinedHue, 0, 128 / 255.0f},
             Case{"hue 300 turned by 100 is 40", magenta, {100, 0, 0}, 40, 0.6f, 0.8f},
             Case{"no saturation left", magenta, {0, -100, 0}, kUndefinedHue, 0, 0.8f},
             Case{"full brightness", magenta, {0, 0, 100}, 300, 0.6f, 1.0f},
         }) {
        SCOPED_TRACE(c.name);
        const Hsv made = HsvOf(AdjustedColor(c.source, c.adjustment));
        // A colour without saturation has no hue, so the marker is compared exactly and not as an
        // angle.
        if (c.hue == kUndefinedHue)
            EXPECT_EQ(made.h, kUndefinedHue);
        else
            EXPECT_NEAR(made.h, c.hue, 1.0);
        EXPECT_NEAR(made.s, c.saturation, 0.01);
        EXPECT_NEAR(made.v, c.value, 0.01);
    }
}

TEST(ColorAdjustment, TheSlidersOfAColourAreThoseThatMakeIt)
{
    const ColorRef source = FromHsv(200, 0.5f, 0.5f);
    EXPECT_EQ(AdjustmentBetween(source, source), ColorAdjustment{}) << "the source itself: every slider at 0";
    const ColorAdjustment adjustment{100, 40, -30};
    // Colours are whole bytes, so the sliders come back within a step or two.
    const ColorAdjustment back = AdjustmentBetween(source, AdjustedColor(source, adjustment));
    EXPECT_NEAR(back.hue, adjustment.hue, 1);
    EXPECT_NEAR(back.saturation, adjustment.saturation, 2);
    EXPECT_NEAR(back.brightness, adjustment.brightness, 2);
    // From 200 to 100 is -100, which the slider gives as 360 - 100 = 260.
    EXPECT_EQ(AdjustmentBetween(source, FromHsv(100, 0.5f, 0.5f)).hue, 260) << "a turn back goes round";
    EXPECT_EQ(AdjustmentBetween(0x808080, FromHsv(90, 0.5f, 0.5f)).hue, 90) << "from a grey the hue itself";
}

} // namespace
} // namespace corvantia::testing
