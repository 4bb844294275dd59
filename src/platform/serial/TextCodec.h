#pragma once

#include <string>
#include <string_view>

namespace corvantia {

/// UTF-16 to UTF-8 in the lenient form: a pair becomes one 4-byte sequence and an unpaired surrogate is encoded as
/// a 3-byte sequence of its own value. A high surrogate as the very last unit ends the text early; `complete` then
/// reports false and the text holds what came before it.
std::string Utf16ToUtf8(std::u16string_view text, bool* complete = nullptr);

/// UTF-8 to UTF-16 in the lenient form: the text ends at the first malformed or cut-off sequence; a decoded
/// surrogate value or a value above U+10FFFF becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

/// UTF-8 to UTF-16 for text that is being stored: as above, but each byte that starts no well-formed sequence
/// becomes U+FFFD and the conversion goes on, so that a stray byte never costs the text after it.
std::u16string Utf8ToUtf16Replacing(std::string_view text);

/// The text with each byte that starts no well-formed sequence replaced by U+FFFD; well-formed text is returned as
/// it is.
std::string WellFormedUtf8(std::string_view text);
/// Whether the text is well-formed UTF-8, so that WellFormedUtf8 would give it back unchanged.
bool IsWellFormedUtf8(std::string_view text);

/// Text in the Windows-1252 code page, one byte per character, to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
/// UTF-8 to Windows-1252, one byte per character; a character the code page lacks, and each byte of malformed
/// text, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

/// Appends the UTF-8 form of one code point (surrogate values included, as 3 bytes).
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace corvantia
