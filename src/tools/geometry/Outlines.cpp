// The orientation of a column's rungs and the offset of a closed outline.
#include "tools/geometry/PlaneGeometry.h"

#include <cmath>
#include <vector>

namespace corvantia::tools {

namespace {

int Sign(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

PlanePoint Midpoint(const Rung& rung)
{
    return {(double(rung.leftX) + rung.rightX) / 2.0, (double(rung.leftY) + rung.rightY) / 2.0};
}

double OpenPathLength(const std::vector<PlanePoint>& points)
{
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        length += std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
    return length;
}

} // namespace

int OrientRungs(std::span<Rung> rungs)
{
    if (rungs.size() < 2)
        return 0;
    int turned = 0;
    for (std::size_t i = 1; i < rungs.size(); ++i) {
        const Rung& previous = rungs[i - 1];
        Rung& current = rungs[i];
        const PlanePoint m1 = Midpoint(previous), m2 = Midpoint(current);
        const double t = VertexAngle({previous.rightX, previous.rightY}, m1, m2);
        const double s = VertexAngle(m1, m2, {current.leftX, current.leftY});
        if (Sign(t) == Sign(s)) {
            std::swap(current.leftX, current.rightX);
            std::swap(current.leftY, current.rightY);
            std::swap(current.leftMark, current.rightMark);
            turned = 1;
        }
    }
    return turned;
}

int OffsetPolygon(std::span<float> coordinates, int count, double distance)
{
    if (count < 3 || coordinates.size() < std::size_t(count) * 2)
        return 0;
    const std::size_t n = std::size_t(count);
    auto pointAt = [&](std::size_t i) { return PlanePoint{coordinates[2 * i], coordinates[2 * i + 1]}; };
    std::vector<PlanePoint> outward(n), inward(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PlanePoint here = pointAt(i);
        const PlanePoint before = pointAt(i == 0 ? n - 2 : i - 1);
        const PlanePoint after = pointAt(i == n - 1 ? 1 : i + 1);
        const double gap = std::hypot(before.x - here.x, before.y - here.y);
        if (gap <= kCoincidence) {
            outward[i] = inward[i] = here;
            continue;
        }
        // The predecessor brought to the distance and turned onto the corner's bisector gives one candidate,
        // the point opposite it through the corner the other.
        double x = before.x, y = before.y;
        ScaleAboutPoint(x, y, here, distance / gap, distance / gap);
        double half = -VertexAngle(before, here, after) / 2.0;
        if (half < 0.0)
            half += kHalfTurn;
        RotateAbout(x, y, here, half);
        outward[i] = {SnapTiny(x), SnapTiny(y)};
        RotateAbout(x, y, here, kHalfTurn);
        inward[i] = {SnapTiny(x), SnapTiny(y)};
    }
    const double lengthA = OpenPathLength(outward), lengthB = OpenPathLength(inward);
    const bool keepA = distance > 0.0 ? lengthA > lengthB : lengthA < lengthB;
    const std::vector<PlanePoint>& kept = keepA ? outward : inward;
    for (std::size_t i = 0; i < n; ++i) {
        coordinates[2 * i] = float(kept[i].x);
        coordinates[2 * i + 1] = float(kept[i].y);
    }
    return 1;
}

} // namespace corvantia::tools
