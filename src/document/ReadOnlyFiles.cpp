/*
 * Judges write protection from permission bits and an access check, and pairs the path with the
 * system's wording for EACCES.
 */
#include "document/ReadOnlyFiles.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace corvantia {

bool IsReadOnlyFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path or a folder gives false, so true implies an existing regular file.
    if (error || !fs::is_regular_file(status))
        return false;
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & kAnyWrite) == fs::perms::none || ::access(path.c_str(), W_OK) != 0;
}

std::string ReadOnlyFileText(const std::filesystem::path& path)
{
    return path.string() + "\n" + std::strerror(EACCES);
}

} // namespace corvantia
