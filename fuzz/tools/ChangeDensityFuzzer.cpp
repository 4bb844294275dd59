// Random flat stitch lists through the density changer: the first bytes choose the density and the kinds of
// runs, every following 10 bytes one record. Most records are made stitch positions near the last one, so that
// satin and fill runs appear, and a few keep whatever code and position the bytes give.
#include "tools/density/Dunmere.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::int32_t density = static_cast<std::int8_t>(data[0]);
    const std::int32_t kind = data[1] % 5;
    data += 2;
    size -= 2;
    std::vector<FlatStitch> stitches(size / sizeof(FlatStitch));
    float x = 0.0f, y = 0.0f;
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        const std::uint8_t* bytes = data + i * sizeof(FlatStitch);
        FlatStitch& s = stitches[i];
        std::memcpy(&s, bytes, sizeof(FlatStitch));
        if (bytes[0] % 8 != 0) {
            // A stitch a small step from the last one.
            x += static_cast<std::int8_t>(bytes[2]) / 4.0f;
            y += static_cast<std::int8_t>(bytes[3]) / 4.0f;
            s = FlatStitch{static_cast<std::int16_t>(bytes[1] % 16 == 0 ? 1 : 0), x, y};
        }
    }
    std::int32_t count = static_cast<std::int32_t>(stitches.size());
    FlatStitch* result = ChangeDensity(stitches.data(), &count, density, kind);
    if (result && count < 0)
        std::abort();
    std::free(result);
    return 0;
}
