#pragma once

#include "platform/graphics/ColorRef.h"
#include "platform/host/Surface.h"

#include <vector>

namespace corvantia {

/// Gives stitches drawn on a flat surface a rounded look: each stitch becomes short segments whose pens come
/// from a ramp of shades of the thread colour, chosen by the light on a bead lying along the stitch. The draw
/// parameters hold one while they draw in 3-D mode without a renderer.
class CDrawThread3d {
public:
    static constexpr int kSegmentLength = 7;
    static constexpr int kPenCount = 20;
    static constexpr double kAmbient = 0.4;
    static constexpr double kDiffuse = 0.8;
    static constexpr double kSpecular = 0.6;
    static constexpr int kSpecularExponent = 20;
    /// Stitches longer than twice this are flat in the middle and rounded only at their ends.
    static constexpr double kEndRadius = 500.0;
    /// Pen width in percent of the zoom.
    static constexpr int kPenWidthFactor = 5;

    CDrawThread3d(Surface* surface, int zoom, ColorRef colour);
    virtual ~CDrawThread3d() = default;

    void SetColor(ColorRef colour);
    ColorRef GetColor() const { return m_color; }
    /// Draws a stitch from the current point to (x, y) in logical units, which becomes the current point;
    /// answers the pen the surface had before.
    Pen ShadedLineTo(int x, int y);
    void MoveTo(int x, int y) { m_current = {x, y}; }

    const Pen& PenForIntensity(double intensity) const;
    ColorRef ShadeColor(double level) const;
    static double IntPower(double x, int n);
    const std::vector<Pen>& Pens() const { return m_pens; }

    /// The surface drawn on; the owner replaces it when its surface changes.
    Surface* m_pSurface;

private:
    void CreatePens();

    int m_nZoom;
    ColorRef m_color;
    SurfacePoint m_current;
    std::vector<Pen> m_pens;
    double m_light[3];
};

} // namespace corvantia
