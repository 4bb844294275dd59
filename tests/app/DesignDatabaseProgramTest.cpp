/*
 * Exercises the design database dialogs by triggering the program's menu commands, then checks the
 * lists on screen and the records that were filed. The fixture restarts the database around a
 * test, and its helpers write design files and file them directly through the tree and list
 * classes. WithDialog then triggers a command and runs a step inside the modal dialog it opens.
 * Steps mostly copy what they see into local variables, and the expectations on those follow once
 * the dialog has closed.
 */
#include "DesignProgram.h"

#include "app/dialogs/DesignDatabaseDlgs.h"
#include "app/dialogs/preview/FilePreviewPanel.h"
#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignList.h"
#include "designdb/DesignTree.h"
#include "objects/core/StatusInfo.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::FileDialogAnswer;
using testing::NewDesignProgram;

/// The program with a design database of its own: the shared connection is made anew for each test.
class DesignDatabaseProgram : public NewDesignProgram {
protected:
    // The base class is fully built before this restart, and the destructor's restart runs before
    // the base is torn down, so members such as home exist both times.
    DesignDatabaseProgram() { RestartDatabase(); }
    ~DesignDatabaseProgram() override { RestartDatabase(); }
    static void RestartDatabase()
    {
        ShutDownBrakka();
        StartBrakka();
    }

    // The database calls take UTF-16 text. Callers pass c_str() of the returned temporary, which
    // stays valid until the end of that call's full expression and no longer.
    static std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

    // Returns the id of the new folder, which serves as the parent for a nested folder or as the
    // target for File. Parent 0 puts the folder at the top level.
    long AddFolder(long parent, const std::string& name)
    {
        CDDesignTree tree;
        return tree.AddFolder(parent, Wide(name).c_str(), nullptr);
    }

