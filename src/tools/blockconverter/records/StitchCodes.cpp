/*
 * Translates between stitch codes and needle numbers through one table of runs, which the three
 * needle functions all search. The other machine functions sit in a separate list.
 */
#include "tools/blockconverter/records/StitchCodes.h"

#include <algorithm>
#include <array>

namespace corvantia::kestrol {

namespace {

/// The needle codes come in three runs; each run maps its codes onto consecutive needles.
struct NeedleRun {
    int firstCode;
    int lastCode;
    int firstNeedle;
};
constexpr std::array<NeedleRun, 3> kNeedleRuns{{{9, 19, 1}, {25, 27, 12}, {45, 50, 15}}};

constexpr std::array<int, 9> kOtherFunctionCodes{32, 42, 43, 44, 52, 58, 72, 112, 119};

} // namespace

int IsNeedleCode(int code)
{
    return std::any_of(kNeedleRuns.begin(), kNeedleRuns.end(),
               [code](const NeedleRun& run) { return code >= run.firstCode && code <= run.lastCode; })
        ? 1
        : 0;
}

int NeedleOfCode(int code)
{
    // Code 26 is one past the second run's first code, 25, and so gives needle 12 + 1 = 13.
    for (const NeedleRun& run : kNeedleRuns)
        if (code >= run.firstCode && code <= run.lastCode)
            return run.firstNeedle + (code - run.firstCode);
    // Code 9 gives the same answer, so only IsNeedleCode tells the two cases apart.
    return 1;
}

int CodeOfNeedle(int needle)
{
    for (const NeedleRun& run : kNeedleRuns) {
        // The runs cover needles 1-11, 12-14 and 15-20 without gap or overlap, which keeps this
        // the inverse of NeedleOfCode.
        const int lastNeedle = run.firstNeedle + (run.lastCode - run.firstCode);
        if (needle >= run.firstNeedle && needle <= lastNeedle)
            return run.firstCode + (needle - run.firstNeedle);
    }
    return kNeedleRuns[0].firstCode;
}

int IsOtherFunctionCode(int code)
{
    return std::find(kOtherFunctionCodes.begin(), kOtherFunctionCodes.end(), code) != kOtherFunctionCodes.end() ? 1 : 0;
}

} // namespace corvantia::kestrol
