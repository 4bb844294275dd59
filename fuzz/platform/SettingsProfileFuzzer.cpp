// Any bytes as a settings file: the profile reads what it can, and what it writes reads back the same.
#include "platform/settings/SettingsProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using corvantia::SettingsProfile;
    SettingsProfile profile;
    profile.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = profile.ToText();
    SettingsProfile reread;
    reread.LoadText(written);
    if (reread.ToText() != written)
        std::abort();
    return 0;
}
