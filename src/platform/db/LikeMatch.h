#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvantia {

/// Folds one character for comparisons that ignore case.
using CharacterFold = char32_t (*)(char32_t);

/// The code points of UTF-8 text, each folded; a byte that starts no well-formed sequence counts as U+FFFD.
std::u32string FoldedCodePoints(std::string_view text, CharacterFold fold);

/// Whether the text matches a LIKE pattern: "%" stands for any run of characters, "_" for any one, and the escape
/// character, when there is one, makes the character after it stand for itself. A pattern that ends in the escape
/// character matches nothing. Both are compared as given, so callers fold them first.
bool LikeMatches(std::u32string_view text, std::u32string_view pattern, std::optional<char32_t> escape);

} // namespace corvantia
