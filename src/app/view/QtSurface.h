#pragma once

#include "platform/host/Surface.h"

class QImage;
class QPainter;

namespace corvantia {

/// The drawing surface of the design view: it paints with a painter that the view opens on its retained picture
/// for one drawing step at a time, and keeps pen, brush, raster mode, transform and position between steps.
class QtSurface final : public Surface {
public:
    QtSurface() = default;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    /// Starts drawing into the image with the painter; the surface's state is applied to it.
    void Begin(QPainter& painter, QImage& image);
    /// Stops drawing; calls between End and the next Begin draw nothing.
    void End();
    bool IsActive() const { return m_painter != nullptr; }

    void SetPen(const Pen& pen) override;
    Pen CurrentPen() const override { return m_pen; }
    void SetBrush(const Brush& brush) override;
    Brush CurrentBrush() const override { return m_brush; }
    RasterMode SetRasterMode(RasterMode mode) override;
    RasterMode CurrentRasterMode() const override { return m_mode; }
    bool SetTransform(const SurfaceMatrix& matrix) override;
    SurfaceMatrix CurrentTransform() const override { return m_matrix; }

    void MoveTo(SurfacePoint point) override { m_position = point; }
    void LineTo(SurfacePoint point) override;
    SurfacePoint CurrentPosition() const override { return m_position; }
    void SetPixel(SurfacePoint point, ColorRef color) override;
    std::optional<ColorRef> GetPixel(SurfacePoint point) const override;
    void Polyline(std::span<const SurfacePoint> points) override;
    void Polygon(std::span<const SurfacePoint> points) override;
    void Rectangle(const SurfaceRect& rect) override;
    void Ellipse(const SurfaceRect& bounds) override;
    void PolyBezier(std::span<const SurfacePoint> points) override;
    void DrawPicture(const Picture& picture, const SurfaceRect& target) override;

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyRasterMode();
    void ApplyTransform();

    QPainter* m_painter = nullptr;
    QImage* m_image = nullptr;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
    SurfaceMatrix m_matrix;
    SurfacePoint m_position;
};

} // namespace corvantia
