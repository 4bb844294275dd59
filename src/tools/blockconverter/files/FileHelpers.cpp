/*
 * Swaps file name extensions in place, measures files, finds the folder of the loaded library and
 * recognises stitch file names. The functions do not call each other. Only the folder lookup keeps
 * state, a static buffer filled under a mutex. A failed lookup comes back as a plain value: 0 for
 * a length, "." for a folder.
 */
#include "tools/blockconverter/files/FileHelpers.h"

#include "tools/blockconverter/files/PathName.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <limits>
#include <mutex>

namespace corvantia::kestrol {

namespace {

constexpr const char* kStitchFileExtension = ".xxx";
constexpr std::size_t kLongestExtension = 5;
constexpr std::size_t kFolderBuffer = 4096;

} // namespace

void ReplaceExtension(char* buffer, std::size_t size, const char* ext)
{
    if (!buffer || size == 0 || !ext)
        return;
    const std::size_t length = strnlen(buffer, size - 1);
    // The extension starts at the last dot of the file name, not at a dot of a folder.
    std::size_t nameStart = 0;
    for (std::size_t k = 0; k < length; ++k)
        if (buffer[k] == '/')
            nameStart = k + 1;
    std::size_t at = length;
    for (std::size_t k = nameStart; k < length; ++k)
        if (buffer[k] == '.')
            at = k;
    const std::string tail = std::string(".") + ext;
    // The start is at most size - 1, so the copy and its ending zero stay inside the buffer; a
    // full buffer takes no extension at all.
    const std::size_t count = std::min(tail.size(), size - 1 - std::min(at, size - 1));
    std::memcpy(buffer + at, tail.data(), count);
    buffer[at + count] = '\0';
}

std::uint32_t GetFileLength(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    const std::streamoff length = in.tellg();
    if (length <= 0)
        return 0;
    // Longer files report the largest 32-bit value instead of wrapping round.
    return std::uint32_t(std::min<std::streamoff>(length, std::numeric_limits<std::uint32_t>::max()));
}

const char* GetModuleFolder()
{
    // Static, so the returned pointer outlives the call; callers must not free it, and each call
    // fills it again.
    static std::array<char, kFolderBuffer> folder{};
    static std::mutex lock;
    std::lock_guard guard(lock);
    Dl_info info{};
    std::string path;
    if (::dladdr(reinterpret_cast<const void*>(&GetModuleFolder), &info) != 0 && info.dli_fname)
        path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::size_t count = std::min(path.size(), folder.size() - 1);
    std::memcpy(folder.data(), path.data(), count);
    folder[count] = '\0';
    return folder.data();
}

int IsStitchFileName(const std::string& path)
{
    std::string ext = CPathName(path).GetExt().substr(0, kLongestExtension);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == kStitchFileExtension ? 1 : 0;
}

} // namespace corvantia::kestrol
