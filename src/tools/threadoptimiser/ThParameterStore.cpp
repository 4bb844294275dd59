/*
 * Moves the optimiser's parameters between m_params and the settings profile of the current host.
 * Two tables pair a settings key with the field it fills, and loading, saving and the check for a
 * stored section all walk these tables, so a parameter added to one is handled in all three
 * places.
 */
#include "tools/threadoptimiser/ThOptimizer.h"

#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <array>
#include <optional>
#include <string>

namespace corvantia::thopti {

namespace {

/// The settings section of the optimiser's parameters.
constexpr const char* kSection = "TH-Optimizer";

struct NumberValue {
    const char* key;
    std::int32_t ThOptiParams::*field;
};
struct FlagValue {
    const char* key;
    std::uint8_t ThOptiParams::*field;
};

// Stored settings are found by these exact texts, so a changed spelling leaves values saved under
// the old one unread.
constexpr std::array<NumberValue, 5> kNumbers = {{
    {"Optimization enable range", &ThOptiParams::enableRange},
    {"Range of optimation", &ThOptiParams::range},
    {"TH-Value", &ThOptiParams::thValue},
    {"PS-Value", &ThOptiParams::psValue},
    {"Stitch type", &ThOptiParams::stitchType},
}};
constexpr std::array<FlagValue, 4> kFlags = {{
    {"Enable TH-Value", &ThOptiParams::enableTh},
    {"Enable PS-Value", &ThOptiParams::enablePs},
    {"Enable Stitch type", &ThOptiParams::enableStitchType},
    {"Enable Pragma", &ThOptiParams::enablePragma},
}};

// One listed key is enough for the section to count as present; a section that holds only other
// keys counts as absent.
bool HasSection(const SettingsProfile& profile)
{
    for (const NumberValue& value : kNumbers)
        if (profile.HasKey(kSection, value.key))
            return true;
    for (const FlagValue& value : kFlags)
        if (profile.HasKey(kSection, value.key))
            return true;
    return false;
}

} // namespace

void CThOptimizer::LoadParameters()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    // Without the section the defaults stay; with it, a flag it lacks is off.
    if (!HasSection(profile))
        return;
    // The current value is the fallback, so a missing number keeps what m_params already held.
    for (const NumberValue& value : kNumbers)
        m_params.*value.field = profile.GetInt(kSection, value.key, m_params.*value.field);
    for (const FlagValue& value : kFlags)
        m_params.*value.field = profile.GetInt(kSection, value.key, 0) != 0 ? 1 : 0;
}

void CThOptimizer::SaveParameters() const
{
    SettingsProfile& profile = CurrentHost().Profile();
    // The named object lives to the end of the function and so spans both loops; an unnamed one
    // would be gone before the first write.
    const SettingsProfile::DeferredWrites together(profile);
    for (const NumberValue& value : kNumbers)
        profile.WriteInt(kSection, value.key, m_params.*value.field);
    for (const FlagValue& value : kFlags)
        profile.WriteInt(kSection, value.key, m_params.*value.field ? 1 : 0);
}

} // namespace corvantia::thopti
