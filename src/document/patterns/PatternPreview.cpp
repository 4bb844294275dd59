#include "document/patterns/PatternPreview.h"

#include "colors/Oru4Palette.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"

namespace corvantia {

namespace {

/// Design units are tenths of a millimetre; the screen shows 96 pixels an inch of 254 tenths.
constexpr double kPixelsPerUnit = 96.0 / 254.0;
constexpr int kActualSize = 100;
/// Every colour of the source is drawn; objects show their second pass and their decorations.
constexpr int kEveryColour = -1;
constexpr int kNoHighlight = 0;
constexpr int kShown = 1;

ColorRef BackgroundOf(COru4DocInterface* source)
{
    const COru4Palette* palette = source ? source->GetProjectPalette() : nullptr;
    return palette ? static_cast<ColorRef>(palette->GetColor(COru4Palette::BackgroundIndex)) : kWhite;
}

} // namespace

void DrawOutlinePreview(
    Picture& picture, int width, int height, const std::vector<COutlines*>& objects, COru4DocInterface* source)
{
    if (!picture.IsEmpty()) {
        width = picture.Width();
        height = picture.Height();
    }
    if (width <= 0 || height <= 0)
        return;
    PictureSurface surface(width, height, BackgroundOf(source));
    if (!objects.empty()) {
        // Design y grows upwards, picture rows downwards; the design's origin is the picture's centre.
        surface.SetTransform(SurfaceMatrix{kPixelsPerUnit, 0, 0, -kPixelsPerUnit, width / 2.0, height / 2.0});
        COutlineDrawParams params(
            nullptr, surface, source, kEveryColour, kActualSize, kNoHighlight, nullptr, kShown, kShown);
        for (COutlines* object : objects)
            if (object)
                object->Draw(params);
    }
    picture = surface.GetPicture();
}

} // namespace corvantia
