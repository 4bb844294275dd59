#pragma once

#include <string>

namespace corvantia {

class CAlphabetIdentifier;
class CAlphabetMap;

/// The file form a conversion makes: an OFA alphabet, or a TrueType-mapped one.
enum class AlphabetTarget { ofa, mapped };

/// The form an alphabet of that identifier type converts to: OFA for alphabets of the oldest form and OFA
/// alphabets, TrueType-mapped for fonts and TrueType-mapped alphabets.
AlphabetTarget ConversionTarget(int type);

/// Makes a new alphabet of the target form under the new name in the map's folder: an alphabet of the oldest form
/// has every letter written into a new container, an OFA or TrueType-mapped alphabet is copied and renamed, and a
/// font becomes a TrueType-mapped alphabet that draws on it. False, writing nothing, for an empty name, a name
/// that is the source's own, or a source that cannot be read.
bool ConvertAlphabet(const CAlphabetIdentifier& source, const std::string& newName, CAlphabetMap& map);

/// Creates the TrueType-mapped alphabet of the font under the new name in the map's folder; false when the
/// file cannot be made.
bool MakeMappedAlphabet(const std::string& fontName, const std::string& newName, CAlphabetMap& map);

} // namespace corvantia
