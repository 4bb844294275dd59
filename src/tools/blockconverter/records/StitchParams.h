#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_STITCHPARAMS_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_STITCHPARAMS_H

#include <array>
#include <cstdint>

namespace corvantia::kestrol {

/// The stitch parameters of a block: 348 little-endian bytes, stored byte for byte in design files. The converter
/// reads and writes a few fields by name and carries the rest as they are.
class StitchParams {
public:
    static constexpr std::size_t kSize = 348;
    enum Kind : std::int16_t { kRunOrColumn = 1, kFill = 5, kSplitColumn = 8 };
    /// Option bit of a column made with short-stitch marks.
    static constexpr std::int16_t kShortStitchOption = 0x20;

    /// A new record with the converter's defaults.
    StitchParams();

    std::int16_t StitchKind() const { return Int16At(kStitchKindOffset); }
    void SetStitchKind(std::int16_t kind) { SetInt16At(kStitchKindOffset, kind); }
    float Spacing() const { return FloatAt(kSpacingOffset); }
    void SetSpacing(float spacing) { SetFloatAt(kSpacingOffset, spacing); }
    /// The stitch length of a run, or the row stitch length of a fill or column.
    float Length() const { return FloatAt(kLengthOffset); }
    void SetLength(float length) { SetFloatAt(kLengthOffset, length); }
    std::int16_t UnderlayFlags() const { return Int16At(kUnderlayOffset); }
    void SetUnderlayFlags(std::int16_t flags) { SetInt16At(kUnderlayOffset, flags); }
    std::int16_t Options() const { return Int16At(kOptionsOffset); }
    void SetOptions(std::int16_t options) { SetInt16At(kOptionsOffset, options); }

    /// Multiplies the two lengths that scale with a block by the factor, rounding halves away from zero.
    void ScaleLengths(double factor);
    /// A stored record with 0 at offset 152 takes the value at offset 24 there.
    void RepairAfterReading();

    std::int16_t Int16At(std::size_t offset) const;
    void SetInt16At(std::size_t offset, std::int16_t value);
    float FloatAt(std::size_t offset) const;
    void SetFloatAt(std::size_t offset, float value);

    std::array<std::uint8_t, kSize> bytes{};

private:
    static constexpr std::size_t kStitchKindOffset = 0;
    static constexpr std::size_t kSpacingOffset = 2;
    static constexpr std::size_t kLengthOffset = 14;
    static constexpr std::size_t kUnderlayOffset = 48;
    static constexpr std::size_t kOptionsOffset = 130;
};

} // namespace corvantia::kestrol

#endif
