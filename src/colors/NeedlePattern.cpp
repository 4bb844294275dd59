#include "colors/NeedlePattern.h"

#include "platform/serial/Archive.h"

#include <algorithm>

namespace corvantia {

namespace {
constexpr int kMaxPositions = 0xFFFF;
}

void CNeedlePattern::SetLength(int length)
{
    m_needles.resize(static_cast<std::size_t>(std::clamp(length, 0, kMaxPositions)), 0);
}

int CNeedlePattern::GetNeedle(int position) const
{
    if (position < 0 || position >= GetLength())
        return 0;
    return m_needles[position];
}

void CNeedlePattern::SetNeedle(int position, int needle)
{
    if (position >= 0 && position < GetLength())
        m_needles[position] = static_cast<std::uint8_t>(needle);
}

int CNeedlePattern::GetFirstUsedPosition() const
{
    const auto used = std::find_if(m_needles.begin(), m_needles.end(), [](std::uint8_t n) { return n != 0; });
    return used == m_needles.end() ? 0 : static_cast<int>(used - m_needles.begin());
}

const CRuntimeClass CNeedlePattern::classRecord{"CNeedlePattern", VersionableSchema | CNeedlePattern::CurrentSchema,
    &CreateInstance<CNeedlePattern>, &CObject::classRecord, {}};

void CNeedlePattern::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_needles.size());
        ar.Write(m_needles.data(), m_needles.size());
        ar << static_cast<std::int32_t>(m_nRapport) << static_cast<std::int32_t>(m_nRepeatMove);
        return;
    }
    const std::size_t count = ar.ReadCount(1);
    std::vector<std::uint8_t> needles(count);
    ar.ReadExact(needles.data(), count);
    m_nRapport = ar.ReadValue<std::int32_t>();
    m_nRepeatMove = ar.ReadValue<std::int32_t>();
    m_needles = std::move(needles);
}

} // namespace corvantia
