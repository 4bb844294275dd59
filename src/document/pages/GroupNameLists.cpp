/*
 * Turns typed text and text files into name lists, renames entries when a lettering's text
 * changes, and saves and loads the names as XML. Writing and reading pass through the same
 * ExchangeGroupNamesParams under one root name, so both directions share one set of keys. Matching
 * and renaming work on the part of a name that the output mode shows, while the lists hold the
 * full names.
 */
#include "document/pages/GroupNameLists.h"

#include "archive/xml/XmlReadArchive.h"
#include "platform/serial/TextCodec.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/LetteringKeys.h"
#include "styles/LetteringParams.h"

#include <fstream>

namespace corvantia {

namespace {

// Both written and looked for, so changing it makes existing files unreadable.
constexpr const char* kGroupNamesRoot = "GroupNames";
constexpr const char* kBlanks = " \t";
constexpr char kComma = ',';
constexpr int kFirstWord = 1;
constexpr int kLastWord = 2;

// For " a b " the first non-blank is at 1 and the last at 3, giving the 3 characters "a b". Text
// of blanks alone returns early, as there is no position to count from.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// Where in a name the part that its output mode shows lies.
struct ShownPart {
    std::size_t start = 0;
    std::size_t length = std::string::npos;
};

// For "Ann Marie Smith" the first word is {0, 3} and the last starts at 10. Without a blank, or in
// another mode, the whole entry is the part. It must agree with CGroupNamesParams::GetName, by
// which RenameGroupName finds the entry.
ShownPart ShownPartOf(const std::string& entry, int mode)
{
    if (mode == kFirstWord) {
        if (const auto blank = entry.find(' '); blank != std::string::npos)
            return {0, blank};
    } else if (mode == kLastWord) {
        if (const auto blank = entry.rfind(' '); blank != std::string::npos)
            return {blank + 1, std::string::npos};
    }
    return {};
}

} // namespace

// "Ann, Bob,,Cy" gives "Ann", "Bob" and ",Cy": after Bob the rest begins with a comma, which ends
// the loop.
std::vector<std::string> SplitTypedNames(const std::string& text)
{
    std::vector<std::string> names;
    std::string rest = text;
    while (!rest.empty() && rest.front() != kComma) {
        const auto comma = rest.find(kComma);
        if (comma == std::string::npos)
            break;
        names.push_back(Trimmed(rest.substr(0, comma)));
        rest.erase(0, comma + 1);
    }
    // A comma at the very end leaves nothing here, so "Ann," yields one name.
    if (!rest.empty())
        names.push_back(Trimmed(rest));
    return names;
}

std::vector<std::string> SplitNameLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            line.push_back(c);
            continue;
        }
        // Skipping empty lines is what makes a carriage return and line feed pair count as one
        // break.
        if (!line.empty())
            lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is cleared before reuse.
        line.clear();
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::optional<std::string> ReadNamesText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes(kNamesTextBytes, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer makes the read fail at its end, so gcount and not the stream
    // state tells what arrived. An empty file gives empty text, not nullopt.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (const auto end = bytes.find('\0'); end != std::string::npos)
        bytes.resize(end);
    // Checked after the cut, so bytes behind a zero byte do not influence the choice of encoding.
    return IsWellFormedUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

int MatchingSelectedName(const CGroupNamesParams& names, const std::string& text)
{
    for (std::size_t i = 0; i < names.SelectedNames.size(); ++i)
        if (CGroupNamesParams::GetName(names.SelectedNames[i], names.NameOutputMode) == text)
            return static_cast<int>(i);
    return -1;
}

bool RenameGroupName(CGroupNamesParams& names, const std::string& before, const std::string& after)
{
    const int found = MatchingSelectedName(names, before);
    if (found < 0)
        return false;
    std::string& entry = names.SelectedNames[static_cast<std::size_t>(found)];
    // Copied before the replacement, because entry refers into the list and the available names
    // are compared with the full old name. With first words shown, Ann to Eve turns "Ann Smith"
    // into "Eve Smith" in both lists.
    const std::string old = entry;
    const ShownPart part = ShownPartOf(entry, names.NameOutputMode);
    entry.replace(part.start, part.length, after);
    for (std::string& available : names.AvailableNames)
        if (available == old) {
            available = entry;
            break;
        }
    return true;
}

bool WriteGroupNamesFile(const std::filesystem::path& path, const CGroupNamesParams& names)
{
    // The exchange takes a modifiable object for writing as well as reading, so the constant
    // argument is copied.
    CGroupNamesParams copy = names;
    return WriteKeyedDocument(path, kGroupNamesRoot, [&copy](CXArchive& archive) {
        CPropManager writer;
        writer.SetArchive(&archive);
        ExchangeGroupNamesParams(copy, writer);
        writer.SetArchive(nullptr);
    });
}

bool ReadGroupNamesFile(const std::filesystem::path& path, CGroupNamesParams& names)
{
    const std::optional<std::string> bytes = ReadWholeFile(path);
    return bytes && ReadGroupNamesBytes(*bytes, names);
}

bool ReadGroupNamesBytes(std::string_view bytes, CGroupNamesParams& names)
{
    if (bytes.empty())
        return false;
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(kGroupNamesRoot))
        return false;
    // The exchange fills a copy that starts from the present names; the early returns above leave
    // the caller's object untouched.
    CGroupNamesParams read = names;
    CPropManager reader;
    reader.SetArchive(&xml);
    reader.SetDefining(false);
    reader.SetKeyFilterMode(kKeyFilterAll);
    ExchangeGroupNamesParams(read, reader);
    reader.SetArchive(nullptr);
    xml.ObjectEnd();
    names = std::move(read);
    return true;
}

} // namespace corvantia
