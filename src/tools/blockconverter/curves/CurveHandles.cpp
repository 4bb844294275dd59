/*
 * Works out the handles that shape a curve through a list of stitch points: one for each end point
 * and two for each inner point, in curve order, so 2n - 2 for n points from two upwards.
 * CurveHandles first sets the inner handles, on the legs at corners and turned by VertexHandles
 * elsewhere. The end handles follow, since they lean on those of their neighbours, and
 * EvenCurveHandles then turns inner handles once more to balance them.
 */
#include "tools/blockconverter/curves/CurveHandles.h"

#include <cmath>

namespace corvantia::kestrol {

namespace {

using tools::PlanePoint;

constexpr double kQuarterTurn = 1.570796327;

PlanePoint PlaneOf(const StitchPoint& p)
{
    return {p.x, p.y};
}

PlanePoint PlaneOf(FloatPoint p)
{
    return {p.x, p.y};
}

FloatPoint Stored(PlanePoint p)
{
    return {float(tools::SnapTiny(p.x)), float(tools::SnapTiny(p.y))};
}

PlanePoint Rotated(PlanePoint p, PlanePoint centre, double angle)
{
    tools::RotateAbout(p.x, p.y, centre, angle);
    return p;
}

bool IsCorner(const StitchPoint& p)
{
    return (p.Word() & kCornerMark) != 0;
}

bool Same(const StitchPoint& a, const StitchPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

/// The handle at an end of the curve: on the end leg, turned towards the handle of its neighbour unless the
/// end is a corner.
FloatPoint EndHandle(const StitchPoint& end, const StitchPoint& neighbour, FloatPoint neighbourHandle, int mode)
{
    PlanePoint q = InterpolatePoint(PlaneOf(end), PlaneOf(neighbour), kHandleFraction);
    if (!IsCorner(end)) {
        const double a = tools::VertexAngle(PlaneOf(end), PlaneOf(neighbour), PlaneOf(neighbourHandle));
        q = Rotated(q, PlaneOf(end), mode ? a : a / 2.0);
    }
    return Stored(q);
}

} // namespace

void Interpolate(PlanePoint a, PlanePoint c, double t, double& x, double& y)
{
    x = a.x - (a.x - c.x) * t;
    y = a.y - (a.y - c.y) * t;
}

PlanePoint InterpolatePoint(PlanePoint a, PlanePoint c, double t)
{
    PlanePoint p;
    Interpolate(a, c, t, p.x, p.y);
    return p;
}

FloatPoint InterpolateFloat(FloatPoint a, FloatPoint c, double t)
{
    return Stored(InterpolatePoint(PlaneOf(a), PlaneOf(c), t));
}

// Turns a point on each leg about b so that the two handles come to lie opposite each other. With
// mode set, the needed turn is shared by leg length: legs of 1 and 3 give h1 a quarter of it and
// h2 the rest. Otherwise both turn by the same amount: a right angle, theta 1.571, gives h =
// 0.785.
void VertexHandles(PlanePoint a, PlanePoint b, PlanePoint c, int mode, PlanePoint& h1, PlanePoint& h2)
{
    const double theta = tools::VertexAngle(a, b, c);
    if (mode) {
        double d1 = std::hypot(a.x - b.x, a.y - b.y), d2 = std::hypot(c.x - b.x, c.y - b.y);
        // Two legs of no length would otherwise divide 0 by 0.
        if (d1 < tools::kCoincidence)
            d1 = 1.0;
        if (d2 < tools::kCoincidence)
            d2 = 1.0;
        const double h = tools::NormalizeAngle(theta - tools::kHalfTurn);
        const double w = d1 / (d1 + d2) * h;
        h1 = Rotated(InterpolatePoint(b, a, kHandleFraction), b, -w);
        h2 = Rotated(InterpolatePoint(b, c, kHandleFraction), b, tools::NormalizeAngle(theta - w - tools::kHalfTurn));
        return;
    }
    double h = kQuarterTurn - theta / 2.0;
    // A negative theta takes h past a quarter turn; the half turn brings it back, so -1.571 gives
    // -0.785 instead of 2.356.
    if (std::fabs(h) >= kQuarterTurn)
        h -= tools::kHalfTurn;
    h1 = Rotated({(2 * b.x + a.x) / 3, (2 * b.y + a.y) / 3}, b, h);
    h2 = Rotated({(2 * b.x + c.x) / 3, (2 * b.y + c.y) / 3}, b, -h);
}

void CurveHandles(const PointList& p, std::vector<FloatPoint>& handles, int mode)
{
    handles.clear();
    const std::size_t n = p.size();
    if (n < 2)
        return;
    if (n == 2) {
        handles.push_back(Stored(InterpolatePoint(PlaneOf(p[0]), PlaneOf(p[1]), kHandleFraction)));
        handles.push_back(Stored(InterpolatePoint(PlaneOf(p[1]), PlaneOf(p[0]), kHandleFraction)));
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || k == n - 1) {
            // Holds the end point's place, so that inner point k has handles 2k - 1 and 2k; the
            // value is set after the loop.
            handles.push_back({0.0f, 0.0f});
        } else if (IsCorner(p[k])) {
            handles.push_back(Stored(InterpolatePoint(PlaneOf(p[k]), PlaneOf(p[k - 1]), kHandleFraction)));
            handles.push_back(Stored(InterpolatePoint(PlaneOf(p[k]), PlaneOf(p[k + 1]), kHandleFraction)));
        } else {
            PlanePoint h1, h2;
            VertexHandles(PlaneOf(p[k - 1]), PlaneOf(p[k]), PlaneOf(p[k + 1]), mode, h1, h2);
            handles.push_back(Stored(h1));
            handles.push_back(Stored(h2));
        }
    }
    const std::size_t m = handles.size();
    handles[0] = EndHandle(p[0], p[1], handles[1], mode);
    handles[m - 1] = EndHandle(p[n - 1], p[n - 2], handles[m - 2], mode);
    EvenCurveHandles(p, handles);
}

void EvenCurveHandles(const PointList& p, std::vector<FloatPoint>& handles)
{
    const std::size_t n = p.size();
    if (n <= 2 || handles.size() < 2 * n - 2)
        return;
    // Angles are read from this copy, so a handle turned for one point does not affect the sums of
    // the next.
    const std::vector<FloatPoint> h = handles;
    for (std::size_t k = 1; k + 2 < n; ++k) {
        const std::size_t r = 2 * k - 1;
        // A corner keeps its handles on its legs, and a leg of no length has no angle to measure.
        if (IsCorner(p[k]) || Same(p[k - 1], p[k]) || Same(p[k], p[k + 1]))
            continue;
        const PlanePoint at = PlaneOf(p[k]);
        const double a1 = tools::VertexAngle(PlaneOf(h[r]), at, PlaneOf(p[k - 1]));
        const double a2 = tools::VertexAngle(PlaneOf(h[r + 1]), at, PlaneOf(p[k + 1]));
        const double a3 = tools::VertexAngle(PlaneOf(h[r - 1]), PlaneOf(p[k - 1]), at);
        const double a4 = tools::VertexAngle(PlaneOf(h[r + 2]), PlaneOf(p[k + 1]), at);
        // The mean of the four angles. Both handles of the point turn by it, so the angle between
        // them stays as it was.
        const double m = ((a1 + a3) / 2.0 + (a2 + a4) / 2.0) / 2.0;
        handles[r] = Stored(Rotated(PlaneOf(h[r]), at, -m));
        handles[r + 1] = Stored(Rotated(PlaneOf(h[r + 1]), at, -m));
    }
}

} // namespace corvantia::kestrol
