/*
 * Answers what the symbol viewer lists for a kind and which picture stands for an item. A kind is
 * turned into a custom type, which filters the library's fills and categories, while decorative
 * stitches come from a list of their own. A thumbnail is made from the item's file or its objects
 * on first request and then kept in the item, so later requests only look it up. The item pointers
 * handed out still belong to the library.
 */
#include "app/patterns/SymbolLibrary.h"

#include "app/dialogs/preview/FilePreviews.h"
#include "colors/Oru4Palette.h"
#include "document/DesignImage.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PictureScaling.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace corvantia {

namespace {

// Indexed by SymbolKind, so the entries must stay in the order of those constants.
constexpr std::array<int, SymbolKind::kCount> kCustomTypes{CustomType::kEmbroideryShape, CustomType::kShape,
    CustomType::kDecorativeStitch, CustomType::kTie, CustomType::kSequinPattern};
constexpr std::uint32_t kTransparent = 0x00000000;
constexpr int kGenerateAll = 1;

// Compares the last three characters regardless of case, so "rose.ziv" and "ROSE.ZIV" both match.
// Names under three characters are refused first, because the substr start would wrap around.
bool HasZivEnding(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    if (name.size() < 3)
        return false;
    name = name.substr(name.size() - 3);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name == "ZIV";
}

bool CanOpen(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

/// The picture a native file keeps: blank when it cannot be decoded, nothing when the file keeps none.
std::optional<Picture> FileThumbnail(const std::filesystem::path& path)
{
    const std::optional<NativePreview> preview = ReadNativePreview(path);
    if (!preview || preview->thumbnail.empty())
        return std::nullopt;
    const std::optional<DecodedPicture> decoded = ReadPictureBytes(preview->thumbnail);
    if (!decoded || decoded->picture.IsEmpty())
        return Picture(kSymbolThumbnailSize, kSymbolThumbnailSize, kTransparent);
    return DrawFittedThumbnail(decoded->picture, kSymbolThumbnailSize);
}

/// The item's objects as one design, stitched where they have no stitches yet, drawn into the square.
std::optional<Picture> OutlineThumbnail(CCustom& custom)
{
    // The list owns its outlines, so stitches can be generated on them and they can be moved into
    // the design.
    CustomOutlineList copies;
    custom.GetOutlineCopies(copies);
    if (copies.empty())
        return std::nullopt;
    std::vector<std::unique_ptr<CDesign>> designs;
    designs.push_back(std::make_unique<CDesign>());
    for (std::unique_ptr<COutlines>& copy : copies) {
        if (copy->GetStitchCount() == 0)
            copy->GenerateStitches(kGenerateAll);
        designs.front()->AddChild(std::move(copy));
    }
    return RenderDesignPicture(designs, COru4Palette(), kSymbolThumbnailSize);
}

} // namespace

int CustomTypeOfSymbolKind(int kind)
{
    // An index outside the list, such as the -1 of an empty combo box, gives -1 instead of reading
    // past the array.
    return kind >= 0 && kind < SymbolKind::kCount ? kCustomTypes[static_cast<std::size_t>(kind)] : -1;
}

bool SymbolKindHasCategories(int kind)
{
    return kind == SymbolKind::kDesigns || kind == SymbolKind::kShapes;
}

std::vector<std::string> SymbolCategories(const CCustomFactory& library, int kind)
{
    std::vector<std::string> categories;
    if (SymbolKindHasCategories(kind))
        library.CollectCategories(categories, CustomTypeOfSymbolKind(kind));
    return categories;
}

std::vector<CCustom*> SymbolItems(const CCustomFactory& library, int kind, const std::string& category)
{
    std::vector<CCustom*> items;
    if (kind == SymbolKind::kDecorativeStitches) {
        for (const auto& stitch : library.SpecialStitches())
            items.push_back(stitch.get());
        return items;
    }
    const int type = CustomTypeOfSymbolKind(kind);
    // For ties and sequin stitches the category argument is ignored.
    const bool byCategory = SymbolKindHasCategories(kind);
    for (const auto& fill : library.PatternFills())
        if (fill->m_nType == type && (!byCategory || fill->HasCategory(category)))
            items.push_back(fill.get());
    return items;
}

ThumbnailPlace FitThumbnail(int width, int height, int size)
{
    if (width <= 0 || height <= 0)
        return {};
    // The longer side sets the scale: 200 x 100 in a square of 64 gives 0.32, so 64 x 32 at (0,
    // 16). A very thin picture, such as 1000 x 3, would round to height 0 and is kept at 1.
    const double scale = static_cast<double>(size) / std::max(width, height);
    ThumbnailPlace place;
    place.width = std::max(1, static_cast<int>(width * scale + 0.5));
    place.height = std::max(1, static_cast<int>(height * scale + 0.5));
    place.x = (size - place.width) / 2;
    place.y = (size - place.height) / 2;
    return place;
}

Picture DrawFittedThumbnail(const Picture& source, int size)
{
    Picture square(size, size, kTransparent);
    const ThumbnailPlace place = FitThumbnail(source.Width(), source.Height(), size);
    if (place.width == 0)
        return square;
    const Picture scaled = ScalePictureBicubic(source, place.width, place.height);
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x)
            if (square.Contains(place.x + x, place.y + y))
                square.SetPixel(place.x + x, place.y + y, scaled.Pixel(x, y));
    return square;
}

const Picture* SymbolThumbnail(CCustom& custom)
{
    if (const Picture* kept = custom.Thumbnail())
        return kept;
    const std::filesystem::path path = custom.GetFileName();
    std::optional<Picture> made;
    // The file decides alone once it can be opened: if it keeps no picture the result is null,
    // without falling back to the objects. Items with no file, another ending or an unreadable
    // path are drawn.
    if (!path.empty() && HasZivEnding(path) && CanOpen(path))
        made = FileThumbnail(path);
    else
        made = OutlineThumbnail(custom);
    // Nothing is kept on failure, so the next request tries again.
    if (!made)
        return nullptr;
    custom.KeepThumbnail(*made);
    return custom.Thumbnail();
}

} // namespace corvantia
