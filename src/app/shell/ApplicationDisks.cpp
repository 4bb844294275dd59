/*
 * Moves designs between machine diskettes and open documents, with the same disk dialog serving
 * both directions. Import runs the dialog first and picks the receiving document only after it is
 * accepted, so cancelling leaves the documents untouched. Export needs an active design before the
 * dialog opens.
 */
#include "app/dialogs/FileImportDlg.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/ShellTexts.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

namespace corvantia {

namespace {

COru4Doc* DesignOf(CShellDocument* document)
{
    // Null both without a document and when its interface is of another class, so callers need one
    // check.
    return document ? dynamic_cast<COru4Doc*>(document->DocumentInterface()) : nullptr;
}

} // namespace

void COru4App::OnImportFromDisk()
{
    if (!m_documents->Available()) {
        CurrentPrompts().Tell(LookupText(IDS_READER_NOT_AVAILABLE), PromptIcon::Warning);
        return;
    }
    CFileImport dialog(
        m_host->Profile(), false, {}, [this](const std::string& topic) { m_mainFrame->ShowHelpTopic(topic); },
        m_mainFrame.get());
    if (dialog.exec() != QDialog::Accepted || !dialog.Session().Disk())
        return;
    // The design goes where a file's would: into a garment document shown, else into a new design.
    CShellDocument* target = m_documents->ActiveDocument();
    // Remembers whether the target was made here: a failed import closes a new document but leaves
    // the user's garment document open.
    bool created = false;
    if (!target || !target->HoldsProductData()) {
        target = OnNewDesign();
        created = true;
    }
    COru4Doc* document = DesignOf(target);
    if (!document)
        return;
    const WaitCursor wait;
    if (!document->ImportDiskDesign(*dialog.Session().Disk(), dialog.Expanded(), dialog.Condensed())) {
        if (created)
            target->Close();
        return;
    }
    target->EnterEditMode();
    target->ClearSelection();
    target->UpdateAllViews(HINT_FILE_IMPORTED);
}

void COru4App::OnExportToDisk()
{
    COru4Doc* document = DesignOf(m_documents->ActiveDocument());
    if (!document)
        return;
    // The callback holds a plain pointer, so the document must outlive the dialog.
    CFileImport dialog(
        m_host->Profile(), true, [document](CFDisk& disk) { document->TargetDisk(disk); },
        [this](const std::string& topic) { m_mainFrame->ShowHelpTopic(topic); }, m_mainFrame.get());
    dialog.exec();
}

} // namespace corvantia
