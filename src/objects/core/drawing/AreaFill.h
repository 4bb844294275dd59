#pragma once

#include "geometry/points/Point2D.h"
#include "platform/graphics/ColorRef.h"

#include <vector>

namespace corvantia {

class Surface;

/// One edge of an area in logical units of the surface.
struct AreaEdge {
    CPoint2D a;
    CPoint2D b;
};

/// Fills the area that the edges enclose row by row with horizontal spans of the colour, by the odd-even or the
/// non-zero rule: the fill of a path of several figures on a surface that fills single polygons only.
void FillAreaByRule(Surface& surface, const std::vector<AreaEdge>& edges, bool oddEven, ColorRef color);

} // namespace corvantia
