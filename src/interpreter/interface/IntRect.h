#pragma once

#include <algorithm>
#include <cstdint>

namespace corvantia::interpreter {

/// A rectangle of whole units, as left, top, right, bottom; nothing forces an order until Normalized.
struct IntRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    IntRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    friend bool operator==(const IntRect&, const IntRect&) = default;
};

} // namespace corvantia::interpreter
