/*
 * Checks the editing commands on designs opened from files, by menu command, by keyboard shortcut
 * and through the drop-down lists of the undo and redo buttons. Each test saves a small design,
 * opens it in the program and keeps clones of its designs, against which the document is compared
 * after edits are undone. Commands and keys go to the active design window, so a test that works
 * with two windows has to activate the right one first. Tests that press keys also activate the
 * main frame, because Qt matches window shortcuts in the active window.
 */
#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AddStitches;
using testing::DesignProgram;

/// The designs of a document, copied so that later edits cannot change them.
std::vector<std::unique_ptr<COutlines>> Snapshot(const COru4Doc& document)
{
    std::vector<std::unique_ptr<COutlines>> designs;
    for (const auto& design : document.Designs())
        designs.push_back(design->Clone());
    return designs;
}

bool SameDesigns(const COru4Doc& document, const std::vector<std::unique_ptr<COutlines>>& designs)
{
    // The counts are compared first, so the loop cannot index past the end of `designs`.
    if (document.GetDesignCount() != static_cast<int>(designs.size()))
        return false;
    for (int i = 0; i < document.GetDesignCount(); ++i)
        if (!document.GetDesign(i)->Equals(*designs[i]))
            return false;
    return true;
}

class EditCommands : public DesignProgram {
protected:
    /// A design with two objects of stitches, saved and opened again from its file.
    CDesignDocument* OpenSavedDesign(const std::string& name)
    {
        const fs::path path = home.Path() / name;
        {
            // The inner scope destroys the source document before its file is opened, so the
            // program's document owes its content to the file alone.
            COru4Doc source;
            AddStitches(source);
            AddStitches(source);
            EXPECT_TRUE(source.SaveDesignFile(path));
        }
        // The cast is unchecked, but a null result stays null, which the callers assert against.
        return static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    }

    /// Types a shortcut into the active design window, as the user does.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // The active window is asked for at every press, so the key follows whatever the test
        // activated last.
        QWidget* view = Designs().ActiveDesign()->View();
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
    }

    bool Enabled(CommandId id) { return Command(id)->isEnabled(); }
};

TEST_F(EditCommands, AnEditOfAnOpenedDesignIsUndoneAndRedoneFromTheMenuAndTheKeys)
{
    ASSERT_TRUE(started);
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    CDesignDocument* design = OpenSavedDesign("rose.ziv");
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    // Taken before the first edit; the clones share no objects with the document's own list.
    const auto opened = Snapshot(document);
    for (CommandId id : {CommandId::EditUndo, CommandId::EditRedo, CommandId::EditCut, CommandId::EditCopy,
             CommandId::EditPaste, CommandId::EditSelectAll, CommandId::EditDelete})
        EXPECT_TRUE(Command(id)->isVisible());
    EXPECT_FALSE(Enabled(CommandId::EditUndo)) << "a design just opened has nothing to undo";
    EXPECT_FALSE(Enabled(CommandId::EditDelete)) << "nothing is selected yet";

    Command(CommandId::EditSelectAll)->trigger();
    EXPECT_EQ(document.Selection().size(), 2U);
    EXPECT_TRUE(Enabled(CommandId::EditDelete));
    Command(CommandId::EditDelete)->trigger();
    // Both objects were in the design, and deleting them takes the emptied design out as well, so
    // the count is 0 rather than 1.
    EXPECT_EQ(document.GetDesignCount(), 0);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(Enabled(CommandId::EditUndo));
    EXPECT_FALSE(Enabled(CommandId::EditRedo));
    EXPECT_TRUE(design->Window()->isWindowModified());

    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(SameDesigns(document, opened)) << "Undo from the menu brings the elements back";
    EXPECT_TRUE(Enabled(CommandId::EditRedo));
    Command(CommandId::EditRedo)->trigger();
    EXPECT_EQ(document.GetDesignCount(), 0) << "Redo from the menu deletes them again";

    // Redo has just deleted the objects again, so the keys go through the same single step from
    // there: restored, deleted, restored.
    Press(Qt::Key_Z);
    EXPECT_TRUE(SameDesigns(document, opened)) << "Ctrl+Z undoes";
    Press(Qt::Key_Y);
    EXPECT_EQ(document.GetDesignCount(), 0) << "Ctrl+Y redoes";
    Press(Qt::Key_Z);
    EXPECT_TRUE(SameDesigns(document, opened));
    // The deletion was the one step there was, so nothing is left to undo.
    EXPECT_FALSE(Enabled(CommandId::EditUndo));
}

