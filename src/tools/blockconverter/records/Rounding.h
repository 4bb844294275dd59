#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_ROUNDING_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_ROUNDING_H

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvantia::kestrol {

/// The nearest 16-bit value, halves away from zero, clamped to the 16-bit range; NaN gives 0.
inline std::int16_t RoundToShort(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (rounded <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return std::int16_t(rounded);
}

} // namespace corvantia::kestrol

#endif
