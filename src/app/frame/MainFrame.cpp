/*
 * Builds the main window and stands in for the host, the prompts and the frame interface that the
 * rest of the program calls, passing most of those calls on to the application or to its prompt
 * object. The constructor registers these roles first, then creates the actions, the menus, the
 * bars and the command handlers, in that order, because each stage uses what the one before has
 * made. CommandsConnected and ShowAtStart finish the set-up with the shortcuts and the stored
 * layout. Afterwards the active design window drives the bars through NotifyBarsOfDocument, and
 * one timer drives drawing, the tablet, the machine controller and auto-save. closeEvent stores
 * the layout and may still refuse to close.
 */
#include "app/frame/MainFrame.h"
#include "app/dialogs/AlphabetConvertDlg.h"
#include "app/dialogs/AlphabetToolsDlg.h"
#include "app/dialogs/BatchFileConverter.h"

#include "app/bars/ClippedBarHost.h"
#include "app/bars/CrossStitchDlgBar.h"
#include "app/bars/DynamicInputBar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/bars/DynamicScaleBar.h"
#include "app/bars/DynamicStatusBar.h"
#include "app/bars/SizingTabCtrlBar.h"
#include "app/bars/SlowDrawDialogBar.h"
#include "app/bars/ToolBarCustomizeDlg.h"
#include "app/dialogs/AlphabetConvertDlg.h"
#include "app/dialogs/DiskOptionsDlg.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/OruShadowDlg.h"
#include "app/dialogs/StyleFileConverterDlg.h"
#include "app/dialogs/VectorOptionsDlgs.h"
#include "app/dialogs/WdFileConverterDlg.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MachineCommands.h"
#include "app/frame/ToolBarButtons.h"
#include "app/panels/PaletteDialogBar.h"
#include "app/panels/options/OptionSheet.h"
#include "app/panels/stitches/Oru4Stitches.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/panels/tree/Oru4TreeFrame.h"
#include "app/shell/Application.h"
#include "app/shell/Autosave.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/DesignLookup.h"
#include "app/shell/DigitizingTablet.h"
#include "app/shell/RecentFiles.h"
#include "app/shell/SewingMachineSend.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/SplashWnd.h"
#include "app/ui/AcceleratorEditor.h"
#include "app/ui/LongProcessDlg.h"
#include "app/ui/MenuDecoration.h"
#include "app/ui/VirtualKeys.h"
#include "app/ui/WindowPrompts.h"
#include "app/view/Oru4Nav.h"
#include "app/view/Oru4View.h"
#include "app/view/print/BarcodeSheets.h"
#include "document/Oru4Doc.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

namespace corvantia {

namespace {

using enum CommandId;

/// The help pages ship in this folder of the program's data.
constexpr const char* kHelpFolder = "help";
constexpr const char* kHelpFirstPage = "index.html";
/// The setting that offers the picture converter on the Tools menu.
constexpr const char* kWdConverterEntry = "WdConverter";

// The command lists hold plain numbers rather than CommandId values, so that a 0 can stand between
// two commands as a group break.
constexpr int Id(CommandId id)
{
    return static_cast<int>(id);
}

/// The size of the bars' pictures in pixels, the size the input bar draws its own at.
constexpr int kToolBarIconSize = 16;

// Control numbers of the bars, by which their layouts are stored.
constexpr int kStandardBarId = CMainFrame::kStandardBarId;
// These numbers must differ from each other and stay the same: they key the bar maps and enter the
// object names and profile keys, such as "TB143" for the view bar. A changed number loses what was
// stored for that bar.
constexpr int kViewBarId = 143;
constexpr int kObjectBarId = 145;
constexpr int kZoomBarId = 1059;
constexpr int kScaleBarId = 1058;
constexpr int kContextBarId = 1057;
constexpr int kInputBarId = 1056;
constexpr int kSlowRedrawBarId = 995;
constexpr int kPaletteBarId = 1075;
constexpr int kProjectBarId = 101;
constexpr int kStitchesBarId = 102;

// The window's placement is stored under these five keys. RestorePlacement uses them as a set and
// ignores them all when one is missing.
constexpr std::string_view kStatus = "Status";
constexpr std::string_view kTop = "Top";
constexpr std::string_view kLeft = "Left";
constexpr std::string_view kBottom = "Bottom";
constexpr std::string_view kRight = "Right";
// This key holds the layout stamp that decides whether the stored bar layout is read at all.
constexpr std::string_view kToolBarVersion = "TBVersion";
constexpr std::string_view kBarState = "General";
/// The key of a tool bar's buttons is this prefix and the bar's control number.
constexpr std::string_view kToolBarButtonsKey = "TB";
constexpr std::string_view kAutosaveEnable = "AutosaveEnable";
/// The hints that make a design's views show their values again in new display units.
constexpr int kUnitsChangedHint = 45018;
constexpr int kDisplayValuesHint = 45611;
// This is the default handed to the profile for a placement entry, so reading it back means that
// nothing was stored.
constexpr int kNoValue = -1;
// At one tick every 500 ms, a slice of 40 ms lets the pump use about 8 percent of the time and
// leaves the rest to input.
constexpr int kDrawSliceMs = 40;
// Any idle state other than 0 tells OnTimer that another event loop is running and that the timer
// has to ask for the redraw itself.
constexpr int kModalIdle = 1;
constexpr int kMenuIdle = 2;
// These are stored in the profile as the window's state; SavePlacement writes 1 for a window that
// is neither maximised nor minimised.
constexpr int kShowMaximized = 3;
constexpr int kShowMinimized = 2;

// The commands of the standard bar and the view bar, in their button order.
/// The view bar: zooming and scrolling, what the view shows, and the editing modes.
const std::initializer_list<int> kViewButtons = {Id(ViewGraphicalZoomIn), Id(ViewZoomIn), Id(ViewZoomOut),
    Id(ViewActualSize), Id(ViewFitWindow), Id(ViewFitSelection), Id(ViewCenterSelection), Id(ViewZoomPrevious), 0,
    Id(ViewRuler), Id(ViewDisplayHoop), Id(ViewDesignOrigin), Id(ViewShowGrid), 0, Id(ViewShowIn3D), Id(ToggleStitches),
    Id(ToggleConnectors), Id(ToggleExpandedPoints), 0, Id(WireframeEditing), Id(ExpandedEditing)};
const std::initializer_list<int> kStandardButtons = {Id(FileNew), Id(FileOpen), Id(FileSave), Id(DesignNotes), 0,
    Id(EditCut), Id(EditCopy), Id(EditPaste), Id(EditUndo), Id(EditRedo), 0, Id(FilePrint), Id(HelpTopics)};

} // namespace

// The member objects for prompts and disk options are made in the initialiser list, since the body
// registers them at once. What is registered here is taken back by the destructor.
CMainFrame::CMainFrame(COru4App& app)
    : m_app(app), m_prompts(std::make_unique<WindowPrompts>(this)),
      m_diskOptions(std::make_unique<CWindowDiskOptions>(this))
{
    // The registration comes before any other work because the steps below already look up texts,
    // and dialogs they open find their prompts through these globals.
    SetMainFrameInterface(this);
    SetCurrentHost(this);
    SetCurrentPrompts(this);
    SetCurrentDiskOptions(m_diskOptions.get());
    // An import that finds edited outlines of objects the open design holds asks whether to merge them.
    COru4Doc::SetOutlineMergeQuestion([this] {
        // The choice starts as adding to a new design, so the answer is yes only when the dialog
        // changes it to merging.
        int choice = CVectorWarnDlg::kAddToNewDesign;
        ShowVectorWarning(choice);
        return choice == CVectorWarnDlg::kMergeModifiedOutlines;
    });
    setObjectName("MainFrame");
    setWindowTitle(QString::fromStdString(LookupText(IDS_WINDOW_TITLE)));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Small pictures let the standard, view and object bars share one row on a screen 1280 pixels wide.
    setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));

    // The design area has to exist before the bars are built: CreateControlBars and
    // ConnectCommands capture it in their handlers and connect to its signals.
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName("DesignArea");
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_mdiArea);

    m_actions = new CommandActions(this);
    // ConnectCommands comes last because ConnectBarToggle needs the finished bars; a bar that is
    // still null would have its command disabled.
    CreateMenus();
    CreateControlBars();
    ConnectCommands();

    SettingsProfile& profile = Profile();
    // The first start writes the default into the profile, so that the setting exists from then
    // on; a value the user has chosen, even 0, is left alone.
    if (!profile.HasKey(ProfileSection::kOptions, kAutosaveEnable))
        profile.WriteInt(ProfileSection::kOptions, kAutosaveEnable, 1);
    // Creating the tablet can open a warning box, so it waits until the event loop runs instead of
    // blocking the constructor.
    if (profile.GetInt(ProfileSection::kDigitizingTablet, "Present", 0) != 0)
        QTimer::singleShot(0, this, [this] { CreateTablet(); });
    // Once the program is no longer active, the timer stops forcing redraws for a menu or dialog
    // noted earlier; the next tick sets the state again if one is still open.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_nIdleState = 0;
    });
    // Spoken commands for property sheets are listened for while a sheet is the active window; which window that
    // is, is known once the change of focus has settled.
    const auto updateVoiceRules = [this] { QTimer::singleShot(0, this, [this] { UpdateVoiceRules(); }); };
    connect(qApp, &QApplication::focusChanged, this, updateVoiceRules);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, updateVoiceRules);
    m_nTimerId = startTimer(FrameCountdowns::kTickMs);
    // startTimer gives 0 when no timer can be had. The quit is queued because calling it directly
    // has no effect before the event loop has started.
    if (!m_nTimerId)
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
}

