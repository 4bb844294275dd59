// Any bytes as ZSK stitch data: decoding gives expanded bytes that read without fault.
#include "formats/exp/ExpFile.h"
#include "formats/zsk/ZskStitchData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    std::vector<std::uint8_t> needles;
    const std::vector<std::uint8_t> exp = DecodeZskDesign(std::span(data, size), &needles);
    std::vector<CExpandedPoint> points;
    if (ReadExpStitches(exp, points) == ExpReadFault::Truncated)
        std::abort();
    EncodeZskDesign(points, ZskNeedleTable());
    return 0;
}
