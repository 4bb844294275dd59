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
    const PictureFileReader reader = g_reader.load();
    if (!reader)
        return nullptr;
    try {
        return reader(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void SetPictureBytesReader(PictureBytesReader reader)
{
    g_bytesReader.store(reader);
}

std::optional<DecodedPicture> ReadPictureBytes(const std::vector<std::uint8_t>& bytes)
{
    const PictureBytesReader reader = g_bytesReader.load();
    if (!reader || bytes.empty())
        return std::nullopt;
    try {
        return reader(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace corvantia