// The globals set by the constructor and by CreateControlBars are cleared so that none points to a
// destroyed window. The host alone is not cleared but handed back to the application's own host,
// so code that runs later still finds settings and units.
CMainFrame::~CMainFrame()
{
    CCrossStitchWalk::SetTool(nullptr);
    COru4Doc::SetOutlineMergeQuestion(nullptr);
    SetCurrentDiskOptions(nullptr);
    SetCurrentPrompts(nullptr);
    SetCurrentHost(&m_app.AppHost());
    SetMainFrameInterface(nullptr);
}

// Menus and tool bars are filled from the same action objects, so a command's check mark, text and
// enabled state are the same wherever it appears. A 0 in a list separates groups.
void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    m_actions->Fill(file,
        {Id(FileNew), Id(FileOpen), Id(OpenFromDesignDatabase), Id(InsertCustomFile), Id(FileClose), 0, Id(FileSave),
            Id(FileSaveAs), Id(AddToDesignDatabase), Id(SaveAppliqueOutlines), Id(SaveGarmentJpegs), 0, Id(FileImport),
            Id(FileExport), 0, Id(SelectScanner), Id(ScanImage), 0, Id(FilePrint), Id(FilePrintPreview),
            Id(FilePrintSetup), 0});
    QMenu* machine = file->addMenu(tr("&Machine"));
    m_actions->Fill(machine,
        {Id(MachineLoadDesign), Id(MachineLoadTemplate), 0, Id(MachineQueueCurrent), Id(MachineQueueAll),
            Id(MachineQueueSelection)});
    // The state of the machine commands is brought up to date each time the menu is about to open,
    // rather than whenever something changes.
    connect(machine, &QMenu::aboutToShow, this, &CMainFrame::UpdateMachineCommands);
    m_actions->Fill(file, {Id(SewingMachineManager), 0});
    // The submenu must be stored before RefreshRecentFiles runs at the end of this block, since
    // that method returns at once without it.
    m_recentMenu = file->addMenu(tr("Recent &Files"));
    file->addSeparator();
    file->addAction(m_actions->Action(AppExit));
    RefreshRecentFiles();

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    m_actions->Fill(edit,
        {Id(EditUndo), Id(EditRedo), 0, Id(EditCut), Id(EditCopy), Id(EditPaste), Id(EditDelete), 0, Id(EditSelectAll),
            Id(CustomSelect), Id(EditFind), Id(EditProperties), Id(ProjectProperties), Id(UserStyles), Id(FabricStyles),
            Id(StepAndRepeat), 0, Id(SaveCustomShape), Id(RenameCustomShape), 0, Id(NextElement), Id(PreviousElement),
            0, Id(EditGroup), Id(EditUngroup)});

    connect(edit, &QMenu::aboutToShow, this, &CMainFrame::UpdateFabricStyleCommands);

    QMenu* insert = menuBar()->addMenu(tr("&Insert"));
    m_actions->Fill(insert,
        {Id(EditMode), Id(InputMode), 0, Id(InsertWalk), Id(InsertWalkBean), Id(InsertWalkDecorative),
            Id(InsertWalkJump), Id(InsertColumn1), Id(InsertColumn2), Id(InsertSinglelineCentre),
            Id(InsertSinglelineLeft), Id(InsertSinglelineRight), Id(InsertComplexFill), Id(InsertSimpleFill),
            Id(InsertUnaFill), Id(InsertApplique), Id(InsertCrossStitch), Id(InsertManual), Id(InsertBore),
            Id(InsertLettering), 0, Id(InsertHole), Id(InsertSplit), Id(InsertIsland), 0, Id(InsertVectorFill),
            Id(InsertVectorLine), Id(InsertApplicationArea), 0, Id(ShapeCircle), Id(ShapeEllipse), Id(ShapeSquare),
            Id(ShapeRectangle), Id(ShapeStar), 0, Id(NewDesign), 0, Id(BezierDigitizing), Id(OruDigitizing),
            Id(FreeformDigitizing), Id(EdgeSnapDigitizing)});

    QMenu* object = menuBar()->addMenu(tr("&Object"));
    m_actions->Fill(object,
        {Id(ChangeElementType), Id(SplitElement), Id(ToggleRotation), Id(TransformOutline), Id(CreateShadow),
            Id(ConvertToCrossStitch), 0, Id(SatinStitch), Id(ZigzagStitch), Id(EStitch), Id(FillStitch), 0,
            Id(StandardFill), Id(SatinFill), Id(FillHole), Id(FillSplit), Id(FillTiled), 0, Id(NormalDirection),
            Id(CurvedDirection), Id(ModifyEndPoints), Id(ClearDirectionLines), Id(NormalSplice), Id(CurvedSplice),
            Id(ClearSpliceLines), Id(AutoComputeDirectionLines), Id(AutoComputeSpliceLines), Id(InsertEntryExit),
            Id(ClosestEntryExit), 0, Id(WireframeEditing), Id(ExpandedEditing)});

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QMenu* toolbars = view->addMenu(tr("&Toolbars"));
    // The submenu is kept because createPopupMenu offers the same entries on a right click.
    m_toolbarsMenu = toolbars;
    // The check marks are refreshed for the outer menu too, because the status bar and the docked
    // bars have their entries outside the Toolbars submenu.
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateBarChecks);
    connect(toolbars, &QMenu::aboutToShow, this, &CMainFrame::UpdateBarChecks);
    connect(toolbars, &QMenu::aboutToShow, this, &CMainFrame::UpdateFabricStyleCommands);
    m_actions->Fill(toolbars,
        {Id(ViewStandardBar), Id(ViewViewBar), Id(ViewObjectBar), Id(ViewInputBar), Id(ViewMiniPaletteBar),
            Id(ViewSlowRedrawBar), Id(ViewScaleBar), Id(ViewZoomBar), Id(ViewPropertyBar), Id(ViewFabricStyleBar)});
    QMenu* projectViews = view->addMenu(tr("&Project Views"));
    m_actions->Fill(projectViews, {Id(ViewProjectBar), Id(ViewStitchesBar), Id(ShowSymbolView)});
    m_actions->Fill(view,
        {Id(ViewStatusBar), Id(ViewGridRuler), 0, Id(ViewShowGrid), Id(ViewDesignOrigin), Id(ViewSnapToGrid),
            Id(PlaceOriginHere), 0, Id(ViewZoomIn), Id(ViewZoomOut), Id(ViewActualSize), Id(ViewFitWindow),
            Id(ViewZoomPrevious), Id(ViewGraphicalZoomIn), Id(ViewFitSelection), Id(ViewCenterSelection),
            Id(ViewRedraw), Id(ViewRedrawSpeed), Id(ViewRuler), 0, Id(ToggleStitches), Id(ToggleConnectors),
            Id(ToggleExpandedPoints), Id(HideVectors), Id(ShowVectors), Id(ViewShowIn3D), Id(ViewDisplayHoop), 0,
            Id(InsertGarmentView)});

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    m_actions->Fill(tools,
        {Id(ToolsOptions), Id(ToolsAccelerators), Id(ToolsConvertAlphabets), Id(ToolsRestoreAlphabets),
            Id(ToolsAlphabetEditor), Id(ToolsStyleConverter), Id(ToolsWdConverter), Id(ToolsBatchConverter),
            Id(ToolsIconUpdate), Id(DesignFilter), Id(GenerateTemplate), Id(CostFactors), Id(BusinessAssistant),
            Id(ToolsSystemInfo), 0, Id(FactoryDefaults), 0, Id(CreateDecorativeStitch), Id(EditDecorativeStitches),
            Id(CreatePatternFill), Id(EditPatternFills)});
    // The picture converter is offered only where the settings ask for it.
    m_actions->Action(CommandId::ToolsWdConverter)
        ->setVisible(Profile().GetInt(ProfileSection::kSettings, kWdConverterEntry, 0) != 0);
    QMenu* filter = tools->addMenu(tr("&Filter"));
    m_actions->Fill(filter, {Id(ProximityPlot), Id(ProximityFilter)});

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    m_actions->Fill(
        window, {Id(WindowNew), Id(WindowCascade), Id(WindowTileHorizontal), 0, Id(WindowClose), Id(WindowCloseAll)});

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    m_actions->Fill(help, {Id(HelpTopics), 0, Id(AppAbout)});
    m_actions->Action(AppAbout)->setProperty(kMenuTextProperty, AboutText());
    m_actions->Action(AppAbout)->setText(AboutText());
}

