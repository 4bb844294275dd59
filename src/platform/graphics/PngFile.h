#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class Picture;

/// The bytes of a PNG file of the picture with an alpha channel; with a resolution in dots per inch above 0, the
/// file states it. Empty for an empty picture or when the pixels cannot be compressed.
std::vector<std::uint8_t> EncodePng(const Picture& picture, double dpiX = 0.0, double dpiY = 0.0);

/// Writes a picture as a PNG file with an alpha channel; returns an empty text on success, otherwise what
/// went wrong. A failed write leaves an earlier file of that name whole.
std::string WritePng(const Picture& picture, const std::filesystem::path& path);

} // namespace corvantia
