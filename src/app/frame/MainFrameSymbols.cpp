/*
 * Builds the dockable symbol bar and shows it on command. CreateSymbolViewBar has to run first,
 * since the other two methods do nothing while m_symbolBar is null. ShowSymbolViewer goes through
 * OnShowSymbolView, then picks the kind of symbols to list.
 */
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/patterns/PatternCommands.h"
#include "app/patterns/SymbolLibrary.h"
#include "app/patterns/SymbolViewer.h"
#include "app/shell/Application.h"
#include "app/view/Oru4View.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace corvantia {

void CMainFrame::CreateSymbolViewBar()
{
    m_symbolBar = new QDockWidget(tr("Symbol View"), this);
    m_symbolBar->setObjectName("SymbolViewBar");
    // Looked up on every call, so the viewer follows the window that is current then; null without
    // a child frame.
    const auto activeView = [this]() -> COru4View* {
        auto* frame = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
        return frame ? frame->View() : nullptr;
    };
    m_symbolViewer = new CSymbolViewer([this] { return m_app.PatternLibrary(); }, Profile(), activeView, m_symbolBar);
    m_symbolViewer->SetFileOpener([this](const std::string& path) { m_app.OpenDocumentFile(path); });
    m_symbolViewer->SetDesignSaver([this, activeView](int type, const std::string* category, const std::string& name) {
        COru4View* view = activeView();
        if (view && m_app.PatternLibrary())
            SaveDesignAsCustom(view->Document(), *m_app.PatternLibrary(), type, category, name, this);
    });
    m_symbolBar->setWidget(m_symbolViewer);
    addDockWidget(Qt::RightDockWidgetArea, m_symbolBar);
    m_symbolBar->hide();
    // Custom Shape shows the library's shapes as thumbnails beside its menu.
    m_actions->OnTriggered(CommandId::CustomShape, [this] { ShowSymbolViewer(SymbolKind::kShapes); });
    // Qt also reports a dock as not visible when another tab covers it, so the mark follows
    // isHidden() and not the signal's argument.
    if (QAction* command = m_actions->Action(CommandId::ShowSymbolView))
        connect(m_symbolBar, &QDockWidget::visibilityChanged, command,
            [this, command] { command->setChecked(!m_symbolBar->isHidden()); });
}

void CMainFrame::OnShowSymbolView()
{
    if (!m_symbolBar)
        return;
    if (m_symbolBar->isHidden())
        m_symbolBar->show();
    else if (!m_symbolViewer->IsFilled())
        m_symbolViewer->FillList();
    m_symbolBar->raise();
    // Triggering a checkable action flips its mark; setting it again keeps the mark on, as this
    // command never hides the bar.
    if (QAction* command = m_actions->Action(CommandId::ShowSymbolView))
        command->setChecked(true);
}

void CMainFrame::ShowSymbolViewer(int kind)
{
    if (!m_symbolBar)
        return;
    // Must be read before OnShowSymbolView, which leaves the bar shown in either case.
    const bool wasShown = !m_symbolBar->isHidden();
    OnShowSymbolView();
    m_symbolViewer->ShowKind(kind, wasShown);
}

} // namespace corvantia
