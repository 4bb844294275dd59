/*
 * Treats a stitch record as raw bytes and reads or writes its fields at byte offsets, low byte
 * first whatever the host's order. The constructor lays its defaults over a zeroed array; scaling
 * and repair use the same accessors, so bytes they do not address stay as they were.
 */
#include "tools/blockconverter/records/StitchParams.h"

#include "tools/blockconverter/records/Rounding.h"

#include <bit>
#include <cstring>

namespace corvantia::kestrol {

namespace {

struct ShortDefault {
    std::size_t offset;
    std::int16_t value;
};
struct FloatDefault {
    std::size_t offset;
    float value;
};

// No entry may overlap a four-byte entry of the float table, since the constructor writes the
// floats last.
constexpr ShortDefault kShortDefaults[]{{0, 1}, {18, 60}, {20, 60}, {24, 30}, {26, 45}, {28, 10}, {30, 20}, {32, 3},
    {34, 1}, {36, 5}, {38, 2}, {40, 50}, {42, 50}, {44, 10}, {46, 20}, {48, 0}, {54, 8}, {78, 1}, {80, 1}, {82, 1},
    {86, 45}, {88, 90}, {90, 15}, {92, 0}, {96, 1}, {98, 1}, {118, 20}, {122, 90}, {126, 400}, {130, 0}, {138, 5},
    {140, 3}, {152, 30}};
constexpr FloatDefault kFloatDefaults[]{
    {2, 5.0f}, {6, 0.0f}, {10, 0.0f}, {14, 25.0f}, {50, 20.0f}, {56, 20.0f}, {66, 4.0f}, {70, 17.0f}, {102, 5.0f}};

/// The two lengths that scale with the block, and the pair of the offset-152 rule.
constexpr std::size_t kScaledLengthOffsets[]{90, 92};
constexpr std::size_t kRepairedOffset = 152;
constexpr std::size_t kRepairSourceOffset = 24;

} // namespace

StitchParams::StitchParams()
{
    for (const ShortDefault& field : kShortDefaults)
        SetInt16At(field.offset, field.value);
    for (const FloatDefault& field : kFloatDefaults)
        SetFloatAt(field.offset, field.value);
}

std::int16_t StitchParams::Int16At(std::size_t offset) const
{
    // Bytes FE FF join to 65534, which the cast wraps to -2. Two bytes are read, so the offset may
    // be at most 346.
    return std::int16_t(bytes[offset] | (bytes[offset + 1] << 8));
}

void StitchParams::SetInt16At(std::size_t offset, std::int16_t value)
{
    bytes[offset] = std::uint8_t(std::uint16_t(value));
    bytes[offset + 1] = std::uint8_t(std::uint16_t(value) >> 8);
}

float StitchParams::FloatAt(std::size_t offset) const
{
    std::uint32_t word = 0;
    // Float fields start at offsets such as 2 and 6, so the word is put together bytewise, highest
    // byte first, instead of being read in place.
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | bytes[offset + std::size_t(i)];
    return std::bit_cast<float>(word);
}

void StitchParams::SetFloatAt(std::size_t offset, float value)
{
    const std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + std::size_t(i)] = std::uint8_t(word >> (8 * i));
}

void StitchParams::ScaleLengths(double factor)
{
    // With factor 1.5 the default 15 at offset 90 becomes 22.5 and is stored as 23; results beyond
    // 16 bits are clamped.
    for (std::size_t offset : kScaledLengthOffsets)
        SetInt16At(offset, RoundToShort(Int16At(offset) * factor));
}

void StitchParams::RepairAfterReading()
{
    if (Int16At(kRepairedOffset) == 0)
        SetInt16At(kRepairedOffset, Int16At(kRepairSourceOffset));
}

} // namespace corvantia::kestrol
