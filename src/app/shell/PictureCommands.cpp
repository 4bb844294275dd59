/*
 * Connects the menu actions for background pictures to operations on the active design. Each
 * handler fetches the design or picture anew when it is triggered and returns quietly if there is
 * none, so it does not rely on the action having been disabled. The handlers that can change which
 * pictures exist or are selected end with Refresh, which sets the enabled state again; selection
 * changes made elsewhere need a Refresh call from outside.
 */
#include "app/shell/PictureCommands.h"

#include "app/dialogs/PhotoFillDlg.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/classic/PicturePages.h"
#include "app/shell/OpenDesigns.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/PictureTracing.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"

#include <QAction>

namespace corvantia {

using enum CommandId;

// The action table is the QObject parent, so this object and its connections go when the table
// does.
CPictureCommands::CPictureCommands(CDesignDocuments& documents, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_actions(actions)
{
    const std::pair<CommandId, void (CPictureCommands::*)()> handlers[]
        = {{PictureSaveAs, &CPictureCommands::SaveAs}, {CommandId::EditGraphic, &CPictureCommands::EditPicture},
            {ConvertVectorEmbroidery, &CPictureCommands::TracePicture},
            {CommandId::PhotoFill, &CPictureCommands::FillWithPatterns},
            {CommandId::PictureProperties, &CPictureCommands::ShowProperties},
            {CommandId::SelectScanner, &CPictureCommands::ChooseScanner},
            {CommandId::ScanImage, &CPictureCommands::ScanPicture}};
    // The settings page is registered by address, so it is static and outlives this object. It is
    // built once, with the profile of the first call.
    static PhotoFillSheetPage page(CurrentHost().Profile());
    SetPhotoFillSettingsPage(&page);
    // Showing an action together with connecting it means that a command listed in the table is
    // visible and has a handler. A new picture command needs a row here and, if it depends on a
    // picture, a line in Refresh.
    for (const auto& [id, handler] : handlers) {
        QAction* action = actions.Action(id);
        connect(action, &QAction::triggered, this, handler);
        action->setVisible(true);
    }
    Refresh();
}

COru4Doc* CPictureCommands::ActiveDocument()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    return active ? &active->Document() : nullptr;
}

// Looks only at the first selected picture. If that one has no image the result is null, even when
// a second selected picture has one.
CImage* CPictureCommands::SelectedPicture()
{
    COru4Doc* document = ActiveDocument();
    if (!document || document->SelectedPictures().empty())
        return nullptr;
    CImage* picture = document->SelectedPictures().front();
    return picture->HasImage() ? picture : nullptr;
}

// Two conditions apply: working on a picture needs a selected one with an image, while scanning
// needs only an open design. Choosing a scanner depends on neither, so its action is left alone.
void CPictureCommands::Refresh()
{
    const bool picture = SelectedPicture() != nullptr;
    m_actions.Action(PictureSaveAs)->setEnabled(picture);
    m_actions.Action(CommandId::EditGraphic)->setEnabled(picture);
    m_actions.Action(ConvertVectorEmbroidery)->setEnabled(picture);
    m_actions.Action(CommandId::PhotoFill)->setEnabled(picture);
    m_actions.Action(CommandId::PictureProperties)->setEnabled(picture);
    m_actions.Action(CommandId::ScanImage)->setEnabled(ActiveDocument() != nullptr);
}

void CPictureCommands::SaveAs()
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return;
    // A non-null picture came from the active document, so ActiveDocument() can be dereferenced
    // here; the other picture handlers rely on the same order.
    COru4Doc& document = *ActiveDocument();
    // The design counts as changed only when the save reports success.
    if (picture->SaveImageAs(&document))
        document.SetModifiedFlag(true);
}

void CPictureCommands::EditPicture()
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return;
    COru4Doc& document = *ActiveDocument();
    picture->EditExternally();
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintFileImported);
}

void CPictureCommands::ChooseScanner()
{
    CImage::SelectScanner();
}

/// A scanned picture becomes a new background picture of the active design.
void CPictureCommands::ScanPicture()
{
    COru4Doc* document = ActiveDocument();
    if (!document)
        return;
    document->ScanPicture();
    Refresh();
}

/// The picture is traced into stitch objects after the user has set the image processing options.
void CPictureCommands::TracePicture()
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return;
    PictureTraceRequest request;
    ActiveDocument()->VectorizeArtwork(*picture, request);
    Refresh();
}

/// The picture becomes a block of stitch patterns after the user has chosen the photo-fill settings.
void CPictureCommands::FillWithPatterns()
{
    CImage* picture = SelectedPicture();
    if (!picture)
        return;
    ActiveDocument()->PhotoFillPicture(*picture);
    Refresh();
}

/// The picture pages over the selected pictures.
void CPictureCommands::ShowProperties()
{
    COru4Doc* document = ActiveDocument();
    if (!document || !SelectedPicture())
        return;
    CMainFrameInterface* frame = GetMainFrameInterface();
    // SelectedPicture only guards the entry; the pages get the whole selection. Without a main
    // frame they open with no parent.
    ShowPicturePages(*document, document->SelectedPictures(), frame ? frame->GetMainFrame() : nullptr);
    Refresh();
}

} // namespace corvantia
