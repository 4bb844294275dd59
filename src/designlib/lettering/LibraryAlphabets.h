#pragma once

#include <filesystem>

struct AlphabetList;

namespace corvantia {

class CAlphabetMap;
class ILetterSource;

/// Fills the library's alphabet maps, each once in the process whatever later calls hand in: the ALP alphabets,
/// then the OFA and TrueType-mapped alphabets, from the caller's alphabet images when it gives any (those whose
/// names end in "ofa", "ttm" or "alp"), else from the files of the folder. A call with neither fills nothing.
void InitAlphabetMaps(const std::filesystem::path& folder, const AlphabetList* alphabets);

/// Where the library's letterings take their letters from: the alphabets of the maps, and the installed fonts.
ILetterSource& LibraryLetterSource();
/// The map of the OFA and TrueType-mapped alphabets behind that source.
CAlphabetMap& LibraryAlphabetMap();

/// Empties the maps so that the next call fills them again, as when the library is unloaded.
void ResetAlphabetMaps();

} // namespace corvantia
