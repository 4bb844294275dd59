#include "platform/graphics/PictureFiles.h"

#include <cstddef>
#include <cstdint>

/// Reads any bytes as an encoded picture, as a design file carries one: through the desktop's codecs, or as PCX.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::DecodePictureBytes(data, size);
    return 0;
}
