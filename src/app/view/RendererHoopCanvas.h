#pragma once

#include "hoops/draw/HoopCanvas.h"

namespace corvantia {

class CDrawThread3dGL;
class COutlineDrawParams;

/// Draws a hoop through the 3-D view's renderer, in design units: outlines in the stroke's colour, dotted strokes
/// stippled and highlighted ones twice as wide.
class CRendererHoopCanvas final : public HoopCanvas {
public:
    CRendererHoopCanvas(CDrawThread3dGL& renderer, const COutlineDrawParams& params)
        : m_renderer(renderer), m_params(params)
    {
    }

    float Scale() const override { return 1.0f; }
    void Rectangle(const HoopRect& rect, const HoopStroke& stroke) override;
    void Ellipse(const HoopRect& bounds, const HoopStroke& stroke) override;
    void RoundRectangle(const HoopRect& rect, int corner, const HoopStroke& stroke) override;
    void Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke) override;

private:
    /// Runs a drawing call with the stroke's line width, which goes back to one afterwards.
    template <class Draw> void Stroke(const HoopStroke& stroke, const Draw& draw);

    CDrawThread3dGL& m_renderer;
    const COutlineDrawParams& m_params;
};

} // namespace corvantia
