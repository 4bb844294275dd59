/*
 * Connects the garment commands to their actions and runs them on the active design's document. A
 * typical command asks through a dialog, changes the document and ends in Refresh, which carries
 * the document's state back to the actions, the garment bar and the property sheet. The active
 * design is looked up anew for every command, so nothing here holds on to a document between
 * calls. The sheet's pages reach the same commands through the callbacks that ConnectPages sets.
 */
#include "app/shell/GarmentCommands.h"

#include "app/bars/GarmentToolbar.h"
#include "app/dialogs/ChangeColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/GPTextureDialog.h"
#include "app/dialogs/ProductViewDlg.h"
#include "app/dialogs/SelectNameDlg.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/panels/garment/GarmentColorsPage.h"
#include "app/panels/garment/GarmentPages.h"
#include "app/panels/garment/GarmentPropertiesDlg.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "products/garment/ColorComboData.h"

#include <QAction>
#include <QMdiSubWindow>

namespace corvantia {

namespace {

// One remembered folder serves the picture dialogs and the output dialog alike, so saving output
// also moves where the next picture is looked for.
constexpr std::string_view kFilePath = "FilePath";

std::string StartFolder()
{
    return CurrentHost().Profile().GetString(ProfileSection::kFile, kFilePath, "");
}

// The slash is added because parent_path drops it: "/art/logo.png" is remembered as "/art/".
void RememberFolder(const std::filesystem::path& path)
{
    CurrentHost().Profile().WriteString(ProfileSection::kFile, kFilePath, path.parent_path().string() + "/");
}

} // namespace

// The actions object becomes the Qt parent and deletes this one with it. The documents and the
// frame are held by reference only and must live as long as the commands can run.
CGarmentCommands::CGarmentCommands(CDesignDocuments& documents, CommandActions& actions, CMainFrame& frame)
    : QObject(&actions), m_documents(documents), m_actions(actions), m_frame(frame)
{
    const std::pair<CommandId, bool (CGarmentCommands::*)()> handlers[]
        = {{CommandId::InsertGarmentView, &CGarmentCommands::InsertView},
            {CommandId::DeleteGarmentView, &CGarmentCommands::DeleteView},
            {CommandId::InsertGarmentLayer, &CGarmentCommands::InsertLayer},
            {CommandId::DeleteGarmentLayer, &CGarmentCommands::DeleteLayer},
            {CommandId::AddGarmentColor, &CGarmentCommands::AddColor},
            {CommandId::AddTextureElement, &CGarmentCommands::AddTexture},
            {CommandId::GarmentProperties, &CGarmentCommands::ShowProperties},
            {CommandId::SaveGarmentJpegs, &CGarmentCommands::SaveJpegs}};
    for (const auto& [id, handler] : handlers) {
        QAction* action = actions.Action(id);
        // The handler is copied into the lambda because the table is local to the constructor. The
        // command's bool result is dropped here; it serves direct callers.
        connect(action, &QAction::triggered, this, [this, method = handler] { (this->*method)(); });
        action->setVisible(true);
    }
    // The bar does not exist before garment mode is first entered, so its handlers are given as a
    // callback for the frame instead of being set on the bar now.
    frame.SetGarmentBarPreparer([this](CGarmentToolbar& bar) {
        bar.SetChoiceHandlers([this](int index) { ShowView(index); }, [this](int index) { ChooseMask(index); });
    });
    // The garment sheet belongs to garment mode.
    connect(&frame, &CMainFrame::garmentModeChanged, this, [this](bool garment) {
        // Hidden rather than deleted, so ShowProperties can bring the same sheet back.
        if (!garment && m_sheet)
            m_sheet->hide();
    });
    Refresh();
}

CGarmentToolbar* CGarmentCommands::Bar() const
{
    return m_frame.GarmentBar();
}

COru4Doc* CGarmentCommands::ActiveDocument()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    return active ? &active->Document() : nullptr;
}

