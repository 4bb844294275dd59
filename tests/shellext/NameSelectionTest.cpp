/*
 * Drives the status page, the property sheet and the name selection control with simulated clicks,
 * keys and clipboard texts on widgets found by object name. Design files are made in a temporary
 * folder, where DesignWithGroupNames adds a names stream to a native file; edits are applied and
 * read back from that same file. Each test calls Application first, because no widget can exist
 * without a QApplication. The clipboard belongs to the whole process, so a test sets it right
 * before it pastes.
 */
#include "ShellFixtures.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "objects/core/design/Design.h"
#include "shellext/names/GroupNamesStream.h"
#include "shellext/names/NamSel.h"
#include "shellext/names/NameListsForm.h"
#include "shellext/sheet/DesignPropertySheet.h"
#include "shellext/sheet/StatusPage.h"
#include "shellext/status/DesignStatus.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <QDialogButtonBox>

#include <optional>

namespace corvantia::testing {
namespace {

using shellext::CNameListsForm;
using shellext::CNamSel;
using Names = std::vector<std::string>;

// Creates the one QApplication a process may have on the first call and returns the same one
// later. It is never deleted, so no Qt teardown runs at exit.
QApplication& Application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; local
    // variables would dangle after the return.
    static int argc = 1;
    static char name[] = "test_shellext";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The platform has to be in the environment before this construction. The 0 passed to setenv
    // keeps a value set from outside, so a run on a real display stays possible.
    static QApplication* application = new QApplication(argc, argv);
    // The tests read the designs back, which needs the classes a design file names.
    static const bool registered = (RegisterDocumentClasses(), true);
    (void)registered;
    return *application;
}

/// Keeps a picture of a window for the eye, beside the other test pictures.
void KeepPicture(QWidget& window, const char* name)
{
    // Takes the size the layout asks for, but no less than 560 by 420, so small pages still give a
    // readable picture.
    window.resize(window.sizeHint().expandedTo(QSize(560, 420)));
    window.show();
    // Layout and paint events still waiting are handled first; without this the grab could show an
    // unfinished window.
    QApplication::processEvents();
    window.grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the list's selection by the given rows. Rows count from 0 and must exist, because
// item() returns null outside the list.
void SelectRows(QListWidget* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (const int row : rows)
        list->item(row)->setSelected(true);
}

/// A design file of the program with a group names stream that holds the names and selection given.
std::filesystem::path DesignWithGroupNames(const TempFolder& folder, const std::string& names, int selected)
{
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    shellext::GroupNamesRecord record;
    // Each name is followed by a comma, the last one too. The selection holds positions from 0:
    // with "Ann Lee,Bob Cole," the value 1 means Bob Cole.
    record.names = names;
    record.selection = {selected};
    const std::vector<std::uint8_t> file
        = WithStream(WriteNativeDesignFile(project), "Group Names", shellext::WriteGroupNames(record, true));
    const auto path = folder / "names.ziv";
    WriteFileBytes(path, file);
    return path;
}

TEST(DesignStatusPage, ShowsSizesInTheUnitAndTheColours)
{
    Application();
    struct Case {
        int perUnit;
        const char* width;
        const char* unit;
    };
    const std::vector<std::uint8_t> bytes = Marked(SideStatusRecord(), 1, 1);
    TempFolder folder;
    // A single byte cannot hold a design's figures, so the record found must come from the side
    // file a.dsts.
    WriteFileBytes(folder / "a.dst", {1});
    WriteFileBytes(folder / "a.dsts", bytes);
    const shellext::DesignStatusFound found = shellext::FindDesignStatus(folder / "a.dst");
    ASSERT_TRUE(found.record);
    // The record spans -50 to 1155, so it is 1205 units wide: 1205 / 100 gives 12.05 cm, and 1205
    // / 254 = 4.744 is shown as 4.74 in.
    for (const Case& c : {Case{100, "12.05", "cm"}, Case{254, "4.74", "in."}}) {
        SCOPED_TRACE(c.unit);
        // The page gets a bare pointer; the record stays with found, which outlives the page.
        shellext::CStatusPage page(folder / "a.dst", found.record.get(), c.perUnit);
        EXPECT_EQ(page.findChild<QLabel*>("value210")->text(), c.width);
        EXPECT_EQ(page.findChild<QLabel*>("static141")->text(), c.unit);
        EXPECT_EQ(page.findChild<QLabel*>("static123")->text(), c.unit);
        // These two fields show design units and so read the same for either unit of length.
        EXPECT_EQ(page.findChild<QLabel*>("value212")->text(), "1205");
        EXPECT_EQ(page.findChild<QLabel*>("value214")->text(), "-50");
        const auto* colours = page.findChild<QComboBox*>("combo204");
        ASSERT_EQ(colours->count(), 2);
        // Colours are numbered from 1 in the list, each with its stitch count from the record.
        EXPECT_EQ(colours->currentText(), "1: 1000");
        EXPECT_EQ(colours->itemText(1), "2: 234");
        if (c.perUnit == 100)
            KeepPicture(page, "corvantia-design-status-page.png");
    }
}

TEST(DesignPropertySheet, OneDesignFileGetsItsPagesAndTwoFilesNone)
{
    Application();
    TempFolder folder;
    const auto withNames = DesignWithGroupNames(folder, "Ann Lee,Bob Cole,", 1);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    WriteFileBytes(folder / "plain.ziv", WriteNativeDesignFile(project));
    struct Case {
        std::vector<std::filesystem::path> files;
        QStringList titles;
    };
    // The names page appears only for a file that has a names stream. Two files at once, or one
    // that does not exist, leave the sheet without pages.
    for (const Case& c :
        {Case{{withNames}, {"Design Status", "Group Names"}}, Case{{folder / "plain.ziv"}, {"Design Status"}},
            Case{{withNames, folder / "plain.ziv"}, {}}, Case{{folder / "absent.dst"}, {}}}) {
        auto extension = std::make_unique<shellext::CShlExtn>();
        // The files are set before the extension is moved into the sheet, as the pointer here is
        // empty afterwards.
        extension->Initialize(c.files);
        shellext::CDesignPropertySheet sheet(std::move(extension));
        QStringList titles;
        for (int i = 0; i < sheet.PageCount(); ++i)
            titles << sheet.Pages()->tabText(i);
        EXPECT_EQ(titles, c.titles);
        if (c.titles.size() == 2) {
            // A grab shows only the current tab, so the names page is brought to the front first.
            sheet.Pages()->setCurrentIndex(1);
            KeepPicture(sheet, "corvantia-group-names-page.png");
        }
    }
}

// Takes one file through opening, editing, applying and reopening. The first sheet lives in an
// inner block and is gone before the file is read again, so the second sheet can show only what
// was written.
TEST(GroupNamesPage, EditsAreAppliedToTheFileAndReopen)
{
    Application();
    TempFolder folder;
    const auto path = DesignWithGroupNames(folder, "Ann Lee,Bob Cole,", 1);
    {
        auto extension = std::make_unique<shellext::CShlExtn>();
        extension->Initialize({path});
        shellext::CDesignPropertySheet sheet(std::move(extension));
        sheet.show();
        auto* form = sheet.findChild<CNameListsForm*>("dialog145");
        ASSERT_TRUE(form);
        sheet.Pages()->setCurrentWidget(form);
        EXPECT_EQ(Texts(form->available), (QStringList{"Ann Lee", "Bob Cole"}));
        // The selected list shows one word of a name, and the radio buttons choose which: with
        // first checked, Bob Cole appears as Bob.
        EXPECT_EQ(Texts(form->selected), QStringList{"Bob"});
        EXPECT_TRUE(form->first->isChecked());
        auto* apply = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
        EXPECT_FALSE(apply->isEnabled());

        // Commas and line ends both part names, and the blank after the comma is not shown: this
        // text adds Carl Dunn and Dora.
        QApplication::clipboard()->setText("Carl Dunn, Dora\r\n");
        Click(form->paste);
        ASSERT_TRUE(form->typedName->isHidden());
        // The first click only reveals the entry field, which is hidden until then.
        Click(form->addTyped);
        EXPECT_FALSE(form->typedName->isHidden());
        form->typedName->setText("Eve Fox");
        // Return has to enter the name without closing the sheet, as it otherwise might in a
        // dialog with buttons; hence the check that the sheet is still visible.
        QTest::keyClick(form->typedName, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(Texts(form->available), (QStringList{"Ann Lee", "Bob Cole", "Carl Dunn", "Dora", "Eve Fox"}));
        // Rows 2 and 4 are Carl Dunn and Eve Fox. They join Bob Cole, and the switch to last names
        // then changes the whole list, the entry from the file included.
        SelectRows(form->available, {2, 4});
        Click(form->addSelected);
        Click(form->last);
        EXPECT_EQ(Texts(form->selected), (QStringList{"Cole", "Dunn", "Fox"}));
        EXPECT_TRUE(form->last->isChecked());
        EXPECT_FALSE(form->first->isChecked());
        // Clearing an available name takes its selected entry along; the others keep their names.
        SelectRows(form->available, {3});
        // Row 3 is Dora, who is not among the selected, so Cole, Dunn and Fox remain there. The
        // available rows are now Ann Lee 0, Bob Cole 1, Carl Dunn 2 and Eve Fox 3.
        Click(form->clear);
        // Row 0 of the selected list is Cole. Removing it there leaves Bob Cole available, which
        // the later selection of rows 1 to 3 relies on.
        SelectRows(form->selected, {0});
        Click(form->removeSelected);
        EXPECT_EQ(Texts(form->selected), (QStringList{"Dunn", "Fox"}));
        Click(form->removeAll);
        EXPECT_TRUE(Texts(form->selected).isEmpty());
        SelectRows(form->available, {1, 2, 3});
        Click(form->addSelected);
        Click(form->copy);
        // Copy takes the names as the selected list shows them, last names only, and ends each
        // with CR LF, the last one too.
        EXPECT_EQ(QApplication::clipboard()->text(), "Cole\r\nDunn\r\nFox\r\n");
        form->outputOptions->setCurrentIndex(shellext::kStepAndRepeat);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand to set off the form's handling of the option.
        emit form->outputOptions->activated(shellext::kStepAndRepeat);
        EXPECT_TRUE(form->columns->isEnabled());
        form->columns->setText("5");
        EXPECT_TRUE(apply->isEnabled());
        Click(apply);
        EXPECT_FALSE(apply->isEnabled());
    }
    // Applying the names must leave a readable design file that still has its one design.
    NativeProject reread;
    EXPECT_TRUE(ReadNativeDesignFile(ReadFileBytes(path), reread));
    EXPECT_EQ(reread.designs.size(), 1u);

    auto extension = std::make_unique<shellext::CShlExtn>();
    extension->Initialize({path});
    shellext::CDesignPropertySheet sheet(std::move(extension));
    auto* form = sheet.findChild<CNameListsForm*>("dialog145");
    ASSERT_TRUE(form);
    EXPECT_EQ(Texts(form->selected), (QStringList{"Cole", "Dunn", "Fox"}));
    EXPECT_TRUE(form->last->isChecked());
    EXPECT_EQ(form->outputOptions->currentIndex(), shellext::kStepAndRepeat);
    EXPECT_EQ(form->columns->text(), "5");
    // The spacing was never typed in. Both texts are the same distance, as 0.5 in * 2.54 = 1.27
    // cm.
    EXPECT_EQ(form->spacingX->text(), shellext::SpacingInCentimetres() ? "1.270" : ".500");

    // Choosing an output option without step and repeat empties its fields.
    form->outputOptions->setCurrentIndex(shellext::kDesignOnly);
    emit form->outputOptions->activated(shellext::kDesignOnly);
    EXPECT_FALSE(form->columns->isEnabled());
    EXPECT_TRUE(form->columns->text().isEmpty());
}

// Covers two ways for Apply to fail: a disk that fills up during the write, and a design file that
// has no names stream. Either way the user is warned and the file keeps its old bytes.
TEST(GroupNamesPage, AFileThatCannotBeWrittenIsReportedAndKeptWhole)
{
    Application();
    TempFolder folder;
    const auto withNames = DesignWithGroupNames(folder, "Ann,", 0);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    WriteFileBytes(folder / "plain.ziv", WriteNativeDesignFile(project));
    struct Case {
        std::filesystem::path file;
        bool fullDisk;
    };
    for (const Case& c : {Case{withNames, true}, Case{folder / "plain.ziv", false}}) {
        SCOPED_TRACE(c.file.filename().string());
        const std::vector<std::uint8_t> before = ReadFileBytes(c.file);
        shellext::CNamSelBase names(c.file);
        CNameListsForm form;
        form.show();
        names.InitDialog(&form);
        std::string warning;
        // Catches the warning as title and text joined by a bar, so that one comparison covers
        // both.
        names.warn = [&warning](const std::string& title, const std::string& text) { warning = title + "|" + text; };
        QApplication::clipboard()->setText("Bob");
        Click(form.paste);
        ASSERT_TRUE(names.IsModified());
        {
            // The optional ends with this block, so the disk is no longer limited when the file is
            // read back. It stays empty for the case that must fail on an ordinary disk.
            std::optional<FullDiskScope> full;
            if (c.fullDisk)
                full.emplace(before.size() / 2);
            EXPECT_FALSE(names.Apply());
        }
        EXPECT_EQ(warning, "Is file read-only or disk full?|Failed to write " + c.file.string());
        EXPECT_EQ(ReadFileBytes(c.file), before);
        // The folder holds names.ziv and plain.ziv and nothing else, so a failed write leaves no
        // temporary file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    }
}

TEST(NameSelectionControl, PropertiesEventsAndPersistence)
{
    Application();
    CNamSel control;
    control.show();
    QSignalSpy events(&control, &CNamSel::UserClickedSelectedName);
    auto* form = control.findChild<CNameListsForm*>("dialog145");
    ASSERT_TRUE(form);
    QApplication::clipboard()->setText("Ann Lee,Bob ,Carl");
    Click(form->paste);
    SelectRows(form->available, {0, 1});
    Click(form->addSelected);
    // Adding names raises events too, but with an empty name; only the click on an entry further
    // down carries one.
    ASSERT_GE(events.count(), 2);
    EXPECT_EQ(events.last().at(0).toString(), QString());
    EXPECT_TRUE(control.IsDirty());

    EXPECT_EQ(control.SelectedNameCount(), 2);
    // Positions count from 1, so with two names selected both 0 and 3 lie outside and give an
    // empty text.
    EXPECT_EQ(control.SelectedName(0), "");
    EXPECT_EQ(control.SelectedName(3), "");
    EXPECT_EQ(control.SelectedName(1), "Ann");
    // The form for files has two digits in front and keeps the blank that stood before the comma
    // in the pasted text.
    EXPECT_EQ(control.SelectedNameFile(2), "02Bob ");

    events.clear();
    // A list view takes its mouse events through the viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(form->selected->viewport(), Qt::LeftButton, {},
        form->selected->visualItemRect(form->selected->item(1)).center());
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).toString(), "Bob");

    int changed = -1;
    const QString bob = "bob";
    const QString robert = "Robert";
    // The comparison minds upper and lower case: bob matches nothing, yet the call succeeds and
    // sets the count to 0. The -1 it held before shows that the count is written even then.
    EXPECT_EQ(control.ChangeSelText(&bob, &robert, &changed), shellext::ShellResult::Ok);
    EXPECT_EQ(changed, 0);
    const QString exact = "Bob";
    EXPECT_EQ(control.ChangeSelText(&exact, &robert, &changed), shellext::ShellResult::Ok);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(control.ChangeSelText(nullptr, &robert, &changed), shellext::ShellResult::InvalidArgument);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ASSERT_EQ(control.Save(&stream, true), shellext::ShellResult::Ok);
    EXPECT_FALSE(control.IsDirty());
    std::uint64_t size = 0;
    EXPECT_EQ(control.GetSizeMax(&size), shellext::ShellResult::Ok);
    // The buffer holds nothing but the saved state, so the size announced must equal the bytes
    // written.
    EXPECT_EQ(size, static_cast<std::uint64_t>(stream.size()));
    EXPECT_EQ(static_cast<std::uint8_t>(stream.data()[0]), 2); // no class id in front
    // Stands for data of someone else behind the state. Load must stop exactly at the end of its
    // own bytes, so that the next read gives this tail.
    stream.write("tail");

    CNamSel reopened;
    stream.seek(0);
    ASSERT_EQ(reopened.Load(&stream), shellext::ShellResult::Ok);
    EXPECT_EQ(stream.read(4), "tail");
    auto* shown = reopened.findChild<CNameListsForm*>("dialog145");
    EXPECT_EQ(Texts(shown->available), (QStringList{"Ann Lee", "Robert", "Carl"}));
    EXPECT_EQ(Texts(shown->selected), (QStringList{"Ann", "Robert"}));
    EXPECT_FALSE(reopened.IsDirty());

    // This level switches to step and repeat without names: the available names and the output box
    // vanish, while the columns stay in use.
    reopened.SetTovikLevelProperty(-2);
    EXPECT_EQ(reopened.Outputs(), shellext::kStepAndRepeatNoNames);
    EXPECT_TRUE(shown->available->isHidden());
    EXPECT_TRUE(shown->outputOptions->isHidden());
    EXPECT_FALSE(shown->columns->isHidden());
    EXPECT_TRUE(shown->columns->isEnabled());
    KeepPicture(reopened, "corvantia-name-selection-step-repeat.png");

    QBuffer wrong;
    // The first byte is 3 where a saved state has 2, so Load refuses it. The length 4 is passed
    // because the text holds zero bytes, at which a plain C string would end.
    wrong.setData(QByteArray("\x03\0\0\0", 4));
    wrong.open(QIODevice::ReadOnly);
    EXPECT_EQ(reopened.Load(&wrong), shellext::ShellResult::Failed);
    EXPECT_EQ(reopened.Load(nullptr), shellext::ShellResult::InvalidArgument);
}

} // namespace
} // namespace corvantia::testing
