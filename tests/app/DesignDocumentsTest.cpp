/*
 * Runs the whole program and follows designs through being created, saved, closed, reopened,
 * auto-saved, recovered and imported from machine files. Most tests share a fixture that starts
 * the application; they check started first, then trigger commands or call the document directly.
 * Questions and messages go to a prompts object that gives preset answers and records the texts,
 * so a test sets the answer before the action and reads the messages after it. The recovery test
 * builds its own application, because its auto-save file must be on disk before the start.
 */
#include "DesignProgram.h"

#include "app/dialogs/FileDialogs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AddStitches;
using testing::DesignProgram;

// The tool bar found under this id is expected to carry the Save button.
constexpr int kStandardBarId = 59392;

/// Triggers a save that asks for a name and types the given one into the save dialog; false when no dialog came.
bool SaveUnderTypedName(QAction& save, const fs::path& typed)
{
    bool named = false;
    // A repeating timer, since the moment at which the dialog appears is not known; a tick that
    // finds no visible save dialog does nothing. The timer is local, so its connection ends with
    // the function.
    QTimer namer;
    QObject::connect(&namer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CFileSaveAsDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before accept(), so that a tick arriving while accept() still runs cannot
            // handle the same dialog a second time.
            namer.stop();
            // The edit field is found by its object name, which must therefore stay as it is in
            // the dialog.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(typed.string()));
            dialog->accept();
            named = true;
        }
    });
    // Started before the command, because trigger() blocks while the save dialog is open and the
    // ticks are what fills it in.
    namer.start(50);
    save.trigger();
    return named;
}

TEST_F(DesignProgram, ASaveBeyondTheFileSizeLimitIsToldAndTheProgramGoesOn)
{
    // A file-size limit stops the process that writes past it unless the process asks for the failed write; the
    // program asks for it, so a save is refused with its message and the design stays open with its changes.
    ASSERT_TRUE(started);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* design = Designs().ActiveDesign();
    ASSERT_NE(design, nullptr);
    AddStitches(design->Document());
    const fs::path path = home.Path() / "limited.ziv";
    // Known old contents, so the test can show that a refused save leaves the earlier file whole
    // and not cut off or emptied.
    std::ofstream(path) << "an older file";
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Copied from the current limits so that the hard limit stays as it was. Lowering just the
    // soft one lets the process raise it again without special rights.
    rlimit limit = before;
    limit.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and the limit restored before anything is checked, so that the
    // expectations and later file writes do not run under the 64-byte limit.
    const bool saved = design->SaveTo(path);
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(bytes(path), "an older file");
    EXPECT_TRUE(design->IsModified());
    // Asserted, not just expected, because the next check reads the first message and needs it to
    // exist.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
        "The file " + path.string() + " can not be accessed, it may be used by this or other application.");
}

