#pragma once

#include "document/BatchConversion.h"

#include <filesystem>
#include <string>

namespace corvantia {

/// The files directly inside the folder that the native mask "*.ziv" matches, as the converter counts them.
int CountNativeDesignFiles(const std::filesystem::path& folder);

/// Converts every native design file of the source folder (not of its sub-folders; an extension longer than
/// three letters is passed over) into the destination folder in the format of the code, restyled with the
/// fabric style of that name when it loads. A file that cannot be read or written is listed and the run goes
/// on. False when the run stopped because the progress asked for it.
bool ConvertZivWithStyle(const std::filesystem::path& source, const std::filesystem::path& destination, int code,
    const std::string& fabricStyle, CBatchProgress& progress);

} // namespace corvantia
