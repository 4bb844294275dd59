// Any bytes as an expanded stitch file: reading either fails and adds nothing, or gives points that write back
// as whole records. (Function codes that the writer never makes can read back otherwise, so only the framing is
// checked on the second read.)
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    std::vector<CExpandedPoint> points;
    if (ReadExpStitches(std::span(data, size), points) != ExpReadFault::None) {
        if (!points.empty())
            std::abort();
        return 0;
    }
    if (points.size() > size / 2)
        std::abort();
    std::vector<CExpandedPoint> again;
    if (ReadExpStitches(WriteExpBytes(points), again) == ExpReadFault::Truncated)
        std::abort();
    return 0;
}
