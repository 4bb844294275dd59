#pragma once

#include "app/shell/AppDefaults.h"
#include "app/shell/Autosave.h"
#include "app/shell/CommandLine.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace corvantia {

class CEditCommands;
class CInstanceGuard;
class CPaletteBarLink;
class CFabricStyleBoxLink;
class CPropertyBarLink;
class CPrintCommands;
class COru4Clipboard;
class CQtClipboard;
class CSplashWnd;
class CMainFrame;
class CBatchConverterDlg;
class CShellDocument;
class CShellDocuments;
class Host;
class WindowPrompts;
class CCustomFactory;
class CHoopDatabase;
class CDesignLookupDb;
class ISpeechGrammar;
class ISpeechRecoContext;
class ISpeechRecognizer;
class ISpeechVoice;
struct SpeechEngines;
enum class SpeechStatus : int;

/// The program's application object: runs start-up and shut-down, keeps the process-wide state that the
/// documents, views and main window share, opens every file by its extension and drives idle work.
class COru4App final : public QObject {
    Q_OBJECT
public:
    /// The time after start from which idle work removes the splash and offers recovery.
    static constexpr std::chrono::milliseconds kRecoveryDelay{4000};

    COru4App();
    ~COru4App() override;

    /// The application object of the process, or null.
    static COru4App* Instance();

    /// Start-up; false ends the program (a second instance ends here after handing over its file).
    bool InitInstance(const QStringList& arguments);

    /// The exit code of a start-up that ended early.
    int ExitCode() const { return m_exitCode; }

    /// Shut-down after the event loop ended; the program's exit code.
    int ExitInstance(int loopResult);

    /// Writes the application's defaults to the profile, with the place where the last property sheet stood.
    void SaveDefaults();

    /// Opens or imports a file by its extension; the document that shows it, or null after telling the user why.
    CShellDocument* OpenDocumentFile(const std::string& path);

    /// Merges the decorative stitches of a single-file pattern library chosen in an open dialog into the user's
    /// library.
    void OnInsertCustomFile();
    /// The same for a given file; false, after telling the user why, when it is the program's own library file
    /// or cannot be read.
    bool ImportCustomFactoryFile(const std::filesystem::path& file);
    /// The user's pattern library; null before start-up opened it.
    CCustomFactory* PatternLibrary() { return m_patternLibrary.get(); }

    /// The folder picker: a chosen folder replaces folder. True when folder is not empty afterwards, so a folder
    /// given before and kept because the user cancelled counts too.
    bool BrowseForFolder(std::string& folder, const std::string& title);

    /// Puts trims in front of runs of jumps in expanded stitch bytes, as "Options"/"JumpsForTrim" asks.
    void InsertTrimsForJumps(std::vector<std::uint8_t>& bytes) const;

    /// The hoop and machine database, opened and merged with the new hoop databases on first use. Null when it
    /// cannot be had; after such a failure it is not tried again in this run.
    CHoopDatabase* GetHoopDatabase();

    /// The design lookup database, which gives every design file the number its barcode carries.
    CDesignLookupDb& DesignLookup();
    bool OpenDesignLookup();
    static bool CreateDesignLookup(const std::filesystem::path& path);
    int CountDesignLookup();
    bool GetDesignLookupEntry(int index, std::int32_t& uniqueId, std::string& path);
    std::int32_t FindDesignLookupId(const std::string& path);
    void AddDesignLookupEntry(const std::string& path);
    void CloseDesignLookup();

    /// The switch that shut-down writes to "Options"/"AutosaveEnable".
    void SetAutosaveEnabled(bool on) { m_bAutosaveEnabled = on; }
    /// The folder of the running program, as the settings were told at start-up.
    const std::string& GetLoadPath() const { return m_defaults.m_strLoadPath; }
    /// The arguments the program was started with, after its name, joined by spaces; empty without any.
    const std::string& CommandLineText() const { return m_strCommandLineText; }

    /// Start-up's speech: the voice when "Settings"/"Speak" asks for it, and when "Settings"/"Listen" does, the
    /// shared recognition context with the command grammar, whose phrases reach the main window. Any failure
    /// releases every speech object, so speech stays off and start-up goes on. The last status.
    SpeechStatus InitSpeech();
    /// Speaks a text without waiting, when speaking is on; with `purge` what is still queued or spoken is dropped
    /// first. False when nothing took the text.
    bool Speak(const std::string& text, bool purge);
    /// The same for a built-in text; false when there is none.
    bool SpeakResString(int id, bool purge);
    /// Releases the grammar, the recognition context (its notifications first), the recogniser and the voice.
    void ShutdownSpeech();
    /// The recognition context whose events the main window takes; null while the program does not listen.
    ISpeechRecoContext* RecoContext() { return m_pRecoContext.get(); }
    /// The command grammar, whose rules the main window switches as windows come and go; null while not listening.
    ISpeechGrammar* Grammar() { return m_pGrammar.get(); }
    /// Where the speech objects come from, the desktop's unless replaced before start-up.
    void SetSpeechEngines(SpeechEngines engines);
    /// Why speech is off although the profile asked for it; empty while it is not.
    const std::string& SpeechProblem() const { return m_speechProblem; }

    /// File/New: a new design document.
    CShellDocument* OnNewDesign();

    /// File/Open: the open dialog; every chosen file is opened in turn.
    void OnOpenDesign();
    /// File/Open From Design Database...: opens the design chosen in the design database.
    void OnOpenFromDesignDatabase();