// The object name is what saveState and restoreState of the main window use to recognise a bar, so
// it is built from the fixed number and not from the translated title. The map entry makes the bar
// known to ToolBar and to the code that stores its buttons.
QToolBar* CMainFrame::AddToolBar(
    int id, const QString& title, Qt::ToolBarArea area, std::initializer_list<int> commands)
{
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(QString("TB%1").arg(id));
    m_actions->Fill(bar, commands);
    addToolBar(area, bar);
    m_toolBars[id] = bar;
    return bar;
}

namespace {

/// The pictures of the tabbed bars' pages, by the image indexes the pages name; the places between those that
/// the pages use hold no picture.
enum TabImage { kProjectTabImage = 0, kNavigatorTabImage = 1, kStitchesTabImage = 4 };

std::vector<QIcon> TabImages()
{
    // The list has five places for the indexes 0 to 4. Places 2 and 3 keep null icons, which lets
    // the enum values serve directly as indexes.
    std::vector<QIcon> images(kStitchesTabImage + 1);
    images[kProjectTabImage] = CommandIcon("corvantia:tab-project");
    images[kNavigatorTabImage] = CommandIcon("corvantia:tab-navigator");
    images[kStitchesTabImage] = CommandIcon("corvantia:tab-stitches");
    return images;
}

} // namespace

// The dock is entered in the map here, so ids passed to DockBar give null until this has run for
// them.
CSizingTabCtrlBar* CMainFrame::AddTabbedBar(int id, const QString& title, Qt::DockWidgetArea area)
{
    auto* bar = new CSizingTabCtrlBar(title, id, this);
    bar->SetImages(TabImages());
    addDockWidget(area, bar);
    m_dockBars[id] = bar;
    return bar;
}

// The order of the calls decides where the bars stand, since bars added to the same area line up
// one after the other. The handlers given to panels look up the active window each time they run,
// so they go on working as design windows come and go.
void CMainFrame::CreateControlBars()
{
    statusBar()->setObjectName("StatusBar");
    for (std::size_t pane = 0; pane < m_messagePanes.size(); ++pane) {
        m_messagePanes[pane] = new QLabel(statusBar());
        m_messagePanes[pane]->setObjectName(QStringLiteral("MessagePane%1").arg(pane));
        // The last pane gets the stretch factor 1 and the others 0, so the last one takes up the
        // width left over.
        statusBar()->addWidget(m_messagePanes[pane], pane + 1 == m_messagePanes.size() ? 1 : 0);
    }
    const auto lookup = [this](int id) { return m_actions->Action(id); };
    CSizingTabCtrlBar* projectBar = AddTabbedBar(kProjectBarId, tr("Project"), Qt::RightDockWidgetArea);
    auto* treeFrame = new COru4TreeFrame(lookup);
    projectBar->AddPage(tr("Project"), kProjectTabImage, treeFrame);
    // ConnectCommands later connects window titles to this tree, so the pointer must be set by
    // then.
    m_pTree = treeFrame->Tree();
    auto* projectStitches = new COru4Stitches();
    projectStitches->SetCommandLookup(lookup);
    projectBar->AddPage(tr("Stitches"), kStitchesTabImage, projectStitches);
    m_pNavigator = new COru4Nav;
    projectBar->AddPage(tr(COru4Nav::kTitle), kNavigatorTabImage, m_pNavigator);
    // The navigator moves and zooms the active design view.
    const auto activeView = [this] {
        // qobject_cast passes null through, so with no design window, or with a window of another
        // kind, the result is null and the callers below do nothing.
        auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
        return frame ? frame->View() : nullptr;
    };
    // The tree picks points in the active view of the document it shows, which keeps and draws them.
    const auto viewOf = [activeView](COru4Doc& document) -> COru4View* {
        COru4View* view = activeView();
        // When the tree shows a document other than the one in the active view, null is returned
        // and no points are picked in the wrong view.
        return view && view->GetDocument() == &document ? view : nullptr;
    };
    treeFrame->Tree()->SetPointSelection(
        [viewOf](COru4Doc& document) -> std::vector<DigitizePoint*>* {
            COru4View* view = viewOf(document);
            // The tree gets a pointer to the view's own list, not a copy, so what it changes there
            // is what the view draws. The pointer must not outlive the view.
            return view ? &view->SelectedPoints() : nullptr;
        },
        [viewOf](COru4Doc& document) {
            if (COru4View* view = viewOf(document))
                view->viewport()->update();
        });
    m_pNavigator->SetViewMovers(
        [activeView](const CPoint2D& point) {
            if (COru4View* view = activeView())
                view->CentreOn(point);
        },
        [activeView](const CRect2D& rect) {
            if (COru4View* view = activeView())
                view->ZoomToRect(rect);
        });
    // This is a second stitch list, separate from the one on the project bar's page, because a
    // widget can have only one parent.
    auto* stitches = new COru4Stitches();
    stitches->SetCommandLookup(lookup);
    // A stitch list repaints the document's first design view while that view draws up to the chosen stitch.
    const auto repaintFirstView = [this](COru4Doc& document) {
        // The search ends at the first window that shows the document, so further windows on the
        // same document are not redrawn.
        for (QMdiSubWindow* window : m_mdiArea->subWindowList())
            if (auto* frame = qobject_cast<CChildFrame*>(window);
                frame && frame->View() && frame->View()->GetDocument() == &document) {
                frame->View()->Redraw();
                return;
            }
    };
    // The three stitch lists share one repaint function: the project bar's, the stitches bar's and
    // the one inside the tree frame.
    for (COru4Stitches* list : {projectStitches, stitches, treeFrame->Stitches()})
        list->SetViewRepaint(repaintFirstView);
    AddTabbedBar(kStitchesBarId, tr("Stitches"), Qt::RightDockWidgetArea)
        ->AddPage(tr("Stitches"), kStitchesTabImage, stitches);
    // A bar that comes into view shows the active design.
    for (const int id : {kProjectBarId, kStitchesBarId})
        connect(DockBar(id), &QDockWidget::visibilityChanged, this, [this, id](bool visible) {
            if (visible)
                if (COru4DocInterface* document = GetActiveDocument())
                    DockBar(id)->BroadcastMessage(false, document);
        });

    AddToolBar(kStandardBarId, tr("Standard"), Qt::TopToolBarArea, kStandardButtons);
    AddToolBar(kViewBarId, tr("View"), Qt::TopToolBarArea, kViewButtons);
    AddToolBar(kObjectBarId, tr("Object"), Qt::TopToolBarArea,
        {Id(EditSelectAll), 0, Id(EditGroup), Id(EditUngroup), Id(PreviousElement), Id(NextElement), 0,
            Id(SplitElement), 0, Id(GraphicToEmbroidery), Id(ConvertVectorEmbroidery)});

    // The break starts a second row in the top area, so the property bar does not share a row with
    // the command bars above.
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* contextBar = AddToolBar(kContextBarId, tr("Property Bar"), Qt::TopToolBarArea, {});
    // The property bar runs as long as the selection's groups need; on a narrow screen its end is cut off rather
    // than the window growing past the screen's edge.
    auto* contextHost = new CClippedBarHost(contextBar);
    m_contextBar = new CDynamicMainBar(*m_actions, contextHost);
    m_contextBar->Create();
    // Both pointers are null at the start because no design is open yet.
    m_contextBar->SetPropertyManager(nullptr, nullptr);
    contextHost->Hold(m_contextBar);
    contextBar->addWidget(contextHost);

    QToolBar* inputBar = AddToolBar(kInputBarId, tr("Input"), Qt::LeftToolBarArea, {});
    m_inputBar = new CDynamicInputBar(*m_actions, inputBar);
    m_inputBar->Create();
    m_inputBar->SetPropertyManager(nullptr, nullptr);
    inputBar->addWidget(m_inputBar);
    // Docked along the top or bottom the bar shows its horizontal page, once the frame has laid itself out.
    connect(inputBar, &QToolBar::orientationChanged, m_inputBar, [this](Qt::Orientation orientation) {
        QMetaObject::invokeMethod(
            m_inputBar, [this, orientation] { m_inputBar->SetVertical(orientation == Qt::Vertical); },
            Qt::QueuedConnection);
    });

    // The mini-palette stands below the input bar, which leaves the top row to the command bars.
    QToolBar* paletteBar = AddToolBar(kPaletteBarId, tr("Mini-Palette"), Qt::LeftToolBarArea, {});
    m_paletteBar = new CPaletteDialogBar(paletteBar);
    // The palette puts itself into the tool bar, unlike the other panels here, which are added
    // with addWidget.
    m_paletteBar->DockInto(*paletteBar);

    QToolBar* zoomBar = AddToolBar(kZoomBarId, tr("Zoom"), Qt::BottomToolBarArea, {});
    // The zoom bar is limited to the top and bottom areas, so it cannot be dragged to the sides.
    zoomBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_zoomBar = new CDynamicStatusBar(Units(), zoomBar);
    m_zoomBar->Create();
    zoomBar->addWidget(m_zoomBar);
    QToolBar* scaleBar = AddToolBar(kScaleBarId, tr("Scale"), Qt::BottomToolBarArea, {});
    m_scaleBar = new CDynamicScaleBar(scaleBar);
    m_scaleBar->Create();
    scaleBar->addWidget(m_scaleBar);
    QToolBar* slowRedrawBar = AddToolBar(kSlowRedrawBarId, tr("Slow Redraw"), Qt::BottomToolBarArea, {});
    m_slowDrawBar = new CSlowDrawDialogBar(*m_actions, slowRedrawBar);
    m_slowDrawBar->LayoutControls(true);
    slowRedrawBar->addWidget(m_slowDrawBar);
    // The context bar holds the cross-stitch bar; the active design view gets the focus back from it.
    m_crossStitchBar = m_contextBar->GetCrossStitchBar();
    m_crossStitchBar->SetView([this]() -> QWidget* {
        auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
        return frame ? frame->View() : nullptr;
    });
    // The walk holds a plain pointer to the bar for the whole program, which is why the destructor
    // sets it back to null.
    CCrossStitchWalk::SetTool(m_crossStitchBar);
    CreateAlphabetEditorBar();
    CreateFabricStyleBar();
    CreateSymbolViewBar();
    // The status bar starts hidden and its View command shows it. Prompt texts are still seen
    // meanwhile, as ShowStatusText also sends them to the scale bar.
    statusBar()->hide();
}

