/*
 * Passes a colour and its needle pattern through a property manager under named keys, in either
 * direction. IsDefining tells the directions apart: only when it is false are exchanged values put
 * back into the colour by this code. The RGB value travels as text through the two conversion
 * functions. Two reserved integers, -1 and 0x7FFFFFFF, stand for an unknown and a mixed colour,
 * and the second also marks an undetermined repeat length.
 */
#include "colors/ColorInfo.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/StyleDefaults.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace corvantia {
namespace {

constexpr std::int32_t kNoColour = -1;
constexpr std::int32_t kMixedColour = 0x7FFFFFFF;
constexpr std::string_view kUnknownText = "*UNKNOWN*";
constexpr std::size_t kHexTextLength = 7;

// Both a colour without a pattern and a pattern of length -1 give the mixed marker.
int RepeatOf(const CColorInfo& colour)
{
    const CNeedlePattern* pattern = colour.GetNeedlePattern();
    if (!pattern || pattern->GetLength() == -1)
        return kMixedColour;
    return pattern->GetLength();
}

void ExchangeNeedlePattern(CPropManagerBase& manager, CColorInfo& colour)
{
    int length = RepeatOf(colour);
    const int before = length;
    manager.ExchangeInt("shuttle.repeat", &length);
    // The marker goes back to -1, the form in which the pattern itself keeps an undetermined
    // length.
    if (!manager.IsDefining() && length != before && colour.GetNeedlePattern())
        colour.GetNeedlePattern()->SetLength(length == kMixedColour ? -1 : length);
    if (length < 1 || length == kMixedColour)
        return;
    // A real repeat length needs a pattern to hold its needles, so a colour without one gets an
    // empty one first.
    if (!colour.GetNeedlePattern()) {
        const CNeedlePattern empty;
        colour.SetNeedlePattern(&empty);
    }
    CNeedlePattern& pattern = *colour.GetNeedlePattern();
    if (pattern.GetLength() != length)
        pattern.SetLength(length);
    // The pattern bounds its own length: a stored repeat beyond it names no needles.
    for (int i = 0; i < pattern.GetLength(); ++i) {
        // Keys count from 1 and the pattern from 0: needle index 0 is kept under "Needle1".
        const std::string name = "Needle" + std::to_string(i + 1);
        int needle = pattern.GetNeedle(i);
        manager.ExchangeInt(name, &needle);
        if (!manager.IsDefining() && needle != kMixedColour)
            pattern.SetNeedle(i, needle);
    }
}

} // namespace

std::string ColorValueToText(std::int32_t value)
{
    if (value == kNoColour)
        return std::string(kUnknownText);
    if (value == kMixedColour)
        return std::string(kMixedText);
    // Exactly '#', six hex digits and the terminating null.
    char text[8];
    // Red sits in the lowest byte, so 0x0080FF is written as "#ff8000".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

// Text that fits none of the forms leaves the value unchanged.
void ColorValueFromText(const std::string& text, std::int32_t& value)
{
    if (text == kMixedText) {
        value = kMixedColour;
    } else if (text == kUnknownText) {
        value = kNoColour;
    } else if (text.size() >= kHexTextLength && text[0] == '#') {
        // Red and blue trade places: "#ff8000" parses to 0xFF8000 and becomes 0x0080FF. Characters
        // after the sixth digit are ignored.
        const auto rgb = static_cast<std::uint32_t>(std::strtoul(text.substr(1, 6).c_str(), nullptr, 16));
        value = static_cast<std::int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    } else if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        value = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
    }
}

void ExchangeColorInfo(CPropManagerBase& manager, CColorInfo& colour, const std::string& section)
{
    manager.SetSection(section);
    std::string text = ColorValueToText(colour.m_nColor);
    const bool gotValue = manager.ExchangeString("RGB", &text);
    if (!manager.IsDefining()) {
        if (gotValue && !text.empty() && text != kMixedText)
            ColorValueFromText(text, colour.m_nColor);
        else if (manager.KeyFilterMode() == kKeyFilterAll)
            colour.m_nColor = kMixedColour;
    }
    if (colour.m_nColor != kMixedColour && text != kMixedText && (gotValue || manager.IsDefining())) {
        // An edit of the RGB key also concerns type, code and name, so they are exchanged under
        // filter mode 1 and the caller's mode is restored straight after.
        const bool editingColour = !manager.IsDefining() && manager.EditedKey() == "color.RGB";
        const int filter = manager.KeyFilterMode();
        if (editingColour)
            manager.SetKeyFilterMode(1);
        manager.ExchangeString("type", &colour.m_strType);
        manager.ExchangeInt("code", &colour.m_nCode);
        manager.ExchangeString("name", &colour.m_strName);
        if (editingColour)
            manager.SetKeyFilterMode(filter);
        manager.ExchangeInt("ColorRefIdx", &colour.m_nColorRefIdx);
        manager.ExchangeInt("ColorIndex", &colour.m_nColorIndex);
    }
    ExchangeNeedlePattern(manager, colour);
    manager.SetSection("");
}

} // namespace corvantia
