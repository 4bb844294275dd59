#pragma once

#include "platform/graphics/PictureFiles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

/// Decodes a PCX picture: 1, 2, 4 or 8 bits in one plane, 1 bit in four planes, or 8 bits in three or four planes
/// (red, green, blue and alpha). Nothing for bytes that hold no such picture or one larger than the reader takes.
std::optional<DecodedPicture> DecodePcx(std::span<const std::uint8_t> bytes);

/// Encodes a picture as a run-length PCX of three 8-bit planes, with the resolution in dots per inch.
std::vector<std::uint8_t> EncodePcx(const Picture& picture, double dpiX, double dpiY);

} // namespace corvantia
