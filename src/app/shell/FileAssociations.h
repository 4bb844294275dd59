#pragma once

#include <filesystem>

namespace corvantia {

class SettingsProfile;

/// Associates the design file types with the program for the user: a desktop entry that starts this program
/// with the file (a running program is handed the file) and the file types, in the user's XDG data folder.
/// Runs once: afterwards "Options"/"FileAssociation" is 1, and setting it back to 0 registers again at the next
/// start. False when the files could not be written.
bool RegisterFileAssociations(SettingsProfile& profile, const std::filesystem::path& program);

} // namespace corvantia
