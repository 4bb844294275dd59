/*
 * Runs the program from start to exit and routes files to design documents. RunCorvantia builds
 * the application object, InitInstance sets up the host, prompts, window, commands and defaults in
 * an order later steps depend on, and ExitInstance writes the settings back after the event loop.
 * Files from the command line, the dialogs, another instance or recovery pass through
 * OpenDocumentFile, which opens a native project or imports into a design. Idle work runs from a
 * zero-interval timer that stops when nothing is left to draw and is started again by WakeIdle.
 */
#include "app/shell/Application.h"

#include "render/DrawThread3dGL.h"

#include "app/dialogs/AlphabetEditorDlgs.h"
#include "app/dialogs/FactoryDfltsDlg.h"

#include "app/bars/DynamicInputBar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/bars/DynamicScaleBar.h"
#include "app/bars/PropertyBarLink.h"
#include "app/dialogs/BatchConverterDlg.h"
#include "app/dialogs/ChangeTypeDlg.h"
#include "app/dialogs/DesignDatabaseDlgs.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/GenerateTemplateDlg.h"
#include "app/dialogs/GotoDlg.h"
#include "app/dialogs/ScaleFactorsDlg.h"
#include "app/dialogs/SelectByImageDlg.h"
#include "app/dialogs/SewTimeEstimatorDlg.h"
#include "app/dialogs/StepAndRepeatDlg.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/FabricStyleBoxLink.h"
#include "app/frame/MainFrame.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/PaletteBarLink.h"
#include "app/panels/ProgramAlphabetMap.h"
#include "app/panels/PropertiesCommand.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "app/patterns/PatternCommands.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/DesignLookup.h"
#include "app/shell/DesignNotesCommands.h"
#include "app/shell/EditCommands.h"
#include "app/shell/ElementCommands.h"
#include "app/shell/FileAssociations.h"
#include "app/shell/FileDispatch.h"
#include "app/shell/GarmentCommands.h"
#include "app/shell/InstanceGuard.h"
#include "app/shell/OpenDesigns.h"
#include "app/shell/PictureCommands.h"
#include "app/shell/PrintCommands.h"
#include "app/shell/RecentFiles.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/SplashWnd.h"
#include "app/shell/UserStylesCommand.h"
#include "app/speech/SpeechEngine.h"
#include "app/ui/QtClipboard.h"
#include "app/ui/QtImageDesktop.h"
#include "app/ui/QtPictureDesktop.h"
#include "app/ui/WindowPrompts.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewCommands.h"
#include "document/Clipboard.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "document/patterns/CustomFactory.h"
#include "hoops/HoopDatabase.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"
#include "platform/text/StringTable.h"
#include "platform/time/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace corvantia {

namespace {

// Points at the one application object without owning it; the constructor sets it and the
// destructor clears it.
COru4App* g_app = nullptr;

constexpr const char* kNoTemplateText = "The design has too few stitches to draw a template outline round them.";

// Qt's key codes for digits and Latin letters equal their ASCII capitals, and a letter has the
// same code with or without Shift, so two ranges are enough.
constexpr int kFirstDigit = 0x30;
constexpr int kLastDigit = 0x39;
constexpr int kFirstLetter = 0x41;
constexpr int kLastLetter = 0x5A;

/// Digits typed into an edit box, and letters typed into an edit box or a combo box, reach the box even where
/// a shortcut of the main window uses the same key. Boxes in dialogs follow the dialog's own rules.
bool KeepsTypedKey(QObject* target, const QKeyEvent* key)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || qobject_cast<QDialog*>(widget->window()))
        return false;
    const int code = key->key();
    const bool digit = code >= kFirstDigit && code <= kLastDigit;
    const bool letter = code >= kFirstLetter && code <= kLastLetter;
    if (!digit && !letter)
        return false;
    const bool edit = qobject_cast<QLineEdit*>(widget) != nullptr;
    const bool combo = qobject_cast<QComboBox*>(widget) != nullptr;
    // A line edit keeps both kinds of key, a combo box keeps letters alone: 5 typed on a combo box
    // is still free to act as a shortcut.
    return edit || (letter && combo);
}

constexpr std::string_view kAutosaveEnable = "AutosaveEnable";
constexpr std::string_view kEfmFileEnable = "EfmFileEnable";
constexpr std::string_view kFilePath = "FilePath";
constexpr std::string_view kLoadPath = "LoadPath";
constexpr std::string_view kFileAssociation = "FileAssociation";

// Follows the system's link to the running executable, so the result does not depend on how the
// program was called or on the working directory. On failure the path is empty instead of an
// exception being thrown.
std::filesystem::path RunningProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

void Tell(int textId, PromptIcon icon = PromptIcon::None)
{
    CurrentPrompts().Tell(LookupText(textId), icon);
}

