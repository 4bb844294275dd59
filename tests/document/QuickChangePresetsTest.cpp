#include "document/pages/QuickChangePresets.h"

#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// The densities are kept in the settings as text; a German user's presets must come back as they were set.
TEST(QuickChangePresets, DensitiesKeptUnderACommaDecimalLocaleComeBackAsTheyWereSet)
{
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    SettingsProfile& profile = CurrentHost().Profile();
    CPrjDefaults defaults;
    defaults.StitchParams.m_dDensity = 3.8;
    CQuickChangePresets presets;
    presets.Load(profile, defaults);
    presets.StepDensity(0, true);
    EXPECT_EQ(presets.densityTexts[0], "3.9");
    presets.Store(profile);
    EXPECT_EQ(profile.GetString(ProfileSection::kDefaults, "strDensity2", ""), "3.8");

    CQuickChangePresets again;
    again.Load(profile, defaults);
    EXPECT_DOUBLE_EQ(again.densities[0], 3.9);
    EXPECT_DOUBLE_EQ(again.densities[1], 3.8);

    // A density kept with a decimal comma by an earlier build reads as the same number.
    profile.WriteString(ProfileSection::kDefaults, "strDensity1", "4,2");
    CQuickChangePresets older;
    older.Load(profile, defaults);
    EXPECT_DOUBLE_EQ(older.densities[0], 4.2);
    for (int preset = 1; preset <= CQuickChangePresets::kCount; ++preset)
        profile.RemoveKey(ProfileSection::kDefaults, "strDensity" + std::to_string(preset));
}

} // namespace
} // namespace corvantia
