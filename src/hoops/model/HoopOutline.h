#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// The machine's reach around the hoop centre, in points with y up.
struct MachineLimits {
    static constexpr int kLeft = -2050;
    static constexpr int kRight = 2050;
    static constexpr int kTop = 1500;
    static constexpr int kBottom = -2500;
    static constexpr int kSideCount = 4;
};

/// Half the signed area of a closed polygon (its last point repeats the first): positive counter-clockwise.
double PolygonSignedArea(const std::vector<CPoint2D>& polygon);

/// Moves every edge of a closed polygon outward by distance (inward when it is negative). Inward offsets drop
/// the vertices of edges that shrink to nothing on the way, one collapse at a time.
void OffsetPolygon(std::vector<CPoint2D>& polygon, double distance);

/// Whether a point lies beyond one side of the machine limits (0 right, 1 top, 2 left, 3 bottom).
bool IsOutsideLimit(int side, double x, double y);
/// The limit line of a side, in clipping order.
void GetLimitEdge(int side, CPoint2D& from, CPoint2D& to);

/// An open outline of whole points moved inward by distance; the result is open again and truncated.
std::vector<IntPoint> InsetOutline(const std::vector<IntPoint>& outline, double distance);

/// Cuts an open outline to one side of the machine limits.
std::vector<IntPoint> ClipOutlineToLimitSide(const std::vector<IntPoint>& outline, int side);

/// Whether a polygon (winding rule) contains a point.
bool PolygonContains(const std::vector<IntPoint>& outline, double x, double y);

} // namespace corvantia
