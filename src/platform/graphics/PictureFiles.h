#pragma once

#include "platform/graphics/Picture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// Decodes a picture file (PNG, JPEG, BMP and whatever else the reader knows); null when it cannot.
using PictureFileReader = std::unique_ptr<Picture> (*)(const std::filesystem::path& path);

/// Sets a decoder of picture files in place of the built-in codecs; null brings them back.
void SetPictureFileReader(PictureFileReader reader);

/// The picture in the file, through the reader that is set or the built-in codecs; null when it cannot be decoded.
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

/// Sets a decoder of encoded pictures, as a design file carries them, in place of the built-in codecs; null brings
/// them back.
void SetPictureBytesReader(PictureBytesReader reader);

/// The picture the bytes encode, through the reader that is set or the built-in codecs; nothing when they cannot
/// be decoded.
std::optional<DecodedPicture> ReadPictureBytes(const std::vector<std::uint8_t>& bytes);

// The built-in codecs: the desktop's image codecs, and PCX of our own. A picture larger than 16384 pixels on a
// side is refused.
inline constexpr const char* kPcxMimeType = "image/x-pcx";
/// The picture in the file with the resolution its header states: PCX by the file's extension, any other by its
/// content. Nothing when it cannot be decoded.
std::optional<DecodedPicture> DecodePictureFile(const std::filesystem::path& path);
std::optional<DecodedPicture> DecodePictureBytes(const std::uint8_t* bytes, std::size_t size);
/// Whether pictures can be encoded in the format of a MIME type ("image/png", "image/jpeg", ...).
bool HasPictureEncoder(const std::string& mimeType);
/// The picture encoded in the format of a MIME type. A quality from 0 to 100 applies to JPEG (-1 keeps the codec's
/// own); a resolution above 0 is written into the header. Nothing without an encoder for the type.
std::optional<std::vector<std::uint8_t>> EncodePicture(
    const Picture& picture, const std::string& mimeType, int quality = -1, double dpi = 0.0);

} // namespace corvantia
