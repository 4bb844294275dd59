#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvantia {

/// The user's settings: named sections holding keyed values, kept as a text file. Section and key names are
/// compared without regard to the case of ASCII letters and keep the spelling they were first written with.
///
/// A profile with a file writes every change through to it at once, through a temporary file, so that a crash
/// never loses a setting that was reported as written and never leaves half a file. A profile without a file
/// lives in memory only. A file that cannot be read or understood leaves the profile empty, and every value then
/// takes its default.
class SettingsProfile {
public:
    /// A profile in memory only.
    SettingsProfile();

    /// The profile kept in the given file; reads it when it exists.
    explicit SettingsProfile(std::filesystem::path file);

    ~SettingsProfile();
    SettingsProfile(const SettingsProfile&) = delete;
    SettingsProfile& operator=(const SettingsProfile&) = delete;

    /// The file of the user's profile in the XDG config folder.
    static std::filesystem::path DefaultFile();

    /// The integer of a key; the default when the key is absent. A text value gives its leading integer.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    /// The text of a key; the default when the key is absent.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    /// The stored text of a key, or nothing when it is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    bool HasKey(std::string_view section, std::string_view key) const { return Find(section, key).has_value(); }

    /// Store a value; false when the file could not be written (the value is kept in memory all the same).
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

    /// Removes a key; false when the file could not be written. Removing an absent key changes nothing.
    bool RemoveKey(std::string_view section, std::string_view key);

    /// Holds the writes made during its life in memory and saves them together when it ends, for a caller that
    /// writes many settings at once; a failure of that save shows in LastError. Nests.
    class DeferredWrites {
    public:
        explicit DeferredWrites(SettingsProfile& profile);
        ~DeferredWrites();
        DeferredWrites(const DeferredWrites&) = delete;
        DeferredWrites& operator=(const DeferredWrites&) = delete;

    private:
        SettingsProfile& m_profile;
    };

    /// Replaces the contents with those of a profile text, as the file holds it.
    void LoadText(std::string_view text);

    /// The contents in the file's form.
    std::string ToText() const;

    const std::filesystem::path& File() const { return m_file; }

    /// What went wrong with the last read or write of the file; empty when it went well.
    std::string LastError() const;

private:
    struct Contents;
    bool Persist();

    std::filesystem::path m_file;
    std::unique_ptr<Contents> m_contents;
};

} // namespace corvantia
