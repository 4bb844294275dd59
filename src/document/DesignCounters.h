#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Palette;

/// The statistics records that files carry for the file manager: the stitch count, colour changes, objects,
/// shortest and longest stitch, extents, end point and the stitches of the first twenty colours, little-endian.
enum class CounterLayout {
    /// The 126-byte record of a native file ("st32" chunk, "Design Status" stream).
    Native,
    /// The 228-byte record of a machine file's shadow file.
    Shadow,
};
std::vector<std::uint8_t> DesignCounterRecord(
    const std::vector<std::unique_ptr<CDesign>>& designs, CounterLayout layout);

/// The shadow file beside a design file: for ".exp", ".dav" and ".ziv" the extension's last two letters become
/// "pf" ("design.exp" has "design.epf"), any other extension gets an "s" ("design.dst" has "design.dsts").
std::filesystem::path ShadowFilePath(const std::filesystem::path& designFile);

/// A shadow file: the two marker bytes 1, 1 and two zero bytes, the 228-byte record, then a PNG picture of the
/// designs.
std::vector<std::uint8_t> ShadowFileBytes(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette);

} // namespace corvantia
