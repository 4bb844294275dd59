#pragma once

#include <filesystem>
#include <string>

namespace corvantia::shellext {

/// The design library's buffer type of the native project file.
inline constexpr int NativeTypeCode = 50;
/// No design type belongs to the extension.
inline constexpr int NoTypeCode = -1;

/// The design library's buffer type named by a file extension (its first three characters, in any case).
int TypeCodeOf(const std::string& extension);
/// The icon of a design file type: 0, 1 and 2 are the program's own icons of expanded, condensed and native files;
/// -1 for an extension that has none.
int IconIndexOf(const std::string& extension);
/// The side file beside a design file that keeps its statistics and its icon picture.
std::filesystem::path SideFilePath(const std::filesystem::path& designFile);

} // namespace corvantia::shellext