TEST_F(DesignProgram, NewSaveCloseAndReopenGiveTheSavedDesign)
{
    ASSERT_TRUE(started);
    ASSERT_TRUE(Designs().Available());
    for (CommandId id : {CommandId::FileNew, CommandId::FileClose, CommandId::FileSave, CommandId::FileSaveAs})
        EXPECT_TRUE(Command(id)->isVisible());
    // The program may hold documents from its start, so later counts are compared with this figure
    // and not with zero.
    const int atStart = static_cast<int>(Designs().Documents().size());

    Command(CommandId::FileNew)->trigger();
    CDesignDocument* created = Designs().ActiveDesign();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(static_cast<int>(Designs().Documents().size()), atStart + 1);
    EXPECT_EQ(created->Document().GetDesignCount(), 0);
    const fs::path empty = home.Path() / "empty.ziv";
    EXPECT_TRUE(created->SaveTo(empty)) << "an empty design is saved as it is";
    EXPECT_FALSE(created->IsModified());
    EXPECT_EQ(app.MainFrame()->GetActiveDesignView(), created->View());
    QToolBar* standard = app.MainFrame()->ToolBar(kStandardBarId);
    ASSERT_NE(standard, nullptr);
    // Finds the button that the tool bar made for the action; its visibility shows that Save can
    // be reached there and not only through the menu.
    EXPECT_TRUE(standard->widgetForAction(Command(CommandId::FileSave))->isVisible());
    AddStitches(created->Document());

    const fs::path path = home.Path() / "cap.ziv";
    // The name is already taken, so this save has to replace a file and not merely create one.
    std::ofstream(path) << "an older file";
    ASSERT_TRUE(created->SaveTo(path));
    EXPECT_FALSE(created->IsModified());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so it
    // shows up whether or not the design has changes.
    EXPECT_EQ(created->Window()->windowTitle().toStdString(), "cap.ziv[*]");
    const COru4Doc& saved = created->Document();
    ASSERT_EQ(saved.GetDesignCount(), 1);
    // A deep comparison is needed after the document is gone. Closing the window ends the life of
    // what saved refers to, while the clone belongs to the test.
    const std::unique_ptr<COutlines> savedCopy = saved.GetDesign(0)->Clone();

    created->Window()->close();
    Settle();
    EXPECT_EQ(static_cast<int>(Designs().Documents().size()), atStart);
    EXPECT_TRUE(prompts.messages.empty()) << "a saved design closes without a question";

    CShellDocument* reopened = app.OpenDocumentFile(path.string());
    ASSERT_NE(reopened, nullptr);
    const COru4Doc& read = static_cast<CDesignDocument*>(reopened)->Document();
    EXPECT_EQ(read.GetPathName(), path);
    EXPECT_FALSE(reopened->IsModified());
    ASSERT_EQ(read.GetDesignCount(), 1);
    EXPECT_TRUE(read.GetDesign(0)->Equals(*savedCopy));
    // The same pointer must come back: a second open of the path leads to the existing document.
    EXPECT_EQ(app.OpenDocumentFile(path.string()), reopened) << "an open file is shown, not read twice";

    // Reading a file without designs must count as success, which ReadFailed() tells apart from a
    // damaged file that also leaves zero designs.
    CShellDocument* emptyAgain = app.OpenDocumentFile(empty.string());
    ASSERT_NE(emptyAgain, nullptr);
    EXPECT_FALSE(emptyAgain->ReadFailed());
    EXPECT_EQ(static_cast<CDesignDocument*>(emptyAgain)->Document().GetDesignCount(), 0);
}

TEST_F(DesignProgram, NewAndOpenedDesignsWaitTheUsersAutosaveInterval)
{
    ASSERT_TRUE(started);
    app.AppHost().Profile().WriteInt("Options", "AutosaveInterval", 7);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* created = Designs().ActiveDesign();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->AutosaveCountdown(), 7);
    AddStitches(created->Document());
    const fs::path path = home.Path() / "cap.ziv";
    ASSERT_TRUE(created->SaveTo(path));
    created->Window()->close();
    Settle();

    // Changed between the two designs, so a program that had kept the first value would still give
    // 7 here. The setting has to be read when a design is created or opened.
    app.AppHost().Profile().WriteInt("Options", "AutosaveInterval", 11);
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->AutosaveCountdown(), 11);
}

