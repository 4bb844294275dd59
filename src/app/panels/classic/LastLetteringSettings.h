#pragma once

#include <memory>

namespace corvantia {

class CPrjDefaults;
class SettingsProfile;

/// "Use Previous Settings" of the lettering page: whether it is on, and the lettering, column, lock stitch and fill
/// values of the lettering applied last, kept in the profile as an archived project defaults record.
bool UsesLastLetteringSettings(const SettingsProfile& profile);
bool SetUsesLastLetteringSettings(SettingsProfile& profile, bool on);

/// What the profile holds of the last lettering's settings.
struct StoredLetteringSettings {
    /// The profile keeps some.
    bool stored = false;
    /// The record read; null when none is stored or what is stored cannot be read.
    std::unique_ptr<CPrjDefaults> defaults;
};
StoredLetteringSettings ReadLastLetteringSettings(const SettingsProfile& profile);
/// False when the record cannot be archived or the profile not written.
bool WriteLastLetteringSettings(SettingsProfile& profile, const CPrjDefaults& defaults);

} // namespace corvantia
