#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CAccelsOb;

/// A key binding packed into 32 bits, as the profile keeps the user's shortcuts: the key in bits 0-15, the
/// virtual-key flags in bits 16-23, and 1 (locked) or 2 (the user's) in bits 24-31.
std::uint32_t PackShortcut(const CAccelsOb& accel);
CAccelsOb UnpackShortcut(std::uint32_t value);

/// An array of 32-bit values in the class archive's form: a 16-bit count (0xFFFF and a 32-bit count when it is
/// that large), then the values, low byte first.
std::vector<std::uint8_t> EncodeValueArray(const std::vector<std::uint32_t>& values);
/// Nothing for bytes that end before the array does.
std::optional<std::vector<std::uint32_t>> DecodeValueArray(std::span<const std::uint8_t> bytes);

/// A binary profile value as text: two lower-case hexadecimal digits a byte.
std::string BinaryValueText(std::span<const std::uint8_t> bytes);
/// Nothing for a text that is not such digits.
std::optional<std::vector<std::uint8_t>> BinaryValueBytes(std::string_view text);

} // namespace corvantia
