#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "platform/graphics/ColorRef.h"

#include <optional>

namespace corvantia {

class CGPColorComboData;
class COutlines;
class Picture;

/// What recolouring reads of a texture area: the picture it lays over a layer and how.
struct GarmentTexture {
    /// How the texture acts: its brightness shades the layer (0) or its colours replace the pixel's (1).
    static constexpr int kShade = 0;
    static constexpr int kReplace = 1;
    /// Repeats inside the layer with faded seams (0), or lies once where it is placed (1).
    static constexpr int kRepeat = 0;
    static constexpr int kOnce = 1;

    int Blend = kShade;
    int Tile = kRepeat;
    /// The picture's reference colour; its brightest channel scales the texture's brightness.
    ColorRef SrcColor = 0xFFFFFF;
    /// The texture's pixels; the area owns them.
    const Picture* Bits = nullptr;
    /// The picture has an alpha channel of its own.
    bool HasAlpha = false;
    /// From design points to texture pixels.
    CAffineTransformation PointsToPixels;
};

/// Tells what a design object offers as a texture; nothing for an object that is no texture area.
using GarmentTextureReader = std::optional<GarmentTexture> (*)(const COutlines& area);

/// Installs the reader that the texture areas supply; without one no object is a texture.
void SetGarmentTextureReader(GarmentTextureReader reader);
std::optional<GarmentTexture> ReadGarmentTexture(const COutlines& area);

/// Gives a texture area that came back from a file its picture again, from the pictures the garment keeps; the
/// texture areas install it, and without one an area keeps what it has.
using GarmentTexturePictureRestorer = void (*)(COutlines& area, CGPColorComboData& garment);
void SetGarmentTexturePictureRestorer(GarmentTexturePictureRestorer restorer);
void RestoreGarmentTexturePicture(COutlines& area, CGPColorComboData& garment);

} // namespace corvantia
