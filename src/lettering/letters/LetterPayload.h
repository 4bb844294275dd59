#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace corvantia {

class CLetterSave;
class CPrjDefaults;

/// The bytes of one stored letter: "LTR1", the length of the letter's keyed XML, its CRC-32 and the length of
/// the compressed XML, then the XML deflated with zlib framing. The XML holds "Project" and in it "Letter".
bool IsLetterPayload(std::span<const std::uint8_t> bytes);

/// The payload of the letter, its objects written with the defaults as archive context; empty when the letter
/// gives no XML or it cannot be compressed.
std::vector<std::uint8_t> WriteLetterPayload(CLetterSave& letter, const CPrjDefaults* defaults);

/// Reads a payload into the letter; false when the bytes are no payload. A payload whose XML cannot be inflated or
/// lacks its elements reads as an empty letter.
bool ReadLetterPayload(std::span<const std::uint8_t> bytes, CLetterSave& letter, const CPrjDefaults* defaults);

} // namespace corvantia
