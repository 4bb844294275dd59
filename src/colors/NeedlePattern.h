#pragma once

#include "platform/serial/Object.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CArchive;

/// Which needle of a multi-needle head sews each position of a colour step, repeated with a rapport.
class CNeedlePattern : public CObject {
public:
    static constexpr int CurrentSchema = 1;

    /// One position, sewn by needle 1.
    CNeedlePattern() = default;

    int GetLength() const { return static_cast<int>(m_needles.size()); }
    /// Sets the number of positions; new positions have no needle.
    void SetLength(int length);
    int GetNeedle(int position) const;
    void SetNeedle(int position, int needle);
    bool IsNeedleSet(int position) const { return GetNeedle(position) != 0; }
    /// The first position with a needle, 0 when there is none.
    int GetFirstUsedPosition() const;
    int m_nRapport = 1;
    int m_nRepeatMove = 0;

    void Copy(const CNeedlePattern& other) { *this = other; }
    bool operator==(const CNeedlePattern& other) const
    {
        return m_nRapport == other.m_nRapport && m_nRepeatMove == other.m_nRepeatMove && m_needles == other.m_needles;
    }

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::uint8_t> m_needles{1};
};

} // namespace corvantia
