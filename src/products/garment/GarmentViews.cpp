/*
 * Keeps the pictures of a garment's views and exports them as recoloured JPEG files. A view holds
 * its encoded picture; LoadPicture turns that into pixels and ReleasePixels drops them again.
 * ExportView takes the edited picture or decodes one, builds the layer mask, then recolours a
 * fresh copy for each colour choice and hands it to WritePreview. The choice is shared state, the
 * one-based CurrSelected of the layers, which an export of all combinations changes from picture
 * to picture. Adding a view can also create layers and colour sets from ColorArrays.
 */
#include "artwork/picture/Image.h"
#include "objects/core/design/Design.h"
#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PictureScaling.h"
#include "products/garment/ColorComboData.h"
#include "products/xml/ProductXml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr int kBytesPerPixel = 3;
/// Previews are written at the resolution of the screen they are shown on.
constexpr double kPreviewDpi = 72.0;
constexpr double kDesignUnitsPerInch = 254.0;
/// A preview side no picture could need; a larger one comes from damaged data and is refused.
constexpr int kMaxPreviewSide = 1 << 15;
constexpr std::string_view kUnsafeNameCharacters = "/\\:*?\"<>|";
constexpr const char* kJpegType = "image/jpeg";

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    // The dash is left out while the text is still empty, so a leading empty part leaves no trace:
    // "", "A", "B" gives "A-B", but "A", "", "B" gives "A--B".
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "-") + part;
    return text;
}

std::string WithoutUnsafeCharacters(std::string text)
{
    std::erase_if(text, [](char c) { return kUnsafeNameCharacters.find(c) != std::string_view::npos; });
    return text;
}

/// The layers that have colour sets, in Masks order.
std::vector<CGPColorLayer*> LayersWithSets(const CGPColorComboData& garment)
{
    std::vector<CGPColorLayer*> layers;
    for (const auto& layer : garment.Masks)
        if (!layer->Colors.empty())
            layers.push_back(layer.get());
    return layers;
}

/// Advances the choices of the layers like an odometer, the last layer fastest; false past the last combination.
bool AdvanceChoices(const std::vector<CGPColorLayer*>& layers)
{
    // With two sets in the first layer and three in the second, the choices run 1-1, 1-2, 1-3,
    // 2-1, 2-2, 2-3. The step after 2-3 sets both back to 1 and returns false.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->CurrSelected < static_cast<int>((*layer)->Colors.size())) {
            ++(*layer)->CurrSelected;
            return true;
        }
        (*layer)->CurrSelected = 1;
    }
    return false;
}

/// Writes the recoloured picture, cut to the view's clip rectangle and scaled to the preview resolution.
bool WritePreview(const Picture& recolored, const CGPColorChangeImageData& view,
    const CAffineTransformation& pixelsToPoints, const std::filesystem::path& path)
{
    std::optional<std::vector<std::uint8_t>> encoded;
    const PixelRect& clip = view.ClipRect;
    // A default rectangle means no cut: the picture is encoded whole, at its own size and without
    // the scaling to preview resolution.
    if (clip == PixelRect{}) {
        encoded = EncodePicture(recolored, kJpegType);
    } else {
        const int cw = static_cast<int>(std::fabs(clip.left - clip.right + 0.5));
        const int ch = static_cast<int>(std::fabs(clip.top - clip.bottom + 0.5));
        // The scale of pixelsToPoints is design units per pixel. At 2.54 units, a clip 200 pixels
        // wide covers 508 units or 2 inches, which makes 144 preview pixels.
        const double dw = std::fabs(pixelsToPoints.GetScaleX() / kDesignUnitsPerInch * cw * kPreviewDpi);
        const double dh = std::fabs(pixelsToPoints.GetScaleY() / kDesignUnitsPerInch * ch * kPreviewDpi);
        // Negating the in-range test makes a NaN size fail as well. The check must stay ahead of
        // the casts of dw and dh to int.
        if (cw <= 0 || ch <= 0 || !(dw >= 1 && dh >= 1 && dw <= kMaxPreviewSide && dh <= kMaxPreviewSide))
            return false;
        // The region starts out white, so whatever part of the clip rectangle lies outside the
        // picture stays white.
        Picture region(cw, ch, 0xFFFFFFFF);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (recolored.Contains(clip.left + x, clip.top + y))
                    region.SetPixel(x, y, recolored.Pixel(clip.left + x, clip.top + y));
        encoded = EncodePicture(
            ScalePictureBicubic(region, static_cast<int>(dw), static_cast<int>(dh)), kJpegType, -1, kPreviewDpi);
    }
    if (!encoded)
        return false;
    return WriteFileAtomically(path, {reinterpret_cast<const char*>(encoded->data()), encoded->size()}).empty();
}

} // namespace

