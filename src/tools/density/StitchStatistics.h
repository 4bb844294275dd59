#pragma once

#include "tools/geometry/FlatStitch.h"

#include <cstdint>

namespace corvantia::tools::density {

#pragma pack(push, 1)
/// The thread and stitches of one colour: 12 bytes, packed.
struct ColourUsage {
    double threadLength;
    std::int32_t stitchCount;
};
#pragma pack(pop)
static_assert(sizeof(ColourUsage) == 12);

/// Fills one entry per colour with the thread used and the stitches sewn, and keeps the estimated sewing time.
/// Nothing is filled without an entry.
void StitchStatistics(const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours);
/// `StitchStatistics`, then the sewing time in whole seconds to `time`; 1.
int GetStitchStatistics(
    const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours, std::int32_t* time);
/// As `GetStitchStatistics`, and the thread of all colours to `total`; 1.
int GetStitchStatisticsTotal(const FlatStitch* records, std::int32_t n, ColourUsage* usage, std::int32_t colours,
    std::int32_t* time, double* total);
/// The thread allowance per stitch, the satin factor, the normal and slow speeds in stitches a minute, the
/// long-stitch limit, and the seconds of a colour change and of a code-3 stop; 0. A speed that is not positive
/// keeps the one before.
int SetStatisticsSettings(std::int32_t allowance, float satinFactor, std::int32_t normalSpeed, std::int32_t slowSpeed,
    std::int32_t longStitch, std::int32_t colourChangeTime, std::int32_t code3Time);
/// The sewing time, in whole seconds, of the last statistics.
std::int32_t LastStatisticsTime();

} // namespace corvantia::tools::density
