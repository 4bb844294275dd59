/*
 * Checks the dialog's model without a window first, then drives the real dialog with simulated
 * clicks. An argument becomes a working path and a title, Validate turns the entered values into a
 * status and decides whether a start is allowed, and a start rewrites the pattern file and stores
 * the values in the host's settings. The pattern files lie in a temporary folder, but the settings
 * outlive the dialog, so the last test removes its keys at the end.
 */
#include "tools/threadoptimiser/dialog/ThDialogModel.h"
#include "tools/threadoptimiser/dialog/ThOptimizerDialog.h"

#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace corvantia::thopti {
namespace {

using corvantia::testing::TempFolder;

// Qt keeps references to argc and argv, so they have to be static. A process may hold only one
// QApplication at a time, hence the single object that is made on the first call and not deleted.
QApplication& Application()
{
    static int argc = 1;
    static char name[] = "test_tools";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Writes two leading records, one record per stitch and two closing ones, each of five bytes.
// Forty stitches therefore give 44 records or 220 bytes.
void WritePattern(const std::filesystem::path& path, int stitches)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char head[] = {255, 255, 0, 0xA7, 0xE5, 253, 5, 0xF5, 0xE1, 0};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int i = 0; i < stitches; ++i) {
        const unsigned char stitch[] = {1, 0, 10, 0, 5};
        out.write(reinterpret_cast<const char*>(stitch), 5);
    }
    const unsigned char tail[] = {0, 0, 40, 0, 0, 129, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(tail), sizeof tail);
}

TEST(ThreadOptimizerDialog, TheArgumentNamesTheFileAndTheTitle)
{
    struct Case {
        const char* argument;
        const char* path;
        const char* title;
    };
    // An upper-case extension does not mark a file here: `designs/A.PAT` is taken as a folder and
    // gets shc.pat added, though its title still drops the extension. Quotes around the argument
    // are removed.
    const Case cases[] = {
        {"\"designs/shc03.pat\"", "designs/shc03.pat", "   shc03  TH-Optimizer"},
        {"designs", "designs/shc.pat", "   designs  TH-Optimizer"},
        {"designs/A.PAT", "designs/A.PAT/shc.pat", "   A  TH-Optimizer"},
        {"", "", "     TH-Optimizer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ThWorkingPath(c.argument), c.path);
        EXPECT_EQ(ThTitle(c.argument), c.title);
    }
}

TEST(ThreadOptimizerDialog, ValidationTellsWhatIsMissing)
{
    TempFolder folder;
    WritePattern(folder / "shc.pat", 40);
    ThDialogModel model(folder.Path().string());
    ThDialogValues values = model.InitialValues();
    values.range = 5;
    values.enableRange = 30;
    EXPECT_EQ(model.Validate(values).status, ThStatus::Ready);
    values.th = values.ps = values.stitchType = values.pragma = false;
    EXPECT_EQ(model.Validate(values).status, ThStatus::NothingActive);
    values.th = true;
    // The range has to be smaller than the enable range, so equal values are refused already.
    // ApplyOptions reports true and corrects the range to 30 - 1 = 29.
    values.range = 30;
    const ThValidation range = model.Validate(values);
    EXPECT_EQ(range.status, ThStatus::RangeNotBelowEnableRange);
    EXPECT_FALSE(range.startEnabled);
    EXPECT_TRUE(model.ApplyOptions(values));
    EXPECT_EQ(values.range, 29);
    // The values are valid by now, so these two refusals come from the argument alone.
    EXPECT_EQ(ThDialogModel("").Validate(values).status, ThStatus::NoArguments);
    EXPECT_EQ(ThDialogModel((folder / "none.pat").string()).Validate(values).status, ThStatus::FileNotFound);
}

TEST(ThreadOptimizerDialog, StartOptimisesTheFileAndKeepsTheParameters)
{
    // Qt needs the application object before the first widget is made.
    Application();
    TempFolder folder;
    const auto path = folder / "shc03.pat";
    // Forty stitches are more than the default enable range of 30; a shorter run would leave the
    // file as it is.
    WritePattern(path, 40);
    const auto before = std::filesystem::file_size(path);
    ThOptimizerDialog dialog("\"" + path.string() + "\"");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "   shc03  TH-Optimizer");
    auto* stitchType = dialog.findChild<QCheckBox*>();
    ASSERT_NE(stitchType, nullptr);
    // A click toggles the box, so one that is already off must not be clicked.
    for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
        if (check->text() == "&Stitch type " && check->isChecked())
            QTest::mouseClick(check, Qt::LeftButton);
    QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_GE(edits.size(), 3);
    // The first line edit is the range, as the settings check below shows by reading the 3 back.
    edits[0]->setText("3");
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_EQ(dialog.Status()->text().toStdString(), "Ready to optimize");

    const auto shot = std::filesystem::path(::testing::TempDir()) / "th-optimizer-dialog.png";
    dialog.grab().save(QString::fromStdString(shot.string()));
    std::printf("screenshot: %s\n", shot.c_str());

    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    // The size is read straight after the click, with no event loop run in between, so the
    // optimisation has to finish inside the click.
    EXPECT_GT(std::filesystem::file_size(path), before) << "thread feed and speed records were set";
    EXPECT_EQ(dialog.Status()->text().toStdString(), "Ready to optimize");
    SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "Range of optimation", -1), 3);
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "Stitch type", -1), 1) << "an unchecked stitch type keeps STI";

    // Without any check box the start is refused.
    for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
        if (check->isChecked())
            QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_EQ(dialog.Status()->text().toStdString(), "Please set TH-, PS-value or Stitch type aktive.");
    // The profile belongs to the host and not to this dialog. Keys left behind would be loaded by
    // the next dialog or optimiser in place of the defaults.
    for (const char* key : {"Optimization enable range", "Range of optimation", "TH-Value", "PS-Value", "Stitch type",
             "Enable TH-Value", "Enable PS-Value", "Enable Stitch type", "Enable Pragma"})
        profile.RemoveKey("TH-Optimizer", key);
}

} // namespace
} // namespace corvantia::thopti
