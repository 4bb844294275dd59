#include "app/shell/AppDefaults.h"
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(AppDefaults, AFirstStartHasTheFactoryValuesAndLargePagesSurvive)
{
    SettingsProfile profile;
    AppDefaults unloaded;
    unloaded.Save(profile);
    EXPECT_FALSE(profile.HasKey("Defaults", "bPrintDesign")) << "nothing is written before a load";

    AppDefaults defaults;
    defaults.Load(profile, "/opt/corvantia/bin");
    EXPECT_TRUE(defaults.m_printOptions.bPrintDesign);
    EXPECT_TRUE(defaults.m_printOptions.bPrintStatus);
    EXPECT_FALSE(defaults.m_printOptions.bPrintGrid);
    EXPECT_EQ(defaults.m_nLastDigitizingMode, 8);
    EXPECT_EQ(defaults.m_ptPropSheetPos.x, -1);
    EXPECT_EQ(profile.GetString("Settings", "LoadPath", ""), "/opt/corvantia/bin");

    defaults.m_dwLastColorPage = 0x1'0000'0005ull;
    defaults.m_ptPropSheetPos = {120, -40};
    defaults.m_printOptions.strLogo = "/home/anna/logo.png";
    defaults.Save(profile);
    AppDefaults again;
    again.Load(profile, "/opt/corvantia/bin");
    EXPECT_EQ(again.m_dwLastColorPage, 0x1'0000'0005ull);
    EXPECT_EQ(again.m_ptPropSheetPos.x, 120);
    EXPECT_EQ(again.m_ptPropSheetPos.y, -40);
    EXPECT_EQ(again.m_printOptions.strLogo, "/home/anna/logo.png");
}

} // namespace
} // namespace corvantia