    /// File/Import...: a design read from a machine diskette through the disk dialog goes into the active garment
    /// document or a new design document, which enters edit mode.
    void OnImportFromDisk();
    /// File/Export...: the active document's design is written to a machine diskette through the disk dialog.
    void OnExportToDisk();

    /// Tools/System Information: writes the report of the computer's facts for support to the user's data folder
    /// and names the file in the status bar.
    void OnSystemInformation();

    /// One pass of idle work; true while more is wanted.
    bool OnIdle(int count);

    /// One drawing step of every design view; true while any has more to draw.
    bool RedrawViewsStep(bool direct, int count);

    /// Asks to recover the designs of an earlier run that did not end normally, once.
    void RecoverAutosaves();

    /// Removes the splash window, if it is still shown.
    void CloseSplash();
    bool SplashShown() const { return m_pSplash != nullptr; }

    /// Starts idle work again after something gave the views more to draw.
    void WakeIdle();

    /// Replaces the design documents (the document subsystem installs its own).
    void SetDocuments(std::unique_ptr<CShellDocuments> documents);
    CShellDocuments& Documents() { return *m_documents; }

    /// File/Print and File/Print Setup; null without design documents.
    CPrintCommands* PrintCommands();

    /// The clipboard exchange of the program's designs.
    COru4Clipboard& Clipboard() { return *m_clipboard; }

    Host& AppHost() { return *m_host; }
    CMainFrame* MainFrame() { return m_mainFrame.get(); }

    const std::filesystem::path& ProgramFolder() const { return m_strProgramFolder; }
    const std::filesystem::path& AutosaveFolder() const { return m_autosaveFolder; }
    bool HasRecoveryList() const { return m_pAutosaveFiles.has_value(); }

    /// The settings of the section "Defaults", loaded at start-up and saved at exit.
    AppDefaults m_defaults;

    bool m_bClosing = false;
    bool m_bSaveWindowPlacement = true;
    bool m_bAutosaveEnabled = false;
    int m_nExportSubFormat = -1;

private:
    /// Shows the condensed batch converter in place of the design windows.
    void StartBatchConverter();
    void InitPaths();
    /// The design documents, shown in the main window's design area.
    void InstallDesignDocuments();
    /// Converts the libraries that older versions kept in a file or in the settings once, lists the user's
    /// pattern library and registers it.
    void OpenPatternLibrary();
    bool ProcessShellCommand();
    CShellDocument* OpenNative(const std::string& path, bool enciphered);
    CShellDocument* ImportFile(const std::string& path, const std::string& fileName, const std::string& extension);
    void AddRecentFile(const std::string& path);
    void OnIdleTimer();
    /// Wakes idle work again once the start-up delay has passed on the program clock.
    void WakeIdleAfterStartDelay();
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Says that the program goes on without hoop and machine data, and keeps to that for the rest of the run.
    void DoWithoutHoopData();

    std::unique_ptr<Host> m_host;
    bool m_bNoHoopData = false;
    std::unique_ptr<WindowPrompts> m_startPrompts;
    std::unique_ptr<CInstanceGuard> m_instanceGuard;
    std::unique_ptr<CQtClipboard> m_clipboardTransport;
    std::unique_ptr<COru4Clipboard> m_clipboard;
    std::unique_ptr<CShellDocuments> m_documents;
    /// Owned by the frame's commands; goes with the design documents.
    QPointer<CEditCommands> m_editCommands;
    QPointer<CPrintCommands> m_printCommands;
    QPointer<CPaletteBarLink> m_paletteLink;
    QPointer<CFabricStyleBoxLink> m_fabricStyleLink;
    QPointer<CPropertyBarLink> m_scaleLink;
    QPointer<CPropertyBarLink> m_contextLink;
    QPointer<CPropertyBarLink> m_inputLink;
    std::unique_ptr<CMainFrame> m_mainFrame;
    /// The only window of a program started for batch conversion.
    std::unique_ptr<CBatchConverterDlg> m_batchDialog;
    std::unique_ptr<CSplashWnd> m_pSplash;
    /// The user's pattern library, registered for the design objects while the program runs.
    std::unique_ptr<CCustomFactory> m_patternLibrary;
    std::unique_ptr<CHoopDatabase> m_hoopDatabase;
    std::unique_ptr<CDesignLookupDb> m_designLookupDb;
    std::unique_ptr<SpeechEngines> m_speechEngines;
    std::unique_ptr<ISpeechVoice> m_pVoice;
    std::shared_ptr<ISpeechRecognizer> m_pRecognizer;
    std::unique_ptr<ISpeechRecoContext> m_pRecoContext;
    std::unique_ptr<ISpeechGrammar> m_pGrammar;
    bool m_bListen = false;
    bool m_bSpeak = false;
    std::string m_speechProblem;
    COru4CommandLineInfo m_commandLine;
    std::string m_strCommandLineText;
    std::filesystem::path m_strProgramFolder;
    std::filesystem::path m_autosaveFolder;
    std::optional<RecoveryList> m_pAutosaveFiles;
    std::chrono::steady_clock::time_point m_dwStartTick; // on the program clock
    QTimer* m_idleTimer = nullptr;
    QTimer* m_startDelayTimer = nullptr;
    int m_idleCount = 0;
    int m_exitCode = 1;
};

/// Runs the program: the application object's start-up, the event loop and shut-down.
int RunCorvantia(int argc, char** argv);

} // namespace corvantia
