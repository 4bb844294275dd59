/*
 * Converts colours between RGB and HSV, compares two colours by saturation and brightness, and
 * smooths a channel over seven samples. Channels, saturation and value run from 0 to 1 and hue in
 * degrees up to 360, with kUndefinedHue read as grey.
 */
#include "products/garment/HsvColor.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr float kByteScale = 255.0f;
constexpr double kSmoothDivisor = 0.2222222222222222;

int PercentChange(float from, float to)
{
    // A rise is measured against the room left up to 1, a fall against the starting value: 0.5 to
    // 0.75 gives 50, and 0.5 to 0.25 gives -50. A start of 0 is tested first so that nothing is
    // divided by it.
    if (from == 0 || to / from > 1)
        return from == 1 ? 0 : static_cast<int>(std::floor((to - from) / (1 - from) * 100 + 0.5));
    return -static_cast<int>(std::floor((1 - to / from) * 100 + 0.5));
}

} // namespace

Hsv RgbToHsv(float r, float g, float b)
{
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    Hsv hsv;
    hsv.v = high;
    if (high == low)
        return hsv;
    const float d = high - low;
    hsv.s = d / high;
    float f = 0;
    float i = 0;
    // Pure red has green and blue both lowest, so it takes the second branch and gets (5 + 1) * 60
    // = 360, not 0. HsvToRgb therefore has to accept sector 6.
    if (r == low) {
        f = g - b;
        i = 3;
    } else if (g == low) {
        f = b - r;
        i = 5;
    } else {
        f = r - g;
        i = 1;
    }
    hsv.h = (i - f / d) * 60;
    return hsv;
}

Hsv RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return RgbToHsv(r / kByteScale, g / kByteScale, b / kByteScale);
}

Hsv HsvOf(ColorRef color)
{
    return RgbToHsv(RedOf(color), GreenOf(color), BlueOf(color));
}

Rgb HsvToRgb(const Hsv& hsv)
{
    const float v = hsv.v;
    if (hsv.h == kUndefinedHue)
        return {v, v, v};
    const float sector = hsv.h / 60;
    const int i = static_cast<int>(sector);
    float f = sector - static_cast<float>(i);
    if (i % 2 == 0)
        f = 1 - f;
    const float m = v * (1 - hsv.s);
    const float n = v * (1 - hsv.s * f);
    switch (i) {
    case 0:
    case 6:
        return {v, n, m};
    case 1:
        return {n, v, m};
    case 2:
        return {m, v, n};
    case 3:
        return {m, n, v};
    case 4:
        return {n, m, v};
    case 5:
        return {v, m, n};
    default:
        return {};
    }
}

ColorChange CompareColorsHsv(ColorRef source, ColorRef target)
{
    const Hsv from = HsvOf(source);
    const Hsv to = HsvOf(target);
    return {PercentChange(from.s, to.s), PercentChange(from.v, to.v)};
}

float SmoothSample7(const std::uint8_t* channel, std::ptrdiff_t stride, const std::uint8_t history[3])
{
    // The weights add up to 4.5 and the final factor undoes that, so seven samples of 255 give 1.
    // Three samples beyond channel must be readable, and history[0] is the nearest earlier one.
    const double sum = 0.25 * history[2] + 0.5 * history[1] + history[0] + channel[0] + channel[stride]
        + 0.5 * channel[2 * stride] + 0.25 * channel[3 * stride];
    return static_cast<float>(sum / kByteScale * kSmoothDivisor);
}

} // namespace corvantia
