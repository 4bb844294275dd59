/*
 * Starts the whole program in a temporary home and drives its real main window, dialogs and
 * instance guard through Qt events. RunningProgram does the setup: it installs a manual clock,
 * runs InitInstance and then swaps in prompts that record messages, and it undoes this when it
 * ends. Messages during start-up therefore appear as real boxes, which timers answer, while later
 * ones are read from the record. Modal dialogs block their caller, so the code that operates them
 * is queued or put on a timer before the dialog is opened. Tests that span several starts share
 * one home and end one program before starting the next.
 */
#include "AppTesting.h"

#include "app/bars/ToolBarCustomizeDlg.h"
#include "app/dialogs/MergeHoopsDlg.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/InstanceGuard.h"
#include "app/shell/ShellTexts.h"
#include "app/ui/AcceleratorEditor.h"
#include "app/ui/Accelerators.h"
#include "document/patterns/CustomFactory.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "platform/time/Clock.h"
#include "support/FullDisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// The program started in a home of its own, with every message kept instead of shown. Its clock stands still,
/// so the start-up delay never runs out while a busy machine is slow to show the window.
class RunningProgram {
public:
    // The clock goes in before InitInstance so that start-up already runs on it; the recording
    // prompts go in afterwards, so Messages() holds nothing from the start itself. Pass a shared
    // home to let a second start find the files and settings of the first; without one, a fresh
    // home is made.
    explicit RunningProgram(std::shared_ptr<testing::TestHome> sharedHome = std::make_shared<testing::TestHome>())
        : homeFolder(std::move(sharedHome)), home(*homeFolder)
    {
        SetCurrentClock(&clock);
        testing::TestApplication();
        started = app.InitInstance({"Corvantia"});
        SetCurrentPrompts(&prompts);
    }
    // Closes the window and leaves the instance while the prompts and the clock are still
    // installed, as both steps may use them. The two global pointers are cleared last because they
    // point at members of this object. MainFrame() is tested first for the case that there is no
    // window.
    ~RunningProgram()
    {
        if (app.MainFrame())
            app.MainFrame()->close();
        app.ExitInstance(0);
        SetCurrentPrompts(nullptr);
        SetCurrentClock(nullptr);
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const PromptMessage& message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    // homeFolder must stay ahead of home, which is bound to what it points to; by then the
    // constructor's parameter has been moved from and is empty. Members are destroyed in reverse
    // order, so app goes first and the folder outlasts it.
    std::shared_ptr<testing::TestHome> homeFolder;
    testing::TestHome& home;
    ManualClock clock;
    RecordingPrompts prompts;
    COru4App app;
    bool started = false;
};

TEST(ShellWindow, AFirstStartOpensTheMainWindowAndAsksNothing)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    CMainFrame* frame = program.app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_TRUE(program.Messages().empty());
    EXPECT_TRUE(fs::is_directory(program.home.Path() / ".local/share/corvantia/Temp"));
    // The fallback passed to GetInt is 0, so reading 1 proves that the value is stored in the
    // profile and is not just a default.
    EXPECT_EQ(frame->Profile().GetInt("Options", "AutosaveEnable", 0), 1) << "written on the first start";
    EXPECT_EQ(frame->Profile().GetInt("Options", "FileAssociation", 0), 1);
    std::ifstream entry(program.home.Path() / ".local/share/applications/corvantia.desktop");
    const std::string desktop((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    EXPECT_NE(desktop.find("application/x-corvantia-project;"), std::string::npos);
    EXPECT_TRUE(fs::exists(program.home.Path() / ".local/share/mime/packages/corvantia.xml"));

    QStringList menus;
    for (QAction* action : frame->menuBar()->actions())
        if (action->isVisible())
            menus << action->text().remove('&');
    // The list is compared in full and in order, so a new, renamed or moved top-level menu needs a
    // change here. Hidden menus are left out, and the ampersand that marks the access key is
    // stripped.
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "Insert", "Object", "View", "Tools", "Window", "Help"}));
    for (const int bar : {59392, 143, 145, 1059, 1058, 995, 1075})
        EXPECT_NE(frame->ToolBar(bar), nullptr) << bar;
    EXPECT_EQ(frame->toolBarArea(frame->ToolBar(1059)), Qt::BottomToolBarArea);
    // The bottom row holds the zoom, scale and slow-redraw bars side by side; the input bar stands on the left.
    QToolBar* zoom = frame->ToolBar(1059);
    for (const int bar : {1058, 995}) {
        EXPECT_TRUE(frame->ToolBar(bar)->isVisible()) << bar;
        EXPECT_EQ(frame->toolBarArea(frame->ToolBar(bar)), Qt::BottomToolBarArea) << bar;
        EXPECT_EQ(frame->ToolBar(bar)->y(), zoom->y()) << bar << " lies on the zoom bar's row";
        EXPECT_GT(frame->ToolBar(bar)->x(), zoom->x()) << bar;
    }
    ASSERT_NE(frame->ToolBar(1056), nullptr);
    EXPECT_TRUE(frame->ToolBar(1056)->isVisible());
    EXPECT_EQ(frame->toolBarArea(frame->ToolBar(1056)), Qt::LeftToolBarArea);
    // Saves a picture of the window only when the variable names a folder; otherwise this step
    // does nothing.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        frame->grab().save(QString("%1/first-start.png").arg(folder));
    EXPECT_EQ(GetMainFrameInterface(), frame);
    EXPECT_EQ(frame->Actions().Action(CommandId::AppAbout)->text(), "About Corvantia");

    EXPECT_TRUE(program.app.SplashShown());
    QTest::keyClick(frame, Qt::Key_Shift);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.app.SplashShown(); })) << "a key press closes the splash";
    EXPECT_EQ(frame->GetVersionString(), "9.00.098");
}

