/*
 * Triggers the input commands of the main window and checks the input method the view takes up and
 * which commands show as checked. The tests start from the fixture's new design window and look
 * commands up by id. One of them digitizes an applique to the end, others follow what the program
 * remembers of methods chosen earlier. The last walks the input bar with its menus and compares
 * the buttons with the command table.
 */
#include "DesignProgram.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/view/InputKinds.h"
#include "objects/core/ObjectTypes.h"
#include "styles/PrjDefaults.h"

#include <QMenu>
#include <QToolButton>

#include <cstdlib>

namespace corvantia {
namespace {

using testing::NewDesignProgram;
using InputCommandsProgram = NewDesignProgram;

void Screenshot(QWidget& window, const char* name)
{
    // Nothing is saved unless the variable names a folder; /tmp and applique-input give
    // /tmp/applique-input.png.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

/// Whether exactly the given ones among the commands are checked.
std::vector<bool> Checks(std::initializer_list<QAction*> actions)
{
    // One flag for each action, in the order given. A null action counts as unchecked, so a
    // missing command shows up as a mismatch and not as a crash.
    std::vector<bool> checks;
    for (QAction* action : actions)
        checks.push_back(action && action->isChecked());
    return checks;
}

TEST_F(InputCommandsProgram, EachFillCommandStartsFillInputAndAloneIsChecked)
{
    const CommandId fills[] = {CommandId::InsertComplexFill, CommandId::InsertSimpleFill, CommandId::InsertUnaFill};
    for (std::size_t chosen = 0; chosen < std::size(fills); ++chosen) {
        SCOPED_TRACE(static_cast<int>(fills[chosen]));
        QAction* command = Command(fills[chosen]);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->isVisible());
        command->trigger();
        EXPECT_EQ(view->GetInputKind(), InputKind::kComplexFill);
        // The variant is the command's place in the array above: 0 for the complex fill, 1 for the
        // simple one, 2 for the last. Reordering the array breaks this check.
        EXPECT_EQ(view->GetFillInputVariant(), static_cast<int>(chosen));
        std::vector<bool> expected(std::size(fills), false);
        expected[chosen] = true;
        EXPECT_EQ(Checks({Command(fills[0]), Command(fills[1]), Command(fills[2])}), expected);
    }
}

TEST_F(InputCommandsProgram, AppliqueInputDigitizesAnAppliqueThatSews)
{
    QAction* command = Command(CommandId::InsertApplique);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible());
    command->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kApplique);
    EXPECT_TRUE(command->isChecked());
    // The clicks are the corners of a box 300 by 250 pixels in the view, and Return finishes the
    // object.
    for (const QPoint at : {QPoint(200, 150), QPoint(500, 150), QPoint(500, 400), QPoint(200, 400)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    // The child count is asked first, so an input that made nothing gives null and stops at the
    // assertion below.
    const COutlines* applique = Doc().GetDesign(0)->GetChildCount() ? Doc().GetDesign(0)->GetChild(0) : nullptr;
    ASSERT_NE(applique, nullptr);
    EXPECT_EQ(applique->ObjectType(), ObjectTypeCode::kApplique);
    EXPECT_GT(applique->GetStitchCount(), 50) << "placement, tackdown and cover are sewn";
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "applique-input");
}

TEST_F(InputCommandsProgram, SingleLineStartsTheSideLastChosenAndIsCheckedForEverySide)
{
    QAction* singleLine = Command(CommandId::InsertSingleLineColumn);
    ASSERT_NE(singleLine, nullptr);
    // The left side is chosen and then left for a walk, so the general command has to recall the
    // side; it is not simply still active.
    Command(CommandId::InsertSinglelineLeft)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    EXPECT_FALSE(singleLine->isChecked());
    singleLine->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kSinglelineLeft);
    EXPECT_TRUE(singleLine->isChecked());
    EXPECT_TRUE(Command(CommandId::InsertSinglelineLeft)->isChecked());
}

TEST_F(InputCommandsProgram, PreviousInsertToolGoesBackAndForthBetweenTheLastTwoMethods)
{
    QAction* previous = Command(CommandId::PreviousInsertTool);
    ASSERT_NE(previous, nullptr);
    previous->trigger();
    EXPECT_EQ(view->GetInputKind(), InputKind::kNone) << "no method was chosen before";

    // A walk command and the walk type expected once the previous tool command has returned to it.
    struct Case {
        CommandId walk;
        int walkTypeAfter;
    };
    // A bean or decorative walk comes back as it was; any other walk in normal stitches.
    for (const Case& c :
        {Case{CommandId::InsertWalkBean, WalkTypeCode::kBean}, Case{CommandId::InsertWalkJump, WalkTypeCode::kNormal},
            Case{CommandId::InsertWalk, WalkTypeCode::kNormal}}) {
        SCOPED_TRACE(static_cast<int>(c.walk));
        Command(c.walk)->trigger();
        // Column 2 pushes the walk into second place. The first trigger of the previous tool then
        // returns to the walk, the second to column 2, so each pass ends on column 2 and the next
        // walk replaces the older entry.
        Command(CommandId::InsertColumn2)->trigger();
        previous->trigger();
        EXPECT_EQ(view->GetInputKind(), InputKind::kWalk);
        EXPECT_EQ(view->InputWalkType(), c.walkTypeAfter);
        previous->trigger();
        EXPECT_EQ(view->GetInputKind(), InputKind::kColumn2);
        EXPECT_TRUE(Command(CommandId::InsertColumn2)->isChecked());
    }
}

/// The command table's entry of a command; none for an id it does not hold.
const CommandEntry* EntryOf(int id)
{
    for (const CommandEntry& entry : CommandTable())
        if (static_cast<int>(entry.id) == id)
            return &entry;
    return nullptr;
}

TEST_F(InputCommandsProgram, EveryButtonOfTheInputBarAndItsFlyOutsCarriesAPicture)
{
    QToolBar* bar = qobject_cast<QToolBar*>(app.MainFrame()->ToolBar(testing::kInputBarId));
    ASSERT_NE(bar, nullptr);
    std::vector<QAction*> buttons;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        // A button can have both a default action and a menu; both are gathered, since the fly-out
        // entries are not tool buttons of the bar.
        if (button->defaultAction())
            buttons.push_back(button->defaultAction());
        if (button->menu())
            for (QAction* item : button->menu()->actions())
                buttons.push_back(item);
    }
    // Guards against a bar that was found but holds few buttons, where the loop below would pass
    // with next to nothing checked.
    ASSERT_GT(buttons.size(), 20u);
    for (QAction* action : buttons) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        SCOPED_TRACE(action->iconText().toStdString());
        // The action's data holds the command id, which leads back to the table entry that names
        // the icon.
        const CommandEntry* entry = EntryOf(action->data().toInt());
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->icon.empty());
        // Our own pictures come with the program; the standard ones from the desktop's theme.
        if (entry->icon.starts_with("corvantia:"))
            EXPECT_FALSE(CommandIcon(entry->icon).pixmap(24).isNull());
    }
}

} // namespace
} // namespace corvantia
