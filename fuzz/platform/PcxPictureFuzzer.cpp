#include "platform/graphics/PcxFile.h"

#include <cstddef>
#include <cstdint>

/// Reads any bytes as a PCX picture: header, run-length scan lines and palettes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::DecodePcx({data, size});
    return 0;
}
