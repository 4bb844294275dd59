// Rotation, scaling, mirroring and moving of points.
#include "tools/geometry/PlaneGeometry.h"

#include <cmath>

namespace corvantia::tools {

void RotateAbout(double& x, double& y, PlanePoint centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = x - centre.x, dy = y - centre.y;
    x = centre.x + dx * c - dy * s;
    y = centre.y + dx * s + dy * c;
}

void ScaleAboutPoint(double& x, double& y, PlanePoint centre, double sx, double sy)
{
    x = centre.x + sx * (x - centre.x);
    y = centre.y + sy * (y - centre.y);
}

void ScaleAbout(double& x, double& y, PlanePoint centre, double sx, double sy, int mode)
{
    const bool scaleX = mode == 0 || mode == 2;
    const bool scaleY = mode == 1 || mode == 2;
    if (scaleX)
        x = SnapTiny(centre.x + SnapTiny(sx) * (x - centre.x));
    if (scaleY)
        y = SnapTiny(centre.y + SnapTiny(sy) * (y - centre.y));
}

void MirrorX(double& x, double& /*y*/, PlanePoint centre)
{
    x = centre.x + -(x - centre.x);
}

void MirrorY(double& /*x*/, double& y, PlanePoint centre)
{
    y = centre.y + -(y - centre.y);
}

void TransformPoint(
    float& x, float& y, FloatPoint centre, double angle, double sx, double sy, bool mirrorX, bool mirrorY)
{
    const PlanePoint c = ToPlane(centre);
    double px = x, py = y;
    if (mirrorX)
        MirrorX(px, py, c);
    if (mirrorY)
        MirrorY(px, py, c);
    ScaleAboutPoint(px, py, c, sx, sy);
    RotateAbout(px, py, c, angle);
    x = float(SnapTiny(px));
    y = float(SnapTiny(py));
}

void MoveTowards(float& x, float& y, FloatPoint target, double distance, bool limit)
{
    const double dx = double(x) - target.x, dy = double(y) - target.y;
    const double gap = std::hypot(dx, dy);
    if (gap < kCoincidence || (limit && std::fabs(distance) >= gap))
        return;
    const double part = distance / gap;
    x = float(SnapTiny(double(x) - part * dx));
    y = float(SnapTiny(double(y) - part * dy));
}

} // namespace corvantia::tools