TEST(ShellWindow, HelpTopicsSaysWhenNoHelpIsInstalled)
{
    // The source tree's data holds no help pages.
    RunningProgram program;
    ASSERT_TRUE(program.started);
    QAction* help = program.app.MainFrame()->Actions().Action(CommandId::HelpTopics);
    ASSERT_TRUE(help->isVisible());
    help->trigger();
    EXPECT_EQ(program.Messages(),
        std::vector<std::string>{"The help pages are not installed with this copy of the program."});
}

TEST(ShellWindow, OpeningSaysWhyAFileCannotBeOpened)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    const fs::path folder = program.home.Path();
    // The file really exists, so the message expected for it can only come from its type.
    // "missing.ziv" is the opposite case: its extension is known, and opening fails because there
    // is no file.
    std::ofstream(folder / "notes.xyz") << "x";
    struct Case {
        std::string path;
        const char* message;
    };
    for (const Case& c : {Case{(folder / "cap").string(), "Invalid file name, please provide file extension!"},
             Case{(folder / ".ziv").string(), "Invalid file name, please provide file extension!"},
             Case{(folder / "notes.xyz").string(), "Invalid file type, please check your file extension !"},
             Case{(folder / "missing.ziv").string(), "Failed to open document"}}) {
        SCOPED_TRACE(c.path);
        // Without clearing, the messages of earlier cases would still be in the list and the
        // comparison with a single message would fail from the second case on.
        program.prompts.Clear();
        EXPECT_EQ(program.app.OpenDocumentFile(c.path), nullptr);
        EXPECT_EQ(program.Messages(), std::vector<std::string>{c.message});
    }
}

TEST(ShellWindow, InsertingAPatternLibraryFileRefusesTheProgramsOwnAndUnreadableFiles)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    ASSERT_NE(program.app.PatternLibrary(), nullptr);
    // This is the library the running program itself works with. It is refused by its path and
    // with a message of its own, before the case of a file that cannot be read is tried.
    const fs::path own = program.app.ProgramFolder() / "customfactory.CFF";
    EXPECT_FALSE(program.app.ImportCustomFactoryFile(own));
    EXPECT_EQ(program.Messages(), std::vector<std::string>{own.string() + " is file Corvantia is currently using."});

    const fs::path damaged = program.home.Path() / "old.cff";
    std::ofstream(damaged) << "not a library";
    program.prompts.Clear();
    EXPECT_FALSE(program.app.ImportCustomFactoryFile(damaged));
    EXPECT_EQ(program.Messages(), std::vector<std::string>{"Unable to read file " + damaged.string()});

    const fs::path older = program.home.Path() / "older.cff";
    {
        CCustomFactory library(program.home.Path() / "older");
        // Builds a valid library file: one stitch named "Wave" is added to a separate library,
        // which is stored through an archive into memory and then written out as bytes. The
        // archive is flushed and goes out of scope before Detach takes the bytes, so nothing is
        // left in its buffer.
        auto stitch = std::make_unique<CSpecialStitch>();
        stitch->SetName("Wave");
        library.AddSpecialStitch(std::move(stitch), nullptr);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(&library);
            ar.Flush();
        }
        const auto bytes = file.Detach();
        std::ofstream(older, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    program.prompts.Clear();
    // The count is taken before the import because the program's library may already hold
    // stitches. The new one is appended, so its index equals the old count, and its name gets a
    // star in front: "Wave" becomes "*Wave".
    const int before = program.app.PatternLibrary()->GetSpecialStitchCount();
    EXPECT_TRUE(program.app.ImportCustomFactoryFile(older));
    EXPECT_TRUE(program.Messages().empty());
    ASSERT_EQ(program.app.PatternLibrary()->GetSpecialStitchCount(), before + 1);
    EXPECT_EQ(program.app.PatternLibrary()->GetSpecialStitchAt(before)->m_strName, "*Wave");
}

TEST(ShellWindow, TheHoopDatabaseIsOpenedOnceOnFirstUse)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    CHoopDatabase* database = program.app.MainFrame()->GetHoopDatabase();
    ASSERT_NE(database, nullptr) << program.Messages().size();
    EXPECT_TRUE(database->IsOpen());
    // The frame and the application must hand out the same object. Two separately opened databases
    // would make the pointers differ.
    EXPECT_EQ(program.app.GetHoopDatabase(), database);
    EXPECT_TRUE(program.Messages().empty());

    // With JumpsForTrim at 3, the run of three 0x80, 2 records just reaches the limit, and one
    // record 0x80, 0x80, 7, 0 is put in front of it. The pairs 1, 1 on both sides stay. The single
    // 9 at the end has no partner and is dropped, so 17 bytes become 17 + 4 - 1 = 20.
    std::vector<std::uint8_t> stitches = {1, 1, 0x80, 2, 5, 5, 0x80, 2, 5, 5, 0x80, 2, 5, 5, 1, 1, 9};
    program.app.MainFrame()->Profile().WriteInt("Options", "JumpsForTrim", 3);
    program.app.InsertTrimsForJumps(stitches);
    EXPECT_EQ(stitches,
        (std::vector<std::uint8_t>{1, 1, 0x80, 0x80, 7, 0, 0x80, 2, 5, 5, 0x80, 2, 5, 5, 0x80, 2, 5, 5, 1, 1}));
}