    /// A design file of a run of stitches in the test's home, written by its extension.
    fs::path WriteDesign(const std::string& name)
    {
        CZIVDesignDocument document;
        auto design = std::make_unique<CDesign>(0);
        auto run = std::make_unique<CExpStitch>();
        // Eleven points in a zigzag: x grows by 20 from 0 to 200 and y alternates between 0 and
        // 100, so i = 3 gives (60, 100). The preview thus has lines to draw.
        for (int i = 0; i <= 10; ++i)
            run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(20.0 * i, (i % 2) ? 100.0 : 0.0));
        design->AddChild(std::move(run));
        document.InsertDesign(false, std::move(design));
        // The name may carry folders, as the long-path test does, but those folders must exist
        // already, since nothing here creates them.
        const fs::path path = home.Path() / name;
        // The comparison is case-sensitive, and a name with an extension other than ".ziv" is
        // written as DST. A failed write is recorded and the path still returned.
        EXPECT_TRUE(path.extension() == ".ziv" ? document.SaveDesignFile(path) : document.WriteDstFile(path));
        return path;
    }

    void File(long folder, const fs::path& path)
    {
        CDDesignList designs;
        EXPECT_TRUE(designs.AddDesign(folder, Wide(path.string()).c_str()));
    }

    /// Runs the command and hands the dialog it shows, once on screen, to the step; false when none showed.
    struct Row {
        // Converted back to UTF-8, so that a test can compare it with the string() of the path it
        // filed.
        std::string path;
        long stitches = 0;
        long colours = 0;
    };
    /// The designs filed in the folder.
    static std::vector<Row> Filed(long folder)
    {
        std::vector<Row> rows;
        CDDesignList designs;
        // A false answer gives an empty vector, the same result as a folder in which no row is
        // found.
        if (!designs.GetFirstData(CDDesignList::DesignIdNameAsc, folder))
            return rows;
        // Counted in char16_t units, not bytes. The buffers are allocated with this length and it
        // is passed beside them, so the two must stay equal.
        constexpr int kLength = 2000;
        long id = 0, width = 0, height = 0;
        double changed = 0;
        std::vector<char16_t> name(kLength), path(kLength), notes(kLength), idName(kLength);
        Row row;
        // The call fills stitches and colours straight into row by reference, while the path
        // arrives in its buffer and is converted in the body. push_back copies the row, so one
        // object serves the whole loop.
        while (designs.GetNextData(id, name.data(), kLength, path.data(), kLength, notes.data(), kLength, row.stitches,
            row.colours, changed, width, height, idName.data(), kLength)) {
            row.path = Utf16ToUtf8(path.data());
            rows.push_back(row);
        }
        return rows;
    }

    // The step is scheduled before the command is triggered, because trigger() does not return
    // while the modal dialog is open. The timer fires inside the dialog's own event loop, and
    // shown carries the outcome back out.
    template <class Dialog> bool WithDialog(CommandId command, const std::function<void(Dialog&)>& step)
    {
        bool shown = false;
        QTimer::singleShot(100, [&] {
            // A modal widget of another type, or none, gives null here; the step is then skipped
            // and shown stays false.
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The step starts after this wait because mouse clicks and screen grabs need a window
            // that is really on screen.
            shown = QTest::qWaitForWindowExposed(dialog);
            step(*dialog);
            // A step may have closed the dialog itself by accepting it or opening a design. If it
            // has not, rejecting ends the modal loop so that trigger() can return.
            if (dialog->isVisible())
                dialog->reject();
        });
        Command(command)->trigger();
        return shown;
    }

    static QStringList Texts(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }

    static void DoubleClick(CDesignDatabaseBrowser& dialog, const QString& text)
    {
        // An exact match keeps "a" from also finding "A.ziv", and demanding one hit makes a
        // doubled entry fail. The assertion leaves this helper alone, not the calling step.
        const QList<QListWidgetItem*> found = dialog.List()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // OnDoubleClick is given no item, so the selection has to be exactly the wanted one before
        // the call.
        dialog.List()->clearSelection();
        found.front()->setSelected(true);
        dialog.OnDoubleClick();
    }

    // Looks for one pixel that differs from opaque white. A label without a picture gives an image
    // of zero size, so the loops do not run and the answer is false.
    static bool PaneHasInk(const QLabel& pane)
    {
        const QImage picture = pane.pixmap().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) != QColor(Qt::white))
                    return true;
        return false;
    }

    // Window 0 stands for the whole screen. The picture goes to the temporary folder, replacing
    // one of the same name, and a failed save does not fail the test.
    static void Screenshot(const char* name)
    {
        QApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((fs::temp_directory_path() / name).string()));
    }

    /// What the catalogue and the tests compare of a design: its objects, colours and stitches.
    struct Facts {
        // Names of the dynamic types in child order, so a changed order counts as a difference
        // too. The text depends on the compiler and is meant for comparison within one run.
        std::vector<std::string> objects;
        size_t colours = 0;
        long stitches = 0;
        bool operator==(const Facts&) const = default;
    };
    // One status object runs through the designs of the document and gathers their colours and
    // stitches, so the figures read after the loop are totals for the document, not for its last
    // design.
    static Facts FactsOf(COru4Doc& document)
    {
        Facts facts;
        CStatusInfo status;
        for (const auto& design : document.Designs()) {
            for (const auto& child : design->Children())
                facts.objects.push_back(typeid(*child).name());
            design->AddChildrenToColorSequence(status, nullptr);
        }
        facts.colours = status.m_colors.size();
        facts.stitches = status.GetTotalStitches();
        return facts;
    }
};

