/*
 * Builds the window that edits one custom: form, drawing view and object tree side by side, all
 * working on a document the frame owns. The constructor makes the panes, wires them through
 * callbacks, fills menus and tool bar, attaches the tree and only then calls BeginCustomEditing.
 * Menus, tool bar, view, tree and shortcuts share the actions of m_actions. OpenCustomEditFrame
 * lets one editor exist at a time; closing the window deletes it, and the destructor takes the
 * panes down before the document.
 */
#include "app/patterns/CustomEditFrame.h"

#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/patterns/CustomEditFormView.h"
#include "app/patterns/CustomEditView.h"
#include "app/shell/Application.h"
#include "app/shell/EditCommands.h"
#include "app/shell/OpenDesigns.h"
#include "app/ui/MenuDecoration.h"
#include "app/view/ViewCommands.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace corvantia {

namespace {

using enum CommandId;

constexpr int Id(CommandId id)
{
    return static_cast<int>(id);
}

/// The Insert menu of a decorative stitch offers every kind a stitch can be drawn with; a pattern fill is drawn
/// with runs and manual stitches.
constexpr std::initializer_list<int> kStitchInsertCommands{Id(InsertManual), Id(InsertWalk), Id(InsertWalkBean),
    Id(InsertColumn1), Id(InsertColumn2), Id(InsertSinglelineCentre), Id(InsertSinglelineLeft),
    Id(InsertSinglelineRight), Id(InsertComplexFill), Id(InsertHole), Id(InsertLettering)};
constexpr std::initializer_list<int> kPatternInsertCommands{Id(InsertManual), Id(InsertWalk)};

constexpr std::initializer_list<int> kEditCommands{
    Id(EditUndo), Id(EditRedo), 0, Id(EditCut), Id(EditCopy), Id(EditPaste), Id(EditDelete), 0, Id(EditSelectAll)};
constexpr std::initializer_list<int> kViewCommands{Id(ViewRedraw), 0, Id(ViewZoomIn), Id(ViewZoomOut),
    Id(ViewActualSize), Id(ViewFitWindow), Id(ViewZoomPrevious), Id(ViewGraphicalZoomIn), Id(ViewFitSelection), 0,
    Id(ViewShowGrid), Id(ViewDesignOrigin), Id(ViewSnapToGrid), 0, Id(ToggleStitches), Id(ViewShowIn3D), 0,
    Id(EditGroup), Id(EditUngroup)};
constexpr std::initializer_list<int> kBarCommands{Id(EditUndo), Id(EditRedo), 0, Id(EditCut), Id(EditCopy),
    Id(EditPaste), 0, Id(ViewZoomIn), Id(ViewZoomOut), Id(ViewActualSize), Id(ViewFitWindow), 0, Id(InputMode)};

// Being a QPointer, this turns null by itself when the frame is deleted, so no destructor has to
// clear it and OpenEditor returns no dead frame.
QPointer<CCustomEditFrame>& OpenFrame()
{
    static QPointer<CCustomEditFrame> frame;
    return frame;
}

} // namespace

// What the form and the tree's allowance leave of the main window, but no less than
// kNarrowestDesignColumn, which also covers a main window narrower than both.
int CCustomEditFrame::DesignColumnWidth(int mainClientWidth, int formWidth)
{
    return std::max(kNarrowestDesignColumn, mainClientWidth - formWidth - kTreeAllowance);
}