TEST(ShellWindow, ADamagedHoopDatabaseShowsItsMessageAndClosesTheProgram)
{
    auto home = std::make_shared<testing::TestHome>();
    // The home is created first so that the folder asked for here is the one the program will look
    // in. The folder does not exist yet in a new home and has to be made before the file can be
    // written.
    const fs::path databaseFile = CHoopDatabase::DatabaseFolder(CurrentHost()) / CHoopDatabase::kFileName;
    fs::create_directories(databaseFile.parent_path());
    std::ofstream(databaseFile, std::ios::binary) << std::string(4096, '\x5a');

    // The program meets the database while it opens its first design window, before the test takes its
    // messages, so the message box is answered here.
    testing::TestApplication();
    std::vector<std::string> shown;
    QTimer watcher;
    // A message box runs an event loop of its own, so this timer still fires while the program is
    // blocked inside it. Ticks without an open message box do nothing. A box that has no OK button
    // is rejected, as otherwise the start would never return.
    QObject::connect(&watcher, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.push_back(box->text().toStdString());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    // The timer must run before the program is constructed, because the constructor does not
    // return until the box has been answered. It is stopped straight afterwards, so it cannot
    // answer anything that appears later.
    watcher.start(10);
    RunningProgram program(home);
    watcher.stop();
    ASSERT_TRUE(program.started);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_FALSE(shown.front().empty()) << "the database's own message";
    EXPECT_TRUE(program.app.MainFrame()->IsClosing());

    // The close waits for the event loop; meanwhile further requests neither retry nor speak again.
    EXPECT_EQ(program.app.GetHoopDatabase(), nullptr);
    EXPECT_TRUE(program.Messages().empty());
    // Carries out the close that was only requested so far. Before this call the frame reports
    // IsClosing(); afterwards the window is gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(program.app.MainFrame()->isVisible());
    EXPECT_EQ(shown.size(), 1U);
}

// On a disk too full to make the hoop database the program says so once, in its own words, and stays open and
// usable without hoop and machine data.
TEST(ShellWindow, AHoopDatabaseThatCannotBeMadeIsReportedAndTheProgramGoesOn)
{
    auto home = std::make_shared<testing::TestHome>();
    testing::TestApplication();
    std::vector<std::string> shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(box->text().toStdString());
            box->accept();
        }
    });
    watcher.start(10);
    // An optional lets the program be constructed inside the scope of the full disk and live on
    // after it. The checks below then run with room on the disk again, though the hoop database
    // was not made.
    std::optional<RunningProgram> program;
    {
        testing::FullDiskScope full(40 * 1024);
        program.emplace(home);
        EXPECT_EQ(program->app.GetHoopDatabase(), nullptr) << "no second try while the disk is full";
    }
    watcher.stop();
    ASSERT_TRUE(program->started);
    EXPECT_EQ(shown, std::vector<std::string>{LookupText(IDS_HOOP_DATA_ERROR)});
    EXPECT_TRUE(program->Messages().empty());
    EXPECT_FALSE(program->app.MainFrame()->IsClosing());
    QCoreApplication::processEvents();
    EXPECT_TRUE(program->app.MainFrame()->isVisible());
    // Counts the designs before and after File New to show that the program can still be worked
    // with. The count is relative because the start may already have opened a design.
    const std::size_t before = program->app.Documents().Documents().size();
    program->app.MainFrame()->Actions().Action(CommandId::FileNew)->trigger();
    EXPECT_EQ(program->app.Documents().Documents().size(), before + 1);
}

/// A new hoops file with the given hoop numbers.
void WriteNewHoops(const fs::path& file, std::initializer_list<int> hoopIds)
{
    // The tables come from the schema in the source tree, so the file has the layout the program
    // expects. A failed ASSERT in this helper ends the helper only, not the test that called it;
    // such assertions also require it to return void.
    std::ifstream schemaFile(fs::path(CORVANTIA_DATA) / "hoops" / "HoopSchema.sql");
    std::ostringstream schema;
    schema << schemaFile.rdbuf();
    SqlDatabase database;
    ASSERT_TRUE(database.Open(file, true));
    ASSERT_TRUE(database.ExecuteScript(schema.str()));
    // The number goes into both names: 1001 gives "hoop 1001" and the metric name "hoop 1001 mm",
    // which the merge test looks for later.
    for (int id : hoopIds)
        ASSERT_TRUE(database.Execute("INSERT INTO [Hoop] ([Hoop ID], [Hoop Name], [Metric Name]) VALUES (?, ?, ?)",
            {std::int64_t{id}, "hoop " + std::to_string(id), "hoop " + std::to_string(id) + " mm"}));
}

TEST(ShellWindow, NewHoopFilesJoinTheDatabaseWhenItOpensAndAFaultyOneWaits)
{
    auto home = std::make_shared<testing::TestHome>();
    // New hoop files wait in a folder below the database's own. Creating it creates the missing
    // parents too, while the database file itself is left for the program to make.
    const fs::path folder = CHoopDatabase::DatabaseFolder(CurrentHost()) / CHoopDatabase::kNewHoopsFolder;
    fs::create_directories(folder);
    WriteNewHoops(folder / "a.db", {1001, 1002, 1003});
    std::ofstream(folder / "b.db") << "a download that went wrong";

    // The database opens while the first design window does, so the dialogs are watched from a timer, which
    // also runs while the merge shows its progress.
    testing::TestApplication();
    std::vector<std::string> shown;
    // Keeps the largest progress range seen over the timer's ticks. It stays 0 if no tick meets a
    // visible merge window, which is why the test below only sets an upper limit of 3, one for
    // each hoop in the good file.
    int largestRange = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* merge = qobject_cast<CMergeDBs*>(window); merge && merge->isVisible()) {
                largestRange = std::max(largestRange, merge->Progress().maximum());
                if (getenv("CORVANTIA_SHOTS"))
                    merge->grab().save(QString(getenv("CORVANTIA_SHOTS")) + "/merge-hoops.png");
            }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.push_back(box->text().toStdString());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    // The merge of three hoops is short, so the timer ticks every millisecond to have a chance of
    // seeing its window. It keeps running through GetHoopDatabase() in case the database is opened
    // only there.
    watcher.start(1);
    RunningProgram program(home);
    CHoopDatabase* database = program.app.GetHoopDatabase();
    watcher.stop();
    ASSERT_TRUE(program.started);
    ASSERT_NE(database, nullptr);

    auto hoops = database->OpenAllHoops();
    ASSERT_NE(hoops, nullptr);
    EXPECT_EQ(hoops->GetRecordCount(), 3u);
    EXPECT_EQ(hoops->m_metricName, "hoop 1001 mm");
    EXPECT_FALSE(fs::exists(folder / "a.db"));
    EXPECT_TRUE(fs::exists(folder / "b.db")) << "a file that could not be merged waits for the next start";
    // The warning may reach a real box during the start or the recording prompts afterwards. Both
    // lists are joined, so the test requires exactly one message without depending on the moment
    // the database opens.
    std::vector<std::string> messages = shown;
    for (const auto& message : program.Messages())
        messages.push_back(message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("b.db could not be merged"), std::string::npos) << messages.front();
    EXPECT_LE(largestRange, 3);
}

