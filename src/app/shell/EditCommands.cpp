/*
 * Connects the Edit menu's actions to the active document and keeps their enabled state in step
 * with it. A handler asks for the active document anew, acts if there is one, and ends in Refresh,
 * which recomputes the state of the actions together. The system clipboard also triggers Refresh,
 * but changes of selection or of active design made elsewhere do not, so other code has to call it
 * for those. The Undo and Redo drop-down lists lead to the same step functions as the plain
 * commands.
 */
#include "app/shell/EditCommands.h"

#include "app/frame/CommandActions.h"
#include "app/shell/OpenDesigns.h"
#include "document/Clipboard.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ExpStitch.h"
#include "platform/text/StringTable.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace corvantia {

using enum CommandId;

/// The name of a step that neither its text nor its command names.
constexpr const char* kUnnamedStep = "Edit";

namespace {

/// What the step lists call a step: its own text, the text it names, or the name of the command that made it.
std::string StepName(const CAction& step)
{
    if (!step.GetText().empty())
        return step.GetText();
    // A text id of 0 means that the step has none. An id whose text is empty falls through to the
    // command's name.
    if (step.GetTextId() != 0)
        if (std::string text = LookupText(step.GetTextId()); !text.empty())
            return text;
    if (const CommandEntry* command = FindCommand(step.GetCommandId())) {
        const std::string_view prompt = command->prompt;
        // The name is what follows the last line break: "Takes back a step\nUndo" gives "Undo".
        // Without a break, rfind returns npos, npos + 1 wraps to 0 and the whole prompt is used.
        return std::string(prompt.substr(prompt.rfind('\n') + 1));
    }
    return kUnnamedStep;
}

/// With stitches of one expanded-stitch object selected, Delete takes out those stitches, as one undo step,
/// rather than the object; false when the selection is not such.
bool DeleteSelectedStitches(COru4Doc& document)
{
    const std::vector<COutlines*>& selection = document.Selection();
    // Stays null for no selection, for several objects and for one object of another kind, and the
    // caller then deletes in the ordinary way.
    auto* stitches = selection.size() == 1 ? dynamic_cast<CExpStitch*>(selection.front()) : nullptr;
    if (!stitches || document.SelectedStitches().empty())
        return false;
    document.BeginUndoAction(ActionMode::Objects);
    const int deleted = stitches->DeleteSelectedStitches(document);
    // The undo action is closed even when no stitch went, and the first argument reports that
    // case. The function still returns true then, as false would make Delete remove the whole
    // object.
    document.EndUndoAction(deleted == 0, static_cast<int>(CommandId::EditDelete), HintObjectsChanged);
    return true;
}

} // namespace

// The function holds the collection by reference and asks it at each call, so the collection must
// outlive this object, while the active design may change or vanish between commands.
CEditCommands::CEditCommands(CDesignDocuments& documents, COru4Clipboard& clipboard, CommandActions& actions)
    : CEditCommands(
        [&documents]() -> COru4Doc* {
            CDesignDocument* active = documents.ActiveDesign();
            return active ? &active->Document() : nullptr;
        },
        clipboard, actions)
{
}

CEditCommands::CEditCommands(
    std::function<COru4Doc*()> activeDocument, COru4Clipboard& clipboard, CommandActions& actions)
    : QObject(&actions), m_activeDocument(std::move(activeDocument)), m_clipboard(clipboard), m_actions(actions)
{
    // Connected with this object as the receiver, so that the commands let go of the documents with it.
    const std::pair<CommandId, void (CEditCommands::*)()> handlers[]
        = {{EditUndo, &CEditCommands::Undo}, {EditRedo, &CEditCommands::Redo}, {EditCut, &CEditCommands::Cut},
            {EditCopy, &CEditCommands::Copy}, {EditPaste, &CEditCommands::Paste},
            {EditSelectAll, &CEditCommands::SelectAll}, {EditDelete, &CEditCommands::Delete}};
    for (const auto& [id, handler] : handlers) {
        QAction* action = actions.Action(id);
        connect(action, &QAction::triggered, this, handler);
        action->setVisible(true);
    }
    // What can be pasted may change through another program, so Paste has to follow the system
    // clipboard as well as this program's own commands.
    if (QClipboard* system = QGuiApplication::clipboard())
        connect(system, &QClipboard::dataChanged, this, &CEditCommands::Refresh);
    Refresh();
}

