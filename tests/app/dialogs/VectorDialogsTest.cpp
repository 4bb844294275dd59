/*
 * Drives the vector conversion, offset, import/export, subtract and paste-warning dialogs through
 * their widgets, then checks their public fields, the settings file or the profile. A test builds
 * a dialog, finds widgets by label or by key, clicks or types, and ends with accept or reject. The
 * conversion fixture redirects XDG_CONFIG_HOME to a temporary folder, because saving defaults
 * writes a real file. The option and subtract tests hand a local SettingsProfile to the dialogs
 * instead, so a later dialog on the same profile sees what an accepted one stored.
 */
#include "app/AppTesting.h"

#include "app/dialogs/VectorConversionDlgs.h"
#include "app/dialogs/VectorOptionsDlgs.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"
#include "styles/XmlSettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

namespace Keys = VectorConversionKeys;
using testing::TestApplication;

// Grabs the dialog into a PNG only when CORVANTIA_SCREENSHOT_DIR is set, so ordinary runs write no
// pictures.
void SaveShot(QWidget& dialog, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        dialog.grab().save(QString("%1/%2.png").arg(folder, name));
}

// Matches on the exact label, so a reworded check box gives nullptr here. Several callers use the
// result without checking it.
QCheckBox* Box(QWidget& dialog, const char* text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

/// The user's settings folder pointed at a fresh temporary folder for one test.
class VectorConversionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before a test builds a widget.
        TestApplication();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_saved = old ? old : "";
        // Kept apart from the text, because an unset variable and one set to an empty string both
        // leave m_saved empty, yet must be restored differently.
        m_hadValue = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", m_home.Path().c_str(), 1);
    }
    // Puts the environment back as SetUp found it, since it belongs to the whole process and would
    // otherwise leak into later tests.
    void TearDown() override
    {
        if (m_hadValue)
            ::setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // Goes from the key to its control record and from there to the widget. The result is null
    // when the key has no record or when its widget is no line edit.
    QLineEdit* Edit(CDynamicControls& controls, const char* key)
    {
        const auto* record = controls.FindControl(key);
        return record ? qobject_cast<QLineEdit*>(controls.Window(record->controlId)) : nullptr;
    }

private:
    testing::TempFolder m_home;
    std::string m_saved;
    bool m_hadValue = false;
};

TEST_F(VectorConversionDialog, TravelThresholdFollowsTheTravelWalkSwitch)
{
    CVectorConversionOptionsDlg dialog;
    dialog.m_options.TravelWalkThreshold = 30.0;
    dialog.show();
    // Waits until the window is really on screen, so that the simulated clicks below reach a
    // laid-out widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(dialog, "vector-conversion-options");
    EXPECT_EQ(dialog.windowTitle(), "Vector Options");
    QCheckBox* walks = Box(dialog, "Generate travel walks to minimize trims");
    QLineEdit* threshold = Edit(dialog, Keys::kGenerateWalksWidth);
    ASSERT_NE(walks, nullptr);
    ASSERT_NE(threshold, nullptr);
    EXPECT_TRUE(walks->isChecked());
    EXPECT_TRUE(threshold->isEnabled());

    // The first click unchecks the box and the second checks it again, so the threshold goes from
    // enabled to disabled and back before OK.
    QTest::mouseClick(walks, Qt::LeftButton);
    EXPECT_FALSE(threshold->isEnabled()) << "greyed at once";
    QTest::mouseClick(walks, Qt::LeftButton);
    EXPECT_TRUE(threshold->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.m_options.GenerateTravelWalks, 1);
    EXPECT_DOUBLE_EQ(dialog.m_options.TravelWalkThreshold, 30.0) << "the threshold keeps its value";
}

