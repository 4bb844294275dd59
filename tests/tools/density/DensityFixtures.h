/*
 * Builds stitch lists of known geometry for the density tests and helps to own, compare and draw
 * the results. Zigzag and FillRows make the input, and Joined strings pieces together without
 * adding records between them. Result takes over an array that the tested code allocated, and
 * ToList copies it into a vector for comparison or drawing. RenderStitches writes a PNG file,
 * usually into PictureFolder.
 */
#pragma once

#include "tools/geometry/FlatStitch.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace corvantia::tools::density::testing {

using Stitches = std::vector<FlatStitch>;

constexpr std::int16_t kStitch = 0;
constexpr std::int16_t kJump = 1;
constexpr std::int16_t kColourChange = 8;

/// A satin column along x: `count` stitch positions alternating between y = 0 and y = width, `step` apart in x.
inline Stitches Zigzag(int count, float step = 7.0f, float width = 40.0f, float x0 = 0.0f, float y0 = 0.0f)
{
    Stitches out;
    // Zigzag(4) gives (0, 0), (7, 40), (14, 0) and (21, 40), so neighbours on the same rail are
    // two steps apart, not one.
    for (int i = 0; i < count; ++i)
        out.push_back({kStitch, x0 + step * float(i), y0 + (i % 2 ? width : 0.0f)});
    return out;
}

/// A fill of `rows` straight rows `spacing` apart, each `length` long in stitches `stitch` apart, back and forth.
inline Stitches FillRows(int rows, float spacing = 4.0f, float length = 200.0f, float stitch = 40.0f, float y0 = 0.0f)
{
    Stitches out;
    // The length is rounded to whole stitches: 200 / 40 gives 5 steps and so 6 records per row, a
    // number the tests rely on in their indices.
    const int steps = int(std::lround(length / stitch));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k <= steps; ++k) {
            // Odd rows run backwards, so a row starts at the side where the one before ended.
            const int along = r % 2 == 0 ? k : steps - k;
            out.push_back({kStitch, stitch * float(along), y0 + spacing * float(r)});
        }
    return out;
}

inline Stitches Joined(std::initializer_list<Stitches> parts)
{
    Stitches out;
    for (const Stitches& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The arrays must come from malloc or its relatives, since releasing them with delete would be
// undefined. unique_ptr does not call the deleter for null.
struct FreeDeleter {
    void operator()(FlatStitch* p) const { std::free(p); }
};
using Result = std::unique_ptr<FlatStitch, FreeDeleter>;

/// The result of a call as a list, or empty for null.
inline Stitches ToList(const Result& result, std::int32_t count)
{
    // The count must be the one the call wrote back, not the length of the input, or the copy
    // reads the wrong number of records.
    return result ? Stitches(result.get(), result.get() + count) : Stitches{};
}

inline bool SameRecords(const Stitches& a, const Stitches& b)
{
    // Sizes are compared first because std::equal is given no end for the second list. Coordinates
    // must match exactly, with no tolerance.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
            [](const FlatStitch& p, const FlatStitch& q) { return p.code == q.code && p.x == q.x && p.y == q.y; });
}

inline std::filesystem::path PictureFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / "corvantia-tools-pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

/// Draws the stitches as lines with their needle points marked, y up.
inline void RenderStitches(const Stitches& stitches, const std::filesystem::path& file, double scale = 3.0)
{
    // Without a stitch the bounds below would keep their extreme starting values, so an empty list
    // writes no file at all.
    if (stitches.empty())
        return;
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const FlatStitch& s : stitches) {
        minX = std::min(minX, double(s.x));
        maxX = std::max(maxX, double(s.x));
        minY = std::min(minY, double(s.y));
        maxY = std::max(maxY, double(s.y));
    }
    constexpr int kMargin = 10;
    Picture picture(int((maxX - minX) * scale) + 2 * kMargin, int((maxY - minY) * scale) + 2 * kMargin, 0xffffffff);
    // Pixel rows count downwards, so y is subtracted from the largest y. At scale 3 a stitch 20
    // below the top lands in row 20 * 3 + 10 = 70.
    const auto px = [&](const FlatStitch& s) {
        return std::pair<double, double>{(s.x - minX) * scale + kMargin, (maxY - s.y) * scale + kMargin};
    };
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const auto [x0, y0] = px(stitches[i - 1]);
        const auto [x1, y1] = px(stitches[i]);
        // One step per pixel along the longer axis leaves no holes in the line. The minimum of 1
        // avoids a division by zero for two stitches on the same spot.
        const int steps = std::max(1, int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        for (int k = 0; k <= steps; ++k) {
            const int x = int(x0 + (x1 - x0) * k / steps), y = int(y0 + (y1 - y0) * k / steps);
            if (picture.Contains(x, y))
                picture.SetPixel(x, y, 0xff1040a0);
        }
    }
    // The needle points are drawn after all lines, as squares of three by three pixels, so that no
    // line covers them.
    for (const FlatStitch& s : stitches) {
        const auto [x, y] = px(s);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.Contains(int(x) + dx, int(y) + dy))
                    picture.SetPixel(int(x) + dx, int(y) + dy, 0xffd02020);
    }
    WritePng(picture, file);
}

} // namespace corvantia::tools::density::testing
