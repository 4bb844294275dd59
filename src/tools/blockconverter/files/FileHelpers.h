#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_FILEHELPERS_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_FILEHELPERS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvantia::kestrol {

/// Gives the file name of the path in the buffer of `size` bytes the extension `ext` (without its dot), in
/// place of its own extension when it has one; the result is cut short to fit and always ended.
void ReplaceExtension(char* buffer, std::size_t size, const char* ext);
/// The file's length in bytes, 0 when it cannot be opened for reading.
std::uint32_t GetFileLength(const std::string& path);
/// The folder of the library file this code was loaded from.
const char* GetModuleFolder();
/// 1 when the path's extension is ".xxx" in any case.
int IsStitchFileName(const std::string& path);

} // namespace corvantia::kestrol

#endif
