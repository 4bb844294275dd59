// Finding satin runs: the needle path turns sharply at every vertex, alternately left and right.
#include "tools/density/RunDetection.h"

#include <algorithm>
#include <cmath>

namespace corvantia::tools::density {

namespace {

/// The largest interior angle, in radians, that a satin vertex may have.
constexpr double kSharpestSatinVertex = 0.7;
/// Non-alternating vertices in a row that end a run.
constexpr int kBadVerticesEndingRun = 3;
/// Alternating vertices in a row after which a run counts as settled.
constexpr int kSettledAlternations = 3;
constexpr std::int32_t kShortestRun = 3;

int Sign(double angle)
{
    return angle > 0.0 ? 1 : -1;
}

/// The counters of one scan along a candidate run.
struct SatinScan {
    int bad = 0;
    int badRun = 0;
    int alt = 0;
    int done = 0;
    int fresh = 1;
    std::int32_t back = 0;
};

} // namespace

std::int32_t FindSatinRun(const StitchList& list, std::int32_t start)
{
    const std::int32_t n = list.Count();
    if (start >= n - 2)
        return n;
    std::int32_t j = start;
    SatinScan scan;
    scan.back = start;
    double aPrev = 0.0, aCur = 0.0;
    while (j < n) {
        if (j >= n - 2)
            break;
        if (!list.IsPosition(j)) {
            --j;
            break;
        }
        if (j == start) {
            ++j;
            // The first vertex's own record must be a stitch position too: a machine function there would
            // otherwise be swallowed by the run.
            if (!list.IsPosition(j)) {
                j = start;
                break;
            }
            aPrev = list.AngleAt(j);
        } else {
            aPrev = aCur;
        }
        ++j;
        if (j == n) {
            --j;
            break;
        }
        if (j == n - 1)
            break;
        if (!list.IsPosition(j)) {
            --j;
            break;
        }
        aCur = list.AngleAt(j);
        if (Sign(aPrev) != -Sign(aCur)) {
            ++scan.bad;
            ++scan.badRun;
            if (scan.badRun == 2 && scan.alt < kSettledAlternations)
                scan.badRun = 0;
            if (scan.bad == kBadVerticesEndingRun) {
                j -= 3;
                break;
            }
            if (scan.done == 0) {
                j -= 2;
                break;
            }
            if (scan.alt < kSettledAlternations) {
                scan.fresh = 1;
            } else {
                scan.back = j - 2;
                scan.fresh = 0;
                scan.alt = 0;
            }
        } else {
            ++scan.alt;
            if (scan.alt > kSettledAlternations && (scan.fresh == 0 || scan.badRun == 1)) {
                j = scan.back;
                break;
            }
            scan.bad = 0;
        }
        ++scan.done;
        if (std::fabs(aCur) > kSharpestSatinVertex) {
            --j;
            break;
        }
        if (std::fabs(aPrev) > kSharpestSatinVertex) {
            j -= 2;
            break;
        }
    }
    return j - start < kShortestRun ? start : j;
}

void TrimSatinRun(const StitchList& list, std::int32_t& start, std::int32_t& end)
{
    const std::int32_t first = start;
    double d1 = list.Distance(start, start + 1);
    double d2 = list.Distance(start + 1, start + 2);
    if (2.0 * std::min(d1, d2) < std::max(d1, d2))
        ++start;
    const std::int32_t k = first + (end - start);
    d1 = list.Distance(k, k - 2);
    d2 = list.Distance(k - 1, k - 3);
    if (2.0 * d2 < std::fabs(d1 - d2))
        --end;
}

} // namespace corvantia::tools::density
