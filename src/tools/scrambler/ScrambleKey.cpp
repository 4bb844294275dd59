#include "tools/scrambler/ScrambleKey.h"

namespace corvantia::tools {

namespace {

constexpr std::uint32_t kRotationBits = 0x3;
constexpr int kFirstMaskShift = 2;
constexpr int kSecondMaskShift = 10;
constexpr std::uint32_t kMaskBits = 0xFF;
constexpr int kByteBits = 8;

std::uint8_t RotateRight(std::uint8_t byte, int by)
{
    if (by == 0)
        return byte;
    return static_cast<std::uint8_t>((byte >> by) | (byte << (kByteBits - by)));
}

std::uint8_t RotateLeft(std::uint8_t byte, int by)
{
    if (by == 0)
        return byte;
    return static_cast<std::uint8_t>((byte << by) | (byte >> (kByteBits - by)));
}

} // namespace

ScrambleKey ScrambleKey::Unpack(std::int32_t packed)
{
    const auto bits = static_cast<std::uint32_t>(packed);
    ScrambleKey key;
    key.rotation = static_cast<std::uint8_t>(bits & kRotationBits);
    const std::uint32_t first = (bits >> kFirstMaskShift) & kMaskBits;
    const std::uint32_t second = (bits >> kSecondMaskShift) & kMaskBits;
    key.mask = static_cast<std::uint8_t>(first ^ second);
    return key;
}

std::uint8_t ScrambleKey::Scramble(std::uint8_t byte) const
{
    return RotateRight(static_cast<std::uint8_t>(byte ^ mask), rotation);
}

std::uint8_t ScrambleKey::Unscramble(std::uint8_t byte) const
{
    return static_cast<std::uint8_t>(RotateLeft(byte, rotation) ^ mask);
}

ByteTable ScrambleKey::ScrambleTable() const
{
    ByteTable table{};
    for (unsigned value = 0; value < table.size(); ++value)
        table[value] = Scramble(static_cast<std::uint8_t>(value));
    return table;
}

ByteTable ScrambleKey::UnscrambleTable() const
{
    ByteTable table{};
    for (unsigned value = 0; value < table.size(); ++value)
        table[value] = Unscramble(static_cast<std::uint8_t>(value));
    return table;
}

} // namespace corvantia::tools
