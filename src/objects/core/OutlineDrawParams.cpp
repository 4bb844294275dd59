#include "objects/core/OutlineDrawParams.h"

#include <algorithm>

namespace corvantia {

namespace {
constexpr ColorRef kGreyed = 0xC0C0C0;
}

bool DrawHighlight::Lists(const COutlines* object) const
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

CColorDrawParams::CColorDrawParams(std::vector<ColorRef> palette) : m_palette(std::move(palette))
{
    m_nColor = m_palette.empty() ? 0 : m_palette.front();
}

ColorRef CColorDrawParams::GetColor() const
{
    return m_bGreyed ? kGreyed : m_nColor;
}

void CColorDrawParams::StepColor(int step)
{
    const int count = static_cast<int>(m_palette.size());
    if (step == 0 || count == 0)
        return;
    m_nColorIndex += step;
    if (step > 0 && m_nColorIndex >= count)
        m_nColorIndex %= count;
    if (step < 0 && m_nColorIndex < 0)
        m_nColorIndex = m_nColorIndex % count == 0 ? 0 : count + m_nColorIndex % count;
    m_nColor = m_palette[m_nColorIndex];
}

COutlineDrawParams::COutlineDrawParams(Surface& surface, int zoom, std::vector<ColorRef> palette)
    : CColorDrawParams(std::move(palette))
{
    m_pSurface = &surface;
    m_nZoom = zoom;
    m_colorInfo.m_nColorIndex = -2;
}

void COutlineDrawParams::Set3DMode(bool on)
{
    if (on == (m_b3D != 0))
        return;
    m_b3D = on ? 1 : 0;
    if (on && !m_pRenderer)
        m_pPenShader = std::make_unique<CDrawThread3d>(m_pSurface, m_nZoom, GetColor());
    else
        m_pPenShader.reset();
}

} // namespace corvantia
