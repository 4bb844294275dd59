#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// Associates the design file types with the program for the user: a desktop entry that starts this program
/// with the file (a running program is handed the file) and the file types, in the user's XDG data folder.
/// Runs once: afterwards "Options"/"FileAssociation" is 1, and setting it back to 0 registers again at the next
/// start. False when the files could not be written.
bool RegisterFileAssociations(SettingsProfile& profile, const std::filesystem::path& program);

/// A stitch file type that the user may have the desktop open with the program.
struct AssociableType {
    const char* extension;
    const char* mimeType;
    /// What the options show for it ("(*.dst) Tajima File").
    const char* label;
};

/// The stitch file types of the options' associations page, in its order.
std::span<const AssociableType> AssociableTypes();

/// The desktop's default applications for the user, as "mimeapps.list" in the user's XDG configuration folder
/// keeps them: whether the program opens a file type, and making it do so or not.
class CDesktopDefaults {
public:
    CDesktopDefaults();

    /// Whether the program is the first default application of the MIME type.
    bool IsProgramDefault(const std::string& mimeType) const;
    /// Makes the program the default of the MIME type, or, with `set` false, removes it from the type's default
    /// applications; another program's default stays as it is.
    void SetProgramDefault(const std::string& mimeType, bool set);
    /// Writes the defaults back; false when the file could not be written.
    bool Save() const;

    static std::filesystem::path File();

private:
    std::vector<std::string> m_lines;
    bool m_changed = false;
};

} // namespace corvantia
