/*
 * Keeps the recent-file list in the settings profile, with no copy in memory: Add reads the list,
 * changes it and writes it back whole.
 */
#include "app/shell/RecentFiles.h"

#include "app/frame/Commands.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr std::string_view kSection = "Recent File List";

// Keys count from one: index 0 is "File1".
std::string KeyOf(int index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

// Empty slots are skipped, so a gap closes at the next Add.
std::vector<std::string> RecentFiles::Entries() const
{
    std::vector<std::string> entries;
    for (int i = 0; i < kRecentFileCount; ++i)
        if (std::string path = m_profile.GetString(kSection, KeyOf(i), ""); !path.empty())
            entries.push_back(std::move(path));
    return entries;
}

void RecentFiles::Add(const std::string& path)
{
    std::vector<std::string> entries = Entries();
    // Paths match by exact text, so spellings that differ in case stay separate entries.
    entries.erase(std::remove(entries.begin(), entries.end(), path), entries.end());
    entries.insert(entries.begin(), path);
    if (entries.size() > static_cast<std::size_t>(kRecentFileCount))
        entries.resize(kRecentFileCount);
    Store(entries);
}

void RecentFiles::Store(const std::vector<std::string>& entries)
{
    SettingsProfile::DeferredWrites writes(m_profile);
    // Slots past the end are written empty, or old paths would reappear.
    for (int i = 0; i < kRecentFileCount; ++i)
        m_profile.WriteString(kSection, KeyOf(i), i < static_cast<int>(entries.size()) ? entries[i] : "");
}

} // namespace corvantia
