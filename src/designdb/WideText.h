#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace corvantia {

/// UTF-16 texts in and out of the design database's lists. A buffer's length counts characters with the
/// terminator, so a text fits only a buffer longer than itself.

/// The text of a null-terminated wide string (empty for null), as the database keeps it.
std::string FromWide(const char16_t* text);

/// Whether the text (as the database keeps it) fits a buffer of the length.
bool FitsWide(const std::string& text, int length);

/// Copies the text with its terminator when it fits; otherwise leaves the buffer as it was. True when copied.
bool CopyWide(const std::string& text, char16_t* buffer, int length);

/// Days since 30 December 1899 in local time, the database's dates, from seconds since 1 January 1970.
double OleDateFromTime(std::int64_t seconds);

/// The date as the lists hand it out: the locale's date, one blank, the locale's time.
std::string OleDateText(double date);

/// Seconds since 1 January 1970 of the file's last change; -1 when the file system cannot tell.
std::int64_t FileChangeSeconds(const std::filesystem::path& path);

} // namespace corvantia
