#pragma once

#include <cmath>
#include <cstddef>

namespace corvantia {

/// The most stitches one object may plan. A real walk of 10 m at 0.1 mm is 100,000 stitches, and a column a
/// metre long and a centimetre wide needs far fewer; an object that asks for more is damage (its points lie a
/// kilometre apart, a spacing or length shrank to nothing) and gets no stitches at all, since ordering, return
/// runs and further passes would multiply the count again.
inline constexpr double kMostObjectStitches = 200000.0;

/// The most stitches one object may emit. Plans are estimates, and rails that cross themselves can hide long
/// rungs from them; an object that emits past this is damage like one that plans past the limit above, and its
/// stitches are dropped.
inline constexpr double kMostEmittedStitches = 2.0 * kMostObjectStitches;

/// Whether an object that plans this many stitches may be stitched.
inline bool WithinStitchLimit(double planned)
{
    return std::isfinite(planned) && planned <= kMostObjectStitches;
}

/// Whether an object that has emitted this many stitches has run past what any object may sew.
inline bool PastEmittedLimit(std::size_t emitted)
{
    return static_cast<double>(emitted) >= kMostEmittedStitches;
}

} // namespace corvantia
