#pragma once

#include <cstdint>

namespace corvantia::shcopt {

/// A displacement of a movement record.
struct StitchVector {
    std::int16_t x = 0;
    std::int16_t y = 0;

    bool IsZero() const { return x == 0 && y == 0; }
    std::int32_t SquaredLength() const { return x * x + y * y; }
    friend bool operator==(const StitchVector&, const StitchVector&) = default;
};

/// The direction of a vector in whole degrees, [0, 360), linear within each octant: 45 times the smaller over the
/// larger component from the nearest axis, in integers.
int DirectionDegrees(const StitchVector& v);

/// The angle between two vectors' directions, [0, 180].
int AngleBetween(const StitchVector& a, const StitchVector& b);

/// A signed number of degrees brought into [0, 360).
std::int16_t NormaliseDegrees(std::int16_t degrees);

/// The vector of a length in a direction of whole degrees, from a cosine and sine that are linear within each
/// octant.
StitchVector VectorFrom(std::int16_t length, std::uint16_t degrees);

} // namespace corvantia::shcopt
