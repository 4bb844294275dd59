#pragma once

#include "hoops/draw/HoopCanvas.h"
#include "platform/host/Surface.h"

namespace corvantia {

/// Draws hoops on a flat view's surface, whose logical units are design units times zoom / 100: each hoop
/// inverting (not-xor) with a hollow brush, the pen of each stroke selected while it is drawn. The surface's
/// pen, brush and raster mode are given back after each hoop.
class SurfaceHoopCanvas final : public HoopCanvas {
public:
    SurfaceHoopCanvas(Surface& surface, int zoomPercent) : m_surface(surface), m_nZoom(zoomPercent) { }

    float Scale() const override { return static_cast<float>(m_nZoom) / 100.0f; }
    void BeginHoop() override;
    void EndHoop() override;
    void Rectangle(const HoopRect& rect, const HoopStroke& stroke) override;
    void Ellipse(const HoopRect& bounds, const HoopStroke& stroke) override;
    void RoundRectangle(const HoopRect& rect, int corner, const HoopStroke& stroke) override;
    void Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke) override;

private:
    void Select(const HoopStroke& stroke);

    Surface& m_surface;
    int m_nZoom;
    Pen m_oldPen;
    Brush m_oldBrush;
    RasterMode m_oldMode = RasterMode::Copy;
};

} // namespace corvantia
