#pragma once

#include "platform/graphics/Picture.h"
#include "platform/host/Surface.h"

#include <vector>

namespace corvantia {

/// A surface that draws into a picture of its own, pixel by pixel, as a screen would: one-pixel lines without their
/// end point, even-odd filled shapes, and the raster modes applied once to every pixel that a call touches.
/// The transform maps logical units to the picture's pixels.
class PictureSurface final : public Surface {
public:
    PictureSurface(int width, int height, ColorRef background = kWhite);
    /// Draws on over the pixels of a picture.
    explicit PictureSurface(Picture picture);

    const Picture& GetPicture() const { return m_picture; }

    void SetPen(const Pen& pen) override { m_pen = pen; }
    Pen CurrentPen() const override { return m_pen; }
    void SetBrush(const Brush& brush) override { m_brush = brush; }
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

    /// A point in the picture's pixels.
    struct DevicePoint {
        double x;
        double y;
    };

private:
    DevicePoint ToDevice(double x, double y) const;
    void Touch(int x, int y);
    void TouchPenAt(int x, int y);
    void TouchLine(DevicePoint from, DevicePoint to, bool withEnd);
    void TouchFill(const std::vector<DevicePoint>& outline);
    void TouchOutline(const std::vector<DevicePoint>& outline);
    void Apply(ColorRef color);
    void Shape(const std::vector<DevicePoint>& outline);

    Picture m_picture;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
    SurfaceMatrix m_matrix;
    SurfacePoint m_position;
    int m_dashPhase = 0;
    // Pixels that the current call touches, so that each is combined once.
    std::vector<unsigned char> m_touched;
    std::vector<std::size_t> m_touchedList;
};

} // namespace corvantia
