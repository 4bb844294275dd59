/*
 * Solves small plane problems on points and segments: where segments meet, how far apart they lie,
 * angles between directions, and whether a point is on a segment or in a triangle. The crossing
 * tests share one line solver; the distance between two segments tries that solver first, then
 * falls back to projecting endpoints. No state is kept between calls, and results beyond the
 * return value go into the caller's arguments.
 */
#include "fillengine/plane/PlaneGeometry.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

double PointDistance(const CPoint2D* p, const CPoint2D* q)
{
    return std::hypot(q->x - p->x, q->y - p->y);
}

int SegmentIntersection(double& s, double& t, CPoint2D& out, double ax, double ay, double bx, double by, double cx,
    double cy, double dx, double dy)
{
    s = std::numeric_limits<double>::max();
    t = std::numeric_limits<double>::max();
    // The cross product of B - A and D - C, so it grows with both lengths as well as with the
    // angle between them.
    const double det = (by - ay) * (cx - dx) - (dy - cy) * (ax - bx);
    // Returning here avoids a division by a near-zero det and leaves out untouched, so callers may
    // read it only after checking s and t or the result.
    if (std::fabs(det) < kParallelDeterminant)
        return 0;
    s = ((ay - cy) * (dx - cx) - (dy - cy) * (ax - cx)) / det;
    t = ((ay - cy) * (bx - ax) - (by - ay) * (ax - cx)) / det;
    out = CPoint2D(ax + s * (bx - ax), ay + s * (by - ay));
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

int PointSegmentIntersection(const CPoint2D* a, const CPoint2D* b, const CPoint2D* c, const CPoint2D* d, CPoint2D& out)
{
    double s;
    double t;
    // The segments run d to a and c to b, so out is measured from d.
    return SegmentIntersection(s, t, out, d->x, d->y, a->x, a->y, c->x, c->y, b->x, b->y);
}

int SegmentsCross(const CPoint2D* a, const CPoint2D* b, const CPoint2D* c, const CPoint2D* d)
{
    double s;
    double t;
    CPoint2D out;
    return SegmentIntersection(s, t, out, a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y);
}

double VectorAngle(const double u[2], double wx, double wy)
{
    const double lu = std::hypot(u[0], u[1]);
    const double lw = std::hypot(wx, wy);
    if (lu == 0.0 || lw == 0.0)
        return 0.0;
    // Rounding can push the cosine of aligned vectors just past 1, where acos would give NaN.
    return std::acos(std::clamp((u[0] * wx + u[1] * wy) / (lu * lw), -1.0, 1.0));
}

double AngleBetween(const CPoint2D& u, const CPoint2D& v)
{
    if (VectorLength(u) == 0.0 || VectorLength(v) == 0.0)
        return 0.0;
    return Vector2(u).AngleTo(Vector2(v));
}

double PointAngle(const CPoint2D* p, const CPoint2D* a, const CPoint2D* b)
{
    const double v[2] = {a->x - p->x, a->y - p->y};
    const double wx = b->x - p->x;
    const double wy = b->y - p->y;
    const double angle = VectorAngle(v, wx, wy);
    // A negative cross product means b lies clockwise of a: with a along +x and b along -y, pi/2
    // becomes 3 pi/2.
    return v[0] * wy - v[1] * wx >= 0.0 ? angle : 2.0 * std::numbers::pi - angle;
}

int PointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, double tol)
{
    // Near-vertical and near-horizontal segments are handled apart, which keeps the divisors below
    // at tol or more.
    if (std::fabs(a.x - b.x) < tol)
        return (c.y - a.y) * (c.y - b.y) <= tol && std::fabs(c.x - b.x) < tol;
    if (std::fabs(a.y - b.y) < tol)
        return (c.x - a.x) * (c.x - b.x) <= tol && std::fabs(c.y - b.y) < tol;
    const double r = (c.y - a.y) / (b.y - a.y);
    const double q = (c.x - a.x) / (b.x - a.x);
    // Here tol applies to fractions of the segment, not lengths: for (0,0)-(10,5), the point (4,2)
    // gives r = q = 0.4.
    return std::fabs(r - q) < 10.0 * tol && r >= -tol && r <= 1.0 + tol;
}

int PointInTriangle(const CPoint2D& t, const CPoint2D& o, const CPoint2D& u, const CPoint2D& v)
{
    const auto cross = [](CPoint2D p, CPoint2D q) { return p.x * q.y - p.y * q.x; };
    const CPoint2D du = u - o;
    const CPoint2D dv = v - o;
    const CPoint2D dt = t - o;
    double l = cross(dv, du);
    if (l == 0.0)
        return 0;
    // t = o + alpha v + beta u, compared without dividing by l.
    double alpha = cross(dt, du);
    double beta = cross(dv, dt);
    // Flipping the three signs together makes either winding work. With o (0,0), u (4,0), v (0,4),
    // t (1,1), -16, -4, -4 become 16, 4, 4, and 8 < 16 is inside.
    if (l < 0.0) {
        l = -l;
        alpha = -alpha;
        beta = -beta;
    }
    return alpha >= 0.0 && beta >= 0.0 && alpha + beta < l;
}

double NearestFractionOnSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t)
{
    const CPoint2D d = e - s;
    const double dd = d.x * d.x + d.y * d.y;
    return dd == 0.0 ? 0.0 : std::clamp(((t.x - s.x) * d.x + (t.y - s.y) * d.y) / dd, 0.0, 1.0);
}

double NearestPointOnSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t, CPoint2D& nearest)
{
    const CPoint2D d = e - s;
    nearest = d.x * d.x + d.y * d.y == 0.0 ? s : s + NearestFractionOnSegment(s, e, t) * d;
    return nearest.Distance(t);
}

double DistanceFromSegment(const CPoint2D& s, const CPoint2D& e, const CPoint2D& t)
{
    CPoint2D nearest;
    return NearestPointOnSegment(s, e, t, nearest);
}

double SegmentDistance(const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1, const CPoint2D& b2,
    CPoint2D& onFirst, CPoint2D& onSecond)
{
    CPoint2D meeting;
    double s;
    double t;
    if (SegmentIntersection(s, t, meeting, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y)) {
        onFirst = onSecond = meeting;
        return 0.0;
    }
    CPoint2D n[4];
    // Segments that don't cross are closest at an endpoint of one of them, so four projections
    // suffice; parallel overlaps also end here with distance 0.
    const double d[4] = {NearestPointOnSegment(a1, a2, b1, n[0]), NearestPointOnSegment(a1, a2, b2, n[1]),
        NearestPointOnSegment(b1, b2, a1, n[2]), NearestPointOnSegment(b1, b2, a2, n[3])};
    const CPoint2D first[4] = {n[0], n[1], a1, a2};
    const CPoint2D second[4] = {b1, b2, n[2], n[3]};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[best])
            best = i;
    onFirst = first[best];
    onSecond = second[best];
    return d[best];
}

double* ScaleVector(double out[2], const double& factor, const double v[2])
{
    out[0] = factor * v[0];
    // out may be the same array as v, but factor is read again after out[0] is written, so it must
    // not refer to out[0].
    out[1] = v[1] * factor;
    return out;
}

} // namespace corvantia
