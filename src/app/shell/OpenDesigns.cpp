#include "app/shell/OpenDesigns.h"

#include "artwork/vector/IllustratorImport.h"

#include "app/bars/DynamicScaleBar.h"
#include "app/dialogs/DesignDatabaseDlgs.h"
#include "app/dialogs/FileDialogs.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/shell/Application.h"
#include "app/shell/Autosave.h"
#include "app/shell/DesignLookup.h"
#include "app/shell/ShellTexts.h"
#include "app/view/Oru4View.h"
#include "app/view/SlowRedrawCommands.h"
#include "app/view/ViewCommands.h"
#include "artwork/vector/IllustratorImport.h"
#include "document/AppliqueOutlines.h"
#include "document/LetterKeeper.h"
#include "document/MachineExport.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/oldfiles/Oru3ObjectFile.h"
#include "document/pages/ProjectValues.h"
#include "formats/io/StitchFileIO.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <functional>

namespace corvantia {

namespace {

/// Whether design windows open maximised, kept as the last one closed was.
constexpr std::string_view kChildFrameSection = "ChildFrame";
constexpr std::string_view kMaximisedKey = "Max";

using enum CommandId;

/// The question before a modified design goes; %s is the design's title.
constexpr const char* kSaveChangesText = "Save changes to %s?";
/// The files that Save As writes: the native project, and as copies the stitch files of the machine formats, the
/// schiffli machine file and the outlines as an SVG drawing or Illustrator artwork.
constexpr const char* kSaveFilter
    = "Varno Project File (*.ziv)|*.ziv|Varno Expanded (*.exp)|*.exp|Tajima (*.dst)|*.dst|Varno Condensed "
      "(*.dav)|*.dav|Barudan FDR (*.fdr)|*.fdr|Barudan FMC (*.fmc)|*.fmc|ZSK (*.zsk)|*.zsk|SHC (*.pat)|*.pat|"
      "SVG File (*.svg)|*.svg|SVGZ File (*.svgz)|*.svgz|EPS File (*.eps)|*.eps||";
constexpr const char* kNativeExtension = ".ziv";
/// A garment document saves as a garment preparation, which keeps all its views.
constexpr const char* kGarmentSaveFilter = "Garment Preparation File (*.gfm)|*.gfm||";
constexpr const char* kUnreadableArtworkText = "Unable to read the drawing in %s.";
constexpr const char* kUnreadableObjectFileText = "Unable to read the file %s: it is damaged or of another kind.";
/// Told when a machine file gives no design and its reader said nothing of why.
constexpr const char* kNothingReadText = "Unable to read the file %s: it is damaged or holds no design.";

/// Passes everything on to the prompts it watches and counts the messages and questions that reach the user.
class WatchedPrompts final : public Prompts {
public:
    explicit WatchedPrompts(Prompts& prompts) : m_prompts(prompts) { }

    int Told() const { return m_told; }