TEST_F(VectorConversionDialog, OkTakesTheEditsAndAnEmptyEditKeepsItsValue)
{
    CVectorConversionOptionsDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A copy, not a reference, because accept writes into m_options and the old MinHoleArea is
    // needed for comparison.
    const CVectorOptions before = dialog.m_options;
    Edit(dialog, Keys::kMinHoleArea)->clear();
    // The box starts checked, so one click turns it off and OK stores 0.
    QTest::mouseClick(Box(dialog, "Generate travel walks to minimize trims"), Qt::LeftButton);
    dialog.accept();
    EXPECT_DOUBLE_EQ(dialog.m_options.MinHoleArea, before.MinHoleArea);
    // This width and the next were not touched by the test, so they show that OK carries the
    // starting values through unchanged.
    EXPECT_DOUBLE_EQ(dialog.m_options.SatinStitchTypeWidth, 60.0);
    EXPECT_DOUBLE_EQ(dialog.m_options.MinSingleLineWidth, 10.0);
    EXPECT_EQ(dialog.m_options.GenerateTravelWalks, 0);
}

TEST_F(VectorConversionDialog, SaveAsDefaultsWritesTheFileEvenWhenCancelled)
{
    CVectorConversionOptionsDlg dialog;
    // Set before show, so that 44 is in the dialog's options when the defaults are saved.
    dialog.m_options.SatinStitchTypeWidth = 44.0;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Box(dialog, "Generate travel walks to minimize trims"), Qt::LeftButton);
    QTest::mouseClick(&dialog.SaveAsDefaultsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // Cancelling comes after the save on purpose: the file must already hold the values and must
    // not depend on OK.
    dialog.reject();

    std::stringstream text;
    // Reads the whole file into the string stream; the temporary ifstream lives until the end of
    // this statement, long enough for its buffer to be drained.
    text << std::ifstream(CXmlSettingsFile::PathOf(CVectorConversionOptionsDlg::kSettingsFile, true)).rdbuf();
    EXPECT_NE(text.str().find("<SatinStitchTypeWidth>44</SatinStitchTypeWidth>"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("<GenerateTravelWalks>0</GenerateTravelWalks>"), std::string::npos);
    EXPECT_LT(text.str().find("SatinStitchTypeWidth"), text.str().find("MinHoleArea")) << "in the file's order";
    // Loads the same file through CPrjDefaults, which proves that the saved text can be read back
    // as well as found by a search.
    CPrjDefaults defaults;
    ASSERT_TRUE(defaults.LoadVectorOptions(CVectorConversionOptionsDlg::kSettingsFile, true));
    EXPECT_DOUBLE_EQ(defaults.VectorOptions.SatinStitchTypeWidth, 44.0);
}

TEST_F(VectorConversionDialog, HelpOfAKeyIsItsText)
{
    CVectorConversionOptionsDlg dialog;
    EXPECT_EQ(dialog.HelpText(Keys::kStitchSingleline),
        "This value determines whether or not vector lines are converted to singleline or walk.");
    // A key without a help text of its own gives back the key itself, not an empty string.
    EXPECT_EQ(dialog.HelpText(Keys::kMinHoleArea), Keys::kMinHoleArea);
}

TEST_F(VectorConversionDialog, OffsetStartsAtZeroAndTakesANegativeDistance)
{
    CVectorOffsetDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(dialog, "vector-offset");
    EXPECT_EQ(dialog.windowTitle(), "Offset");
    QLineEdit* edit = Edit(dialog, Keys::kOffset);
    ASSERT_NE(edit, nullptr);
    // Accepting without an edit must keep the offset at exactly 0.
    dialog.accept();
    EXPECT_EQ(dialog.m_offset, 0.0);
    dialog.m_offset = -20.0;
    // The field was changed from outside after the controls had been filled. LoadValues carries
    // -20 into the edit, so that accept reads it back from there.
    dialog.LoadValues();
    dialog.accept();
    EXPECT_DOUBLE_EQ(dialog.m_offset, -20.0);
}

TEST(VectorOptionsDialog, CurveModeIndexIsTheStoredValuePlusOne)
{
    TestApplication();
    SettingsProfile profile;
    {
        // Nothing has been stored yet, and the setting reads as -1, which is list index 0 by the
        // plus-one rule. Accepting must write -1 again, not the index.
        CVectorOptionsDlg dialog(profile);
        EXPECT_EQ(dialog.m_curveImport, CVectorOptionsDlg::kBezier) << "-1 selects Bezier";
        dialog.accept();
        EXPECT_EQ(ReadFileSetting(profile, FileSettings::kCurveSmooth), -1);
    }
    // A stored 1 becomes index 2, and accept subtracts the one again, so the setting is still 1
    // afterwards.
    WriteFileSetting(profile, FileSettings::kCurveSmooth, 1);
    CVectorOptionsDlg dialog(profile);
    EXPECT_EQ(dialog.m_curveImport, CVectorOptionsDlg::kMedium);
    dialog.accept();
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kCurveSmooth), 1);
}