// Must run after anything that changes the active design, its view or its mask, since the actions
// are not updated otherwise. Insert Garment View is left out on purpose of its handler: it can
// start a new document and so needs no active one.
void CGarmentCommands::Refresh()
{
    const COru4Doc* document = ActiveDocument();
    const bool garment = document && document->HoldsProductData();
    // `garment` is false without a document, so the calls behind each && never meet a null
    // pointer. Example: a garment document with a current design but view index -1 can insert and
    // delete layers and save, while deleting a view and adding a colour or texture stay disabled.
    m_actions.Action(CommandId::DeleteGarmentView)->setEnabled(garment && document->GetGarmentViewIndex() >= 0);
    const bool mask = garment && document->GetCurrentDesign();
    m_actions.Action(CommandId::InsertGarmentLayer)->setEnabled(garment);
    m_actions.Action(CommandId::DeleteGarmentLayer)->setEnabled(mask);
    m_actions.Action(CommandId::AddGarmentColor)->setEnabled(mask && document->GetGarmentViewIndex() >= 0);
    m_actions.Action(CommandId::AddTextureElement)->setEnabled(mask && document->GetGarmentViewIndex() >= 0);
    m_actions.Action(CommandId::SaveGarmentJpegs)->setEnabled(garment);
    m_actions.Action(CommandId::GarmentProperties)->setEnabled(garment);
    // Comes before Bar() is asked, because first entering garment mode is what brings the bar into
    // being.
    m_frame.ShowBar(garment);
    if (CGarmentToolbar* bar = Bar())
        bar->UpdateFromDocument(garment ? document : nullptr);
    // The sheet's change listener calls Refresh in turn, so Reload must not notify that listener,
    // or the two would call each other without end.
    if (m_sheet)
        m_sheet->Reload();
}

void CGarmentCommands::ShowView(int index)
{
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design)
        return;
    if (design->Document().ShowGarmentView(index))
        design->RefreshTitle();
    // Runs even when the view was not changed, so that the bar's list goes back to what the
    // document really shows.
    Refresh();
}

void CGarmentCommands::ChooseMask(int index)
{
    if (COru4Doc* document = ActiveDocument())
        document->SelectGarmentMask(index);
    Refresh();
}

// The document is checked before the dialog opens, so the user is never asked for a name that
// could not be used. Cancelling changes nothing.
bool CGarmentCommands::InsertLayer()
{
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design || !design->Document().HoldsProductData())
        return false;
    CMaskNameDlg dialog(CurrentHost().Profile(), design->Window());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool inserted = design->Document().InsertGarmentLayer(dialog.GetName()) != nullptr;
    Refresh();
    return inserted;
}

bool CGarmentCommands::DeleteLayer()
{
    COru4Doc* document = ActiveDocument();
    if (!document || !document->GetCurrentDesign())
        return false;
    // The name is copied before the delete, which may take away the design it came from.
    const std::string name = document->GetCurrentDesign()->GetName();
    const bool deleted = document->DeleteGarmentLayer(name);
    Refresh();
    return deleted;
}

// The picture is chosen before a document is looked for, so cancelling the file dialog leaves no
// empty new design behind. The folder is remembered at once, even if the picture then gives no
// view.
bool CGarmentCommands::InsertView()
{
    CFileOpenDlg dialog(kPictureFilter, false, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    dialog.SetInitialFolder(StartFolder());
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    CDesignDocument* design = m_documents.ActiveDesign();
    // The cast also turns a null result into null, so one check below covers both a missing
    // document and one of another kind. A new design's window is made active, so the Refresh at
    // the end works on it.
    if (!design)
        design = dynamic_cast<CDesignDocument*>(m_documents.NewDocument());
    if (!design)
        return false;
    // The view is named as the user chooses, or after its picture file.
    CProductViewDlg names(CurrentHost().Profile(), design->Window());
    // Cancelling this dialog does not cancel the insertion: the empty name makes the view take the
    // picture's stem, "shirt" for "/art/shirt.png".
    const std::string name = names.exec() == QDialog::Accepted ? names.ViewName() : std::string();
    const bool shown
        = design->Document().InsertGarmentView(path, name.empty() ? path.stem().string() : name) != nullptr;
    design->RefreshTitle();
    Refresh();
    return shown;
}

bool CGarmentCommands::DeleteView()
{
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design || !design->Document().DeleteGarmentView())
        return false;
    design->RefreshTitle();
    Refresh();
    return true;
}

