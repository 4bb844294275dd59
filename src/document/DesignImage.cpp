/*
 * Fits the joint extent of the designs into a square surface, draws them all through one transform
 * and hands back the surface's picture, as it is or encoded as PNG. The extent is gathered first
 * because both the scale and the centring come from it. Without an extent nothing is drawn and the
 * caller gets an empty result.
 */
#include "document/DesignImage.h"

#include "colors/Oru4Palette.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Pixels of a preview square, and the free border inside it.
constexpr int ThumbnailSize = 96;
constexpr int Border = 2;

bool DesignExtent(const std::vector<std::unique_ptr<CDesign>>& designs, CRect2D& extent)
{
    bool found = false;
    for (const auto& design : designs) {
        CRect2D rect;
        if (!design->GetBoundingRect(rect, 0))
            continue;
        // The first rectangle found replaces the caller's values, so an uninitialised or zero
        // extent never widens the result.
        if (!found) {
            extent = rect;
            found = true;
            continue;
        }
        extent.left = std::min(extent.left, rect.left);
        extent.right = std::max(extent.right, rect.right);
        // Tops join by the larger and bottoms by the smaller value because y grows upwards: tops
        // 50 and 80 give 80.
        extent.top = std::max(extent.top, rect.top);
        extent.bottom = std::min(extent.bottom, rect.bottom);
    }
    return found;
}

std::vector<ColorRef> PaletteColours(const COru4Palette& palette)
{
    std::vector<ColorRef> colours;
    for (int i = 0; i < palette.GetNumColors() && i < palette.GetArraySize(); ++i)
        colours.push_back(static_cast<ColorRef>(palette.GetColor(i)));
    return colours;
}

} // namespace

std::optional<Picture> RenderDesignPicture(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette, int size)
{
    CRect2D extent;
    if (size <= 2 * Border || !DesignExtent(designs, extent))
        return std::nullopt;
    // The floor of 1.0 keeps the scale finite when the designs cover a single point.
    const double width = std::max(extent.right - extent.left, 1.0);
    const double height = std::max(std::abs(extent.top - extent.bottom), 1.0);
    const double top = std::max(extent.top, extent.bottom);
    // At size 96 the room is 92. A design 460 wide and 230 high then gets scale 0.2 and fills 92
    // by 46 pixels, with 23 spare pixels above and below.
    const double room = size - 2 * Border;
    const double scale = room / std::max(width, height);
    PictureSurface surface(size, size, static_cast<ColorRef>(palette.GetColor(COru4Palette::BackgroundIndex)));
    // Design y grows upwards, picture rows downwards; the design is centred in the square.
    surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, Border + (room - scale * width) / 2 - scale * extent.left,
        Border + (room - scale * height) / 2 + scale * top});
    COutlineDrawParams params(surface, 100, PaletteColours(palette));
    for (const auto& design : designs)
        design->DrawDesign(params);
    return surface.GetPicture();
}

std::vector<std::uint8_t> RenderDesignThumbnail(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette)
{
    const auto picture = RenderDesignPicture(designs, palette, ThumbnailSize);
    if (!picture)
        return {};
    return EncodePng(*picture);
}

} // namespace corvantia