TEST(ShellWindow, PicturesThatDesignsCarryAreDecodedOnceTheProgramRuns)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    // One colour fills the picture and a single pixel in the last column and last row differs.
    // Swapped axes or reversed rows would move that pixel, so the two colour checks would notice
    // either.
    Picture original(3, 2, 0xff204060);
    original.SetPixel(2, 1, 0xffff0000);
    const fs::path file = program.home.Path() / "carried.png";
    ASSERT_TRUE(WritePng(original, file).empty());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const std::optional<DecodedPicture> decoded = ReadPictureBytes(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->picture.Width(), 3);
    ASSERT_EQ(decoded->picture.Height(), 2);
    EXPECT_EQ(decoded->picture.Pixel(0, 0), 0xff204060U);
    EXPECT_EQ(decoded->picture.Pixel(2, 1), 0xffff0000U);
    EXPECT_GT(decoded->dpiX, 0.0);
    // Four bytes that are no picture must give an empty result, not an empty picture.
    EXPECT_FALSE(ReadPictureBytes({1, 2, 3, 4}));
}

/// Runs a step against the modal dialog of the given type once it is open, then closes it.
template <class Dialog> void WithModalDialog(std::function<void(Dialog&)> step)
{
    // Queues the step, so this has to be called before the call that opens the dialog; the
    // dialog's event loop then runs it. The step is captured by value because this function
    // returns first. Whatever the step itself holds by reference must still exist when the dialog
    // opens.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
        dialog->accept();
    });
}

void SelectRow(QListWidget* list, const QString& text)
{
    // The text must match a whole entry. As in other helpers, the failed ASSERT returns from here
    // only, and the caller would go on with whatever row was current before.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.front());
}

TEST(ShellWindow, ACustomisedToolBarKeepsItsButtonsAcrossStartsAndResetGoesBackToTheStart)
{
    auto home = std::make_shared<testing::TestHome>();
    std::vector<int> customised;
    std::vector<int> factory;
    {
        RunningProgram program(home);
        ASSERT_TRUE(program.started);
        CMainFrame* frame = program.app.MainFrame();
        QToolBar* standard = frame->ToolBar(CMainFrame::kStandardBarId);
        // Taken before anything is changed, this is the reference for Reset within the dialog and
        // for the last start, whose stored layout is not accepted.
        factory = frame->ToolBarButtons(standard);
        // Asks the frame afresh on each call, so it can be used inside the dialog to see that a
        // change reaches the bar without waiting for the dialog to close.
        const auto has = [&](int id) {
            const std::vector<int> buttons = frame->ToolBarButtons(standard);
            return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
        };
        ASSERT_TRUE(has(57607));
        WithModalDialog<CToolBarCustomizeDlg>([&](CToolBarCustomizeDlg& dialog) {
            SelectRow(dialog.CurrentList(), "Print the active design");
            dialog.RemoveSelected();
            EXPECT_FALSE(has(57607)) << "the bar changes at once";
            EXPECT_EQ(dialog.AvailableList()->findItems("Print the active design", Qt::MatchExactly).size(), 1);
            dialog.Reset();
            EXPECT_EQ(frame->ToolBarButtons(standard), factory) << "reset gives the buttons of the start";
            // After the reset, Cut is removed and New is moved down one place, behind Open. New is
            // still the selected row, so the separator is put in front of it. The bar then begins
            // 57601, 0, 57600, with 0 standing for the separator.
            SelectRow(dialog.CurrentList(), "Cut the selection to the clipboard");
            dialog.RemoveSelected();
            SelectRow(dialog.CurrentList(), "Create a new design");
            dialog.MoveSelected(1);
            SelectRow(dialog.AvailableList(), "Separator");
            dialog.AddSelected();
            dialog.grab().save(QString::fromStdString((fs::temp_directory_path() / "customize-toolbar.png").string()));
        });
        // Blocks until the dialog is closed, and the step queued above runs during this call. Only
        // then is the final order of the buttons read.
        frame->CustomizeToolBar(standard);
        customised = frame->ToolBarButtons(standard);
        EXPECT_FALSE(has(57635));
        EXPECT_TRUE(has(57607));
        ASSERT_GE(customised.size(), 3u);
        EXPECT_EQ(customised[0], 57601);
        EXPECT_EQ(customised[1], 0) << "the separator goes in front of the chosen button";
        EXPECT_EQ(customised[2], 57600);
        // Changing the bar must not turn Undo into a plain button. Its drop-down menu belongs to
        // the tool button, so the button is looked up again after the change.
        auto* undo
            = qobject_cast<QToolButton*>(standard->widgetForAction(frame->Actions().Action(CommandId::EditUndo)));
        ASSERT_NE(undo, nullptr);
        EXPECT_NE(undo->menu(), nullptr) << "Undo keeps its list of steps";
    }
    {
        // The block above has ended the first program. Two of them must not overlap: the
        // destructor of the older one would clear the global clock and prompts that the newer one
        // has just installed.
        RunningProgram program(home);
        ASSERT_TRUE(program.started);
        CMainFrame* frame = program.app.MainFrame();
        EXPECT_EQ(frame->ToolBarButtons(frame->ToolBar(CMainFrame::kStandardBarId)), customised);
    }
    // A layout stored under another stamp (another language, an older layout) is ignored.
    SettingsProfile(SettingsProfile::DefaultFile()).WriteInt("Frame", "TBVersion", 1);
    // The customised buttons are still in the profile at this point; only the stamp has been
    // changed. Getting the first set back shows that the stamp decides whether the stored layout
    // is used.
    RunningProgram program(home);
    ASSERT_TRUE(program.started);
    CMainFrame* frame = program.app.MainFrame();
    EXPECT_EQ(frame->ToolBarButtons(frame->ToolBar(CMainFrame::kStandardBarId)), factory);
}

