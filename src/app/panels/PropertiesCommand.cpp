#include "app/panels/PropertiesCommand.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/classic/ToolPages.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"

#include <QAction>

namespace corvantia {

namespace {

/// Hints after which a shown sheet takes the selection again at once; the document marks the others that ask for
/// it as a pending refresh.
bool RefreshesSheet(int hint)
{
    switch (hint) {
    case HintAll:
    case HintObjectSelected:
    case HintUndoRedo:
        return true;
    default:
        return false;
    }
}

} // namespace

CPropertiesCommand::CPropertiesCommand(CDesignDocuments& documents, CommandActions& actions, QWidget* mainWindow)
    : QObject(mainWindow), m_documents(documents), m_actions(actions), m_mainWindow(mainWindow)
{
    // The sheet follows the changes of the design it shows that ask for it.
    COru4Doc::SetPropertyRefresher([this](COru4Doc& document) {
        if (m_sheet && m_sheet->isVisible() && &document == m_observed)
            m_sheet->SetSelection(&document);
    });
    QAction* action = actions.Action(CommandId::EditProperties);
    connect(action, &QAction::triggered, this, &CPropertiesCommand::ShowSheet);
    action->setVisible(true);
    Refresh();
}

CPropertiesCommand::~CPropertiesCommand()
{
    COru4Doc::SetPropertyRefresher(nullptr);
    Observe(nullptr);
}

void CPropertiesCommand::Observe(COru4Doc* document)
{
    if (document == m_observed)
        return;
    if (m_observed && IsOpen(m_observed))
        m_observed->RemoveObserver(this);
    m_observed = document;
    if (m_observed)
        m_observed->AddObserver(this);
}

CObjectPropertiesDlg* CPropertiesCommand::Sheet() const
{
    return m_sheet.data();
}

bool CPropertiesCommand::IsOpen(const COru4Doc* document) const
{
    for (CShellDocument* open : m_documents.Documents())
        if (auto* design = dynamic_cast<CDesignDocument*>(open); design && &design->Document() == document)
            return true;
    return false;
}

void CPropertiesCommand::Refresh()
{
    if (m_observed && !IsOpen(m_observed)) {
        // Its design was closed: the sheet must not touch it again.
        m_observed = nullptr;
        if (m_sheet)
            m_sheet->SetSelection(nullptr);
    }
    CDesignDocument* active = m_documents.ActiveDesign();
    COru4Doc* document = active ? &active->Document() : nullptr;
    m_actions.Action(CommandId::EditProperties)->setEnabled(document != nullptr);
    if (!m_sheet || !m_sheet->isVisible())
        return;
    Observe(document);
    m_sheet->SetSelection(document);
}

void CPropertiesCommand::ShowSheet()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    if (!active)
        return;
    COru4View* view = active->View();
    DigitizePoint* point = view && view->SelectedPoints().size() == 1 ? view->SelectedPoints().front() : nullptr;
    if (std::optional<ClassicPageSet> pages = PropertiesPageSet(active->Document(), point)) {
        OpenPageSet(static_cast<int>(CommandId::EditProperties), std::move(*pages), m_mainWindow);
        return;
    }
    if (!m_sheet) {
        m_sheet = new CObjectPropertiesDlg(m_mainWindow);
        m_sheet->setModal(false);
        if (m_prepare)
            m_prepare(*m_sheet);
    }
    Observe(&active->Document());
    m_sheet->SetSelection(&active->Document());
    m_sheet->show();
    m_sheet->raise();
}

void CPropertiesCommand::OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines*)
{
    // The sheet takes up a refresh that the change asked for before the user can act on the sheet again.
    if (document.HasPendingPropertyRefresh()) {
        document.RefreshPendingProperties();
        return;
    }
    if (m_sheet && m_sheet->isVisible() && RefreshesSheet(hint))
        m_sheet->SetSelection(&document);
}

} // namespace corvantia
