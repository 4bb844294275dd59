/*
 * Connects application areas to the rest of the program by registering their classes, object
 * kinds, texts and property exchange, and by installing the callbacks that garment code uses.
 * TextureOf turns an area with a picture into a garment texture, and RestorePicture gives a loaded
 * area its picture back. Until the picture is restored, TextureOf answers nothing for that area.
 */
#include "artwork/picture/Image.h"
#include "objects/core/KindRegistry.h"
#include "platform/graphics/Picture.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/text/StringTable.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "products/areas/AreaDropZones.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentTexture.h"

#include <algorithm>
#include <exception>

namespace corvantia {

namespace {

constexpr TextEntry kTexts[] = {{CApplicationArea::kNameText, "Application Area"}};
// The alpha byte of an ARGB pixel; a pixel is opaque when all eight bits are set, so 0xFE123456
// already counts as transparent.
constexpr std::uint32_t kOpaque = 0xFF000000U;

bool HasTransparency(const Picture& picture)
{
    return std::any_of(picture.Pixels().begin(), picture.Pixels().end(),
        [](std::uint32_t argb) { return (argb & kOpaque) != kOpaque; });
}

// Answers nothing for another kind of object, for an area without graphics and for graphics
// without a picture; the chain of null checks covers the three cases in one test.
std::optional<GarmentTexture> TextureOf(const COutlines& object)
{
    const auto* area = dynamic_cast<const CApplicationArea*>(&object);
    const CApplicationArea::CGraphicsObject* graphics = area ? area->GetGraphicsObject() : nullptr;
    const CImage* picture = graphics ? graphics->GetPicture() : nullptr;
    if (!picture)
        return std::nullopt;
    GarmentTexture texture;
    texture.Blend = graphics->Blend;
    texture.Tile = graphics->Tile;
    texture.SrcColor = graphics->SrcColor;
    texture.Bits = picture->GetBitmap();
    // The test of Bits comes first, so a picture without a bitmap is never scanned and counts as
    // having no alpha.
    texture.HasAlpha = texture.Bits && HasTransparency(*texture.Bits);
    // Filled because the call computes both directions; the texture keeps only PointsToPixels.
    CAffineTransformation pixelsToPoints;
    ComputePictureTransforms(*picture, texture.PointsToPixels, pixelsToPoints);
    return texture;
}

/// A texture read back from a file has its file name and placement; its picture comes from the garment's cache.
void RestorePicture(COutlines& object, CGPColorComboData& garment)
{
    auto* area = dynamic_cast<CApplicationArea*>(&object);
    CApplicationArea::CGraphicsObject* graphics = area ? area->GetGraphicsObject() : nullptr;
    // A picture already present is kept, and without a file name there is nothing to look up.
    if (!graphics || graphics->GetPicture() || graphics->FileName.empty())
        return;
    std::unique_ptr<CImage> picture;
    try {
        picture = garment.GetStoredImage(graphics->FileName);
    } catch (const std::exception&) {
        // A texture whose file cannot be read stays without a picture and adds nothing to the garment.
        return;
    }
    if (!picture || !picture->GetBitmap())
        return;
    // Applies the placement read from the file, and has to come before the move below, which
    // empties the pointer.
    picture->SetTransformation(graphics->ImageTransformation);
    graphics->SetPicture(std::move(picture));
}

} // namespace

void RegisterApplicationAreaClasses()
{
    AddTexts(kTexts);
    RegisterRuntimeClass(CApplicationArea::classRecord);
    RegisterRuntimeClass(CApplicationArea::CGraphicsObject::classRecord);
    RegisterRuntimeClass(CApplicationArea3D::classRecord);
    // The factories hand out the base type, so callers can create an area by its kind name without
    // knowing the class.
    RegisterObjectKind("ApplicationArea", [](const CPrjDefaults* defaults) -> std::unique_ptr<COutlines> {
        return std::make_unique<CApplicationArea>(defaults);
    });
    RegisterObjectKind("ApplicationArea3D", [](const CPrjDefaults* defaults) -> std::unique_ptr<COutlines> {
        return std::make_unique<CApplicationArea3D>(defaults);
    });
    RegisterApplicationAreaPropertyExchange();
    SetGarmentTextureReader(&TextureOf);
    SetGarmentTexturePictureRestorer(&RestorePicture);
    SetDropZoneReader(&ApplicationAreaDropZone);
}

} // namespace corvantia
