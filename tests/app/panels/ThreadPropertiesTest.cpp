/*
 * Checks how thread settings are brought into range and how the property sheet of a thread type
 * shows, defaults and stores them. Values go from the page's boxes through Apply into the host's
 * profile, and a newly built sheet reads them back. The fixture removes the stored keys, since the
 * profile is shared between tests.
 */
#include "app/panels/classic/ThreadProperties.h"

#include "app/AppTesting.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr int kUserDefined1 = 4;

class ThreadPropertiesPage : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    void TearDown() override
    {
        // These are the keys whose values the Apply test changes. If they stayed, the next sheet
        // for this type would not start from a speed of 1200.
        for (const char* key : {"UD1AutofeedLowerLimit", "UD1AutofeedUpperLimit", "UserDefined1Speed"})
            CurrentHost().Profile().RemoveKey(ProfileSection::kSettings, key);
    }
};

// Values outside come to the nearest end: 2000 becomes 1500, 5 becomes 10 and 60 becomes 50. With
// a lower limit of 20 and an upper of 10, the upper one gives way and rises to 20.
TEST(ThreadSettings, ApplyBringsValuesIntoTheirRanges)
{
    ThreadSettings settings = ThreadSettings::Defaults(0);
    settings.speed = 2000;
    settings.columnFeed = 5;
    settings.layerThickness = 60;
    settings.autofeedLower = 20;
    settings.autofeedUpper = 10;
    settings.Clamp();
    EXPECT_EQ(settings.speed, 1500);
    EXPECT_EQ(settings.columnFeed, 10);
    EXPECT_EQ(settings.layerThickness, 50);
    EXPECT_EQ(settings.autofeedLower, 20);
    EXPECT_EQ(settings.autofeedUpper, 20) << "the upper limit is never below the lower";
}

TEST_F(ThreadPropertiesPage, DefaultOnMetallicChoosesALongTailAndTheMetallicTrim)
{
    // Metallic is the special case; a built-in type and a user defined one share the ordinary tail
    // and trim.
    for (const auto& [type, tail, trim] : {std::tuple{ThreadSettings::kMetallic, "Long", "Metallic"},
             std::tuple{0, "Medium", "Normal"}, std::tuple{kUserDefined1, "Medium", "Normal"}}) {
        CThreadPropertiesSheet sheet(ThreadSettings::TypeName(type), type, nullptr);
        sheet.Page().OnDefault();
        EXPECT_EQ(sheet.Page().TailLengthList().currentText(), tail) << type;
        EXPECT_EQ(sheet.Page().TrimTypeList().currentText(), trim) << type;
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled()) << "nothing is written before Apply";
    }
}

TEST_F(ThreadPropertiesPage, AnAppliedLimitIsReadBackWhenThePageOpensAgain)
{
    {
        CThreadPropertiesSheet sheet("User Defined 1", kUserDefined1, nullptr);
        sheet.show();
        QTest::qWait(20);
        EXPECT_EQ(sheet.Page().SpeedBox().value(), 1200);
        sheet.Page().AutofeedLowerBox().setValue(20);
        sheet.Page().AutofeedUpperBox().setValue(10);
        // One step up is 50, so 1200 becomes 1250, the speed expected after reopening.
        sheet.Page().SpeedBox().stepUp();
        ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
        QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
        // The boxes accept 20 and 10 as set; the correction of the upper limit shows once Apply
        // has run.
        EXPECT_EQ(sheet.Page().AutofeedUpperBox().value(), 20);
    }
    // The first sheet is gone by now, so these values can only come from the profile.
    CThreadPropertiesSheet again("User Defined 1", kUserDefined1, nullptr);
    EXPECT_EQ(again.Page().AutofeedLowerBox().value(), 20);
    EXPECT_EQ(again.Page().AutofeedUpperBox().value(), 20);
    EXPECT_EQ(again.Page().SpeedBox().value(), 1250);
    EXPECT_EQ(CurrentHost().Profile().GetInt(ProfileSection::kSettings, "UD1AutofeedLowerLimit", 0), 20);
}

} // namespace
} // namespace corvantia::testing