/// The entries of the menu that a right click at a point of the window opens.
QStringList ContextMenuAt(CMainFrame& frame, const QPoint& at, const std::string& pictureName)
{
    // The event goes straight to the frame, with the point in the frame's coordinates, so the
    // frame has to find out for itself which bar lies there. Callers map a point of the bar to the
    // frame first.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, frame.mapToGlobal(at));
    QApplication::sendEvent(&frame, &event);
    QStringList entries;
    // If no menu opens within two seconds, the list comes back empty. Callers therefore check that
    // it is not empty before they look at its entries.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
        return entries;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            entries << action->text().remove('&');
    menu->grab().save(QString::fromStdString((fs::temp_directory_path() / pictureName).string()));
    menu->close();
    // Waits until the menu is really gone. Otherwise a second call could find this menu still open
    // and report its entries as those of another bar.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
        << "the menu closes";
    return entries;
}

TEST(ShellWindow, ARightClickOnACustomisableBarOffersCustomizeBeforeTheBarList)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    CMainFrame* frame = program.app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QToolBar* standard = frame->ToolBar(CMainFrame::kStandardBarId);
    // The point lies four pixels from the bar's right end at half its height. A point fixed in
    // numbers would go wrong as soon as the bar changed its width.
    const QStringList onStandard = ContextMenuAt(
        *frame, standard->mapTo(frame, QPoint(standard->width() - 4, standard->height() / 2)), "standard-bar-menu.png");
    ASSERT_FALSE(onStandard.isEmpty());
    EXPECT_EQ(onStandard.front(), "Customize...");
    for (const char* bar : {"Standard Toolbar", "Input Toolbar", "Property Bar", "Zoom Toolbar"})
        EXPECT_TRUE(onStandard.contains(bar)) << bar;
    // The frame remembers which bar was clicked, as the Customize entry itself does not say which
    // bar it is for.
    EXPECT_EQ(frame->CustomizedToolBar(), standard);

    QToolBar* zoom = frame->ToolBar(1059);
    const QStringList onZoom
        = ContextMenuAt(*frame, zoom->mapTo(frame, QPoint(2, zoom->height() / 2)), "zoom-bar-menu.png");
    ASSERT_FALSE(onZoom.isEmpty());
    EXPECT_FALSE(onZoom.contains("Customize...")) << "the zoom bar has no buttons to customise";
}

TEST(ShellWindow, TheFolderPickerKeepsTheGivenFolderWhenCancelled)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    // Has to be called ahead of BrowseForFolder, which blocks while its dialog is open. The queued
    // call is used up by one dialog, so it is made anew for the second case.
    const auto cancel = [] {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    };
    std::string folder = program.home.Path().string();
    cancel();
    // The result tells whether there is a folder to work with, not whether the user chose one.
    // Cancelling with a folder already given keeps it and returns true; cancelling with an empty
    // string returns false.
    EXPECT_TRUE(program.app.BrowseForFolder(folder, "Destination"));
    EXPECT_EQ(folder, program.home.Path().string());
    std::string none;
    cancel();
    EXPECT_FALSE(program.app.BrowseForFolder(none, "Destination"));
}

TEST(ShellWindow, ALaterStartHandsItsFileToTheRunningProgram)
{
    testing::TestApplication();
    testing::TestHome home;
    RegisterShellTexts();
    CInstanceGuard first;
    ASSERT_TRUE(first.IsFirstInstance(IDS_APP_TITLE));
    QSignalSpy raised(&first, &CInstanceGuard::raiseRequested);
    QSignalSpy handed(&first, &CInstanceGuard::fileHandedOver);

    // Written by the second thread and read by this one, hence atomic. The values are 1 if the
    // later guard took itself for the first, 2 if it knew it was not, and 3 once the hand-over has
    // succeeded.
    std::atomic<int> stage = 0;
    // The second guard gets a thread of its own because both sides must be active at once: it
    // sends while this thread runs the event loop in which the first guard receives. The spies
    // above are connected before the thread starts, so no signal can be missed.
    std::thread later([&] {
        CInstanceGuard second;
        stage = second.IsFirstInstance(IDS_APP_TITLE) ? 1 : 2;
        if (second.HandOver("/home/anna/Kappe 2.ziv"))
            stage = 3;
    });
    // This is an EXPECT so that join() is reached even after a timeout. An ASSERT would leave the
    // test with a thread still joinable, and destroying that ends the whole process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage == 3; }, 10000));
    later.join();
    EXPECT_EQ(raised.count(), 1);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed[0][0].toString(), "/home/anna/Kappe 2.ziv");
}

/// Leaves an auto-saved design of an earlier run in the home's auto-save folder, which it answers.
fs::path LeaveAnAutosave(const testing::TestHome& home)
{
    const fs::path temp = home.Path() / ".local/share/corvantia/Temp";
    fs::create_directories(temp);
    // One letter is not a readable design. The recovery will find the file and offer it, but
    // opening it must fail.
    std::ofstream(temp / "~AS0.ziv") << "x";
    return temp;
}

