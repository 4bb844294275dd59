#pragma once

#include "platform/host/Surface.h"

namespace corvantia {

/// Marks a point with a small cross drawn inverted with the current pen, so that drawing it again takes it off;
/// size 4 marks it with a single black pixel instead. The current position ends at the point.
void DrawXorCross(Surface& surface, SurfacePoint point, int size);

} // namespace corvantia
