#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace corvantia {

class CLetterSave;

/// A letter of an alphabet of the oldest form, found by name in the process's ALP alphabet map, as design
/// objects: each run of its stitches between needle-ups becomes a manual run. A lower-case character asks an alphabet
/// of folded case for its lower-case letter, any other for its upper-case one. Null when neither the alphabet nor the
/// fallback alphabet is listed, or the alphabet has no such letter.
std::unique_ptr<CLetterSave> ReadAlpLetter(const std::string& alphabetName, char16_t code);

/// The character that a byte of an alphabet of the oldest form stands for: its letters are numbered by the bytes of
/// the Windows-1252 code page.
char16_t OldestFormCharacter(std::uint8_t byte);
/// The byte under which an alphabet of the oldest form keeps the character; none outside its code page.
std::optional<std::uint8_t> OldestFormByte(char16_t character);

/// Fills the ALP alphabet map from the folder, unless it was filled before in this process.
void FillAlpAlphabetsFrom(const std::filesystem::path& folder);

} // namespace corvantia
