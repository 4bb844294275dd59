/*
 * Applies a hue, saturation and brightness change to a colour, and derives such a change from two
 * colours. Both work in HSV, where grey has no hue and needs its own handling.
 */
#include "products/garment/ColorAdjustment.h"

#include "products/garment/HsvColor.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr float kChannelMax = 255.0f;

/// A share (0 to 1) moved by a percentage: toward 1 for a positive change, toward 0 for a negative one.
float Changed(float share, int percent)
{
    const float p = static_cast<float>(percent) / ColorAdjustment::kMaxChange;
    // The change covers part of the distance left. For a share of 0.4, half of kMaxChange gives
    // 0.4 + 0.6 * 0.5 = 0.7, and minus half gives 0.2.
    const float moved = percent > 0 ? share + (1 - share) * p : share + share * p;
    return std::clamp(moved, 0.0f, 1.0f);
}

std::uint8_t ChannelByte(float share)
{
    // The cast drops the fraction, so 0.5 becomes 127.
    return static_cast<std::uint8_t>(std::clamp(share, 0.0f, 1.0f) * kChannelMax);
}

} // namespace

ColorRef AdjustedColor(ColorRef source, const ColorAdjustment& adjustment)
{
    Hsv hsv = HsvOf(source);
    // A colour without hue is turned starting from 0.
    const float hue = hsv.h == kUndefinedHue ? 0.0f : hsv.h;
    float turned = hue + static_cast<float>(adjustment.hue);
    if (turned > ColorAdjustment::kMaxHue)
        turned -= ColorAdjustment::kMaxHue;
    hsv.h = turned;
    hsv.s = Changed(hsv.s, adjustment.saturation);
    hsv.v = Changed(hsv.v, adjustment.brightness);
    const Rgb rgb = HsvToRgb(hsv);
    // Red takes the lowest byte, then green, then blue: shares 1, 0.5 and 0 give 0x007FFF.
    return static_cast<ColorRef>(ChannelByte(rgb.r)) | static_cast<ColorRef>(ChannelByte(rgb.g)) << 8
        | static_cast<ColorRef>(ChannelByte(rgb.b)) << 16;
}

ColorAdjustment AdjustmentBetween(ColorRef source, ColorRef target)
{
    const Hsv from = HsvOf(source);
    const Hsv to = HsvOf(target);
    ColorAdjustment adjustment;
    // A target without hue asks for no turn.
    if (to.h == kUndefinedHue) {
        adjustment.hue = 0;
    } else if (from.h == kUndefinedHue) {
        adjustment.hue = static_cast<int>(std::floor(to.h + 0.5f));
    } else {
        // Rounds to the nearest whole step; a negative turn such as -30 becomes kMaxHue - 30.
        adjustment.hue = static_cast<int>(std::floor(to.h - from.h + 0.5f));
        if (adjustment.hue < 0)
            adjustment.hue += ColorAdjustment::kMaxHue;
    }
    const ColorChange change = CompareColorsHsv(source, target);
    adjustment.saturation = change.saturation;
    adjustment.brightness = change.value;
    return adjustment;
}

} // namespace corvantia
