#include "app/shell/EditCommands.h"

#include "app/frame/CommandActions.h"
#include "app/shell/OpenDesigns.h"
#include "document/Clipboard.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace corvantia {

using enum CommandId;

CEditCommands::CEditCommands(CDesignDocuments& documents, COru4Clipboard& clipboard, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_clipboard(clipboard), m_actions(actions)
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
    if (QClipboard* system = QGuiApplication::clipboard())
        connect(system, &QClipboard::dataChanged, this, &CEditCommands::Refresh);
    Refresh();
}

CDesignDocument* CEditCommands::Active() const
{
    return m_documents.ActiveDesign();
}

void CEditCommands::Refresh()
{
    CDesignDocument* active = Active();
    COru4Doc* document = active ? &active->Document() : nullptr;
    const bool selected = document && !document->Selection().empty();
    m_actions.Action(EditUndo)->setEnabled(document && document->CanUndo());
    m_actions.Action(EditRedo)->setEnabled(document && document->CanRedo());
    m_actions.Action(EditCut)->setEnabled(selected);
    m_actions.Action(EditCopy)->setEnabled(selected);
    m_actions.Action(EditDelete)->setEnabled(selected);
    m_actions.Action(EditSelectAll)->setEnabled(document && document->GetDesignCount() > 0);
    m_actions.Action(EditPaste)->setEnabled(document && m_clipboard.GetContentKind() == ClipboardContent::Objects);
}

void CEditCommands::Undo()
{
    if (CDesignDocument* active = Active())
        active->Document().Undo();
    Refresh();
}

void CEditCommands::Redo()
{
    if (CDesignDocument* active = Active())
        active->Document().Redo();
    Refresh();
}

void CEditCommands::Cut()
{
    CDesignDocument* active = Active();
    // The elements go only once they are safely on the clipboard.
    if (active && CopySelection(active->Document(), m_clipboard))
        active->Document().DeleteSelection();
    Refresh();
}

void CEditCommands::Copy()
{
    if (CDesignDocument* active = Active())
        CopySelection(active->Document(), m_clipboard);
    Refresh();
}

void CEditCommands::Paste()
{
    CDesignDocument* active = Active();
    if (active && PasteObjects(active->Document(), m_clipboard) > 0)
        active->Document().UpdateViews(nullptr, HintSelectionChanged);
    Refresh();
}

void CEditCommands::SelectAll()
{
    if (CDesignDocument* active = Active())
        active->Document().SelectAll();
    Refresh();
}

void CEditCommands::Delete()
{
    if (CDesignDocument* active = Active())
        active->Document().DeleteSelection();
    Refresh();
}

} // namespace corvantia
