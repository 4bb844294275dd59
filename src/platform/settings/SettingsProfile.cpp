/*
 * Keeps settings in memory as ordered sections and entries, with hash maps from case-folded names
 * to positions, and converts them to and from an escaped line-based text. The constructor reads
 * the file through Parse; each write changes the contents and then calls Persist, which saves the
 * whole text or, while a DeferredWrites lives, only marks a save as due. One mutex guards the
 * contents. The methods of Contents do not lock, so their callers must, and Persist takes the lock
 * itself, so it must be called with the lock released.
 */
#include "platform/settings/SettingsProfile.h"

#include "platform/files/UserFolders.h"
#include "platform/numbers/NumberText.h"

#include <fstream>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace corvantia {

namespace {

constexpr const char* kProfileFileName = "settings.ini";
// Begins with '#', so Parse skips it when the file is read back.
constexpr const char* kFileHeading = "# Corvantia settings\n";
// 16 MiB, or 16,777,216 bytes; the constructor checks it before allocating a buffer of the file's
// size.
constexpr std::uintmax_t kLargestProfileFile = 16u << 20;

// Makes the lookup form of a name: "Frame" and "FRAME" both give "frame". Only A to Z change,
// whatever the locale, so bytes of non-ASCII letters must match exactly.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Names and values are written with backslash escapes, so that any text survives a round trip through the
// line-based file: a line break, the separators and the backslash itself.
std::string Escaped(std::string_view text, bool isName)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '=':
            // Only a name needs this: the first unescaped '=' ends a key, while a value runs to
            // the end of its line. The key "a=b" is written as "a\=b", the value "a=b" as it
            // stands.
            out += isName ? "\\=" : "=";
            break;
        case ']':
            out += isName ? "\\]" : "]";
            break;
        default:
            out += c;
        }
    }
    // Parse judges a line by its first character before it undoes escapes. Without the backslash a
    // key such as "#1" would come back as a comment and be lost; written as "\#1" it reads back as
    // "#1".
    if (isName && !out.empty() && (out.front() == '[' || out.front() == '#' || out.front() == ';'))
        out.insert(out.begin(), '\\');
    return out;
}

char Unescaped(char c)
{
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    default:
        return c;
    }
}

/// Reads escaped text up to an unescaped stop character; returns where the stop was found, or npos.
std::size_t ReadEscaped(std::string_view line, std::size_t from, char stop, std::string& out)
{
    for (std::size_t i = from; i < line.size(); ++i) {
        // An escaped character is taken here, before the test for the stop, so it can never end
        // the text. A lone backslash at the end of the line has nothing to escape and is kept as
        // it is.
        if (line[i] == '\\' && i + 1 < line.size()) {
            out += Unescaped(line[++i]);
            continue;
        }
        if (line[i] == stop)
            return i;
        out += line[i];
    }
    return std::string_view::npos;
}

} // namespace

// The data behind a profile and its lock. The maps hold positions in the vectors, not pointers, so
// they stay right when a vector grows; the vectors keep the order in which names were first added,
// which is the order in the file.
struct SettingsProfile::Contents {
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> byKey;
    };

    mutable std::mutex mutex;
    // The number of living DeferredWrites; Persist writes the file only while it is 0.
    int deferred = 0;
    // Set when Persist was asked to save during a deferral, so that a deferral without changes
    // leaves the file alone.
    bool pending = false;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> bySection;
    std::string lastError;

    // The pointer leads into the entries and holds only until the next change, so it must be used
    // under the same lock.
    const Entry* Find(std::string_view section, std::string_view key) const
    {
        const auto s = bySection.find(Folded(section));
        if (s == bySection.end())
            return nullptr;
        const Section& found = sections[s->second];
        const auto e = found.byKey.find(Folded(key));
        return e == found.byKey.end() ? nullptr : &found.entries[e->second];
    }

    Section& SectionNamed(std::string_view name)
    {
        // The size before the push is the position the new section will take. A name already known
        // keeps its old position, and the offered one is dropped.
        const auto [where, added] = bySection.try_emplace(Folded(name), sections.size());
        if (added)
            sections.push_back(Section{std::string(name), {}, {}});
        return sections[where->second];
    }

    void Set(std::string_view section, std::string_view key, std::string_view value)
    {
        Section& target = SectionNamed(section);
        const auto [where, added] = target.byKey.try_emplace(Folded(key), target.entries.size());
        // An existing entry takes the new value but keeps its place and the spelling of its key.
        if (added)
            target.entries.push_back(Entry{std::string(key), std::string(value)});
        else
            target.entries[where->second].value = value;
    }

    bool Remove(std::string_view section, std::string_view key)
    {
        const auto s = bySection.find(Folded(section));
        if (s == bySection.end())
            return false;
        Section& found = sections[s->second];
        const auto e = found.byKey.find(Folded(key));
        if (e == found.byKey.end())
            return false;
        found.entries.erase(found.entries.begin() + static_cast<std::ptrdiff_t>(e->second));
        // Erasing moves each later entry down by one, so the positions are built anew: with three
        // entries, removing position 0 turns 1 and 2 into 0 and 1. The section stays even when it
        // becomes empty, which keeps the positions in bySection valid.
        found.byKey.clear();
        for (std::size_t i = 0; i < found.entries.size(); ++i)
            found.byKey.emplace(Folded(found.entries[i].key), i);
        return true;
    }

    void Clear()
    {
        sections.clear();
        bySection.clear();
    }

    void Parse(std::string_view text)
    {
        Clear();
        std::string section;
        bool inSection = false;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            // Accepts files with CR LF line ends. A carriage return that belongs to a value is
            // written as "\r" in two characters and so is not cut off here.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty() || line.front() == '#' || line.front() == ';')
                continue;
            if (line.front() == '[') {
                std::string name;
                // A heading without its closing ']' turns inSection off, and the settings below it
                // are skipped until the next complete heading instead of landing in the previous
                // section.
                inSection = ReadEscaped(line, 1, ']', name) != std::string_view::npos;
                section = std::move(name);
                continue;
            }
            std::string key;
            const std::size_t equals = ReadEscaped(line, 0, '=', key);
            if (!inSection || equals == std::string_view::npos)
                continue; // not a setting: ignored rather than guessed at
            std::string value;
            // A line holds no '\n', so this reads to its end, undoing the escapes.
            ReadEscaped(line, equals + 1, '\n', value);
            // Sections come into being here, with their first setting, so a heading with none
            // under it is not kept. Sections of the same name merge, and for a repeated key the
            // last value wins.
            Set(section, key, value);
        }
    }

    // Writes the form that Parse reads. Comments of a file that was read are not kept, as Parse
    // drops them.
    std::string Text() const
    {
        std::string out = kFileHeading;
        for (const Section& section : sections) {
            out += '[' + Escaped(section.name, true) + "]\n";
            for (const Entry& entry : section.entries)
                out += Escaped(entry.key, true) + '=' + Escaped(entry.value, false) + '\n';
            out += '\n';
        }
        return out;
    }
};

