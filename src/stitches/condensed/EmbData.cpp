#include "stitches/condensed/EmbData.h"

#include "stitches/condensed/DavFunc.h"

#include <cstdio>

namespace corvantia {

const CRuntimeClass CEmbData::classRecord{"CEmbData", NoSchema, &CreateInstance<CEmbData>, &CObject::classRecord, {}};

void CEmbData::GetDisplayText(std::string& text) const
{
    text = "CEmbData";
}

CCondensedPoint::CCondensedPoint(char function, std::int16_t x, std::int16_t y)
{
    Function(function);
    X(x);
    Y(y);
}

CCondensedPoint::CCondensedPoint(int function, const IntPoint& p)
{
    Function(function);
    Point(p);
}

void CCondensedPoint::X(std::int16_t x)
{
    const auto bits = static_cast<std::uint16_t>(x);
    m_bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    m_bytes[2] = static_cast<std::uint8_t>(bits & 0xFF);
}

void CCondensedPoint::Y(std::int16_t y)
{
    const auto bits = static_cast<std::uint16_t>(y);
    m_bytes[3] = static_cast<std::uint8_t>(bits >> 8);
    m_bytes[4] = static_cast<std::uint8_t>(bits & 0xFF);
}

std::int16_t CCondensedPoint::GetX() const
{
    return static_cast<std::int16_t>((m_bytes[1] << 8) | m_bytes[2]);
}

std::int16_t CCondensedPoint::GetY() const
{
    return static_cast<std::int16_t>((m_bytes[3] << 8) | m_bytes[4]);
}

void CCondensedPoint::Point(const IntPoint& p)
{
    X(static_cast<std::int16_t>(p.x));
    Y(static_cast<std::int16_t>(p.y));
}

void CCondensedPoint::GetDisplayText(std::string& text) const
{
    const std::uint8_t function = GetFunction();
    char buffer[64];
    if (function == CondensedLead::BadData || function == CondensedLead::ComplexFillData
        || function == CondensedLead::Function) {
        std::snprintf(buffer, sizeof buffer, "Bad Mk data - %x", function & 7);
    } else {
        std::snprintf(buffer, sizeof buffer, "Mk %d, %d, %d", function & 7, GetX(), GetY());
    }
    text = buffer;
}

} // namespace corvantia
