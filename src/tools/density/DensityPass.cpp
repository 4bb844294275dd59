/*
 * Walks a stitch list from front to back, finds its runs, asks a callback how strongly to change
 * each one, and appends the re-stitched or copied records to one output. HandOver then turns that
 * output into an array for C callers. The sign of the working percentage picks the resampler:
 * positive is denser, negative sparser.
 */
#include "tools/density/DensityPass.h"

#include "tools/density/Resampling.h"
#include "tools/density/RunDetection.h"

#include "platform/numbers/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace corvantia::tools::density {

namespace {

/// Runs of this many records or fewer are never changed.
constexpr std::int32_t kLongestUnchangedRun = 4;

} // namespace

std::int32_t WorkingPercentage(std::int32_t density)
{
    // A density of 50 gives 76, while -50 stays -50.
    return density > 0 ? 101 - density / 2 : density;
}

std::int32_t TargetCount(std::int32_t half, std::int32_t w)
{
    // Ten pairs at w = 76 give 13.16, cut to 13; at w = -50 they give 1000 / 150, rounded to 7.
    if (w > 0)
        return TruncateToInt(half * 100.0 / w);
    return TruncateToInt(half * 100.0 / (100 - w) + 0.5);
}

void RunDensityPass(const StitchList& list, RunsSought sought, const RunPercentage& percentage, StitchOutput& out)
{
    const std::int32_t n = list.Count();
    std::optional<StraightRows> rows;
    // The fill search below dereferences rows, so they must exist whenever fill runs are sought;
    // they are built once for the whole list.
    if (sought.fill)
        rows.emplace(list);
    for (std::int32_t i = 0; i < n;) {
        std::int32_t e = i;
        std::int32_t w = 0;
        bool found = false;
        RunKind kind = RunKind::satin;
        if (sought.satin) {
            e = FindSatinRun(list, i);
            if (e - i > kLongestUnchangedRun) {
                std::int32_t s = i;
                TrimSatinRun(list, s, e);
                // Records before the trimmed start must go out first, or they would be lost when i
                // moves to s.
                out.CopyRange(list, i, s);
                i = s;
                w = percentage(RunKind::satin, i, e);
                found = true;
            }
        }
        if (!found && sought.fill) {
            e = FindFillRun(*rows, i);
            if (e - i > kLongestUnchangedRun) {
                kind = RunKind::fill;
                w = percentage(RunKind::fill, i, e);
                found = true;
            }
        }
        if (!found) {
            out.AppendRecord(list[i]);
            ++i;
            continue;
        }
        // ResampleSatinSparser takes the magnitude of w, while ResampleFillSparser takes it with
        // its sign.
        if (w == 0)
            out.CopyRange(list, i, e);
        else if (kind == RunKind::satin && w > 0)
            ResampleSatinDenser(w, Run{list, i, e - i}, out);
        else if (kind == RunKind::satin)
            ResampleSatinSparser(-w, Run{list, i, e - i}, out);
        else if (w > 0)
            ResampleFillDenser(w, list, i, e, out);
        else
            ResampleFillSparser(w, list, i, e, out);
        // Runs are half-open: the record at e is not part of the run and is looked at next.
        i = e;
    }
}

FlatStitch* HandOver(const StitchOutput& out, std::int32_t* count)
{
    const std::size_t records = out.Count();
    if (records > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return nullptr;
    // One byte at least, so that an empty result is still an array the caller can free.
    auto* result = static_cast<FlatStitch*>(std::malloc(records == 0 ? 1 : records * sizeof(FlatStitch)));
    if (!result)
        return nullptr;
    // An empty container's data may be null, which memcpy does not accept even for zero bytes.
    if (records > 0)
        std::memcpy(result, out.Records().data(), records * sizeof(FlatStitch));
    *count = static_cast<std::int32_t>(records);
    return result;
}

} // namespace corvantia::tools::density
