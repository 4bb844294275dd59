#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class CArchive;

/// Which needle of a multi-needle head sews each position of a colour step, repeated with a rapport.
class CNeedlePattern {
public:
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
    bool operator==(const CNeedlePattern&) const = default;

    void Serialize(CArchive& ar);

private:
    std::vector<std::uint8_t> m_needles{1};
};

} // namespace corvantia
