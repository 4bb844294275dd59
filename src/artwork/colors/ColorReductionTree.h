#pragma once

#include "artwork/colors/ColorReduction.h"

#include <array>
#include <cstdint>
#include <memory>

namespace corvantia {

/// A node of the colour octree: the sums of the colours it holds and their count, its palette index, and the child
/// for each combination of one bit of red, green and blue.
struct CColorReduction::OctTreeStruct {
    static constexpr int kChildren = 8;

    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;
    /// The palette index, -1 until one is assigned.
    int group = -1;
    std::array<std::unique_ptr<OctTreeStruct>, kChildren> children;
    /// The average colour the node had when it was collected for the palette.
    std::int32_t colour = 0;

    std::int32_t Average() const
    {
        if (!count)
            return 0;
        return static_cast<std::int32_t>(
            (red / count & 0xFF) | (green / count & 0xFF) << 8 | (blue / count & 0xFF) << 16);
    }
};

} // namespace corvantia
