#pragma once

#include "generator/recognizer/RecognizedPoint.h"

#include <vector>

namespace corvantia {

// Small geometric measures shared by the stages of the stitch recogniser.

/// Unsigned angle between two vectors in degrees, 0 to 180. A zero vector gives 180, so that a repeated point
/// reads as a straight continuation.
double VectorAngleDegrees(const CPoint2D& a, const CPoint2D& b);
/// The angle folded to 0..90: the angle, or 180 minus it when it is over 90.
double AcuteAngleDegrees(const CPoint2D& a, const CPoint2D& b);
/// The vector scaled to unit length; the zero vector stays zero.
CPoint2D UnitVector(const CPoint2D& v);
/// Angle of the vector in radians (atan2); 0 for the zero vector.
double DirectionAngle(const CPoint2D& v);
/// Distance from p to the closed segment a-b.
double DistanceToSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p);
/// Distance from p to the infinite line through q with direction d (the distance to q when d is zero).
double DistanceToLine(const CPoint2D& q, const CPoint2D& d, const CPoint2D& p);
/// Signed distance of p from the line through q with direction d: negative when (p - q) x d is negative.
double SignedOffset(const CPoint2D& q, const CPoint2D& d, const CPoint2D& p);
/// Signed area of the closed polygon through the points.
double PolygonArea(const RecognizedPoints& points);
/// Population standard deviation; 0 for an empty list.
double StandardDeviation(const std::vector<double>& values);
/// The element at index `index` of a sorted copy of the values (clamped into the list); 0 for an empty list.
double SortedElement(std::vector<double> values, std::size_t index);

} // namespace corvantia
