#pragma once

#include <cstdint>

namespace corvantia {

/// Nearest integer by floor(v + 0.5), clamped to the int range; NaN gives 0.
/// Every conversion of a length to a whole number goes through here, so that huge or broken values never trap.
int RoundToInt(double value);

/// The same for 64-bit results.
std::int64_t RoundToInt64(double value);

/// Smallest integer not below the value, clamped like RoundToInt.
int CeilToInt(double value);

/// Largest integer not above the value, clamped like RoundToInt.
int FloorToInt(double value);

} // namespace corvantia
