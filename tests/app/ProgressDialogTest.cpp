/*
 * Takes one progress window through creation, a timed run of its message pump, a key press, a
 * cancel and a second showing. The order matters, since the last check relies on the flag that the
 * earlier cancel set.
 */
#include "AppTesting.h"

#include "app/ui/LongProcessDlg.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(ProgressDialog, CancelStaysAndTheWheelTurnsAtMostEvery70Ms)
{
    testing::TestApplication();
    CLongProcessDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr, "Reading 3 files", ""));
    EXPECT_EQ(dialog.windowTitle(), "Loading Files");
    EXPECT_EQ(static_cast<QLabel*>(dialog.GetDlgItem(CLongProcessDlg::kTextId))->text(), "Reading 3 files");
    dialog.Show();
    EXPECT_TRUE(dialog.isVisible());

    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    int last = dialog.AnimationFrame();
    while (clock.elapsed() < 700) {
        dialog.PumpMessages(false);
        if (dialog.AnimationFrame() != last) {
            ++steps;
            last = dialog.AnimationFrame();
        }
        QTest::qWait(5);
    }
    EXPECT_GE(steps, 1);
    // At one change per 70 ms, 700 ms give 10 changes, and one more may fall on the edge, so 11
    // pass. The loose lower bound only proves that the wheel moves.
    EXPECT_LE(steps, 700 / 70 + 1);

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.IsCancelled()) << "Esc cancels only while the caller allows it";
    dialog.Cancel();
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(dialog.isVisible());
    dialog.Show();
    dialog.PumpMessages(true);
    EXPECT_TRUE(dialog.IsCancelled()) << "the flag stays for the life of the window";
}

} // namespace
} // namespace corvantia
