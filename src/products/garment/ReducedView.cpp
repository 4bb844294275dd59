/*
 * Makes a small square copy of a view and recolours it without touching the view itself.
 * ReduceView fills two forms of the copy: bytes that stay as the unchanged source, and a picture
 * that RecolorReducedView overwrites. Because Recolor reads the bytes and not the picture, the
 * same reduced view can be recoloured again and again without the changes adding up.
 */
#include "products/garment/ReducedView.h"

#include "products/garment/ColorComboData.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr std::uint32_t kOpaque = 0xFF000000u;

} // namespace

ReducedView ReduceView(const CGPColorChangeImageData& view, int side)
{
    ReducedView reduced;
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, view.ImageWidth))
        * static_cast<std::size_t>(std::max(0, view.ImageHeight)) * kBytesPerPixel;
    // An empty result is returned here, and RecolorReducedView answers false for it because its
    // source has no bytes.
    if (side <= 0 || wanted == 0 || view.PixelData.size() < wanted)
        return reduced;
    reduced.picture = Picture(side, side, 0xFFFFFFFF);
    reduced.pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * kBytesPerPixel);
    for (int y = 0; y < side; ++y) {
        // Takes the nearest pixel without averaging, each axis scaled by itself, so a view that is
        // not square is stretched. With a height of 300 and a side of 100, row 50 reads row 150.
        const int sy = std::min(y * view.ImageHeight / side, view.ImageHeight - 1);
        for (int x = 0; x < side; ++x) {
            const int sx = std::min(x * view.ImageWidth / side, view.ImageWidth - 1);
            const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(view.ImageWidth)
                                         + static_cast<std::size_t>(sx))
                * kBytesPerPixel;
            const std::size_t to
                = (static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x))
                * kBytesPerPixel;
            std::copy_n(view.PixelData.begin() + static_cast<std::ptrdiff_t>(from), kBytesPerPixel,
                reduced.pixels.begin() + static_cast<std::ptrdiff_t>(to));
            const std::uint8_t* bgr = view.PixelData.data() + from;
            reduced.picture.SetPixel(x, y,
                kOpaque | static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0]);
        }
    }
    return reduced;
}

bool RecolorReducedView(const CGPColorComboData& garment, const CGPColorChangeImageData& view, ReducedView& reduced,
    const CGPColorSet* preview)
{
    CGPColorChangeImageData::RecolorRequest request;
    request.Source = &reduced.pixels;
    // Makes Recolor scale its mask lookups to the full-size mask; it also turns the border
    // smoothing off.
    request.Reduced = true;
    request.Preview = preview;
    return view.Recolor(garment, reduced.picture, request);
}

} // namespace corvantia