COru4Doc* CEditCommands::Active() const
{
    return m_activeDocument();
}

void CEditCommands::Refresh()
{
    COru4Doc* document = Active();
    const bool selected = document && !document->Selection().empty();
    m_actions.Action(EditUndo)->setEnabled(document && document->CanUndo());
    m_actions.Action(EditRedo)->setEnabled(document && document->CanRedo());
    m_actions.Action(EditCut)->setEnabled(selected);
    m_actions.Action(EditCopy)->setEnabled(selected);
    // Selected pictures alone enable Delete but neither Cut nor Copy, which need selected objects.
    m_actions.Action(EditDelete)->setEnabled(selected || (document && !document->SelectedPictures().empty()));
    m_actions.Action(EditSelectAll)->setEnabled(document && document->GetDesignCount() > 0);
    m_actions.Action(EditPaste)->setEnabled(document && CanPaste(m_clipboard));
}

void CEditCommands::Undo()
{
    UndoSteps(1);
}

void CEditCommands::Redo()
{
    RedoSteps(1);
}

void CEditCommands::UndoSteps(int count)
{
    // The document is asked before each step, so a count larger than the list stops at its end,
    // and a count of 0 or less does nothing.
    if (COru4Doc* active = Active())
        for (int i = 0; i < count && active->CanUndo(); ++i)
            active->Undo();
    Refresh();
}

void CEditCommands::RedoSteps(int count)
{
    if (COru4Doc* active = Active())
        for (int i = 0; i < count && active->CanRedo(); ++i)
            active->Redo();
    Refresh();
}

void CEditCommands::AttachStepLists(QToolBar& bar)
{
    const auto attach = [this, &bar](CommandId id, bool undo) {
        // The result is null when the bar does not show the action or shows it through another
        // kind of widget; that command then simply gets no list.
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(m_actions.Action(id)));
        if (!button)
            return;
        auto* list = new QMenu(button);
        connect(list, &QMenu::aboutToShow, this, [this, list, undo] {
            // Built afresh at each opening, because the steps and the active document may have
            // changed since. Without an active document the list stays empty.
            list->clear();
            COru4Doc* active = Active();
            if (!active)
                return;
            const COru4Doc& document = *active;
            const auto& steps = undo ? document.UndoSteps() : document.RedoSteps();
            // The next step first; choosing an entry takes back the steps up to it.
            for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
                // The newest step is at the back. With 5 steps, k = 0 reads index 4 and k = 2
                // reads index 2; choosing the latter runs 3 steps. As k stays below the size, the
                // unsigned subtraction cannot wrap.
                const CAction& step = *steps[steps.size() - 1 - static_cast<std::size_t>(k)];
                QAction* entry = list->addAction(QString::fromStdString(StepName(step)));
                connect(
                    entry, &QAction::triggered, this, [this, undo, k] { undo ? UndoSteps(k + 1) : RedoSteps(k + 1); });
            }
        });
        button->setMenu(list);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    attach(EditUndo, true);
    attach(EditRedo, false);
}

void CEditCommands::Cut()
{
    COru4Doc* active = Active();
    // The elements go only once they are safely on the clipboard.
    if (active && CopySelection(*active, m_clipboard))
        active->DeleteSelection();
    Refresh();
}

void CEditCommands::Copy()
{
    if (COru4Doc* active = Active())
        CopySelection(*active, m_clipboard);
    Refresh();
}

void CEditCommands::Paste()
{
    COru4Doc* active = Active();
    // The views are told of a new selection only when something was really pasted.
    if (active && PasteClipboard(*active, m_clipboard))
        active->UpdateViews(nullptr, HintSelectionChanged);
    Refresh();
}

void CEditCommands::SelectAll()
{
    if (COru4Doc* active = Active())
        active->SelectAll();
    Refresh();
}

void CEditCommands::Delete()
{
    // The narrowest target goes first: stitches within one object are tried before the objects
    // themselves, since deleting the selection would take the object with its stitches.
    if (COru4Doc* active = Active()) {
        COru4Doc& document = *active;
        // Pictures are selected on their own, never together with objects.
        if (document.Selection().empty())
            document.DeleteSelectedPictures();
        else if (!DeleteSelectedStitches(document))
            document.DeleteSelection();
    }
    Refresh();
}

} // namespace corvantia
