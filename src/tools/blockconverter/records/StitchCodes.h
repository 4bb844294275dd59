#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_STITCHCODES_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_STITCHCODES_H

/* The one-byte codes that say what the machine does at a stitch of a design. */

#include <cstdint>

namespace corvantia::kestrol {

inline constexpr std::uint8_t kStitchCode = 0;
inline constexpr std::uint8_t kJumpCode = 1;
/// A colour change, where the design says so (`Code8IsColourChange`).
inline constexpr std::uint8_t kColourChangeCode = 8;
/// A stitch and a jump whose move does not fit the one-byte form of a stitch file.
inline constexpr std::uint8_t kLongStitchCode = 125;
inline constexpr std::uint8_t kLongJumpCode = 126;
/// The function that the design summary counts.
inline constexpr std::uint8_t kCountedFunctionCode = 53;
inline constexpr int kNeedleCount = 20;

inline constexpr bool IsStitchCode(int code)
{
    return code == kStitchCode || code == kLongStitchCode;
}

inline constexpr bool IsJumpCode(int code)
{
    return code == kJumpCode || code == kLongJumpCode;
}

/// 1 for the codes of needles 1 to 20 (9-19, 25-27, 45-50).
int IsNeedleCode(int code);
/// The needle 1-20 of a needle code; 1 for any other code.
int NeedleOfCode(int code);
/// The code of needle 1-20; 9 (needle 1) for any other number.
int CodeOfNeedle(int needle);
/// 1 for the machine functions other than needles, colour changes and the counted function.
int IsOtherFunctionCode(int code);

} // namespace corvantia::kestrol

#endif
