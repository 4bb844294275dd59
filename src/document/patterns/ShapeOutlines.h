#pragma once

#include "geometry/points/PointKinds.h"

#include <optional>
#include <vector>

namespace corvantia {

/// The built-in shapes of the shape tools, as digitised outlines between two points in design units (y upward):
/// the first point starts the outline, the others are corners, curve points or Bezier handles and ends. Each is
/// empty when the shape would be too small to draw.
namespace ShapeOutlines {

/// The smallest radius, height or width of a circle, star or rectangle.
inline constexpr int kMinimumSize = 25;
/// An ellipse must be wider and higher than this.
inline constexpr int kMinimumEllipseSize = 49;

/// A circle through four points round the centre (x0, y0), starting at the point (x1, y1) on it.
std::optional<std::vector<TypedPoint>> Circle(int x0, int y0, int x1, int y1);
/// The circle of Circle with its two arcs as Bezier curves: arcs through its points stay circular whatever mapping
/// moves the points, while the curves take a stretch as the outline drawn does.
std::optional<std::vector<TypedPoint>> BezierCircle(int x0, int y0, int x1, int y1);
/// An ellipse in the rectangle of two corners: four Bezier quarters clockwise from the top, or with `polygon` a
/// closed polygon of 16 to 64 curve points by its size.
std::optional<std::vector<TypedPoint>> Ellipse(int x0, int y0, int x1, int y1, bool polygon);
/// The rectangle of two corners, from its top right corner.
std::optional<std::vector<TypedPoint>> Rectangle(int x0, int y0, int x1, int y1);
/// A five-pointed star round the centre (x0, y0) with an outer point at the distance of (x1, y1), its first
/// point at the top or, with `midStart`, in the middle of the edge before it.
std::optional<std::vector<TypedPoint>> Star(int x0, int y0, int x1, int y1, bool midStart);

} // namespace ShapeOutlines

} // namespace corvantia
