/*
 * Converts between bytes and Base64 text with small state machines that carry leftover bits from
 * one call to the next, so that input may be split anywhere. The encoder appends to the caller's
 * string and needs Finish to write its last bits; the decoder has no closing step. Base64Encode
 * and Base64Decode run them over one whole block.
 */
#include "archive/encoding/Base64.h"

#include <array>

namespace corvantia {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// 18 groups of 4 characters make 72, from 54 bytes.
constexpr int GroupsPerLine = 18;
constexpr std::string_view LineEnd = "\r\n";
constexpr int NotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& entry : table)
        entry = NotInAlphabet;
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> DecodeTable = MakeDecodeTable();

} // namespace

void CBase64Encoder::Encode(const void* bytes, std::size_t count, std::string& out)
{
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    out.reserve(out.size() + count * 4 / 3 + count / 54 * 2 + 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = in[i];
        // m_step counts the bytes taken into the current group, and m_carry holds their unwritten
        // bits, already shifted into place for the next character. "Man" (77, 97, 110) gives 19,
        // 16 | 6 = 22, 4 | 1 = 5 and 46, which is "TWFu".
        switch (m_step) {
        case 0:
            out += Alphabet[byte >> 2];
            m_carry = static_cast<std::uint8_t>((byte & 0x03) << 4);
            m_step = 1;
            break;
        case 1:
            out += Alphabet[m_carry | (byte >> 4)];
            m_carry = static_cast<std::uint8_t>((byte & 0x0F) << 2);
            m_step = 2;
            break;
        default:
            out += Alphabet[m_carry | (byte >> 6)];
            out += Alphabet[byte & 0x3F];
            m_step = 0;
            if (++m_groupsOnLine == GroupsPerLine) {
                out += LineEnd;
                m_groupsOnLine = 0;
            }
            break;
        }
    }
}

// A lone "M" leaves carry 16 and ends as "TQ==". The closing line end is added even straight after
// a full line, so 54 bytes end with two. The reset lets the encoder start a new text.
void CBase64Encoder::Finish(std::string& out)
{
    if (m_step == 1) {
        out += Alphabet[m_carry];
        out += "==";
    } else if (m_step == 2) {
        out += Alphabet[m_carry];
        out += '=';
    }
    out += LineEnd;
    m_step = 0;
    m_carry = 0;
    m_groupsOnLine = 0;
}

// m_written carries on across calls, so further pieces need the same buffer start, not an advanced
// pointer.
std::size_t CBase64Decoder::Decode(std::string_view text, std::uint8_t* buffer, std::size_t capacity)
{
    for (const char c : text) {
        const int value = DecodeTable[static_cast<unsigned char>(c)];
        // Skipped characters leave m_step alone, so a line break may fall inside a group.
        if (value == NotInAlphabet)
            continue;
        const auto bits = static_cast<std::uint8_t>(value);
        std::uint8_t complete = 0;
        bool hasByte = true;
        switch (m_step) {
        case 0:
            m_partial = static_cast<std::uint8_t>(bits << 2);
            hasByte = false;
            break;
        case 1:
            complete = static_cast<std::uint8_t>(m_partial | (bits >> 4));
            m_partial = static_cast<std::uint8_t>((bits & 0x0F) << 4);
            break;
        case 2:
            complete = static_cast<std::uint8_t>(m_partial | (bits >> 2));
            m_partial = static_cast<std::uint8_t>((bits & 0x03) << 6);
            break;
        default:
            complete = static_cast<std::uint8_t>(m_partial | bits);
            break;
        }
        m_step = (m_step + 1) % 4;
        if (hasByte) {
            if (m_written == capacity)
                return m_written;
            buffer[m_written++] = complete;
        }
    }
    return m_written;
}

std::string Base64Encode(const void* bytes, std::size_t count)
{
    std::string out;
    CBase64Encoder encoder;
    encoder.Encode(bytes, count, out);
    encoder.Finish(out);
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text)
{
    // Four characters give three bytes; the extra 3 covers the rounding, so Decode cannot run out
    // of room here.
    std::vector<std::uint8_t> out(text.size() * 3 / 4 + 3);
    CBase64Decoder decoder;
    out.resize(decoder.Decode(text, out.data(), out.size()));
    return out;
}

} // namespace corvantia
