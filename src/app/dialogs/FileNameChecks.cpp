/*
 * Checks and completes the paths picked in a file dialog, and works out the filter entry and
 * folder a dialog starts with. A filter text is parsed two ways: ParseFilter keeps the patterns
 * for ChoosePictureSave, while DefaultExtensionTable reduces the text to one extension per entry
 * for FileNameChecks. CheckFileName settles the extension first, because the tests on the disk
 * must see the completed path, and then applies those the flags ask for. The last folder is kept
 * in the settings profile.
 */
#include "app/dialogs/FileNameChecks.h"

#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <unistd.h>

namespace corvantia {

namespace {

constexpr std::string_view kLastOpenDir = "LastOpenDir";

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each byte passes through
    // unsigned char first.
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Formatted(int textId, const std::string& path)
{
    return FilledText(LookupText(textId), path);
}

std::string ExtensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/c" has its last dot at 2 and its last
    // slash at 4, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

} // namespace

// In "Bitmap|*.bmp;*.dib|" the bars stand at 6 and 18, which gives the description "Bitmap" and
// the patterns "*.bmp" and "*.dib". An entry without a bar or with an empty description ends the
// parsing, and the entries before it are kept.
std::vector<FilterEntry> ParseFilter(const std::string& filter)
{
    std::vector<FilterEntry> entries;
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar == at)
            break;
        // npos is the largest size_t, so the minimum turns a missing closing bar into the end of
        // the text.
        const std::size_t end = std::min(filter.find('|', bar + 1), filter.size());
        FilterEntry entry{filter.substr(at, bar - at), {}};
        const std::string patterns = filter.substr(bar + 1, end - bar - 1);
        for (std::size_t from = 0; from <= patterns.size();) {
            const std::size_t semicolon = std::min(patterns.find(';', from), patterns.size());
            if (semicolon > from)
                entry.patterns.push_back(patterns.substr(from, semicolon - from));
            from = semicolon + 1;
        }
        entries.push_back(std::move(entry));
        at = end + 1;
    }
    return entries;
}

// "JPEG|*.jpg;*.jpeg|All|*.*|" gives ".jpg;*.jpeg" in element 0 and empty elements 1 and 2.
std::vector<std::string> DefaultExtensionTable(const std::string& filter)
{
    std::vector<std::string> table;
    if (filter.empty())
        return table;
    table.emplace_back();
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar + 1 >= filter.size())
            break;
        const std::size_t dot = filter.find('.', bar + 1);
        if (dot == std::string::npos)
            break;
        // The element is added before the pattern is judged, so that positions in the table stay
        // equal to filter indexes even for entries left empty.
        table.emplace_back();
        const std::size_t stop = filter.find_first_of("|;*", dot + 1);
        const std::size_t end = stop == std::string::npos ? filter.size() : stop;
        table.back() = filter.substr(dot + 1, end - dot - 1);
        if (stop == std::string::npos)
            break;
        if (filter[stop] == '|') {
            at = stop + 1;
            continue;
        }
        table.back().clear();
        const std::size_t next = filter.find('|', stop);
        // Only a semicolon adds to element 0; a wildcard extension such as "*.*" leaves no trace
        // there.
        if (filter[stop] == ';')
            table[0] += filter.substr(dot, (next == std::string::npos ? filter.size() : next) - dot);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return table;
}

// The Prompts object is held by reference and must outlive this one. Index 0, set for an empty
// filter, means that no entry offers an extension to add.
FileNameChecks::FileNameChecks(const std::string& filter, unsigned flags, Prompts& prompts)
    : m_table(DefaultExtensionTable(filter)), m_ownChecks(flags & kOwnCheckFlags), m_prompts(prompts)
{
    m_filterIndex = filter.empty() ? 0 : 1;
}

