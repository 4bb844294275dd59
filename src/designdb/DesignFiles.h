#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvantia {

/// The parts of a catalogued file's path that its row is named and typed by.
struct PathParts {
    std::string extension;
    std::string title;
};

/// The extension follows the last full stop; the title lies between the last separator before it and it.
PathParts SplitPath(const std::string& path);

/// The text cut to its first count UTF-16 characters.
std::string FirstCharacters(const std::string& text, size_t count);

/// The file's last change as a database date; 0 when the file system cannot tell.
double FileDate(const std::filesystem::path& path);

} // namespace corvantia