TEST_F(DesignDatabaseProgram, OpenListsFoldersThenDesignsWalksTheTreeAndOpensADoubleClickedDesign)
{
    // Folders and designs are added in the reverse of the expected order, and in mixed case: a
    // list in order of insertion, or one sorting capitals first, would put "B" before "a" and
    // fail.
    AddFolder(0, "B");
    const long a = AddFolder(0, "a");
    const fs::path ziv = WriteDesign("A.ziv");
    File(0, WriteDesign("z.dst"));
    File(0, ziv);
    // Filed while the file exists and deleted afterwards, so the database still holds a record
    // whose file is missing.
    const fs::path gone = WriteDesign("gone.dst");
    File(0, gone);
    fs::remove(gone);
    const long two = AddFolder(a, "two");
    File(two, WriteDesign("inner.dst"));

    QAction* entry = Command(CommandId::OpenFromDesignDatabase);
    ASSERT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->text(), "Open From Design Data&base...");
    QStringList top, zivOnly, inTwo, upFromTwo, afterNewFolder, atTopAfterUp;
    QString location, locationAfterUp;
    std::string chosen;
    bool previewInk = false;
    const bool shown = WithDialog<CDesignDatabaseOpenDlg>(CommandId::OpenFromDesignDatabase, [&](auto& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open");
        top = Texts(*dialog.List());
        const QListWidgetItem* item = dialog.List()->findItems("A.ziv", Qt::MatchExactly).value(0);
        // In a lambda a failed assertion returns from the lambda only; WithDialog then closes the
        // dialog and the test goes on to the checks below.
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, dialog.List()->visualItemRect(item).center());
        // Lets events run, so that the click can take effect before the choice and the preview are
        // read.
        QTest::qWait(100);
        chosen = dialog.GetFileName();
        previewInk = PaneHasInk(*dialog.Preview()->Pane());
        Screenshot("corvantia-design-database-open.png");
        dialog.TypeList()->setCurrentIndex(dialog.TypeList()->findText("Varno Ziv (*.ziv)"));
        zivOnly = Texts(*dialog.List());
        // Back to the first entry, which must admit DST files again, or "inner.dst" would be
        // absent from the later list.
        dialog.TypeList()->setCurrentIndex(0);

        dialog.UpOneLevel();
        atTopAfterUp = Texts(*dialog.List());
        DoubleClick(dialog, "a");
        DoubleClick(dialog, "two");
        location = dialog.LocationText();
        inTwo = Texts(*dialog.List());
        dialog.UpOneLevel();
        locationAfterUp = dialog.LocationText();
        upFromTwo = Texts(*dialog.List());

        // Cancel adds nothing; "Add" adds the typed name under the current folder.
        QTimer::singleShot(50, [] {
            // The timer is set before the click, since click() returns only after the folder
            // dialog it opens has been closed.
            if (auto* ask = dynamic_cast<CNewDDFolderDlg*>(QApplication::activeModalWidget()))
                ask->reject();
        });
        dialog.NewFolderButton()->click();
        QTimer::singleShot(50, [] {
            if (auto* ask = dynamic_cast<CNewDDFolderDlg*>(QApplication::activeModalWidget())) {
                EXPECT_EQ(ask->windowTitle(), "New Folder");
                ask->NameEdit()->setText("fresh");
                ask->accept();
            }
        });
        dialog.NewFolderButton()->click();
        afterNewFolder = Texts(*dialog.List());

        // The walk stands in "a" at this point; one level up brings back the list that holds
        // "A.ziv".
        dialog.UpOneLevel();
        DoubleClick(dialog, "A.ziv");
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(top, QStringList({"a", "B", "A.ziv", "z.dst"})) << "a design whose file is gone is not listed";
    EXPECT_EQ(chosen, ziv.string()) << "a click chooses the design";
    EXPECT_TRUE(previewInk) << "and shows its preview";
    EXPECT_EQ(zivOnly, QStringList({"a", "B", "A.ziv"}));
    EXPECT_EQ(atTopAfterUp, top) << "up at the top level changes nothing";
    EXPECT_EQ(location, "$/a/two");
    EXPECT_EQ(inTwo, QStringList({"inner.dst"}));
    EXPECT_EQ(locationAfterUp, "$/a");
    EXPECT_EQ(upFromTwo, QStringList({"two"}));
    EXPECT_EQ(afterNewFolder, QStringList({"fresh", "two"}));

    CDesignDocument* opened = Designs().ActiveDesign();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Document().GetPathName(), ziv) << "the double-clicked design opens at once";
}

TEST_F(DesignDatabaseProgram, EachListedDesignOpensItsOwnFileHoweverLongItsPath)
{
    // A path longer than any short buffer, under folders whose names are as long as the system allows.
    constexpr int kFolders = 12;
    // Twelve names of 200 characters with their separators already make over 2400 characters,
    // before the home folder and the file name are added.
    const std::string folderName(200, 'f');
    fs::path deep;
    for (int i = 0; i < kFolders; ++i)
        deep /= folderName;
    fs::create_directories(home.Path() / deep);
    const fs::path shallow = WriteDesign("a.dst");
    const fs::path longPath = WriteDesign((deep / "b.dst").string());
    ASSERT_GT(longPath.string().size(), 2400u);
    File(0, shallow);
    File(0, longPath);

    // Pairs the shown name with the stored path, so a row that has the right name but another
    // design's path is caught.
    std::vector<std::pair<std::string, std::string>> listed;
    ASSERT_TRUE(WithDialog<CDesignDatabaseOpenDlg>(CommandId::OpenFromDesignDatabase, [&](auto& dialog) {
        for (int row = 0; row < dialog.List()->count(); ++row) {
            const QListWidgetItem* item = dialog.List()->item(row);
            listed.emplace_back(
                item->text().toStdString(), item->data(CDesignDatabaseBrowser::kPathRole).toString().toStdString());
        }
    }));
    const std::vector<std::pair<std::string, std::string>> expected
        = {{"a.dst", shallow.string()}, {"b.dst", longPath.string()}};
    EXPECT_EQ(listed, expected) << "each design is listed once, under its own name and path";
}

