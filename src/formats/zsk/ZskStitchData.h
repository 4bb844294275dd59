#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace corvantia {

class CExpandedPoint;

/// The needles that a ZSK machine takes at each colour change, in order, as the user sets them.
class ZskNeedleTable {
public:
    static constexpr int kSize = 100;
    /// Positions used before the table starts again from its first entry.
    static constexpr int kUsed = 99;
    static constexpr int kNeedles = 7;

    ZskNeedleTable();

    int Needle(int position) const { return m_needles[position]; }
    void SetNeedle(int position, int needle) { m_needles[position] = static_cast<std::uint8_t>(needle); }

private:
    std::array<std::uint8_t, kSize> m_needles{};
};

/// ZSK stitch data for the points: a two-byte lead, three-byte records and the end record. Colour changes take
/// their needles from the table in order.
std::vector<std::uint8_t> EncodeZskDesign(std::span<const CExpandedPoint> points, const ZskNeedleTable& needles);

/// ZSK stitch data as expanded bytes of the ".exp" form, up to the end record. The needle numbers of the colour
/// changes go to needles, starting with 1 for the first colour.
std::vector<std::uint8_t> DecodeZskDesign(std::span<const std::uint8_t> data, std::vector<std::uint8_t>* needles);

} // namespace corvantia
