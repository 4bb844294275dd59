#include "colors/ColorInfo.h"

#include <cstdio>

namespace corvantia {

std::string CColorInfo::FormatText() const
{
    if (!m_strName.empty() || m_nCode != 0) {
        std::string text = std::to_string(m_nCode);
        if (!m_strName.empty())
            text += " " + m_strName;
        return text;
    }
    if (m_nColor < 0)
        return "-";
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", m_nColor & 0xFF, (m_nColor >> 8) & 0xFF, (m_nColor >> 16) & 0xFF);
    return rgb;
}

} // namespace corvantia
