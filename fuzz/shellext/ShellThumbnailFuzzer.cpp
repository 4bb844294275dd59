#include "shellext/thumbnail/ShlExtn.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

/// The thumbnails are drawn flat, as where no drawing context can be had: the fuzzing reaches the design's reading
/// and drawing, not the system's graphics driver.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-such-vendor.json", 1);
    return 0;
}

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
