// Any bytes as an expanded stream or a DST image: the size pass foretells exactly what the conversion writes,
// and what it writes loads as a valid JEF design.
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

void CheckImage(const std::vector<std::uint8_t>& image, int written)
{
    corvantia::CJefDocument design;
    if (written != static_cast<int>(image.size()) || !design.LoadWithEnhancement(image.data(), written))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    if (size == 0 || size > INT_MAX / 8)
        return 0;
    const int length = static_cast<int>(size);
    std::vector<std::uint8_t> exp(data, data + size);
    std::vector<std::uint8_t> jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), length)));
    int written = 0;
    if (!ConvertExpToJef(exp.data(), length, jef.data(), &written))
        std::abort();
    CheckImage(jef, written);

    const int dstSize = ComputeJefSizeFromDst(exp.data(), length);
    std::vector<std::uint8_t> fromDst(static_cast<std::size_t>(dstSize));
    const bool converted = ConvertDstToJef(exp.data(), length, fromDst.data(), &written);
    if (converted != (dstSize > 0))
        std::abort();
    if (converted)
        CheckImage(fromDst, written);
    return 0;
}