// Ties a checkable command to the visibility of a bar. An unknown command is ignored, and a
// command whose bar is null is disabled so that it cannot be chosen. The pair is remembered for
// UpdateBarChecks.
void CMainFrame::ConnectBarToggle(int command, QWidget* bar)
{
    QAction* action = m_actions->Action(command);
    if (!action)
        return;
    if (!bar) {
        action->setEnabled(false);
        return;
    }
    // The signal triggered comes from the user's choice and not from setChecked, so correcting the
    // check mark does not show or hide the bar again.
    connect(action, &QAction::triggered, bar, [bar](bool on) { bar->setVisible(on); });
    // A tool bar closed or shown otherwise (its own menu, a restored layout) keeps its command's check mark true.
    if (auto* toolBar = qobject_cast<QToolBar*>(bar))
        connect(toolBar, &QToolBar::visibilityChanged, action, [action, toolBar] {
            if (!toolBar->window()->isMinimized())
                action->setChecked(!toolBar->isHidden());
        });
    // Docked bars and the status bar have no signal connected here, so their check marks depend on
    // this list and on UpdateBarChecks.
    m_barToggles.emplace_back(action, bar);
}

// Called when a menu with these commands is about to show and after the stored layout is restored.
void CMainFrame::UpdateBarChecks()
{
    // A bar counts as shown when it is not hidden, also while the window itself is minimised.
    for (const auto& [action, bar] : m_barToggles)
        action->setChecked(!bar->isHidden());
}

// The bars must exist already, because their pointers are looked up here once and kept in the
// connections.
void CMainFrame::ConnectCommands()
{
    m_actions->OnTriggered(FileOpen, [this] { m_app.OnOpenDesign(); });
    m_actions->OnTriggered(OpenFromDesignDatabase, [this] { m_app.OnOpenFromDesignDatabase(); });
    m_actions->OnTriggered(InsertCustomFile, [this] { m_app.OnInsertCustomFile(); });
    // Leaving goes through close, so closeEvent gets its chance to save the designs or to stop.
    m_actions->OnTriggered(AppExit, [this] { close(); });
    ConnectMachineCommands();
    m_actions->OnTriggered(SewingMachineManager, [this] {
        // Without an active document, or with one whose interface is not a COru4Doc, null is
        // passed on and the callee deals with it.
        CShellDocument* active = m_app.Documents().ActiveDocument();
        SendToSewingMachine(
            active ? dynamic_cast<COru4Doc*>(active->DocumentInterface()) : nullptr, m_app.AutosaveFolder(), *this);
    });
    m_actions->OnTriggered(WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); });
    m_actions->OnTriggered(WindowTileHorizontal, [this] { m_mdiArea->tileSubWindows(); });
    m_actions->OnTriggered(WindowClose, [this] { m_mdiArea->closeActiveSubWindow(); });
    m_actions->OnTriggered(WindowCloseAll, [this] { m_mdiArea->closeAllSubWindows(); });
    m_actions->OnTriggered(AppAbout, [this] { ShowAbout(); });
    m_actions->OnTriggered(HelpTopics, [this] { ShowHelpTopics(); });
    m_actions->OnTriggered(ToolsOptions, [this] { ShowOptions(); });
    m_actions->OnTriggered(ToolsAccelerators, [this] { ShowAcceleratorEditor(); });
    m_actions->OnTriggered(ToolsConvertAlphabets, [this] {
        CAlphabetConvert dialog(this);
        dialog.exec();
    });
    m_actions->OnTriggered(ToolsRestoreAlphabets, [this] {
        CAlphabetRestore dialog(this, AlphabetToolsFolder());
        dialog.exec();
    });
    m_actions->OnTriggered(ToolsAlphabetEditor, [this] { OnAlphabetEditor(); });
    m_actions->OnTriggered(ShowSymbolView, [this] { OnShowSymbolView(); });
    m_actions->OnTriggered(ToolsStyleConverter, [this] { ShowStyleConverter(); });
    m_actions->OnTriggered(ToolsWdConverter, [this] { ShowWdConverter(); });
    m_actions->OnTriggered(ToolsBatchConverter, [this] { OnBatchConverter(); });
    m_actions->OnTriggered(ToolsIconUpdate, [this] { OnIconUpdate(); });
    m_actions->OnTriggered(ToolsSystemInfo, [this] { m_app.OnSystemInformation(); });
    m_actions->OnTriggered(FileImport, [this] { m_app.OnImportFromDisk(); });
    m_actions->OnTriggered(FileExport, [this] { m_app.OnExportToDisk(); });
    // The bar is read when the command runs, not when it is connected; createPopupMenu has set it
    // to the bar last clicked with the right button.
    m_actions->OnTriggered(ToolbarCustomize, [this] { CustomizeToolBar(m_pCustomizedToolBar); });

    ConnectBarToggle(Id(ViewStandardBar), ToolBar(kStandardBarId));
    ConnectBarToggle(Id(ViewViewBar), ToolBar(kViewBarId));
    ConnectBarToggle(Id(ViewObjectBar), ToolBar(kObjectBarId));
    ConnectBarToggle(Id(ViewSlowRedrawBar), ToolBar(kSlowRedrawBarId));
    ConnectBarToggle(Id(ViewMiniPaletteBar), ToolBar(kPaletteBarId));
    ConnectBarToggle(Id(ViewScaleBar), ToolBar(kScaleBarId));
    ConnectBarToggle(Id(ViewPropertyBar), ToolBar(kContextBarId));
    ConnectBarToggle(Id(ViewInputBar), ToolBar(kInputBarId));
    ConnectBarToggle(Id(ViewZoomBar), ToolBar(kZoomBarId));
    ConnectBarToggle(Id(ViewFabricStyleBar), ToolBar(kFabricStyleBarId));
    ConnectBarToggle(Id(ViewProjectBar), DockBar(kProjectBarId));
    ConnectBarToggle(Id(ViewStitchesBar), DockBar(kStitchesBarId));
    ConnectBarToggle(Id(ViewStatusBar), statusBar());

    auto updateWindowCommands = [this] {
        // The test is for open windows of any kind, minimised ones included, not for an active
        // one.
        const bool any = !m_mdiArea->subWindowList().isEmpty();
        for (CommandId id : {WindowCascade, WindowTileHorizontal, WindowClose, WindowCloseAll})
            m_actions->Action(id)->setEnabled(any);
    };
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, updateWindowCommands);
    // The first call sets the state for the empty start, since the signal comes only when a window
    // is activated.
    updateWindowCommands();
    // The bars follow the active design; once the last design window is gone they let go of it.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
        // A window's title names its file: after Save As the project tree names the new file too.
        if (window && m_pTree)
            connect(
                window, &QWidget::windowTitleChanged, m_pTree, &COru4Tree::RefreshProjectItem, Qt::UniqueConnection);
        // The signal also comes with null when the area loses its active window while others stay
        // open. The bars let go of the design only if none of the windows is visible, so a passing
        // loss of activation does not empty them.
        if (window)
            NotifyBarsOfDocument(GetActiveDocument(), false);
        else if (std::none_of(windows.begin(), windows.end(), [](QMdiSubWindow* open) { return open->isVisible(); }))
            NotifyBarsOfDocument(nullptr, true);
    });
}

