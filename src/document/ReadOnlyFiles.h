#pragma once

#include <filesystem>

namespace corvantia {

/// Whether the path names a file that the user has made read-only, or that this process may not write. Saving does not
/// replace such a file, although its folder would let a new file take its place.
bool IsReadOnlyFile(const std::filesystem::path& path);

} // namespace corvantia
