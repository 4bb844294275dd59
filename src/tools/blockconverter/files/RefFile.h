#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_REFFILE_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_REFFILE_H

#include "tools/blockconverter/files/StitchFile.h"

#include <string>

namespace corvantia::kestrol {

/// The message shown when a REF file comes from a newer version of the format.
inline constexpr const char* kWrongRefVersion = "Wrong REF version, Sorry!";

/// Reads width, height, stitch count and size in KB from the head of a REF file, or from its stitch file when the
/// path names one or the file is not a REF file; 1 on success, 0 otherwise.
int ReadRefInfo(const std::string& path, RefInfo& info);

} // namespace corvantia::kestrol

#endif
