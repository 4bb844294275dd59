#include "app/view/ViewBackground.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "platform/graphics/Picture.h"

#include <cstdint>

namespace corvantia {

namespace {

/// Textures are kept under the picture's file and image; its size joins them, so that a picture given new pixels
/// of another size is never shown with the old ones.
std::string TextureKey(const CImage& image, const Picture& pixels)
{
    return image.GetPathName() + " " + std::to_string(reinterpret_cast<std::uintptr_t>(&pixels)) + " "
        + std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height());
}

/// The picture's placement for a rectangle with y upward: picture coordinates run downward.
CAffineTransformation UpwardPlacement(const CAffineTransformation& placement)
{
    double m[6];
    placement.GetMatrixValues(m);
    CAffineTransformation upward;
    upward.SetMatrixValues(m[0], m[1], -m[2], -m[3], m[4], m[5]);
    return upward;
}

} // namespace

std::vector<BackgroundPicture> CViewBackground::Pictures() const
{
    std::vector<BackgroundPicture> shown;
    for (const auto& image : m_document.Pictures()) {
        const Picture* pixels = image->GetBitmap();
        if (!image->IsShown() || !pixels || pixels->IsEmpty())
            continue;
        BackgroundPicture picture;
        picture.picture = pixels;
        picture.key = TextureKey(*image, *pixels);
        CAffineTransformation placement;
        image->GetImageRect(picture.rect, placement, false);
        picture.placement = UpwardPlacement(placement);
        picture.dimmed = image->IsDimmed();
        shown.push_back(std::move(picture));
    }
    return shown;
}

} // namespace corvantia
