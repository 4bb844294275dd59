/*
 * Connects the five machine commands of the main window to the controller and keeps three of them
 * enabled or disabled to suit the active design. ConnectMachineCommands stores lambdas that run
 * later, when a command is triggered; they look up the active design at that time and pass it to a
 * MachineCommands object. UpdateMachineCommands reads the same state but only sets the actions'
 * enabled flags, so it has to run again whenever the active window or its contents change.
 */
#include "app/dialogs/FileDialogs.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MachineCommands.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/ShellTexts.h"
#include "document/Oru4Doc.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <QAction>
#include <QMdiArea>

namespace corvantia {

namespace {

using enum CommandId;

/// The setting that names the folder the controller program is installed in.
constexpr std::string_view kControllerSection = "Tavor";
constexpr std::string_view kControllerPath = "Path";

// Gives null both for no document and for a document of another type.
COru4Doc* DesignOf(CShellDocument* document)
{
    return document ? dynamic_cast<COru4Doc*>(document->DocumentInterface()) : nullptr;
}

} // namespace

void CMainFrame::ConnectMachineCommands()
{
    m_link.SetInstallFolder(Profile().GetString(kControllerSection, kControllerPath, ""));
    // The window is brought to the front before the file opens, so the user sees the document
    // arrive.
    m_controller.openDocument = [this](const std::string& path) {
        show();
        raise();
        activateWindow();
        m_app.OpenDocumentFile(path);
    };
    // Builds a fresh MachineCommands for each trigger, so the autosave folder is the one in force
    // at that moment.
    const auto commands = [this] { return MachineCommands(m_controller, m_app.AutosaveFolder()); };
    // Collects file names, without folders, of the other open designs; designs that have no path
    // yet are left out.
    const auto otherTitles = [this](CShellDocument* active) {
        std::vector<std::string> titles;
        for (CShellDocument* document : m_app.Documents().Documents())
            if (document != active)
                if (const COru4Doc* design = DesignOf(document); design && !design->GetPathName().empty())
                    titles.push_back(design->GetPathName().filename().string());
        return titles;
    };
    // The helper lambdas are captured by copy because the handlers outlive this function.
    const auto load = [this, commands, otherTitles](int mode) {
        CShellDocument* active = m_app.Documents().ActiveDocument();
        commands().Load(DesignOf(active), mode, otherTitles(active));
    };
    m_actions->OnTriggered(MachineLoadDesign, [load] { load(0); });
    m_actions->OnTriggered(MachineLoadTemplate, [load] { load(1); });
    m_actions->OnTriggered(MachineQueueCurrent,
        [this, commands] { commands().QueueCurrent(DesignOf(m_app.Documents().ActiveDocument())); });
    m_actions->OnTriggered(MachineQueueAll, [this, commands] {
        std::vector<COru4Doc*> designs;
        for (CShellDocument* document : m_app.Documents().Documents())
            designs.push_back(DesignOf(document));
        commands().QueueAll(designs);
    });
    m_actions->OnTriggered(MachineQueueSelection, [this, commands] {
        CFileOpenDlg dialog(LookupText(IDS_OPEN_FILTER), false, this, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY);
        if (dialog.Run())
            commands().QueueFiles(dialog.SelectedPaths());
    });
    UpdateMachineCommands();
}

void CMainFrame::UpdateMachineCommands()
{
    // With a design window active its design must hold something to hand over; designs have no vector fills
    // marked for embroidery, so a template needs no window at all.
    const bool window = m_mdiArea->activeSubWindow() != nullptr;
    const COru4Doc* active = DesignOf(m_app.Documents().ActiveDocument());
    const bool holds = active && HoldsElements(*active);
    // With no window all three are enabled; with an empty design all three are disabled; with a
    // filled design only the template is.
    m_actions->Action(MachineLoadDesign)->setEnabled(!window || holds);
    m_actions->Action(MachineQueueCurrent)->setEnabled(!window || holds);
    m_actions->Action(MachineLoadTemplate)->setEnabled(!window);
}

} // namespace corvantia
