#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CGroupNamesParams;

// The name lists of personalised lettering as the group names page edits them, without a window.

/// A text file gives names from this many of its first bytes.
inline constexpr std::size_t kNamesTextBytes = 1024;

/// The names typed as one text: each part before a comma, without the blanks around it (a part of blanks alone is
/// an empty name). Two commas in a row, or a comma at the start, end the splitting: the rest from there is one
/// name, as is any text after the last comma.
std::vector<std::string> SplitTypedNames(const std::string& text);

/// The lines of a text, split at every run of carriage returns and line feeds.
std::vector<std::string> SplitNameLines(const std::string& text);

/// The names text of a file: its first bytes up to a zero byte, as Windows-1252 text unless they are UTF-8.
/// Nothing when the file cannot be read.
std::optional<std::string> ReadNamesText(const std::filesystem::path& path);

/// The position of the first selected name that shows as the text under the names' output mode, or -1.
int MatchingSelectedName(const CGroupNamesParams& names, const std::string& text);

/// A lettering whose text changed from `before` to `after` renames its group name: the first selected name
/// that showed as `before` shows `after` in that place, and the first available name equal to it is renamed the
/// same. False when no selected name showed as `before`.
bool RenameGroupName(CGroupNamesParams& names, const std::string& before, const std::string& after);

/// The group names file of the group names page: an XML document whose root "GroupNames" holds the names'
/// keyed values. False when it was not written.
bool WriteGroupNamesFile(const std::filesystem::path& path, const CGroupNamesParams& names);
/// Reads such a file into the names; false, leaving them as they were, for a file that is missing, empty or
/// holds no "GroupNames".
bool ReadGroupNamesFile(const std::filesystem::path& path, CGroupNamesParams& names);
/// The same from the bytes of such a file.
bool ReadGroupNamesBytes(std::string_view bytes, CGroupNamesParams& names);

} // namespace corvantia