std::unique_ptr<CImage> CGPColorChangeImageData::LoadJpegFile(const std::filesystem::path& path)
{
    // The name is stored and the old bytes are dropped before the file is opened, so a file that
    // cannot be opened leaves the view with a name but no bytes.
    JpegData.clear();
    JpegFileName = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    JpegData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    auto picture = std::make_unique<CImage>();
    const std::string title = path.filename().string();
    picture->LoadImageFile(&path, &title, true, &JpegData, false);
    if (!picture->GetBitmap())
        return nullptr;
    picture->ApplyResolution(false);
    SetPicture(*picture);
    return picture;
}

std::unique_ptr<CImage> CGPColorChangeImageData::LoadPicture()
{
    if (JpegData.empty())
        return nullptr;
    auto picture = std::make_unique<CImage>();
    const std::filesystem::path path(JpegFileName);
    picture->LoadImageFile(&path, &ViewName, true, &JpegData, false);
    const Picture* bits = picture->GetBitmap();
    if (!bits)
        return nullptr;
    ImageWidth = bits->Width();
    ImageHeight = bits->Height();
    // PixelData packs three bytes per pixel, lowest byte first, and drops the alpha: 0xFF112233 is
    // stored as 33, 22, 11. The buffer must have its full size before the loop, which writes
    // through a bare pointer.
    PixelData.resize(bits->Pixels().size() * kBytesPerPixel);
    std::uint8_t* out = PixelData.data();
    for (const std::uint32_t argb : bits->Pixels()) {
        *out++ = static_cast<std::uint8_t>(argb);
        *out++ = static_cast<std::uint8_t>(argb >> 8);
        *out++ = static_cast<std::uint8_t>(argb >> 16);
    }
    picture->SetTransformation(ImageTransformation);
    return picture;
}

void CGPColorChangeImageData::ReleasePixels()
{
    // The encoded bytes stay, so LoadPicture can build the pixels again. An empty PixelData also
    // tells ExportView not to use the edited picture for this view.
    PixelData = {};
    HsvCache = {};
    LayerMask = {};
}

std::unique_ptr<CImage> CGPColorComboData::AddView(
    const std::filesystem::path& path, const std::function<void(std::unique_ptr<CDesign>)>& addLayerGroup)
{
    // The view is added before its file is read, so it stays in Views even when loading fails and
    // null is returned.
    auto& view = Views.emplace_back(std::make_unique<CGPGarmentImage>());
    view->ImageData = std::make_unique<CGPColorChangeImageData>();
    std::unique_ptr<CImage> picture = view->ImageData->LoadJpegFile(path);
    if (!addLayerGroup)
        return picture;
    std::size_t positions = 0;
    for (const auto& colors : ColorArrays)
        positions = std::max(positions, colors.size());
    for (std::size_t c = 0; c < positions; ++c) {
        std::unique_ptr<CDesign> group = std::make_unique<CVectorDesign>();
        group->SetName("Layer " + std::to_string(c + 1));
        // The layer is looked up by the group's name before the group is handed on, since the move
        // leaves the pointer empty.
        CGPColorLayer* layer = FindLayer(group->GetName(), true);
        addLayerGroup(std::move(group));
        std::vector<ColorRef> used;
        for (const auto& colors : ColorArrays) {
            // Arrays too short for this position are passed over, and a repeated colour gets one
            // set per layer. The arrays {red, blue} and {red, green} give one new set in Layer 1
            // and two in Layer 2.
            if (colors.size() <= c || std::find(used.begin(), used.end(), colors[c]) != used.end())
                continue;
            used.push_back(colors[c]);
            auto& set = layer->Colors.emplace_back(std::make_unique<CGPColorSet>());
            set->TargetColor = colors[c];
            set->LayerName = layer->LayerName;
            set->ColorName = UniqueColorSetName(colors[c]);
        }
    }
    return picture;
}

void CGPColorComboData::ChooseValidColor(const CGPValidColor& combination)
{
    for (const CGPColorSet* set : combination.Colors) {
        CGPColorLayer* layer = FindLayer(set->LayerName, true);
        // The set is matched by address, and the first one in the layer becomes choice 1. A set
        // that is not in the layer changes nothing, and layers the combination does not mention
        // keep their choice.
        const auto found = std::find_if(layer->Colors.begin(), layer->Colors.end(),
            [set](const std::unique_ptr<CGPColorSet>& candidate) { return candidate.get() == set; });
        if (found != layer->Colors.end())
            layer->CurrSelected = 1 + static_cast<int>(found - layer->Colors.begin());
    }
}

std::string CGPColorComboData::CurrentChoiceName() const
{
    std::vector<std::string> parts;
    for (const CGPColorLayer* layer : LayersWithSets(*this)) {
        const int chosen = layer->CurrSelected;
        // A choice out of range, or a set without a code, falls back to the number. Code "RD" in
        // one layer and an uncoded third set in the next give "RD-3".
        const bool coded = chosen >= 1 && chosen <= static_cast<int>(layer->Colors.size())
            && !layer->Colors[static_cast<std::size_t>(chosen - 1)]->ColorCode.empty();
        parts.push_back(
            coded ? layer->Colors[static_cast<std::size_t>(chosen - 1)]->ColorCode : std::to_string(chosen));
    }
    return Joined(parts);
}

