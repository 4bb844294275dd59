#pragma once

// A record of every fill the tests read, for comparing the stitches of two builds: when CORVANTIA_STITCH_DIGESTS
// names a file, each fill is appended to it as one line of the running test's name, the fill's number within the
// test, its stitch count and a hash of every stitch's position and flag, bit for bit. scripts/compare-fill-stitches
// records two builds this way and compares them.

#include "fillengine/result/StitchFill.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace corvantia::fixtures {

/// Names the running test; a test program sets it, a benchmark leaves it empty.
using TestLabel = std::string (*)();

inline TestLabel& CurrentTestLabel()
{
    static TestLabel label = nullptr;
    return label;
}

/// FNV-1a over the bits of every stitch's position and flag.
inline std::uint64_t StitchHash(const CStitchFill& fill)
{
    constexpr std::uint64_t kOffset = 14695981039346656037ull;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffset;
    const auto mix = [&hash](std::uint64_t word) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xffu;
            hash *= kPrime;
        }
    };
    for (int i = 0; i < fill.NumberOfStitches(); ++i) {
        double x = 0.0;
        double y = 0.0;
        int flag = 0;
        fill.GetStitch(i, x, y, flag);
        mix(std::bit_cast<std::uint64_t>(x));
        mix(std::bit_cast<std::uint64_t>(y));
        mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(flag)));
    }
    return hash;
}

/// Appends the fill to the digest file when CORVANTIA_STITCH_DIGESTS names one.
inline void RecordStitches(const CStitchFill& fill)
{
    static const char* const path = std::getenv("CORVANTIA_STITCH_DIGESTS");
    if (!path)
        return;
    static std::mutex lock;
    static std::string lastLabel;
    static int number = 0;
    const std::lock_guard guard(lock);
    const std::string label = CurrentTestLabel() ? CurrentTestLabel()() : std::string();
    number = label == lastLabel ? number + 1 : 1;
    lastLabel = label;
    std::ofstream out(path, std::ios::app);
    out << label << ' ' << number << ' ' << fill.NumberOfStitches() << ' ' << std::hex << StitchHash(fill) << '\n';
}

} // namespace corvantia::fixtures