/// What the active design view digitizes, which the context and input bars follow.
CDynamicPropertyBar::ToolState ActiveToolState(CMainFrame& frame)
{
    const auto* view = dynamic_cast<const COru4View*>(frame.GetActiveDesignView());
    if (!view)
        return {};
    // The kind and the step are read at the time of the call; without a design view the default
    // state above stands for no tool.
    return {InputObjectType(view->GetInputKind()), view->GetToolStep()};
}

} // namespace

// The clipboard is built on the transport, so the transport has to come first. The placeholder
// documents keep m_documents from being null until InstallDesignDocuments replaces them, which
// lets the file commands ask Available() without a null test.
COru4App::COru4App()
    : m_clipboardTransport(std::make_unique<CQtClipboard>()),
      m_clipboard(std::make_unique<COru4Clipboard>(*m_clipboardTransport)),
      m_documents(std::make_unique<UnavailableDocuments>())
{
    g_app = this;
    m_speechEngines = std::make_unique<SpeechEngines>(PlatformSpeechEngines());
    RegisterShellTexts();
    RegisterCommandTexts();
    RegisterAlphabetEditorTexts();
    InstallProgramAlphabetMap(true);
}

// Takes down what the constructor and InitInstance set up. Hooks that lead into this object go
// first: the page defaults point into m_defaults and the saver captures this. The window goes
// before the pattern library, and the current prompts and host are withdrawn last, so the steps
// before can still reach them.
COru4App::~COru4App()
{
    InstallProgramAlphabetMap(false);
    SetApplicationPageDefaults(nullptr);
    SetApplicationDefaultsSaver({});
    if (qApp)
        qApp->removeEventFilter(this);
    ShutdownSpeech();
    CloseSplash();
    m_mainFrame.reset();
    // The shared pointer to the library is cleared before the library itself is destroyed, so it
    // does not outlive its object.
    if (m_patternLibrary)
        SetPatternLibrary(nullptr);
    m_patternLibrary.reset();
    SetCurrentPrompts(nullptr);
    SetCurrentHost(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

// Null before the application object is constructed and again after it is destroyed.
COru4App* COru4App::Instance()
{
    return g_app;
}

namespace {

/// With hardware acceleration turned off in the 3-D settings, OpenGL draws through the software rasteriser from
/// this start on: the driver reads the choice once, before the first context is made.
void ChooseGraphicsAcceleration()
{
    // The renderer serves here just to read its stored options. The profile comes from the current
    // host, so the host must be set before this is called.
    CDrawThread3dGL renderer;
    renderer.LoadOptions(CurrentHost().Profile());
    if (renderer.Options().m_nHardwareAcceleration == 0)
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
}

} // namespace

// Returns true when the event loop should run. False ends the program with ExitCode() and without
// ExitInstance, so nothing is saved: this happens after handing over to a running instance and
// when the start command fails. A batch run and a run for another program return true early, each
// with just the parts it needs.
bool COru4App::InitInstance(const QStringList& arguments)
{
    // A write beyond the user's file-size limit fails, and the save that made it says so, instead of the limit
    // ending the program with every open design.
    std::signal(SIGXFSZ, SIG_IGN);
    // The host comes first because the steps after it read the user's profile through it,
    // beginning with the graphics choice.
    m_host = WindowlessHost::ForCurrentUser();
    SetCurrentHost(m_host.get());
    ChooseGraphicsAcceleration();
    // Static, so the pointer registered on the next line stays valid after this function returns;
    // the picture desktop below is kept the same way.
    static CQtImageDesktop imageDesktop;
    SetCurrentImageDesktop(&imageDesktop);
    static CQtPictureDesktop pictureDesktop;
    interpreter::SetCurrentPictureDesktop(&pictureDesktop);
    m_startPrompts = std::make_unique<WindowPrompts>();
    SetCurrentPrompts(m_startPrompts.get());

    std::vector<std::string> parameters;
    // Argument 0 is the program itself, so the parameters start at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        parameters.push_back(arguments[i].toStdString());
    m_commandLine.Parse(parameters);
    m_strCommandLineText.clear();
    // Joins the parameters with single spaces and none in front: a and b give "a b".
    for (const std::string& parameter : parameters)
        m_strCommandLineText += (m_strCommandLineText.empty() ? "" : " ") + parameter;

    m_instanceGuard = std::make_unique<CInstanceGuard>();
    // A second instance passes its file name to the first and stops before any window is made. The
    // exit code tells the caller whether that worked: 0 when it was handed over, 1 when not.
    if (!m_instanceGuard->IsFirstInstance(IDS_APP_TITLE)) {
        m_exitCode = m_instanceGuard->HandOver(m_commandLine.m_strFileName) ? 0 : 1;
        return false;
    }
    // The name under which the program was started can also matter for a batch run, so it is
    // passed on without folder and last suffix: /opt/tools/run.bin gives run.
    const std::string executable = QFileInfo(arguments.value(0)).completeBaseName().toStdString();
    const bool batch = IsBatchRun(m_commandLine, executable);
    if (!batch && !m_commandLine.m_bRunEmbedded && !m_commandLine.m_bRunAutomated) {
        if (m_commandLine.m_bShowSplash) {
            m_pSplash = std::make_unique<CSplashWnd>();
            m_pSplash->show();
            // The event loop is not running yet, so the splash is painted at once instead of
            // waiting for a paint event during the long start.
            m_pSplash->repaint();
        }
        // Taken whether or not a splash is shown, because OnIdle also measures the delay before
        // autosave recovery from it.
        m_dwStartTick = CurrentClock().Elapsed();
    }
    // A batch run gets its dialog and nothing else: no main window, no defaults and no idle timer.
    // Code shared with it has to test for these.
    if (batch) {
        StartBatchConverter();
        return true;
    }

    InitPaths();
    qApp->installEventFilter(this);
    // InstallDesignDocuments takes the design area, the actions and the bars from the frame, so
    // the frame has to exist first.
    m_mainFrame = std::make_unique<CMainFrame>(*this);
    InstallDesignDocuments();
    InstallSelectByImageDialog();
    // Load replaces the project defaults object, so the pointer to it may be handed out on the
    // lines below but not earlier. The documents installed above are not affected, as they ask for
    // it through a function.
    m_defaults.Load(m_host->Profile(), RunningProgram().parent_path().string());
    // Save As Default of the classic pages writes the application's defaults besides the document's, and they are
    // saved as the page set closes.
    SetApplicationPageDefaults(m_defaults.m_pPrjDefaults.get());
    SetApplicationDefaultsSaver([this] { SaveDefaults(); });
    // The property sheet holds the position while the program runs; SaveDefaults fetches it from
    // there again.
    COru4PropertySheet::SetRememberedPosition(QPoint(m_defaults.m_ptPropSheetPos.x, m_defaults.m_ptPropSheetPos.y));
    OpenPatternLibrary();
    // Connected after the design documents are installed, so a file handed over by another
    // instance finds them ready.
    connect(m_instanceGuard.get(), &CInstanceGuard::raiseRequested, m_mainFrame.get(), &CMainFrame::BringForward);
    connect(m_instanceGuard.get(), &CInstanceGuard::fileHandedOver, m_mainFrame.get(), &CMainFrame::OnCopyData);

    // A missing entry reads as 0 and registers the file types; any other value leaves the
    // associations as they are.
    if (m_host->Profile().GetInt(ProfileSection::kOptions, kFileAssociation, 0) == 0)
        RegisterFileAssociations(m_host->Profile(), RunningProgram());
    if (m_commandLine.m_bRunEmbedded || m_commandLine.m_bRunAutomated) {
        // Started for another program: the window stays hidden and its placement is not kept.
        m_bSaveWindowPlacement = false;
        // Returning here skips showing the window, the speech engines, the idle timers and the
        // start command.
        return true;
    }
    SettingsProfile& profile = m_host->Profile();
    m_bAutosaveEnabled = profile.GetInt(ProfileSection::kOptions, kAutosaveEnable, 0) != 0;
    // Showing the main window can cover the splash, which is therefore raised again right after.
    m_mainFrame->ShowAtStart();
    if (m_pSplash)
        m_pSplash->raise();
    InitSpeech();

    m_idleTimer = new QTimer(this);
    // A timer of interval 0 fires each time the event loop has handled its waiting events, which
    // makes it an idle hook. OnIdleTimer stops it once there is no more work, as it would
    // otherwise keep the processor busy.
    m_idleTimer->setInterval(0);
    connect(m_idleTimer, &QTimer::timeout, this, &COru4App::OnIdleTimer);
    m_startDelayTimer = new QTimer(this);
    m_startDelayTimer->setSingleShot(true);
    // A coarse timer may fire several percent early, before the recovery delay has passed; the
    // precise type keeps such wasted wakes rare.
    m_startDelayTimer->setTimerType(Qt::PreciseTimer);
    connect(m_startDelayTimer, &QTimer::timeout, this, &COru4App::WakeIdle);
    WakeIdle();

    // The result decides whether the program goes on: a file from the command line that cannot be
    // opened ends it before the event loop.
    return ProcessShellCommand();
}

// Shows the dialog without blocking; the event loop that RunCorvantia starts afterwards drives it.
void COru4App::StartBatchConverter()
{
    m_batchDialog = std::make_unique<CBatchConverterDlg>(
        [this](std::string& folder) { return BrowseForFolder(folder, std::string()); });
    // There is no main window to end the run, so closing the dialog has to. The queued connection
    // lets the closing finish before the loop is told to quit.
    connect(m_batchDialog.get(), &CBatchConverterDlg::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_batchDialog->show();
}

// Hands the loop's result through unchanged. Speech is shut down here and once more in the
// destructor, which also covers a start that never got this far, so ShutdownSpeech has to bear a
// second call.
int COru4App::ExitInstance(int loopResult)
{
    ShutdownSpeech();
    // A batch run loads none of the user's defaults, so it writes none back.
    if (m_host && !m_batchDialog) {
        SettingsProfile& profile = m_host->Profile();
        SettingsProfile::DeferredWrites writes(profile);
        profile.WriteInt(ProfileSection::kOptions, kAutosaveEnable, m_bAutosaveEnabled ? 1 : 0);
        SaveDefaults();
        profile.WriteString(ProfileSection::kSettings, kLoadPath, RunningProgram().parent_path().string());
    }
    return loopResult;
}

// Called at exit, when a page set closes and from the factory defaults dialog. The sheet's
// position is fetched first, since m_defaults still holds the one from the start. Before a
// completed load nothing is written.
void COru4App::SaveDefaults()
{
    if (!m_host)
        return;
    const QPoint sheet = COru4PropertySheet::RememberedPosition();
    m_defaults.m_ptPropSheetPos = {sheet.x(), sheet.y()};
    m_defaults.Save(m_host->Profile());
}

// The scan needs the autosave folder, so that is set first. Its result is kept until OnIdle offers
// it to the user; an optional without a value means that nothing is waiting.
void COru4App::InitPaths()
{
    m_strProgramFolder = RunningProgram().parent_path();
    m_autosaveFolder = DefaultAutosaveFolder();
    m_pAutosaveFiles = ScanAutosaveFolder(m_autosaveFolder);
}

// Carries out what the command line asks for. False means that the requested document did not come
// about; commands without a document count as done.
bool COru4App::ProcessShellCommand()
{
    switch (m_commandLine.m_nShellCommand) {
    case ShellCommand::Open:
        return OpenDocumentFile(m_commandLine.m_strFileName) != nullptr;
    case ShellCommand::NewDocument:
        // Without design documents the window starts with an empty design area.
        if (m_documents->Available())
            return OnNewDesign() != nullptr;
        return true;
    default:
        return true;
    }
}

// The single way in for files from the command line, the dialogs and recovery. The extension
// decides: native and enciphered projects are opened as documents of their own, everything else
// goes to ImportFile, unknown extensions included. Null means that no document resulted.
CShellDocument* COru4App::OpenDocumentFile(const std::string& path)
{
    const OpenFileName name = SplitOpenFileName(path);
    if (name.extension.empty()) {
        Tell(IDS_INVALID_FILE_NAME);
        return nullptr;
    }
    if (m_mainFrame)
        m_mainFrame->BringForward();
    const OpenAction action = OpenActionFor(name.extension);
    if (action == OpenAction::NativeProject)
        return OpenNative(path, false);
    if (action == OpenAction::EncipheredProject) {
        // Enciphered projects must be enabled in the profile. When they are not, the file is
        // refused without a message; OnOpenDesign picks its filter by the same entry.
        if (m_host->Profile().GetInt(ProfileSection::kSettings, kEfmFileEnable, 0) == 0)
            return nullptr;
        return OpenNative(path, true);
    }
    return ImportFile(name.path, name.fileName, name.extension);
}

// The checks run from the most specific message to the most general. The first asks for an
// existing file, so a missing enciphered project is reported as not opened, not as incompatible.
// Through the error code, a path that cannot be examined counts as missing instead of throwing.
CShellDocument* COru4App::OpenNative(const std::string& path, bool enciphered)
{
    std::error_code error;
    if (enciphered && std::filesystem::exists(path, error) && !IsCompoundFile(path)) {
        Tell(IDS_INCOMPATIBLE_EFM, PromptIcon::Warning);
        return nullptr;
    }
    if (!std::filesystem::exists(path, error)) {
        Tell(IDS_FAILED_TO_OPEN_DOCUMENT);
        return nullptr;
    }
    if (!m_documents->Available()) {
        Tell(IDS_DESIGNS_NOT_AVAILABLE, PromptIcon::Warning);
        return nullptr;
    }
    CShellDocument* document = m_documents->OpenDocumentFile(path);
    if (!document)
        return nullptr;
    // When reading failed the document stays open, but it is parted from the file's path, is
    // marked unchanged and does not enter the recent files.
    if (document->ReadFailed()) {
        document->ClearPathName();
        document->SetModified(false);
    } else {
        AddRecentFile(path);
    }
    document->UpdateAllViews(HINT_DOCUMENT_OPENED);
    return document;
}

// Reads a file of another format into the active document if that holds product data, otherwise
// into a new design. A design made just for the file is closed again when the reading fails, while
// a document that was already open stays.
CShellDocument* COru4App::ImportFile(const std::string& path, const std::string& fileName, const std::string& extension)
{
    const OpenAction action = OpenActionFor(extension);
    // An unknown type passes this test on purpose of its own message further down, which says that
    // the type is invalid rather than that a reader is unavailable.
    if (action != OpenAction::Unknown && !m_documents->Available()) {
        Tell(IDS_READER_NOT_AVAILABLE, PromptIcon::Warning);
        return nullptr;
    }
    CShellDocument* target = m_documents->ActiveDocument();
    bool created = false;
    // An active window that holds no product data cannot take the file, so it is treated like
    // having no window at all.
    if (!target || !target->HoldsProductData()) {
        target = OnNewDesign();
        created = true;
    }
    if (!target) {
        if (action == OpenAction::Unknown)
            Tell(IDS_INVALID_FILE_TYPE);
        return nullptr;
    }
    bool read = false;
    {
        // The block limits the wait cursor to the reading, so the messages below appear after it
        // has ended.
        WaitCursor wait;
        if (action != OpenAction::Unknown) {
            read = target->Import(action, path, fileName);
            // Artwork leaves the mode as it is. Other types enter edit mode after a successful
            // read, and those for which EditModeOnlyAfterSuccess is false enter it even after a
            // failed one.
            if (action != OpenAction::Artwork && (read || !EditModeOnlyAfterSuccess(action)))
                target->EnterEditMode();
        }
    }
    // An unknown type arrives here unread and gets its message; for a known type this function
    // just returns null.
    if (!read) {
        if (created)
            target->Close();
        if (action == OpenAction::Unknown)
            Tell(IDS_INVALID_FILE_TYPE);
        return nullptr;
    }
    target->SetPathName(path);
    AddRecentFile(path);
    target->ClearSelection();
    target->UpdateAllViews(HINT_FILE_IMPORTED);
    // A document made for the file shows the file as it is on disk: nothing is changed until the user edits it.
    // A file added to a document already open is a change to that document.
    if (created)
        target->SetModified(false);
    return target;
}

CShellDocument* COru4App::OnNewDesign()
{
    return m_documents->NewDocument();
}

void COru4App::OnOpenDesign()
{
    SettingsProfile& profile = m_host->Profile();
    const bool efm = profile.GetInt(ProfileSection::kSettings, kEfmFileEnable, 0) != 0;
    const std::string filter = LookupText(efm ? IDS_OPEN_FILTER_EFM : IDS_OPEN_FILTER);
    CFileOpenDlg dialog(filter, true, m_mainFrame.get(), OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY);
    dialog.SetInitialFolder(profile.GetString(ProfileSection::kFile, kFilePath, ""));
    if (!dialog.Run())
        return;
    // With several files selected each is opened in turn, and one that fails does not stop the
    // rest.
    const std::vector<std::string> paths = dialog.SelectedPaths();
    for (const std::string& path : paths)
        OpenDocumentFile(path);
    // The next dialog starts in the folder of the last file chosen, whether or not it could be
    // opened: /d/one and /d/two leave /d/.
    if (!paths.empty())
        profile.WriteString(
            ProfileSection::kFile, kFilePath, std::filesystem::path(paths.back()).parent_path().string() + "/");
}

void COru4App::OnOpenFromDesignDatabase()
{
    CDesignDatabaseOpenDlg dialog(m_mainFrame.get());
    if (dialog.exec() == QDialog::Accepted)
        OpenDocumentFile(dialog.GetFileName());
}

void COru4App::AddRecentFile(const std::string& path)
{
    RecentFiles(m_host->Profile()).Add(path);
    if (m_mainFrame)
        m_mainFrame->RefreshRecentFiles();
}

// Does one slice of idle work and returns whether more is left; OnIdleTimer goes on or stops by
// that answer. The splash and the recovery offer wait for the same delay and are dealt with in the
// same pass.
bool COru4App::OnIdle(int count)
{
    const bool splashOrRecovery = m_pSplash || m_pAutosaveFiles.has_value();
    if (splashOrRecovery) {
        // The comparison is strict, so a pass at exactly the delay is still too early.
        // WakeIdleAfterStartDelay adds a millisecond for that reason.
        if (CurrentClock().Elapsed() - m_dwStartTick > kRecoveryDelay) {
            CloseSplash();
            RecoverAutosaves();
        } else {
            WakeIdleAfterStartDelay();
        }
    }
    if (m_mainFrame)
        m_mainFrame->ClearModalIdleState();
    return RedrawViewsStep(false, count);
}

bool COru4App::RedrawViewsStep(bool direct, int count)
{
    return m_documents->RedrawViewsStep(direct, count);
}

void COru4App::RecoverAutosaves()
{
    if (!m_pAutosaveFiles)
        return;
    // The list is taken out and the member emptied before anything is asked or opened. Prompts can
    // run the event loop, and an idle pass in the meantime would otherwise offer the same files
    // again.
    RecoveryList list = std::move(*m_pAutosaveFiles);
    m_pAutosaveFiles.reset();
    // The namespace is needed: inside this member the plain name would find the member itself and
    // not the free function.
    corvantia::RecoverAutosaves(
        list, CurrentPrompts(), [this](const std::filesystem::path& path) { return OpenDocumentFile(path.string()); });
}

// Can be called at any time and again, as it returns when the splash is gone. The window is
// repainted at once where the splash covered it.
void COru4App::CloseSplash()
{
    if (!m_pSplash)
        return;
    m_pSplash.reset();
    if (m_mainFrame)
        m_mainFrame->repaint();
}

// Installed on the application object, so it sees events on their way to all widgets. Returning
// true stops an event, which happens just for keys a box keeps. The splash is closed through a
// zero timer because the event may be meant for the splash itself, which must not be destroyed
// while it is being delivered.
bool COru4App::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride && KeepsTypedKey(watched, static_cast<QKeyEvent*>(event))) {
        // Accepting the override hands the key to the box instead of a shortcut.
        event->accept();
        return true;
    }
    // The first click or key press anywhere closes the splash; the event itself goes on as usual.
    if (m_pSplash
        && (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress
            || type == QEvent::KeyPress))
        QTimer::singleShot(0, this, &COru4App::CloseSplash);
    return QObject::eventFilter(watched, event);
}

// The count restarts with a stopped timer; a timer that is already running keeps its count. Before
// the timer is made, and in a batch run, the call does nothing.
void COru4App::WakeIdle()
{
    if (m_idleTimer && !m_idleTimer->isActive()) {
        m_idleCount = 0;
        m_idleTimer->start();
    }
}

void COru4App::WakeIdleAfterStartDelay()
{
    // Idle work stops while nothing is left to draw, so the pass that closes the splash and offers recovery has
    // to be woken; a wake that comes too early arranges the next one instead of leaving the offer undone.
    if (!m_startDelayTimer || m_startDelayTimer->isActive())
        return;
    const auto passed = CurrentClock().Elapsed() - m_dwStartTick;
    // The conversion cuts off fractions, so the added millisecond also makes up for them: 400.7 ms
    // left becomes 400 and the timer runs 401. If the delay has already passed, the negative rest
    // is raised to 0 and the timer runs 1 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kRecoveryDelay - passed);
    m_startDelayTimer->start(std::max(left, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
}

void COru4App::OnIdleTimer()
{
    // The first pass after a wake gets count 0, the next 1 and so on.
    if (!OnIdle(m_idleCount++))
        m_idleTimer->stop();
}

// Builds the design documents and connects the window's commands to them. The handlers capture
// plain pointers to the object while it is still held locally; moving the owner into m_documents
// at the end does not move the object, so they stay valid. Handlers that need an active design
// look it up when triggered and do nothing without one.
void COru4App::InstallDesignDocuments()
{
    RegisterDocumentClasses();
    auto documents = std::make_unique<CDesignDocuments>(*m_mainFrame->DesignArea());
    // Passed as a function because the defaults are loaded after this method has run, and loading
    // replaces the object.
    documents->SetProjectDefaults([this] { return m_defaults.m_pPrjDefaults.get(); });
    // A pointer to the member itself is enough here: loading assigns to it in place, and
    // SaveDefaults stores whatever it holds then.
    documents->SetLastDigitizingMode(&m_defaults.m_nLastDigitizingMode);
    documents->ConnectCommands(m_mainFrame->Actions());
    documents->SetCloseListener(
        [frame = m_mainFrame.get()](COru4Doc& document) { frame->NotifyDocumentChange(&document, true); });
    m_editCommands = new CEditCommands(*documents, *m_clipboard, m_mainFrame->Actions());
    if (QToolBar* standard = m_mainFrame->ToolBar(CMainFrame::kStandardBarId))
        m_editCommands->AttachStepLists(*standard);
    // A customised bar has new buttons: Undo and Redo get their step lists again wherever they are.
    connect(m_mainFrame.get(), &CMainFrame::toolBarButtonsChanged, m_editCommands,
        [edit = m_editCommands](QToolBar* bar) { edit->AttachStepLists(*bar); });
    m_printCommands = new CPrintCommands(*documents, m_defaults.m_printOptions, m_mainFrame->Actions());
    auto* pictureCommands = new CPictureCommands(*documents, m_mainFrame->Actions());
    auto* garmentCommands = new CGarmentCommands(*documents, m_mainFrame->Actions(), *m_mainFrame);
    auto* elementCommands = new CElementCommands(*documents, m_mainFrame->Actions());
    auto* properties = new CPropertiesCommand(*documents, m_mainFrame->Actions(), m_mainFrame.get());
    // The garment's pages of the object sheet run the garment commands, as those of the garment sheet do.
    properties->SetSheetPreparer([garments = QPointer<CGarmentCommands>(garmentCommands)](CObjectPropertiesDlg& sheet) {
        // The commands are held weakly, so a sheet prepared after they are gone is left alone. So
        // is a sheet without garment pages.
        if (!garments || !sheet.GarmentViewsPage())
            return;
        garments->ConnectPages(*sheet.GarmentViewsPage(), *sheet.GarmentColorsPage(), &sheet);
        sheet.SetGarmentChangeListener([garments] {
            if (garments)
                garments->Refresh();
        });
    });
    // The object sheet makes way for the garment's own as garment mode begins.
    connect(m_mainFrame.get(), &CMainFrame::garmentModeChanged, properties, [properties](bool garment) {
        if (garment && properties->Sheet())
            properties->Sheet()->hide();
    });
    // The palette, scale, context and input bars may each be missing. No link is made then, and
    // the change listener below tests each link before using it.
    if (CPaletteDialogBar* bar = m_mainFrame->PaletteBar())
        m_paletteLink = new CPaletteBarLink(*documents, *bar, m_mainFrame->Actions());
    m_fabricStyleLink = new CFabricStyleBoxLink(*documents, *m_mainFrame);
    // Asks the frame anew at each call, so the bars follow whichever design view is active at that
    // moment.
    const auto toolState = [frame = m_mainFrame.get()] { return ActiveToolState(*frame); };
    if (CDynamicScaleBar* bar = m_mainFrame->ScaleBar()) {
        bar->SetToolStateSource(toolState);
        m_scaleLink = new CPropertyBarLink(*documents, *bar, DefineScaleProperties);
    }
    // While an object is being digitized with nothing selected, the context bar edits the defaults of its kind.
    if (CDynamicMainBar* bar = m_mainFrame->ContextBar()) {
        bar->SetToolStateSource(toolState);
        // The kind is asked for inside the function and not captured, so the properties defined
        // match the tool in use at each refresh.
        m_contextLink
            = new CPropertyBarLink(*documents, *bar, [toolState](COru4Doc& document, CPropManagerBase& manager) {
                  return DefineInputProperties(document, manager, toolState().kind);
              });
    }
    // The input bar edits no property: it follows the document's edit mode, the selection and the view's tool.
    if (CDynamicInputBar* bar = m_mainFrame->InputBar()) {
        bar->SetToolStateSource(toolState);
        m_inputLink = new CPropertyBarLink(*documents, *bar, [](COru4Doc&, CPropManagerBase&) { return false; });
    }
    // Connecting returns a function that brings the pattern commands up to date; the change
    // listener keeps it and calls it with the other refreshes.
    const std::function<void()> patternCommands
        = ConnectPatternCommands(m_mainFrame->Actions(), *documents, *m_mainFrame);
    // One listener refreshes all commands, bars and links after a change in the documents. Most
    // are captured through QPointer, which turns null when the object is destroyed, hence the test
    // before each call. A new command group whose state depends on the design needs its refresh
    // here.
    documents->SetChangeListener(
        [patternCommands, edit = QPointer<CEditCommands>(m_editCommands),
            print = QPointer<CPrintCommands>(m_printCommands), properties = QPointer<CPropertiesCommand>(properties),
            pictures = QPointer<CPictureCommands>(pictureCommands),
            garments = QPointer<CGarmentCommands>(garmentCommands),
            elements = QPointer<CElementCommands>(elementCommands), palette = m_paletteLink,
            fabricStyles = m_fabricStyleLink, scale = m_scaleLink, context = m_contextLink, input = m_inputLink,
            changeType = QPointer<QAction>(m_mainFrame->Actions().Action(CommandId::ChangeElementType)),
            toggleStitches = QPointer<QAction>(m_mainFrame->Actions().Action(CommandId::ToggleStitches)),
            deleteNotes = QPointer<QAction>(m_mainFrame->Actions().Action(CommandId::DeleteNotes)),
            shell = documents.get()] {
            if (changeType)
                changeType->setEnabled(CanChangeElementType(*shell));
            if (deleteNotes)
                UpdateDeleteNotesCommand(*deleteNotes, *shell);
            if (toggleStitches) {
                // A window that is not a design gives null, and so a null view, which tells the
                // command that there are no stitches to toggle.
                auto* active = dynamic_cast<CDesignDocument*>(shell->ActiveDocument());
                UpdateToggleStitchesCommand(*toggleStitches, active ? active->View() : nullptr);
            }
            if (edit)
                edit->Refresh();
            patternCommands();
            if (pictures)
                pictures->Refresh();
            if (garments)
                garments->Refresh();
            if (elements)
                elements->Refresh();
            if (print)
                print->Refresh();
            if (properties)
                properties->Refresh();
            if (palette)
                palette->Refresh();
            if (fabricStyles)
                fabricStyles->Refresh();
            if (scale)
                scale->Refresh();
            if (context)
                context->Refresh();
            if (input)
                input->Refresh();
        });
    // The listener runs on changes alone, so the first state is set by hand.
    m_mainFrame->Actions().Action(CommandId::ChangeElementType)->setEnabled(CanChangeElementType(*documents));
    m_mainFrame->Actions().OnTriggered(
        CommandId::EditFind, [this, designs = documents.get()] { ShowFindWindow(*designs, m_mainFrame.get()); });
    m_mainFrame->Actions().Action(CommandId::EditFind)->setVisible(true);
    m_mainFrame->Actions().OnTriggered(CommandId::ProjectProperties, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign())
            OpenPageSet(
                static_cast<int>(CommandId::ProjectProperties), ProjectPageSet(active->Document()), m_mainFrame.get());
    });
    m_mainFrame->Actions().Action(CommandId::ProjectProperties)->setVisible(true);
    ConnectDesignNotes(m_mainFrame->Actions(), *documents, m_mainFrame.get());
    ConnectUserStyles(m_mainFrame->Actions(), *documents, *properties, m_mainFrame.get());
    // The list of styles may have changed on the pages; the frame's box is filled again.
    m_mainFrame->Actions().OnTriggered(CommandId::FabricStyles, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign()) {
            OpenFabricStyles(active->Document(), m_mainFrame.get());
            m_mainFrame->ReloadFabricStyles();
            active->RefreshTitle();
        }
    });
    m_mainFrame->Actions().OnTriggered(CommandId::FactoryDefaults, [this, designs = documents.get()] {
        // The dialog gets three things to work between: the document, its own project defaults and
        // the application's. The saver lets it write the application's defaults to the profile at
        // once instead of at exit.
        if (CDesignDocument* active = designs->ActiveDesign()) {
            COru4Doc& document = active->Document();
            CFactoryDfltsDlg dialog(
                document, document.GetPrjDefaults(), m_defaults.m_pPrjDefaults.get(), [this] { SaveDefaults(); },
                m_mainFrame.get());
            if (dialog.exec() == QDialog::Accepted)
                active->RefreshTitle();
        }
    });
    m_mainFrame->Actions().Action(CommandId::FactoryDefaults)->setVisible(true);
    m_mainFrame->Actions().OnTriggered(CommandId::StepAndRepeat, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign()) {
            COru4Doc& document = active->Document();
            // The field to fill comes from the document's hoop as the frame's hoop database
            // describes it.
            CStepAndRepeatDlg dialog(document, active->View(),
                CStepAndRepeat::HoopField(document, m_mainFrame->GetHoopDatabase()), m_mainFrame.get());
            dialog.exec();
        }
    });
    m_mainFrame->Actions().Action(CommandId::StepAndRepeat)->setVisible(true);
    m_mainFrame->Actions().OnTriggered(CommandId::GenerateTemplate, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign()) {
            COru4Doc& document = active->Document();
            CGenerateTemplateDlg dialog(CurrentHost().Profile(), HasTemplateOutlines(document), m_mainFrame.get());
            // The outline command runs inside the condition, and just when the dialog was
            // accepted. A result of 0 leads to the message, except when outlines were to be
            // removed, where the text about too few stitches would not fit.
            if (dialog.exec() == QDialog::Accepted && RunTemplateOutlineCommand(document, dialog.Request()) == 0
                && !dialog.Request().remove)
                CurrentPrompts().Tell(kNoTemplateText, PromptIcon::Information);
        }
    });
    m_mainFrame->Actions().Action(CommandId::GenerateTemplate)->setVisible(true);
    m_mainFrame->Actions().OnTriggered(CommandId::CostFactors, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign()) {
            CScaleFactorsDlg dialog(active->Document(), m_mainFrame.get());
            dialog.exec();
        }
    });
    m_mainFrame->Actions().Action(CommandId::CostFactors)->setVisible(true);
    m_mainFrame->Actions().OnTriggered(CommandId::BusinessAssistant, [this, designs = documents.get()] {
        if (CDesignDocument* active = designs->ActiveDesign()) {
            CSewTimeEstimator dialog(
                active->Document(), m_mainFrame->GetHoopDatabase(),
                [this](const std::string& topic) { m_mainFrame->ShowHelpTopic(topic); }, m_mainFrame.get());
            dialog.exec();
        }
    });
    m_mainFrame->Actions().Action(CommandId::BusinessAssistant)->setVisible(true);
    // From here on the member owns the documents and the local pointer is empty, so the handler
    // below has to use m_documents.
    m_documents = std::move(documents);
    // Reads m_documents when triggered, unlike the handlers above, and so works on the documents
    // in force at that time.
    m_mainFrame->Actions().OnTriggered(
        CommandId::ChangeElementType, [this] { RunChangeElementType(*m_documents, m_mainFrame.get()); });
    // Called last, when the commands above have their handlers.
    m_mainFrame->CommandsConnected();
}