TEST_F(DesignProgram, ClosingAModifiedDesignAsksToSaveIt)
{
    ASSERT_TRUE(started);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* design = Designs().ActiveDesign();
    ASSERT_NE(design, nullptr);
    AddStitches(design->Document());
    const std::size_t open = Designs().Documents().size();

    // Set before the command, because the question is asked and answered while trigger() runs.
    prompts.saveAnswer = PromptAnswer::Cancel;
    Command(CommandId::FileClose)->trigger();
    Settle();
    ASSERT_EQ(prompts.messages, std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_EQ(Designs().Documents().size(), open) << "Cancel keeps the design open";
    EXPECT_TRUE(design->Window()->isVisible());

    prompts.saveAnswer = PromptAnswer::Cancel;
    // Goes through the path used when the program ends: one Cancel must make the whole call return
    // false.
    EXPECT_FALSE(Designs().SaveAllModified()) << "the program does not end while the user goes on working";

    // Auto-saved by hand so that a file exists on disk; without it the later check that closing
    // removes the file would prove nothing.
    design->Autosave(app.AutosaveFolder());
    const fs::path autosaved = design->Document().GetAutosaveFileName();
    ASSERT_TRUE(fs::exists(autosaved));

    prompts.saveAnswer = PromptAnswer::No;
    Command(CommandId::FileClose)->trigger();
    Settle();
    // open was counted with this design in it, so the count must fall by exactly one.
    EXPECT_EQ(Designs().Documents().size(), open - 1) << "No closes without saving";
    EXPECT_FALSE(fs::exists(autosaved)) << "a closed design is not offered for recovery";
}

TEST_F(DesignProgram, SaveOfAnUntitledDesignAsksForANameAndAddsTheExtension)
{
    ASSERT_TRUE(started);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* design = Designs().ActiveDesign();
    ASSERT_NE(design, nullptr);
    AddStitches(design->Document());
    // Typed without an extension; the file is then expected as "hat.ziv", and the document must
    // carry that full name too.
    const fs::path typed = home.Path() / "hat";

    ASSERT_TRUE(SaveUnderTypedName(*Command(CommandId::FileSave), typed));
    const fs::path saved = home.Path() / "hat.ziv";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(design->Document().GetPathName(), saved);
    EXPECT_FALSE(design->IsModified());
}

TEST_F(DesignProgram, AMachineFileOpensUnchangedAndClosesWithoutAQuestion)
{
    ASSERT_TRUE(started);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* source = Designs().ActiveDesign();
    ASSERT_NE(source, nullptr);
    AddStitches(source->Document());
    const fs::path machineFile = home.Path() / "badge.dst";
    ASSERT_TRUE(source->ExportTo(machineFile));
    // Clears the changed state by hand, so that the source closes without a question and the check
    // for no messages concerns the machine file alone.
    source->SetModified(false);
    source->Window()->close();
    Settle();

    auto* opened = static_cast<CDesignDocument*>(app.OpenDocumentFile(machineFile.string()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Document().GetDesignCount(), 1);
    EXPECT_EQ(opened->Document().GetPathName(), machineFile);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_FALSE(opened->Window()->isWindowModified());
    EXPECT_TRUE(prompts.messages.empty());

    const std::size_t before = Designs().Documents().size();
    opened->Window()->close();
    Settle();
    EXPECT_EQ(Designs().Documents().size(), before - 1);
    EXPECT_TRUE(prompts.messages.empty()) << "an unchanged machine file closes without a question";
}

// The auto-save folder is emptied at every start, so a recovered design must neither be saved back into it nor
// close without a question.
TEST(RecoveredDesign, AsksBeforeItClosesAndIsSavedOutsideTheAutosaveFolder)
{
    // Declared first and so destroyed last: the folder outlives the application that works in it.
    testing::TestHome home;
    testing::TestApplication();
    const fs::path temp = home.Path() / ".local/share/corvantia/Temp";
    fs::create_directories(temp);
    {
        COru4Doc source;
        AddStitches(source);
        // Written before the application starts, under an auto-save name, to stand for a design
        // left over from an earlier run.
        ASSERT_TRUE(source.SaveDesignFile(temp / "~AS0.ziv"));
    }
    testing::AnsweringPrompts prompts;
    {
        COru4App app;
        ASSERT_TRUE(app.InitInstance({"Corvantia"}));
        // Installed before the recovery so that its questions reach the recording object.
        SetCurrentPrompts(&prompts);
        app.RecoverAutosaves();
        auto* recovered = static_cast<CDesignDocuments&>(app.Documents()).ActiveDesign();
        ASSERT_NE(recovered, nullptr);
        EXPECT_EQ(recovered->Document().GetDesignCount(), 1);
        // The recovered design is kept under this second name. The plain "~AS0.ziv" must be gone
        // by the time the design has been saved elsewhere.
        EXPECT_TRUE(fs::exists(temp / "~AS0H.ziv"));
        EXPECT_TRUE(recovered->IsModified()) << "closing asks whether to keep the recovered design";

        // Answers the file dialog with a name lacking its extension, so the saved file is expected
        // as "cap.ziv" in the home folder.
        testing::FileDialogAnswer answer(0, (home.Path() / "cap").string());
        app.MainFrame()->Actions().Action(CommandId::FileSave)->trigger();
        EXPECT_TRUE(answer.answered) << "Save asks for a name outside the auto-save folder";
        EXPECT_TRUE(fs::exists(home.Path() / "cap.ziv"));
        EXPECT_FALSE(fs::exists(temp / "~AS0.ziv"));
        EXPECT_EQ(recovered->Document().GetPathName(), home.Path() / "cap.ziv");
        EXPECT_FALSE(recovered->IsModified());
        app.MainFrame()->close();
        app.ExitInstance(0);
    }
    // The prompts object is a local of this test, so the global pointer must be cleared before it
    // goes. The application has already been destroyed by then and can ask nothing more.
    SetCurrentPrompts(nullptr);
}

TEST_F(DesignProgram, AMachineFileOpensInADesignWindowOfItsOwn)
{
    ASSERT_TRUE(started);
    // Capitals in the extension check that the file type is recognised whatever the case, and the
    // title below must keep the name as written.
    const fs::path path = home.Path() / "CAP.DST";
    {
        // The document lives in a scope of its own, outside the program's list, so writing the
        // file opens no window and changes no count.
        COru4Doc source;
        AddStitches(source);
        ASSERT_TRUE(source.WriteDstFile(path));
    }
    CDesignDocument* before = Designs().ActiveDesign();
    CShellDocument* imported = app.OpenDocumentFile(path.string());
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported, before) << "an untitled design is not a product document, so the file gets its own";
    const CDesignDocument& design = *static_cast<CDesignDocument*>(imported);
    EXPECT_EQ(design.Document().GetDesignCount(), 1);
    EXPECT_TRUE(design.Document().HasExpStitch());
    EXPECT_EQ(design.Window()->windowTitle().toStdString(), "CAP.DST[*]");
    EXPECT_TRUE(prompts.messages.empty());
}

// Two failures with different results: a missing file gives no document at all, while a file that
// exists but cannot be read gives an empty, untitled one with ReadFailed() set.
TEST_F(DesignProgram, AFailedOpenLeavesAnEmptyUntitledDocument)
{
    ASSERT_TRUE(started);
    EXPECT_EQ(app.OpenDocumentFile((home.Path() / "missing.ziv").string()), nullptr);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Failed to open document"});

    // Emptied so that the count at the end covers the damaged file alone.
    prompts.messages.clear();
    const fs::path damaged = home.Path() / "damaged.ziv";
    std::ofstream(damaged) << "not a design";
    CShellDocument* document = app.OpenDocumentFile(damaged.string());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->ReadFailed());
    EXPECT_FALSE(document->IsModified());
    const CDesignDocument& design = *static_cast<CDesignDocument*>(document);
    EXPECT_EQ(design.Document().GetDesignCount(), 0);
    EXPECT_TRUE(design.Document().GetPathName().empty()) << "saving must not overwrite the damaged file";
    EXPECT_EQ(design.Window()->windowTitle().toStdString(), "Untitled[*]");
    ASSERT_EQ(prompts.messages.size(), 1U) << "the document says why it could not read the file";
}

