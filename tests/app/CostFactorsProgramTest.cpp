/*
 * Draws a walk through the program's own commands, changes it in the cost factors dialog and
 * undoes the change. Triggering the command does not return until the dialog closes, so a timer
 * set up beforehand finds the dialog, runs the test's steps in it and accepts it. Values read
 * during those steps are kept in locals and compared after the command returns.
 */
#include "DesignProgram.h"

#include "app/dialogs/ScaleFactorsDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

namespace corvantia {
namespace {

using CostFactorsProgram = testing::NewDesignProgram;

/// Runs the steps on the cost factors dialog once it shows, then closes it with OK.
class CostDialogSession {
public:
    // Must exist before the command is triggered and outlive that call, because the timer has to
    // fire while the dialog is open.
    explicit CostDialogSession(std::function<void(CScaleFactorsDlg&)> steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, steps] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CScaleFactorsDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before the steps, so that a tick during them cannot run them a second
                // time.
                m_timer.stop();
                steps(*dialog);
                // A picture is saved only when the environment variable names a folder.
                if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
                    dialog->grab().save(QString("%1/cost-factors.png").arg(folder));
                dialog->accept();
                return;
            }
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

// Selecting first makes the typed text replace the old value. Real key events also raise the
// signals for user edits, which setText would not.
void Type(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

TEST_F(CostFactorsProgram, ATargetStitchCountSolvesTheWalkFactorAndOkAppliesItAsOneStep)
{
    Command(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(400, 400), QPoint(700, 150), QPoint(1000, 400)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    QAction* command = Command(CommandId::CostFactors);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible());
    ASSERT_TRUE(command->isEnabled());
    const std::size_t before = Doc().GetDesign(0)->GetChild(0)->Stitches().size();
    ASSERT_GT(before, 10u);

    int stitches = 0;
    QString walkFactor, cost, current;
    // Both flags start opposite to the expected result, so the checks also fail if the steps never
    // ran.
    bool columnEnabled = true;
    bool walkEnabled = false;
    {
        CostDialogSession session([&](CScaleFactorsDlg& dialog) {
            stitches = dialog.Estimate().Counts().total;
            columnEnabled = dialog.FactorEdit(CScaleFactorsDlg::kColumnDensity).isEnabled();
            walkEnabled = dialog.FactorEdit(CScaleFactorsDlg::kWalkLength).isEnabled();
            Type(dialog.CostPer1000Edit(), "2.50");
            Type(dialog.AdditionalChargeEdit(), "10");
            // Read before a new stitch count is typed, so it shows the price of the unchanged
            // design.
            current = dialog.CurrentCostText().text();
            Type(dialog.NewStitchesEdit(), QString::number(stitches / 2));
            walkFactor = dialog.FactorEdit(CScaleFactorsDlg::kWalkLength).text();
            cost = dialog.NewCostEdit().text();
        });
        command->trigger();
    }
    EXPECT_TRUE(walkEnabled);
    EXPECT_FALSE(columnEnabled) << "a walk alone has no columns to change";
    // The price per thousand plus the fixed charge: 4000 stitches cost 4000 * 2.5 / 1000 + 10 =
    // 20.00.
    EXPECT_EQ(current, QString::asprintf("%.2f", stitches * 2.5 / 1000 + 10));
    EXPECT_EQ(cost, QString::asprintf("%.2f", stitches / 2 * 2.5 / 1000 + 10));
    // The factor is a percentage rounded to the nearest whole number. The half is an integer
    // division, so 101 stitches give a target of 50 and a factor of 202.
    const int expected = static_cast<int>(std::floor(100.0 * stitches / (stitches / 2) + 0.5));
    EXPECT_EQ(walkFactor, QString::number(expected));
    const std::size_t after = Doc().GetDesign(0)->GetChild(0)->Stitches().size();
    // A factor near 200 lengthens the stitches, so fewer cover the same walk.
    EXPECT_LT(after, before);
    view->DrawAll();
    QTest::qWait(50);
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    // A single undo brings back the old count, so OK applied the change as one step.
    EXPECT_EQ(Doc().GetDesign(0)->GetChild(0)->Stitches().size(), before);
}

} // namespace
} // namespace corvantia
