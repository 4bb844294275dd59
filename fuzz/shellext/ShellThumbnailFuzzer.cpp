#include "shellext/thumbnail/ShlExtn.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Takes any bytes as a design file handed to the file manager's object, the first byte choosing its name, and
/// asks for its thumbnail as the thumbnailer does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr const char* kNames[] = {"design.ziv", "design.dst", "design.exp", "design.dav"};
    if (size == 0)
        return 0;
    corvantia::shellext::CShlExtn extension;
    extension.InitializeWithStream(std::vector<std::uint8_t>(data + 1, data + size), kNames[data[0] % 4]);
    QImage thumbnail;
    corvantia::shellext::ThumbnailAlpha alpha{};
    extension.GetThumbnail(48, thumbnail, alpha);
    return 0;
}
