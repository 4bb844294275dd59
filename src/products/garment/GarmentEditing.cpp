/*
 * Holds the rules behind editing a garment's colours, sizes, combinations and layer order, apart
 * from any window. The checks return the text of the first broken rule, or nothing when the input
 * passes, and share one formatter for their messages. The other functions change the size list or
 * garment they are given directly and report the resulting index or success.
 */
#include "products/garment/GarmentEditing.h"

#include "products/garment/ColorComboData.h"

#include <algorithm>
#include <cstdio>

namespace corvantia {

namespace {

constexpr std::string_view kUnchangedText = "*NULL*";
/// The characters a colour name or code may not hold, as the message lists them.
constexpr std::string_view kIllegalCharacters = "/\\:*?\"<>";

std::string Filled(const char* format, const std::string& first, const std::string& second)
{
    // The first pass only measures and the second writes. The format must hold two %s at most, as
    // just two strings are passed.
    const int length = std::snprintf(nullptr, 0, format, first.c_str(), second.c_str());
    // A failed measurement is negative and becomes 0, which gives an empty text.
    std::string text(static_cast<std::size_t>(std::max(0, length)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, first.c_str(), second.c_str());
    return text;
}

std::string NotAboveZero(const std::string& label)
{
    return Filled("Data Validation Error on \"%s\" Number must be greater than %s", label, "0");
}

} // namespace

std::string EmptyFieldMessage(const std::string& label)
{
    return Filled("Validation Error on Field: \"%s\", %s", label, "The field is empty");
}

std::optional<std::string> CheckColorField(const std::string& label, const std::string& value)
{
    if (value.empty() || value == kUnchangedText)
        return EmptyFieldMessage(label);
    if (value.find_first_of(kIllegalCharacters) != std::string::npos)
        return Filled("%s Contains Illegal Characters (%s)", label, std::string(kIllegalCharacters));
    return std::nullopt;
}

std::optional<std::string> CheckSize(const CProductSizeData& size)
{
    if (size.Size.empty())
        return EmptyFieldMessage("Size:");
    if (size.SizeCode.empty())
        return EmptyFieldMessage("Size Code:");
    // Written as a negated comparison so that a weight that is not a number is refused too.
    if (!(size.Weight > 0))
        return NotAboveZero("Weight:");
    if (!(size.Price > 0))
        return NotAboveZero("Price:");
    return std::nullopt;
}

int AddOrReplaceSize(std::vector<CProductSizeData>& sizes, const CProductSizeData& size)
{
    const auto same = std::find_if(sizes.begin(), sizes.end(), [&size](const CProductSizeData& existing) {
        return existing.Size == size.Size || existing.SizeCode == size.SizeCode;
    });
    CProductSizeData& target = same != sizes.end() ? *same : sizes.emplace_back();
    target.Size = size.Size;
    target.SizeCode = size.SizeCode;
    target.Weight = size.Weight;
    target.Price = size.Price;
    // Taken after a possible append, as growing the vector may move its storage.
    return static_cast<int>(&target - sizes.data());
}

void FillEmptySizeNames(std::vector<CProductSizeData>& sizes)
{
    for (CProductSizeData& size : sizes) {
        // The code is filled first; a size with both fields empty stays empty.
        if (size.SizeCode.empty())
            size.SizeCode = size.Size;
        if (size.Size.empty())
            size.Size = size.SizeCode;
    }
}

bool AddAllCombinations(CGPColorComboData& garment)
{
    // Checked before anything is cleared, so a refusal leaves the old combinations in place.
    if (!garment.ProductMaster || garment.ProductMaster->SizeData.empty())
        return false;
    std::vector<std::string> sizes;
    for (const CProductSizeData& size : garment.ProductMaster->SizeData)
        sizes.push_back(size.SizeCode);
    std::vector<CGPColorLayer*> layers;
    for (const std::string& name : garment.ColorOrder) {
        CGPColorLayer* layer = garment.FindLayer(name, true);
        // A layer without colours offers nothing to choose and is left out; index 0 into its list
        // would be out of range.
        if (!layer->Colors.empty())
            layers.push_back(layer);
    }
    // Cleared before the next test, so a garment whose layers have no colours ends with no
    // combinations and still returns true.
    garment.ValidColors.clear();
    if (layers.empty())
        return true;
    // Holds one colour index per layer and counts up like an odometer.
    std::vector<std::size_t> choice(layers.size(), 0);
    for (;;) {
        auto combination = std::make_unique<CGPValidColor>();
        for (std::size_t i = 0; i < layers.size(); ++i)
            combination->Colors.push_back(layers[i]->Colors[choice[i]].get());
        combination->Sizes = sizes;
        combination->IsDefault = garment.ValidColors.empty() ? 1 : 0;
        garment.ValidColors.push_back(std::move(combination));
        std::size_t position = layers.size();
        // An index that reaches its layer's colour count returns to 0 and carries to the layer
        // before. Layers of 2 and 3 colours give 00, 01, 02, 10, 11, 12; the next carry passes the
        // first layer, leaves position 0 and ends the loop.
        while (position > 0 && ++choice[position - 1] == layers[position - 1]->Colors.size())
            choice[--position] = 0;
        if (position == 0)
            return true;
    }
}

// Sets Red and White in sizes S and M give "Red/White (S,M)"; without sizes the brackets stay,
// empty.
std::string CombinationLabel(const CGPValidColor& combination)
{
    std::string label;
    for (std::size_t i = 0; i < combination.Colors.size(); ++i)
        label += (i > 0 ? "/" : "") + combination.Colors[i]->ColorName;
    label += " (";
    for (std::size_t i = 0; i < combination.Sizes.size(); ++i)
        label += (i > 0 ? "," : "") + combination.Sizes[i];
    return label + ")";
}

int MoveInColorOrder(CGPColorComboData& garment, int index, int step)
{
    const int count = static_cast<int>(garment.ColorOrder.size());
    if (index < 0 || index >= count)
        return index;
    // In a list of three, index 2 with step 1 is held at 2, so nothing is swapped and 2 is
    // returned.
    const int to = std::clamp(index + step, 0, count - 1);
    if (to != index)
        std::swap(
            garment.ColorOrder[static_cast<std::size_t>(index)], garment.ColorOrder[static_cast<std::size_t>(to)]);
    return to;
}

} // namespace corvantia
