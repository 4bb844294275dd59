#pragma once

#include <filesystem>
#include <memory>

namespace corvantia {

class Picture;

/// Decodes a picture file (PNG, JPEG, BMP and whatever else the reader knows); null when it cannot.
using PictureFileReader = std::unique_ptr<Picture> (*)(const std::filesystem::path& path);

/// Sets the decoder of picture files. Programs with a window set one; without it no file is read.
void SetPictureFileReader(PictureFileReader reader);

/// The picture in the file, through the reader that is set; null when there is none or it cannot decode it.
std::unique_ptr<Picture> ReadPictureFile(const std::filesystem::path& path);

} // namespace corvantia
