#pragma once

#include <vector>

namespace corvantia {

class CColorInfo;
class CXArchive;

/// An object's colours in a keyed archive: "Colors" with one "Color" each, the object's own colour first and then
/// its extra colours. Stored always or, with `always` clear, only when there are extra colours; loading replaces
/// the extra colours and, with the first "Color", the object's own.
void ExchangeKeyedColors(CXArchive& ar, CColorInfo& own, std::vector<CColorInfo>& extra, bool always);

} // namespace corvantia
