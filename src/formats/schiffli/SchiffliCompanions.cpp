/*
 * Converts between the program's needle patterns and comment texts and the bytes of the two files
 * kept beside a machine file, and finds, reads and writes such files. For saving, the default
 * comment lines are built first, single comments are then put over them, and the result is joined
 * into bytes. For reading, the companion is found by name whatever its case and its lines are
 * turned back into UTF-8. Needle records are tied to the palette by their place alone, so encoder
 * and decoder must count empty records alike. The functions share constants but no state.
 */
#include "formats/schiffli/SchiffliCompanions.h"

#include "platform/files/FindIgnoringCase.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace corvantia::schiffli {
namespace {

// The count takes the first two bytes of a record and the bitmap the rest: 2 + 1008 / 8 = 128
// bytes, the record size.
constexpr std::size_t kCountSize = 2;
constexpr int kBitsPerByte = 8;
constexpr const char* kLineEnd = "\r\n";

/// The machine's own lines at the head of every comment file, from line 1.
constexpr std::array kFixedCommentLines{"IDS-8859-1", "Repetition start", "Repetition end", "Winding",
    "Embroidery program end", "Station", "Repeat", "Needle", "Design start", "Design end"};

/// Stands in the file for a character that its character set lacks.
constexpr char kMissingCharacter = '?';
// Code points up to this one have the same value in Latin-1, so such a unit can be stored as its
// byte unchanged.
constexpr char16_t kLastLatin1 = 0xFF;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

/// A comment's text as the file keeps it: Latin-1, one byte a character, at most the machine's 68 characters, and
/// on one line, a line break becoming a space.
std::string ToCommentCharacters(const std::string& text)
{
    const std::u16string units = Utf8ToUtf16Replacing(text);
    std::string characters;
    // The limit counts characters written, not units read, so a surrogate pair uses up one of the
    // 68 places. "\r\n" uses two, as each half becomes a space.
    for (std::size_t i = 0; i < units.size() && characters.size() < kMaxCommentText; ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n')
            characters += ' ';
        else if (unit <= kLastLatin1)
            characters += static_cast<char>(unit);
        else
            characters += kMissingCharacter;
        // The two halves of a character beyond the first plane stand for one character.
        if (IsHighSurrogate(unit) && i + 1 < units.size())
            ++i;
    }
    return characters;
}

std::string FromCommentCharacters(const std::string& characters)
{
    std::string text;
    // A Latin-1 byte is its own code point. The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    for (const char character : characters)
        AppendUtf8(text, static_cast<unsigned char>(character));
    return text;
}

} // namespace

std::vector<std::uint8_t> EncodeNeedlePatterns(const std::vector<const CNeedlePattern*>& palettePatterns)
{
    std::vector<std::uint8_t> bytes(kNeedleFileHeaderSize, 0);
    // Pattern numbers of the machine file are palette places, and record n is the pattern of place n: a colour
    // without a pattern keeps its place with an empty record while a later colour has one.
    const auto last = std::find_if(
        palettePatterns.rbegin(), palettePatterns.rend(), [](const CNeedlePattern* pattern) { return pattern; });
    // The base of a reverse iterator lies one past the element it found. For {A, null, B, null}
    // three records follow the header, 512 bytes in all; with no pattern at all this is begin()
    // and only the header is written.
    const auto end = last.base();
    for (auto entry = palettePatterns.begin(); entry != end; ++entry) {
        const CNeedlePattern* pattern = *entry;
        const std::size_t start = bytes.size();
        // The zero fill gives an entry without a pattern the length 0, which DecodeNeedlePatterns
        // takes as "no pattern here".
        bytes.resize(start + kNeedleRecordSize, 0);
        if (!pattern)
            continue;
        const int length = pattern->GetLength();
        // The count is stored high byte first: 300 becomes 0x01, 0x2C. It is the pattern's full
        // length even when the bitmap below stops at 1008 positions.
        bytes[start] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
        bytes[start + 1] = static_cast<std::uint8_t>(length & 0xFF);
        const int positions = std::min(length, kMaxNeedlePositions);
        for (int p = 0; p < positions; ++p) {
            // Bits fill each byte from the lowest up: position 10 is bit 2 of the second bitmap
            // byte.
            if (pattern->IsNeedleSet(p))
                bytes[start + kCountSize + p / kBitsPerByte] |= static_cast<std::uint8_t>(1u << (p % kBitsPerByte));
        }
    }
    return bytes;
}

