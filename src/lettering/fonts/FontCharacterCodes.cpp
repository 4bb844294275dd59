/*
 * Works out which 16-bit character codes a font says it covers. The face name is resolved to a
 * file, FreeType reads the four Unicode range words of that file's OS/2 table, and each set bit
 * adds its blocks from a fixed table to a base of ASCII codes. Failures along the way leave the
 * range words at zero, so they end in the ASCII codes and not in an error. The result rests on
 * what the font declares; its character map is not consulted, so a listed code may have no glyph.
 */
#include "lettering/fonts/FontCharacterCodes.h"

#include "platform/fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <memory>

namespace corvantia {

namespace {

// One range of codes, both ends included, that belongs to a subset bit. A bit with several ranges
// has several rows: bit 9 has 0x0400 to 0x04FF and 0x0500 to 0x052F.
struct SubsetBlock {
    int bit;
    std::uint16_t first;
    std::uint16_t last;
};

/// The blocks of each subset bit, in the order they are added.
constexpr SubsetBlock Blocks[] = {
    {1, 0x00A0, 0x00FF},
    {2, 0x0100, 0x017F},
    {3, 0x0180, 0x024F},
    {4, 0x0250, 0x02AF},
    {5, 0x02B0, 0x02FF},
    {6, 0x0300, 0x036F},
    {7, 0x0370, 0x03FF},
    {9, 0x0400, 0x04FF},
    {9, 0x0500, 0x052F},
    {10, 0x0530, 0x058F},
    {11, 0x0590, 0x05FF},
    {13, 0x0600, 0x06FF},
    {15, 0x0900, 0x097F},
    {16, 0x0980, 0x09FF},
    {17, 0x0A00, 0x0A7F},
    {18, 0x0A80, 0x0AFF},
    {19, 0x0B00, 0x0B7F},
    {20, 0x0B80, 0x0BFF},
    {21, 0x0C00, 0x0C7F},
    {22, 0x0C80, 0x0CFF},
    {23, 0x0D00, 0x0D7F},
    {24, 0x0E00, 0x0E7F},
    {25, 0x0E80, 0x0EFF},
    {26, 0x10A0, 0x10FF},
    {28, 0x1100, 0x11FF},
    {29, 0x1E00, 0x1EFF},
    {30, 0x1F00, 0x1FFF},
    {31, 0x2000, 0x206F},
    {32, 0x2070, 0x209F},
    {33, 0x20A0, 0x20CF},
    {34, 0x20D0, 0x20FF},
    {35, 0x2100, 0x214F},
    {36, 0x2150, 0x218F},
    {37, 0x2190, 0x21FF},
    {37, 0x27F0, 0x27FF},
    {37, 0x2900, 0x297F},
    {38, 0x2200, 0x22FF},
    {38, 0x2A00, 0x2AFF},
    {38, 0x27C0, 0x27EF},
    {38, 0x2980, 0x29FF},
    {39, 0x2300, 0x23FF},
    {40, 0x2400, 0x243F},
    {41, 0x2440, 0x245F},
    {42, 0x2460, 0x24FF},
    {43, 0x2500, 0x257F},
    {44, 0x2580, 0x259F},
    {45, 0x25A0, 0x25FF},
    {46, 0x2600, 0x26FF},
    {47, 0x2700, 0x27BF},
    {48, 0x3000, 0x303F},
    {49, 0x3040, 0x309F},
    {50, 0x30A0, 0x30FF},
    {50, 0x31F0, 0x31FF},
    {51, 0x3100, 0x312F},
    {51, 0x31A0, 0x31BF},
    {52, 0x3130, 0x318F},
    {54, 0x3200, 0x32FF},
    {55, 0x3300, 0x33FF},
    {56, 0xAC00, 0xD7A3},
    {57, 0xD800, 0xDFFF},
    {59, 0x4E00, 0x9FFF},
    {59, 0x2E80, 0x2EFF},
    {59, 0x2F00, 0x2FDF},
    {59, 0x2FF0, 0x2FFF},
    {59, 0x3190, 0x319F},
    {59, 0x3400, 0x4DBF},
    {60, 0xE000, 0xF8FF},
    {61, 0xF900, 0xFA2D},
    {62, 0xFB00, 0xFB4F},
    {63, 0xFB50, 0xFDFF},
    {64, 0xFE20, 0xFE2F},
    {65, 0xFE30, 0xFE4F},
    {66, 0xFE50, 0xFE6F},
    {67, 0xFE70, 0xFEFE},
    {68, 0xFF00, 0xFFEF},
    {69, 0xFFF0, 0xFFFF},
    {70, 0x0F00, 0x0FFF},
    {71, 0x0700, 0x074F},
    {72, 0x0780, 0x07BF},
    {73, 0x0D80, 0x0DFF},
    {74, 0x1000, 0x109F},
    {75, 0x1200, 0x12BF},
    {76, 0x13A0, 0x13FF},
    {77, 0x1400, 0x167F},
    {78, 0x1680, 0x169F},
    {79, 0x16A0, 0x16FF},
    {80, 0x1780, 0x17FF},
    {80, 0x19E0, 0x19FF},
    {81, 0x1800, 0x18AF},
    {82, 0x2800, 0x28FF},
    {83, 0xA000, 0xA48F},
    {83, 0xA480, 0xA4CF},
    {84, 0x1700, 0x171F},
    {84, 0x1720, 0x173F},
    {84, 0x1740, 0x175F},
    {84, 0x1760, 0x177F},
};

void AddRange(std::vector<std::uint16_t>& codes, unsigned first, unsigned last)
{
    // The counter is wider than the codes: bit 69 ends at 0xFFFF, where a 16-bit counter would
    // wrap to 0 and the loop would never end.
    for (unsigned code = first; code <= last; ++code)
        codes.push_back(static_cast<std::uint16_t>(code));
}

bool HasBit(const UnicodeSubsets& subsets, int bit)
{
    // Bit 37, for example, is bit 5 of word 1. The bit must lie in 0 to 127, as there are four
    // words.
    return (subsets[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1u;
}

UnicodeSubsets SubsetsOfFontFile(const std::string& file)
{
    UnicodeSubsets subsets{};
    FT_Library library = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0)
        return subsets;
    // Face index 0 takes the first face when the file is a collection.
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
        // The table is null when the font has none, and it belongs to the face, so the words are
        // copied out before the face is released.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
            subsets
                = {static_cast<std::uint32_t>(os2->ulUnicodeRange1), static_cast<std::uint32_t>(os2->ulUnicodeRange2),
                    static_cast<std::uint32_t>(os2->ulUnicodeRange3), static_cast<std::uint32_t>(os2->ulUnicodeRange4)};
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return subsets;
}

} // namespace

std::vector<std::uint16_t> CharacterCodesOfSubsets(const UnicodeSubsets& subsets)
{
    std::vector<std::uint16_t> codes;
    AddRange(codes, 33, 90);
    AddRange(codes, 96, 126);
    for (const SubsetBlock& block : Blocks)
        if (HasBit(subsets, block.bit))
            AddRange(codes, block.first, block.last);
    // The blocks are ordered by bit and not by code: bit 37 adds 0x2900 before bit 38 adds 0x2200.
    std::stable_sort(codes.begin(), codes.end());
    return codes;
}

std::vector<std::uint16_t> GetFontCharacterCodes(const std::string& faceName)
{
    return CharacterCodesOfSubsets(SubsetsOfFontFile(FindFontFile(faceName)));
}

} // namespace corvantia
