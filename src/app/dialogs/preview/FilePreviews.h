#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// The facts that a native design file keeps for previews.
struct NativePreview {
    std::string version;
    std::vector<std::uint8_t> thumbnail; ///< a picture file's bytes, empty when the file had none before its facts
    bool scaleThumbnail = false; ///< the picture is drawn to the pane's size, as the older layout's icon
    bool hasStatus = false;
    std::int32_t stitchCount = 0;
    std::int32_t width = 0; ///< internal units
    std::int32_t height = 0; ///< internal units
    bool shown = false; ///< a thumbnail or facts were found
};

/// Reads the version, the thumbnail and the status record of a native file, in its chunked form (found through
/// its trailer) or in the older compound layout; nothing when the file is neither.
std::optional<NativePreview> ReadNativePreview(const std::filesystem::path& path);

/// The companion picture file beside a stitch file: "epf", "dpf" and "zpf" for expanded, condensed and native
/// files, otherwise the name with "s" appended.
std::filesystem::path CompanionPictureName(const std::filesystem::path& path);

/// The picture bytes of a companion file (after its four-byte header, whose first two bytes are 1), or nothing.
std::optional<std::vector<std::uint8_t>> ReadCompanionPicture(const std::filesystem::path& path);

/// The program that wrote a PostScript or Illustrator file, from its "%%Creator" line; nothing without one.
std::optional<std::string> ReadCreatorText(const std::filesystem::path& path);

/// "Corel Draw" and the version that a Corel file names in its twelfth byte; nothing when it is shorter.
std::optional<std::string> ReadCorelVersion(const std::filesystem::path& path);

} // namespace corvantia