TEST_F(EditCommands, ElementsCopiedInOneWindowPasteIntoAnother)
{
    ASSERT_TRUE(started);
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    // What an earlier test or program left on the clipboard could otherwise enable Paste.
    QApplication::clipboard()->clear();
    CDesignDocument* source = OpenSavedDesign("cap.ziv");
    ASSERT_NE(source, nullptr);
    // Kept for the comparison with the pasted objects, which must not depend on the source
    // document staying as it is.
    const auto original = Snapshot(source->Document());
    EXPECT_FALSE(Enabled(CommandId::EditPaste)) << "the clipboard holds no elements";

    Press(Qt::Key_A);
    ASSERT_EQ(source->Document().Selection().size(), 2U) << "Ctrl+A selects every element";
    Press(Qt::Key_C);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(ClipboardFormat::EmbObjList)) << "elements travel under the program's own format";
    EXPECT_TRUE(Enabled(CommandId::EditPaste));

    // The new design becomes the active one, so the next key press lands in it and not in the
    // source.
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* target = Designs().ActiveDesign();
    ASSERT_NE(target, source);
    Press(Qt::Key_V);
    COru4Doc& pasted = target->Document();
    ASSERT_EQ(pasted.GetDesignCount(), 1);
    // A reference into the pasted design. The Undo below removes that design, so the list is
    // fetched again after the second paste.
    const auto& children = pasted.GetDesign(0)->Children();
    ASSERT_EQ(children.size(), 2U);
    const auto& originalChildren = static_cast<const CDesign&>(*original[0]).Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_TRUE(children[i]->Equals(*originalChildren[i])) << "element " << i;
    EXPECT_EQ(pasted.Selection().size(), 2U) << "the pasted elements are selected";
    // One Undo empties the document, so the design created for the paste and both of its objects
    // belong to the same step.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(pasted.GetDesignCount(), 0) << "a paste is one undo step";

    // Cut acts on the active window. The selection that Ctrl+A made in the source still stands
    // there, so nothing is selected anew.
    Area().setActiveSubWindow(source->Window());
    Press(Qt::Key_X);
    EXPECT_EQ(source->Document().GetDesignCount(), 0) << "Cut takes the elements out";
    // Cutting left the source active; without this the objects would be pasted back where they
    // came from.
    Area().setActiveSubWindow(target->Window());
    Command(CommandId::EditPaste)->trigger();
    ASSERT_EQ(pasted.GetDesignCount(), 1);
    EXPECT_EQ(pasted.GetDesign(0)->Children().size(), 2U) << "and they paste where the user wants them";
}

TEST_F(EditCommands, TheUndoButtonListsTheStepsAndTakesBackAsManyAsChosen)
{
    ASSERT_TRUE(started);
    CDesignDocument* design = OpenSavedDesign("tie.ziv");
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    const auto opened = Snapshot(document);
    Command(CommandId::EditSelectAll)->trigger();
    Command(CommandId::EditCopy)->trigger();
    Command(CommandId::EditPaste)->trigger();
    Command(CommandId::EditPaste)->trigger();
    Command(CommandId::EditSelectAll)->trigger();
    Command(CommandId::EditDelete)->trigger();
    // Two pastes and one deletion make three steps; selecting and copying add none.
    ASSERT_EQ(document.GetUndoCount(), 3);

    QToolBar* standard = app.MainFrame()->ToolBar(CMainFrame::kStandardBarId);
    auto* button = qobject_cast<QToolButton*>(standard->widgetForAction(Command(CommandId::EditUndo)));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    // Stands in for opening the menu, so that its list is brought up to date without a popup that
    // would wait for the user.
    emit button->menu()->aboutToShow();
    const QList<QAction*> steps = button->menu()->actions();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0]->text(), "Delete") << "the next step to undo comes first";
    // The list runs from the newest step to the oldest, so index 2 takes back the deletion and
    // both pastes, which leaves the design as it was opened.
    steps[2]->trigger();
    EXPECT_TRUE(SameDesigns(document, opened)) << "the chosen step and every later one are undone";
    EXPECT_EQ(document.GetRedoCount(), 3);

    auto* redo = qobject_cast<QToolButton*>(standard->widgetForAction(Command(CommandId::EditRedo)));
    emit redo->menu()->aboutToShow();
    ASSERT_EQ(redo->menu()->actions().size(), 3);
    // Index 1 redoes two steps: of the three that were undone, two return to the undo list and one
    // stays to be redone.
    redo->menu()->actions()[1]->trigger();
    EXPECT_EQ(document.GetUndoCount(), 2);
    EXPECT_EQ(document.GetRedoCount(), 1);
}

} // namespace
} // namespace corvantia
