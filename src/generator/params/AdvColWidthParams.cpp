#include "generator/params/AdvColWidthParams.h"

#include "generator/params/ParamStream.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr double kDefaultWidthStep = 15.0;

using WidthColumn = std::array<double, CAdvColWidthParams::kRowCount>;

/// Widths of the general preset: the table stops growing at 85.
constexpr WidthColumn kGeneralWidths{14, 25, 34, 45, 54, 65, 74, 85, 85, 85, 85, 85, 85};
/// Widths of the narrow presets (kinds 1, 2, 300 and 400) and of the third preset.
constexpr WidthColumn kNarrowWidths{9, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 115, 125};

const WidthColumn& PresetWidths(int kind)
{
    switch (kind) {
    case 1:
    case 300:
    case 2:
    case 400:
    case 3:
        return kNarrowWidths;
    default:
        return kGeneralWidths;
    }
}

} // namespace

CAdvColWidthParams::CAdvColWidthParams()
{
    for (int i = 0; i < kRowCount; ++i)
        m_widthTable[static_cast<std::size_t>(i)].width = kDefaultWidthStep * (i + 1);
}

void CAdvColWidthParams::Serialize(CParamStream& stream, int schema)
{
    if (schema < 1 || schema > kSchema)
        stream.Fail(stream.IsLoading() ? CParamStream::Fault::UnknownSchemaOnLoad
                                       : CParamStream::Fault::UnsupportedSchemaOnStore);
    stream.Double(m_dAdvValue);
    stream.Int32(m_nPreset);
    for (Row& row : m_widthTable) {
        stream.Double(row.width);
        stream.Double(row.percentX);
        stream.Double(row.percentY);
        stream.Double(row.amountX);
        stream.Double(row.amountY);
    }
    if (schema >= 2)
        stream.Int32(m_nLinkFlags);
}

bool CAdvColWidthParams::PercentsLinked() const
{
    return !(m_nLinkFlags & kPercentYApart)
        && std::all_of(
            m_widthTable.begin(), m_widthTable.end(), [](const Row& row) { return row.percentY == row.percentX; });
}

bool CAdvColWidthParams::AmountsLinked() const
{
    return !(m_nLinkFlags & kAmountYApart) && std::all_of(m_widthTable.begin(), m_widthTable.end(), [](const Row& row) {
        return row.amountY == row.amountX;
    });
}

void CAdvColWidthParams::SetLinks(bool linkPercents, bool linkAmounts)
{
    m_nLinkFlags = (linkPercents ? 0 : kPercentYApart) | (linkAmounts ? 0 : kAmountYApart);
}

void CAdvColWidthParams::SetPreset(int kind)
{
    m_nPreset = kind;
    const WidthColumn& widths = PresetWidths(kind);
    for (std::size_t i = 0; i < widths.size(); ++i)
        m_widthTable[i] = Row{widths[i], 100.0, 100.0, 0.0, 0.0};
}

} // namespace corvantia
