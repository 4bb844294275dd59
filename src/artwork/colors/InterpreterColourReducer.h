#pragma once

#include "artwork/colors/ColorReduction.h"

namespace corvantia {

/// The colour reduction of the object interpreter: the colours merge pairwise by their perceptual distance, to
/// their weighted mean for vector artwork and to the more used colour for stitches.
class CInterpreterColourReducer final : public IColourReducer {
public:
    int ReduceColors(
        std::vector<std::int32_t>& colours, const std::vector<double>& weights, int target, bool vector) override;
};

} // namespace corvantia
