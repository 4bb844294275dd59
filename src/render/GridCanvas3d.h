#pragma once

#include "styles/Grid.h"

namespace corvantia {

class CDrawThread3dGL;
class COutlineDrawParams;

/// Draws a grid through the renderer, in design units: lines through its line primitive, and each run of dots
/// of one colour as a batch of points, six pixels wide for main dots and two for subdivisions.
class CGridCanvas3d final : public GridCanvas {
public:
    CGridCanvas3d(CDrawThread3dGL& renderer, const COutlineDrawParams& params) : m_renderer(renderer), m_params(params)
    {
    }
    ~CGridCanvas3d() override;
    CGridCanvas3d(const CGridCanvas3d&) = delete;
    CGridCanvas3d& operator=(const CGridCanvas3d&) = delete;

    void UsePen(ColorRef color, bool main) override;
    void Line(SurfacePoint from, SurfacePoint to) override;
    void Dot(SurfacePoint centre, int radius) override;

private:
    void EndDots();

    CDrawThread3dGL& m_renderer;
    const COutlineDrawParams& m_params;
    ColorRef m_color = kBlack;
    bool m_main = true;
    bool m_dotsOpen = false;
};

} // namespace corvantia