    PromptAnswer Ask(const PromptMessage& message) override
    {
        ++m_told;
        return m_prompts.Ask(message);
    }
    PromptAnswer AskWithOption(const PromptMessage& message, const std::string& option, bool& checked) override
    {
        ++m_told;
        return m_prompts.AskWithOption(message, option, checked);
    }
    int Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex) override
    {
        ++m_told;
        return m_prompts.Choose(question, options, defaultIndex);
    }
    void BeginProgress(const std::string& title) override { m_prompts.BeginProgress(title); }
    bool Progress(long long done, long long total) override { return m_prompts.Progress(done, total); }
    void EndProgress() override { m_prompts.EndProgress(); }
    void SetProgressStatus(const std::string& text) override { m_prompts.SetProgressStatus(text); }
    void BeginWait() override { m_prompts.BeginWait(); }
    void EndWait() override { m_prompts.EndWait(); }
    void Beep() override { m_prompts.Beep(); }
    bool PlaySound(PromptSound sound) override { return m_prompts.PlaySound(sound); }
    void Tone(int hertz, int milliseconds) override { m_prompts.Tone(hertz, milliseconds); }

private:
    Prompts& m_prompts;
    int m_told = 0;
};

/// Runs the reader of a machine file. Some readers say why a file gave nothing and some do not; when the file
/// gave no design and nothing was said, the user is told the system's reason when the file cannot be read, or
/// else that it is damaged or holds no design.
bool ReadMachineFile(const std::filesystem::path& path, const std::function<bool()>& read)
{
    Prompts& prompts = CurrentPrompts();
    WatchedPrompts watched(prompts);
    bool done = false;
    {
        const ThreadPromptsScope scope(watched);
        done = read();
    }
    if (done || watched.Told() > 0)
        return done;
    std::string error;
    ReadFileBytes(path, &error);
    prompts.Tell(
        error.empty() ? FilledText(kNothingReadText, path.string()) : path.string() + "\n" + error, PromptIcon::Error);
    return false;
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

/// Whether the path names vector artwork that can be read: an SVG drawing, compressed or not, Illustrator or EPS
/// artwork, or a CMX drawing.
bool IsVectorArtworkFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".svg" || extension == ".svgz" || extension == ".cmx" || IsIllustratorFile(path);
}

/// How a copy of the design is written, by the extension of the name it goes to.
enum class CopyWriter { MachineFile, Schiffli, Artwork, None };

CopyWriter CopyWriterOf(const std::filesystem::path& path)
{
    if (FindStitchFormatOf(path))
        return CopyWriter::MachineFile;
    const std::string extension = LowerExtension(path);
    if (extension == ".pat")
        return CopyWriter::Schiffli;
    // The artwork that can be written; a CMX drawing is only read.
    if (extension == ".svg" || extension == ".svgz" || IsIllustratorFile(path))
        return CopyWriter::Artwork;
    return CopyWriter::None;
}

bool IsNativeFile(const std::filesystem::path& path)
{
    return LowerExtension(path) == kNativeExtension;
}

/// The initial size of a design window in the design area.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

/// Runs a check before a window closes; the window stays open when the check refuses.
class CloseGuard final : public QObject {
public:
    CloseGuard(QObject* parent, std::function<bool()> mayClose) : QObject(parent), m_mayClose(std::move(mayClose)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !m_mayClose()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_mayClose;
};

std::string Title(const COru4Doc& document)
{
    if (!document.GetTitle().empty())
        return document.GetTitle();
    const std::filesystem::path& path = document.GetPathName();
    return path.empty() ? LookupText(IDS_UNTITLED) : path.filename().string();
}

/// The name that Save As proposes: the design's own file name with the native extension.
/// The file a document is saved as: a garment preparation for a garment document, else a project.
bool IsOwnFile(const COru4Doc& document, const std::filesystem::path& path)
{
    return document.HoldsProductData() ? LowerExtension(path) == COru4Doc::kGarmentExtension : IsNativeFile(path);
}

std::string ProposedName(const COru4Doc& document)
{
    const std::string extension = document.HoldsProductData() ? COru4Doc::kGarmentExtension : kNativeExtension;
    const std::filesystem::path& path = document.GetPathName();
    if (path.empty())
        return LookupText(IDS_UNTITLED) + extension;
    return path.stem().string() + extension;
}

} // namespace

CDesignDocument::CDesignDocument(std::unique_ptr<COru4Doc> document, QMdiSubWindow* window, COru4View* view)
    : m_document(std::move(document)), m_window(window), m_view(view)
{
    m_document->AddObserver(this);
    RefreshTitle();
}

CDesignDocument::~CDesignDocument()
{
    m_document->RemoveObserver(this);
    // The find window searches the document: it must not outlive it.
    delete m_findWindow.data();
    if (m_window)
        CurrentHost().Profile().WriteInt(kChildFrameSection, kMaximisedKey, m_window->isMaximized() ? 1 : 0);
    // The view refers to the document, so the window goes first.
    delete m_window.data();
    // A design closed on purpose is not offered for recovery at the next start.
    m_document->DeleteContents();
}

COru4View* CDesignDocument::View() const
{
    return m_view.data();
}

QMdiSubWindow* CDesignDocument::Window() const
{
    return m_window.data();
}

bool CDesignDocument::Save()
{
    // A letter of an alphabet goes back into its alphabet, never into a file.
    if (ILetterKeeper* keeper = m_document->GetLetterKeeper()) {
        const bool stored = keeper->StoreLetter();
        RefreshTitle();
        return stored;
    }
    const std::filesystem::path& path = m_document->GetPathName();
    // Only a native file is saved in place: an imported stitch file keeps its own format and gets a new name, and
    // so does a recovered design, whose folder is emptied at the next start.
    if (path.empty() || !IsOwnFile(*m_document, path) || InAutosaveFolder(path))
        return SaveAs();
    return SaveTo(path);
}

bool CDesignDocument::HoldsProductData() const
{
    return m_document->HoldsProductData();
}

bool CDesignDocument::SaveAs()
{
    const std::filesystem::path& path = m_document->GetPathName();
    const std::filesystem::path folder = InAutosaveFolder(path) ? std::filesystem::path() : path.parent_path();
    const bool garment = m_document->HoldsProductData();
    CFileSaveAsDlg dialog(garment ? kGarmentSaveFilter : kSaveFilter, ProposedName(*m_document),
        folder.empty() ? "" : folder.string() + "/", m_window ? m_window->window() : nullptr,
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
    dialog.SelectFilter(1, garment ? "gfm" : "ziv");
    const bool keptInFile = m_document->KeepsPicturesInFile();
    dialog.SetSaveGraphic(keptInFile);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    const std::filesystem::path chosen = dialog.SelectedPaths().front();
    if (garment)
        return IsOwnFile(*m_document, chosen) && SaveTo(chosen);
    // Only a project name takes the project; any other name gets a copy in its own format, or nothing.
    if (!IsNativeFile(chosen))
        return ExportTo(chosen);
    // The pictures change how they are kept only when the user changed the box.
    if (dialog.GetSaveGraphic() != keptInFile)
        m_document->KeepPicturesInFile(dialog.GetSaveGraphic());
    return SaveTo(chosen);
}

bool CDesignDocument::ExportTo(const std::filesystem::path& path)
{
    // Every writer tells the user why it wrote nothing.
    switch (CopyWriterOf(path)) {
    case CopyWriter::MachineFile:
        m_document->PrepareStitchExport();
        return WriteExportFormat(*m_document, *FindStitchFormatOf(path), path);
    case CopyWriter::Schiffli:
        m_document->PrepareStitchExport();
        return m_document->WriteSchiffliFile(path);
    case CopyWriter::Artwork:
        return m_document->SaveVectorFile(path);
    case CopyWriter::None:
        break;
    }
    CurrentPrompts().Tell(LookupText(IDS_INVALID_FILE_TYPE), PromptIcon::None);
    return false;
}

bool CDesignDocument::SaveTo(const std::filesystem::path& path)
{
    const bool saved = m_document->SaveDesignFile(path);
    if (saved && COru4App::Instance())
        COru4App::Instance()->DesignLookup().AddSavedDesign(path);
    RefreshTitle();
    return saved;
}

bool CDesignDocument::ConfirmClose()
{
    // The keeper of a letter stores it as the window closes.
    if (!m_document->IsModified() || m_document->GetLetterKeeper())
        return true;
    const std::string question = FilledText(kSaveChangesText, Title(*m_document));
    const PromptAnswer answer = CurrentPrompts().Ask(
        {question, PromptButtons::YesNoCancel, PromptIcon::Question, 0, LookupText(IDS_APP_TITLE)});
    if (answer == PromptAnswer::Cancel)
        return false;
    return answer == PromptAnswer::No || Save();
}

void CDesignDocument::RefreshTitle()
{
    if (!m_window)
        return;
    m_window->setWindowTitle(QString::fromStdString(Title(*m_document)) + "[*]");
    m_window->setWindowModified(m_document->IsModified());
}

COru4DocInterface* CDesignDocument::DocumentInterface()
{
    return m_document.get();
}

bool CDesignDocument::IsModified() const
{
    return m_document->IsModified();
}

void CDesignDocument::SetModified(bool modified)
{
    m_document->SetModifiedFlag(modified);
    RefreshTitle();
}

void CDesignDocument::SetPathName(const std::filesystem::path& path)
{
    m_document->SetPathName(path);
    RefreshTitle();
}

void CDesignDocument::ClearPathName()
{
    m_document->SetPathName({});
    RefreshTitle();
}

bool CDesignDocument::ReadFailed() const
{
    return m_document->ReadFailed();
}

void CDesignDocument::UpdateAllViews(int hint)
{
    m_document->UpdateViews(nullptr, hint);
}

bool CDesignDocument::Import(OpenAction action, const std::filesystem::path& path, const std::string&)
{
    COru4Doc& document = *m_document;
    switch (action) {
    case OpenAction::ExpandedStitches:
        return ReadMachineFile(path, [&] { return document.ImportExpandedFile(path, true); });
    case OpenAction::Tajima:
        return ReadMachineFile(path, [&] { return document.ImportDstFile(path, true); });
    case OpenAction::CondensedStitches:
        return ReadMachineFile(path, [&] { return document.ImportCondensedFile(path, true); });
    case OpenAction::Fdr:
        return ReadMachineFile(path, [&] { return document.ImportFdrFile(path, true); });
    case OpenAction::Fmc:
        return ReadMachineFile(path, [&] { return document.ImportFmcFile(path, true); });
    case OpenAction::Zsk:
        return ReadMachineFile(path, [&] { return document.ImportZskFile(path, true); });
    case OpenAction::ShcPattern:
        return ReadMachineFile(path, [&] { return document.ImportSchiffliFile(path, true); });
    case OpenAction::Artwork:
        if (IsVectorArtworkFile(path)) {
            if (m_document->ImportVectorFile(path, true))
                return true;
            CurrentPrompts().Tell(FilledText(kUnreadableArtworkText, path.string()), PromptIcon::Error);
            return false;
        }
        // A picture that cannot be read has offered the user another file already.
        return m_document->ImportPictureFile(path);
    case OpenAction::OefDesign:
        if (IsOlderObjectFile(path))
            CurrentPrompts().Tell(FilledText(kOlderObjectFileText, path.string()), PromptIcon::Warning);
        else
            CurrentPrompts().Tell(FilledText(kUnreadableObjectFileText, path.string()), PromptIcon::Error);
        return false;
    case OpenAction::HomeFormat:
        if (m_document->ImportHomeFormatFile(path, true))
            return true;
        CurrentPrompts().Tell(LookupText(IDS_READER_NOT_AVAILABLE), PromptIcon::Warning);
        return false;
    default:
        // The document has no reader for this kind yet; say so rather than fail silently.
        CurrentPrompts().Tell(LookupText(IDS_READER_NOT_AVAILABLE), PromptIcon::Warning);
        return false;
    }
}

void CDesignDocument::EnterEditMode()
{
    m_document->EnterEditMode();
}

void CDesignDocument::ClearSelection()
{
    m_document->ClearSelection(false);
}

void CDesignDocument::Close()
{
    if (m_onClose)
        m_onClose();
}

int CDesignDocument::AutosaveCountdown() const
{
    return m_document->GetAutosaveCountdown();
}

void CDesignDocument::SetAutosaveCountdown(int minutes)
{
    m_document->SetAutosaveCountdown(minutes);
}

void CDesignDocument::Autosave(const std::filesystem::path& folder)
{
    m_document->AutoSave(folder);
}

void CDesignDocument::SetAutosaveFileName(const std::filesystem::path& path)
{
    m_document->SetAutosaveFileName(path);
}

void CDesignDocument::OnUpdate(COru4Doc&, const CDocumentObserver*, int, COutlines*)
{
    RefreshTitle();
    if (m_onChange)
        m_onChange();
}

CDesignDocuments::CDesignDocuments(QMdiArea& area) : m_area(&area), m_connections(std::make_unique<QObject>())
{
}

CDesignDocuments::~CDesignDocuments() = default;

void CDesignDocuments::ConnectCommands(CommandActions& actions)
{
    const auto onActive = [this](bool (CDesignDocument::*command)()) {
        return [this, command] {
            if (CDesignDocument* document = ActiveDesign())
                (document->*command)();
        };
    };
    QObject* receiver = m_connections.get();
    actions.OnTriggered(FileNew, receiver, [this] { NewDocument(); });
    actions.OnTriggered(FileSave, receiver, onActive(&CDesignDocument::Save));
    actions.OnTriggered(FileSaveAs, receiver, onActive(&CDesignDocument::SaveAs));
    actions.OnTriggered(FileClose, receiver, [this] {
        if (CDesignDocument* document = ActiveDesign(); document && document->Window())
            document->Window()->close();
    });
    actions.OnTriggered(SaveAppliqueOutlines, receiver, [this] {
        if (CDesignDocument* document = ActiveDesign())
            OpenAppliqueOutlines(document->Document());
    });
    actions.OnTriggered(AddToDesignDatabase, receiver, [this] {
        CDesignDocument* document = ActiveDesign();
        if (!document)
            return;
        CDesignDatabaseSaveDlg dialog(
            *document,
            [](const std::string& path) {
                if (COru4App* app = COru4App::Instance())
                    app->OpenDocumentFile(path);
            },
            m_area ? m_area->window() : nullptr);
        dialog.exec();
    });
    // File/Export... runs in the application, which writes the active design to a machine diskette.
    for (CommandId id :
        {FileNew, FileClose, FileSave, FileSaveAs, SaveAppliqueOutlines, AddToDesignDatabase, FileExport})
        actions.Action(id)->setVisible(true);

    m_updateDocumentCommands = [this, &actions] {
        CDesignDocument* active = ActiveDesign();
        for (CommandId id : {FileClose, FileSave, FileSaveAs, AddToDesignDatabase, FileExport})
            actions.Action(id)->setEnabled(active != nullptr);
        actions.Action(SaveAppliqueOutlines)->setEnabled(active && HoldsAppliques(active->Document()));
    };
    QObject::connect(
        m_area, &QMdiArea::subWindowActivated, m_connections.get(), [this] { m_updateDocumentCommands(); });
    m_updateDocumentCommands();

    const auto activeView = [this]() -> COru4View* {
        CDesignDocument* document = ActiveDesign();
        return document ? document->View() : nullptr;
    };
    CMainFrameInterface* frame = GetMainFrameInterface();
    m_updateViewCommands =
        [updateView = ConnectViewCommands(actions, activeView),
            updatePlayer = ConnectSlowRedrawCommands(actions, frame ? frame->GetSlowDrawBar() : nullptr, activeView)] {
            updateView();
            updatePlayer();
        };
    QObject::connect(m_area, &QMdiArea::subWindowActivated, &actions, [this] { m_updateViewCommands(); });
}

void CDesignDocuments::SetChangeListener(std::function<void()> listener)
{
    m_changeListener = std::move(listener);
    if (m_area)
        QObject::connect(m_area, &QMdiArea::subWindowActivated, m_connections.get(), [this] {
            if (m_changeListener)
                m_changeListener();
        });
}

CDesignDocument* CDesignDocuments::ActiveDesign()
{
    if (!m_area)
        return nullptr;
    QMdiSubWindow* active = m_area->currentSubWindow();
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
        [active](const std::unique_ptr<CDesignDocument>& document) { return document->Window() == active; });
    return found == m_documents.end() ? nullptr : found->get();
}

CShellDocument* CDesignDocuments::OpenDocumentFile(const std::filesystem::path& path)
{
    if (CDesignDocument* open = FindByPath(path)) {
        m_area->setActiveSubWindow(open->Window());
        return open;
    }
    std::unique_ptr<COru4Doc> document = MakeDocument();
    document->OnOpenDocument(path);
    return AddWindow(std::move(document));
}

std::unique_ptr<COru4Doc> CDesignDocuments::MakeDocument() const
{
    auto document = std::make_unique<COru4Doc>();
    document->ShareDigitizingMode(m_pLastDigitizingMode);
    // New, opened and recovered designs alike wait the user's auto-save interval before their first auto-save.
    document->SetAutosaveCountdown(AutosaveIntervalMinutes(CurrentHost().Profile()));
    if (const CPrjDefaults* defaults = m_defaults ? m_defaults() : nullptr) {
        // The grid comes from the user's grid defaults, which the new document has read already.
        CPrjDefaults& own = document->GetPrjDefaults();
        const COru4Grid grid = own.Grid;
        own = *defaults;
        own.Grid = grid;
    }
    return document;
}

CShellDocument* CDesignDocuments::NewDocument()
{
    // A new document holds no design yet: the first object or imported file brings one.
    std::unique_ptr<COru4Doc> document = MakeDocument();
    CProjectValues::LoadNewDocumentSettings(CurrentHost().Profile(), document->GetPrjDefaults());
    return AddWindow(std::move(document));
}

CShellDocument* CDesignDocuments::OpenAppliqueOutlines(const COru4Doc& source)
{
    std::unique_ptr<CDesign> outlines = BuildAppliqueOutlines(source);
    if (outlines->Children().empty())
        return nullptr;
    for (const auto& walk : outlines->Children())
        walk->GenerateStitches(1);
    std::unique_ptr<COru4Doc> document = MakeDocument();
    document->InsertDesign(false, std::move(outlines));
    // The outlines exist only in this window until the user saves them.
    document->SetModifiedFlag(true);
    return AddWindow(std::move(document));
}

std::vector<CShellDocument*> CDesignDocuments::Documents()
{
    std::vector<CShellDocument*> documents;
    for (const std::unique_ptr<CDesignDocument>& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

bool CDesignDocuments::RedrawViewsStep(bool direct, int)
{
    bool more = false;
    for (const std::unique_ptr<CDesignDocument>& document : m_documents)
        if (COru4View* view = document->View())
            more = view->OnDrawStep(direct) || more;
    return more;
}

bool CDesignDocuments::SaveAllModified()
{
    return std::all_of(m_documents.begin(), m_documents.end(),
        [](const std::unique_ptr<CDesignDocument>& document) { return document->ConfirmClose(); });
}

CDesignDocument* CDesignDocuments::AddWindow(std::unique_ptr<COru4Doc> document)
{
    if (!m_area)
        return nullptr;
    auto* view = new COru4View(*document);
    view->SetActualSizeZoom(
        CurrentHost().Profile().GetInt(ProfileSection::kOptions, "ActualSizeZoom", COru4View::kDefaultActualSizeZoom));
    view->SetInputStateSink([this] {
        if (m_updateViewCommands)
            m_updateViewCommands();
    });
    // The view's prompts and readouts go to the status bar, and those of panes 1 and 2 to the scale bar too.
    if (auto* frame = qobject_cast<CMainFrame*>(m_area->window())) {
        view->SetStatusSink([frame](const std::string& text, int pane) { frame->ShowStatusText(text, pane); });
        view->SetMessageBarText(false);
        view->SetCommandLookup([frame](int id) { return frame->Actions().Action(id); });
        view->SetPropertiesSink([frame] {
            QAction* properties = frame->Actions().Action(CommandId::EditProperties);
            if (properties && properties->isVisible() && properties->isEnabled())
                properties->trigger();
        });
        // The tree places the insertion point only while it shows this view's document.
        view->SetTreeSyncSink([frame, shown = document.get()](bool choose) {
            COru4Tree* tree = frame->GetTreeView();
            return tree && tree->Document() == shown && tree->SyncSelection(choose);
        });
    }
    QMdiSubWindow* window = m_area->addSubWindow(new CChildFrame(view));
    window->resize(kWindowWidth, kWindowHeight);
    auto owned = std::make_unique<CDesignDocument>(std::move(document), window, view);
    CDesignDocument* added = owned.get();
    added->m_onClose = [this, added] { Forget(added); };
    added->m_onChange = [this] {
        if (m_updateDocumentCommands)
            m_updateDocumentCommands();
        if (m_changeListener)
            m_changeListener();
    };
    // A closed window asks about unsaved changes first; the document goes once the close went through.
    window->installEventFilter(new CloseGuard(window, [this, added] {
        if (!added->ConfirmClose())
            return false;
        QTimer::singleShot(0, m_area, [this, added] { Forget(added); });
        return true;
    }));
    m_documents.push_back(std::move(owned));
    // A design window opens maximised, as the last one closed was, unless the user left one in its own size.
    if (CurrentHost().Profile().GetInt(kChildFrameSection, kMaximisedKey, 1) != 0)
        window->showMaximized();
    else
        window->show();
    m_area->setActiveSubWindow(window);
    // The design is shown once the window has its size in the design area.
    QTimer::singleShot(0, view, &COru4View::OnDesignOpened);
    return added;
}

CDesignDocument* CDesignDocuments::FindByPath(const std::filesystem::path& path) const
{
    std::error_code error;
    for (const std::unique_ptr<CDesignDocument>& document : m_documents) {
        const std::filesystem::path& own = document->Document().GetPathName();
        if (!own.empty() && std::filesystem::equivalent(own, path, error))
            return document.get();
    }
    return nullptr;
}

void CDesignDocuments::Forget(CDesignDocument* document)
{
    const bool isOpen = std::any_of(m_documents.begin(), m_documents.end(),
        [document](const std::unique_ptr<CDesignDocument>& open) { return open.get() == document; });
    if (!isOpen)
        return;
    if (m_closeListener)
        m_closeListener(document->Document());
    std::erase_if(
        m_documents, [document](const std::unique_ptr<CDesignDocument>& held) { return held.get() == document; });
}

} // namespace corvantia
