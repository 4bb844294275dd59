#ifndef CORVANTIA_TOOLS_GEOMETRY_PLANEGEOMETRY_H
#define CORVANTIA_TOOLS_GEOMETRY_PLANEGEOMETRY_H

/* Plane geometry shared by the block converter and the density changer: turn angles, distances, crossings of
   lines and segments, the inside test of an integer outline, rotation, scaling, mirroring, the offset of a closed
   outline and the orientation of a column's rungs. Plain functions without state. The constants and tolerances
   are those the stitch tools were tuned with; they are kept here, apart from the rest of the system's geometry. */

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

namespace corvantia::tools {

inline constexpr double kHalfTurn = 3.141592654;
inline constexpr double kFullTurn = 6.283185308;
/// Coincident points, vertical lines, parallel slopes and box margins.
inline constexpr double kCoincidence = 1e-6;
/// Zero components replaced by this much, and values below it flushed to 0.
inline constexpr double kTiny = 1e-10;

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const FloatPoint&) const = default;
};

/// A box of integer coordinates; top is the larger y.
struct IntBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

/// One rung of a column: its two ends and a mark for each (bit value 1 marks a sharp corner). 24 bytes, the
/// layout that design files store.
struct Rung {
    float leftX = 0.0f;
    float leftY = 0.0f;
    float rightX = 0.0f;
    float rightY = 0.0f;
    std::int16_t leftMark = 0;
    std::int16_t rightMark = 0;
    std::uint32_t spare = 0;
};
static_assert(sizeof(Rung) == 24 && std::is_standard_layout_v<Rung>);

inline PlanePoint ToPlane(IntPoint p)
{
    return {double(p.x), double(p.y)};
}
inline PlanePoint ToPlane(FloatPoint p)
{
    return {double(p.x), double(p.y)};
}

/// The value, or 0.0 when its magnitude is under kTiny.
double SnapTiny(double value);

/// Signed angle at p2 between p1 and p3, in [-kHalfTurn, kHalfTurn]; 0 when two of the points coincide.
double VertexAngle(PlanePoint p1, PlanePoint p2, PlanePoint p3);
/// The angle brought back by one full turn when it lies beyond a half turn.
double NormalizeAngle(double angle);
int AnglesClose(double a, double b, double tolerance);
/// 1 when the two directions agree or are opposite within the tolerance.
int DirectionsParallel(double a, double b, double tolerance);
/// 1 when |a| lies between |b| / factor and |b| * factor.
int LengthsAlike(double a, double b, double factor);
/// 1 when |a| / |b| lies within 0.5 and 2.0; 0 when b is nearly 0.
int MagnitudesAlike(double a, double b);

/// 1 for a counter-clockwise triangle, -1 for a clockwise one, 0 when it is flat.
int TriangleOrientation(PlanePoint a, PlanePoint b, PlanePoint c);
int TriangleOrientation(IntPoint a, IntPoint b, IntPoint c);
int TriangleOrientation(FloatPoint a, FloatPoint b, FloatPoint c);

/// Distance from p to the line through a and b (to a when a and b coincide).
double PointLineDistance(PlanePoint p, PlanePoint a, PlanePoint b);
double PointLineDistance(IntPoint p, IntPoint a, IntPoint b);
double PointLineDistance(FloatPoint p, FloatPoint a, FloatPoint b);

/// 0 with the crossing of the lines p1p2 and p3p4 in `crossing`, or -1 when they are parallel or degenerate.
int LineIntersection(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4, PlanePoint& crossing);
/// 1 when p lies in the box spanned by a and b, widened by kCoincidence.
int PointInBox(PlanePoint a, PlanePoint p, PlanePoint b);
int SegmentsIntersect(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4);
/// The same test on integer points; the crossing, rounded, goes to `crossing` when given.
int SegmentsCross(IntPoint a, IntPoint b, IntPoint c, IntPoint d, IntPoint* crossing = nullptr);

/// 1 when p lies inside the closed outline of `edgeCount` edges; `points` holds edgeCount + 1 points, the last
/// equal to the first. With `useBox`, a point outside `box` is outside at once.
int PointInPolygon(std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox);
/// The same test with the horizontal ray from p running left to x = rayEndX.
int PointInPolygonWithRay(
    std::span<const IntPoint> points, int edgeCount, IntPoint p, const IntBox& box, bool useBox, double rayEndX);

/// The angle between the segments p1p2 and p3p4 as the stitch tools measure it: a half turn for two segments of
/// one direction, 0 for opposite ones.
double AngleBetweenSegments(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4);
/// The direction of p3p4 less that of p1p2, each taken in [0, kFullTurn); 0 for a degenerate segment.
double DirectionChange(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4);

/// Counter-clockwise rotation about the centre.
void RotateAbout(double& x, double& y, PlanePoint centre, double angle);
void ScaleAboutPoint(double& x, double& y, PlanePoint centre, double sx, double sy);

/// Scales x (mode 0), y (mode 1) or both (mode 2) about the centre; another mode changes nothing.
void ScaleAbout(double& x, double& y, PlanePoint centre, double sx, double sy, int mode);
void MirrorX(double& x, double& y, PlanePoint centre);
void MirrorY(double& x, double& y, PlanePoint centre);
/// Mirrors, scales and rotates one float point about the centre in double precision.
void TransformPoint(
    float& x, float& y, FloatPoint centre, double angle, double sx, double sy, bool mirrorX, bool mirrorY);
/// Moves the point the distance towards the target (away for a negative distance); with `limit`, a distance
/// that reaches the target leaves the point where it is.
void MoveTowards(float& x, float& y, FloatPoint target, double distance, bool limit);

/// Turns every rung whose ends lie the wrong way round after its predecessor; 1 when any was turned.
int OrientRungs(std::span<Rung> rungs);
/// Moves every point of a closed outline (x, y pairs, last equal to first) the distance along its corner's
/// bisector, outwards for a positive distance; 0 when there are fewer than 3 points.
int OffsetPolygon(std::span<float> coordinates, int count, double distance);

template <typename T>
requires(sizeof(T) == 2 || sizeof(T) == 4) void SwapValues(T& a, T& b)
{
    std::swap(a, b);
}

} // namespace corvantia::tools

#endif
