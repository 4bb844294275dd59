/*
 * Turns a stored picture into a texture element of a garment layer. The picture is read before
 * anything else, so a failure leaves the list and the layer untouched. An application area then
 * receives the picture with its settings, and the result is the index of the layer colour it
 * belongs to, which may be a newly added one.
 */
#include "products/areas/TextureElement.h"

#include "artwork/picture/Image.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/ColorComboData.h"

#include <exception>

namespace corvantia {

namespace {

/// The garment's picture of the file at the resolution, or null when it cannot be read.
std::unique_ptr<CImage> TexturePicture(CGPColorComboData& garment, const TextureElementChoice& choice)
{
    std::unique_ptr<CImage> picture;
    try {
        picture = garment.GetStoredImage(choice.FileName);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!picture || !picture->GetBitmap())
        return nullptr;
    picture->ApplyResolution(false, choice.Dpi);
    return picture;
}

CApplicationArea& TargetArea(std::vector<std::unique_ptr<COutlines>>& list)
{
    if (!list.empty())
        if (auto* area = dynamic_cast<CApplicationArea*>(list.front().get()))
            return *area;
    auto made = std::make_unique<CApplicationArea>();
    // The reference stays valid after the move, because the list takes over the pointer while the
    // area stays where it is on the heap.
    CApplicationArea& area = *made;
    list.push_back(std::move(made));
    return area;
}

} // namespace

int AddTextureElement(CGPColorComboData& garment, const TextureElementChoice& choice, const std::string& layerName,
    std::vector<std::unique_ptr<COutlines>>& list)
{
    std::unique_ptr<CImage> picture = TexturePicture(garment, choice);
    if (!picture)
        return 0;
    CApplicationArea& target = TargetArea(list);
    auto graphics = std::make_unique<CApplicationArea::CGraphicsObject>();
    graphics->SetPicture(std::move(picture));
    // Needs the picture set above, and must run before SrcColor is read below.
    graphics->ComputeAverageColor();
    graphics->FileName = choice.FileName.string();
    graphics->Blend = choice.Blend;
    graphics->AddTo = choice.AddTo;
    graphics->Tile = choice.Tile;
    // Copied now because graphics is empty after the move.
    const ColorRef color = graphics->SrcColor;
    target.SetGraphicsObject(std::move(graphics));
    target.CalcWireframeAt({}, 0);

    CGPColorLayer* layer = garment.FindLayer(layerName, true);
    const int index = choice.ColorIndex == TextureElementChoice::kLayerChoice ? layer->CurrSelected : choice.ColorIndex;
    // Indexes count from 1. With three colours, 3 is accepted, while 0 or 4 leads to a new colour
    // set.
    if (choice.AddTo == TextureElementChoice::kCurrentColor && index >= 1
        && index <= static_cast<int>(layer->Colors.size()))
        return index;
    auto& set = layer->Colors.emplace_back(std::make_unique<CGPColorSet>());
    set->LayerName = layer->LayerName;
    set->TargetColor = color;
    set->ColorName = UniqueColorSetName(color);
    // The new set is the last one, so the size of the list is its index.
    return static_cast<int>(layer->Colors.size());
}

} // namespace corvantia
