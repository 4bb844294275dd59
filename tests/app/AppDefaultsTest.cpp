#include "app/shell/AppDefaults.h"
#include "document/DocumentClasses.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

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

TEST(AppDefaults, TheProjectDefaultsAreKeptWholeOrNotAtAll)
{
    RegisterDocumentClasses();
    SettingsProfile profile;
    AppDefaults defaults;
    defaults.Load(profile, "/opt/corvantia/bin");
    ASSERT_NE(defaults.m_pPrjDefaults, nullptr) << "a first start has the factory project defaults";
    defaults.m_pPrjDefaults->FillDensity = 5.25;
    defaults.m_pPrjDefaults->HoopID = 7;
    defaults.Save(profile);
    EXPECT_TRUE(profile.HasKey("Defaults", "m_bScaleXY")) << "the section is written whatever the archive does";
    AppDefaults again;
    again.Load(profile, "/opt/corvantia/bin");
    ASSERT_NE(again.m_pPrjDefaults, nullptr);
    if (profile.HasKey("Defaults", "m_PrjDefaults Size")) {
        EXPECT_EQ(again.m_pPrjDefaults->FillDensity, 5.25);
        EXPECT_EQ(again.m_pPrjDefaults->HoopID, 7) << "the style name is not part of the archived record";
    } else {
        EXPECT_FALSE(profile.HasKey("Defaults", "m_PrjDefaults")) << "the size and the bytes go together";
    }

    profile.WriteInt("Defaults", "m_PrjDefaults Size", 2);
    for (const char* damaged : {"0102", "not hex", "01"}) {
        SCOPED_TRACE(damaged);
        profile.WriteString("Defaults", "m_PrjDefaults", damaged);
        AppDefaults fallback;
        fallback.Load(profile, "/opt/corvantia/bin");
        ASSERT_NE(fallback.m_pPrjDefaults, nullptr);
        EXPECT_EQ(fallback.m_pPrjDefaults->FillDensity, CPrjDefaults().FillDensity);
    }
}

} // namespace
} // namespace corvantia
