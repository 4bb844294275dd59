#pragma once

#include <cmath>

namespace corvantia {

/// The most stitches one object may plan. A real walk of 10 m at 0.1 mm is 100,000 stitches, and a column a
/// metre long and a centimetre wide needs far fewer; an object that asks for more is damage (its points lie a
/// kilometre apart, a spacing or length shrank to nothing) and gets no stitches at all, since ordering, return
/// runs and further passes would multiply the count again.
inline constexpr double kMostObjectStitches = 200000.0;

/// Whether an object that plans this many stitches may be stitched.
inline bool WithinStitchLimit(double planned)
{
    return std::isfinite(planned) && planned <= kMostObjectStitches;
}

} // namespace corvantia
