#pragma once

#include <array>
#include <cstdint>

namespace corvantia::tools {

/// What every byte value becomes under one transform.
using ByteTable = std::array<std::uint8_t, 256>;

/// The scrambler's key, unpacked from the caller's 32-bit value at the start of each copy.
struct ScrambleKey {
    std::uint8_t rotation = 0; ///< 0 to 3 bit positions
    std::uint8_t mask = 0; ///< the first mask XOR the second

    static ScrambleKey Unpack(std::int32_t packed);

    /// XOR with the mask, then rotate right within the byte.
    std::uint8_t Scramble(std::uint8_t byte) const;
    /// Rotate left within the byte, then XOR with the mask: the inverse of `Scramble`.
    std::uint8_t Unscramble(std::uint8_t byte) const;

    ByteTable ScrambleTable() const;
    ByteTable UnscrambleTable() const;
};

} // namespace corvantia::tools
