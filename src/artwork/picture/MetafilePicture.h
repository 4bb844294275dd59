#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvantia {

/// The records of a metafile picture file, ready for a metafile player.
struct MetafilePicture {
    enum class Format { Enhanced, Windows };
    Format format = Format::Enhanced;
    /// The metafile itself: the whole enhanced metafile, or the Windows metafile without its placeable header.
    std::vector<std::uint8_t> records;
    /// A placeable Windows metafile gives its size in 0.1 mm and its own units per inch.
    bool placeable = false;
    int width = 0;
    int height = 0;
    double unitsPerInch = 254.0;
};

/// Reads a ".emf" or ".wmf" file (by the path's last three letters, any case). Nothing for another extension, an
/// unreadable file, a short header or a Windows metafile whose type is neither 1 (memory) nor 2 (disk).
std::optional<MetafilePicture> LoadMetafilePicture(const std::filesystem::path& path);

} // namespace corvantia
