/*
 * Turns a design file into an image no larger than the asked size. The file is read into memory
 * and handed to a shell extension object, which is asked first for a thumbnail and then for an
 * icon. Each failure ends in a null image rather than an exception or message.
 */
#include "shellext/thumbnail/DesignThumbnailer.h"

#include "shellext/thumbnail/DesignFileTypes.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace corvantia::shellext {

namespace {

std::optional<std::vector<std::uint8_t>> ReadDesignFile(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxDesignFileBytes)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

QImage Fitted(QImage picture, int size)
{
    // Small pictures are returned unchanged, never enlarged. Larger ones keep their proportions:
    // 800 by 400 at size 256 becomes 256 by 128.
    if (picture.width() <= size && picture.height() <= size)
        return picture;
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage DesignThumbnail(const std::filesystem::path& file, int size)
{
    if (size <= 0 || size > MaxThumbnailSize)
        return {};
    std::optional<std::vector<std::uint8_t>> bytes = ReadDesignFile(file);
    if (!bytes)
        return {};
    CShlExtn extension;
    // Only this result stops the work; after any other, the icon can still serve if no thumbnail
    // comes.
    if (extension.InitializeWithStream(std::move(*bytes), file.string()) == ShellResult::InvalidArgument)
        return {};
    QImage thumbnail;
    ThumbnailAlpha alpha = ThumbnailAlpha::Rgb;
    if (extension.GetThumbnail(size, thumbnail, alpha) == ShellResult::Ok)
        return Fitted(std::move(thumbnail), size);
    IconLocation icon;
    // An icon location alone is not enough: without builtIcon set, the result is null.
    if (extension.GetIconLocation(icon) == ShellResult::Ok && icon.builtIcon)
        return Fitted(extension.Icon(), size);
    return {};
}

} // namespace corvantia::shellext