TEST_F(DesignProgram, AMachineFileThatGivesNoDesignIsToldOnceAndOpensNoWindow)
{
    ASSERT_TRUE(started);
    const std::string garbage = "not a machine file at all";
    // A schiffli program with its header and no design block, and a DST file whose header ends in its end record.
    const std::string emptyProgram("\xFF\xFF\x00\xA7\xE5\xFD\x05\xF5\xE1\x00", 10);
    // 512 spaces and three more bytes, 515 in all. The length is given because the text starts
    // with a zero byte, at which a plain C string would end with length 0.
    const std::string emptyDst = std::string(512, ' ') + std::string("\x00\x00\xF3", 3);
    struct Case {
        const char* name;
        std::string bytes;
        // A part that the message must contain, not the whole text, so the wording around it may
        // differ.
        const char* told;
    };
    const Case cases[] = {
        {"EMPTY.PAT", emptyProgram, ": it is damaged or holds no design."},
        {"TORN.PAT", garbage, ": it is damaged or not a schiffli machine file."},
        {"torn.exp", std::string("\x80\x01\x00", 3), ": it is damaged or holds no design."},
        {"far.exp", std::string("\x7F\x00", 2) + std::string(300, '\x7F'),
            "Invalid expanded file information, file open operation cancelled"},
        {"empty.exp", "", ": it is damaged or holds no design."},
        {"short.dst", "0123456789", ": it is damaged or holds no design."},
        {"empty.dst", emptyDst, ": it is damaged or holds no design."},
        {"torn.dav", "abc", ": it is damaged or holds no design."},
        {"torn.fdr", garbage, ": it is damaged or holds no design."},
        {"torn.fmc", garbage, ": it is damaged or holds no design."},
        {"empty.zsk", "", ": it is damaged or holds no design."},
        {"missing.dst", "", "No such file or directory"},
    };
    // Taken once before the loop: no case may leave a window behind, so the figure holds for the
    // whole table.
    const std::size_t windows = Area().subWindowList().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        const fs::path path = home.Path() / c.name;
        // This one file is deliberately not written, to test a missing path. Making a std::string
        // of one side compares the characters; two plain pointers would compare addresses.
        if (c.name != std::string("missing.dst"))
            std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(app.OpenDocumentFile(path.string()), nullptr);
        Settle();
        EXPECT_EQ(Area().subWindowList().size(), windows);
        // One message per failure: neither silence nor a second report passes. A failed assertion
        // ends the test here, so the cases after it are not run.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_NE(prompts.messages[0].find(c.told), std::string::npos) << prompts.messages[0];
    }
}

