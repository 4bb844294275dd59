#pragma once

#include "tools/density/StitchList.h"

namespace corvantia::tools::density {

enum class SpacingMode { satin = 1, fill = 2 };

/// A copy of the list in which every satin or fill run is re-stitched towards the target spacing between the
/// needle points on one side of it. Null, with `*count` untouched, for a target of 0 or when memory runs out; the
/// array comes from malloc.
FlatStitch* RunAutoDensity(const FlatStitch* stitches, std::int32_t* count, std::int32_t spacing);

/// The mean distance, rounded, between consecutive needle points on the same side of the run from i to e.
std::int32_t MeasureRunSpacing(const StitchList& list, std::int32_t i, std::int32_t e, SpacingMode mode);
/// The working percentage that brings the run towards the target, or 0 to keep it.
std::int32_t AutoDensityPercentage(
    const StitchList& list, std::int32_t i, std::int32_t e, std::int32_t target, SpacingMode mode);

} // namespace corvantia::tools::density
