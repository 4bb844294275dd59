/*
 * Checks the Business Assistant's sew time and cost on a design digitized by simulated clicks. The
 * dialog is run by its menu command, so a timer-driven session has to be set up first; it finds
 * the dialog, carries out the test's steps and closes it. Machines and speeds go into the
 * program's own hoop database before the first command. The test then runs three sessions: an
 * empty design, a walk with matching speeds, and a hoop kind for which no speed exists.
 */
#include "DesignProgram.h"

#include "app/dialogs/SewTimeEstimatorDlg.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/MachineTables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>

namespace corvantia {
namespace {

/// Runs the steps on the Business Assistant once it shows, then closes it with Exit.
class AssistantSession {
public:
    // Must be created before the command is triggered: the timer looks for the dialog every 50 ms
    // while the command is still running it. The steps are copied into the handler, but what they
    // capture by reference has to outlive the session.
    explicit AssistantSession(std::function<void(CSewTimeEstimator&)> steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, steps] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CSewTimeEstimator*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before the steps run, because a step that processes events could let the
                // timer fire again and start the steps a second time.
                m_timer.stop();
                steps(*dialog);
                if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR")) {
                    dialog->grab().save(QString("%1/business-assistant.png").arg(folder));
                    // Gives the windows time to be painted before the whole screen is captured.
                    QTest::qWait(100);
                    dialog->screen()->grabWindow(0).save(QString("%1/business-assistant-screen.png").arg(folder));
                }
                dialog->accept();
                // Set only after the dialog was found and the steps were run, so false means that
                // the command never brought it up.
                shown = true;
                return;
            }
        });
        m_timer.start(50);
    }

    bool shown = false;

private:
    // The timer is a member, so destroying the session ends the connection and the handler cannot
    // run with a dead this.
    QTimer m_timer;
};

class BusinessAssistantProgram : public testing::NewDesignProgram {
protected:
    // Adds a machine and returns the id of its row, which the speeds refer to. After Update the
    // table is moved to the row just written so that the id can be read. EXPECT is used because
    // ASSERT does not compile in a function that returns a value.
    std::int32_t AddMachine(const std::string& name)
    {
        CMachineTable machines(*app.GetHoopDatabase()->Database());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        EXPECT_TRUE(machines.Update());
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    void AddSpeed(std::int32_t machineId, float length, int spm)
    {
        CStitchMetricsTable speeds(*app.GetHoopDatabase()->Database());
        ASSERT_TRUE(speeds.Open());
        speeds.AddNew();
        speeds.m_machineId = machineId;
        // Speeds are entered for flats only; the last part of the test relies on caps having none.
        speeds.m_speedTableType = static_cast<std::int32_t>(SpeedTableType::Flats);
        speeds.m_stitchLength = length;
        speeds.m_spm = spm;
        ASSERT_TRUE(speeds.Update());
    }

    void DigitizeWalk()
    {
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : {QPoint(300, 400), QPoint(700, 150), QPoint(1000, 400)})
            Click(at);
        // Return ends the input, turning the three clicked points into one object.
        QTest::keyClick(view, Qt::Key_Return);
    }
};

TEST_F(BusinessAssistantProgram, CalculateShowsTheSewTimeAndCostOfTheDesign)
{
    ASSERT_NE(app.GetHoopDatabase(), nullptr);
    const std::int32_t machine = AddMachine("Twelve needle");
    // Two speeds for the one machine: 400 at length 10 and 900 at length 2, so longer stitches sew
    // more slowly.
    AddSpeed(machine, 10.0f, 400);
    AddSpeed(machine, 2.0f, 900);
    QAction* command = Command(CommandId::BusinessAssistant);
    ASSERT_TRUE(command->isVisible());

    // An empty design offers nothing to calculate.
    bool calculable = true;
    QString emptyTime;
    {
        AssistantSession session([&](CSewTimeEstimator& dialog) {
            // Values are copied into locals because the dialog is gone by the time they are
            // checked.
            calculable = dialog.CalculateButton().isEnabled();
            emptyTime = dialog.SewTime().text();
        });
        command->trigger();
        EXPECT_TRUE(session.shown);
    }
    EXPECT_FALSE(calculable);
    EXPECT_EQ(emptyTime, "00:00:00");

    DigitizeWalk();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    QString machineName, hoopKinds, time, cost, per1000;
    {
        AssistantSession session([&](CSewTimeEstimator& dialog) {
            machineName = dialog.Machines().currentText();
            // Joins the first entry and the selected one, so that the expected "Caps,Flats" covers
            // both the order of the list and the preselected kind.
            hoopKinds = dialog.HoopKinds().itemText(0) + "," + dialog.HoopKinds().currentText();
            // With all the text selected, the typed 2 replaces the old charge instead of being
            // added to it.
            dialog.ChargePer1000().selectAll();
            QTest::keyClicks(&dialog.ChargePer1000(), "2x");
            per1000 = dialog.ChargePer1000().text();
            dialog.CalculateButton().click();
            time = dialog.SewTime().text();
            cost = dialog.TotalCost().text();
        });
        command->trigger();
    }
    EXPECT_EQ(machineName, "Twelve needle");
    EXPECT_EQ(hoopKinds, "Caps,Flats");
    EXPECT_EQ(per1000, QLocale().toString(2.0, 'f', 2)) << "a letter brings back the last value";
    // The walk is short, so the time must be under a minute, but not zero. The hour has one digit
    // here, unlike the 00:00:00 of an empty design.
    EXPECT_TRUE(time.startsWith("0:00:")) << time.toStdString();
    EXPECT_NE(time, "0:00:00");
    bool ok = false;
    // The bound is the price of a single stitch: 2.00 per 1000 makes 0.002. The text is read with
    // the same locale that formats it.
    EXPECT_GT(QLocale().toDouble(cost, &ok), 2.0 * 0.001);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(prompts.messages.empty());

    // Without speeds for caps there is no time, but a price and a message.
    {
        AssistantSession session([&](CSewTimeEstimator& dialog) {
            // Entry 0 is Caps, as the session before has shown.
            dialog.HoopKinds().setCurrentIndex(0);
            dialog.CalculateButton().click();
            time = dialog.SewTime().text();
            cost = dialog.TotalCost().text();
        });
        command->trigger();
    }
    EXPECT_EQ(time, "--:--:--");
    EXPECT_NE(cost, QLocale().toString(0.0, 'f', 2));
    // The list was still empty after the previous session, so this one message comes from the caps
    // calculation.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("no sew time"), std::string::npos);
}

} // namespace
} // namespace corvantia
