/*
 * Draws hoop outlines as hollow shapes on a surface whose raster mode inverts what lies beneath.
 * BeginHoop sets the surface's pen, brush and raster mode aside in members and EndHoop puts them
 * back, so shapes belong between the two calls. Each shape selects a pen from its own stroke just
 * before it is drawn. A rounded rectangle is first worked out as points and then takes the polygon
 * path.
 */
#include "hoops/draw/SurfaceHoopCanvas.h"

#include "hoops/model/Hoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// Steps along a quarter of the corner ellipse of a rounded rectangle.
constexpr int kCornerSteps = 8;

// Sorts each pair of edges, so a HoopRect given either way up still yields left <= right and top
// <= bottom. RoundRectangleOutline needs that for radii that are not negative.
SurfaceRect ToSurface(const HoopRect& r)
{
    return SurfaceRect{
        std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

PenStyle ToPenStyle(HoopStroke::Line line)
{
    // The surface knows no dash-dot line; a dashed one is the nearest.
    switch (line) {
    case HoopStroke::Line::Solid:
        return PenStyle::Solid;
    case HoopStroke::Line::Dot:
        return PenStyle::Dot;
    case HoopStroke::Line::DashDot:
        return PenStyle::Dash;
    }
    return PenStyle::Solid;
}

} // namespace

std::vector<IntPoint> RoundRectangleOutline(const HoopRect& rect, int corner)
{
    const SurfaceRect r = ToSurface(rect);
    // The corner is the full width of the corner ellipse, hence the halving, and each radius stops
    // at half its side. Corner 20 on a 100 by 12 rectangle gives rx 10 and ry 6.
    const double rx = std::min(std::abs(corner) / 2.0, (r.right - r.left) / 2.0);
    const double ry = std::min(std::abs(corner) / 2.0, (r.bottom - r.top) / 2.0);
    // Corner centres counter-clockwise from the top right, each with the quarter it sweeps.
    const double centres[4][2] = {{r.right - rx, r.bottom - ry}, {r.left + rx, r.bottom - ry},
        {r.left + rx, r.top + ry}, {r.right - rx, r.top + ry}};
    std::vector<IntPoint> outline;
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int step = 0; step <= kCornerSteps; ++step) {
            // Quarter 1, step 4 gives (1 + 0.5) * 90 = 135 degrees. Both ends of a quarter are
            // included, so it adds nine points, and the straight sides arise between one quarter's
            // last point and the next one's first.
            const double angle = (quarter + static_cast<double>(step) / kCornerSteps) * std::numbers::pi / 2;
            outline.push_back(IntPoint{static_cast<int>(std::lround(centres[quarter][0] + rx * std::cos(angle))),
                static_cast<int>(std::lround(centres[quarter][1] + ry * std::sin(angle)))});
        }
    return outline;
}

void SurfaceHoopCanvas::BeginHoop()
{
    m_oldPen = m_surface.CurrentPen();
    m_oldBrush = m_surface.CurrentBrush();
    m_oldMode = m_surface.SetRasterMode(RasterMode::NotXor);
    m_surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
}

void SurfaceHoopCanvas::EndHoop()
{
    m_surface.SetRasterMode(m_oldMode);
    m_surface.SetBrush(m_oldBrush);
    m_surface.SetPen(m_oldPen);
}

void SurfaceHoopCanvas::Select(const HoopStroke& stroke)
{
    m_surface.SetPen(Pen{stroke.colour, stroke.penWidth, ToPenStyle(stroke.line)});
}

void SurfaceHoopCanvas::Rectangle(const HoopRect& rect, const HoopStroke& stroke)
{
    Select(stroke);
    m_surface.Rectangle(ToSurface(rect));
}

void SurfaceHoopCanvas::Ellipse(const HoopRect& bounds, const HoopStroke& stroke)
{
    Select(stroke);
    m_surface.Ellipse(ToSurface(bounds));
}

void SurfaceHoopCanvas::RoundRectangle(const HoopRect& rect, int corner, const HoopStroke& stroke)
{
    Polygon(RoundRectangleOutline(rect, corner), stroke);
}

void SurfaceHoopCanvas::Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke)
{
    // Returns before Select, so the surface's pen is untouched when there is no line to draw.
    if (points.size() < 2)
        return;
    Select(stroke);
    std::vector<SurfacePoint> corners;
    corners.reserve(points.size());
    for (const IntPoint& p : points)
        corners.push_back(SurfacePoint{p.x, p.y});
    m_surface.Polygon(corners);
}

} // namespace corvantia
