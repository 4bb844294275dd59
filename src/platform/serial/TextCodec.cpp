/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. The UTF-8 readers share one strict
 * sequence decoder and differ in what they do when it reports length 0: stop, replace one byte and
 * go on, or answer false. Writing UTF-8 goes through a single encoder that takes a code point as
 * given, surrogate values included. Repairing text and converting to Windows-1252 both pass
 * through UTF-16, so they inherit the replacing behaviour. No state is kept between calls.
 */
#include "platform/serial/TextCodec.h"

#include <cstring>

#include <array>

namespace corvantia {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Bytes 0x80 to 0x9F of Windows-1252; 0 where the code page leaves a byte undefined (kept as the C1 control).
constexpr std::array<char16_t, 32> Cp1252High{0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

/// The number of trailing bytes after a lead byte, or -1 for a byte that cannot lead a sequence.
int TrailingBytes(unsigned char lead)
{
    if (lead < 0x80)
        return 0;
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 or 0xC1 could only begin an overlong
    // form of an ASCII character.
    if (lead < 0xC2)
        return -1;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead <= 0xF4)
        return 3;
    return -1;
}

/// Whether the first trailing byte is allowed after this lead byte (excludes overlong forms and out-of-range values).
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    // After 0xE0 a lower second byte would encode a value below 0x800, and after 0xF0 one below
    // 0x10000. After 0xED a higher one would give a surrogate, and after 0xF4 a value above
    // U+10FFFF.
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return second >= 0x80 && second <= 0xBF;
    }
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each trailing byte six more: U+00E9 gives 0xC0 |
        // 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view text, bool* complete)
{
    std::string out;
    out.reserve(text.size());
    if (complete)
        *complete = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit)) {
            if (i + 1 == text.size()) {
                if (complete)
                    *complete = false;
                break;
            }
            const char32_t next = text[i + 1];
            if (IsLowSurrogate(next)) {
                // Each half carries ten bits above the 0x10000 offset: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = U+1F600. The extra step skips the low half; when the next unit
                // is no low surrogate, it stays for the next round.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}

namespace {

/// Decodes the sequence that starts at `at`: its length in bytes, or 0 when it is malformed or cut off. A decoded
/// surrogate value or a value above U+10FFFF comes back as U+FFFD.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int trailing = TrailingBytes(lead);
    // The last trailing byte must lie inside the text: a three-byte sequence at 3 in a text of 5
    // bytes needs index 5 and is cut off.
    if (trailing < 0 || at + static_cast<std::size_t>(trailing) >= text.size())
        return 0;
    // The mask strips the length marker from the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // trailing bytes. For E2 82 AC the value runs 0x2, 0x82, 0x20AC.
    cp = trailing == 0 ? lead : lead & (0x3F >> trailing);
    for (int k = 1; k <= trailing; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        const bool fits = k == 1 ? SecondByteFits(lead, byte) : (byte >= 0x80 && byte <= 0xBF);
        if (!fits)
            return 0;
        cp = (cp << 6) | (byte & 0x3F);
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > LastCodePoint)
        cp = ReplacementCharacter;
    return static_cast<std::size_t>(trailing) + 1;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

std::u16string DecodeUtf8Text(std::string_view text, bool replaceMalformed)
{
    std::u16string out;
    // No sequence yields more UTF-16 units than it has bytes, so this reservation is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, i, cp);
        if (length == 0 && !replaceMalformed)
            break;
        AppendUtf16(out, length == 0 ? ReplacementCharacter : cp);
        // Only one byte is passed over after a failure, so good text right behind it survives: E2
        // 82 41 becomes two U+FFFD and then "A". It also keeps the loop advancing, as a length of
        // 0 would not.
        i += length == 0 ? 1 : length;
    }
    return out;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    return DecodeUtf8Text(text, false);
}

std::u16string Utf8ToUtf16Replacing(std::string_view text)
{
    return DecodeUtf8Text(text, true);
}

bool IsWellFormedUtf8(std::string_view text)
{
    char32_t cp = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII, most of any text, needs no decoding: eight bytes at a time where it can.
        constexpr std::uint64_t HighBits = 0x8080808080808080ull;
        std::uint64_t word = 0;
        // The copy allows any alignment and needs eight whole bytes, so a shorter tail is checked
        // byte by byte. A word with any high bit set falls through, and its leading ASCII is
        // stepped over singly until the decoder meets the first other byte.
        if (i + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & HighBits) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = DecodeUtf8(text, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string WellFormedUtf8(std::string_view text)
{
    return IsWellFormedUtf8(text) ? std::string(text) : Utf16ToUtf8(Utf8ToUtf16Replacing(text));
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t cp = byte;
        // Byte 0x80 maps to U+20AC, while 0x81 has no table entry and stays U+0081. From 0xA0 on,
        // the byte value is already the code point.
        if (byte >= 0x80 && byte < 0xA0 && Cp1252High[byte - 0x80] != 0)
            cp = Cp1252High[byte - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : Utf8ToUtf16Replacing(text)) {
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        char byte = '?';
        // The table is searched backwards from character to byte: U+2013 stands at index 22 and
        // gives 0x96. Without a match the "?" set above remains.
        for (std::size_t i = 0; i < Cp1252High.size(); ++i)
            if (Cp1252High[i] != 0 && Cp1252High[i] == unit)
                byte = static_cast<char>(0x80 + i);
        out.push_back(byte);
    }
    return out;
}

} // namespace corvantia
