#pragma once

#include "platform/host/Surface.h"

#include <array>

namespace corvantia {

/// The corners of the arrow head that points from the upper left at a marked point, in marker units from the
/// point with y growing upwards; the heads of the other three quadrants mirror it.
inline constexpr std::array<SurfacePoint, 6> kMarkerArrowHead{SurfacePoint{-11, 24}, SurfacePoint{-37, 51},
    SurfacePoint{-51, 51}, SurfacePoint{-51, 37}, SurfacePoint{-24, 11}, SurfacePoint{-11, 11}};
/// Half the length of each stroke of the cross through the marked point, in the same units.
inline constexpr int kMarkerCrossHalf = 11;

} // namespace corvantia