std::vector<DecodedNeedlePattern> DecodeNeedlePatterns(const std::vector<std::uint8_t>& bytes)
{
    std::vector<DecodedNeedlePattern> patterns;
    int index = 0;
    // The index advances in the loop header, so records skipped as empty still count and later
    // patterns keep their palette place. The bound is tested for a whole record, which drops a
    // cut-off tail.
    for (std::size_t start = kNeedleFileHeaderSize; start + kNeedleRecordSize <= bytes.size();
         start += kNeedleRecordSize, ++index) {
        const int length = (bytes[start] << 8) | bytes[start + 1];
        if (length == 0)
            continue;
        DecodedNeedlePattern decoded;
        decoded.paletteIndex = index;
        decoded.pattern.SetLength(length);
        // Position 0 is cleared explicitly, so that it ends up set only when the record's first
        // bit is.
        decoded.pattern.SetNeedle(0, 0);
        const int positions = std::min(length, kMaxNeedlePositions);
        for (int p = 0; p < positions; ++p) {
            if (bytes[start + kCountSize + p / kBitsPerByte] & (1u << (p % kBitsPerByte)))
                decoded.pattern.SetNeedle(p, 1);
        }
        patterns.push_back(std::move(decoded));
    }
    return patterns;
}

std::vector<std::string> DefaultCommentLines()
{
    std::vector<std::string> lines(kFixedCommentLines.begin(), kFixedCommentLines.end());
    lines.resize(kCommentLineOffset, "Reserved by Belrod");
    lines.resize(kCommentLineCount, "Empty");
    return lines;
}

bool SetCommentText(std::vector<std::string>& lines, int number, const std::string& text)
{
    const int line = number + kCommentLineOffset;
    if (line < 1 || line > static_cast<int>(lines.size()))
        return false;
    lines[static_cast<std::size_t>(line - 1)] = ToCommentCharacters(text);
    return true;
}

std::filesystem::path CompanionPath(const std::filesystem::path& machineFile, const char* extension)
{
    std::filesystem::path companion = machineFile;
    companion.replace_extension(extension);
    return companion;
}

std::filesystem::path FindCompanion(const std::filesystem::path& machineFile, const char* extension)
{
    const std::filesystem::path companion = CompanionPath(machineFile, extension);
    std::error_code error;
    // With the error code given, a failed lookup counts as "not there" instead of throwing.
    if (std::filesystem::exists(companion, error))
        return companion;
    // A bare file name has an empty parent path, so the current folder is searched instead.
    const std::filesystem::path folder = companion.has_parent_path() ? companion.parent_path() : ".";
    // With no match the exact path is returned though nothing exists there, so the caller's own
    // open fails and can name it.
    return FindIgnoringCase(folder, companion.filename()).value_or(companion);
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    CReplacementFile file(path);
    if (!file.Open())
        return false;
    try {
        file.Write(bytes.data(), bytes.size());
    } catch (const CArchiveException&) {
        // Leaving here skips Commit, the step that ends a successful write. Other exception types
        // pass through to the caller.
        return false;
    }
    return file.Commit();
}

std::vector<std::uint8_t> CommentFileBytes(const std::vector<std::string>& lines)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        // The two characters are copied without the string's terminating null.
        bytes.insert(bytes.end(), kLineEnd, kLineEnd + 2);
    }
    return bytes;
}

std::optional<std::vector<std::string>> ReadCommentLines(const std::filesystem::path& commentFile)
{
    std::ifstream in(commentFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string text;
    while (lines.size() < static_cast<std::size_t>(kCommentLineCount) && std::getline(in, text)) {
        // Binary mode leaves the "\r" in place and getline takes only the "\n", so files with
        // either line end read the same.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back(FromCommentCharacters(text));
    }
    return lines;
}

std::optional<std::string> ReadCommentLine(const std::filesystem::path& commentFile, int line)
{
    // The file is read again on each call; for several lines, ReadCommentLines once is cheaper.
    const auto lines = ReadCommentLines(commentFile);
    if (!lines || line < 1 || line > static_cast<int>(lines->size()))
        return std::nullopt;
    return (*lines)[static_cast<std::size_t>(line - 1)];
}

bool IsValidName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // A name without a dot counts whole. The name is expected without its folder, whose characters
    // would count towards the 8.
    const std::size_t stemLength = dot == std::string::npos ? name.size() : dot;
    return stemLength <= 8;
}

} // namespace corvantia::schiffli