SettingsProfile::SettingsProfile() : m_contents(std::make_unique<Contents>())
{
}

SettingsProfile::SettingsProfile(std::filesystem::path file)
    : m_file(std::move(file)), m_contents(std::make_unique<Contents>())
{
    std::error_code error;
    // A file that does not exist is no error: the profile starts empty and lastError stays empty.
    if (!std::filesystem::exists(m_file, error))
        return;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    if (error || size > kLargestProfileFile) {
        m_contents->lastError = "the settings file " + m_file.string() + " cannot be read or is too large";
        return;
    }
    // Binary mode keeps the bytes read equal to the size measured above.
    std::ifstream in(m_file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        m_contents->lastError = "the settings file " + m_file.string() + " cannot be read";
        return;
    }
    m_contents->Parse(text);
}

// Defined here because unique_ptr needs the complete type of Contents to delete it, and the header
// only declares it.
SettingsProfile::~SettingsProfile() = default;

std::filesystem::path SettingsProfile::DefaultFile()
{
    return UserConfigFolder() / kProfileFileName;
}

std::optional<std::string> SettingsProfile::Find(std::string_view section, std::string_view key) const
{
    std::lock_guard lock(m_contents->mutex);
    const Contents::Entry* entry = m_contents->Find(section, key);
    if (!entry)
        return std::nullopt;
    // The value is copied out while the lock is still held, so the caller's text does not depend
    // on later writes.
    return entry->value;
}

int SettingsProfile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Find(section, key);
    return value ? LeadingInteger(*value) : defaultValue;
}

std::string SettingsProfile::GetString(
    std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return Find(section, key).value_or(std::string(defaultValue));
}

bool SettingsProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool SettingsProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    {
        // The inner block releases the lock before Persist takes it again; std::mutex is not
        // recursive. If another thread writes in between, its value is simply saved too.
        std::lock_guard lock(m_contents->mutex);
        m_contents->Set(section, key, value);
    }
    return Persist();
}

bool SettingsProfile::RemoveKey(std::string_view section, std::string_view key)
{
    {
        std::lock_guard lock(m_contents->mutex);
        // Nothing changed, so the file is not written.
        if (!m_contents->Remove(section, key))
            return true;
    }
    return Persist();
}

void SettingsProfile::LoadText(std::string_view text)
{
    // Changes memory only; the new contents reach the file with the next save.
    std::lock_guard lock(m_contents->mutex);
    m_contents->Parse(text);
}

std::string SettingsProfile::ToText() const
{
    std::lock_guard lock(m_contents->mutex);
    return m_contents->Text();
}

std::string SettingsProfile::LastError() const
{
    std::lock_guard lock(m_contents->mutex);
    return m_contents->lastError;
}

SettingsProfile::DeferredWrites::DeferredWrites(SettingsProfile& profile) : m_profile(profile)
{
    std::lock_guard lock(m_profile.m_contents->mutex);
    ++m_profile.m_contents->deferred;
}

SettingsProfile::DeferredWrites::~DeferredWrites()
{
    bool save = false;
    {
        std::lock_guard lock(m_profile.m_contents->mutex);
        // Only the end of the outermost deferral saves: with two nested, the inner one takes the
        // count from 2 to 1 and the outer one from 1 to 0.
        save = --m_profile.m_contents->deferred == 0 && m_profile.m_contents->pending;
    }
    if (save)
        m_profile.Persist();
}

bool SettingsProfile::Persist()
{
    if (m_file.empty())
        return true;
    // Held through the write, so that saves from two threads follow one another and each writes
    // the contents as they then stand.
    std::lock_guard lock(m_contents->mutex);
    if (m_contents->deferred > 0) {
        // Reports success without having written; the outcome of the later save is found in
        // lastError.
        m_contents->pending = true;
        return true;
    }
    m_contents->pending = false;
    // An empty result means success, so a good save also clears an earlier error.
    m_contents->lastError = WriteFileAtomically(m_file, m_contents->Text());
    return m_contents->lastError.empty();
}

} // namespace corvantia
