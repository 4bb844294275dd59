#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// The Unicode subsets a font declares, as the 128 bits of its OS/2 table.
using UnicodeSubsets = std::array<std::uint32_t, 4>;

/// The character codes that an alphabet made from a font offers: the printable ASCII letters and signs
/// (33 to 90 and 96 to 126) and every block of the subsets the font declares, sorted; a code in two blocks
/// appears twice.
std::vector<std::uint16_t> CharacterCodesOfSubsets(const UnicodeSubsets& subsets);

/// The same for an installed font by its face name; a name the system does not know gives the codes of the
/// font it substitutes, and no font at all gives the ASCII codes alone.
std::vector<std::uint16_t> GetFontCharacterCodes(const std::string& faceName);

} // namespace corvantia
