/*
 * Connects the commands that reshape or convert selected elements to the active document, and
 * enables them by what its selection allows. The boolean commands share one table and one handler,
 * while the others have handlers that first ask the user through a dialog or a page. Handlers look
 * the document up again and return early if there is nothing to work on; otherwise they end in
 * Refresh. Nothing here listens for selection changes, so Refresh has to be called from outside
 * after them.
 */
#include "app/shell/ElementCommands.h"

#include "app/dialogs/ShadowDlg.h"
#include "app/dialogs/VectorConversionDlgs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/classic/ToolPages.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"

#include <QAction>

namespace corvantia {

namespace {

using Kind = COru4Doc::CommandBoolean;

// Both the constructor and Refresh walk this table, so a boolean command added here is connected,
// shown and enabled with the others.
constexpr std::pair<CommandId, Kind> kCommands[] = {{CommandId::CombineElements, Kind::Combine},
    {CommandId::SubtractElements, Kind::Subtract}, {CommandId::BreakObject, Kind::Break}};

} // namespace

CElementCommands::CElementCommands(CDesignDocuments& documents, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_actions(actions)
{
    for (const auto& [id, kind] : kCommands) {
        QAction* action = actions.Action(id);
        // The id and kind are captured by value because the lambda runs long after the loop has
        // ended.
        connect(action, &QAction::triggered, this,
            [this, id, kind] { Apply(static_cast<int>(kind), static_cast<int>(id)); });
        action->setVisible(true);
    }
    QAction* offset = actions.Action(CommandId::OffsetOutline);
    connect(offset, &QAction::triggered, this, &CElementCommands::OffsetOutline);
    offset->setVisible(true);
    QAction* shadow = actions.Action(CommandId::CreateShadow);
    connect(shadow, &QAction::triggered, this, &CElementCommands::CreateShadow);
    shadow->setVisible(true);
    QAction* crossStitch = actions.Action(CommandId::ConvertToCrossStitch);
    connect(crossStitch, &QAction::triggered, this, &CElementCommands::ConvertToCrossStitch);
    crossStitch->setVisible(true);
    Refresh();
}

COru4Doc* CElementCommands::ActiveDocument()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    return active ? &active->Document() : nullptr;
}

void CElementCommands::Refresh()
{
    COru4Doc* document = ActiveDocument();
    // One answer serves the whole table: combine, subtract and break are enabled or disabled
    // together.
    const bool possible = document && document->CanApplyBoolean();
    for (const auto& [id, kind] : kCommands)
        m_actions.Action(id)->setEnabled(possible);
    m_actions.Action(CommandId::OffsetOutline)->setEnabled(document && document->CanOffsetOutlines());
    m_actions.Action(CommandId::CreateShadow)->setEnabled(document && CanCreateShadow(*document));
    m_actions.Action(CommandId::ConvertToCrossStitch)
        ->setEnabled(document && (!document->SelectedPictures().empty() || !document->Selection().empty()));
}

// The kind travels as an int because the header only declares COru4Doc, whose nested type cannot
// be named there. The command id goes along to the document with it.
void CElementCommands::Apply(int kind, int command)
{
    if (COru4Doc* document = ActiveDocument())
        document->ApplyFillBoolean(static_cast<Kind>(kind), command);
    Refresh();
}

/// The offset is asked for first; an offset of 0 changes nothing.
void CElementCommands::OffsetOutline()
{
    COru4Doc* document = ActiveDocument();
    if (!document || document->Selection().empty())
        return;
    CMainFrameInterface* frame = GetMainFrameInterface();
    // A dialog without a main frame gets a null parent and opens as a window of its own.
    CVectorOffsetDlg dialog(frame ? frame->GetMainFrame() : nullptr);
    if (dialog.exec() == QDialog::Accepted)
        document->OffsetSelectedOutlines(dialog.m_offset, static_cast<int>(CommandId::OffsetOutline));
    Refresh();
}

/// The dialog opens on the selection's shadow when it has one; OK builds or updates it.
void CElementCommands::CreateShadow()
{
    COru4Doc* document = ActiveDocument();
    if (!document || !CanCreateShadow(*document))
        return;
    CMainFrameInterface* frame = GetMainFrameInterface();
    CShadowDlg dialog(LoadShadowChoices(*document), frame ? frame->GetMainFrame() : nullptr);
    // The namespace is spelled out because the member function of the same name hides the free
    // function that builds the shadow. Cancel leaves the document untouched.
    if (dialog.exec() == QDialog::Accepted)
        corvantia::CreateShadow(*document, dialog.Choices());
    Refresh();
}

/// The cross-stitch page over the selection, which makes the new cross stitch on Apply.
void CElementCommands::ConvertToCrossStitch()
{
    COru4Doc* document = ActiveDocument();
    if (!document || (document->SelectedPictures().empty() && document->Selection().empty()))
        return;
    CMainFrameInterface* frame = GetMainFrameInterface();
    OpenPageSet(static_cast<int>(CommandId::ConvertToCrossStitch), CrossStitchConversionPageSet(*document),
        frame ? frame->GetMainFrame() : nullptr);
    Refresh();
}

// Only the first selected object counts: vector art followed by another kind gives true, the
// reverse order gives false. Selected pictures decide the answer before the objects are looked at.
bool ConvertsToCrossStitch(COru4Doc& document)
{
    const std::vector<COutlines*>& selection = document.Selection();
    return !document.SelectedPictures().empty()
        || (!selection.empty() && selection.front() && selection.front()->IsVectorObject());
}

} // namespace corvantia