TEST_F(DesignProgram, SaveAppliqueOutlinesOpensThePlacementLinesAsANewDesignToSave)
{
    ASSERT_TRUE(started);
    QAction* command = Command(CommandId::SaveAppliqueOutlines);
    ASSERT_TRUE(command->isVisible());
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* source = Designs().ActiveDesign();
    ASSERT_NE(source, nullptr);
    AddStitches(source->Document());
    // The design has stitches by now, so the command must be disabled for want of an applique and
    // not for want of a design.
    EXPECT_FALSE(command->isEnabled()) << "a design without an applique has no outlines to save";

    const CPrjDefaults defaults;
    auto applique = std::make_unique<CApplique>(&defaults);
    // Two closed outlines: a rectangle of 900 by 600 and inside it one of 300 by 200, from (300,
    // 200) to (600, 400). They are the reason two placement lines are expected below.
    applique->SetContours(
        {{{{0, 0}}, {{900, 0}}, {{900, 600}}, {{0, 600}}}, {{{300, 200}}, {{600, 200}}, {{600, 400}}, {{300, 400}}}});
    applique->CalcWireframeAt({}, 4);
    applique->GenerateStitches(1);
    source->Document().GetDesign(0)->AddChild(std::move(applique));
    // The child was added directly to the design, past any command, so the views are told by hand
    // before the command's state is checked again.
    source->UpdateAllViews(0);
    EXPECT_TRUE(command->isEnabled());

    const std::size_t open = Designs().Documents().size();
    command->trigger();
    Settle();
    CDesignDocument* outlines = Designs().ActiveDesign();
    ASSERT_EQ(Designs().Documents().size(), open + 1);
    // The new design must be the active one, as the Save further down acts on the active design.
    ASSERT_NE(outlines, source);
    EXPECT_TRUE(outlines->IsModified()) << "closing the new window asks before the outlines are lost";
    EXPECT_TRUE(outlines->Document().GetPathName().empty());
    ASSERT_EQ(outlines->Document().GetDesignCount(), 1);
    const ChildList& walks = outlines->Document().GetDesign(0)->Children();
    ASSERT_EQ(walks.size(), 2u) << "one placement line for each outline of the applique";
    // More than ten stitches shows that a walk follows its outline; the four corners alone would
    // give far fewer.
    for (const auto& walk : walks)
        EXPECT_GT(walk->GetStitchCount(), 10);
    // The picture is taken only when the environment variable names a folder, so an ordinary run
    // writes none.
    if (const char* folder = std::getenv("CORVANTIA_SHOTS"))
        app.MainFrame()->grab().save(QString("%1/applique-outlines.png").arg(folder));

    const fs::path typed = home.Path() / "placement";
    ASSERT_TRUE(SaveUnderTypedName(*Command(CommandId::FileSave), typed));
    const fs::path saved = home.Path() / "placement.ziv";
    EXPECT_FALSE(outlines->IsModified());
    CShellDocument* reopened = app.OpenDocumentFile(saved.string());
    ASSERT_NE(reopened, nullptr);
    const COru4Doc& read = static_cast<CDesignDocument*>(reopened)->Document();
    ASSERT_EQ(read.GetDesignCount(), 1);
    EXPECT_EQ(read.GetDesign(0)->Children().size(), 2u);
}

} // namespace
} // namespace corvantia