// Bars that do not exist are left out, so the list holds no null. The palette comes last, after
// the symbol view.
std::vector<QWidget*> CMainFrame::EditingBars() const
{
    std::vector<QWidget*> bars;
    for (const int id : {kObjectBarId, kSlowRedrawBarId, kContextBarId, kInputBarId})
        if (QToolBar* bar = ToolBar(id))
            bars.push_back(bar);
    // The symbol view is the shuttle bar's.
    if (m_symbolBar)
        bars.push_back(m_symbolBar);
    if (QToolBar* bar = ToolBar(kPaletteBarId))
        bars.push_back(bar);
    return bars;
}

// An id that was never added gives null; find is used because operator[] would insert an empty
// entry and the loops over the map would then meet a null bar.
QToolBar* CMainFrame::ToolBar(int id) const
{
    const auto found = m_toolBars.find(id);
    return found == m_toolBars.end() ? nullptr : found->second;
}

// The one place that tells the bars which design they show; document may be null. The closing flag
// separates the loss of the last window from a plain change, and it also keeps the navigator from
// being given a new rectangle.
void CMainFrame::NotifyBarsOfDocument(COru4DocInterface* document, bool closing)
{
    // dynamic_cast turns null, or an interface that is not a COru4Doc, into null, so the zoom bar
    // then shows no document.
    if (m_zoomBar)
        m_zoomBar->SetPropertyManager(nullptr, dynamic_cast<COru4Doc*>(document));
    // Hidden docks are skipped to spare their work; the visibilityChanged handler in
    // CreateControlBars catches them up when they appear.
    for (const int id : {kProjectBarId, kStitchesBarId})
        if (CSizingTabCtrlBar* bar = DockBar(id); bar && bar->isVisible())
            bar->BroadcastMessage(closing, document);
    NotifyDocumentChange(dynamic_cast<COru4Doc*>(document), closing);
    if (auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow()); frame && m_pNavigator && !closing)
        m_pNavigator->SetViewRect(frame->View()->VisibleDesignRect());
}

CSizingTabCtrlBar* CMainFrame::DockBar(int id) const
{
    const auto found = m_dockBars.find(id);
    return found == m_dockBars.end() ? nullptr : found->second;
}

// To be called once the commands have their handlers and their visibility is settled: both steps
// look at which actions are visible or present, and InitAccelerators offers no shortcut for an
// invisible one.
void CMainFrame::CommandsConnected()
{
    for (QAction* entry : menuBar()->actions())
        if (QMenu* menu = entry->menu())
            HideWhenEmpty(menu);
    InitAccelerators();
}

// The order matters: entries are made from the built-in keys, the ones not offered are dropped,
// the result is kept as the defaults, and the user's file is read on top of that. Reading the file
// before SaveDefaults would make the user's own keys the state that a reset returns to.
void CMainFrame::InitAccelerators()
{
    // Commands that are not offered for shortcuts of their own.
    static constexpr int kNotOffered[] = {33413, 33412, Id(AppAbout), 46051, 46027, 33566};
    m_accelerators.Connect(this);
    const AccelTable builtIn = CurrentAcceleratorTable();
    for (const auto& [id, action] : m_actions->All()) {
        if (!action->isVisible())
            continue;
        // Each entry is created before its built-in shortcut is added. The built-in table is
        // passed along, so a command without a key there still gets an entry.
        m_accelerators.CreateEntry(id);
        m_accelerators.AddCommandAccel(id, CAcceleratorManager::CommandName(id), &builtIn, true);
    }
    for (const int id : kNotOffered)
        m_accelerators.DeleteEntry(id);
    m_accelerators.SaveDefaults();
    m_accelerators.LoadCustomAccelerators(CAcceleratorManager::DefaultFile());
    m_accelerators.CreateAcceleratorTable();
}

// Collects the shortcuts of the command table afresh on each call. Commands without a key are left
// out, so the table can be shorter than the list of commands.
AccelTable CMainFrame::CurrentAcceleratorTable() const
{
    AccelTable table;
    for (const CommandEntry& entry : CommandTable())
        if (entry.key.key != 0)
            table.push_back({entry.key.flags, entry.key.key, Id(entry.id)});
    return table;
}

// Puts a finished shortcut table onto the shared actions, which makes it work in menus and bars
// alike. The result is true on every call.
bool CMainFrame::InstallAcceleratorTable(const AccelTable& table)
{
    InstallActionShortcuts(m_actions->All(), table);
    return true;
}

// The effects are functions that the sheet calls for changed settings, and they capture this
// window. That is sound because the sheet runs modally and is gone when this method returns.
void CMainFrame::ShowOptions()
{
    OptionEffects effects;
    effects.autosaveChanged = [](bool on) {
        if (COru4App* app = COru4App::Instance())
            app->SetAutosaveEnabled(on);
    };
    effects.actualSizeZoomChanged = [this](int zoom) {
        // The actual-size zoom reaches every open design window, while changes of units and view
        // options go to the active view alone.
        for (QMdiSubWindow* window : m_mdiArea->subWindowList())
            if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->View())
                frame->View()->SetActualSizeZoom(zoom);
    };
    effects.unitsChanged = [this] {
        if (auto* view = dynamic_cast<COru4View*>(GetActiveDesignView())) {
            // The hints go through the document, so its other views are updated as well, and in
            // this order: first the change of units, then the display of values.
            view->Document().UpdateViews(kUnitsChangedHint, nullptr);
            view->Document().UpdateViews(kDisplayValuesHint, nullptr);
        }
    };
    effects.tabletChanged = [this](bool present) {
        // The old tablet has to go first even if one is still wanted, because CreateTablet returns
        // early while an object exists and would not start again.
        DeleteTablet();
        if (present)
            CreateTablet();
    };
    effects.viewOptionsChanged = [this] {
        if (auto* view = dynamic_cast<COru4View*>(GetActiveDesignView()))
            view->Redraw();
    };
    COptionSheet sheet(COptionSheet::kCaption, this, 0, std::move(effects));
    sheet.exec();
}

void CMainFrame::DeleteTablet()
{
    m_tablet.reset();
}

// Returns whether a tablet is connected. An object that failed to connect is kept, so a second
// call returns false without showing the warning again; DeleteTablet must come before a new
// attempt.
bool CMainFrame::CreateTablet()
{
    if (m_tablet)
        return m_tablet->IsConnected();
    m_tablet = std::make_unique<CDigitizingTablet>();
    if (m_tablet->IsConnected())
        return true;
    CurrentPrompts().Ask(PromptMessage{
        CDigitizingTablet::kFailedText, PromptButtons::Ok, PromptIcon::Warning, 0, CDigitizingTablet::kCaption});
    return false;
}

void CMainFrame::ShowAcceleratorEditor()
{
    // The dialog edits a copy, so cancelling leaves the shortcuts in force untouched. After
    // acceptance the copy is taken over, written to the file and only then turned into the active
    // table.
    CAcceleratorManager copy(m_accelerators);
    CAccelMapDlg dialog(&copy, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_accelerators = copy;
    m_accelerators.SaveCustomAccelerators(CAcceleratorManager::DefaultFile());
    m_accelerators.CreateAcceleratorTable();
}

void CMainFrame::ShowStyleConverter()
{
    // At most one converter is made at a time: an open one is found among the direct children and
    // brought forward. It deletes itself on closing, so no pointer to it is kept.
    auto* converter = findChild<CStyleFileConverter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!converter) {
        converter = new CStyleFileConverter(this);
        converter->setAttribute(Qt::WA_DeleteOnClose);
    }
    converter->show();
    converter->raise();
    converter->activateWindow();
}

void CMainFrame::ShowWdConverter()
{
    auto* converter = findChild<CWdFileConverter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!converter) {
        // Project defaults may be missing, in which case the converter starts with
        // default-constructed ones.
        const CPrjDefaults* defaults = GetProjectDefaults();
        converter = new CWdFileConverter(defaults ? *defaults : CPrjDefaults(), this);
        converter->setAttribute(Qt::WA_DeleteOnClose);
    }
    converter->show();
    converter->raise();
    converter->activateWindow();
}

