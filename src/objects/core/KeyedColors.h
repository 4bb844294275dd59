#pragma once

#include <string_view>
#include <vector>

namespace corvantia {

class CColorInfo;
class CXArchive;

/// The keyed form of one colour: its value, chart, code, name, reference and index, then its needle pattern.
/// With an element name the values sit inside that element; loading answers 0 when the element is missing and
/// leaves the colour as it was.
int SerializeKeyedColor(CXArchive& ar, std::string_view element, CColorInfo& color);

/// An object's colours in a keyed archive: "Colors" with one "Color" each, the object's own colour first and then
/// its extra colours. Stored always or, with `always` clear, only when there are extra colours; loading replaces
/// the extra colours and, with the first "Color", the object's own.
void ExchangeKeyedColors(CXArchive& ar, CColorInfo& own, std::vector<CColorInfo>& extra, bool always);

} // namespace corvantia
