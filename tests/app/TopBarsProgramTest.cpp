#include "DesignProgram.h"

#include <QToolButton>

namespace corvantia::testing {
namespace {

constexpr int kViewBarId = 143;
constexpr int kObjectBarId = 145;
constexpr int kMiniPaletteBarId = 1075;

class TopBarsProgram : public DesignProgram {
protected:
    /// Every command that the standard, view and object bars show lies on their one row as a picture button.
    void ExpectEveryCommandOnTheTopRow()
    {
        CMainFrame* frame = app.MainFrame();
        QTest::qWait(20);
        int row = -1;
        for (const int id : {CMainFrame::kStandardBarId, kViewBarId, kObjectBarId}) {
            QToolBar* bar = frame->ToolBar(id);
            ASSERT_NE(bar, nullptr) << id;
            EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea) << id;
            if (row < 0)
                row = bar->y();
            EXPECT_EQ(bar->y(), row) << id << " lies on the first row";
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                SCOPED_TRACE(action->iconText().toStdString());
                QWidget* shown = bar->widgetForAction(action);
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(shown->isVisible()) << "on the bar, not behind its extension";
                if (auto* button = qobject_cast<QToolButton*>(shown))
                    EXPECT_FALSE(button->icon().isNull()) << "a picture button";
            }
        }
    }
};

// On a screen 1280 pixels wide the standard, view and object bars share the top row with every command on it as a
// picture button, before a design is open and with one; the mini-palette stands on the left, below the input bar.
TEST_F(TopBarsProgram, TheCommandBarsShowEveryCommandOnTheirRowAt1280PixelsWide)
{
    ASSERT_TRUE(started);
    CMainFrame* frame = app.MainFrame();
    frame->resize(1280, 800);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ExpectEveryCommandOnTheTopRow();

    QToolBar* input = frame->ToolBar(kInputBarId);
    QToolBar* palette = frame->ToolBar(kMiniPaletteBarId);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(frame->toolBarArea(palette), Qt::LeftToolBarArea);
    EXPECT_GE(palette->y(), input->y() + input->height()) << "below the input bar";

    Command(CommandId::FileNew)->trigger();
    ASSERT_NE(Designs().ActiveDesign(), nullptr);
    ExpectEveryCommandOnTheTopRow();
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        frame->grab().save(QString("%1/top-bars-1280.png").arg(folder));
}

} // namespace
} // namespace corvantia::testing
