#include "platform/numbers/Rounding.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

template <typename Int> Int ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest Int is not exact as a double; compare against the first double past it.
    constexpr double high = -low;
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

} // namespace

int RoundToInt(double value)
{
    return ClampToInt<int>(std::floor(value + 0.5));
}

std::int64_t RoundToInt64(double value)
{
    return ClampToInt<std::int64_t>(std::floor(value + 0.5));
}

int CeilToInt(double value)
{
    return ClampToInt<int>(std::ceil(value));
}

int FloorToInt(double value)
{
    return ClampToInt<int>(std::floor(value));
}

} // namespace corvantia
