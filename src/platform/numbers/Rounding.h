#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvantia {

namespace rounding_detail {

/// The whole number at or below value, clamped to Int; NaN gives 0. Inline because stitch files convert every
/// coordinate through it, and the casts below keep it free of library calls.
template <typename Int> constexpr Int FloorClamped(double value)
{
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest Int is not exact as a double; compare against the first double past it.
    constexpr double high = -low;
    if (std::isnan(value))
        return 0;
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    // Inside the range the cast is defined; it cuts toward zero, so negative fractions step down by one.
    const Int cut = static_cast<Int>(value);
    return static_cast<double>(cut) > value ? cut - 1 : cut;
}

/// The whole number at or above value, clamped like FloorClamped.
template <typename Int> constexpr Int CeilClamped(double value)
{
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = -low;
    if (std::isnan(value))
        return 0;
    if (value <= low)
        return std::numeric_limits<Int>::min();
    // Above high - 1 the ceiling reaches high, which Int cannot hold.
    if (value >= high || value > high - 1)
        return std::numeric_limits<Int>::max();
    const Int cut = static_cast<Int>(value);
    return static_cast<double>(cut) < value ? cut + 1 : cut;
}

} // namespace rounding_detail

/// Nearest integer by floor(v + 0.5), clamped to the int range; NaN gives 0.
/// Every conversion of a length to a whole number goes through here, so that huge or broken values never trap.
inline int RoundToInt(double value)
{
    return rounding_detail::FloorClamped<int>(value + 0.5);
}

/// The same for 64-bit results.
inline std::int64_t RoundToInt64(double value)
{
    return rounding_detail::FloorClamped<std::int64_t>(value + 0.5);
}

/// Smallest integer not below the value, clamped like RoundToInt.
inline int CeilToInt(double value)
{
    return rounding_detail::CeilClamped<int>(value);
}

/// Largest integer not above the value, clamped like RoundToInt.
inline int FloorToInt(double value)
{
    return rounding_detail::FloorClamped<int>(value);
}

/// The whole part of the value (cut toward zero), clamped like RoundToInt.
inline int TruncateToInt(double value)
{
    return value < 0.0 ? CeilToInt(value) : FloorToInt(value);
}

} // namespace corvantia
