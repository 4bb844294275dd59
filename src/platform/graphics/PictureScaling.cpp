/*
 * Resamples a picture in two one-dimensional passes, first across each source row and then down
 * the columns of that intermediate result. The filter weights depend only on the position along
 * one axis, so they are worked out once per output column and once per output row and reused. Sums
 * are kept as premultiplied doubles between the passes and are rounded to bytes only at the end.
 */
#include "platform/graphics/PictureScaling.h"

#include "platform/graphics/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

/// The cubic convolution kernel with a = -0.5, zero beyond two units.
double Cubic(double x)
{
    // Gives 1 at 0, 0.5625 at 0.5, 0 at 1 and -0.0625 at 1.5. The negative part beyond 1 sharpens
    // edges but lets sums overshoot, which Pack has to clamp.
    constexpr double a = -0.5;
    x = std::abs(x);
    if (x < 1)
        return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2)
        return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    return 0;
}

// The weights belong to consecutive samples from first on; first may be negative and the last may
// pass the end of the source.
struct Tap {
    int first = 0;
    std::vector<double> weights;
};

/// For each output position, the source samples it reads and their normalised weights.
std::vector<Tap> Taps(int sourceSize, int targetSize)
{
    const double scale = static_cast<double>(sourceSize) / targetSize;
    // Reduction stretches the kernel over more samples; enlargement keeps it at its natural width.
    const double widen = std::max(1.0, scale);
    const double support = 2 * widen;
    std::vector<Tap> taps(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        // Maps pixel centre to pixel centre. Reducing 8 samples to 4, output 0 has its centre at
        // 0.5 * 2 - 0.5 = 0.5 and, with a support of 4, reads samples -3 to 4.
        const double centre = (i + 0.5) * scale - 0.5;
        Tap& tap = taps[i];
        tap.first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::floor(centre + support));
        double total = 0;
        for (int s = tap.first; s <= last; ++s) {
            const double w = Cubic((s - centre) / widen);
            tap.weights.push_back(w);
            total += w;
        }
        // A stretched kernel sums to about its widening factor, so without this division a reduced
        // picture would come out too bright.
        if (total != 0)
            for (double& w : tap.weights)
                w /= total;
    }
    return taps;
}

using Premultiplied = std::array<double, 4>;

Premultiplied Unpack(std::uint32_t argb)
{
    const double a = (argb >> 24) / 255.0;
    return {a * ((argb >> 16) & 0xFF), a * ((argb >> 8) & 0xFF), a * (argb & 0xFF), a};
}

std::uint32_t Pack(const Premultiplied& p)
{
    // Without alpha there is no colour to recover, and the division below would be by zero.
    const double a = std::clamp(p[3], 0.0, 1.0);
    if (a <= 0)
        return 0;
    // Undoes the premultiplication, then rounds and limits overshoot to a byte.
    auto channel
        = [&](double v) { return static_cast<std::uint32_t>(std::clamp(std::floor(v / a + 0.5), 0.0, 255.0)); };
    const auto alpha = static_cast<std::uint32_t>(std::floor(a * 255 + 0.5));
    return (alpha << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
}

} // namespace

Picture ScalePictureBicubic(const Picture& source, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Picture();
    if (source.IsEmpty())
        return Picture(width, height, 0);
    const int sw = source.Width();
    const int sh = source.Height();
    const std::vector<Tap> columns = Taps(sw, width);
    const std::vector<Tap> rows = Taps(sh, height);
    // Horizontal pass into premultiplied rows, then the vertical pass.
    std::vector<Premultiplied> across(static_cast<std::size_t>(width) * sh);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            const Tap& tap = columns[x];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                // Samples beyond the border repeat the edge pixel, so the weights keep their full
                // sum there.
                const int sx = std::clamp(tap.first + static_cast<int>(k), 0, sw - 1);
                const Premultiplied p = Unpack(source.Pixel(sx, y));
                for (int c = 0; c < 4; ++c)
                    sum[c] += tap.weights[k] * p[c];
            }
            across[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    Picture result(width, height, 0);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = rows[y];
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                // Clamps to the source height, since the intermediate rows are still source rows.
                const int sy = std::clamp(tap.first + static_cast<int>(k), 0, sh - 1);
                const Premultiplied& p = across[static_cast<std::size_t>(sy) * width + x];
                for (int c = 0; c < 4; ++c)
                    sum[c] += tap.weights[k] * p[c];
            }
            result.SetPixel(x, y, Pack(sum));
        }
    }
    return result;
}

} // namespace corvantia
