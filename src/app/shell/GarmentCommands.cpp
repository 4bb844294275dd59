#include "app/shell/GarmentCommands.h"

#include "app/dialogs/FileDialogs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QAction>
#include <QMdiSubWindow>

namespace corvantia {

namespace {

constexpr std::string_view kFilePath = "FilePath";

std::string StartFolder()
{
    return CurrentHost().Profile().GetString(ProfileSection::kFile, kFilePath, "");
}

void RememberFolder(const std::filesystem::path& path)
{
    CurrentHost().Profile().WriteString(ProfileSection::kFile, kFilePath, path.parent_path().string() + "/");
}

} // namespace

CGarmentCommands::CGarmentCommands(CDesignDocuments& documents, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_actions(actions)
{
    const std::pair<CommandId, bool (CGarmentCommands::*)()> handlers[]
        = {{CommandId::InsertGarmentView, &CGarmentCommands::InsertView},
            {CommandId::DeleteGarmentView, &CGarmentCommands::DeleteView},
            {CommandId::SaveGarmentJpegs, &CGarmentCommands::SaveJpegs}};
    for (const auto& [id, handler] : handlers) {
        QAction* action = actions.Action(id);
        connect(action, &QAction::triggered, this, [this, method = handler] { (this->*method)(); });
        action->setVisible(true);
    }
    Refresh();
}

COru4Doc* CGarmentCommands::ActiveDocument()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    return active ? &active->Document() : nullptr;
}

void CGarmentCommands::Refresh()
{
    const COru4Doc* document = ActiveDocument();
    const bool garment = document && document->HoldsProductData();
    m_actions.Action(CommandId::DeleteGarmentView)->setEnabled(garment && document->GetGarmentViewIndex() >= 0);
    m_actions.Action(CommandId::SaveGarmentJpegs)->setEnabled(garment);
}

bool CGarmentCommands::InsertView()
{
    CFileOpenDlg dialog(kPictureFilter, false, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    dialog.SetInitialFolder(StartFolder());
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    const std::filesystem::path path = dialog.SelectedPaths().front();
    RememberFolder(path);
    CDesignDocument* design = m_documents.ActiveDesign();
    if (!design)
        design = dynamic_cast<CDesignDocument*>(m_documents.NewDocument());
    if (!design)
        return false;
    const bool shown = design->Document().InsertGarmentView(path, path.stem().string()) != nullptr;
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
    const int choice = std::clamp(dialog.FilterIndex(), 1, 4) - 1;
    document->SaveGarmentOutput(path, static_cast<COru4Doc::GarmentOutput>(choice));
    return true;
}

} // namespace corvantia