void CMainFrame::OnBatchConverter()
{
    // A closed converter may still wait for its deletion; only a shown one is brought forward.
    for (CBatchFileConverter* open : findChildren<CBatchFileConverter*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto chooseFiles = [this](const std::string& filter, const std::string& folder) {
        CFileOpenDlg dialog(filter, false, this, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY);
        dialog.SetInitialFolder(folder);
        // A cancelled dialog gives an empty list, so the converter needs no separate sign for it.
        return dialog.Run() ? dialog.SelectedPaths() : std::vector<std::string>();
    };
    // The window is parent of the converter, so it is also destroyed with the frame if it is still
    // open then.
    auto* converter = new CBatchFileConverter(
        Profile(), [this](std::string& folder) { return m_app.BrowseForFolder(folder, std::string()); },
        std::move(chooseFiles), this);
    // A window of its own beside the designs, released when it closes.
    converter->setWindowFlag(Qt::Window);
    converter->setAttribute(Qt::WA_DeleteOnClose);
    converter->show();
}

void CMainFrame::OnIconUpdate()
{
    // As with the batch converter, a closed dialog can linger until its deferred deletion, so
    // being found is not enough and visibility decides.
    for (COruShadowDlg* open : findChildren<COruShadowDlg*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto* dialog = new COruShadowDlg(COruShadowDlg::InitialFolder(m_app.CommandLineText()), this);
    dialog->setWindowFlag(Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// With true, the present shortcuts are written to the file and the defaults come into force; with
// false, the file is read back. A call with true followed by one with false therefore sets the
// defaults aside and brings the user's keys back. The table is rebuilt either way.
void CMainFrame::ReloadAccelerators(bool saveAndReset)
{
    if (saveAndReset) {
        m_accelerators.SaveCustomAccelerators(CAcceleratorManager::DefaultFile());
        m_accelerators.ResetToDefaults();
    } else {
        m_accelerators.LoadCustomAccelerators(CAcceleratorManager::DefaultFile());
    }
    m_accelerators.CreateAcceleratorTable();
}

int CMainFrame::LayoutStamp() const
{
    // The stamp carries the language, so a layout stored under another language of the texts is not used.
    return kToolBarLayoutStamp + (static_cast<int>(QLocale().language()) & 0xFF);
}

// The window takes its size before the bars are laid out in it, and the check marks come last,
// because the restored layout decides which bars are shown.
void CMainFrame::ShowAtStart()
{
    RestorePlacement();
    RestoreBarLayout();
    UpdateBarChecks();
}

// Shows the window where it last stood. Without a complete stored placement it opens at 1200 by
// 800 and the window system picks the place.
void CMainFrame::RestorePlacement()
{
    const SettingsProfile& profile = Profile();
    const int status = profile.GetInt(ProfileSection::kFrame, kStatus, kNoValue);
    const int top = profile.GetInt(ProfileSection::kFrame, kTop, kNoValue);
    const int left = profile.GetInt(ProfileSection::kFrame, kLeft, kNoValue);
    const int bottom = profile.GetInt(ProfileSection::kFrame, kBottom, kNoValue);
    const int right = profile.GetInt(ProfileSection::kFrame, kRight, kNoValue);
    const bool stored
        = status != kNoValue && top != kNoValue && left != kNoValue && bottom != kNoValue && right != kNoValue;
    if (!stored) {
        resize(1200, 800);
        show();
        return;
    }
    // Damaged or tiny values are raised to at least 200 by 150: left 100 and right 250 would be
    // 150 wide and become 200.
    QRect rect(left, top, std::max(right - left, 200), std::max(bottom - top, 150));
    // A screen that has since been removed gives null here, and the primary screen takes its
    // place.
    QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The test is for the top left corner alone. If it lies outside the usable area the window
    // moves to that area's corner with its size unchanged; a window that merely reaches past the
    // right or bottom edge is left there.
    if (screen && !screen->availableGeometry().contains(rect.topLeft()))
        rect.moveTopLeft(screen->availableGeometry().topLeft());
    // The normal geometry is set before maximising or minimising, so the window has a place to
    // return to.
    setGeometry(rect);
    if (status == kShowMaximized)
        showMaximized();
    else if (status == kShowMinimized)
        showMinimized();
    else
        show();
}

void CMainFrame::SavePlacement()
{
    SettingsProfile& profile = Profile();
    SettingsProfile::DeferredWrites writes(profile);
    // A maximised window stores the rectangle it returns to, not the full screen. Where no such
    // rectangle is known, the present geometry is used.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const int status = isMaximized() ? kShowMaximized : (isMinimized() ? kShowMinimized : 1);
    profile.WriteInt(ProfileSection::kFrame, kStatus, status);
    profile.WriteInt(ProfileSection::kFrame, kTop, normal.top());
    profile.WriteInt(ProfileSection::kFrame, kLeft, normal.left());
    // QRect gives the last pixel inside, so 1 is added to store the edge: top 100 and height 800
    // give bottom 899, stored as 900, and RestorePlacement gets 900 less 100, which is 800 again.
    profile.WriteInt(ProfileSection::kFrame, kBottom, normal.bottom() + 1);
    profile.WriteInt(ProfileSection::kFrame, kRight, normal.right() + 1);
}

// A layout with a different stamp, or none, is ignored as a whole and the bars stay as they were
// built, except that the separate stitches bar is hidden.
void CMainFrame::RestoreBarLayout()
{
    const SettingsProfile& profile = Profile();
    if (profile.GetInt(ProfileSection::kFrame, kToolBarVersion, 0) == LayoutStamp()) {
        // The buttons come before the window state, so the bars already have their stored contents
        // when restoreState places them.
        LoadToolBarButtons(kToolBarButtonsKey);
        const std::string state = profile.GetString(ProfileSection::kFrame, kBarState, "");
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
        // Each docked bar keeps its own state beside the window's, under a prefix and its number:
        // "STC1101" for the project bar and "STC2102" for the stitches bar. SaveToolBarStates must
        // use the same keys.
        DockBar(kProjectBarId)
            ->LoadState(profile, std::string(ProfileSection::kFrame), "STC1" + std::to_string(kProjectBarId));
        DockBar(kStitchesBarId)
            ->LoadState(profile, std::string(ProfileSection::kFrame), "STC2" + std::to_string(kStitchesBarId));
    } else if (QDockWidget* stitches = DockBar(kStitchesBarId)) {
        stitches->hide();
    }
    // The alphabet editor and the fabric-style bar open only on request.
    if (m_alphabetBar)
        m_alphabetBar->hide();
    // Hiding has to follow restoreState, which would otherwise show these bars again if they were
    // open when the layout was stored.
    if (QToolBar* fabricStyles = ToolBar(kFabricStyleBarId))
        fabricStyles->hide();
}

// The two garment flags play different parts: this one tells that the mode was used at some time
// and blocks the window state, while the one in SaveToolBarStates blocks the buttons during the
// mode itself.
void CMainFrame::SaveBarLayout()
{
    SettingsProfile::DeferredWrites writes(Profile());
    // A layout that held the garment bar would come back without it at the next start.
    if (!m_bGarmentModeUsed)
        Profile().WriteString(ProfileSection::kFrame, kBarState, saveState().toBase64().toStdString());
    SaveToolBarStates();
}

void CMainFrame::SaveToolBarStates()
{
    if (m_bGarmentMode)
        return;
    SettingsProfile& profile = Profile();
    SettingsProfile::DeferredWrites writes(profile);
    // A requested reset stores 0 instead of the stamp. As long as the stamp is not 0 itself, the
    // comparison in RestoreBarLayout then fails and the next start uses the built-in layout.
    profile.WriteInt(ProfileSection::kFrame, kToolBarVersion, m_bResetToolBars ? 0 : LayoutStamp());
    // Bars without offered buttons, such as those that hold a panel, are skipped, because
    // LoadToolBarButtons would not read them either.
    for (const auto& [id, bar] : m_toolBars)
        if (!OfferedButtons(id, m_bShuttleMode).empty())
            SaveToolBarButtons(bar, kToolBarButtonsKey);
    DockBar(kProjectBarId)
        ->SaveState(profile, std::string(ProfileSection::kFrame), "STC1" + std::to_string(kProjectBarId));
    DockBar(kStitchesBarId)
        ->SaveState(profile, std::string(ProfileSection::kFrame), "STC2" + std::to_string(kStitchesBarId));
}

// A minimised window goes back to normal size first; show alone would leave it minimised. Raising
// and activating are separate steps, since one sets the stacking order and the other the focus.
void CMainFrame::BringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void CMainFrame::OnCopyData(const QString& path)
{
    m_app.OpenDocumentFile(path.toStdString());
}

// Rebuilds the submenu from the profile, so it has to be called again after the list of files
// changes. With no entries the submenu is hidden rather than shown empty.
void CMainFrame::RefreshRecentFiles()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    const std::vector<std::string> entries = RecentFiles(Profile()).Entries();
    int number = 1;
    for (const std::string& entry : entries) {
        // The ampersand stands before the number, so the first file can be opened with the key 1
        // while the menu is open.
        QAction* action = m_recentMenu->addAction(QString("&%1 %2").arg(number++).arg(QString::fromStdString(entry)));
        // The path is captured by value, because the list of entries is gone when the user picks
        // one.
        connect(action, &QAction::triggered, this, [this, entry] { m_app.OpenDocumentFile(entry); });
    }
    m_recentMenu->menuAction()->setVisible(!entries.empty());
}

// Called by Qt when it needs the window's context menu; the caller takes over the menu returned.
// contextMenuEvent leaves the clicked bar in a member for this method, and other ways in find null
// there and get the menu without the customise entry.
QMenu* CMainFrame::createPopupMenu()
{
    UpdateBarChecks();
    auto* menu = new QMenu(this);
    // A right click on a bar that can be customised offers that first.
    QToolBar* bar = m_pClickedToolBar;
    m_pClickedToolBar = nullptr;
    // The bar must be one of the window's own and must have buttons to offer; bars that hold only
    // a panel fail the second test.
    const auto customizable = std::find_if(m_toolBars.begin(), m_toolBars.end(), [this, bar](const auto& entry) {
        return entry.second == bar && !OfferedButtons(entry.first, m_bShuttleMode).empty();
    });
    if (bar && customizable != m_toolBars.end()) {
        // The choice is remembered in a second member, since the clicked bar is cleared long
        // before the user picks the command.
        m_pCustomizedToolBar = bar;
        menu->addAction(m_actions->Action(ToolbarCustomize));
        menu->addSeparator();
    }
    menu->addActions(m_toolbarsMenu->actions());
    return menu;
}

// Reads the bar back as command numbers in the order shown. Each command action carries its number
// as its data, and separators become kSeparatorButton, so the result can be given to
// SetToolBarButtons again.
std::vector<int> CMainFrame::ToolBarButtons(const QToolBar* bar) const
{
    std::vector<int> buttons;
    for (const QAction* action : bar->actions())
        buttons.push_back(action->isSeparator() ? kSeparatorButton : action->data().toInt());
    return buttons;
}

void CMainFrame::SetToolBarButtons(QToolBar* bar, const std::vector<int>& buttons)
{
    // actions gives a list of its own, so removing actions from the bar does not disturb the loop.
    for (QAction* action : bar->actions()) {
        bar->removeAction(action);
        // Separators belong to the bar; commands belong to the window.
        if (action->isSeparator() && action->parent() == bar)
            delete action;
    }
    m_actions->Fill(bar, buttons);
    // The signal comes after the bar is filled, so a listener sees the finished buttons.
    emit toolBarButtonsChanged(bar);
}

void CMainFrame::CustomizeToolBar(QToolBar* bar)
{
    const auto entry
        = std::find_if(m_toolBars.begin(), m_toolBars.end(), [bar](const auto& e) { return e.second == bar; });
    // Besides null, a bar that is not in the map is refused, because its number is needed below to
    // find the buttons on offer.
    if (!bar || entry == m_toolBars.end())
        return;
    // Buttons of commands that cannot run here stay on the bar, after the others, out of the user's way.
    std::vector<int> current;
    std::vector<int> hidden;
    // Example: a bar with A, a hidden B and C shows A and C in the dialog; after a change it holds
    // the chosen buttons followed by B. Separators always count as shown.
    for (const int id : ToolBarButtons(bar)) {
        const QAction* action = m_actions->Action(id);
        (id == kSeparatorButton || (action && action->isVisible()) ? current : hidden).push_back(id);
    }
    // The buttons offered are the commands of this program that can run here.
    std::vector<CToolBarCustomizeDlg::Button> offered;
    for (const int id : OfferedButtons(entry->first, m_bShuttleMode))
        if (QAction* action = m_actions->Action(id); action && action->isVisible())
            offered.push_back(
                {id, action->statusTip().isEmpty() ? action->iconText() : action->statusTip(), action->icon()});
    CToolBarCustomizeDlg dialog(
        bar->windowTitle(), std::move(offered), current, current,
        [this, bar, hidden](std::vector<int> buttons) {
            // The function gets its list by value and may add to it. The hidden buttons are
            // captured by value too and go back each time the dialog applies a list.
            buttons.insert(buttons.end(), hidden.begin(), hidden.end());
            SetToolBarButtons(bar, buttons);
        },
        this);
    dialog.exec();
}

// Replaces buttons only where a stored text exists and can be read; otherwise the bar keeps its
// present ones. An empty but readable list is still applied, which keeps a bar that the user has
// emptied.
void CMainFrame::LoadToolBarButtons(std::string_view prefix)
{
    const SettingsProfile& profile = Profile();
    for (const auto& [id, bar] : m_toolBars) {
        if (OfferedButtons(id, m_bShuttleMode).empty())
            continue;
        const std::optional<std::string> stored
            = profile.Find(ProfileSection::kFrame, std::string(prefix) + std::to_string(id));
        if (!stored)
            continue;
        if (const std::optional<std::vector<int>> buttons = ParseButtonsText(*stored))
            SetToolBarButtons(bar, *buttons);
    }
}

// The number of the bar is found by searching the map for its pointer; a bar that is not there is
// silently not stored.
void CMainFrame::SaveToolBarButtons(const QToolBar* bar, std::string_view prefix)
{
    for (const auto& [id, known] : m_toolBars)
        if (known == bar)
            Profile().WriteString(
                ProfileSection::kFrame, std::string(prefix) + std::to_string(id), ButtonsText(ToolBarButtons(bar)));
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    // The bar under the click, if any, for the menu that the window builds next.
    QWidget* clicked = childAt(event->pos());
    // The click usually lands on a button or a panel inside the bar, so the search climbs through
    // the parents until it meets a tool bar or runs out.
    while (clicked && !qobject_cast<QToolBar*>(clicked))
        clicked = clicked->parentWidget();
    m_pClickedToolBar = qobject_cast<QToolBar*>(clicked);
    QMainWindow::contextMenuEvent(event);
    // The pointer is cleared again here, because the base class may handle the event without
    // building a menu, and a later menu must not take this bar for its own.
    m_pClickedToolBar = nullptr;
}

// The state lives in the command's check mark alone; if the command does not exist the answer is
// no.
bool CMainFrame::IsDrawToStitch() const
{
    const QAction* toggle = m_actions->Action(CommandId::DrawToStitch);
    return toggle && toggle->isChecked();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The bars let go of the design first. The closing flag is false because the user can still
    // cancel and the windows then stay open.
    NotifyBarsOfDocument(nullptr, false);
    // The layout is stored before the question about unsaved designs, so it is kept even when the
    // user then cancels.
    if (m_app.m_bSaveWindowPlacement) {
        SavePlacement();
        SaveBarLayout();
    }
    if (!m_app.Documents().SaveAllModified()) {
        // CloseApplication may have set this flag; after a refusal it must be cleared, or OnTimer
        // would go on skipping the tablet, the controller and auto-save.
        m_app.m_bClosing = false;
        event->ignore();
        return;
    }
    if (m_slowDrawBar)
        m_slowDrawBar->SaveSettings(CurrentHost().Profile());
    event->accept();
}

// Other timers of the window also arrive here, so the id is compared; the base class gets the
// event in every case.
void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId)
        OnTimer();
    QMainWindow::timerEvent(event);
}

// Runs every 500 ms. Drawing comes first and goes on even while the program is closing; the rest
// stops then.
void CMainFrame::OnTimer()
{
    // A dialog or an open menu runs a loop of its own, which keeps the usual idle work from running.
    if (QApplication::activePopupWidget())
        m_nIdleState = kMenuIdle;
    else if (QApplication::activeModalWidget())
        m_nIdleState = kModalIdle;
    if (m_nIdleState != 0)
        m_app.RedrawViewsStep(true, 0);
    // The pump yields to input: it draws for one short slice of time, and the next tick goes on.
    QElapsedTimer slice;
    slice.start();
    // The loop ends when the slice is used up or when a step reports that nothing is left to draw.
    // The time is checked between steps, so one long step can overrun the 40 ms.
    while (slice.elapsed() < kDrawSliceMs && m_app.RedrawViewsStep(false, 0)) { }
    if (m_app.m_bClosing)
        return;
    PollTablet();
    // Each countdown loses 10 per tick: the auto-save one starts at 600 and so runs out after 60
    // ticks, which is 30 seconds. Ticks during closing return above and do not count.
    const FrameTimerSteps steps = m_countdowns.Tick();
    if (steps.second) {
        m_bKeyEventFlag = false;
        m_controller.SecondStep(*this);
    }
    if (steps.poll)
        m_controller.PollStep();
    if (steps.autosave)
        AutosaveMinuteStep(m_app.Documents(), Profile(), m_app.AutosaveFolder());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Anything with addresses is accepted here, even remote ones; dropEvent picks out the local
    // files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Several files can be dropped at once and are opened in their given order. Addresses that are not
// local files are passed over without a message.
void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_app.OpenDocumentFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

void CMainFrame::ShowHelpTopics()
{
    // The help is a set of pages that the desktop's browser shows, from its first page.
    ShowHelpTopic(kHelpFirstPage);
}

// The topic is a file name relative to the help folder. The same message appears when the page is
// missing and when the desktop cannot open it; the test for the file comes first, so nothing is
// opened for a missing page.
void CMainFrame::ShowHelpTopic(const std::string& topic)
{
    const std::filesystem::path page = ShippedDataRoot() / kHelpFolder / topic;
    if (!std::filesystem::is_regular_file(page)
        || !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string()))))
        CurrentPrompts().Ask(
            PromptMessage{LookupText(IDS_HELP_NOT_INSTALLED), PromptButtons::Ok, PromptIcon::Information});
}