int CGPColorComboData::ExportJpegs(const std::filesystem::path& path, const CImage* edited, bool all)
{
    // Only the file name's own extension goes: a "." in a folder name is no extension.
    return ExportJpegsNamed(ExportBaseName(path), edited, all);
}

int CGPColorComboData::ExportJpegsNamed(const std::string& base, const CImage* edited, bool all)
{
    int written = 0;
    for (auto& view : Views)
        if (view->ImageData)
            written += ExportView(*view->ImageData, base, edited, all);
    return written;
}

int CGPColorComboData::ExportView(
    CGPColorChangeImageData& view, const std::string& base, const CImage* edited, bool all)
{
    std::unique_ptr<CImage> loaded;
    // The edited picture serves only a view that has pixels in memory. Any other view is decoded
    // here, and a filled loaded pointer then marks that its pixels must be released at the end.
    const CImage* picture = !view.PixelData.empty() && edited ? edited : nullptr;
    if (!picture) {
        loaded = view.LoadPicture();
        picture = loaded.get();
    }
    const Picture* bits = picture ? picture->GetBitmap() : nullptr;
    if (!bits) {
        if (loaded)
            view.ReleasePixels();
        return 0;
    }
    CAffineTransformation pointsToPixels;
    CAffineTransformation pixelsToPoints;
    ComputePictureTransforms(*picture, pointsToPixels, pixelsToPoints);
    view.BuildLayerMask(view.OutlineData, bits, pointsToPixels);

    int written = 0;
    const auto writeOne = [&](const std::string& name) {
        // The base may hold folder separators, so only the part after it is filtered. Base
        // "shirt", choice "RD-3" and view "Front" give "shirt_RD-3_Front.jpg".
        const std::string file = base + WithoutUnsafeCharacters("_" + name + "_" + view.ViewName + ".jpg");
        // Each picture starts from the unchanged bits; recolouring one copy again and again would
        // stack the choices.
        Picture recolored = *bits;
        CGPColorChangeImageData::RecolorRequest request;
        request.Source = &view.PixelData;
        if (view.Recolor(*this, recolored, request) && WritePreview(recolored, view, pixelsToPoints, file))
            ++written;
    };
    // Valid combinations take precedence, then the product's items; only without either is every
    // combination of layer choices made.
    if (!all) {
        writeOne(CurrentChoiceName());
    } else if (!ValidColors.empty()) {
        for (const auto& combination : ValidColors) {
            ChooseValidColor(*combination);
            std::vector<std::string> parts;
            for (const CGPColorSet* set : combination->Colors)
                parts.push_back(set->ColorCode.empty() ? set->ColorName : set->ColorCode);
            writeOne(Joined(parts));
        }
    } else if (ProductMaster && !ProductMaster->Items.empty()) {
        CollectColorItems();
        for (int index : RepresentativeItems) {
            const CProductItem& item = ProductMaster->Items[static_cast<std::size_t>(index)];
            for (const auto& layer : Masks)
                for (std::size_t i = 0; i < layer->Colors.size(); ++i)
                    if (std::find(item.ColorComboPtrs.begin(), item.ColorComboPtrs.end(), layer->Colors[i].get())
                        != item.ColorComboPtrs.end())
                        layer->CurrSelected = static_cast<int>(i) + 1;
            writeOne(item.ItemColorCode);
        }
    } else {
        const std::vector<CGPColorLayer*> layers = LayersWithSets(*this);
        for (CGPColorLayer* layer : layers)
            layer->CurrSelected = 1;
        // The body runs once even without layers, so a garment with no colour sets still yields a
        // picture. Layers of two and three sets yield six.
        do
            writeOne(CurrentChoiceName());
        while (!layers.empty() && AdvanceChoices(layers));
    }
    if (loaded)
        view.ReleasePixels();
    return written;
}

bool CGPColorComboData::ExportJpeg(
    CGPColorChangeImageData& view, const CImage& picture, const std::filesystem::path& path)
{
    // The picture is written as it stands, without recolouring; the view supplies the clip
    // rectangle. Without a bitmap no file is written.
    const Picture* bits = picture.GetBitmap();
    if (!bits)
        return false;
    CAffineTransformation pointsToPixels;
    CAffineTransformation pixelsToPoints;
    ComputePictureTransforms(picture, pointsToPixels, pixelsToPoints);
    view.BuildLayerMask(view.OutlineData, nullptr, CAffineTransformation(view.PointsToPixels));
    return WritePreview(*bits, view, pixelsToPoints, path);
}

} // namespace corvantia
