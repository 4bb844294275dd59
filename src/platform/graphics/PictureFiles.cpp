/*
 * Routes picture reading either to a decoder installed at run time or, when none is set, to the
 * built-in codecs. Standard exceptions from either route end here and become an empty result, so
 * callers have one kind of failure to handle.
 */
#include "platform/graphics/PictureFiles.h"

#include "platform/graphics/Picture.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<PictureFileReader> g_reader{nullptr};
std::atomic<PictureBytesReader> g_bytesReader{nullptr};

} // namespace

void SetPictureFileReader(PictureFileReader reader)
{
    g_reader.store(reader);
}

std::unique_ptr<Picture> ReadPictureFile(const std::filesystem::path& path)
{
    // Loaded once, so the test and the call see the same pointer even if another thread replaces
    // the reader in between.
    const PictureFileReader reader = g_reader.load();
    try {
        if (reader)
            return reader(path);
        if (auto decoded = DecodePictureFile(path))
            return std::make_unique<Picture>(std::move(decoded->picture));
    } catch (const std::exception&) {
    }
    return nullptr;
}

void SetPictureBytesReader(PictureBytesReader reader)
{
    g_bytesReader.store(reader);
}

std::optional<DecodedPicture> ReadPictureBytes(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return std::nullopt;
    const PictureBytesReader reader = g_bytesReader.load();
    try {
        return reader ? reader(bytes.data(), bytes.size()) : DecodePictureBytes(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace corvantia
