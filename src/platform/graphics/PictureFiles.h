#pragma once

#include "platform/graphics/Picture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

/// Decodes a picture file (PNG, JPEG, BMP and whatever else the reader knows); null when it cannot.
using PictureFileReader = std::unique_ptr<Picture> (*)(const std::filesystem::path& path);

/// Sets the decoder of picture files. Programs with a window set one; without it no file is read.
void SetPictureFileReader(PictureFileReader reader);

/// The picture in the file, through the reader that is set; null when there is none or it cannot decode it.
std::unique_ptr<Picture> ReadPictureFile(const std::filesystem::path& path);

/// A picture decoded from the encoded bytes of a picture file, with the resolution in dots per inch that its
/// header states (0 where it states none).
struct DecodedPicture {
    Picture picture;
    double dpiX = 0.0;
    double dpiY = 0.0;
};

/// Decodes the bytes of a picture file; nothing when it cannot.
using PictureBytesReader = std::optional<DecodedPicture> (*)(const std::uint8_t* bytes, std::size_t size);

/// Sets the decoder of encoded pictures, as a design file carries them. Programs with a window set one.
void SetPictureBytesReader(PictureBytesReader reader);

/// The picture the bytes encode, through the reader that is set; nothing when there is none or it cannot decode
/// them.
std::optional<DecodedPicture> ReadPictureBytes(const std::vector<std::uint8_t>& bytes);

} // namespace corvantia
