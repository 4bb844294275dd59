#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvantia {

/// One built-in user-interface text under its number.
struct TextEntry {
    int id;
    std::string_view text;
};

/// The program's built-in texts by number. Each library adds its own texts once at start-up through
/// AddTexts; a number that no library added reads as an empty text. Safe to use from any thread.
void AddTexts(std::span<const TextEntry> entries);

/// The text of a number, or an empty text.
std::string LookupText(int id);

/// The text with its first "%s" replaced by the value; a text without one stands as it is.
std::string FilledText(std::string text, std::string_view value);

} // namespace corvantia
