/*
 * Follows a design's notes through their whole life: typed on their page, kept in the document,
 * saved and reread, then deleted. Both the property sheet and the button's menu hold up the call
 * that opens them, so each is handled by a timer set beforehand, which stores what it saw in
 * locals for the checks that follow. The modified flag is cleared before each half, so that each
 * change must set it anew.
 */
#include "DesignProgram.h"

#include "app/panels/classic/NotesProp.h"
#include "app/panels/classic/PropertySheet.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

class DesignNotesProgram : public NewDesignProgram {
protected:
    QToolButton* NotesButton()
    {
        // Matched by the command's action, not by text; a hidden button does not count, since the
        // test has to click it.
        for (auto* button : app.MainFrame()->ToolBar(CMainFrame::kStandardBarId)->findChildren<QToolButton*>())
            if (button->defaultAction() == Command(CommandId::DesignNotes) && button->isVisible())
                return button;
        return nullptr;
    }
};

TEST_F(DesignNotesProgram, NotesAreWrittenOnTheirPageKeptInTheFileAndDeletedFromTheButtonsMenu)
{
    QToolButton* button = NotesButton();
    ASSERT_NE(button, nullptr) << "the standard bar offers the notes button out of the box";
    Doc().SetModifiedFlag(false);

    QStringList captions;
    QString shown;
    QTimer::singleShot(100, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->PageCount(); ++i)
            captions << QString::fromStdString(sheet->Page(i)->Caption());
        auto* page = dynamic_cast<CNotesProp*>(sheet->ActivePage());
        ASSERT_NE(page, nullptr) << "the set opens on the notes";
        QTest::keyClicks(&page->Edit(), "Thread: 40 wt");
        QTest::keyClick(&page->Edit(), Qt::Key_Return);
        QTest::keyClicks(&page->Edit(), "Hoop 130 mm");
        shown = page->Edit().toPlainText();
        sheet->grab().save(QString::fromStdString((fs::temp_directory_path() / "corvantia-design-notes.png").string()));
        // Closing the sheet lets the mouse click below return, and the document's note is checked
        // only after that.
        sheet->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(captions.contains("Design Notes")) << captions.join(", ").toStdString();
    EXPECT_EQ(shown, "Thread: 40 wt\nHoop 130 mm");
    // The edit box separates lines with \n, while the document and its file keep \r\n.
    EXPECT_EQ(Doc().GetNote(), "Thread: 40 wt\r\nHoop 130 mm");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Command(CommandId::DeleteNotes)->isEnabled());

    const fs::path saved = home.Path() / "noted.ziv";
    ASSERT_TRUE(design->SaveTo(saved));
    {
        // A second document reads the file, so the note must come from disk and not from memory.
        COru4Doc reread;
        ASSERT_TRUE(reread.LoadDesignFile(saved));
        EXPECT_EQ(reread.GetNote(), "Thread: 40 wt\r\nHoop 130 mm");
    }

    // A right-click on the button offers Delete Notes.
    Doc().SetModifiedFlag(false);
    QString title;
    QStringList entries;
    QTimer::singleShot(100, [&] {
        // A menu is a popup and not a modal widget, so it is looked up differently from the sheet.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        title = menu->title();
        for (QAction* action : menu->actions())
            entries << action->text();
        menu->grab().save(QString::fromStdString((fs::temp_directory_path() / "corvantia-notes-menu.png").string()));
        QAction* deleteNotes = Command(CommandId::DeleteNotes);
        // The menu is closed first and the command then triggered directly, so its entry is
        // checked by text but not clicked.
        menu->close();
        deleteNotes->trigger();
    });
    QContextMenuEvent rightClick(
        QContextMenuEvent::Mouse, button->rect().center(), button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &rightClick);
    // This wait is shorter than the timer's 100 ms, so the checks rely on sendEvent returning only
    // after the menu has closed.
    QTest::qWait(50);
    EXPECT_EQ(title, "Design Notes");
    EXPECT_EQ(entries, QStringList({"Delete Notes"}));
    EXPECT_TRUE(Doc().GetNote().empty());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_FALSE(Command(CommandId::DeleteNotes)->isEnabled()) << "nothing left to delete";
}

} // namespace
} // namespace corvantia
