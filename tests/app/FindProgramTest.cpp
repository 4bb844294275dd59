/*
 * Drives the modeless Find window through the running program with simulated mouse and key input,
 * then checks the document's current stitches and selection. Small helpers locate the window, the
 * menu action and the list entry, and the single test runs them as one continuous session. Each
 * stage starts from the position the stage before left behind, so the stages can't be reordered:
 * stepping needs the stitch reached by number, and the object search needs the selection that
 * stitch brought.
 */
#include "DesignProgram.h"

#include "app/dialogs/GotoDlg.h"
#include "document/UpdateHints.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

// Hidden windows are skipped, so a dialog that is closed but not yet destroyed is not returned.
// Null means no find window is on screen.
CGotoDlg* ShownFindWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* find = qobject_cast<CGotoDlg*>(window); find && find->isVisible())
            return find;
    return nullptr;
}

/// Leaves a picture of the main window with the find window where CORVANTIA_RENDER_DIR names a folder.
void Screenshot(COru4App& app, CDesignDocument& design, CGotoDlg& find)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    design.View()->DrawAll();
    QTest::qWait(50);
    app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / "find-design.png").string()));
    find.grab().save(QString::fromStdString((fs::path(folder) / "find-window.png").string()));
}

/// The action of the Edit menu with the text.
QAction* EditMenuAction(QMainWindow& frame, const QString& text)
{
    // The text must match exactly, with its ampersand and dots, and submenus are not searched.
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->text() == "&Edit" && menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

// The click goes to the viewport because visualItemRect gives viewport coordinates. Nothing
// scrolls here, so the entry must already be in view. A failed assertion leaves only this helper,
// and the test goes on.
void ChooseEntry(CGotoDlg& find, const QString& text)
{
    const QList<QListWidgetItem*> items = find.ListBox().findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QListWidget& list = find.ListBox();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.front()).center());
}

// The user opens Find from the Edit menu, is refused a number with a letter in it, goes to a stitch of the second
// object by number, steps on with Next, and finds the objects of a kind.
TEST_F(NewDesignProgram, FindGoesToTheNumberedStitchAndStepsOn)
{
    AddStitches(Doc());
    AddStitches(Doc());
    const auto& children = Doc().GetDesign(0)->Children();
    auto* second = static_cast<CExpStitch*>(children.back().get());
    // Stitch numbers run on from one object to the next, so this count is the offset of the second
    // object's first stitch.
    const int firstCount = children.front()->GetStitchCount();
    Doc().UpdateViews(nullptr, HintAll);

    QAction* findCommand = EditMenuAction(*app.MainFrame(), "&Find...");
    ASSERT_NE(findCommand, nullptr);
    ASSERT_TRUE(findCommand->isVisible());
    findCommand->trigger();
    CGotoDlg* find = ShownFindWindow();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_FALSE(find->isModal());
    const std::vector<QString> table = {"Stitch", "Jump Stitch", "Manual Stitch", "Walk", "Column 1", "Column 2",
        "Single Line", "Complex Fill", "Applique", "Expanded", "Lettering", "Trim"};
    // The list may hold more rows than the table. Fewer would make item() return null in the loop
    // below.
    ASSERT_GE(find->ListBox().count(), static_cast<int>(table.size()));
    for (std::size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ(find->ListBox().item(static_cast<int>(row))->text(), table[row]);
    EXPECT_FALSE(find->NumberEdit().isEnabled());
    EXPECT_FALSE(find->GoToButton().isEnabled());

    ChooseEntry(*find, "Stitch");
    EXPECT_TRUE(find->NumberEdit().isEnabled());
    EXPECT_EQ(find->Prompt().text(), "Enter Stitch number:");
    EXPECT_EQ(find->Explanation().text(),
        "Will take you to the Stitch number entered above.  Counting begins at the top of the project.");
    EXPECT_FALSE(find->GoToButton().isEnabled()) << "nothing typed yet";

    // The letter gets into the field and the button is enabled by it: the number is judged only
    // when Go To is pressed.
    QTest::keyClicks(&find->NumberEdit(), "12a");
    EXPECT_TRUE(find->GoToButton().isEnabled());
    QTest::mouseClick(&find->GoToButton(), Qt::LeftButton);
    EXPECT_NE(
        std::find(prompts.messages.begin(), prompts.messages.end(), "Enter a valid number"), prompts.messages.end());
    EXPECT_TRUE(Doc().CurrentStitches().empty()) << "a refused number moves nothing";

    // Without clearing, the digits would be added to whatever text the refusal left.
    find->NumberEdit().clear();
    // Counting starts at 1, so with 10 stitches in the first object this types 15, the second
    // object's fifth stitch, at index 4.
    QTest::keyClicks(&find->NumberEdit(), QString::number(firstCount + 5));
    QTest::keyClick(&find->NumberEdit(), Qt::Key_Return);
    ASSERT_EQ(Doc().CurrentStitches().size(), 1u) << "Enter presses Go To";
    EXPECT_EQ(Doc().CurrentStitches().front(), &second->m_stitches[4]);
    EXPECT_EQ(Doc().Selection(), std::vector<COutlines*>{second});

    // Next steps from the current stitch, index 4 to 5, and empties the number field; Previous
    // then works with no number typed.
    QTest::mouseClick(&find->NextButton(), Qt::LeftButton);
    EXPECT_TRUE(find->NumberEdit().text().isEmpty());
    EXPECT_EQ(Doc().CurrentStitches().front(), &second->m_stitches[5]);
    QTest::mouseClick(&find->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().CurrentStitches().front(), &second->m_stitches[4]);
    QTest::qWait(50);
    Screenshot(app, *design, *find);

    // The search starts at the selected second object, so Previous finds the first. A further
    // Previous has nothing before it and reports the end instead of wrapping round.
    ChooseEntry(*find, "Expanded");
    QTest::mouseClick(&find->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().Selection(), std::vector<COutlines*>{children.front().get()});
    QTest::mouseClick(&find->PreviousButton(), Qt::LeftButton);
    EXPECT_NE(std::find(prompts.messages.begin(), prompts.messages.end(), "Finished searching project."),
        prompts.messages.end());

    // Find again brings the same window forward; once closed, a new one opens.
    findCommand->trigger();
    EXPECT_EQ(ShownFindWindow(), find);
    // QPointer turns null when the dialog is destroyed, while the plain pointer would dangle, so
    // find must not be used after the next trigger.
    QPointer<CGotoDlg> closed = find;
    find->reject();
    findCommand->trigger();
    EXPECT_TRUE(closed.isNull());
    CGotoDlg* again = ShownFindWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->NumberEdit().isEnabled());
}

} // namespace
} // namespace corvantia::testing