TEST(ShellWindow, AutosavesOfAnEarlierRunAreOfferedOnce)
{
    testing::TestHome home;
    const fs::path temp = LeaveAnAutosave(home);

    testing::TestApplication();
    RecordingPrompts prompts;
    // The delay runs on a clock of the test's own, so a slow start on a busy machine cannot use it up.
    ManualClock clock;
    SetCurrentClock(&clock);
    {
        COru4App app;
        ASSERT_TRUE(app.InitInstance({"Corvantia"}));
        SetCurrentPrompts(&prompts);
        EXPECT_TRUE(app.HasRecoveryList());
        // The clock has not moved since the start, so this idle call comes too early and must not
        // ask.
        app.OnIdle(0);
        EXPECT_TRUE(prompts.Messages().empty()) << "not before four seconds have passed";
        // One millisecond more than the delay makes the next idle call the one that asks.
        // RecoverAutosaves() is then called directly as well and must not ask again; the count of
        // Yes/No questions below proves it. Failing to open the file may add messages of other
        // kinds, so the whole list is not compared.
        clock.Advance(COru4App::kRecoveryDelay + std::chrono::milliseconds(1));
        app.OnIdle(0);
        app.RecoverAutosaves();
        app.MainFrame()->close();
        SetCurrentPrompts(nullptr);
    }
    // The clock stays installed until the program has been destroyed at the end of the block. The
    // prompts are declared outside the block too, so their record can still be read here.
    SetCurrentClock(nullptr);
    const auto messages = prompts.Messages();
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0].buttons, PromptButtons::YesNo);
    EXPECT_NE(messages[0].text.find("from your last session"), std::string::npos);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                  [](const PromptMessage& m) { return m.buttons == PromptButtons::YesNo; }),
        1);
    EXPECT_FALSE(fs::exists(temp / "~AS0.ziv")) << "a design that could not be opened is deleted";
}

// The first wake-up after start may come before the delay has run out on the program clock (a busy machine, a
// coarse timer); the offer must still come once it has, without any input from the user.
TEST(ShellWindow, AutosavesAreOfferedWhenTheFirstWakeComesEarly)
{
    testing::TestHome home;
    const fs::path temp = LeaveAnAutosave(home);

    testing::TestApplication();
    RecordingPrompts prompts;
    ManualClock clock;
    SetCurrentClock(&clock);
    {
        COru4App app;
        ASSERT_TRUE(app.InitInstance({"Corvantia"}));
        SetCurrentPrompts(&prompts);
        clock.Advance(COru4App::kRecoveryDelay - std::chrono::seconds(1));
        // Real time passes here, while the program clock stays one second short. With the delay of
        // four seconds that is a wait of 4500 ms against a clock at 3000 ms, so a wake-up timed by
        // the real clock has come and found it too early.
        QTest::qWait(static_cast<int>(COru4App::kRecoveryDelay.count()) + 500);
        EXPECT_TRUE(prompts.Messages().empty()) << "not before the delay has passed on the program clock";
        clock.Advance(std::chrono::seconds(1) + std::chrono::milliseconds(1));
        // The clock now stands at 4001 ms. OnIdle is not called by the test; only the event loop
        // runs, so the program must have arranged another wake-up for itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.Messages().empty(); }, 3000));
        EXPECT_FALSE(app.HasRecoveryList());
        app.MainFrame()->close();
        SetCurrentPrompts(nullptr);
    }
    SetCurrentClock(nullptr);
}