void CMainFrame::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}

// The call goes to the application's host and not to CurrentHost: this window is the current host
// itself, so that way would lead straight back here without end. The same holds for the units,
// texts and folders below.
SettingsProfile& CMainFrame::Profile()
{
    return m_app.AppHost().Profile();
}

CMeasurements& CMainFrame::Units()
{
    return m_app.AppHost().Units();
}

std::string CMainFrame::Text(int id) const
{
    return m_app.AppHost().Text(id);
}

std::filesystem::path CMainFrame::ShippedFolder(DataKind kind) const
{
    return m_app.AppHost().ShippedFolder(kind);
}

std::filesystem::path CMainFrame::UserFolder(DataKind kind, bool create) const
{
    return m_app.AppHost().UserFolder(kind, create);
}

// This and the following prompt methods pass on to the WindowPrompts object, which has this window
// as its parent, so boxes raised anywhere in the program belong to the main window.
PromptAnswer CMainFrame::Ask(const PromptMessage& message)
{
    return m_prompts->Ask(message);
}

PromptAnswer CMainFrame::AskWithOption(const PromptMessage& message, const std::string& option, bool& checked)
{
    return m_prompts->AskWithOption(message, option, checked);
}

int CMainFrame::Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex)
{
    return m_prompts->Choose(question, options, defaultIndex);
}

void CMainFrame::BeginProgress(const std::string& title)
{
    m_prompts->BeginProgress(title);
}

bool CMainFrame::Progress(long long done, long long total)
{
    return m_prompts->Progress(done, total);
}

void CMainFrame::EndProgress()
{
    m_prompts->EndProgress();
}

void CMainFrame::SetProgressStatus(const std::string& text)
{
    m_prompts->SetProgressStatus(text);
}

void CMainFrame::BeginWait()
{
    m_prompts->BeginWait();
}

void CMainFrame::EndWait()
{
    m_prompts->EndWait();
}

void CMainFrame::Beep()
{
    m_prompts->Beep();
}

bool CMainFrame::PlaySound(PromptSound sound)
{
    return m_prompts->PlaySound(sound);
}

void CMainFrame::Tone(int hertz, int milliseconds)
{
    m_prompts->Tone(hertz, milliseconds);
}

std::filesystem::path CMainFrame::GetProgramFolder() const
{
    return m_app.ProgramFolder();
}

bool CMainFrame::IsClosing() const
{
    return m_app.m_bClosing;
}

// The flag is set before close, so that code running during the closing already sees it through
// IsClosing. If the user refuses, closeEvent clears it.
void CMainFrame::CloseApplication()
{
    m_app.m_bClosing = true;
    close();
}

// Null when no document is active. The answer comes from the application's document list, while
// GetActiveDesignView asks the design area for its current window.
COru4DocInterface* CMainFrame::GetActiveDocument()
{
    CShellDocument* document = m_app.Documents().ActiveDocument();
    return document ? document->DocumentInterface() : nullptr;
}

COru4ViewInterface* CMainFrame::GetActiveDesignView()
{
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    const auto* frame = qobject_cast<CChildFrame*>(active);
    return frame ? frame->View() : nullptr;
}

void CMainFrame::SetStatusValue(int x, int y, double length, int angle)
{
    // The interface is registered before the bars are built, so a call can arrive while there is
    // no zoom bar yet; it is then dropped.
    if (m_zoomBar)
        m_zoomBar->ShowPosition(x, y, length, angle);
}

void CMainFrame::ShowZoomPercent(int percent)
{
    if (m_zoomBar)
        m_zoomBar->SetZoomText(percent);
}

CHoopDatabase* CMainFrame::GetHoopDatabase()
{
    return m_app.GetHoopDatabase();
}

namespace {

std::string BarcodeFontFace()
{
    // An empty face is returned when none is set, and the sheet writers receive it as it is.
    return CurrentHost().Profile().GetString(kBarcodeSection, kBarcodeFontKey, "");
}

} // namespace

int CMainFrame::WriteDesignBarcodes(QPrinter& printer)
{
    return WriteDesignBarcodeSheet(printer, m_app.DesignLookup(), BarcodeFontFace());
}

int CMainFrame::WriteHoopBarcodes(QPrinter& printer)
{
    return WriteHoopBarcodeSheet(printer, m_app.GetHoopDatabase(), BarcodeFontFace());
}

// Gives 0 when there are no project defaults, so callers need not tell the two cases apart by a
// pointer.
int CMainFrame::GetDefaultHoopId() const
{
    const CPrjDefaults* defaults = m_app.m_defaults.m_pPrjDefaults.get();
    return defaults ? defaults->HoopID : 0;
}

// The defaults stay owned by the application; callers get a plain pointer that can be null.
const CPrjDefaults* CMainFrame::GetProjectDefaults() const
{
    return m_app.m_defaults.m_pPrjDefaults.get();
}

std::filesystem::path CMainFrame::GetAutosaveFolder() const
{
    return m_app.AutosaveFolder();
}

int CMainFrame::GetExportSubFormat() const
{
    return m_app.m_nExportSubFormat;
}

void CMainFrame::SetExportSubFormat(int subFormat)
{
    m_app.m_nExportSubFormat = subFormat;
}

// Each call makes a new dialog without a parent, and the caller owns it; letting go of the pointer
// destroys it.
std::unique_ptr<CLongProcessDlgInterface> CMainFrame::CreateLongProcessDlg()
{
    return std::make_unique<CLongProcessDlg>();
}

std::filesystem::path CMainFrame::RunSaveAsDialog(
    bool vector, const std::filesystem::path& folder, const std::string& name)
{
    std::string filter = LookupText(IDS_PICTURE_SAVE_FILTER);
    // Everything from "EMF" to the end is cut off, so the vector formats must stand last in the
    // filter text. The text must contain "EMF": with npos, erase throws.
    if (!vector)
        filter.erase(filter.find("EMF"));
    const std::string proposed = name.empty() ? LookupText(IDS_UNTITLED) : name;
    // The slash at the end marks the text as a folder, so that its last part is not taken for a
    // file name.
    CFileSaveAsDlg dialog(filter, proposed, folder.string() + "/", this,
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
    dialog.setWindowTitle(QString::fromStdString(proposed));
    // The filter is passed in its shortened form, so the index chosen fits the list that the
    // dialog really shows.
    const PictureSaveChoice choice = ChoosePictureSave(filter, proposed, vector);
    dialog.SelectFilter(choice.filterIndex, choice.defaultExtension);
    // An empty path means that the user cancelled or chose nothing.
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return {};
    return dialog.SelectedPaths().front();
}

bool CMainFrame::GetStitchProcessing() const
{
    return m_app.m_defaults.m_bStitchProcessing;
}

void CMainFrame::SetStitchProcessing(bool on)
{
    m_app.m_defaults.m_bStitchProcessing = on;
}

std::string CMainFrame::GetProductTitle() const
{
    // The frame's own title: the window's caption also names a maximised design window.
    return LookupText(IDS_WINDOW_TITLE);
}

void CMainFrame::ShowStatusText(const std::string& text, int pane)
{
    // Numbers outside the panes and panes not yet made are ignored, so a message that comes too
    // early is lost without harm to the caller.
    if (pane >= 0 && pane < static_cast<int>(m_messagePanes.size()) && m_messagePanes[pane])
        m_messagePanes[pane]->setText(QString::fromStdString(text));
    // The two prompt panes are repeated on the scale bar, each replacing the other's text there,
    // so prompts can be read while the status bar is hidden.
    if (m_scaleBar && (pane == kPromptPane || pane == kSecondPromptPane))
        m_scaleBar->SetMessageText(text);
}

QString CMainFrame::StatusPaneText(int pane) const
{
    if (pane < 0 || pane >= static_cast<int>(m_messagePanes.size()) || !m_messagePanes[pane])
        return {};
    return m_messagePanes[pane]->text();
}

// The first pane gets a fixed width of twice the widest text, so it does not jump as messages
// change: a text 120 pixels wide gives 240.
void CMainFrame::LayOutMessageBar(const std::string& widestText)
{
    QLabel* first = m_messagePanes.front();
    if (!first)
        return;
    const int width = first->fontMetrics().horizontalAdvance(QString::fromStdString(widestText));
    first->setFixedWidth(2 * width);
}

} // namespace corvantia
