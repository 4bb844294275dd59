#pragma once

#include "platform/graphics/Picture.h"

#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CCustom;
class CCustomFactory;

/// What the symbol viewer lists, in the order of its kind list.
namespace SymbolKind {
inline constexpr int kDesigns = 0;
inline constexpr int kShapes = 1;
inline constexpr int kDecorativeStitches = 2;
inline constexpr int kTies = 3;
inline constexpr int kSequinStitches = 4;
inline constexpr int kCount = 5;
} // namespace SymbolKind

/// The side of a symbol thumbnail in pixels.
inline constexpr int kSymbolThumbnailSize = 64;

/// The custom type of the items of a kind, which "Add Current..." also makes.
int CustomTypeOfSymbolKind(int kind);
/// Designs and shapes are listed by category; the other kinds all at once.
bool SymbolKindHasCategories(int kind);
/// The categories of the items of a kind, each once, in the order the library holds them; none for kinds
/// without categories.
std::vector<std::string> SymbolCategories(const CCustomFactory& library, int kind);
/// The items of a kind in library order; for designs and shapes those of the category.
std::vector<CCustom*> SymbolItems(const CCustomFactory& library, int kind, const std::string& category);

/// Where a picture of that size is drawn in a square of `size` pixels: scaled to fit with its aspect kept, and
/// centred.
struct ThumbnailPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ThumbnailPlace FitThumbnail(int width, int height, int size);
/// The picture scaled into a transparent square as FitThumbnail places it.
Picture DrawFittedThumbnail(const Picture& source, int size);

/// The thumbnail of an item, made on first request and kept by the item: a native pattern or design file shows
/// the picture it keeps (a blank square when that cannot be decoded); anything else is drawn from the item's
/// objects. Null when there is nothing to show, for the default image.
const Picture* SymbolThumbnail(CCustom& custom);

} // namespace corvantia
