#pragma once

#include "lettering/letters/TrueTypeLetters.h"

#include <memory>
#include <string>

namespace corvantia {

class CLetterSave;
class CTrueTypeParams;

/// A letter of an installed TrueType font made through the object interpreter from the face of the style: the
/// character's glyph answered as columns (or fills, as the parameters ask), fills and runs, drawn with its baseline
/// at y = 0. Null when the font lacks the character.
std::unique_ptr<CLetterSave> MakeFontLetter(
    const std::u16string& fontName, char16_t code, const CTrueTypeParams& params, FontStyle style);

} // namespace corvantia
