#pragma once

#include <string>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// The recent-file list in the settings section "Recent File List", newest first, at most eight entries.
class RecentFiles {
public:
    explicit RecentFiles(SettingsProfile& profile) : m_profile(profile) { }

    std::vector<std::string> Entries() const;

    /// Puts a path at the top; an entry of the same path moves there.
    void Add(const std::string& path);

private:
    void Store(const std::vector<std::string>& entries);

    SettingsProfile& m_profile;
};

} // namespace corvantia
