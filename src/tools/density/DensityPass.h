#pragma once

#include "tools/density/StitchList.h"

#include <functional>

namespace corvantia::tools::density {

enum class RunKind { satin, fill };

/// Says for one run, from i to e, the working percentage to re-stitch it with: 52 to 99 denser, -99 to -4
/// sparser, 0 to keep it as it is.
using RunPercentage = std::function<std::int32_t(RunKind kind, std::int32_t i, std::int32_t e)>;

/// Which runs a pass looks for.
struct RunsSought {
    bool satin = true;
    bool fill = true;
};

/// Walks the list once: at each position a satin run is looked for first, then a fill run; a run found is
/// re-stitched with the percentage that `percentage` gives it, and every other record is copied.
void RunDensityPass(const StitchList& list, RunsSought sought, const RunPercentage& percentage, StitchOutput& out);

/// The working percentage of a density argument of magnitude 4 to 99: 101 - d / 2 denser, d itself sparser.
std::int32_t WorkingPercentage(std::int32_t density);
/// How many stitch pairs (or rows pairs) a run of `half` of them gets at the working percentage.
std::int32_t TargetCount(std::int32_t half, std::int32_t w);

/// The pass's result as a new array for the caller, from malloc; null, with `*count` untouched, when memory
/// runs out.
FlatStitch* HandOver(const StitchOutput& out, std::int32_t* count);

} // namespace corvantia::tools::density
