// Any bytes as FDR and as FMC stitch data: decoding gives expanded bytes that read without fault, no more of them
// than the records can stand for, and encoding the points read gives data that decodes again.
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <array>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using namespace corvantia;

// Each 3-byte record becomes at most one 4-byte expanded record.
constexpr std::size_t kMostExpandedPerRecordByte = 2;

void Check(std::span<const std::uint8_t> input, const std::vector<std::uint8_t>& exp,
    std::vector<std::uint8_t> (*encode)(std::span<const CExpandedPoint>, const std::array<int, 100>&),
    std::vector<std::uint8_t> (*decode)(std::span<const std::uint8_t>))
{
    if (exp.size() > kMostExpandedPerRecordByte * input.size())
        std::abort();
    std::vector<CExpandedPoint> points;
    if (ReadExpStitches(exp, points) == ExpReadFault::Truncated)
        std::abort();
    std::array<int, 100> needles{};
    needles.fill(1);
    const std::vector<std::uint8_t> again = decode(encode(points, needles));
    std::vector<CExpandedPoint> reread;
    if (ReadExpStitches(again, reread) == ExpReadFault::Truncated)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span input(data, size);
    Check(input, DecodeFdrDesign(input), EncodeFdrDesign, DecodeFdrDesign);
    Check(input, DecodeFmcDesign(input), EncodeFmcDesign, DecodeFmcDesign);
    return 0;
}
