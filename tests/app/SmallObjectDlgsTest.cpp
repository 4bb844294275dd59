/*
 * Drives four small dialogs through their own widgets and checks what ends up in their fields,
 * getters and the settings profile. Each test sets up the application and a test home before it
 * builds a dialog. The mask name and lock stitch dialogs are worked without being opened modally,
 * while the monogram and fabric dialogs run inside exec(), so their input is queued beforehand
 * with a zero timer that fires once the dialog's event loop runs. Units are set in the current
 * host before a dialog or caption has to show a measurement.
 */
#include "AppTesting.h"

#include "app/dialogs/ProductViewDlg.h"
#include "app/dialogs/SmallObjectDlgs.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// Saves the picture of the dialog where the run asks for pictures.
void Picture(QWidget& dialog, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        // The dialog goes back to the visibility it had, because hiding one that is inside exec()
        // would end its event loop.
        const bool shown = dialog.isVisible();
        dialog.show();
        QTest::qWait(50);
        dialog.grab().save(QString(folder) + "/" + name);
        if (!shown)
            dialog.hide();
    }
}

void UseUnit(int kind, PointUnits unit)
{
    // The kind is used directly as an index, so it must have a place in m_units; a negative one
    // would turn into a huge index.
    CurrentHost().Units().m_units[static_cast<std::size_t>(kind)] = unit;
}

TEST(MaskNameDlg, RemembersAddedNamesOnceInAnyCaseAndOnlyWhenAdded)
{
    testing::TestApplication();
    testing::TestHome home;
    SettingsProfile& profile = CurrentHost().Profile();
    {
        CMaskNameDlg dialog(profile);
        EXPECT_EQ(dialog.NameList().count(), 0) << "no names remembered yet";
        dialog.NameList().setEditText("Sleeve");
        dialog.accept();
        EXPECT_EQ(dialog.GetName(), "Sleeve");
        EXPECT_FALSE(profile.HasKey("Product", "numMasksAdded")) << "nothing added, nothing written";
    }
    {
        // Sleeve was accepted but not added, so this dialog starts without it and the count of 1
        // below is Front alone.
        CMaskNameDlg dialog(profile);
        dialog.NameList().setEditText("Front");
        dialog.AddTypedName();
        dialog.NameList().setEditText("front");
        dialog.AddTypedName();
        EXPECT_EQ(dialog.NameList().count(), 1) << "\"front\" is \"Front\" in another case";
        EXPECT_FALSE(dialog.AddButton().isEnabled());
        dialog.NameList().setEditText("Collar");
        dialog.AddTypedName();
        Picture(dialog, "mask-name.png");
        dialog.accept();
    }
    EXPECT_EQ(profile.GetInt("Product", "numMasksAdded", 0), 2);
    EXPECT_EQ(profile.GetString("Product", "mask1", ""), "Front");
    EXPECT_EQ(profile.GetString("Product", "mask2", ""), "Collar");
    // The profile keeps the order of adding, Front then Collar, while a dialog that reads the
    // names back sorts them, so Collar moves up to index 0.
    CMaskNameDlg again(profile);
    ASSERT_EQ(again.NameList().count(), 2);
    EXPECT_EQ(again.NameList().itemText(0), "Collar") << "the list is sorted";
    EXPECT_EQ(again.NameList().currentIndex(), 0);
}

TEST(LockStStyleDlg, ShowsTheStyleItIsGivenAndReturnsTheChosenOne)
{
    testing::TestApplication();
    testing::TestHome home;
    CLockStStyleDlg dialog;
    dialog.SetStyle(-1);
    for (int style = 0; style < CLockStStyleDlg::kStyleCount; ++style)
        EXPECT_FALSE(dialog.StyleButton(style).isChecked()) << "no style chosen";
    dialog.SetStyle(3);
    EXPECT_TRUE(dialog.StyleButton(3).isChecked());
    Picture(dialog, "lock-stitch-styles.png");
    dialog.StyleButton(1).click();
    dialog.accept();
    EXPECT_EQ(dialog.GetStyle(), 1);
}

TEST(MonogramDlg, HoldsHeightsToTheirLimitsInTheUsersUnit)
{
    testing::TestApplication();
    testing::TestHome home;
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    UseUnit(PV_LETTER_HT, PU_INCHES);
    CMonogramDlg dialog;
    // 254 points make an inch, so these heights are 1, 0.5 and 1 in., and the middle one shows as
    // 0.500.
    dialog.m_dHeight = {254.0, 127.0, 254.0};
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.HeightEdit(1).text(), "0.500");
        dialog.HeightEdit(0).setText("0.1");
        // A refused accept() leaves the dialog open and gives one message. The later one passes
        // because 12 is itself within the limits, and 12 x 254 stores 3048 points.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << "0.1 in. is below 0.2 in.";
        dialog.HeightEdit(0).setText("12");
        dialog.DensityEdit(2).setText("5");
        dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter a number between 0.2 and 12.");
    EXPECT_DOUBLE_EQ(dialog.m_dHeight[0], 3048.0);
    EXPECT_DOUBLE_EQ(dialog.m_dHeight[1], 127.0);
    EXPECT_DOUBLE_EQ(dialog.m_dDensity[2], CurrentHost().Units().ToPoints(PV_DENSITY, 5.0));

    dialog.m_bHeightsLocked = true;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(dialog.HeightEdit(0).isEnabled());
        dialog.reject();
    });
    dialog.exec();
    SetCurrentPrompts(nullptr);
}

TEST(FabricAdjustDlg, ChoicesFollowTheSwitchAndOkWaitsForBoth)
{
    testing::TestApplication();
    testing::TestHome home;
    SettingsProfile& profile = CurrentHost().Profile();
    UseUnit(PV_LETTER_HT, PU_MM);
    EXPECT_EQ(LetterRangeCaption(0), "3.81 - 6.35 mm");
    UseUnit(PV_LETTER_HT, PU_INCHES);
    // Only the first 12 characters are compared, which cover the two numbers and the plus sign but
    // not what follows them.
    EXPECT_EQ(LetterRangeCaption(3).left(12), "0.75 - 1.00+");

    profile.WriteInt("Options", "FabricAdjust", 0);
    CFabricAdjustDlg dialog;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(dialog.FabricButton(0).isEnabled());
        EXPECT_FALSE(dialog.RangeButton(3).isEnabled());
        EXPECT_FALSE(dialog.OkButton().isEnabled());
        dialog.UseCheck().click();
        EXPECT_TRUE(dialog.FabricButton(6).isEnabled());
        dialog.FabricButton(3).click();
        dialog.RangeButton(1).click();
        EXPECT_TRUE(dialog.OkButton().isEnabled());
        Picture(dialog, "fabric-adjust.png");
        dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nFabric, 3);
    EXPECT_EQ(dialog.m_nLetterRange, 1);
    EXPECT_EQ(profile.GetInt("Options", "FabricAdjust", 0), 1);

    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.FabricButton(3).isChecked());
        dialog.UseCheck().click();
        EXPECT_FALSE(dialog.FabricButton(3).isChecked()) << "switching off clears the choices";
        // A dialog opened with the switch already off had OK disabled; turning the switch off here
        // leaves OK enabled, with -1 stored for both choices.
        EXPECT_TRUE(dialog.OkButton().isEnabled());
        dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nFabric, -1);
    EXPECT_EQ(dialog.m_nLetterRange, -1);
    // The fallback of 1 makes a missing key fail, so only a stored 0 passes.
    EXPECT_EQ(profile.GetInt("Options", "FabricAdjust", 1), 0);
}

} // namespace
} // namespace corvantia