CCustomEditFrame::CCustomEditFrame(const CCustomEdit& request, const CPrjDefaults* source, CMainFrame& mainFrame)
    : QMainWindow(&mainFrame, Qt::Window), m_request(request), m_mainFrame(mainFrame),
      m_document(std::make_unique<COru4Doc>())
{
    setObjectName("CustomEditFrame");
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while a custom is edited.
    setWindowModality(Qt::ApplicationModal);
    resize(kDefaultSize, kDefaultSize);
    m_actions = new CommandActions(this);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    if (m_request.isSpecialStitch != 0)
        m_form = new CSpecialStitchEditFormView(*m_document, m_request, m_splitter);
    else
        m_form = new CPatternFillEditFormView(*m_document, m_request, m_splitter);
    m_view = new CCustomEditView(*m_document, m_request.isSpecialStitch != 0, m_request.title, m_splitter);
    m_tree = new COru4Tree(m_splitter);
    m_splitter->addWidget(m_form);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_tree);
    setCentralWidget(m_splitter);
    statusBar();

    m_view->SetStatusSink([this](const std::string& text, int pane) {
        if (pane == 0)
            statusBar()->showMessage(QString::fromStdString(text));
    });
    m_view->SetCommandLookup([this](int id) { return m_actions->Action(id); });
    m_view->SetInsertMenu([this] { return m_insertMenu; });
    m_view->SetTreeSyncSink([this](bool choose) { return m_tree->Document() && m_tree->SyncSelection(choose); });
    m_tree->SetCommandLookup([this](int id) { return m_actions->Action(id); });
    // The zero timer puts the close after the button's handler has returned. Closing leads to the
    // deletion of the frame and with it the form, whose Accept or Cancel is still running when the
    // sink is called.
    m_form->SetCloseSink([this] { QTimer::singleShot(0, this, &QWidget::close); });
    m_form->SetHelpSink([frame = &mainFrame](const std::string& topic) { frame->ShowHelpTopic(topic); });
    // Without an application object the form gets no library and m_editCommands is not made, which
    // is why later uses test it.
    if (COru4App* app = COru4App::Instance()) {
        m_form->SetStoreTargets(app->PatternLibrary(), [app] {
            std::vector<COru4Doc*> open;
            for (CShellDocument* shell : app->Documents().Documents())
                if (auto* design = dynamic_cast<CDesignDocument*>(shell))
                    open.push_back(&design->Document());
            return open;
        });
        m_editCommands = new CEditCommands([this] { return m_document.get(); }, app->Clipboard(), *m_actions);
    }

    // The order counts: the tool bar gets its step lists from m_editCommands, and ConnectCommands
    // goes over the menus, so both must exist by then.
    CreateMenus();
    CreateToolBar();
    ConnectCommands();
    m_tree->AttachDocument(false, m_document.get());
    BeginCustomEditing(*m_document, m_request, source);
    setWindowTitle(QString::fromStdString(
        m_request.custom ? m_request.title + " - " + m_request.custom->m_strName : m_request.title));
    LoadShortcuts();
    OpenFrame() = this;
}

CCustomEditFrame::~CCustomEditFrame()
{
    // The panes look at the document: they go before it.
    m_tree->AttachDocument(true, m_document.get());
    // Left to Qt, the splitter would go only in the base destructor, after the member m_document,
    // but the form still calls RemoveObserver on the document as it dies. Deleting the splitter
    // here takes form, view and tree with it while the document lives.
    delete m_splitter;
    m_document->DeleteContents();
}

CCustomEditFrame* CCustomEditFrame::OpenEditor()
{
    return OpenFrame().data();
}

// Menu and tool bar both use this choice. The lists stand at namespace scope because an
// initializer_list does not own its elements; one built in here would dangle on return.
std::initializer_list<int> CCustomEditFrame::InsertCommands() const
{
    return m_request.isSpecialStitch != 0 ? kStitchInsertCommands : kPatternInsertCommands;
}

void CCustomEditFrame::CreateMenus()
{
    m_actions->Fill(menuBar()->addMenu(tr("&Edit")), kEditCommands);
    m_actions->Fill(menuBar()->addMenu(tr("&View")), kViewCommands);
    m_insertMenu = menuBar()->addMenu(tr("&Insert"));
    m_actions->Fill(m_insertMenu, {Id(EditMode), 0});
    m_actions->Fill(m_insertMenu, InsertCommands());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* topic = help->addAction(tr("&Help Topics"));
    connect(topic, &QAction::triggered, this, [this] { m_form->OpenHelpTopic(); });
}

