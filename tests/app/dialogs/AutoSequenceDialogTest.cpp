#include "app/AppTesting.h"

#include "app/dialogs/AutoSequenceDlg.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia {
namespace {

QCheckBox* Box(CAutoSequenceDlg& dialog, const char* text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

TEST(AutoSequenceDialog, ShowsTheProfileSwitchesAndStoresThemOnOkOnly)
{
    testing::TestApplication();
    SettingsProfile profile;
    for (int result : {QDialog::Rejected, QDialog::Accepted}) {
        SCOPED_TRACE(result == QDialog::Accepted ? "OK" : "Cancel");
        CAutoSequenceDlg dialog(profile, 6);
        dialog.show();
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            dialog.grab().save(QString("%1/auto-sequence-dialog.png").arg(folder));
        EXPECT_EQ(dialog.windowTitle(), "Auto-Sequence");
        for (const char* text :
            {"Auto-Entry Exit", "Minimize Jumps", "Minimize Color Changes", "Generate Travel Walks"})
            ASSERT_NE(Box(dialog, text), nullptr) << text;
        EXPECT_TRUE(dialog.AutoEntryExit());
        EXPECT_FALSE(dialog.MinimizeColorChanges()) << "the cancelled choice was stored";
        EXPECT_EQ(dialog.NumberOfColors(), 6);
        Box(dialog, "Minimize Color Changes")->setChecked(true);
        Box(dialog, "Generate Travel Walks")->setChecked(false);
        dialog.findChild<QLineEdit*>()->setText("12.7");
        dialog.done(result);
        const bool stored = result == QDialog::Accepted;
        EXPECT_EQ(ReadFileSetting(profile, FileSettings::kMinimizeColorChanges), stored ? 1 : 0);
        EXPECT_EQ(ReadFileSetting(profile, FileSettings::kGenerateWalks), stored ? 0 : 1);
        EXPECT_EQ(ReadFileSetting(profile, FileSettings::kGenWalkThreshold), stored ? 12 : 20);
    }
}

TEST(AutoSequenceDialog, HidesTheColourCountWithoutOneAndRefusesANonNumber)
{
    testing::TestApplication();
    SettingsProfile profile;
    CAutoSequenceDlg dialog(profile, 0);
    dialog.show();
    EXPECT_EQ(dialog.NumberOfColors(), 0);
    EXPECT_FALSE(dialog.findChild<QSpinBox*>()->isVisible());
    dialog.findChild<QLineEdit*>()->setText("far");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a threshold that is no number keeps the dialog open";
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kGenWalkThreshold), 20);
}

} // namespace
} // namespace corvantia
