#pragma once

#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include <cstdint>

namespace corvantia::shcopt {

// The pragmas that open and close lock blocks in a pattern's records.
constexpr std::int16_t kLockInOpens = 71;
constexpr std::int16_t kLockInCloses = 72;
constexpr std::int16_t kLockOutOpens = 73;
constexpr std::int16_t kLockOutCloses = 74;

inline bool IsMoveRecord(int code)
{
    return code == code::kMove || code == code::kSuspension;
}

inline bool IsPragma(const SC_ShcEntry& entry, std::int16_t number)
{
    return entry.code == code::kPragma && entry.first == number;
}

/// Records whose displacement moves the needle, and so can carry a correction.
inline bool TakesShift(int code)
{
    return code == code::kMove || IsStitchCode(code);
}

inline StitchVector Plus(const StitchVector& a, const StitchVector& b)
{
    return {static_cast<std::int16_t>(a.x + b.x), static_cast<std::int16_t>(a.y + b.y)};
}

inline StitchVector Minus(const StitchVector& a, const StitchVector& b)
{
    return {static_cast<std::int16_t>(a.x - b.x), static_cast<std::int16_t>(a.y - b.y)};
}

} // namespace corvantia::shcopt
