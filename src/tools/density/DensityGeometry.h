#pragma once

#include "tools/geometry/PlaneGeometry.h"

#include <span>

namespace corvantia::tools::density {

/// A segment between two double points.
struct Segment {
    PlanePoint start;
    PlanePoint end;
};

/// A line between two integer points.
class LineObject {
public:
    LineObject() = default;
    LineObject(IntPoint start, IntPoint end) : m_start(start), m_end(end) { }
    IntPoint StartPoint() const { return m_start; }
    IntPoint EndPoint() const { return m_end; }

private:
    IntPoint m_start;
    IntPoint m_end;
};

/// floor(v + 0.5) as an integer.
std::int32_t RoundCoordinate(double value);

/// The shared segment angle, its points given in single precision.
double AngleBetweenSegments(FloatPoint p1, FloatPoint p2, FloatPoint p3, FloatPoint p4);

/// 1 with the crossing of the carrier lines of a and b in `out`; 0 with `out` at (0, 0) when they do not cross.
int IntersectLines(const Segment& a, const Segment& b, PlanePoint& out);
/// The same on integer lines, the crossing rounded.
int IntersectLineObjects(const LineObject& a, const LineObject& b, IntPoint& out);
/// 1 when p lies in the box of the line's two points, bounds included.
int PointInLineBox(const LineObject& line, IntPoint p);
/// The even-odd inside test with the ray running left only as far as the box's left side.
int PointInPolygonToLeft(std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox);
/// Moves (x, y) `length` towards the target: 1 when moved part of the way, 0 when the target was reached.
int StepTowards(std::int32_t& x, std::int32_t& y, std::int32_t tx, std::int32_t ty, double length);
/// The signed angle at p2, 0 only when two of the points are exactly equal.
double VertexAngleExact(PlanePoint p1, PlanePoint p2, PlanePoint p3);
/// The angle of p - q from the positive x axis, in (-half turn, half turn]; 0 when they are equal.
double DirectionAngle(IntPoint p, IntPoint q);
/// Replaces s1 and s2 by the crossings of their line with the ellipse inscribed in the box (x0, y0)-(x1, y1):
/// 2 when they were replaced, 0 when the line misses it.
int LineEllipseCrossings(
    std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, IntPoint& s1, IntPoint& s2);
/// 1 when b and c lie strictly on the same side of a, both in x and in y.
int SameQuadrant(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, std::int32_t cx, std::int32_t cy);
/// The segment angle of two vectors given directly.
double AngleBetweenVectors(PlanePoint u, PlanePoint v);
double EuclideanDistance(std::span<const double> a, std::span<const double> b, int n);
/// Distance from p to the line ab; to a when a and b lie within 1e-5.
double DistanceToLine(PlanePoint p, const Segment& ab);

} // namespace corvantia::tools::density