// Needs a current layer and an active view. The palette and the commands are updated whatever the
// dialog returned, because colours can have been stored before it was cancelled; StoredColor then
// still makes the result true.
bool CGarmentCommands::AddColor()
{
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design)
        return false;
    COru4Doc& document = design->Document();
    const CGPColorLayer* layer = document.CurrentGarmentLayer();
    if (!layer || !document.GetGarment()->ActiveView(document))
        return false;
    CChangeColorDialog dialog(document, layer->CurrSelected, design->Window());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    document.UpdateGarmentPalette();
    Refresh();
    return accepted || dialog.StoredColor();
}

bool CGarmentCommands::AddTexture()
{
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design || !design->Document().CurrentGarmentLayer())
        return false;
    CGPTextureDialog dialog(CurrentHost().Profile(), design->Window());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool added = design->Document().AddGarmentTexture(dialog.Choice());
    if (!added)
        CurrentPrompts().Tell(
            "The picture " + dialog.Choice().FileName.string() + " cannot be read.", PromptIcon::Error);
    Refresh();
    return added;
}

bool CGarmentCommands::ShowProperties()
{
    COru4Doc* document = ActiveDocument();
    if (!document || !document->HoldsProductData())
        return false;
    // Built once. Its document source looks up the active design at each call, so the sheet
    // follows a switch of windows, and it gets null for a design without product data.
    if (!m_sheet) {
        m_sheet = new CGarmentPropertiesDlg(&m_frame);
        m_sheet->SetChangeListener([this] { Refresh(); });
        m_sheet->SetDocumentSource([this]() -> COru4Doc* {
            COru4Doc* active = ActiveDocument();
            return active && active->HoldsProductData() ? active : nullptr;
        });
        ConnectPages(m_sheet->ViewsPage(), m_sheet->ColorsPage(), m_sheet);
        // Chosen only when the sheet is made, so opening it again does not force the user back to
        // this page.
        m_sheet->SelectPage("Product");
    }
    m_sheet->Reload();
    m_sheet->show();
    m_sheet->raise();
    return true;
}

// The callbacks keep `this` and the sheet pointer, so neither may be gone while the pages can
// still call them. The name and picture callbacks write to their argument only when the user
// accepts, and return false otherwise.
void CGarmentCommands::ConnectPages(CGPViewProp& views, CGPColorsProp& colors, QWidget* sheet)
{
    views.insertView = [this] { InsertView(); };
    views.deleteView = [this] { DeleteView(); };
    const auto askName = [sheet](std::string& name) {
        CSelectNameDlg dialog(sheet);
        dialog.m_name = name;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.m_name;
        return true;
    };
    views.askName = askName;
    views.choosePicture = [sheet](std::filesystem::path& picture) {
        CFileOpenDlg dialog(kPictureFilter, false, sheet, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
        dialog.SetInitialFolder(StartFolder());
        if (!dialog.Run() || dialog.SelectedPaths().empty())
            return false;
        picture = dialog.SelectedPaths().front();
        RememberFolder(picture);
        return true;
    };
    colors.askName = askName;
}

bool CGarmentCommands::SaveJpegs()
{
    COru4Doc* document = ActiveDocument();
    if (!document || !document->HoldsProductData())
        return false;
    CFileSaveAsDlg dialog(kOutputFilter, document->GetPathName().stem().string() + ".jpg", StartFolder(), nullptr,
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    // The dialog counts its filters from 1 and the enum from 0: the third filter gives 2, and an
    // index of 0 is raised to 1 and gives the first kind. A filter added to kOutputFilter needs
    // the upper bound and GarmentOutput extended in the same order.
    const int choice = std::clamp(dialog.FilterIndex(), 1, 4) - 1;
    document->SaveGarmentOutput(path, static_cast<COru4Doc::GarmentOutput>(choice));
    return true;
}

} // namespace corvantia
