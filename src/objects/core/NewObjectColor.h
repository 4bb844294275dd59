#pragma once

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// A new object made from the project defaults sews in the palette's current colour, needle pattern included.
/// Its index is left unset, so that the document gives the colour its place in the design's colour sequence
/// when it next counts the colours.
void TakeCurrentColor(COutlines& object, const CPrjDefaults& defaults);

} // namespace corvantia
