/*
 * Tests the design filter dialog's conversion between the user's units and design units, its range
 * checks and what it writes to the settings profile. Each test starts from a fresh profile and
 * reads it back through Option, so a value that was not stored can be told from one that was. Text
 * typed into the fields reaches the profile only when the dialog is accepted or ended through its
 * filter-now button.
 */
#include "app/AppTesting.h"

#include "app/dialogs/DesignFilterDlg.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia {
namespace {

CMeasurements StitchLengthsIn(PointUnits unit)
{
    // The metric defaults are loaded first and only the stitch length unit is then replaced.
    CMeasurements units;
    units.Load(SettingsProfile(), MeasurementSystem::Metric);
    units.m_units[PV_STITCH_LEN] = unit;
    return units;
}

int Option(const SettingsProfile& profile, std::string_view key)
{
    // The fallback of -1 stands for a key that was not stored; the tests compare with it to show
    // that nothing was written.
    return profile.GetInt(ProfileSection::kOptions, key, -1);
}

TEST(DesignFilterDialog, ShowsLengthsInTheUsersUnitAndStoresDesignUnits)
{
    testing::TestApplication();
    SettingsProfile profile;
    const CMeasurements inches = StitchLengthsIn(PU_INCHES);
    CDesignFilterDlg shown(profile, inches);
    shown.AllowFilterNow(true);
    shown.show();
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        shown.grab().save(QString("%1/design-filter-dialog.png").arg(folder));
    EXPECT_EQ(shown.windowTitle(), "Design Filter");
    // A design unit is a tenth of a millimetre: 127 units are 12.7 mm, which is 0.5 inch.
    EXPECT_EQ(shown.MaxStitchLength().text(), "0.5") << "the default 127 in inches";
    EXPECT_TRUE(shown.FilterNow().isEnabled());
    shown.reject();
    EXPECT_EQ(Option(profile, "DF_MaxStitchLength"), -1) << "Cancel stores nothing";

    const CMeasurements millimetres = StitchLengthsIn(PU_MM);
    CDesignFilterDlg dialog(profile, millimetres);
    dialog.show();
    EXPECT_FALSE(dialog.FilterNow().isEnabled()) << "not allowed by the caller";
    dialog.ShortStitchLength().setText("0.45");
    dialog.MaxStitchLength().setText("7");
    dialog.ShortStitchCount().setText("3");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // 0.45 mm is 4.5 design units. The profile is read as whole numbers and gives 4, while the
    // dialog's member keeps the fraction.
    EXPECT_EQ(Option(profile, "DF_ShortStitchLength"), 4);
    EXPECT_EQ(Option(profile, "DF_MaxStitchLength"), 70);
    EXPECT_EQ(Option(profile, "DF_ShortStitchCount"), 3);
    // Accepting also stores options that the user did not touch.
    EXPECT_EQ(Option(profile, "DF_OptimizeLocks"), 0);
    EXPECT_DOUBLE_EQ(dialog.m_dShortStitchLength, 4.5) << "the member is back in design units";
}

TEST(DesignFilterDialog, FilterNowEndsWithItsOwnResult)
{
    testing::TestApplication();
    SettingsProfile profile;
    const CMeasurements millimetres = StitchLengthsIn(PU_MM);
    CDesignFilterDlg dialog(profile, millimetres);
    dialog.AllowFilterNow(true);
    dialog.show();
    dialog.FilterNow().click();
    // A result code of its own lets the caller tell this button from a plain OK. The settings are
    // stored as well: the untouched 12.7 mm goes back as 127.
    EXPECT_EQ(dialog.result(), CDesignFilterDlg::kFilterAndAdjustNow);
    EXPECT_EQ(Option(profile, "DF_MaxStitchLength"), 127);
}

TEST(DesignFilterDialog, ShortStitchFieldsFollowTheirBoxes)
{
    testing::TestApplication();
    SettingsProfile profile;
    const CMeasurements millimetres = StitchLengthsIn(PU_MM);
    CDesignFilterDlg dialog(profile, millimetres);
    dialog.show();
    dialog.AccumulateShortStitches().click();
    EXPECT_FALSE(dialog.ShortStitchCount().isEnabled());
    EXPECT_TRUE(dialog.ShortStitchLength().isEnabled()) << "deleting single short stitches still needs the length";
    // The length field serves both options, so it is disabled only once short stitches are
    // accumulated and single ones are no longer deleted. This click changes the second of those.
    dialog.DeleteSingleShortStitches().click();
    EXPECT_FALSE(dialog.ShortStitchLength().isEnabled());
}

TEST(DesignFilterDialog, ValuesOutOfRangeKeepTheDialogOpenAndStoreNothing)
{
    testing::TestApplication();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    SettingsProfile profile;
    const CMeasurements millimetres = StitchLengthsIn(PU_MM);
    struct Case {
        const char* count;
        const char* shortLength;
        const char* maxLength;
    };
    // Each case spoils one field and leaves the other two valid: a count above 20, a count that is
    // not whole, a short length above 1, a maximum length of 0.9 and of 12.8, and text that is not
    // a number.
    for (const Case& c : {Case{"21", "0.4", "12.7"}, Case{"2.5", "0.4", "12.7"}, Case{"1", "1.1", "12.7"},
             Case{"1", "0.4", "0.9"}, Case{"1", "0.4", "12.8"}, Case{"1", "x", "12.7"}}) {
        SCOPED_TRACE(std::string(c.count) + " " + c.shortLength + " " + c.maxLength);
        CDesignFilterDlg dialog(profile, millimetres);
        dialog.show();
        dialog.ShortStitchCount().setText(c.count);
        dialog.ShortStitchLength().setText(c.shortLength);
        dialog.MaxStitchLength().setText(c.maxLength);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // The key is still absent even where the count itself was valid, so nothing is written
        // until all the fields pass.
        EXPECT_EQ(Option(profile, "DF_ShortStitchCount"), -1);
    }
    ASSERT_EQ(prompts.Messages().size(), 6u) << "one message for each refused value";
    // Messages are in the order of the cases: index 0 belongs to the count of 21, index 2 to the
    // short length of 1.1.
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter a number between 0 and 20.");
    EXPECT_EQ(prompts.Messages()[2].text, "Please enter a number between 0 and 1.");
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia
