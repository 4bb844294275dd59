#pragma once

#include <array>

#include "app/bars/AlphEditView.h"
#include "app/frame/ControllerLink.h"
#include "app/frame/FrameTimer.h"
#include "app/frame/MainFrameInterface.h"
#include "app/ui/Accelerators.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QMdiArea;
class QAction;
class QDockWidget;
class QMenu;
class QTabWidget;
class QToolBar;
class QPrinter;

class QLabel;

namespace corvantia {

class COru4App;
class COru4Doc;
class CFabricStyle;
class CDigitizingTablet;
class CDynamicStatusBar;
class CGarmentToolbar;
class CDynamicInputBar;
class CDynamicMainBar;
class CDynamicScaleBar;
class CSlowDrawDialogBar;
class CCrossStitchDlgBar;
class COru4Tree;
class CPaletteDialogBar;
class CSizingTabCtrlBar;
class CommandActions;
class WindowPrompts;
class CSymbolViewer;
class CWindowDiskOptions;
class COru4PropertySheet;
struct SpokenPhrase;

/// The main window: menus and bars, the design windows' area, the frame timer, the hand-over of files from a
/// later start, and the services of CMainFrameInterface.
class CMainFrame final : public QMainWindow,
                         public CMainFrameInterface,
                         public AcceleratorTarget,
                         public AlphabetEditorFrame {
    Q_OBJECT
public:
    /// The layout stamp of the stored bar state; a state of another stamp is ignored.
    static constexpr int kToolBarLayoutStamp = 167800320;
    /// The control number of the standard bar.
    static constexpr int kStandardBarId = 59392;

    explicit CMainFrame(COru4App& app);
    ~CMainFrame() override;

    /// Every part of the program has connected its commands: menus left without a visible entry are hidden,
    /// the others shown, and the shown commands get their shortcuts.
    void CommandsConnected();

    /// Places the window as the profile remembers it, shows it and restores the bars.
    void ShowAtStart();

    /// Restores the window when it is minimised, otherwise raises it, and makes it the active window.
    void BringForward();

    /// A later start handed over a file (the path between the record's quotes).
    void OnCopyData(const QString& path);

    void RefreshRecentFiles();

    /// A modal loop or menu has ended: idle work runs as usual again.
    void ClearModalIdleState() { m_nIdleState = 0; }

    CommandActions& Actions() { return *m_actions; }
    CControllerConversation& Controller() { return m_controller; }
    CAcceleratorManager& Accelerators() { return m_accelerators; }

    /// The recognition context has phrases waiting: each of them goes to OnVoiceCommand.
    void OnSpeechEvents();
    /// A recognised phrase acts on the active design, its views, the frame or the active property sheet.
    void OnVoiceCommand(const SpokenPhrase& phrase);
    /// The number that spoken number words make ("two hundred and five" is 205) and its text: whole numbers
    /// without decimals, others with one ("-3.5"). No words give 0 and "0".
    static double ParseSpokenNumber(const std::vector<std::string>& words, std::string& text);
    /// The active property sheet shows its page that serves the page flag.
    void ActivatePropertyPage(std::uint64_t flag, int);
    /// Whether spoken commands wait for "wake up".
    bool IsVoiceAsleep() const { return m_bVoiceAsleep; }

    /// Tools/Options: the options sheet; its pages store into the profile and the open views.
    void ShowOptions();
    /// Connects the digitizing tablet when none is held; false, after telling the user, when no tablet answers
    /// (the unconnected tablet is kept until the options are applied again).
    bool CreateTablet();
    void DeleteTablet();
    CDigitizingTablet* Tablet() const { return m_tablet.get(); }
    /// One poll of the tablet's puck into the active design window.
    void PollTablet();
    /// The shortcut editor on a copy of the shortcuts; OK takes the copy, saves it and installs it.
    void ShowAcceleratorEditor();
    /// The modeless style file converter; a second call brings the open one forward.
    void ShowStyleConverter();
    void ShowWdConverter();
    /// The modeless batch converter; a second use brings the open one forward.
    void OnBatchConverter();
    /// The modeless icon update over a folder tree; a second use brings the shown one forward.
    void OnIconUpdate();

    /// Shortcuts changed elsewhere: with saveAndReset the user's are saved and the others reset, otherwise the
    /// user's are loaded again; then the shortcuts are rebuilt.
    void ReloadAccelerators(bool saveAndReset);

    // AcceleratorTarget
    AccelTable CurrentAcceleratorTable() const override;
    bool InstallAcceleratorTable(const AccelTable& table) override;
    QMdiArea* DesignArea() { return m_mdiArea; }

    QToolBar* ToolBar(int id) const;
    CSizingTabCtrlBar* DockBar(int id) const;
    /// The bar with the cursor position and the zoom box.
    CDynamicStatusBar* ZoomBar() const { return m_zoomBar; }
    /// The colour palette bar.
    CPaletteDialogBar* PaletteBar() const { return m_paletteBar; }
    /// The bar with the selection's size.
    CDynamicScaleBar* ScaleBar() const { return m_scaleBar; }
    /// The status panes whose text the scale bar repeats.
    static constexpr int kPromptPane = 1;
    static constexpr int kSecondPromptPane = 2;
    /// A prompt or readout of a design view for a pane of the status bar; panes 1 and 2 also show in the scale
    /// bar's text field. A pane the bar does not have shows nothing there.
    void ShowStatusText(const std::string& text, int pane);
    /// The text of a pane of the status bar; empty for a pane it does not have.
    QString StatusPaneText(int pane) const;
    void LayOutMessageBar(const std::string& widestText) override;
    CDynamicMainBar* ContextBar() const { return m_contextBar; }
    CDynamicInputBar* InputBar() const { return m_inputBar; }

    /// The buttons of a tool bar, separators as 0.
    std::vector<int> ToolBarButtons(const QToolBar* bar) const;
    /// Puts a list of buttons on a tool bar; commands this program does not have are left out.
    void SetToolBarButtons(QToolBar* bar, const std::vector<int>& buttons);
    /// Runs the customise dialog of a tool bar that offers customisation.
    void CustomizeToolBar(QToolBar* bar);
    /// The tool bar whose right-click menu was opened last; Customize works on it.
    QToolBar* CustomizedToolBar() const { return m_pCustomizedToolBar; }

    /// Tells the docked bars which document is active (none while closing).
    void NotifyBarsOfDocument(COru4DocInterface* document, bool closing);
    /// Tells the bars that want it that a document was activated or is going away (closing).
    void NotifyDocumentChange(COru4Doc* document, bool closing);
    /// Makes the fabric-style bar with its box and its button, hidden; offered only when fabric styles are.
    void CreateFabricStyleBar();

    // The fabric-style bar (MainFrameFabricStyles.cpp): a box of the styles in the fabric style folder, the first
    // entry standing for none, whose choice the active design takes.
    /// The control number of the bar and of its box.
    static constexpr int kFabricStyleBarId = 941;
    static constexpr int kFabricStyleBoxId = 4061;
    /// Whether the program offers fabric styles: "Settings"/"FabricStyles" is not 0.
    bool FabricStylesEnabled();
    /// Shows "Fabric Styles..." and the bar's entry in View/Toolbars only while fabric styles are offered; the
    /// menus ask each time they open.
    void UpdateFabricStyleCommands();
    /// Empties the box and fills it again from the folder, then selects the active design's style.
    void FillFabricStyleList();
    void ReloadFabricStyles() { FillFabricStyleList(); }
    /// While the bar is shown, the box shows the active design's style, or the first entry without one.
    void SelectDocumentFabricStyle();
    /// Deletes the style's file and, when it went, fills the box again.
    bool DeleteFabricStyleFile(const CFabricStyle& style);
    QComboBox* FabricStyleBox() const { return m_fabricStyleBox; }

    /// Tools/Alphabet Editor: hides the editor's bar, its letter editing ended, when it is shown; otherwise shows
    /// it and opens the alphabet last edited.
    void OnAlphabetEditor();
    CAlphEditView* AlphabetEditor() const { return m_alphabetEditor; }
    QDockWidget* AlphabetEditorBar() const { return m_alphabetBar; }

    /// Show Symbol View: shows the bar of the pattern library's items; shown but not filled yet, it fills.
    void OnShowSymbolView();
    /// Shows the bar for inserting designs (kind 0) or shapes (1); an item is selected when the bar was shown.
    void ShowSymbolViewer(int kind);
    CSymbolViewer* SymbolViewer() const { return m_symbolViewer; }
    QDockWidget* SymbolViewBar() const { return m_symbolBar; }
    bool IsAlphabetEditorShown() const { return m_bAlphabetEditorShown; }

    // AlphabetEditorFrame (MainFrameAlphabet.cpp)
    COru4Doc* NewLetterDocument() override;
    void ActivateDocument(COru4Doc& document) override;
    void CloseDocument(COru4Doc& document) override;
    void ShowAlphabetEditorBar(bool shown) override;
    void SetAlphabetEditorFlag(bool shown) override;
    void RefreshAlphabetLists() override;
    /// A page of the help in the desktop's browser, or a message that the help is not installed.
    void ShowHelpTopic(const std::string& topic) override;

    // Host
    SettingsProfile& Profile() override;
    CMeasurements& Units() override;
    std::string Text(int id) const override;
    std::filesystem::path ShippedFolder(DataKind kind) const override;
    std::filesystem::path UserFolder(DataKind kind, bool create) const override;

    // Prompts
    PromptAnswer Ask(const PromptMessage& message) override;
    PromptAnswer AskWithOption(const PromptMessage& message, const std::string& option, bool& checked) override;
    int Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex) override;
    void BeginProgress(const std::string& title) override;
    bool Progress(long long done, long long total) override;
    void EndProgress() override;
    void SetProgressStatus(const std::string& text) override;
    void BeginWait() override;
    void EndWait() override;
    void Beep() override;
    bool PlaySound(PromptSound sound) override;
    void Tone(int hertz, int milliseconds) override;

    // CMainFrameInterface
    std::filesystem::path GetProgramFolder() const override;
    bool IsClosing() const override;
    void CloseApplication() override;
    COru4DocInterface* GetActiveDocument() override;
    COru4ViewInterface* GetActiveDesignView() override;
    void SetStatusValue(int x, int y, double length, int angle) override;
    void ShowZoomPercent(int percent) override;
    COru4Nav* GetNavigator() override { return m_pNavigator; }
    /// The object tree of the project bar.
    COru4Tree* GetTreeView() const { return m_pTree; }
    CSlowDrawDialogBar* GetSlowDrawBar() override { return m_slowDrawBar; }
    CCrossStitchDlgBar* CrossStitchBar() const { return m_crossStitchBar; }
    bool IsDrawToStitch() const override;
    CHoopDatabase* GetHoopDatabase() override;

    /// The barcode sheets that the barcode options page prints: one cell per design of the design lookup
    /// database, and one per selectable hoop. The number of cells printed, -1 when the barcode font was missing.
    int WriteDesignBarcodes(QPrinter& printer);
    int WriteHoopBarcodes(QPrinter& printer);
    int GetDefaultHoopId() const override;
    const CPrjDefaults* GetProjectDefaults() const override;
    std::filesystem::path GetAutosaveFolder() const override;
    int GetExportSubFormat() const override;
    void SetExportSubFormat(int subFormat) override;
    std::unique_ptr<CLongProcessDlgInterface> CreateLongProcessDlg() override;
    std::filesystem::path RunSaveAsDialog(
        bool vector, const std::filesystem::path& folder, const std::string& name) override;
    QWidget* GetMainFrame() override { return this; }
    std::string GetProductTitle() const override;
    bool IsShuttleMode() const override { return m_bShuttleMode; }
    void ShowBar(bool garment) override;
    bool IsProductMode() const override { return m_bGarmentMode; }
    bool GetStitchProcessing() const override;
    void SetStitchProcessing(bool on) override;
    bool RunCommand(int id) override;

    // Garment mode (MainFrameGarment.cpp)
    /// The garment bar, made on the first switch to garment mode; null before.
    CGarmentToolbar* GarmentBar() const { return m_garmentBar; }
    /// Called once when the garment bar is made, before it is first shown.
    void SetGarmentBarPreparer(std::function<void(CGarmentToolbar&)> prepare)
    {
        m_prepareGarmentBar = std::move(prepare);
    }
    /// Whether garment mode was switched on at some time since the start.
    bool GarmentModeUsed() const { return m_bGarmentModeUsed; }

    /// The "Toolbars" menu that a right click on the bars opens.
    QMenu* createPopupMenu() override;

signals:
    /// The buttons of a tool bar were replaced.
    void toolBarButtonsChanged(QToolBar* bar);
    /// The bars switched to garment mode or back.
    void garmentModeChanged(bool garment);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateControlBars();
    void CreateAlphabetEditorBar();
    void CreateSymbolViewBar();
    QToolBar* AddToolBar(int id, const QString& title, Qt::ToolBarArea area, std::initializer_list<int> commands);
    CSizingTabCtrlBar* AddTabbedBar(int id, const QString& title, Qt::DockWidgetArea area);
    void ConnectCommands();
    /// The File/Machine commands and the controller's answers.
    void ConnectMachineCommands();
    void UpdateMachineCommands();
    void ConnectBarToggle(int command, QWidget* bar);
    void UpdateBarChecks();
    void InitAccelerators();
    void RestoreBarLayout();
    /// The bars' layout as the frame closes: the general bar state unless garment mode was used, then the tool
    /// bars' states.
    void SaveBarLayout();
    /// The tool bars' buttons and the tabbed bars' pages; nothing in garment mode.
    void SaveToolBarStates();
    /// The bars that garment mode puts away, in the order they are hidden.
    std::vector<QWidget*> EditingBars() const;
    void CreateGarmentBar();
    void LoadToolBarButtons(std::string_view prefix);
    void SaveToolBarButtons(const QToolBar* bar, std::string_view prefix);
    void RestorePlacement();
    void SavePlacement();
    void OnTimer();
    void ShowAbout();
    /// Help Topics: the first help page in the desktop's browser, or a message that the help is not installed.
    void ShowHelpTopics();
    int LayoutStamp() const;
    // Spoken commands (MainFrameVoice.cpp)
    void AcknowledgePhrase();
    /// Runs a command a phrase asked for, or says in the status bar that the program does not offer it here.
    void RunSpokenCommand(int id, const SpokenPhrase& phrase);
    void OnSpokenEditing(COru4Doc& document, const SpokenPhrase& phrase);
    void OnSpokenSheetCommand(COru4PropertySheet& sheet, int value);
    void OnSpokenColorPageCommand(int value);
    void OnSpokenNumber(COru4Doc& document, const SpokenPhrase& phrase);
    /// Switches the grammar's rules for property sheets and colour pages as the active window changes.
    void UpdateVoiceRules();

    COru4App& m_app;
    std::unique_ptr<WindowPrompts> m_prompts;
    std::unique_ptr<CWindowDiskOptions> m_diskOptions;
    std::unique_ptr<CDigitizingTablet> m_tablet;
    CAcceleratorManager m_accelerators;
    CommandActions* m_actions = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_toolbarsMenu = nullptr;
    QToolBar* m_pCustomizedToolBar = nullptr;
    QToolBar* m_pClickedToolBar = nullptr;
    CDynamicStatusBar* m_zoomBar = nullptr;
    CPaletteDialogBar* m_paletteBar = nullptr;
    CDynamicScaleBar* m_scaleBar = nullptr;
    CCrossStitchDlgBar* m_crossStitchBar = nullptr;
    /// The panes of the status bar, owned by it, from the left.
    std::array<QLabel*, 2> m_messagePanes{};
    CSlowDrawDialogBar* m_slowDrawBar = nullptr;
    CDynamicMainBar* m_contextBar = nullptr;
    CDynamicInputBar* m_inputBar = nullptr;
    COru4Nav* m_pNavigator = nullptr;
    COru4Tree* m_pTree = nullptr;
    QDockWidget* m_alphabetBar = nullptr;
    CAlphEditView* m_alphabetEditor = nullptr;
    QDockWidget* m_symbolBar = nullptr;
    CSymbolViewer* m_symbolViewer = nullptr;
    bool m_bAlphabetEditorShown = false;
    QComboBox* m_fabricStyleBox = nullptr;
    /// The styles of the box's entries after the first, in its order.
    std::vector<std::unique_ptr<CFabricStyle>> m_fabricStyleList;
    std::map<int, QToolBar*> m_toolBars;
    std::map<int, CSizingTabCtrlBar*> m_dockBars;
    std::vector<std::pair<QAction*, QWidget*>> m_barToggles;
    FrameCountdowns m_countdowns;
    CTavorOSLink m_link{ControllerPlace::ForCurrentUser({})};
    CControllerConversation m_controller{&m_link};
    int m_nTimerId = 0;
    int m_nIdleState = 0;
    bool m_bShuttleMode = true;
    bool m_bKeyEventFlag = false;
    bool m_bResetToolBars = false;
    bool m_bVoiceAsleep = false;
    CGarmentToolbar* m_garmentBar = nullptr;
    std::function<void(CGarmentToolbar&)> m_prepareGarmentBar;
    /// The editing bars that were shown when garment mode began; leaving it shows them again.
    std::vector<QPointer<QWidget>> m_barsPutAway;
    bool m_bGarmentMode = false;
    bool m_bGarmentModeUsed = false;
};

} // namespace corvantia