CPrintCommands* COru4App::PrintCommands()
{
    return m_printCommands;
}

// Replaces the documents. The command groups and bar links refer to the old ones, so they are
// deleted before the assignment destroys those. Null brings back the placeholder, which keeps
// m_documents from being null.
void COru4App::SetDocuments(std::unique_ptr<CShellDocuments> documents)
{
    // The edit commands work on the design documents that go now.
    delete m_editCommands;
    delete m_printCommands;
    delete m_paletteLink;
    delete m_fabricStyleLink;
    delete m_scaleLink;
    delete m_contextLink;
    delete m_inputLink;
    m_documents = documents ? std::move(documents) : std::make_unique<UnavailableDocuments>();
}

// The Qt application is constructed first and so destroyed last, which lets COru4App use qApp in
// its constructor, its start and its destructor.
int RunCorvantia(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName("Corvantia");
    QApplication::setOrganizationName("Varno");
    // The standard pictures come from the desktop's theme, and from Breeze where the theme lacks one.
    QIcon::setFallbackThemeName("breeze");
    COru4App application;
    if (!application.InitInstance(QApplication::arguments()))
        return application.ExitCode();
    // The event loop runs while the argument is evaluated; ExitInstance starts after it has ended
    // and receives its result.
    return application.ExitInstance(QApplication::exec());
}

} // namespace corvantia
