#pragma once

#include <memory>
#include <string>

namespace corvantia {

class CLetterSave;
class CTrueTypeParams;

/// The face of a font a letter is made from.
struct FontStyle {
    bool bold = false;
    bool italic = false;
};

/// Makes a letter of a TrueType font in the face of the style under the TrueType parameters: the character's
/// outlines about the letter's origin, its baseline at y = 0. Null when the font lacks the character or cannot be
/// read.
using TrueTypeLetterMaker = std::unique_ptr<CLetterSave> (*)(
    const std::u16string& fontName, char16_t code, const CTrueTypeParams& params, FontStyle style);

/// Installs the maker of TrueType letters (null: none). Until one is installed, TrueType letters are not
/// available: alphabets and lettering get no outlines for them.
void SetTrueTypeLetterMaker(TrueTypeLetterMaker maker);
/// Whether a maker of TrueType letters is installed.
bool HasTrueTypeLetterMaker();
/// The letter from the installed maker; null when none is installed or it made none.
std::unique_ptr<CLetterSave> MakeTrueTypeLetter(
    const std::u16string& fontName, char16_t code, const CTrueTypeParams& params, FontStyle style = {});
/// The same under the default TrueType parameters.
std::unique_ptr<CLetterSave> MakeTrueTypeLetter(const std::u16string& fontName, char16_t code);

} // namespace corvantia
