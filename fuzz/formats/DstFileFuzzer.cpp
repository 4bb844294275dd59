// Any bytes as the records of a DST file: decoding gives expanded bytes that read without fault, decoding straight
// into points gives the same points, and encoding the points read gives a file that decodes again.
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    ReadDstLabel(std::span(data, size));
    const std::vector<std::uint8_t> exp = DecodeDst(std::span(data, size));
    std::vector<CExpandedPoint> points;
    if (ReadExpStitches(exp, points) == ExpReadFault::Truncated)
        std::abort();
    std::vector<CExpandedPoint> direct;
    DecodeDstPoints(std::span(data, size), direct);
    if (direct.size() != points.size())
        std::abort();
    for (std::size_t i = 0; i < direct.size(); ++i)
        if (direct[i].GetFunctionCode() != points[i].GetFunctionCode()
            || direct[i].GetPoint2D().x != points[i].GetPoint2D().x
            || direct[i].GetPoint2D().y != points[i].GetPoint2D().y)
            std::abort();
    const std::vector<std::uint8_t> file = WriteDst(points, "FUZZ");
    std::vector<CExpandedPoint> again;
    ReadExpStitches(DecodeDst(std::span(file).subspan(512)), again);
    return 0;
}
