/*
 * Converts shortcuts between a CAccelsOb and a 32-bit value, lists of such values and counted byte
 * arrays, and bytes and hexadecimal text. The steps chain: PackShortcut, EncodeValueArray and
 * BinaryValueText lead to text, and their counterparts lead back. DecodeValueArray and
 * BinaryValueBytes answer nothing for malformed input, while UnpackShortcut takes any value.
 */
#include "app/ui/ShortcutValues.h"

#include "app/ui/Accelerators.h"
#include "platform/io/ByteReader.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kLockedMark = 1;
constexpr std::uint32_t kUserMark = 2;
// Announces the long form, so 65534 values are the most that the short count can hold.
constexpr std::uint16_t kLongCount = 0xFFFF;
constexpr char kHexDigits[] = "0123456789abcdef";

void PutU16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    PutU16(bytes, static_cast<std::uint16_t>(value));
    PutU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

} // namespace

std::uint32_t PackShortcut(const CAccelsOb& accel)
{
    // Key 0x41 with flags 0x09 gives 0x01090041 when locked and 0x02090041 when the user's.
    return static_cast<std::uint32_t>(accel.m_wKey) | static_cast<std::uint32_t>(accel.m_cVirt) << 16
        | (accel.m_bLocked ? kLockedMark : kUserMark) << 24;
}

CAccelsOb UnpackShortcut(std::uint32_t value)
{
    // The casts cut out the fields; a top byte other than 1 reads as not locked.
    return CAccelsOb(
        static_cast<unsigned char>(value >> 16), static_cast<unsigned short>(value), (value >> 24) == kLockedMark);
}

std::vector<std::uint8_t> EncodeValueArray(const std::vector<std::uint32_t>& values)
{
    std::vector<std::uint8_t> bytes;
    if (values.size() < kLongCount) {
        PutU16(bytes, static_cast<std::uint16_t>(values.size()));
    } else {
        PutU16(bytes, kLongCount);
        PutU32(bytes, static_cast<std::uint32_t>(values.size()));
    }
    // A single value 5 comes out as 01 00 05 00 00 00.
    for (const std::uint32_t value : values)
        PutU32(bytes, value);
    return bytes;
}

std::optional<std::vector<std::uint32_t>> DecodeValueArray(std::span<const std::uint8_t> bytes)
{
    try {
        ByteReader reader(bytes);
        std::uint32_t count = reader.ReadU16LE();
        if (count == kLongCount)
            count = reader.ReadU32LE();
        // Checked before the vector is allocated, so a damaged count cannot claim more memory than
        // the bytes justify: count 3 with 11 bytes left fails, as 11 / 4 is 2.
        if (count > reader.Remaining() / sizeof(std::uint32_t))
            return std::nullopt;
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t& value : values)
            value = reader.ReadU32LE();
        // Bytes left over after the last value are ignored.
        return values;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

std::string BinaryValueText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

// Takes upper-case digits too, and an empty text gives an empty vector.
std::optional<std::vector<std::uint8_t>> BinaryValueBytes(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

} // namespace corvantia