TEST(ShellWindow, TheShortcutEditorRefusesAKeyInUseAndKeepsANewOne)
{
    auto home = std::make_shared<testing::TestHome>();
    auto program = std::make_unique<RunningProgram>(home);
    ASSERT_TRUE(program->started);
    CMainFrame* frame = program->app.MainFrame();
    QAction* open = frame->Actions().Action(CommandId::FileOpen);
    EXPECT_TRUE(open->shortcuts().contains(QKeySequence("Ctrl+O")));

    // The dialog works on a copy, so the frame's shortcuts stay as they are until the copy is
    // assigned back below.
    CAcceleratorManager copy(frame->Accelerators());
    {
        CAccelMapDlg dialog(&copy, frame);
        const auto rows = dialog.CommandList()->findItems("Exit", Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dialog.CommandList()->setCurrentItem(rows[0]);

        QTest::keyClick(dialog.KeyEdit(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(dialog.KeyEdit()->text(), "Ctrl+O");
        dialog.Assign();
        EXPECT_EQ(program->Messages(), std::vector<std::string>{"Ctrl+O is already used by Open"});
        EXPECT_EQ(dialog.UsedBy()->text(), "Open");

        // This combination is free. The single entry in the key list afterwards shows both that it
        // was added and that the refused Ctrl+O was not.
        QTest::keyClick(dialog.KeyEdit(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(dialog.KeyEdit()->text(), "Ctrl+Shift+Q");
        dialog.Assign();
        EXPECT_EQ(dialog.KeyList()->count(), 1);
    }

    // Three separate steps: the assignment changes the frame's table, saving makes it last until
    // the next start, and CreateAcceleratorTable puts the keys on the actions. Without the last
    // step the Exit action would not yet have its new shortcut.
    frame->Accelerators() = copy;
    ASSERT_TRUE(frame->Accelerators().SaveCustomAccelerators(CAcceleratorManager::DefaultFile()));
    frame->Accelerators().CreateAcceleratorTable();
    EXPECT_TRUE(frame->Actions().Action(CommandId::AppExit)->shortcuts().contains(QKeySequence("Ctrl+Shift+Q")));

    // Ends the first program completely before the next one starts in the same home, so that its
    // destructor cannot remove the clock and prompts of the new one.
    program.reset();
    RunningProgram next(home);
    ASSERT_TRUE(next.started) << "the next start reads the user's keys back";
    QAction* exit = next.app.MainFrame()->Actions().Action(CommandId::AppExit);
    EXPECT_TRUE(exit->shortcuts().contains(QKeySequence("Ctrl+Shift+Q")));
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ShellWindow, APlacementOffEveryScreenLandsOnTheNearestWorkArea)
{
    auto home = std::make_shared<testing::TestHome>();
    {
        SettingsProfile profile(SettingsProfile::DefaultFile());
        // Describes a window from 9000 to 9800 across and 9000 to 9600 down, so 800 by 600. The
        // values must be stored before the program starts, as it reads its placement while
        // opening.
        for (const auto& [key, value] : {std::pair{"Status", 1}, std::pair{"Left", 9000}, std::pair{"Top", 9000},
                 std::pair{"Right", 9800}, std::pair{"Bottom", 9600}})
            profile.WriteInt("Frame", key, value);
    }
    {
        RunningProgram program(home);
        ASSERT_TRUE(program.started);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Only the top left corner has to lie in the work area. The size is checked separately,
        // since the bars can force the window to be wider than 800.
        EXPECT_TRUE(area.contains(program.app.MainFrame()->geometry().topLeft()));
        // The saved width holds unless the bars need more.
        EXPECT_EQ(program.app.MainFrame()->width(), std::max(800, program.app.MainFrame()->minimumSizeHint().width()));
    }
    SettingsProfile saved(SettingsProfile::DefaultFile());
    EXPECT_LT(saved.GetInt("Frame", "Left", -1), 9000) << "closing keeps where the window really was";
    // The low eight bits are masked out before comparing, so a stored 0x1207 would match a layout
    // stamp of 0x1200. The stamp constant itself must keep those bits zero for this to hold.
    EXPECT_EQ(saved.GetInt("Frame", "TBVersion", 0) & ~0xFF, CMainFrame::kToolBarLayoutStamp);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(ShellWindow, TypedDigitsAndLettersReachTheBoxNotTheShortcut)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    CMainFrame* frame = program.app.MainFrame();
    QAction* digitShortcut = new QAction(frame);
    digitShortcut->setShortcut(QKeySequence(Qt::Key_5));
    frame->addAction(digitShortcut);
    QSignalSpy fired(digitShortcut, &QAction::triggered);

    auto* bar = new QToolBar(frame);
    auto* edit = new QLineEdit(bar);
    bar->addWidget(edit);
    frame->addToolBar(bar);
    // Keyboard focus and shortcuts both depend on a window that is shown and active. If this came
    // after the key press, the test could pass merely because the shortcut had no chance to fire.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->text(), "5");
    EXPECT_EQ(fired.count(), 0);

    QAction* letterShortcut = new QAction(frame);
    letterShortcut->setShortcut(QKeySequence(Qt::Key_B));
    frame->addAction(letterShortcut);
    QSignalSpy letterFired(letterShortcut, &QAction::triggered);
    // The second half repeats the check for a box without a text field. Typing B there picks the
    // entry that begins with it, so the box goes from Apple to Banana while the shortcut on the
    // same key stays silent.
    auto* combo = new QComboBox(bar);
    combo->addItems({"Apple", "Banana"});
    bar->addWidget(combo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_B);
    EXPECT_EQ(combo->currentText(), "Banana");
    EXPECT_EQ(letterFired.count(), 0);

    // createPopupMenu() leaves its menu to the caller, so it is held in a unique_ptr. The entry in
    // the menu is the same QAction as the one in the frame's commands and can be triggered without
    // opening the menu.
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    QAction* zoom = frame->Actions().Action(CommandId::ViewZoomBar);
    EXPECT_TRUE(popup->actions().contains(zoom));
    EXPECT_TRUE(zoom->isChecked());
    zoom->trigger();
    EXPECT_TRUE(frame->ToolBar(1059)->isHidden()) << "the entry hides its bar";
    // A second menu is made after the bar has been hidden, and the check mark must then agree with
    // the bar.
    popup.reset(frame->createPopupMenu());
    EXPECT_FALSE(zoom->isChecked());
}

} // namespace
} // namespace corvantia

#include "app/shell/DesignDocuments.h"

namespace corvantia {
namespace {

/// Designs whose owner wants to go on working when asked to save them.
class RefusingDocuments final : public CShellDocuments {
public:
    bool Available() const override { return true; }
    CShellDocument* OpenDocumentFile(const fs::path&) override { return nullptr; }
    CShellDocument* NewDocument() override { return nullptr; }
    CShellDocument* ActiveDocument() override { return nullptr; }
    std::vector<CShellDocument*> Documents() override { return {}; }
    bool RedrawViewsStep(bool, int) override { return false; }
    // Counts the question before comparing: the first call makes asked 1 and returns false, the
    // second makes it 2 and returns true. One object thus plays a user who first declines and then
    // agrees.
    bool SaveAllModified() override { return ++asked > 1; }
    int asked = 0;
};

TEST(ShellWindow, ClosingWaitsForTheDesignsToBeSaved)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    auto documents = std::make_unique<RefusingDocuments>();
    // The reference is taken before the pointer is moved into the application. The object itself
    // does not move, so the counter can still be read through it.
    RefusingDocuments& refusing = *documents;
    program.app.SetDocuments(std::move(documents));
    CMainFrame* frame = program.app.MainFrame();
    // The first request is refused. The frame must also take back its closing state, or the
    // close() below would not ask again and the count of 2 would not be reached.
    frame->CloseApplication();
    EXPECT_TRUE(frame->isVisible()) << "the user chose to go on working";
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(refusing.asked, 2);
}

} // namespace
} // namespace corvantia

#include "app/dialogs/FileDialogs.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace corvantia {
namespace {

TEST(ShellWindow, FileOpenChecksTheChosenFileAndRemembersItsFolder)
{
    RunningProgram program;
    ASSERT_TRUE(program.started);
    const fs::path designs = program.home.Path() / "Designs";
    fs::create_directories(designs);
    // The content does not matter. The extension is one the program knows but does not read, so
    // the file passes the dialog and is turned down afterwards, with a message about its type.
    std::ofstream(designs / "cap.pes") << "x";
    program.app.AppHost().Profile().WriteString("File", "FilePath", designs.string());

    bool chosen = false;
    QTimer chooser;
    // The dialog is looked for among the top-level windows, because triggering the command blocks
    // until it has closed. Ticks before it is visible find nothing and change nothing.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CFileOpenDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            // The name is typed, as the dialog lists its folder in the background.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("cap.pes");
            if (dialog->selectedFiles().isEmpty())
                return;
            // The timer stops before the dialog is accepted, so no further tick can act on it.
            // Until the typed name counts as a selection, the return above leaves the work to the
            // next tick.
            chooser.stop();
            dialog->accept();
            chosen = true;
        }
    });
    chooser.start(50);
    program.app.MainFrame()->Actions().Action(CommandId::FileOpen)->trigger();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(program.Messages(),
        std::vector<std::string>{"Files of this type cannot be read by this version of the program."});
    // The two settings keep the same folder in different forms: FilePath gains a slash at the end,
    // LastOpenDir has none.
    EXPECT_EQ(program.app.AppHost().Profile().GetString("File", "FilePath", ""), designs.string() + "/");
    EXPECT_EQ(program.app.AppHost().Profile().GetString("File", "LastOpenDir", ""), designs.string());
}

