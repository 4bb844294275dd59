/*
 * Switches garment views in and out of the document and moves texture areas between the layer
 * groups and the colour sets that keep them. While a view is active, its texture areas are
 * children of the document's groups; StoreTextures hands them to each layer's chosen set and
 * RestoreTextures brings them back. A change of the chosen set therefore has to happen between
 * those two calls, or areas end up in the wrong set. Activation, deactivation and recolouring are
 * built on that pair, and the active view is found through the document's view index and picture.
 */
#include "artwork/picture/Image.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentDocument.h"
#include "products/garment/GarmentTexture.h"

#include <algorithm>
#include <optional>

namespace corvantia {

namespace {

// Shared by all garments; while it is null, RestoreGarmentTexturePicture leaves the area as it is.
GarmentTexturePictureRestorer g_pictureRestorer = nullptr;

bool IsTextureArea(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kApplicationAreaFlagged;
}

/// The view's own pixels as a picture, before any colour was applied; none while the view holds no pixels.
std::optional<Picture> SourcePicture(const CGPColorChangeImageData& view)
{
    constexpr std::size_t kBytesPerPixel = 3;
    if (view.ImageWidth <= 0 || view.ImageHeight <= 0)
        return std::nullopt;
    // Widened before multiplying, so that a large width times height does not overflow int.
    const std::size_t count = static_cast<std::size_t>(view.ImageWidth) * static_cast<std::size_t>(view.ImageHeight);
    // A view of 100 by 50 pixels needs 15000 bytes; a shorter buffer, such as an empty one, would
    // be read past its end below.
    if (view.PixelData.size() < count * kBytesPerPixel)
        return std::nullopt;
    Picture picture(view.ImageWidth, view.ImageHeight);
    std::vector<std::uint32_t>& pixels = picture.Pixels();
    for (std::size_t i = 0; i < count && i < pixels.size(); ++i) {
        const std::uint8_t* bgr = &view.PixelData[i * kBytesPerPixel];
        // Packs the three bytes into an opaque 0xAARRGGBB value: the bytes 10, 20, 30 (hex) become
        // 0xFF302010.
        pixels[i]
            = 0xFF000000u | static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
    }
    return picture;
}

int TileOf(const COutlines& area)
{
    // An area whose texture cannot be read counts as repeating, so StoreTextures may make it the
    // set's TexturePtr.
    const std::optional<GarmentTexture> texture = ReadGarmentTexture(area);
    return texture ? texture->Tile : GarmentTexture::kRepeat;
}

/// The set's graphics entry for the view: the last one of its name, made when missing and asked for.
CGPViewGraphics* GraphicsFor(CGPColorSet& set, const std::string& viewName, bool create)
{
    // The search runs from the back, so among entries of the same name the latest added wins and
    // the earlier ones stay untouched.
    const auto found = std::find_if(set.ViewGraphics.rbegin(), set.ViewGraphics.rend(),
        [&viewName](const std::unique_ptr<CGPViewGraphics>& entry) { return entry->ViewName == viewName; });
    if (found != set.ViewGraphics.rend())
        return found->get();
    if (!create)
        return nullptr;
    auto& entry = set.ViewGraphics.emplace_back(std::make_unique<CGPViewGraphics>());
    entry->ViewName = viewName;
    // The entry lives on the heap, so this pointer stays valid when ViewGraphics grows later.
    return entry.get();
}

/// The set the layer of the group has chosen for the view, or null; the layer is made when missing.
CGPColorSet* ChosenSet(CGPColorComboData& garment, const CGPColorChangeImageData& view, const std::string& name)
{
    const CGPColorLayer* layer = garment.FindLayer(name, true);
    // CurrSelected is 1-based: 0 means that no set is chosen, and 3 asks for the set at index 2.
    if (layer->CurrSelected <= 0)
        return nullptr;
    return garment.GetColorSetForView(view, name, layer->CurrSelected - 1);
}

/// Where each child of each layer group lies, so that areas lent out and given back return to their places.
using ChildPlaces = std::vector<std::vector<const COutlines*>>;

// Records plain pointers as identities. They still match after a store and restore, because the
// areas change owner through unique_ptr and keep their address.
ChildPlaces PlacesOf(const std::vector<std::unique_ptr<CDesign>>& groups)
{
    ChildPlaces places;
    for (const auto& group : groups) {
        std::vector<const COutlines*>& children = places.emplace_back();
        for (const auto& child : group->Children())
            children.push_back(child.get());
    }
    return places;
}

void PutBack(const std::vector<std::unique_ptr<CDesign>>& groups, const ChildPlaces& places)
{
    // Groups are paired with their records by index, so the groups must be in the order they had
    // when PlacesOf ran.
    for (std::size_t g = 0; g < groups.size() && g < places.size(); ++g) {
        CDesign& group = *groups[g];
        // Children before `place` already stand where they were; each next one moves up from behind them.
        int place = 0;
        // With A, T, B recorded and A, B, T found, A stays, T moves from 2 to 1 and B is then
        // already at 2.
        for (const COutlines* child : places[g]) {
            const int at = group.IndexOfChild(child);
            // A child that has left the group is skipped without advancing the place, so the
            // following ones close the gap.
            if (at < 0)
                continue;
            if (at != place)
                group.InsertChild(place, group.TakeChild(child));
            ++place;
        }
    }
}

} // namespace

void SetGarmentTexturePictureRestorer(GarmentTexturePictureRestorer restorer)
{
    g_pictureRestorer = restorer;
}

void RestoreGarmentTexturePicture(COutlines& area, CGPColorComboData& garment)
{
    if (g_pictureRestorer)
        g_pictureRestorer(area, garment);
}

bool CGPColorChangeImageData::StoreTextures(CGPColorComboData& garment, IGarmentDocument& document)
{
    bool moved = false;
    for (const auto& group : document.GarmentLayerGroups()) {
        CGPColorLayer* layer = garment.FindLayer(group->GetName(), true);
        // Copied before the chosen set is looked up, so a layer that keeps the picture's colours
        // still takes its group's number.
        layer->ColorNumber = group->GetColorNumber();
        CGPColorSet* set = ChosenSet(garment, *this, group->GetName());
        // Without a chosen set there is no owner to hand the areas to, so they stay in the group.
        if (!set)
            continue;
        // The areas are only noted here and taken out later, because TakeChild changes the child
        // list that the loop is walking.
        std::vector<const COutlines*> repeating;
        std::vector<const COutlines*> once;
        for (const auto& child : group->Children())
            if (IsTextureArea(*child))
                (TileOf(*child) == GarmentTexture::kOnce ? once : repeating).push_back(child.get());
        // Leaving here keeps GraphicsFor from making an empty entry for a view without texture
        // areas.
        if (repeating.empty() && once.empty())
            continue;
        // The areas come out of the group whole, so that exactly one owner holds each at any time.
        CGPViewGraphics* graphics = GraphicsFor(*set, ViewName, true);
        std::vector<std::unique_ptr<COutlines>> rest;
        // With no texture set yet, repeating areas R1 and R2 and a single area S give TexturePtr
        // R1 and graphics R2, S. If the set already holds a texture, it is kept and all three go
        // to the graphics.
        for (std::size_t i = 0; i < repeating.size(); ++i) {
            std::unique_ptr<COutlines> area = group->TakeChild(repeating[i]);
            if (i == 0 && !set->TexturePtr)
                set->TexturePtr = std::move(area);
            else
                rest.push_back(std::move(area));
        }
        for (const COutlines* area : once)
            rest.push_back(group->TakeChild(area));
        for (auto& area : rest)
            graphics->Outlines.push_back(std::move(area));
        moved = true;
    }
    return moved;
}

bool CGPColorChangeImageData::RestoreTextures(CGPColorComboData& garment, IGarmentDocument& document)
{
    bool put = false;
    for (const auto& group : document.GarmentLayerGroups()) {
        const CGPColorLayer* layer = garment.FindLayer(group->GetName(), true);
        // The number travels from layer to group here, the opposite of StoreTextures.
        group->SetColorNumber(layer->ColorNumber);
        CGPColorSet* set = ChosenSet(garment, *this, group->GetName());
        if (!set)
            continue;
        // The set's texture is collected ahead of the view's graphics, so it is also the first of
        // them to be added to the group.
        std::vector<std::unique_ptr<COutlines>> areas;
        if (set->TexturePtr)
            areas.push_back(std::move(set->TexturePtr));
        if (CGPViewGraphics* graphics = GraphicsFor(*set, ViewName, false)) {
            for (auto& area : graphics->Outlines)
                areas.push_back(std::move(area));
            // Moving the areas out leaves null pointers behind; without clearing, the next restore
            // would dereference them.
            graphics->Outlines.clear();
        }
        for (auto& area : areas) {
            if (IsTextureArea(*area))
                RestoreGarmentTexturePicture(*area, garment);
            group->AddChild(std::move(area));
            put = true;
        }
    }
    return put;
}

CImage* CGPColorChangeImageData::Activate(IGarmentDocument& document, CGPColorComboData& garment)
{
    std::vector<std::unique_ptr<CDesign>> groups = std::move(OutlineData);
    OutlineData.clear();
    for (const auto& group : groups)
        if (const CGPColorLayer* layer = garment.FindLayer(group->GetName()))
            group->SetColorNumber(layer->ColorNumber);
    // The groups must be in the document before RestoreTextures runs, since it looks for them
    // there.
    document.SetGarmentLayerGroups(std::move(groups));
    document.SetGarmentTitle(ViewName);
    RestoreTextures(garment, document);

    std::unique_ptr<CImage> loaded = LoadPicture();
    // The document takes ownership below, so this plain pointer is kept for the mask step and the
    // return value.
    CImage* picture = loaded.get();
    if (picture)
        picture->Show(true);
    document.SetGarmentPicture(std::move(loaded));
    // Comes after the picture is handed over, because ActiveView finds no view while the document
    // has no picture.
    if (picture)
        garment.RebuildActiveMask(document);
    return picture;
}

void CGPColorChangeImageData::Deactivate(IGarmentDocument& document, CGPColorComboData& garment, bool release)
{
    // The placement is read back from the document's picture, so a move made during editing is
    // there at the next activation.
    if (const CImage* picture = document.GarmentPicture())
        ImageTransformation = picture->GetTransformation();
    // Must precede taking the groups: StoreTextures reaches the texture areas through the
    // document's groups.
    StoreTextures(garment, document);
    std::vector<std::unique_ptr<CDesign>> groups = document.TakeGarmentLayerGroups();
    for (auto& group : groups)
        OutlineData.push_back(std::move(group));
    if (release)
        ReleasePixels();
}

CImage* CGPColorComboData::ActivateViewAt(IGarmentDocument& document, int index)
{
    if (index < 0 || index >= static_cast<int>(Views.size()) || !Views[static_cast<std::size_t>(index)]->ImageData)
        return nullptr;
    // Set before activating, because Activate rebuilds the mask through ActiveView, which reads
    // this index.
    document.SetGarmentViewIndex(index);
    return Views[static_cast<std::size_t>(index)]->ImageData->Activate(document, *this);
}

void CGPColorComboData::DeactivateViewAt(IGarmentDocument& document, int index, bool release)
{
    if (index < 0 || index >= static_cast<int>(Views.size()) || !Views[static_cast<std::size_t>(index)]->ImageData)
        return;
    document.SetGarmentViewIndex(index);
    Views[static_cast<std::size_t>(index)]->ImageData->Deactivate(document, *this, release);
}

CGPColorChangeImageData* CGPColorComboData::ActiveView(const IGarmentDocument& document) const
{
    const int index = document.GetGarmentViewIndex();
    // A valid index is not enough: without a background picture no view counts as active. The
    // result is also null for a view without image data.
    if (!document.GarmentPicture() || index < 0 || index >= static_cast<int>(Views.size()))
        return nullptr;
    return Views[static_cast<std::size_t>(index)]->ImageData.get();
}

// The index is 1-based like CurrSelected, with 0 for no set. The result tells whether a texture
// area moved, not whether the choice changed: switching between two sets without textures gives
// false. Recolouring is left to the caller.
bool CGPColorComboData::SelectColorSet(const std::string& layerName, int index, IGarmentDocument& document)
{
    CGPColorLayer* layer = FindLayer(layerName, true);
    if (index == layer->CurrSelected)
        return false;
    CGPColorChangeImageData* view = ActiveView(document);
    // Stored while the old choice still stands, so the areas return to the set they came from.
    bool changed = view && view->StoreTextures(*this, document);
    layer->CurrSelected = index;
    if (view)
        changed = view->RestoreTextures(*this, document) || changed;
    return changed;
}

void CGPColorComboData::ApplyValidColor(IGarmentDocument& document, const CGPValidColor& combination)
{
    CGPColorChangeImageData* view = ActiveView(document);
    if (!view)
        return;
    view->StoreTextures(*this, document);
    // Changes the layers' choices, hence its place between store and restore.
    ChooseValidColor(combination);
    view->RestoreTextures(*this, document);
    RecolorActiveView(document);
}

bool CGPColorComboData::RecolorActiveView(IGarmentDocument& document, const CGPColorSet* preview)
{
    CGPColorChangeImageData* view = ActiveView(document);
    CImage* picture = document.GarmentPicture();
    const Picture* bits = picture ? picture->GetBitmap() : nullptr;
    if (!view || !bits || view->PixelData.empty())
        return false;
    // The chosen sets lend their texture areas to the recolouring, and the layers take them back in their places.
    const ChildPlaces places = PlacesOf(document.GarmentLayerGroups());
    view->StoreTextures(*this, document);
    // Recolouring works on a copy, so the picture on screen stays as it was if the pass fails.
    Picture recolored = *bits;
    CGPColorChangeImageData::RecolorRequest request;
    // Starting from the view's own pixels keeps repeated recolourings from building on each
    // other's result.
    request.Source = &view->PixelData;
    request.HsvCache = &view->HsvCache;
    request.Preview = preview;
    const bool done = view->Recolor(*this, recolored, request);
    // Runs whether or not the pass succeeded, since the areas would otherwise stay in the sets and
    // be missing from the groups.
    view->RestoreTextures(*this, document);
    PutBack(document.GarmentLayerGroups(), places);
    if (done)
        picture->SwapPixels(recolored);
    return done;
}

void CGPColorComboData::RebuildActiveMask(IGarmentDocument& document)
{
    CGPColorChangeImageData* view = ActiveView(document);
    const CImage* picture = document.GarmentPicture();
    if (!view || !picture)
        return;
    CAffineTransformation pointsToPixels;
    CAffineTransformation pixelsToPoints;
    ComputePictureTransforms(*picture, pointsToPixels, pixelsToPoints);
    // The layers' own colours are those of the view's pixels: the picture on screen may already be recoloured,
    // and averaging that would shift every colour at each rebuild.
    const Picture* bits = picture->GetBitmap();
    // Declared at this level because `bits` may point into it until BuildLayerMask returns.
    std::optional<Picture> own = SourcePicture(*view);
    // If the sizes differ, the bitmap on screen is used instead.
    if (own && bits && own->Width() == bits->Width() && own->Height() == bits->Height())
        bits = &*own;
    view->BuildLayerMask(document.GarmentLayerGroups(), bits, pointsToPixels);
}

} // namespace corvantia
