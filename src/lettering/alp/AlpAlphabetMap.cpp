/*
 * Keeps one process-wide map from alphabet names to the files or memory blocks that hold them. A
 * fill gathers candidates from memory or from a folder, checks each header through AlpBytes and
 * stores the accepted ones; the lookups and the name walk then read only the map. Nothing is
 * locked, so a fill or a clear must not overlap with other use on another thread. Entries for
 * memory files keep the caller's pointer, not a copy of the bytes.
 */
#include "lettering/alp/AlpAlphabetMap.h"

#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace corvantia {

namespace {

constexpr std::size_t SignatureOffset = 0;
constexpr std::size_t SignatureLength = 20;
constexpr std::size_t NameOffset = 22;
constexpr std::size_t NameLength = 16;
constexpr std::size_t NumberOffset = 74;
// CAlpLetterReader::Open reads the same byte and the same two bits with constants of its own, so a
// change here must be made there too.
constexpr std::size_t FlagsOffset = 88;
constexpr std::uint8_t CompanionSetsBit = 0x80;
constexpr std::uint8_t FoldedCaseBit = 0x02;
// Must stay lower case, because the comparison lowers only the file name's characters.
constexpr std::string_view AlpExtension = "alp";

struct AlpMapState {
    std::map<std::string, AlpMapEntry> entries;
    bool filled = false;
    AlpTraceSink trace = nullptr;
};

AlpMapState& State()
{
    static AlpMapState state;
    return state;
}

void Trace(const std::string& line)
{
    if (AlpTraceSink sink = State().trace)
        sink(line);
}

// Does not look for a dot; AlpFilesIn adds that by requiring an extension of exactly four
// characters.
bool EndsWithAlpIgnoringCase(const std::string& name)
{
    if (name.size() < AlpExtension.size())
        return false;
    return std::equal(AlpExtension.begin(), AlpExtension.end(), name.end() - AlpExtension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

/// The number a file name carries: the text after its first character and before its last dot, read as a
/// decimal number as far as it goes (0 when it holds none).
int NumberInFileName(const std::string& fileName)
{
    // For "A12.ALP" the dot is at 3, so two characters from index 1 are taken and the result is
    // 12. In a name whose only dot comes first, dot - 1 wraps to npos and the whole rest is taken.
    const std::size_t dot = fileName.rfind('.');
    const std::string middle = fileName.size() > 1
        ? fileName.substr(1, dot == std::string::npos ? std::string::npos : dot - 1)
        : std::string();
    std::size_t i = 0;
    while (i < middle.size() && std::isspace(static_cast<unsigned char>(middle[i])))
        ++i;
    bool negative = false;
    if (i < middle.size() && (middle[i] == '+' || middle[i] == '-'))
        negative = middle[i++] == '-';
    long long value = 0;
    // The bound stops long digit runs before the 64-bit value can overflow.
    for (; i < middle.size() && std::isdigit(static_cast<unsigned char>(middle[i])) && value < (1LL << 40); ++i)
        value = value * 10 + (middle[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

std::string FileNameOf(const std::string& path)
{
    // Both separators count on every platform, as memory file names may use either.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

/// Reads one candidate's header into the map; false when it is no alphabet of the name it carries.
bool ExamineCandidate(const AlpBytes& bytes, const std::string& fileName, AlpMapEntry entry)
{
    // A file too short for the signature reads as zeros past its end, which cuts the text short
    // and fails this test.
    if (bytes.Text(SignatureOffset, SignatureLength) != AlpSignature)
        return false;
    std::string name = bytes.Text(NameOffset, NameLength);
    const int number = bytes.Little16(NumberOffset);
    if (NumberInFileName(fileName) != number)
        return false;
    // Tests a character only if the name reaches that far; a missing one counts as a failed test.
    const auto follows = [&](std::size_t i, auto test) { return i < name.size() && test(name[i]); };
    // A leading 1 or 2 marks a set name unless a quote or a blank follows. Such names are stored
    // unchanged, with both flags left false.
    const bool setName = !name.empty() && (name[0] == '1' || name[0] == '2')
        && follows(1, [](char c) { return c != '"' && c != ' '; });
    if (!setName) {
        // A leading 0 is dropped unless a blank follows, and a blank is appended to keep the
        // length: "0BLOCK" padded to 16 characters becomes "BLOCK" padded to 16.
        if (!name.empty() && name[0] == '0' && !follows(1, [](char c) { return c == ' '; }))
            name = name.substr(1) + " ";
        const std::uint8_t flags = bytes.At(FlagsOffset);
        entry.companionSets = (flags & CompanionSetsBit) != 0;
        entry.foldedCase = (flags & FoldedCaseBit) != 0;
    }
    // A name met twice keeps the later file.
    State().entries[name] = std::move(entry);
    return true;
}

std::vector<std::filesystem::path> AlpFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code overloads a missing or unreadable folder ends the loop instead of
    // throwing; files found so far are kept.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (const std::string extension = it->path().extension().string();
            extension.size() == AlpExtension.size() + 1 && EndsWithAlpIgnoringCase(extension))
            files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes which file wins when two carry the same name.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

AlpBytes AlpBytes::FromFile(const std::filesystem::path& path)
{
    AlpBytes bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return bytes;
    auto owned = std::make_shared<std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The view points into the vector's heap storage, which stays put when the shared pointer is
    // moved or the object copied.
    bytes.m_view = std::span<const std::uint8_t>(owned->data(), owned->size());
    bytes.m_owned = std::move(owned);
    return bytes;
}

std::string AlpBytes::Text(std::size_t offset, std::size_t count) const
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t c = At(offset + i);
        if (c == 0)
            break;
        text.push_back(static_cast<char>(c));
    }
    // Characters above 127 take two or three bytes in UTF-8, so a 16-character name can be longer
    // than 16 bytes.
    return Cp1252ToUtf8(text);
}

void FillAlpAlphabetMap(const std::filesystem::path* folder, std::span<const AlpMemoryFile> files)
{
    Trace("begin Fill alp alpha map");
    AlpMapState& state = State();
    if (state.filled)
        return;
    const bool hasFolder = folder && !folder->empty();
    // Returning before the map is marked as filled means that a call without any source does not
    // use up the one fill.
    if (!hasFolder && files.empty())
        return;
    state.filled = true;
    if (!files.empty()) {
        for (const AlpMemoryFile& file : files) {
            // Memory files are examined in the order given, and those without bytes are skipped.
            if (!file.data || !EndsWithAlpIgnoringCase(file.name))
                continue;
            AlpMapEntry entry;
            entry.path = file.name;
            entry.data = file.data;
            entry.size = file.size;
            Trace("Opened file: " + entry.path);
            ExamineCandidate(AlpBytes(file.data, file.size), FileNameOf(file.name), std::move(entry));
        }
    } else {
        for (const std::filesystem::path& path : AlpFilesIn(*folder)) {
            // The data pointer stays null here, which tells the letter reader to load the path
            // from disk.
            AlpMapEntry entry;
            entry.path = path.string();
            Trace("Opened file: " + entry.path);
            ExamineCandidate(AlpBytes::FromFile(path), path.filename().string(), std::move(entry));
        }
    }
    Trace("End Fill alpha map");
}

bool LookupAlpAlphabet(const std::string& name, AlpMapEntry& entry)
{
    const auto& entries = State().entries;
    // The match is exact, padding included: "BLOCK" without its blanks is not found.
    const auto found = entries.find(name);
    if (found == entries.end())
        return false;
    entry = found->second;
    return true;
}

std::string FindAlpAlphabetPath(std::string& name, bool fallBack)
{
    AlpMapEntry entry;
    if (LookupAlpAlphabet(name, entry))
        return entry.path;
    if (!fallBack)
        return {};
    // The caller's name changes even if the fallback turns out to be missing as well.
    name = AlpFallbackAlphabet;
    return LookupAlpAlphabet(name, entry) ? entry.path : std::string();
}

bool GetAlpAlphabetFlags(const std::string& name, bool& companionSets, bool& foldedCase)
{
    AlpMapEntry entry;
    if (!LookupAlpAlphabet(name, entry))
        return false;
    companionSets = entry.companionSets;
    foldedCase = entry.foldedCase;
    return true;
}

std::size_t GetFirstAlpAlphabet()
{
    return State().entries.empty() ? 0 : 1;
}

std::size_t GetNextAlpAlphabet(std::size_t position, std::string& name)
{
    const auto& entries = State().entries;
    // Positions count from 1. With two names, position 1 gives the first and returns 2, position 2
    // gives the second and returns 0. Clearing or filling the map in between changes what a
    // position refers to.
    if (position == 0 || position > entries.size()) {
        name.clear();
        return 0;
    }
    name = std::next(entries.begin(), static_cast<std::ptrdiff_t>(position - 1))->first;
    return position < entries.size() ? position + 1 : 0;
}

void ClearAlpAlphabetMap()
{
    // The trace sink is kept, so a later fill still reports to it.
    State().entries.clear();
    State().filled = false;
}

void SetAlpTraceSink(AlpTraceSink sink)
{
    State().trace = sink;
}

} // namespace corvantia
