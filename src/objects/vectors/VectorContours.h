#pragma once

#include "geometry/points/Point2D.h"
#include "stitches/points/PointKinds.h"

#include <optional>
#include <vector>

namespace corvantia {

class COutlines;
class CVectorObject;
class DigitizePoint;
class DigitizePointList;

/// A point of a contour held apart from any object, with copies of its Bezier handles.
struct ContourPoint {
    CPoint2D position;
    short kind = PointKind::Corner;
    std::optional<CPoint2D> in{};
    std::optional<CPoint2D> out{};
};

/// One closed outline as a cycle of points: the last point leads back to the first without repeating it.
using Contour = std::vector<ContourPoint>;

/// Whether a kind starts a further part of a point list.
constexpr bool IsPartStartKind(int kind)
{
    return kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB;
}

/// A copy of the point with the handles that its owner keeps for it.
ContourPoint CopyContourPoint(COutlines& owner, const DigitizePoint& point);

/// Appends a new point for the contour point to the owner's list, its handles attached.
DigitizePoint* AppendContourPoint(COutlines& owner, DigitizePointList& list, const ContourPoint& point);

/// The list cut into contours at its part starts; a last point on the first point of its contour closes the
/// contour and is left out.
std::vector<Contour> ReadContours(COutlines& owner, const DigitizePointList& list);

/// The contours of a vector object: its sub-outlines when it has a companion, else its main point list.
std::vector<Contour> ObjectContours(CVectorObject& object);

/// The contour walked the other way: every point takes its incoming handle as outgoing and back.
Contour Reversed(const Contour& contour);

/// The contour turned so that it starts at the point with the index.
Contour StartingAt(const Contour& contour, std::size_t index);

/// Twice the signed area of the polygon through the contour's points (positive counter-clockwise).
double SignedArea(const Contour& contour);

/// Crossing-number test of a point against the contour's points as a polygon with straight edges.
bool InsidePolygon(const Contour& contour, const CPoint2D& point);

} // namespace corvantia