void CCustomEditFrame::CreateToolBar()
{
    QToolBar* bar = addToolBar(tr("Pattern Editor"));
    bar->setObjectName("CustomEditBar");
    m_actions->Fill(bar, kBarCommands);
    bar->addSeparator();
    m_actions->Fill(bar, InsertCommands());
    if (m_editCommands)
        m_editCommands->AttachStepLists(*bar);
}

void CCustomEditFrame::ConnectCommands()
{
    // The QPointer makes the lookup give null once the view is deleted, rather than an old
    // address.
    m_updateViewCommands = ConnectViewCommands(
        *m_actions, [view = QPointer<CCustomEditView>(m_view)] { return static_cast<COru4View*>(view.data()); });
    m_view->SetInputStateSink([this] {
        if (m_updateViewCommands)
            m_updateViewCommands();
        if (m_editCommands)
            m_editCommands->Refresh();
    });
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        HideWhenEmpty(menu);
    if (m_updateViewCommands)
        m_updateViewCommands();
}

// Needs a window already shown, because the menus and bars are measured as the window's height
// less the splitter's. With a window of 700, a splitter of 620 and a form hint of 560, the height
// is 560 + 80 = 640, unless kNarrowestDesignColumn is more.
void CCustomEditFrame::FitToMainWindow()
{
    QWidget* client = &m_mainFrame;
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const int formWidth = m_form->sizeHint().width();
    const int formHeight = m_form->sizeHint().height();
    // The form is shown whole; the window is as high as that needs beside its menus and bars.
    const int height = std::max(formHeight + (this->height() - m_splitter->height()), kNarrowestDesignColumn);
    setGeometry(origin.x(), origin.y(), client->width(), std::min(height, std::max(client->height(), height)));
    const int designWidth = DesignColumnWidth(client->width(), formWidth);
    // The tree takes the rest. That is kTreeAllowance unless the design column was held at its
    // minimum; then the rest can fall to zero or below, and the max keeps it at 1.
    m_splitter->setSizes({formWidth, designWidth, std::max(1, client->width() - formWidth - designWidth)});
}

// Lists the built-in keys this editor can use: a command counts only if it has a key and its
// action exists here and is visible.
AccelTable CCustomEditFrame::CurrentAcceleratorTable() const
{
    AccelTable table;
    for (const CommandEntry& entry : CommandTable())
        if (entry.key.key != 0 && m_actions->Action(entry.id) && m_actions->Action(entry.id)->isVisible())
            table.push_back({entry.key.flags, entry.key.key, Id(entry.id)});
    return table;
}

bool CCustomEditFrame::InstallAcceleratorTable(const AccelTable& table)
{
    InstallActionShortcuts(m_actions->All(), table);
    return true;
}

// The built-in keys are entered and kept as defaults before the stored ones are read; with
// SaveDefaults after LoadFromRegistry, the user's keys would count as defaults. The table is made
// last, from the result.
void CCustomEditFrame::LoadShortcuts()
{
    m_accelerators.Connect(this);
    const AccelTable builtIn = CurrentAcceleratorTable();
    for (const auto& [id, action] : m_actions->All()) {
        if (!action->isVisible())
            continue;
        m_accelerators.CreateEntry(id);
        m_accelerators.AddCommandAccel(id, CAcceleratorManager::CommandName(id), &builtIn, true);
    }
    m_accelerators.SaveDefaults();
    m_accelerators.LoadFromRegistry(&CurrentHost().Profile(), kShortcutSection);
    m_accelerators.CreateAcceleratorTable();
}

// Returns false, without a message, when an editor is already open. The new frame is not kept
// here: WA_DeleteOnClose deletes it on closing, and the main frame is its parent.
bool OpenCustomEditFrame(const CCustomEdit& request, const CPrjDefaults* source, CMainFrame& mainFrame)
{
    // One editor at a time: the one open stays.
    if (CCustomEditFrame::OpenEditor())
        return false;
    auto* frame = new CCustomEditFrame(request, source, mainFrame);
    frame->show();
    frame->FitToMainWindow();
    frame->activateWindow();
    frame->View()->setFocus();
    return true;
}

} // namespace corvantia