TEST_F(DesignDatabaseProgram, AddSavesTheUntitledDesignFilesItAndItOpensAgainAsTheSameDesign)
{
    testing::AddStitches(Doc());
    // Taken before the command runs, because adding closes the document and opens it again; these
    // are copied values that do not depend on the old document.
    const Facts made = FactsOf(Doc());
    const long folder = AddFolder(0, "caps");
    const fs::path path = home.Path() / "cap.ziv";
    const size_t documents = Designs().Documents().size();

    QAction* entry = Command(CommandId::AddToDesignDatabase);
    ASSERT_TRUE(entry->isVisible());
    ASSERT_TRUE(entry->isEnabled());
    // Must be in place before the command, as the file dialog it answers comes up from within
    // accept() on the untitled design.
    FileDialogAnswer answer(0, path.string());
    QString location;
    const bool shown = WithDialog<CDesignDatabaseSaveDlg>(CommandId::AddToDesignDatabase, [&](auto& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add");
        DoubleClick(dialog, "caps");
        location = dialog.LocationText();
        QTest::qWait(50);
        Screenshot("corvantia-design-database-add.png");
        dialog.accept();
    });
    ASSERT_TRUE(shown);
    Settle();
    EXPECT_EQ(location, "$/caps");
    EXPECT_TRUE(answer.answered) << "the untitled design was saved first";
    ASSERT_TRUE(fs::exists(path));

    CDesignDocument* reopened = Designs().ActiveDesign();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Document().GetPathName(), path);
    EXPECT_EQ(FactsOf(reopened->Document()), made);
    EXPECT_EQ(Designs().Documents().size(), documents) << "the document was closed and opened again";

    const std::vector<Row> filed = Filed(folder);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].path, path.string());
    EXPECT_EQ(filed[0].stitches, made.stitches);
    EXPECT_EQ(static_cast<size_t>(filed[0].colours), made.colours);

    // Opened from the database again, it is the same design.
    reopened->Close();
    // Closed first, so that the later open has to read the file instead of showing a window that
    // is already there.
    Settle();
    const bool openShown = WithDialog<CDesignDatabaseOpenDlg>(CommandId::OpenFromDesignDatabase, [&](auto& dialog) {
        DoubleClick(dialog, "caps");
        DoubleClick(dialog, "cap.ziv");
    });
    ASSERT_TRUE(openShown);
    CDesignDocument* fromDatabase = Designs().ActiveDesign();
    ASSERT_NE(fromDatabase, nullptr);
    EXPECT_EQ(FactsOf(fromDatabase->Document()), made);
}

TEST_F(DesignDatabaseProgram, CancellingTheSaveOfAModifiedDesignLeavesItOpenAndUnfiled)
{
    testing::AddStitches(Doc());
    FileDialogAnswer answer(0, "");
    // Fires later than the 100 ms step of WithDialog, by which time accept() has brought up the
    // file dialog. That dialog is then cancelled, which lets accept() return.
    QTimer::singleShot(300, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<CFileBaseDlg*>(window); files && files->isVisible())
                files->reject();
    });
    bool stillShown = false;
    WithDialog<CDesignDatabaseSaveDlg>(CommandId::AddToDesignDatabase, [&](auto& dialog) {
        dialog.accept();
        // Read inside the step, before WithDialog rejects the dialog that is still open.
        stillShown = dialog.isVisible();
    });
    EXPECT_TRUE(stillShown) << "a cancelled save keeps the dialog open";
    EXPECT_EQ(Designs().ActiveDesign(), design);
    EXPECT_TRUE(design->IsModified());
    EXPECT_TRUE(Filed(0).empty());
}

TEST_F(DesignDatabaseProgram, AConfiguredFolderWithoutTheDatabaseGivesOneMessageAndAnEmptyList)
{
    const fs::path empty = home.Path() / "nowhere";
    fs::create_directories(empty);
    app.AppHost().Profile().WriteString(ProfileSection::kSettings, CDDatabase::kFolderKey, empty.string());
    prompts.messages.clear();
    // No list can have -1 rows, so a 0 afterwards shows that the step ran and counted an empty
    // list.
    int rows = -1;
    ASSERT_TRUE(WithDialog<CDesignDatabaseOpenDlg>(
        CommandId::OpenFromDesignDatabase, [&](auto& dialog) { rows = dialog.List()->count(); }));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(app.MainFrame()->isVisible()) << "the program goes on";
}

} // namespace
} // namespace corvantia
