#pragma once

#include <array>
#include <cstdint>

namespace corvantia {

inline constexpr int kDstHeaderSize = 512;
inline constexpr int kDstRecordSize = 3;
/// The longest move one record carries in either direction, in 0.1 mm.
inline constexpr int kDstMaxStep = 121;

enum class DstKind { Stitch, Jump, ColorChange, Sequin, End };

/// One decoded record: its move in 0.1 mm (y up) and its kind, with byte 2 as it stood.
struct DstRecord {
    int dx = 0;
    int dy = 0;
    DstKind kind = DstKind::Stitch;
    std::uint8_t control = 0;
};

/// Decodes the three bytes at record.
DstRecord DecodeDstRecord(const std::uint8_t* record);

/// The kind bits of byte 2 for each record that the encoder writes.
namespace DstControl {
inline constexpr std::uint8_t kSet = 0x03;
inline constexpr std::uint8_t kJump = 0x80;
inline constexpr std::uint8_t kColorChange = 0xC0;
inline constexpr std::uint8_t kSequinMode = 0x40;
inline constexpr std::uint8_t kKindMask = 0xC0;
} // namespace DstControl

/// Encodes a move of at most kDstMaxStep in each direction with the given kind bits.
std::array<std::uint8_t, 3> EncodeDstRecord(int dx, int dy, std::uint8_t kind);

} // namespace corvantia
