#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// Segments whose direction determinant is smaller than this count as parallel and never meet.
inline constexpr double kParallelDeterminant = 0.0001;

double PointDistance(const CPoint2D* p, const CPoint2D* q);

/// Intersects segment A-B with segment C-D. s is the parameter on A-B, t on C-D (both the largest double for
/// parallel segments); out = A + s (B - A). 1 when both parameters lie in [0, 1], ends included.
int SegmentIntersection(double& s, double& t, CPoint2D& out, double ax, double ay, double bx, double by, double cx,
    double cy, double dx, double dy);
/// SegmentIntersection of segment d-a with segment c-b.
int PointSegmentIntersection(const CPoint2D* a, const CPoint2D* b, const CPoint2D* c, const CPoint2D* d, CPoint2D& out);
/// Whether segment a-b meets segment c-d, as SegmentIntersection decides it.
int SegmentsCross(const CPoint2D* a, const CPoint2D* b, const CPoint2D* c, const CPoint2D* d);

/// Unsigned angle between u and w, in [0, pi].
double VectorAngle(const double u[2], double wx, double wy);
/// Unsigned angle between u and v in [0, pi], as Vector2::AngleTo measures it; 0 when either has no length.
double AngleBetween(const CPoint2D& u, const CPoint2D& v);
/// Counter-clockwise angle at p from a to b, in [0, 2 pi).
double PointAngle(const CPoint2D* p, const CPoint2D* a, const CPoint2D* b);

/// Whether C lies on segment A-B within tol.
int PointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, double tol);
/// Whether T lies in triangle O, U, V: the two sides through O count as inside, side U-V as outside.
int PointInTriangle(const CPoint2D& t, const CPoint2D& o, const CPoint2D& u, const CPoint2D& v);
/// Where along segment S-E, as a fraction in [0, 1] of its length, the point nearest to T lies; 0 when the
/// segment has no length.
double NearestFractionOnSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t);
/// The point of segment S-E nearest to T (S when the segment has no length); returns its distance.
double NearestPointOnSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t, CPoint2D& nearest);
/// Distance from T to the nearest point of segment S-E.
double DistanceFromSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t);
/// Distance between two segments with the nearest point of each; 0 at their meeting point when they meet.
double SegmentDistance(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2,
    CPoint2D& onFirst, CPoint2D& onSecond);
double* ScaleVector(double out[2], const double& factor, const double v[2]);

} // namespace corvantia
