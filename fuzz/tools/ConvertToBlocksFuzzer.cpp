// Random flat stitch lists through the block converter: every 10 bytes one record. Most records are made
// stitches a small step from the last one, so that runs, zigzags and rows appear; a few keep whatever code and
// position the bytes give.
#include "tools/blockconverter/Kestrol.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<FlatStitch> stitches(size / sizeof(FlatStitch));
    float x = 0.0f, y = 0.0f;
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        const std::uint8_t* bytes = data + i * sizeof(FlatStitch);
        FlatStitch& s = stitches[i];
        std::memcpy(&s, bytes, sizeof(FlatStitch));
        if (bytes[0] % 8 != 0) {
            x += static_cast<std::int8_t>(bytes[2]);
            y += static_cast<std::int8_t>(bytes[3]) / 2.0f;
            s = FlatStitch{static_cast<std::int16_t>(bytes[1] % 16 == 0 ? 1 : 0), x, y};
        }
    }
    std::vector<CVarnoBlock*> blocks;
    ConvertToBlocks(stitches.data(), static_cast<std::int32_t>(stitches.size()), &blocks);
    ClearBlocks(&blocks);
    return 0;
}
