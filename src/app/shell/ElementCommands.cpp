#include "app/shell/ElementCommands.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"

#include <QAction>

namespace corvantia {

namespace {

using Kind = COru4Doc::CommandBoolean;

constexpr std::pair<CommandId, Kind> kCommands[] = {{CommandId::CombineElements, Kind::Combine},
    {CommandId::SubtractElements, Kind::Subtract}, {CommandId::BreakObject, Kind::Break}};

} // namespace

CElementCommands::CElementCommands(CDesignDocuments& documents, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_actions(actions)
{
    for (const auto& [id, kind] : kCommands) {
        QAction* action = actions.Action(id);
        connect(action, &QAction::triggered, this,
            [this, id, kind] { Apply(static_cast<int>(kind), static_cast<int>(id)); });
        action->setVisible(true);
    }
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
    const bool possible = document && document->CanApplyBoolean();
    for (const auto& [id, kind] : kCommands)
        m_actions.Action(id)->setEnabled(possible);
}

void CElementCommands::Apply(int kind, int command)
{
    if (COru4Doc* document = ActiveDocument())
        document->ApplyFillBoolean(static_cast<Kind>(kind), command);
    Refresh();
}

} // namespace corvantia
