#pragma once

#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/RailGrid.h"

#include <span>
#include <vector>

namespace corvantia {

class CAffineTransformation;

/// A ribbon in space whose perspective view runs along two rails drawn on a picture: the two edges sampled in
/// step, each point a position in space whose depth is its perspective weight.
struct RailSurface {
    /// The focal distance that the edges are seen from.
    static constexpr double kFocus = 1000.0;

    std::vector<CTransformation::DPoint> upper;
    std::vector<CTransformation::DPoint> lower;
    /// With sampling section by section, the sample at the start of every section and the last sample: the
    /// points where the two edges must meet each other. The same for both edges, which are sampled in step.
    std::vector<int> corners;
    double focus = kFocus;
    /// The distance in space between paired points of the two edges.
    double height = 0.0;
    /// The mean length of the edges in space against the width that the window takes on that scale.
    double lengthRatio = 1.0;
};

/// Reconstructs the surface between two rails given in design units and seen through `toPixels`, for the
/// window rectangle that will be mapped onto it. With `perSegment`, rails with as many sections pair section
/// with section; otherwise the rails pair by length as a whole. False, leaving `surface` alone, when a rail has
/// fewer than two points.
bool BuildRailSurface(std::span<const TypedPoint> upper, std::span<const TypedPoint> lower, const CRect2D& window,
    const CAffineTransformation& toPixels, bool perSegment, RailSurface& surface);

/// Puts two outlines in design units in perspective on a rail grid for the rectangle: the grid takes the
/// surface's edges as its rails (the first outline's as its second rail, where the rectangle's bottom goes), the
/// focus as its depth, and the maps between design units and the picture the surface was seen in. A rectangle
/// of no size stands for the outlines' bounds. False, leaving the grid alone, when an outline has fewer than two
/// points.
bool BuildBridgeSurface(const std::vector<CPoint2D>& second, const std::vector<CPoint2D>& first, const CRect2D& rect,
    CTransformation& grid);

} // namespace corvantia
