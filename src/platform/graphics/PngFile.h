#pragma once

#include <filesystem>
#include <string>

namespace corvantia {

class Picture;

/// Writes a picture as a PNG file with an alpha channel; returns an empty text on success, otherwise what
/// went wrong. A failed write leaves an earlier file of that name whole.
std::string WritePng(const Picture& picture, const std::filesystem::path& path);

} // namespace corvantia
