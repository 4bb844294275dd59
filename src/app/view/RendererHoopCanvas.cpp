/*
 * Forwards hoop outlines to the 3-D renderer as unfilled-in design coordinates, without scaling
 * them. Each shape method wraps its renderer call in a lambda and passes it to Stroke, which
 * supplies the colour and stipple and sets the line width around the call. The renderer and the
 * draw parameters are held by reference, so both must outlive the canvas.
 */
#include "app/view/RendererHoopCanvas.h"

#include "hoops/model/Hoop.h"
#include "render/DrawThread3dGL.h"

namespace corvantia {

namespace {

constexpr double kHighlightWidth = 2.0;
constexpr double kPlainWidth = 1.0;

CRect2D DesignRect(const HoopRect& r)
{
    // The order is left, right, top, bottom, not corner by corner; swapped arguments would still
    // compile.
    return CRect2D(r.left, r.right, r.top, r.bottom);
}

int StippleOf(const HoopStroke& stroke)
{
    return stroke.stippled ? CRenderer3d::StippleDash : CRenderer3d::StippleNone;
}

} // namespace

template <class Draw> void CRendererHoopCanvas::Stroke(const HoopStroke& stroke, const Draw& draw)
{
    // Plain strokes set no width at all, so they rely on the renderer already standing at
    // kPlainWidth, which the reset after a wide stroke restores.
    if (stroke.wide)
        m_renderer.SetLineWidth(kHighlightWidth);
    draw(static_cast<std::int32_t>(stroke.colour), StippleOf(stroke));
    if (stroke.wide)
        m_renderer.SetLineWidth(kPlainWidth);
}

void CRendererHoopCanvas::Rectangle(const HoopRect& rect, const HoopStroke& stroke)
{
    Stroke(stroke, [&](std::int32_t colour, int stipple) {
        m_renderer.DrawRect(rect.left, rect.right, rect.top, rect.bottom, m_params, colour, stipple, false);
    });
}

void CRendererHoopCanvas::Ellipse(const HoopRect& bounds, const HoopStroke& stroke)
{
    Stroke(stroke, [&](std::int32_t colour, int stipple) {
        m_renderer.DrawEllipse(DesignRect(bounds), m_params, colour, stipple, false);
    });
}

void CRendererHoopCanvas::RoundRectangle(const HoopRect& rect, int corner, const HoopStroke& stroke)
{
    Stroke(stroke, [&](std::int32_t colour, int stipple) {
        const CPoint2D size{static_cast<double>(corner), static_cast<double>(corner)};
        m_renderer.DrawRoundRect(DesignRect(rect), size, m_params, colour, stipple);
    });
}

void CRendererHoopCanvas::Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke)
{
    // Fewer than two points make no line, so an empty list never reaches the renderer.
    if (points.size() < 2)
        return;
    std::vector<CPoint2D> corners;
    corners.reserve(points.size());
    for (const IntPoint& p : points)
        corners.push_back(CPoint2D{static_cast<double>(p.x), static_cast<double>(p.y)});
    Stroke(stroke, [&](std::int32_t colour, int stipple) {
        m_renderer.DrawPolygon(corners.data(), static_cast<int>(corners.size()), m_params, colour, stipple, false);
    });
}

} // namespace corvantia