bool FileNameChecks::CheckExtension(std::string& extension, std::string& path)
{
    const std::string current
        = m_filterIndex > 0 && m_filterIndex < static_cast<int>(m_table.size()) ? m_table[m_filterIndex] : "";
    // A name without an extension takes that of the filter entry in force; when that entry has no
    // single extension, the name is refused.
    if (extension.empty()) {
        if (current.empty()) {
            m_prompts.Tell(LookupText(IDS_INVALID_FILE_NAME), PromptIcon::None);
            return false;
        }
        m_defaultExtension = current;
        path += "." + current;
        extension = current;
        return true;
    }
    const std::string lower = Lower(extension);
    // Counts down to element 1, because element 0 is a joined list and not a single extension. An
    // empty table skips the loop.
    for (std::size_t i = m_table.size(); i-- > 1;)
        if (!m_table[i].empty() && Lower(m_table[i]) == lower)
            return true;
    if (!m_table.empty() && !m_table[0].empty()) {
        m_table[0] = Lower(m_table[0]);
        if (m_table[0].find(lower) != std::string::npos)
            return true;
    }
    m_prompts.Tell(LookupText(IDS_INVALID_FILE_TYPE), PromptIcon::None);
    return false;
}

bool FileNameChecks::CheckFileName(std::string& path)
{
    std::string extension = ExtensionOf(path);
    if (!CheckExtension(extension, path))
        return false;
    if (m_ownChecks == 0)
        return true;
    const std::size_t dot = path.rfind('.');
    if (const std::size_t blank = path.find(' ', dot); dot != std::string::npos && blank != std::string::npos)
        path.erase(blank);
    // With the error_code overload a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        if ((m_ownChecks & OFN_OVERWRITEPROMPT)
            && m_prompts.Ask({Formatted(IDS_FILE_REPLACE, path), PromptButtons::YesNo, PromptIcon::Question, 0, {}})
                == PromptAnswer::No)
            return false;
        if ((m_ownChecks & OFN_NOREADONLYRETURN) && ::access(path.c_str(), W_OK) != 0) {
            m_prompts.Tell(Formatted(IDS_FILE_ACCESS_DENIED, path), PromptIcon::None);
            return false;
        }
        return true;
    }
    if (m_ownChecks & OFN_FILEMUSTEXIST) {
        m_prompts.Tell(LookupText(IDS_FILE_DOES_NOT_EXIST), PromptIcon::None);
        return false;
    }
    return true;
}

bool FileNameChecks::CheckFileNames(std::vector<std::string>& paths)
{
    // Paths are changed in place, so those before a refused one keep the extensions they were
    // given.
    for (std::string& path : paths)
        if (!CheckFileName(path))
            return false;
    return true;
}

PictureSaveChoice ChoosePictureSave(const std::string& filter, const std::string& name, bool vector)
{
    const std::vector<FilterEntry> entries = ParseFilter(filter);
    // Returns the entry's position counted from 1, or 0 when no entry has exactly this pattern;
    // the callers raise 0 to the first entry.
    auto entryOf = [&](const std::string& extension) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (const std::string& pattern : entries[i].patterns)
                if (Lower(pattern) == "*." + extension)
                    return static_cast<int>(i) + 1;
        return 0;
    };
    if (vector)
        return {"emf", std::max(entryOf("emf"), 1)};
    const std::string extension = Lower(name.size() >= 3 ? name.substr(name.size() - 3) : name);
    // The empty test matters for an empty name, because the search would then be for a lone dot,
    // which ordinary patterns contain.
    if (filter.find("." + extension) == std::string::npos || extension.empty())
        return {"bmp", 1};
    PictureSaveChoice choice{extension, 1};
    for (const char* raster : {"bmp", "pcx", "jpg", "tif"})
        if (extension == raster)
            choice.filterIndex = std::max(entryOf(extension), 1);
    return choice;
}

std::string LastOpenFolder(const SettingsProfile& profile)
{
    return profile.GetString(ProfileSection::kFile, kLastOpenDir, "");
}

void StoreLastOpenFolder(SettingsProfile& profile, const std::string& path)
{
    // "/home/a/b.emf" stores "/home/a". A path without a slash, or directly in the root, leaves
    // the stored folder as it was.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        profile.WriteString(ProfileSection::kFile, kLastOpenDir, path.substr(0, slash));
}

} // namespace corvantia
