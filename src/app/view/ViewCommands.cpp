/*
 * Binds the commands of tool bars and menus to the active design view and keeps their enabled and
 * checked states in step with it. Tables pair command ids with the value or function that a
 * handler needs, and ConnectViewCommands walks them to connect handlers and show the actions.
 * Handlers fetch the view through activeView when they run, so they follow a change of view and do
 * nothing without one. Clicks with Ctrl or Shift and right-clicks on tool buttons pass first
 * through an application-wide event filter, which may consume them. ConnectViewCommands returns a
 * function that recomputes the states from the view and its document; it runs once before
 * returning, and the caller has to run it again after changes.
 */
#include "app/view/ViewCommands.h"

#include "app/dialogs/AutoSequenceDlg.h"
#include "app/dialogs/DesignFilterDlg.h"
#include "app/dialogs/ExpandedAnalyzerDlg.h"
#include "app/dialogs/VectorOptionsDlgs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/classic/ToolPages.h"
#include "app/shell/ElementCommands.h"
#include "app/view/CustomShapeMenu.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "document/patterns/CustomShapePlacement.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "styles/PrjDefaults.h"

#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "platform/host/Host.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <array>
#include <tuple>

namespace corvantia {

namespace {

/// The sequin eject button of the object and input bars; its right-click chooses the default sequin.
constexpr int kSequinEjectButton = 46140;

// Pairs a command with the input kind that its handler passes to StartInputMethod. The update
// compares the same kind with the view's current one to set the check mark, so one row drives
// both.
struct InputCommand {
    CommandId id;
    int inputKind;
};

// Walks and complex fills are absent because their commands need a second value, the walk type or
// the fill variant, and so have tables and handlers of their own. A row added here gets its
// handler, visibility, enabling and check mark without further code.
constexpr std::array kInputCommands{
    InputCommand{CommandId::InsertColumn1, InputKind::kColumn1},
    InputCommand{CommandId::InsertColumn2, InputKind::kColumn2},
    InputCommand{CommandId::InsertSinglelineCentre, InputKind::kSinglelineCentre},
    InputCommand{CommandId::InsertSinglelineLeft, InputKind::kSinglelineLeft},
    InputCommand{CommandId::InsertSinglelineRight, InputKind::kSinglelineRight},
    InputCommand{CommandId::InsertManual, InputKind::kManual},
    InputCommand{CommandId::InsertApplique, InputKind::kApplique},
    InputCommand{CommandId::InsertCrossStitch, InputKind::kCrossStitch},
    InputCommand{CommandId::InsertBore, InputKind::kBore},
    InputCommand{CommandId::InsertLettering, InputKind::kLettering},
    InputCommand{CommandId::InsertVectorFill, InputKind::kVectorFill},
    InputCommand{CommandId::InsertVectorLine, InputKind::kVectorLine},
    InputCommand{CommandId::InsertApplicationArea, InputKind::kApplicationArea},
};

/// The complex-fill input commands with the variants they start.
struct FillInputCommand {
    CommandId id;
    // Passed to StartFillInput and compared with GetFillInputVariant for the check mark. The input
    // kind alone cannot tell these commands apart, since all of them input kComplexFill.
    int variant;
};

constexpr std::array kFillInputCommands{
    FillInputCommand{CommandId::InsertComplexFill, COru4View::kNormalFill},
    FillInputCommand{CommandId::InsertSimpleFill, COru4View::kSimpleFill},
    FillInputCommand{CommandId::InsertUnaFill, COru4View::kUnaFill},
};

/// The automatic shape commands with the input modes they choose.
struct ShapeCommand {
    CommandId id;
    // Goes to SelectAutoShape when the command runs and to UpdateAutoShapeState when its enabled
    // and checked states are refreshed.
    int inputMode;
};

constexpr std::array kShapeCommands{
    ShapeCommand{CommandId::ShapeCircle, InputModeCode::kCircle},
    ShapeCommand{CommandId::ShapeEllipse, InputModeCode::kEllipse},
    ShapeCommand{CommandId::ShapeSquare, InputModeCode::kSquare},
    ShapeCommand{CommandId::ShapeRectangle, InputModeCode::kRectangle},
    ShapeCommand{CommandId::ShapeStar, InputModeCode::kStar},
};

/// The outline tools with their tool steps and, for insertions, the outline type they insert.
struct OutlineToolCommand {
    CommandId id;
    int toolStep;
    // Holds 0 for the tools that insert nothing. It is still passed on to ToggleOutlineTool and
    // UsesOutlineTool along with the step.
    int outlineType;
};

// The hole, split and island rows share the step kInsertion, so the step and the outline type
// together identify a command. Rows with the same step are enabled together but checked
// separately.
constexpr std::array kOutlineToolCommands{
    OutlineToolCommand{CommandId::InsertHole, OutlineTool::kInsertion, OutlineType::kHole},
    OutlineToolCommand{CommandId::InsertSplit, OutlineTool::kInsertion, OutlineType::kSplit},
    OutlineToolCommand{CommandId::InsertIsland, OutlineTool::kInsertion, OutlineType::kFill},
    OutlineToolCommand{CommandId::CurvedDirection, OutlineTool::kCurvedDirection, 0},
    OutlineToolCommand{CommandId::ModifyEndPoints, OutlineTool::kModifyEndPoints, 0},
    OutlineToolCommand{CommandId::CurvedSplice, OutlineTool::kCurvedSplice, 0},
};

// These values are compared with the document's GetEditMode. The update uses -1 when there is no
// view, so no constant here may take that value, or its command would look active with no document
// open.
constexpr int kEditModeInput = 0;
constexpr int kEditModeWireframe = 1;
constexpr int kEditModeExpanded = 3;
// The modes for directions and splices are also the arguments given to ToggleLineEditing, so the
// command that enters a mode and the test for its check mark have to use the same constant.
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;

/// The walk commands with the walk types they input.
struct WalkCommand {
    CommandId id;
    // Given to StartWalkInput and compared with the view's InputWalkType for the check mark.
    int walkType;
};

// The sequin walk type has no row here. The update shows it on the decorative command instead, so
// that a button is still checked while sequins are input.
constexpr std::array kWalkCommands{
    WalkCommand{CommandId::InsertWalk, WalkTypeCode::kNormal},
    WalkCommand{CommandId::InsertWalkBean, WalkTypeCode::kBean},
    WalkCommand{CommandId::InsertWalkDecorative, WalkTypeCode::kDecorative},
    WalkCommand{CommandId::InsertWalkJump, WalkTypeCode::kJump},
};

// The centre, left and right variants count as one group here, because the generic single-line
// buttons are checked for whichever of them is being input.
bool IsSinglelineKind(int kind)
{
    return kind == InputKind::kSinglelineCentre || kind == InputKind::kSinglelineLeft
        || kind == InputKind::kSinglelineRight;
}

/// The column stitch type commands with the stitch kinds they give columns.
struct ColumnTypeCommand {
    CommandId id;
    // Holds a fill type in kFillTypeCommands and a column kind in kColumnTypeCommands. The two
    // sets of values go to different view methods, ApplyFillType and SetColumnStitchType, so rows
    // must not be moved between the tables.
    int kind;
};

/// The fill type commands with the fill types they apply.
constexpr std::array kFillTypeCommands{
    ColumnTypeCommand{CommandId::StandardFill, FillType::kStandard},
    ColumnTypeCommand{CommandId::SatinFill, FillType::kSatin},
    ColumnTypeCommand{CommandId::FillHole, FillType::kHole},
    ColumnTypeCommand{CommandId::FillSplit, FillType::kSplit},
};

// Each kind is applied by SetColumnStitchType and read back through ColumnStitchTypeState, which
// gives both the enabled and the checked state of its command.
constexpr std::array kColumnTypeCommands{
    ColumnTypeCommand{CommandId::SatinStitch, ColumnKind::kSatin},
    ColumnTypeCommand{CommandId::ZigzagStitch, ColumnKind::kZigzag},
    ColumnTypeCommand{CommandId::EStitch, ColumnKind::kEStitch},
    ColumnTypeCommand{CommandId::FillStitch, ColumnKind::kFill},
};

/// Gives the tool-bar buttons of the Group and Ungroup commands a drop-down list of the active document's
/// selection groups, "#n" each in the set's order. A choice from the Group button's list selects the group; the
/// Ungroup button's list only shows them.
void AddGroupDropDowns(CommandActions& actions, const std::function<COru4View*()>& activeView)
{
    // Both commands get the same list; the id captured by the menu's slot decides later whether
    // its entries do anything.
    for (const CommandId id : {CommandId::EditGroup, CommandId::EditUngroup}) {
        QAction* action = actions.Action(id);
        if (!action)
            continue;
        // An action is associated with every widget that shows it, menus included, and the cast
        // keeps the tool buttons. Buttons have to exist by now: one that is created later gets no
        // list.
        for (QObject* associated : action->associatedObjects()) {
            auto* button = qobject_cast<QToolButton*>(associated);
            if (!button)
                continue;
            // The button is the parent because setMenu does not take ownership; the menu is then
            // deleted together with its button.
            auto* menu = new QMenu(button);
            // The list is built each time it opens, so groups made or removed since the last time,
            // or a switch to another document, need no notification.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, activeView, id] {
                // Clearing deletes the items of the previous opening along with their connections.
                // Without it the entries would pile up. It comes before the test for a view, so
                // the list is empty when no view is active.
                menu->clear();
                COru4View* view = activeView();
                if (!view)
                    return;
                for (const auto& group : view->Document().SelGroups().Groups()) {
                    // The number is copied, not the group, because the group may be gone by the
                    // time an item is chosen.
                    const int number = group->Number();
                    QAction* item = menu->addAction(QString::asprintf("#%d", number));
                    // Items of the Ungroup list get no slot, so choosing one closes the menu and
                    // changes nothing.
                    if (id == CommandId::EditGroup)
                        QObject::connect(item, &QAction::triggered, menu, [activeView, number] {
                            // The view is asked for again when the item is chosen instead of being
                            // kept from the opening of the menu, so no pointer to a closed view is
                            // used.
                            if (COru4View* chosen = activeView())
                                chosen->Document().SelectGroup(number);
                        });
                }
            });
            button->setMenu(menu);
            // With this mode the button itself still runs its command, and only the arrow beside
            // it opens the list.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}
/// Custom Shape opens a menu of the pattern library's categories and shapes under its tool-bar button (or under
/// the pointer when chosen elsewhere); the shape chosen is placed by the active view's next click.
void AddCustomShapeMenu(CommandActions& actions, const std::function<COru4View*()>& activeView)
{
    // Without the action there is nothing to attach a menu to, so the whole set-up is skipped, the
    // handler included.
    QAction* action = actions.Action(CommandId::CustomShape);
    if (!action)
        return;
    action->setVisible(true);
    // The tip names what the tool places; the library's choice may change anywhere, so it is read on hovering.
    const QString tip = action->toolTip();
    // The original tip is captured and the name is always appended to that copy. If the tip were
    // "Shape" and the choice went from Leaf to Star, the texts would be "Shape - Leaf" and then
    // "Shape - Star", never a chain of both names. An empty name restores the original tip.
    const auto nameTip = [action, tip] {
        const QString shape = CurrentCustomShapeName();
        action->setToolTip(shape.isEmpty() ? tip : tip + " - " + shape);
    };
    // Run once now so that the tip is right even before the pointer first passes over the command.
    nameTip();
    QObject::connect(action, &QAction::hovered, action, nameTip);
    // The menu lives as long as the command; its flyout also closes when a custom shape is renamed.
    auto* menu = new CCustomMenuDlg(activeView, action);
    // The menu is the context object of this connection, so the connection ends when the menu is
    // deleted.
    if (QAction* rename = actions.Action(CommandId::RenameCustomShape))
        QObject::connect(rename, &QAction::triggered, menu, [menu] { menu->CloseFlyout(); });
    actions.OnTriggered(CommandId::CustomShape, [action, menu] {
        // The fallback is an empty rectangle at the pointer, used when the command was chosen from
        // a menu or when none of its tool buttons is visible.
        QRect button(QCursor::pos(), QSize(0, 0));
        for (QObject* associated : action->associatedObjects())
            if (auto* shown = qobject_cast<QToolButton*>(associated); shown && shown->isVisible()) {
                // The menu is placed in screen coordinates, hence the mapping from the button's
                // own corner. The first visible button wins, even if the command sits on several
                // tool bars.
                button = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
                break;
            }
        if (!menu->ShowMenu(button))
            QApplication::beep();
    });
}

/// The view commands that act on the active view alone. The zoom commands and Redraw end the on-screen ruler.
struct ViewAction {
    CommandId id;
    // A plain function pointer, so the table can be constexpr; the lambdas in the rows capture
    // nothing and convert to it.
    void (*run)(COru4View&);
    // Both flags default to false, so a row that names neither leaves the ruler and Graphical Zoom
    // In as they are.
    bool endsRuler = false;
    /// The zoom commands also disarm Graphical Zoom In.
    bool endsGraphicalZoom = false;
};

// Fitting or centring the selection and Redraw end the ruler but leave Graphical Zoom In armed.
// The commands that toggle the ruler and the graphical zoom carry neither flag, since they switch
// those states themselves.
constexpr std::array kViewActions{
    ViewAction{CommandId::ViewZoomIn, [](COru4View& view) { view.ZoomIn(); }, true, true},
    ViewAction{CommandId::ViewZoomOut, [](COru4View& view) { view.ZoomOut(); }, true, true},
    ViewAction{CommandId::ViewActualSize, [](COru4View& view) { view.ActualSize(); }, true, true},
    ViewAction{CommandId::ViewFitWindow, [](COru4View& view) { view.FitWindow(); }, true, true},
    ViewAction{CommandId::ViewZoomPrevious, [](COru4View& view) { view.PreviousView(); }, true, true},
    ViewAction{CommandId::ViewFitSelection, [](COru4View& view) { view.FitSelection(); }, true},
    ViewAction{CommandId::ViewCenterSelection, [](COru4View& view) { view.CenterSelection(); }, true},
    ViewAction{CommandId::ViewRedraw, [](COru4View& view) { view.Redraw(); }, true},
    ViewAction{CommandId::ViewRedrawSpeed, [](COru4View& view) { view.ShowRedrawSpeed(); }},
    ViewAction{CommandId::ViewRuler, [](COru4View& view) { view.ToggleOnScreenRuler(); }},
    ViewAction{CommandId::ViewGraphicalZoomIn, [](COru4View& view) { view.ToggleGraphicalZoom(); }},
    ViewAction{CommandId::ToggleExpandedPoints, [](COru4View& view) { view.ToggleExpandedPoints(); }},
    ViewAction{CommandId::ViewShowIn3D, [](COru4View& view) { view.ToggleShowIn3D(); }},
    ViewAction{CommandId::ViewDisplayHoop, [](COru4View& view) { view.ToggleDisplayHoop(); }},
    ViewAction{CommandId::ToggleConnectors, [](COru4View& view) { view.ToggleConnectors(); }},
    ViewAction{CommandId::CustomSelect, [](COru4View& view) { view.ToggleCustomSelection(); }},
};

/// The digitizing mode commands with the modes they switch to.
struct DigitizingModeCommand {
    CommandId id;
    int mode;
};

// The same mode value is passed to SwitchDigitizingMode and compared with the document's
// GetDigitizingMode for the check mark.
constexpr std::array kDigitizingModeCommands{
    DigitizingModeCommand{CommandId::BezierDigitizing, COru4Doc::kBezierDigitizing},
    DigitizingModeCommand{CommandId::OruDigitizing, COru4Doc::kOruDigitizing},
    DigitizingModeCommand{CommandId::FreeformDigitizing, COru4Doc::kFreeformDigitizing},
    DigitizingModeCommand{CommandId::EdgeSnapDigitizing, COru4Doc::kEdgeSnapDigitizing},
};

/// Watches the left-button releases on the program's tool buttons: a Ctrl or Shift click on a button that starts
/// an input method goes to the active view before the button's command runs, and may be swallowed there.
class InputButtonClicks final : public QObject {
public:
    // Being a child of the command set, the filter is deleted with it, which keeps the reference
    // in m_actions valid for as long as events can arrive. Qt drops a deleted object from the
    // application's filters by itself.
    InputButtonClicks(CommandActions& actions, std::function<COru4View*()> activeView)
        : QObject(&actions), m_actions(actions), m_activeView(std::move(activeView))
    {
    }

private:
    // Installed on the application, this sees the events of every object, so it has to reject
    // quickly whatever is not meant for it. False lets an event continue to its receiver; true
    // ends it here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // For a receiver that is no tool button the cast gives null, which RightClicked turns
        // down, so other widgets keep their own context menus.
        if (event->type() == QEvent::ContextMenu)
            return RightClicked(qobject_cast<QToolButton*>(watched));
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool ctrl = (mouse->modifiers() & Qt::ControlModifier) != 0;
        const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
        // The release must count as a click: the button is still down and the pointer still over
        // it. Dragging off a button before letting go therefore converts nothing. A release
        // without Ctrl or Shift is left to the button as usual.
        if (!button || mouse->button() != Qt::LeftButton || (!ctrl && !shift) || !button->defaultAction()
            || !button->isDown() || !button->rect().contains(mouse->position().toPoint()))
            return false;
        COru4View* view = m_activeView();
        const int id = CommandOf(button->defaultAction());
        // A true result from the view means that the button's command must not run. With nothing
        // selected, a Ctrl click on button 32800 returns true and ends here. With a selection, the
        // view converts it to kColumn1 and returns false, so the release reaches the button and
        // its command follows.
        if (!view || !COru4View::IsInputButton(id) || !view->InputButtonClicked(id, ctrl, shift))
            return false;
        // The swallowed release never reaches the button, which would otherwise stay drawn as
        // pressed.
        button->setDown(false);
        return true;
    }

    /// A right-click on a tool button runs the command that the view names for it and opens the pages of its
    /// tool, with the button shown pressed meanwhile, instead of the tool-bar menu.
    bool RightClicked(QToolButton* button)
    {
        // The cases are tried from the most specific to the general one: the notes menu, settings
        // dialogs, buttons that only open pages, and last the command named by the view. False at
        // any point gives the event back, so the usual context menu can appear.
        COru4View* view = m_activeView();
        if (!button || !button->defaultAction() || !view)
            return false;
        if (CommandOf(button->defaultAction()) == static_cast<int>(CommandId::DesignNotes))
            return ShowDesignNotesMenu(*button);
        // These two calls do the work as well as test for it. The second runs only if the first
        // did not recognise the command, and a dialog that was opened counts as handled however it
        // was closed.
        if (ShowToolSettings(CommandOf(button->defaultAction()), button->window())
            || ShowDrawingSettings(CommandOf(button->defaultAction()), *view))
            return true;
        if (const int shown = CommandOf(button->defaultAction()); IsPagesOnlyButton(shown)) {
            button->setDown(true);
            OpenToolPages(shown, view->Document(), button->window());
            button->setDown(false);
            return true;
        }
        // The view replaces a generic button by its last variant: 46332 becomes 32801 if a
        // kColumn2 was used last, otherwise 32800. It returns 0 for a button that has no
        // right-click command. The call is more than a query: for 32826 with a selection it also
        // resets the view's input kind.
        const int id = view->RightClickCommand(CommandOf(button->defaultAction()));
        QAction* action = id ? m_actions.Action(static_cast<CommandId>(id)) : nullptr;
        // A disabled command is not run by a right-click either; the event then goes on as if the
        // button had no special handling.
        if (!action || !action->isEnabled())
            return false;
        button->setDown(true);
        // The pages come first: starting the tool lets go of the selection whose objects they edit.
        OpenToolPages(id, view->Document(), button->window());
        action->trigger();
        button->setDown(false);
        return true;
    }

    /// The menu of the notes button, "Design Notes", at the button's centre.
    bool ShowDesignNotesMenu(QToolButton& button)
    {
        QMenu menu(QObject::tr("Design Notes"), &button);
        if (QAction* deleteNotes = m_actions.Action(CommandId::DeleteNotes))
            menu.addAction(deleteNotes);
        // exec returns only when the menu has closed, so the menu can live on the stack. The added
        // action stays owned by the command set. The click counts as handled even if nothing was
        // chosen.
        menu.exec(button.mapToGlobal(button.rect().center()));
        return true;
    }

    /// The step buttons of the slow-redraw bar set their step sizes, Show in 3D the 3-D settings, and the sequin
    /// eject button the default sequin.
    static bool ShowDrawingSettings(int commandId, COru4View& view)
    {
        // The eject button is known here by a plain number, so it is compared before the switch
        // over CommandId.
        if (commandId == kSequinEjectButton) {
            view.EditSequinDefaults();
            return true;
        }
        switch (static_cast<CommandId>(commandId)) {
        case CommandId::SlowGoToBeginning:
        case CommandId::SlowStepBack:
        case CommandId::SlowStepForward:
        case CommandId::SlowGoToEnd:
            view.EditSlowRedrawSteps();
            return true;
        case CommandId::ViewShowIn3D:
            view.Edit3dSettings();
            return true;
        default:
            return false;
        }
    }

    /// The tools whose settings are a dialog of their own: the overlap of Subtract Element(s) and the sequencing
    /// switches of Insert Entry/Exit Points. False for any other tool.
    static bool ShowToolSettings(int commandId, QWidget* parent)
    {
        // The dialogs below keep their settings in the frame's profile. Without a frame none can
        // be opened, and the right-click is passed on to the other cases.
        CMainFrameInterface* frame = GetMainFrameInterface();
        if (!frame)
            return false;
        if (commandId == static_cast<int>(CommandId::SubtractElements)) {
            CVectorSubDlg dialog(frame->Profile(), parent);
            dialog.exec();
            return true;
        }
        if (commandId == static_cast<int>(CommandId::InsertEntryExit)) {
            // The colour count is 0 because only the settings are edited here and nothing is
            // sequenced. The AutoSequence command opens the same dialog with the document's real
            // count.
            CAutoSequenceDlg dialog(frame->Profile(), 0, parent);
            dialog.exec();
            return true;
        }
        return false;
    }

    /// The display buttons whose right-click opens their settings pages without running their command.
    static bool IsPagesOnlyButton(int commandId)
    {
        // These buttons are toggles, so running the command on a right-click would switch the grid
        // or the axes while the user only wants to see their settings.
        return commandId == static_cast<int>(CommandId::ViewShowGrid)
            || commandId == static_cast<int>(CommandId::ViewDesignOrigin);
    }

    // Finds the id by comparing pointers through the whole command set, as an action does not
    // carry its id. An action from elsewhere gives 0, which is neither an input button nor one
    // with a right-click command, so such buttons behave normally.
    int CommandOf(const QAction* action) const
    {
        for (const auto& [id, each] : m_actions.All())
            if (each == action)
                return id;
        return 0;
    }

    CommandActions& m_actions;
    // Kept as a function instead of a view pointer, so that each event asks for the view that is
    // active at that moment. It may return null.
    std::function<COru4View*()> m_activeView;
};

/// Commands that do no more than call one operation of the active view; their visibility and enabled state
/// are set elsewhere.
struct ViewOperation {
    CommandId id;
    // A pointer to a member function without parameters; the handler calls it on the active view.
    // An operation that needs an argument cannot be listed here and has its own table or handler.
    void (COru4View::*run)();
};

// These rows only connect handlers. Visibility is set by the lists of ids further down in
// ConnectViewCommands, so a new row needs an entry there too if its command starts out hidden.
constexpr std::array kViewOperations{
    ViewOperation{CommandId::AutoComputeDirectionLines, &COru4View::AutoComputeDirectionLines},
    ViewOperation{CommandId::AutoComputeSpliceLines, &COru4View::AutoComputeSpliceLines},
    ViewOperation{CommandId::PlaceOriginHere, &COru4View::PlaceOriginAtLastRightClick},
    ViewOperation{CommandId::NewDesign, &COru4View::StartNewDesign},
    ViewOperation{CommandId::ExpandedEditing, &COru4View::ToggleExpandedEditing},
    ViewOperation{CommandId::WireframeEditing, &COru4View::StartWireframeEditing},
    ViewOperation{CommandId::ToggleRotation, &COru4View::ToggleTrackerMode},
    ViewOperation{CommandId::TransformOutline, &COru4View::TransformOutline},
    ViewOperation{CommandId::SaveLetter, &COru4View::SaveSelectedLetter},
    ViewOperation{CommandId::RestoreLetter, &COru4View::RestoreSelectedLetter},
    ViewOperation{CommandId::InsertEntryExit, &COru4View::ToggleEntryExitInput},
    ViewOperation{CommandId::ClearDirectionLines, &COru4View::ClearDirectionLines},
    ViewOperation{CommandId::ClearSpliceLines, &COru4View::ClearSpliceLines},
    ViewOperation{CommandId::EditMode, &COru4View::StartEditMode},
    ViewOperation{CommandId::FillTiled, &COru4View::ToggleTiled},
    ViewOperation{CommandId::ToggleStitches, &COru4View::ToggleStitches},
    ViewOperation{CommandId::ViewGridRuler, &COru4View::ToggleGridRuler},
};

} // namespace

// The command set is captured by reference in some handlers and in the returned function, so it
// must outlive both. activeView is copied into each handler. Handlers are connected first and the
// state is computed last, once all the tables have been walked.
std::function<void()> ConnectViewCommands(CommandActions& actions, std::function<COru4View*()> activeView)
{
    // The filter goes on the application because the tool buttons belong to many tool bars; one
    // object then covers them all, including buttons that are added later.
    qApp->installEventFilter(new InputButtonClicks(actions, activeView));
    for (const InputCommand& command : kInputCommands) {
        QAction* action = actions.Action(command.id);
        if (!action)
            continue;
        // Visibility depends on whether the program offers the input kind, not on the view, so it
        // is set once here, while the update deals with enabling and checks.
        action->setVisible(IsInputKindAvailable(command.inputKind));
        // The kind is copied into the handler, as are the values in the loops below, so the
        // handler does not depend on the loop's reference.
        actions.OnTriggered(command.id, [&actions, activeView, kind = command.inputKind] {
            COru4View* view = activeView();
            if (!view)
                return;
            // Cross Stitch on pictures or vector art turns them into cross stitch instead.
            if (kind == InputKind::kCrossStitch && ConvertsToCrossStitch(view->Document())) {
                actions.Action(CommandId::ConvertToCrossStitch)->trigger();
                return;
            }
            view->StartInputMethod(kind);
        });
    }
    for (const FillInputCommand& command : kFillInputCommands) {
        // All the variants depend on the one input kind kComplexFill, so they are shown or hidden
        // together.
        if (QAction* action = actions.Action(command.id))
            action->setVisible(IsInputKindAvailable(InputKind::kComplexFill));
        actions.OnTriggered(command.id, [activeView, variant = command.variant] {
            if (COru4View* view = activeView())
                view->StartFillInput(variant);
        });
    }
    for (const ShapeCommand& command : kShapeCommands) {
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
        actions.OnTriggered(command.id, [activeView, mode = command.inputMode] {
            if (COru4View* view = activeView())
                view->SelectAutoShape(mode);
        });
    }
    // Custom Shape offers the library's shapes to choose from; placing the clipboard's contents is not available
    // while the placement cannot take them, and that command stays hidden.
    AddCustomShapeMenu(actions, activeView);
    if (QAction* action = actions.Action(CommandId::ClipboardShape))
        action->setVisible(CustomShapePlacement().CanPlaceClipboard());
    // Only the handlers are connected here; the visibility of these commands is set further down,
    // together with that of the generic walk button.
    for (const WalkCommand& command : kWalkCommands)
        actions.OnTriggered(command.id, [activeView, type = command.walkType] {
            if (COru4View* view = activeView())
                view->StartWalkInput(type);
        });
    for (const ViewOperation& command : kViewOperations)
        actions.OnTriggered(command.id, [activeView, run = command.run] {
            if (COru4View* view = activeView())
                (view->*run)();
        });
    // The tool-bar buttons of walks, columns and single lines start the variant last used.
    actions.OnTriggered(CommandId::InsertWalkStitch, [activeView] {
        // The walk type is read when the command runs, not when it is connected. After a bean
        // walk, for example, the generic button starts a bean walk again.
        if (COru4View* view = activeView())
            view->StartWalkInput(view->InputWalkType());
    });
    actions.OnTriggered(CommandId::InsertColumnStitch, [activeView] {
        if (COru4View* view = activeView())
            view->StartInputMethod(view->LastColumnKind());
    });
    // Two commands exist for the same generic tool, so both get the same handler, and the update
    // checks them alike.
    for (CommandId id : {CommandId::InsertSingleline, CommandId::InsertSingleLineColumn})
        actions.OnTriggered(id, [activeView] {
            if (COru4View* view = activeView())
                view->StartInputMethod(view->LastSinglelineKind());
        });
    actions.OnTriggered(CommandId::PreviousInsertTool, [activeView] {
        if (COru4View* view = activeView())
            view->StartPreviousInputMethod();
    });
    // Asked once for the five walk commands, so that they appear or stay hidden as a group.
    const bool walks = IsInputKindAvailable(InputKind::kWalk);
    for (CommandId id : {CommandId::InsertWalk, CommandId::InsertWalkBean, CommandId::InsertWalkDecorative,
             CommandId::InsertWalkJump, CommandId::InsertWalkStitch})
        if (QAction* action = actions.Action(id))
            action->setVisible(walks);
    for (CommandId id : {CommandId::InsertColumnStitch, CommandId::InsertSingleline, CommandId::InsertSingleLineColumn,
             CommandId::PreviousInsertTool})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);
    actions.OnTriggered(CommandId::AutoSequence, [activeView] {
        COru4View* view = activeView();
        CMainFrameInterface* frame = GetMainFrameInterface();
        if (!view || !frame)
            return;
        COru4Doc& document = view->Document();
        // Counted before the dialog opens, because the answer is compared with this number
        // afterwards.
        const int colours = document.DesignColourCount();
        CAutoSequenceDlg dialog(frame->Profile(), colours, view);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const int asked = dialog.NumberOfColors();
        // A count equal to the present one is passed as 0. With 6 colours in the design, asking
        // for 6 passes 0 and asking for 4 passes 4. The remaining switches come from the frame and
        // are read after the dialog has closed.
        document.AutoSequence(asked != colours ? asked : 0, frame->GetMinimizeJumps(), frame->GetAutoEntryExit(),
            frame->GetMinimizeColorChanges(), frame->GetGenerateWalks(), frame->GetGenWalkThreshold());
    });
    actions.OnTriggered(CommandId::ClosestEntryExit, [activeView] {
        if (COru4View* view = activeView())
            view->Document().ComputeClosestEntryExit();
    });
    actions.OnTriggered(CommandId::ProximityPlot, [activeView] {
        if (COru4View* view = activeView())
            view->Document().ToggleProximityPlot();
    });
    actions.OnTriggered(CommandId::ProximityFilter, [activeView] {
        COru4View* view = activeView();
        if (!view)
            return;
        CExpandedAnalyzerDlg dialog(view);
        double offset = CExpandedAnalyzer::kDefaultMaxOffset;
        // The offset is fetched only after the dialog was accepted, and filtering also requires
        // GetMaxOffset to succeed. If the dialog is cancelled or gives no usable offset, the
        // design stays as it is.
        if (dialog.exec() == QDialog::Accepted && dialog.GetMaxOffset(offset))
            view->Document().FilterProximity(offset, dialog.GetSensitivity());
    });
    actions.OnTriggered(CommandId::DesignFilter, [activeView] {
        COru4View* view = activeView();
        if (!view)
            return;
        CDesignFilterDlg dialog(CurrentHost().Profile(), CurrentHost().Units(), view);
        dialog.AllowFilterNow(true);
        // The result is compared with the dialog's own code, not with Accepted, so closing the
        // dialog in any other way leaves the stitches unfiltered for now.
        if (dialog.exec() == CDesignFilterDlg::kFilterAndAdjustNow)
            view->Document().FilterDesignStitches();
    });
    actions.OnTriggered(CommandId::HideVectors, [activeView] {
        if (COru4View* view = activeView())
            view->SetVectorsShown(false);
    });
    actions.OnTriggered(CommandId::ShowVectors, [activeView] {
        if (COru4View* view = activeView())
            view->SetVectorsShown(true);
    });
    actions.OnTriggered(CommandId::NormalDirection, [activeView] {
        // The argument is the edit mode that the update looks for when it checks this command, so
        // the button appears pressed while the document is in that mode.
        if (COru4View* view = activeView())
            view->ToggleLineEditing(kEditModeDirections);
    });
    actions.OnTriggered(CommandId::NormalSplice, [activeView] {
        if (COru4View* view = activeView())
            view->ToggleLineEditing(kEditModeSplices);
    });
    for (const OutlineToolCommand& command : kOutlineToolCommands) {
        // The whole row is copied because the handler needs both the step and the outline type.
        actions.OnTriggered(command.id, [activeView, command] {
            if (COru4View* view = activeView())
                view->ToggleOutlineTool(command.toolStep, command.outlineType);
        });
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
    }
    actions.OnTriggered(CommandId::InputMode, [activeView] {
        if (COru4View* view = activeView())
            view->Document().EnterInputMode();
    });
    actions.OnTriggered(CommandId::NextElement, [activeView] {
        // The argument gives the direction: true for the next element, false for the previous one.
        // The update enables both commands only while exactly one object is selected.
        if (COru4View* view = activeView())
            view->SelectNextUnderCursor(true);
    });
    actions.OnTriggered(CommandId::PreviousElement, [activeView] {
        if (COru4View* view = activeView())
            view->SelectNextUnderCursor(false);
    });
    for (const ColumnTypeCommand& command : kColumnTypeCommands) {
        actions.OnTriggered(command.id, [activeView, kind = command.kind] {
            if (COru4View* view = activeView())
                view->SetColumnStitchType(kind);
        });
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
    }
    // The handler of this command was connected from kViewOperations; only its visibility is
    // missing.
    if (QAction* action = actions.Action(CommandId::FillTiled))
        action->setVisible(true);
    for (const ColumnTypeCommand& command : kFillTypeCommands) {
        actions.OnTriggered(command.id, [activeView, type = command.kind] {
            if (COru4View* view = activeView())
                view->ApplyFillType(type);
        });
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
    }
    actions.OnTriggered(CommandId::SplitElement, [activeView] {
        if (COru4View* view = activeView())
            view->SplitElement();
    });
    // The button itself groups the selection, while an entry in its drop-down list selects an
    // existing group.
    actions.OnTriggered(CommandId::EditGroup, [activeView] {
        if (COru4View* view = activeView())
            view->Document().GroupSelection();
    });
    actions.OnTriggered(CommandId::EditUngroup, [activeView] {
        if (COru4View* view = activeView())
            view->Document().UngroupSelection();
    });
    AddGroupDropDowns(actions, activeView);
    // The grid and the origin axes are settings of the document: every view of it shows the change.
    const auto toggleGridFlag = [activeView](std::int32_t COru4Grid::*flag) {
        // Builds a handler for one flag, given as a pointer to the grid's member, so that the grid
        // and the axes share the code. activeView is copied again because the handler outlives
        // this function.
        return [activeView, flag] {
            if (COru4View* view = activeView()) {
                COru4Grid& grid = view->Document().GetPrjDefaults().Grid;
                // The flags are integers: any value other than 0 becomes 0, and 0 becomes 1.
                grid.*flag = grid.*flag ? 0 : 1;
                view->Document().UpdateViews(nullptr, HintColorChanged);
            }
        };
    };
    actions.OnTriggered(CommandId::ViewShowGrid, toggleGridFlag(&COru4Grid::m_bShowGrid));
    actions.OnTriggered(CommandId::ViewDesignOrigin, toggleGridFlag(&COru4Grid::m_bShowOrigin));
    // Snapping goes through the document's own method instead of toggleGridFlag, although the
    // update reads it from the same grid settings.
    actions.OnTriggered(CommandId::ViewSnapToGrid, [activeView] {
        if (COru4View* view = activeView())
            view->Document().ToggleSnapToGrid();
    });
    for (const DigitizingModeCommand& command : kDigitizingModeCommands) {
        actions.OnTriggered(command.id, [activeView, mode = command.mode] {
            if (COru4View* view = activeView())
                view->SwitchDigitizingMode(mode);
        });
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
    }
    for (const ViewAction& command : kViewActions) {
        actions.OnTriggered(command.id, [activeView, command] {
            if (COru4View* view = activeView()) {
                // Ruler and graphical zoom are ended before the operation runs, so it works on a
                // view that has left those states. Zoom In ends both, Redraw only the ruler, and
                // Show in 3D neither.
                if (command.endsRuler)
                    view->HideOnScreenRuler();
                if (command.endsGraphicalZoom)
                    view->DisarmGraphicalZoom();
                command.run(*view);
            }
        });
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);
    }
    // Shows commands whose handlers were connected above without touching visibility. An id that
    // has no action is skipped.
    for (CommandId id :
        {CommandId::AutoSequence, CommandId::ProximityPlot, CommandId::ProximityFilter, CommandId::DesignFilter,
            CommandId::HideVectors, CommandId::ShowVectors, CommandId::ClearDirectionLines, CommandId::ClearSpliceLines,
            CommandId::NormalDirection, CommandId::NormalSplice, CommandId::InsertEntryExit, CommandId::ToggleRotation,
            CommandId::TransformOutline, CommandId::ExpandedEditing, CommandId::WireframeEditing,
            CommandId::AutoComputeDirectionLines, CommandId::AutoComputeSpliceLines, CommandId::PlaceOriginHere,
            CommandId::NewDesign, CommandId::SaveLetter, CommandId::RestoreLetter})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);
    for (CommandId id : {CommandId::EditMode, CommandId::InputMode, CommandId::NextElement, CommandId::PreviousElement,
             CommandId::SplitElement, CommandId::ToggleStitches, CommandId::EditGroup, CommandId::EditUngroup,
             CommandId::ViewShowGrid, CommandId::ViewDesignOrigin, CommandId::ViewSnapToGrid, CommandId::ViewGridRuler})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);

    // Checks and enabling follow the active view's input kind and its document's mode.
    const auto update = [&actions, activeView, wizard = ConnectVectorWizardCommands(actions, activeView)] {
        // The wizard's commands were connected once, when this function object was created; the
        // call here only refreshes their states.
        wizard();
        COru4View* view = activeView();
        // Without a view the mode is -1, which matches no edit mode. Tests such as the one for
        // expanded editing can therefore leave out the view and still come out false.
        const int mode = view ? view->Document().GetEditMode() : -1;
        for (const InputCommand& command : kInputCommands)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(view != nullptr);
                // Both the edit mode and the kind must match: a kind that the view still remembers
                // after leaving input mode does not keep its button pressed.
                action->setChecked(view && mode == kEditModeInput && view->GetInputKind() == command.inputKind);
            }
        for (const ShapeCommand& command : kShapeCommands)
            if (QAction* action = actions.Action(command.id)) {
                // UpdateAutoShapeState returns its answers through these two variables. Without a
                // view it is not called, and they stay false.
                bool enabled = false;
                bool checked = false;
                if (view)
                    view->UpdateAutoShapeState(command.inputMode, enabled, checked);
                action->setEnabled(enabled);
                action->setChecked(checked);
            }
        // Values used by several of the groups below, with neutral ones when there is no view, so
        // that later tests need no further look at the view.
        const bool inputs = view && mode == kEditModeInput;
        const int kind = view ? view->GetInputKind() : InputKind::kNone;
        const int walkType = view ? view->InputWalkType() : 0;
        for (const WalkCommand& command : kWalkCommands)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(
                    view && (command.walkType != WalkTypeCode::kDecorative || COru4View::CanInputDecorativeWalk()));
                // A sequin walk is decorative too.
                const bool decorative
                    = command.walkType == WalkTypeCode::kDecorative && walkType == WalkTypeCode::kSequin;
                // With the walk type kSequin no row matches directly, but the decorative row is
                // checked through the extra test. With kBean only the bean row is checked.
                action->setChecked(inputs && kind == InputKind::kWalk && (walkType == command.walkType || decorative));
            }
        for (const FillInputCommand& command : kFillInputCommands)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(
                    inputs && kind == InputKind::kComplexFill && view->GetFillInputVariant() == command.variant);
            }
        // The generic buttons are checked beside the specific ones. While kColumn2 is input, both
        // Column 2 and the generic column button appear pressed.
        const std::pair<CommandId, bool> lastVariants[] = {{CommandId::InsertWalkStitch, kind == InputKind::kWalk},
            {CommandId::InsertColumnStitch, kind == InputKind::kColumn1 || kind == InputKind::kColumn2},
            {CommandId::InsertSingleline, IsSinglelineKind(kind)},
            {CommandId::InsertSingleLineColumn, IsSinglelineKind(kind)}};
        for (const auto& [id, checked] : lastVariants)
            if (QAction* action = actions.Action(id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(inputs && checked);
            }
        // Each condition starts with the view, so its methods are not called on a null pointer.
        // The values are computed before the loop, whether or not the action exists.
        const std::pair<CommandId, bool> objectCommands[]
            = {{CommandId::HideVectors, view && view->HasVectorObjectsShown(true)},
                {CommandId::ShowVectors, view && view->HasVectorObjectsShown(false)},
                {CommandId::ClearDirectionLines, view && view->CanClearDirectionLines()},
                {CommandId::ClearSpliceLines, view && view->CanClearSpliceLines()},
                {CommandId::AutoComputeDirectionLines, view && view->CanAutoCompute()},
                {CommandId::AutoComputeSpliceLines, view && view->CanAutoCompute()},
                {CommandId::SaveLetter, view && view->CanSaveLetter()},
                {CommandId::RestoreLetter, view && view->CanRestoreLetter()}};
        for (const auto& [id, enabled] : objectCommands)
            if (QAction* action = actions.Action(id))
                action->setEnabled(enabled);
        if (QAction* action = actions.Action(CommandId::ToggleRotation)) {
            action->setEnabled(view && view->CanToggleTrackerMode());
            // The item names the mode it switches to.
            const int trackerMode = view ? view->Tracker().GetMode() : CRectTrackerExt::ModeMoveScale;
            // Both rotating and envelope mode offer the way back to resizing; any other mode
            // offers rotation. Without a view the tracker counts as ModeMoveScale, so the item
            // reads Rotate.
            const bool rotating
                = trackerMode == CRectTrackerExt::ModeRotateSlant || trackerMode == CRectTrackerExt::ModeEnvelope;
            const QString text = rotating ? QStringLiteral("Resize / Edit") : QStringLiteral("&Rotate");
            // Compared with the text stored last time, so that the action is changed, and its
            // change signal sent, only when the wording differs. The property is stored first, so
            // a listener to that signal already finds the new text there.
            if (action->property(kMenuTextProperty).toString() != text) {
                action->setProperty(kMenuTextProperty, text);
                action->setText(text);
            }
        }
        if (QAction* action = actions.Action(CommandId::TransformOutline)) {
            action->setEnabled(view && view->CanTransformOutline());
            action->setChecked(view && view->Tracker().GetMode() == CRectTrackerExt::ModeEnvelope);
        }
        if (QAction* action = actions.Action(CommandId::InsertEntryExit)) {
            action->setEnabled(view && view->CanInputEntryExit());
            action->setChecked(view && view->InputsEntryExit());
        }
        for (const OutlineToolCommand& command : kOutlineToolCommands)
            if (QAction* action = actions.Action(command.id)) {
                // Enabling looks at the step alone, the check mark also at the outline type. Hole,
                // split and island are thus available together, but only the one in use is
                // checked.
                action->setEnabled(view && view->CanUseOutlineTool(command.toolStep));
                action->setChecked(view && view->UsesOutlineTool(command.toolStep, command.outlineType));
            }
        const std::tuple<CommandId, bool, int> lineEditing[]
            = {{CommandId::NormalDirection, view && view->CanEditDirections(), kEditModeDirections},
                {CommandId::NormalSplice, view && view->CanEditSplices(), kEditModeSplices}};
        for (const auto& [id, enabled, lineMode] : lineEditing)
            if (QAction* action = actions.Action(id)) {
                action->setEnabled(enabled);
                // The mark needs the command to be enabled as well as the mode to match, so a
                // disabled command is never shown checked.
                action->setChecked(enabled && mode == lineMode);
            }
        if (QAction* action = actions.Action(CommandId::ExpandedEditing)) {
            // The command stays enabled in its own mode even when the stitches cannot be edited at
            // the moment; otherwise the user could not toggle the mode off again.
            action->setEnabled(view && (mode == kEditModeExpanded || view->CanEditStitches()));
            action->setChecked(mode == kEditModeExpanded);
        }
        if (QAction* action = actions.Action(CommandId::WireframeEditing)) {
            action->setEnabled(view != nullptr);
            action->setChecked(mode == kEditModeWireframe);
        }
        if (QAction* action = actions.Action(CommandId::PreviousInsertTool))
            action->setEnabled(view != nullptr);
        for (CommandId id : {CommandId::EditMode, CommandId::InputMode})
            if (QAction* action = actions.Action(id)) {
                action->setEnabled(view != nullptr);
                // Exactly one of the two is checked while a view exists. In mode 0 the comparison
                // is true for InputMode and false for EditMode; in mode 3, or any other, it is the
                // reverse. Without the view test, mode -1 would check EditMode.
                action->setChecked(view && (mode == kEditModeInput) == (id == CommandId::InputMode));
            }
        // Zero without a view, so the tests on the count below also cover that case.
        const std::size_t selected = view ? view->Document().Selection().size() : 0;
        for (CommandId id : {CommandId::NextElement, CommandId::PreviousElement})
            if (QAction* action = actions.Action(id))
                action->setEnabled(selected == 1);
        if (QAction* action = actions.Action(CommandId::SplitElement))
            action->setEnabled(view && view->CanSplitElement());
        for (const ColumnTypeCommand& command : kColumnTypeCommands)
            if (QAction* action = actions.Action(command.id)) {
                // A negative state disables the command, 0 leaves it enabled and unchecked, and 1
                // checks it. The tiled and fill type commands below use the same scheme.
                const int state = view ? view->ColumnStitchTypeState(command.kind) : -1;
                action->setEnabled(state >= 0);
                action->setChecked(state == 1);
            }
        if (QAction* action = actions.Action(CommandId::FillTiled)) {
            const int state = view ? view->TiledState() : -1;
            action->setEnabled(state >= 0);
            action->setChecked(state == 1);
        }
        for (const ColumnTypeCommand& command : kFillTypeCommands)
            if (QAction* action = actions.Action(command.id)) {
                const int state = view ? view->FillTypeState(command.kind) : -1;
                action->setEnabled(state >= 0);
                action->setChecked(state == 1);
            }
        // Points into the document's defaults and is used only within this update. It is null
        // without a view, which leaves the grid commands unchecked.
        const COru4Grid* grid = view ? &view->Document().GetPrjDefaults().Grid : nullptr;
        const std::pair<CommandId, bool> gridChecks[] = {{CommandId::ViewShowGrid, grid && grid->m_bShowGrid},
            {CommandId::ViewDesignOrigin, grid && grid->m_bShowOrigin},
            {CommandId::ViewSnapToGrid, grid && grid->m_bSnapToGrid},
            {CommandId::ViewGridRuler, view && view->IsGridRulerShown()}};
        for (const auto& [id, checked] : gridChecks)
            if (QAction* action = actions.Action(id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(checked);
            }
        if (QAction* action = actions.Action(CommandId::EditGroup))
            action->setEnabled(view != nullptr); // its list of groups is open to every selection
        if (QAction* action = actions.Action(CommandId::EditUngroup))
            action->setEnabled(view && view->Document().CanUngroupSelection());
        if (QAction* action = actions.Action(CommandId::ToggleStitches))
            UpdateToggleStitchesCommand(*action, view);
        // Sets a general state for all the view actions. The blocks below then narrow it for
        // single commands, such as the zoom steps or fitting the selection, so they have to stay
        // after this loop or it would overwrite them.
        for (const ViewAction& command : kViewActions)
            if (QAction* action = actions.Action(command.id))
                action->setEnabled(view != nullptr);
        const std::pair<CommandId, bool> zoomSteps[]
            = {{CommandId::ViewZoomIn, view && view->CanZoomIn()}, {CommandId::ViewZoomOut, view && view->CanZoomOut()},
                {CommandId::ViewActualSize, view && view->CanActualSize()},
                {CommandId::ViewZoomPrevious, view && view->CanPreviousView()},
                {CommandId::ViewGraphicalZoomIn, view && view->CanZoomIn()}};
        for (const auto& [id, enabled] : zoomSteps)
            if (QAction* action = actions.Action(id))
                action->setEnabled(enabled);
        // A selected project can be fitted or centred like selected objects, even though the
        // selection itself is then counted as empty.
        const bool fits = view && (selected > 0 || view->Document().IsProjectSelected());
        for (CommandId id : {CommandId::ViewFitSelection, CommandId::ViewCenterSelection})
            if (QAction* action = actions.Action(id))
                action->setEnabled(fits);
        if (QAction* action = actions.Action(CommandId::ToggleExpandedPoints)) {
            action->setEnabled(selected > 0);
            action->setChecked(view && view->SelectionExpandedPointsState() == 1);
        }
        if (QAction* action = actions.Action(CommandId::ViewShowIn3D))
            action->setChecked(view && view->ShowsIn3D());
        if (QAction* action = actions.Action(CommandId::CustomSelect)) {
            // Enabled also while a custom selection is in progress, so that the command can end it
            // even when a new one could not be started.
            action->setEnabled(view && (view->IsCustomSelecting() || view->CanCustomSelect()));
            action->setChecked(view && view->IsCustomSelecting());
        }
        // Speed is the reverse of the delay: a delay of 30 is shown as 70. Without a view the last
        // text stays.
        if (QAction* action = actions.Action(CommandId::ViewRedrawSpeed); action && view)
            action->setText(QStringLiteral("Redraw Speed - %1").arg(100 - view->GetRedrawDelay()));
        if (QAction* action = actions.Action(CommandId::ToggleConnectors))
            action->setChecked(view && view->Document().IsShowingConnectors());
        for (const DigitizingModeCommand& command : kDigitizingModeCommands)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(view != nullptr);
                action->setChecked(view && view->Document().GetDigitizingMode() == command.mode);
            }
        if (QAction* action = actions.Action(CommandId::ViewDisplayHoop)) {
            CMainFrameInterface* frame = GetMainFrameInterface();
            // The hoop is drawn from the database, and the background draws none without it, so
            // the command needs a frame that has one.
            action->setEnabled(view && frame && frame->GetHoopDatabase());
            action->setChecked(view && view->Document().IsHoopShown());
        }
        if (QAction* action = actions.Action(CommandId::ViewRuler))
            action->setChecked(view && view->IsOnScreenRulerShown());
        for (CommandId id : {CommandId::ProximityPlot, CommandId::ProximityFilter, CommandId::DesignFilter})
            if (QAction* action = actions.Action(id))
                action->setEnabled(view != nullptr);
        // The plot counts as on for as long as the document has an analyzer; the pointer itself
        // serves as the flag.
        if (QAction* action = actions.Action(CommandId::ProximityPlot))
            action->setChecked(view && view->Document().GetExpandedAnalyzer());
        // Needs at least two selected objects.
        if (QAction* action = actions.Action(CommandId::ClosestEntryExit))
            action->setEnabled(view && view->Document().Selection().size() > 1);
        if (QAction* action = actions.Action(CommandId::AutoSequence)) {
            // A view may have no current design, so the pointer is tested before its children are
            // counted. A design with fewer than two of them leaves nothing to reorder.
            const CDesign* design = view ? view->Document().GetCurrentDesign() : nullptr;
            action->setEnabled(design && design->GetChildCount() > 1);
        }
        // Only the check mark is set here; whether the command is enabled was decided with the
        // zoom steps above.
        if (QAction* action = actions.Action(CommandId::ViewGraphicalZoomIn))
            action->setChecked(view && view->IsGraphicalZoomArmed());
    };
    // The first run gives the actions their proper state right away, before the caller has had a
    // reason to update them.
    update();
    return update;
}

// Without a view the mode is taken as the whole project. That disables the command and also
// protects the last statement: it calls the view only in selection mode, which a missing view can
// never report.
void UpdateToggleStitchesCommand(QAction& action, COru4View* view)
{
    // The whole project (2) and a group (3) are not toggled from here.
    const int designMode = view ? view->Document().GetDesignMode() : COru4Doc::DesignModeProject;
    // The document must hold at least one design as well as be in a mode other than project or
    // group.
    action.setEnabled(view && view->Document().GetDesignCount() > 0 && designMode != COru4Doc::DesignModeProject
        && designMode != COru4Doc::DesignModeGroup);
    // Checked while the stitches show, that is, unless the whole selection is hidden.
    action.setChecked(designMode != COru4Doc::DesignModeSelection || view->ToggleSelectionVisibility(-1, true) == 0);
}

} // namespace corvantia
