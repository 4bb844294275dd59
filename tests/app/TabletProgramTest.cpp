/*
 * Drives digitizing with a tablet puck through a scripted tablet. The fixture owns a queue of
 * reports, the main frame polls the tablet, and each poll that gets through takes one report off
 * the front. A test queues keys and points and then looks at the commands, the document and what
 * is left in the queue.
 */
#include "DesignProgram.h"
#include "app/shell/DigitizingTablet.h"
#include "objects/runs/Walk.h"

#include <QDialog>
#include <QTimer>

#include <deque>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A tablet that answers and reports the queued puck events, one a poll.
class QueuedTablet final : public CTablet {
public:
    // Only a reference is kept. The queue belongs to the fixture, so tests can add reports while
    // the frame owns the tablet.
    explicit QueuedTablet(std::deque<TabletData>& reports) : m_reports(reports) { }
    bool Connect(int) override { return true; }
    int QueryPort(TabletData& data) override
    {
        // An empty queue leaves data untouched and reports nothing.
        if (m_reports.empty())
            return kNothing;
        data = m_reports.front();
        m_reports.pop_front();
        return kEvent;
    }

private:
    std::deque<TabletData>& m_reports;
};

class TabletProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        // The factory has to be in place before CreateTablet, so that the frame gets the scripted
        // tablet.
        SetTabletFactory([this] { return std::make_unique<QueuedTablet>(reports); });
        ASSERT_TRUE(app.MainFrame()->CreateTablet());
        view->setFocus();
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The tablet refers to the fixture's queue and the factory captures the fixture, so both
        // must go before the fixture does.
        app.MainFrame()->DeleteTablet();
        SetTabletFactory(nullptr);
    }

    /// Queues a report and lets one poll hand it to the design window.
    void Puck(TabletData report)
    {
        reports.push_back(report);
        app.MainFrame()->PollTablet();
        QTest::qWait(30);
    }

    std::deque<TabletData> reports;
};

TEST_F(TabletProgram, AWalkIsDigitizedWithThePucksKeypadAndButtons)
{
    constexpr int kWalkKey = 3;
    // Queued directly and not through Puck, which would poll by hand; here the frame's own timer
    // has to fetch it.
    reports.push_back(TabletData{TabletData::kNoButton, kWalkKey, 0, 0});
    // The frame's timer polls the puck by itself.
    QTest::qWaitFor([this] { return reports.empty(); }, 3000);
    QTest::qWait(30);
    ASSERT_TRUE(reports.empty());
    EXPECT_TRUE(Command(CommandId::InsertWalk)->isChecked());
    EXPECT_GT(prompts.beeps, 0) << "the puck's key sounds";

    for (const auto [x, y] : {std::pair{-300, -200}, std::pair{0, 200}, std::pair{300, -200}})
        Puck(TabletData{TabletData::kFirstPoint, 0, x, y});
    EXPECT_EQ(app.MainFrame()->Tablet()->PuckClicked(), 1);
    // The points alone do not finish the walk; the enter button does.
    Puck(TabletData{TabletData::kEnter, 0, 0, 0});

    CWalk* walk = First<CWalk>();
    ASSERT_NE(walk, nullptr);
    CRect2D box;
    ASSERT_TRUE(walk->GetBoundingRect(box, 0));
    // Minimum and maximum are taken because the box may hold its edges in either order.
    EXPECT_NEAR(std::min(box.left, box.right), -300, 2);
    EXPECT_NEAR(std::max(box.left, box.right), 300, 2);
    EXPECT_NEAR(std::max(box.top, box.bottom), 200, 2);
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        app.MainFrame()->grab().save(QString("%1/tablet-walk.png").arg(folder));
}

TEST_F(TabletProgram, ThePuckWaitsWhileADialogIsOpen)
{
    Command(CommandId::InsertWalk)->trigger();
    QDialog dialog(app.MainFrame());
    std::size_t waiting = 0;
    // Runs as soon as the dialog's own event loop starts. Puck polls from inside it, and the
    // report has to stay in the queue.
    QTimer::singleShot(0, &dialog, [&] {
        Puck(TabletData{TabletData::kFirstPoint, 0, 0, 0});
        waiting = reports.size();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(waiting, 1u) << "no puck report is taken while the dialog runs";
    EXPECT_EQ(app.MainFrame()->Tablet()->PuckClicked(), 0);
    // No event loop has run since the dialog closed, so it is this poll that takes the waiting
    // report.
    app.MainFrame()->PollTablet();
    EXPECT_TRUE(reports.empty()) << "the report is taken once the dialog has closed";
}

} // namespace
} // namespace corvantia::testing
