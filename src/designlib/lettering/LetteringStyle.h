#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct AlphabetList;

namespace corvantia {

class CLetteringStyles;

/// A lettering style from the bytes of a class archive that holds one object: a lettering style, or the project
/// defaults alone as a ".ST2" style file keeps them. Null when the bytes hold neither.
std::unique_ptr<CLetteringStyles> ReadLetteringStyle(std::span<const std::uint8_t> bytes);

/// The style of an alphabet: with a style list, the entry whose name is the alphabet's, compared without regard
/// to case; without one, the alphabet's ".ST2" file in the "STYLES" folder of the data folder. Null when there is
/// none, also for a name that is no plain file name.
std::unique_ptr<CLetteringStyles> FindAlphabetStyle(
    const std::string& alphabetName, const AlphabetList* styles, const std::filesystem::path& dataFolder);

} // namespace corvantia
