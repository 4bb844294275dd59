#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Palette;
class Picture;

/// A picture of the designs' stitches, fitted into a square of size pixels on the palette's background; nothing
/// for designs without extent.
std::optional<Picture> RenderDesignPicture(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette, int size);

/// The same picture as PNG bytes, as the native file keeps it for previews; empty when there is none.
std::vector<std::uint8_t> RenderDesignThumbnail(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette);

} // namespace corvantia
