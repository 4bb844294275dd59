#pragma once

#include "stitches/points/DigitizePoint.h"

namespace corvantia {

/// Grows (positive) or shrinks (negative) the area of a wireframe that may hold several parts, each
/// starting at a point that starts an outline: outer boundaries move one way, holes the other, islands in
/// holes like their outer boundary. Each part is cleaned of duplicate points and of tiny or folded corners
/// first. `limitMiter` is handed to the side offset of each part.
void OffsetOutline(double distance, DigitizePtArray& points, bool limitMiter);

} // namespace corvantia
