#include "platform/graphics/PictureFiles.h"

#include "platform/graphics/Picture.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<PictureFileReader> g_reader{nullptr};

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

} // namespace corvantia
