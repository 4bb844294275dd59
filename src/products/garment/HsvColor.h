#pragma once

#include "platform/graphics/ColorRef.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>

namespace corvantia {

/// The hue of a grey, which has none.
inline constexpr float kUndefinedHue = FLT_MAX;

/// A colour in hue (degrees, 0 up to 360, or kUndefinedHue), saturation and value (0 to 1).
struct Hsv {
    float h = kUndefinedHue;
    float s = 0;
    float v = 0;
};

/// Red, green and blue from 0 to 1.
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

Hsv RgbToHsv(float r, float g, float b);
/// Channels of 0 to 255 as bytes.
Hsv RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b);
Hsv HsvOf(ColorRef color);
Rgb HsvToRgb(const Hsv& hsv);

/// How a recolouring from the source to the target changes saturation and value, in percent.
struct ColorChange {
    int saturation = 0;
    int value = 0;
};
ColorChange CompareColorsHsv(ColorRef source, ColorRef target);

/// One channel smoothed across a border: the byte at `channel` and the three after it, `stride` bytes apart,
/// weighed with the last three smoothed outputs (history[0] the most recent). From 0 to about 1.
float SmoothSample7(const std::uint8_t* channel, std::ptrdiff_t stride, const std::uint8_t history[3]);

} // namespace corvantia
