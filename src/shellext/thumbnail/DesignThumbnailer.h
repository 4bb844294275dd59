#pragma once

#include <QImage>

#include <filesystem>

namespace corvantia::shellext {

/// The largest thumbnail edge the thumbnailer makes, and the largest design file it reads.
inline constexpr int MaxThumbnailSize = 4096;
inline constexpr std::uintmax_t MaxDesignFileBytes = 512u * 1024u * 1024u;

/// The thumbnail of a design file at most size pixels on each side: a machine file drawn on white, a native file's
/// stored picture (made smaller to fit), else the icon of the file's side file; null when there is none.
QImage DesignThumbnail(const std::filesystem::path& file, int size);

} // namespace corvantia::shellext
