/*
 * Measures the spacing of a satin or fill run, compares it with a target and turns the ratio into
 * a working percentage. RunAutoDensity wraps this in a callback that RunDensityPass calls for each
 * run it finds, then hands the collected output to the caller.
 */
#include "tools/density/AutoDensity.h"

#include "tools/density/DensityPass.h"
#include "tools/density/RunDetection.h"

#include "platform/numbers/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace corvantia::tools::density {

namespace {

constexpr double kSameSpacing = 1e-5;
/// Runs measuring this many times the target or more, or its inverse or less, are left alone.
constexpr double kFurthestRatio = 2.0;
/// Denser percentages that the resamplers work with.
constexpr std::int32_t kDensestPercentage = 52;
constexpr std::int32_t kLightestDenserPercentage = 99;
constexpr std::int32_t kSparsestPercentage = -99;
constexpr std::int32_t kLightestSparserPercentage = -4;

} // namespace

std::int32_t MeasureRunSpacing(const StitchList& list, std::int32_t i, std::int32_t e, SpacingMode mode)
{
    std::int32_t p = i;
    // A satin step is one record and a fill step is one row; the minimum of 1 keeps the loop
    // moving if RowLength gives 0.
    const auto advance = [&] {
        if (mode == SpacingMode::satin)
            ++p;
        else
            p += std::max<std::int32_t>(1, RowLength(list, p, e));
    };
    PlanePoint sides[2] = {list.Pos(i), {}};
    double sums[2] = {0.0, 0.0};
    int steps = 0;
    advance();
    ++steps;
    sides[1] = list.Pos(p);
    int side = 0;
    while (p < e) {
        advance();
        ++steps;
        const PlanePoint at = list.Pos(p);
        sums[side] += Distance(sides[side], at);
        sides[side] = at;
        // Alternates between the two sides, so each point is measured against the one two steps
        // back, not its neighbour across the run.
        side ^= 1;
    }
    return TruncateToInt((sums[0] + sums[1]) / steps + 0.5);
}

std::int32_t AutoDensityPercentage(
    const StitchList& list, std::int32_t i, std::int32_t e, std::int32_t target, SpacingMode mode)
{
    const double ratio = double(MeasureRunSpacing(list, i, e, mode)) / target;
    // A negative target gives a ratio of zero or less, so it also ends here and the run is kept.
    if (ratio >= kFurthestRatio || ratio <= 1.0 / kFurthestRatio || std::fabs(ratio - 1.0) < kSameSpacing)
        return 0;
    if (ratio > 1.0) {
        // A ratio of 1.5 gives t = 50 and w = 76. With t below 4, w is 100 or 101 and the run is
        // kept.
        const std::int32_t t = TruncateToInt((ratio - 1.0) * 100.0);
        const std::int32_t w = 101 - t / 2;
        // The denser resamplers work with 52 to 99; 100 and 101 would add no stitch.
        return w >= kDensestPercentage && w <= kLightestDenserPercentage ? w : 0;
    }
    // A ratio of 0.75 gives -50; results from -3 to 0 are too slight and keep the run.
    const std::int32_t w = TruncateToInt((ratio - 1.0) * 200.0);
    return w >= kSparsestPercentage && w <= kLightestSparserPercentage ? w : 0;
}

FlatStitch* RunAutoDensity(const FlatStitch* stitches, std::int32_t* count, std::int32_t spacing)
{
    try {
        if (!count || std::abs(spacing) < 1)
            return nullptr;
        const StitchList list(stitches, stitches ? *count : 0);
        const RunPercentage percentage = [&list, spacing](RunKind kind, std::int32_t i, std::int32_t e) {
            return AutoDensityPercentage(
                list, i, e, spacing, kind == RunKind::satin ? SpacingMode::satin : SpacingMode::fill);
        };
        StitchOutput out;
        RunDensityPass(list, RunsSought{}, percentage, out);
        return HandOver(out, count);
    } catch (...) {
        return nullptr;
    }
}

} // namespace corvantia::tools::density
