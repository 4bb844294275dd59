#pragma once

#include "platform/host/Surface.h"

#include <string>
#include <vector>

namespace corvantia {

/// A surface that draws nothing and keeps every call as a line of text ("LineTo 10 20", "Pen 0000ff 0 solid"),
/// for tests that check what was drawn and in which order. It reads back no pixels.
class RecordingSurface final : public Surface {
public:
    const std::vector<std::string>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

    void SetPen(const Pen& pen) override;
    Pen CurrentPen() const override { return m_pen; }
    void SetBrush(const Brush& brush) override;
    Brush CurrentBrush() const override { return m_brush; }
    RasterMode SetRasterMode(RasterMode mode) override;
    RasterMode CurrentRasterMode() const override { return m_mode; }
    bool SetTransform(const SurfaceMatrix& matrix) override;
    SurfaceMatrix CurrentTransform() const override { return m_matrix; }

    void MoveTo(SurfacePoint point) override;
    void LineTo(SurfacePoint point) override;
    SurfacePoint CurrentPosition() const override { return m_position; }
    void SetPixel(SurfacePoint point, ColorRef color) override;
    std::optional<ColorRef> GetPixel(SurfacePoint point) const override { return std::nullopt; }
    void Polyline(std::span<const SurfacePoint> points) override;
    void Polygon(std::span<const SurfacePoint> points) override;
    void Rectangle(const SurfaceRect& rect) override;
    void Ellipse(const SurfaceRect& bounds) override;
    void PolyBezier(std::span<const SurfacePoint> points) override;
    void DrawPicture(const Picture& picture, const SurfaceRect& target) override;

private:
    void Record(std::string call) { m_calls.push_back(std::move(call)); }

    std::vector<std::string> m_calls;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
    SurfaceMatrix m_matrix;
    SurfacePoint m_position;
};

} // namespace corvantia
