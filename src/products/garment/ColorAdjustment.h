#pragma once

#include "platform/graphics/ColorRef.h"

namespace corvantia {

/// How a garment colour is made from a layer's own colour: a hue turn in degrees (0 to 360) and changes of
/// saturation and brightness in percent (-100 to 100), each toward none or full.
struct ColorAdjustment {
    static constexpr int kMaxHue = 360;
    static constexpr int kMaxChange = 100;

    int hue = 0;
    int saturation = 0;
    int brightness = 0;

    bool operator==(const ColorAdjustment&) const = default;
};

/// The colour the adjustment makes of the source: a grey source keeps no hue of its own, so only a saturation
/// change gives it the turned hue.
ColorRef AdjustedColor(ColorRef source, const ColorAdjustment& adjustment);
/// The adjustment that makes the target of the source, as the sliders show it.
ColorAdjustment AdjustmentBetween(ColorRef source, ColorRef target);

} // namespace corvantia
