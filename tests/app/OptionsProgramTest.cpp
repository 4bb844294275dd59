/*
 * Changes settings in the Tools/Options sheet as a user would and checks that they reach the
 * running program. The sheet is modal, so the fixture schedules each edit before it opens the
 * sheet and accepts it afterwards; the effect is checked once the sheet has closed.
 */
#include "DesignProgram.h"

#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/panels/options/AutoSaveProp.h"
#include "app/panels/options/OptionSheet.h"
#include "app/panels/options/TabletDialog.h"
#include "app/shell/DigitizingTablet.h"
#include "app/view/Oru4View.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class OptionsProgram : public NewDesignProgram {
protected:
    /// Tools/Options... as the user picks it; `edit` works on the sheet while it is open, then OK closes it.
    void EditOptions(const std::function<void(COptionSheet&)>& edit)
    {
        QAction* item = nullptr;
        for (QAction* menu : app.MainFrame()->menuBar()->actions())
            if (menu->menu() && menu->text() == "&Tools")
                for (QAction* each : menu->menu()->actions())
                    if (each->text() == "&Options...")
                        item = each;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        bool edited = false;
        QTimer::singleShot(50, [&] {
            // If the sheet is not the active modal window, nothing is edited and the flag stays
            // false, which fails the check at the end.
            auto* sheet = dynamic_cast<COptionSheet*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            edit(*sheet);
            edited = true;
            sheet->accept();
        });
        item->trigger();
        EXPECT_TRUE(edited);
    }
};

TEST_F(OptionsProgram, TheActualSizeZoomOfTheFileOptionsReachesTheOpenView)
{
    EditOptions([](COptionSheet& sheet) {
        auto& page = *dynamic_cast<CAutoSaveProp*>(sheet.ActivePage());
        page.ZoomEdit().setText("200");
        page.SetModified();
    });
    // The view was open before the setting changed, so 200 here shows that the new value is not
    // just read when a view is made.
    Command(CommandId::ViewActualSize)->trigger();
    EXPECT_EQ(view->GetZoomPercent(), 200);
}

TEST_F(OptionsProgram, ATabletThatDoesNotAnswerIsReported)
{
    EditOptions([](COptionSheet& sheet) {
        // The active page follows the selected tab, so the tab must be switched before the page is
        // fetched.
        sheet.Tabs().setCurrentIndex(2);
        dynamic_cast<CTabletDialog*>(sheet.ActivePage())->PresentBox().click();
    });
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(), CDigitizingTablet::kFailedText);
    // The tablet object remains after the failed attempt and reports itself as not connected.
    ASSERT_NE(app.MainFrame()->Tablet(), nullptr);
    EXPECT_FALSE(app.MainFrame()->Tablet()->IsConnected());
}

} // namespace
} // namespace corvantia::testing