/// Chooses the file type (from 1) in the open dialog as soon as it shows, types a name and presses its Open
/// button; notes whether the button could be pressed and whether the dialog stayed open.
class TypedOpen {
public:
    // Only starts a timer, so the object is made before the command that opens the dialog and must
    // live until that command returns. The callback uses this; as the timer is a member, it ends
    // together with the object.
    TypedOpen(int fileType, QString name)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, fileType, name] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CFileOpenDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_timer.stop();
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                // File types count from 1 and the combo box from 0, so type 3 is index 2. Setting
                // the index from code does not send the activated signals that a user's choice
                // does, so they are sent by hand to let the dialog take over the new type.
                types->setCurrentIndex(fileType - 1);
                emit types->activated(fileType - 1);
                emit types->textActivated(types->currentText());
                auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                edit->clear();
                // The name is typed key by key, so that the dialog reacts as it would to a user
                // and can enable its Open button.
                QTest::keyClicks(edit, name);
                QPushButton* open = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
                pressed = open && open->isEnabled();
                if (pressed)
                    QTest::mouseClick(open, Qt::LeftButton);
                // A refused name keeps the dialog open: the user gives up.
                if (dialog->isVisible()) {
                    stayedOpen = true;
                    dialog->reject();
                }
                return;
            }
        });
        m_timer.start(50);
    }
    // Both flags are also false if the dialog never appeared. A test that expects it to close
    // should therefore check pressed first, as stayedOpen alone would not show the difference.
    bool pressed = false;
    bool stayedOpen = false;

private:
    QTimer m_timer;
};

TEST(ShellWindow, FileOpenCompletesANameWithoutExtensionAndSaysWhenTheFileIsMissing)
{
    // The position of the project files' entry in the dialog's type list, counted from 1. It must
    // be changed if the order of that list changes.
    constexpr int kProjectFileType = 3;
    RunningProgram program;
    ASSERT_TRUE(program.started);
    const fs::path designs = program.home.Path() / "Designs";
    fs::create_directories(designs);
    program.app.AppHost().Profile().WriteString("File", "FilePath", designs.string());
    {
        // An empty design saved under the native extension, then asked for by its bare name.
        CShellDocument* made = program.app.Documents().NewDocument();
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(static_cast<CDesignDocument*>(made)->SaveTo(designs / "cap.ziv"));
        made->Close();
        // Gives the event loop a moment to finish the closing of the design before the open
        // designs are counted below.
        QTest::qWait(20);
    }
    // The bare name under "All Embroidery Files", whose patterns are many, has no extension to take.
    const std::size_t before = program.app.Documents().Documents().size();
    {
        // Type 1 covers many patterns, so "cap" stays without an extension and is refused. The
        // dialog remains open, and no design is added, as the count taken before this step shows
        // later on.
        TypedOpen bare(1, "cap");
        program.app.MainFrame()->Actions().Action(CommandId::FileOpen)->trigger();
        EXPECT_TRUE(bare.pressed);
        EXPECT_TRUE(bare.stayedOpen);
    }
    EXPECT_EQ(program.Messages(), std::vector<std::string>{"Invalid file name, please provide file extension!"});
    program.prompts.Clear();
    // Under the project files' entry it takes theirs.
    {
        // Index 2 is chosen and "cap" typed, so the name is completed to "cap.ziv", the file saved
        // above. The dialog closes without a message and one design more is open.
        TypedOpen typed(kProjectFileType, "cap");
        program.app.MainFrame()->Actions().Action(CommandId::FileOpen)->trigger();
        EXPECT_TRUE(typed.pressed);
        EXPECT_FALSE(typed.stayedOpen);
    }
    EXPECT_TRUE(program.Messages().empty());
    ASSERT_EQ(program.app.Documents().Documents().size(), before + 1);
    EXPECT_EQ(static_cast<CDesignDocument*>(program.app.Documents().ActiveDocument())->Document().GetPathName(),
        designs / "cap.ziv");

    // The extension is given this time, so nothing has to be completed and the check for existence
    // is what stops it. The number of open designs must stay the same.
    TypedOpen missing(kProjectFileType, "hat.ziv");
    program.app.MainFrame()->Actions().Action(CommandId::FileOpen)->trigger();
    EXPECT_TRUE(missing.pressed);
    EXPECT_TRUE(missing.stayedOpen);
    EXPECT_EQ(program.Messages(), std::vector<std::string>{"File does not exist."});
    EXPECT_EQ(program.app.Documents().Documents().size(), before + 1);
}

} // namespace
} // namespace corvantia

#include <QLocalSocket>

namespace corvantia {
namespace {

TEST(ShellWindow, AnOversizedHandOverIsDroppedUnread)
{
    testing::TestApplication();
    testing::TestHome home;
    RegisterShellTexts();
    CInstanceGuard first;
    ASSERT_TRUE(first.IsFirstInstance(IDS_APP_TITLE));
    QSignalSpy handed(&first, &CInstanceGuard::fileHandedOver);
    // A plain socket takes the place of a second guard, whose HandOver would send a proper record.
    // The server's name is derived from the first guard's class name, so the connection reaches
    // that guard.
    QLocalSocket socket;
    socket.connectToServer(CInstanceGuard::ServerName(first.ClassName()));
    ASSERT_TRUE(socket.waitForConnected(2000));
    QDataStream stream(&socket);
    // Announces 0x7FFFFFF0, that is 2147483632 bytes, and sends nothing after it. The guard has to
    // decide on the number alone, without waiting for the data.
    stream << quint32(0x7FFFFFF0);
    socket.flush();
    // Both ends live in this thread, so the guard can read and hang up only while the event loop
    // runs here. Being disconnected is the sign that the record was turned down, and no file may
    // have been reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(handed.count(), 0);
}

} // namespace
} // namespace corvantia
