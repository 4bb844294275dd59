/*
 * Draws a stitch as a row of short lines, each in a pen picked by lighting a surface normal at
 * that point. The pens form a ramp built from the colour and zoom, and setting a colour rebuilds
 * it. ShadedLineTo starts at the stored current point, so MoveTo sets the start of a separate
 * stitch, while successive calls chain. The surface's own pen is restored after each stitch.
 */
#include "objects/core/drawing/ShadedStitchPen.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

CDrawThread3d::CDrawThread3d(Surface* surface, int zoom, ColorRef colour)
    : m_pSurface(surface), m_nZoom(zoom), m_color(colour), m_light{-1, 1, 1}
{
    const double length = std::sqrt(3.0);
    for (double& component : m_light)
        component /= length;
    CreatePens();
}

void CDrawThread3d::SetColor(ColorRef colour)
{
    m_color = colour;
    CreatePens();
}

void CDrawThread3d::CreatePens()
{
    m_pens.clear();
    // Integer arithmetic: zoom 100 gives width 5, and a zoom from 0 to 19 gives 0.
    const int width = m_nZoom * kPenWidthFactor / 100;
    for (int i = 0; i < kPenCount; ++i)
        m_pens.push_back(Pen{ShadeColor(i * 1.0f / kPenCount), width, PenStyle::Solid});
}

ColorRef CDrawThread3d::ShadeColor(double level) const
{
    auto shade = [&](int channel) {
        // The level adds the same amount to all three channels, so higher levels are paler:
        // channel 200 at level 0.5 becomes 51 + 160 = 211. The cap keeps the sum within a byte.
        return static_cast<std::uint8_t>(std::min(255.0, kAmbient * level * 255 + kDiffuse * channel));
    };
    return MakeColorRef(shade(RedOf(m_color)), shade(GreenOf(m_color)), shade(BlueOf(m_color)));
}

const Pen& CDrawThread3d::PenForIntensity(double intensity) const
{
    // Intensity has to lie in 0 to 1, which maps to pens 0 to 19; an index outside the ramp makes
    // at() throw.
    const int index = static_cast<int>(std::floor((kPenCount - 1) * intensity));
    return m_pens.at(static_cast<std::size_t>(index));
}

double CDrawThread3d::IntPower(double x, int n)
{
    double result = 1;
    double base = x;
    // Squares the base once per bit of the exponent and multiplies in the set bits: for 20 that is
    // the 4th and 16th powers.
    for (unsigned e = static_cast<unsigned>(std::abs(n)); e; e >>= 1) {
        if (e & 1)
            result *= base;
        base *= base;
    }
    return n < 0 ? 1 / result : result;
}

Pen CDrawThread3d::ShadedLineTo(int x, int y)
{
    const Pen previous = m_pSurface ? m_pSurface->CurrentPen() : Pen{};
    // A stitch of zero length leaves here, before its length is used as a divisor.
    if (!m_pSurface || (x == m_current.x && y == m_current.y))
        return previous;
    const double dx = x - m_current.x;
    const double dy = y - m_current.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const float segments = static_cast<float>(length / kSegmentLength + 1);
    const double step = 2.0 / segments;
    // The flat middle of a long stitch, in the parameter range -1 to 1, and the stretch of its rounded ends.
    const double flat = (length / 2 - kEndRadius) * 2 / length;
    // These map each rounded end onto the full slope of the bead. For length 2000, flat is 0.5, a
    // is 2 and b is -1, so e goes from 0 at t = 0.5 to 1 at t = 1.
    const double a = 1 / (1 - flat);
    const double b = flat / (flat - 1);
    const bool rounded = kEndRadius > length / 2;
    const SurfacePoint from = m_current;
    auto at = [&](double t) {
        return SurfacePoint{static_cast<int>(from.x + (t + 1) / 2 * dx), static_cast<int>(from.y + (t + 1) / 2 * dy)};
    };
    for (double t = -1; t < 1; t += step) {
        double n[3];
        const double e = rounded ? t : (std::abs(t) <= flat ? 0.0 : (t < 0 ? t * a - b : t * a + b));
        if (!rounded && std::abs(t) <= flat) {
            n[0] = 0;
            n[1] = 0;
            n[2] = 1;
        } else {
            n[0] = e * ux;
            n[1] = e * uy;
            n[2] = std::sqrt(std::max(0.0, 1 - n[0] * n[0] - n[1] * n[1]));
        }
        const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (norm > 0)
            for (double& c : n)
                c /= norm;
        const double diffuse = std::max(0.0, n[0] * m_light[0] + n[1] * m_light[1] + n[2] * m_light[2]);
        // The base is the depth component of the light reflected about the normal, and the high
        // power confines the highlight to a narrow band.
        const double specular = diffuse == 0
            ? 0.0
            : std::max(0.0, kSpecular * IntPower(2 * diffuse * n[2] - m_light[2], kSpecularExponent));
        // The flat middle has diffuse light of about 0.577 and hardly any highlight, which selects
        // pen 10. The cap keeps bright spots inside the ramp.
        m_pSurface->SetPen(PenForIntensity(std::min(1.0, diffuse + specular)));
        m_pSurface->MoveTo(at(t));
        // The last segment is cut at t = 1, so it ends on the stitch's end point.
        m_pSurface->LineTo(at(std::min(1.0, t + step)));
    }
    m_pSurface->SetPen(previous);
    m_current = {x, y};
    return previous;
}

} // namespace corvantia