TEST(VectorOptionsDialog, OptionsButtonFollowsAutoSequenceAndCancelStoresNothing)
{
    TestApplication();
    SettingsProfile profile;
    CVectorOptionsDlg dialog(profile);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(dialog, "vector-import-export-options");
    // The list exists as a child widget but stays hidden even though the dialog itself is showing.
    EXPECT_FALSE(dialog.findChild<QComboBox*>()->isVisible()) << "the curve mode is not offered";
    EXPECT_FALSE(dialog.SequenceOptionsButton().isVisible());
    // Setting the box in code is enough to reveal the button, so its visibility follows the box's
    // state and not a mouse click.
    Box(dialog, "Auto-Sequence")->setChecked(true);
    EXPECT_TRUE(dialog.SequenceOptionsButton().isVisible());
    EXPECT_TRUE(dialog.SequenceOptionsButton().isEnabled());
    Box(dialog, "Place EMF on clipboard")->setChecked(false);
    // Both boxes now differ from the profile. After the cancel the profile must still read 0 and
    // 1, the values that hold when nothing is stored.
    dialog.reject();
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kAutoSequence), 0);
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kEmfClipboard), 1);

    // A second dialog makes the same two changes but accepts, so only the way of closing accounts
    // for the different result.
    CVectorOptionsDlg again(profile);
    Box(again, "Auto-Sequence")->setChecked(true);
    Box(again, "Place EMF on clipboard")->setChecked(false);
    again.accept();
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kAutoSequence), 1);
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kEmfClipboard), 0);
}

TEST(VectorSubtractDialog, OverlapRoundTripsAndANonNumberIsRefused)
{
    TestApplication();
    SettingsProfile profile;
    CVectorSubDlg dialog(profile);
    dialog.show();
    SaveShot(dialog, "subtract-properties");
    EXPECT_EQ(dialog.OverlapText(), "0");
    dialog.accept();
    EXPECT_EQ(profile.GetString(ProfileSection::kSettings, CVectorSubDlg::kOverlapKey, "?"), "0");

    // Uses a new dialog on the same profile, because the first one has already been accepted.
    CVectorSubDlg typed(profile);
    typed.show();
    typed.OverlapEdit().setText("abc");
    // Text that is not a number makes accept return with the dialog still open; the same dialog
    // can then be corrected and accepted.
    typed.accept();
    EXPECT_TRUE(typed.isVisible()) << "stays open";
    typed.OverlapEdit().setText("0.5");
    typed.accept();
    EXPECT_FALSE(typed.isVisible());
    // Is never shown: the overlap text is already filled in from the profile by construction.
    CVectorSubDlg read(profile);
    EXPECT_EQ(read.OverlapText(), "0.5") << "shown again in the same units";
}

TEST(VectorWarningDialog, GivesTheChosenAnswerOnOk)
{
    TestApplication();
    CVectorWarnDlg dialog;
    dialog.show();
    SaveShot(dialog, "pasting-vector");
    EXPECT_EQ(dialog.windowTitle(), "Pasting Vector");
    // Picks the option by its label, because the dialog's buttons are not reached through an
    // accessor here.
    for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
        if (option->text() == "Merge Modified Outlines")
            option->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.m_choice, CVectorWarnDlg::kMergeModifiedOutlines);
}

} // namespace
} // namespace corvantia
