/*
 * Exercises the variable pull compensation dialog: its preset list, its table of percents and
 * widths, and the storing of an edited preset in the host's profile. Choose and Type imitate a
 * user, because the dialog reacts to signals that plain setters do not send. The profile is shared
 * by the tests, so they remove the preset keys they depend on or leave behind.
 */
#include "app/panels/classic/AdvColWidthDlg.h"

#include "app/AppTesting.h"
#include "document/DocumentClasses.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr const char* kSection = "Software\\Varno";

// setCurrentIndex alone does not emit activated, which Qt reserves for a choice made by the user,
// so the signal is sent by hand.
void Choose(QComboBox& list, int index)
{
    list.setCurrentIndex(index);
    emit list.activated(index);
}

// Selecting the old text first makes the typed keys replace it. Key clicks also emit textEdited,
// which setText would not.
void Type(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

TEST(AdvColWidthDialog, DisabledLeavesTheTableClosedAndStoresNothing)
{
    TestApplication();
    // Clears any stored size first, so that finding none after accept means this dialog wrote
    // none.
    CurrentHost().Profile().RemoveKey(kSection, "AdvColWidthSize0a");
    CAdvColWidthDlg dialog;
    EXPECT_EQ(dialog.PresetList().currentText(), "Disabled");
    EXPECT_FALSE(dialog.Edit(0, CAdvColWidthDlg::kPercentX).isEnabled());
    EXPECT_FALSE(dialog.PercentLock().isEnabled());
    dialog.accept();
    EXPECT_FALSE(CurrentHost().Profile().Find(kSection, "AdvColWidthSize0a"));
}

TEST(AdvColWidthDialog, LockedPercentsFollowAndWidthsNeverFall)
{
    TestApplication();
    CAdvColWidthDlg dialog;
    dialog.show();
    // Leaving the Disabled entry is what opens the table for editing and, as checked next, starts
    // with the percent lock on.
    Choose(dialog.PresetList(), 1);
    ASSERT_TRUE(dialog.Edit(3, CAdvColWidthDlg::kPercentX).isEnabled());
    ASSERT_TRUE(dialog.PercentLock().isChecked());
    Type(dialog.Edit(3, CAdvColWidthDlg::kPercentX), "120");
    EXPECT_EQ(dialog.Edit(3, CAdvColWidthDlg::kPercentY).text(), "120");

    Type(dialog.Edit(4, CAdvColWidthDlg::kWidth), "0");
    // Sent by hand, as focus has not left the edit. The 0 typed into row 4 is then raised to the
    // width of row 3, the smallest it may have.
    emit dialog.Edit(4, CAdvColWidthDlg::kWidth).editingFinished();
    EXPECT_EQ(dialog.Edit(4, CAdvColWidthDlg::kWidth).text(), dialog.Edit(3, CAdvColWidthDlg::kWidth).text());
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        dialog.grab().save(QString("%1/variable-pull-compensation.png").arg(folder));
}

TEST(AdvColWidthDialog, AnAcceptedPresetIsOfferedWithItsEditedValues)
{
    TestApplication();
    RegisterDocumentClasses();
    {
        CAdvColWidthDlg dialog;
        Choose(dialog.PresetList(), 2);
        Type(dialog.Edit(0, CAdvColWidthDlg::kPercentX), "135");
        dialog.accept();
        // Only percentX was typed; percentY is 135 as well because the lock copied it.
        EXPECT_EQ(dialog.Record().m_widthTable[0].percentY, 135.0);
    }
    // A new dialog has no memory of the first, so 135 can only come from what accept stored for
    // preset 2.
    CAdvColWidthDlg again;
    Choose(again.PresetList(), 2);
    EXPECT_EQ(again.Edit(0, CAdvColWidthDlg::kPercentX).text(), "135");
    EXPECT_EQ(again.Record().m_widthTable[0].percentX, 135.0);
    // Removes both keys of preset 2 so that the edited values do not reach other tests.
    CurrentHost().Profile().RemoveKey(kSection, "AdvColWidthSize2a");
    CurrentHost().Profile().RemoveKey(kSection, "AdvColWidthData2a");
}

} // namespace
} // namespace corvantia::testing
