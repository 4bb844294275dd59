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

/// How an area is filled: wholly, or with a cross of diagonal lines `kHatchSpacing` logical units apart.
enum class AreaPattern { Solid, DiagonalCross };
inline constexpr int kHatchSpacing = 8;

/// Fills the area that the edges enclose row by row with horizontal spans of the colour, by the odd-even or the
/// non-zero rule: the fill of a path of several figures on a surface that fills single polygons only.
void FillAreaByRule(Surface& surface, const std::vector<AreaEdge>& edges, bool oddEven, ColorRef color,
    AreaPattern pattern = AreaPattern::Solid);

} // namespace corvantia
