/*
 * Offers a C function that re-stitches the satin runs, the fill runs or both by a density change.
 * The argument is checked and turned into a working percentage, the shared pass walks the list,
 * and the result goes back as a new array.
 */
#include "tools/density/DensityPass.h"
#include "tools/density/Dunmere.h"
#include "tools/density/RunDetection.h"

#include <cstdlib>
#include <new>

namespace corvantia::tools::density {

namespace {

constexpr std::int32_t kSmallestChange = 4;
constexpr std::int32_t kLargestChange = 99;

/// Whether the density's magnitude lies in the accepted range. Each sign is compared against its own bounds, so
/// no value is negated: the lowest int has no positive counterpart.
bool IsAcceptedDensity(std::int32_t density)
{
    const bool denser = density >= kSmallestChange && density <= kLargestChange;
    const bool sparser = density <= -kSmallestChange && density >= -kLargestChange;
    return denser || sparser;
}

FlatStitch* ChangeDensityOf(const FlatStitch* stitches, std::int32_t* count, std::int32_t density, std::int32_t kind)
{
    if (!count || !IsAcceptedDensity(density))
        return nullptr;
    const StitchList list(stitches, stitches ? *count : 0);
    // A kind that matches none of these seeks no run, so the caller gets a plain copy.
    const RunsSought sought{kind == DUNMERE_SATIN || kind == DUNMERE_SATIN_AND_FILL,
        kind == DUNMERE_FILL || kind == DUNMERE_SATIN_AND_FILL};
    const std::int32_t w = WorkingPercentage(density);
    const RunPercentage percentage = [&list, w](RunKind runKind, std::int32_t i, std::int32_t e) {
        // For 12 satin records half is 6; at w = 91 the target is 600 / 91, cut to 6, so the run
        // is kept instead of being re-stitched to the same count.
        const std::int32_t half = (runKind == RunKind::satin ? e - i : CountFillRows(list, i, e)) / 2;
        return TargetCount(half, w) == half ? 0 : w;
    };
    StitchOutput out;
    RunDensityPass(list, sought, percentage, out);
    return HandOver(out, count);
}

} // namespace

} // namespace corvantia::tools::density

extern "C" FlatStitch* ChangeDensity(const FlatStitch* stitches, int32_t* count, int32_t density, int32_t kind)
{
    // C++ exceptions must not cross the C interface, so a failed allocation inside becomes a null
    // result.
    try {
        return corvantia::tools::density::ChangeDensityOf(stitches, count, density, kind);
    } catch (...) {
        return nullptr;
    }
}
