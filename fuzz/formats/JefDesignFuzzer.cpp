// Any bytes as a JEF or JEF+ file: a design that loads writes an image of the size it announced, which loads
// again, and draws without fault.
#include "formats/jef/JefDesign.h"
#include "platform/graphics/RecordingSurface.h"

#include <climits>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    if (size > INT_MAX / 2)
        return 0;
    const int length = static_cast<int>(size);
    for (const bool plus : {false, true}) {
        CJefDocument design;
        const bool loaded = plus ? design.LoadJefPlus(data, length) : design.LoadWithEnhancement(data, length);
        if (!loaded)
            continue;
        const std::vector<std::uint8_t> image = design.WriteImage();
        if (static_cast<int>(image.size()) != design.GetSize())
            std::abort();
        CJefDocument again;
        if (!again.LoadWithEnhancement(image.data(), static_cast<int>(image.size())))
            std::abort();
        RecordingSurface surface;
        design.Draw(&surface, 10, 10, 50.0f, 1);
    }
    return 0;
}
