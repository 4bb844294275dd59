/*
 * Keeps the alphabet editor in a dock bar on the left and creates, activates and closes documents
 * through the shell's document list and the MDI area. One flag, m_bAlphabetEditorShown, decides
 * which way the toggle command goes. Document changes pass through NotifyDocumentChange, which
 * serves both the editor and the fabric style box.
 */
#include "app/frame/MainFrame.h"

#include "app/bars/AlphEditView.h"
#include "app/frame/ChildFrame.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/shell/Application.h"
#include "app/shell/DesignDocuments.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "lettering/object/LetterSource.h"
#include "platform/host/Host.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace corvantia {

namespace {

/// The shell's document that holds the document, or null.
CShellDocument* ShellDocumentOf(CShellDocuments& documents, const COru4Doc& document)
{
    // Matches by address, so a second document with equal contents is not taken for this one.
    for (CShellDocument* open : documents.Documents())
        if (open->DocumentInterface() == &document)
            return open;
    return nullptr;
}

} // namespace

void CMainFrame::CreateAlphabetEditorBar()
{
    m_alphabetBar = new QDockWidget(tr("Alphabet Editor"), this);
    // QMainWindow::saveState and restoreState identify a dock by its object name, so a changed
    // name no longer matches a layout saved before.
    m_alphabetBar->setObjectName("AlphabetEditorBar");
    m_alphabetEditor = new CAlphEditView(*this, UserFolder(DataKind::Alphabets, true), m_alphabetBar);
    m_alphabetBar->setWidget(m_alphabetEditor);
    addDockWidget(Qt::LeftDockWidgetArea, m_alphabetBar);
    // The bar goes with the command, which ends the letter editing, or with the letter's window.
    m_alphabetBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_alphabetBar->hide();
}

void CMainFrame::OnAlphabetEditor()
{
    if (!m_alphabetEditor)
        return;
    if (m_bAlphabetEditorShown) {
        m_alphabetEditor->EndEditing();
        ShowAlphabetEditorBar(false);
    } else {
        // A letter's window that the bar was hidden for goes first: the editor starts afresh.
        m_alphabetEditor->EndEditing();
        ShowAlphabetEditorBar(true);
        m_alphabetEditor->Initialise(true);
    }
    // A checkable action flips its own mark when triggered, so both paths end by setting the mark
    // from the flag.
    if (QAction* command = m_actions->Action(CommandId::ToolsAlphabetEditor))
        command->setChecked(m_bAlphabetEditorShown);
}

void CMainFrame::NotifyDocumentChange(COru4Doc* document, bool closing)
{
    if (m_alphabetEditor)
        m_alphabetEditor->OnDocumentChange(closing, document);
    // Runs without an editor too, and goes by the active document rather than by the one passed
    // in.
    SelectDocumentFabricStyle();
}

COru4Doc* CMainFrame::NewLetterDocument()
{
    CShellDocument* created = m_app.Documents().NewDocument();
    // Null means either that no document was made or that the new one is not a COru4Doc.
    return created ? dynamic_cast<COru4Doc*>(created->DocumentInterface()) : nullptr;
}

void CMainFrame::ActivateDocument(COru4Doc& document)
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(window);
            frame && frame->View() && frame->View()->GetDocument() == &document) {
            // Activating the window that is already current changes nothing and so announces
            // nothing; the notice is sent directly instead.
            if (m_mdiArea->currentSubWindow() == window)
                NotifyDocumentChange(&document, false);
            else
                m_mdiArea->setActiveSubWindow(window);
            // With several windows on one document, the first in the list wins; with none, the
            // call does nothing.
            return;
        }
}

void CMainFrame::CloseDocument(COru4Doc& document)
{
    if (CShellDocument* open = ShellDocumentOf(m_app.Documents(), document))
        open->Close();
}

void CMainFrame::ShowAlphabetEditorBar(bool shown)
{
    // Set before the bar changes, because setVisible can run connected slots at once and they
    // should find the new state.
    m_bAlphabetEditorShown = shown;
    if (m_alphabetBar)
        m_alphabetBar->setVisible(shown);
    if (QAction* command = m_actions->Action(CommandId::ToolsAlphabetEditor))
        command->setChecked(shown);
}

// Changes the flag alone; the bar and the check mark stay as they are. After false, the next
// OnAlphabetEditor shows the bar and initialises the editor.
void CMainFrame::SetAlphabetEditorFlag(bool shown)
{
    m_bAlphabetEditorShown = shown;
}

void CMainFrame::RefreshAlphabetLists()
{
    RefreshAlphabets();
}

} // namespace corvantia
