/*
 * Passes grid lines and dots on to the renderer, keeping one batch of points open as long as dots
 * follow each other under the same pen. A line, a new pen or the end of the canvas closes the
 * batch, so the renderer must outlive the canvas.
 */
#include "render/GridCanvas3d.h"

#include "render/DrawThread3dGL.h"

namespace corvantia {

namespace {

/// Point sizes of the grid's dots in pixels.
constexpr double kMainDotSize = 6.0;
constexpr double kSubdivisionDotSize = 2.0;

} // namespace

CGridCanvas3d::~CGridCanvas3d()
{
    EndDots();
}

void CGridCanvas3d::UsePen(ColorRef color, bool main)
{
    // Setting the same pen again leaves the batch open, so a run of equal dots is not split.
    if (color == m_color && main == m_main)
        return;
    EndDots();
    m_color = color;
    m_main = main;
}

void CGridCanvas3d::Line(SurfacePoint from, SurfacePoint to)
{
    EndDots();
    m_renderer.DrawLine(m_params, CPoint2D{static_cast<double>(from.x), static_cast<double>(from.y)},
        CPoint2D{static_cast<double>(to.x), static_cast<double>(to.y)}, static_cast<std::int32_t>(m_color),
        CRenderer3d::StippleNone, false);
}

void CGridCanvas3d::Dot(SurfacePoint centre, int)
{
    if (!m_dotsOpen) {
        m_renderer.BeginPoints(
            m_params, static_cast<std::int32_t>(m_color), m_main ? kMainDotSize : kSubdivisionDotSize);
        m_dotsOpen = true;
    }
    m_renderer.AddVertex(CPoint2D{static_cast<double>(centre.x), static_cast<double>(centre.y)});
}

void CGridCanvas3d::EndDots()
{
    if (!m_dotsOpen)
        return;
    m_renderer.EndPoints();
    m_dotsOpen = false;
}

} // namespace corvantia
