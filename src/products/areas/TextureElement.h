#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CGPColorComboData;
class COutlines;

/// What the texture dialog asks for: the picture, how it recolours and which colour of the layer it joins.
struct TextureElementChoice {
    /// Entries of the dialog's lists.
    static constexpr int kTiled = 0;
    static constexpr int kOnceOnly = 1;
    static constexpr int kBlend = 0;
    static constexpr int kCopy = 1;
    static constexpr int kNewColor = 0;
    static constexpr int kCurrentColor = 1;
    /// A colour index that takes the layer's current choice.
    static constexpr int kLayerChoice = -1;
    static constexpr double kDefaultDpi = 72.0;

    std::filesystem::path FileName;
    int Blend = kBlend;
    int AddTo = kCurrentColor;
    int Tile = kTiled;
    double Dpi = kDefaultDpi;
    int ColorIndex = kLayerChoice;
};

/// Makes the first object of the list (when it is an application area; a new area otherwise, appended to the list)
/// the texture of the picture, whose pixels come from the garment's stored pictures. The area belongs to the chosen
/// colour of the layer when it is to join the current colour and that colour exists, else to a new colour set of
/// the picture's average colour appended to the layer. Answers the 1-based index of that colour set, or 0, changing
/// nothing, when the picture cannot be read.
int AddTextureElement(CGPColorComboData& garment, const TextureElementChoice& choice, const std::string& layerName,
    std::vector<std::unique_ptr<COutlines>>& list);

} // namespace corvantia
