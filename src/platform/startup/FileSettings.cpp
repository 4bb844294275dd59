/*
 * Reads and writes a FileSetting through the profile, fixing the section to "File" so that callers
 * pass only the setting, which carries its key and default.
 */
#include "platform/startup/FileSettings.h"

#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {

int ReadFileSetting(const SettingsProfile& profile, const FileSetting& setting)
{
    return profile.GetInt(ProfileSection::kFile, setting.key, setting.defaultValue);
}

void WriteFileSetting(SettingsProfile& profile, const FileSetting& setting, int value)
{
    profile.WriteInt(ProfileSection::kFile, setting.key, value);
}

} // namespace corvantia
