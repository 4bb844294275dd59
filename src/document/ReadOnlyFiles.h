#pragma once

#include <filesystem>
#include <string>

namespace corvantia {

/// Whether the path names a file that the user has made read-only, or that this process may not write. Saving does not
/// replace such a file, although its folder would let a new file take its place.
bool IsReadOnlyFile(const std::filesystem::path& path);

/// What the user is told of a file refused as read-only, as the machine writers report a file they cannot write:
/// the path, then the system's reason.
std::string ReadOnlyFileText(const std::filesystem::path& path);

} // namespace corvantia
