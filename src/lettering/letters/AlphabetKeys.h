#pragma once

namespace corvantia {

/// The code under which an alphabet of folded case keeps a sign or digit: for codes 33 ('!') to 57 ('9') a fixed
/// table gives it, 0 where the sign has no letter; every other code gives 0.
int MapAlphabetKeyChar(int code, int unused = 0);

/// The code under which an alphabet of folded case keeps a letter, by the alphabet's case type and kind; 0 when
/// the code's low byte is no letter or the case type is unknown.
int MapAlphabetLetterCase(int code, int caseType, int caseKind);

} // namespace corvantia
