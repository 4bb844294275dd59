#include "colors/ColorInfo.h"

#include <cstdio>

namespace corvantia {

namespace {

std::string RgbText(std::int32_t colour)
{
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return rgb;
}

} // namespace

/// A named thread shows its number and name. A thread known only by its number shows the colour value beside it,
/// so that it reads as a colour like every colour without a thread, which shows its value alone.
std::string CColorInfo::FormatText() const
{
    if (!m_strName.empty())
        return std::to_string(m_nCode) + " " + m_strName;
    if (m_nColor < 0)
        return m_nCode != 0 ? std::to_string(m_nCode) : "-";
    if (m_nCode != 0)
        return std::to_string(m_nCode) + " (" + RgbText(m_nColor) + ")";
    return RgbText(m_nColor);
}

} // namespace corvantia
