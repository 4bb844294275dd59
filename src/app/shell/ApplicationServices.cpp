#include "app/dialogs/MergeHoopsDlg.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/DesignLookup.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/SystemInfo.h"
#include "formats/exp/JumpTrims.h"
#include "hoops/HoopDatabase.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QFileDialog>
#include <QTimer>

namespace corvantia {

bool COru4App::BrowseForFolder(std::string& folder, const std::string& title)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        m_mainFrame.get(), QString::fromStdString(title), QString::fromStdString(folder));
    if (!chosen.isEmpty())
        folder = chosen.toStdString();
    return !folder.empty();
}

void COru4App::InsertTrimsForJumps(std::vector<std::uint8_t>& bytes) const
{
    corvantia::InsertTrimsForJumps(bytes, JumpsForTrim(m_host->Profile()));
}

CHoopDatabase* COru4App::GetHoopDatabase()
{
    if (m_hoopDatabase)
        return m_hoopDatabase.get();
    // A failed open has already asked the program to close, or said that the program goes on without hoop data;
    // either way it is not tried again in this run, so that a request made while the window paints cannot bring
    // the message back time after time.
    if (m_bClosing || m_bNoHoopData)
        return nullptr;
    try {
        auto database = std::make_unique<CHoopDatabase>(*m_host);
        if (database->Failure() == HoopDatabaseFailure::CannotMake) {
            DoWithoutHoopData();
            return nullptr;
        }
        if (!database->IsOpen()) {
            // The database's own message has been shown; without hoop and machine data the program closes. The
            // close waits for the event loop, since the first use may come while a view paints.
            if (m_mainFrame) {
                m_bClosing = true;
                QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get()] { frame->CloseApplication(); });
            }
            return nullptr;
        }
        // New hoop databases from the "NewHoops" folder join the database now; one that fails waits there.
        database->MergeNewHoopDatabases([this](SqlDatabase& target, const std::filesystem::path& file) {
            CMergeDBs dialog(target, file, m_mainFrame.get());
            return dialog.Run().merged;
        });
        m_hoopDatabase = std::move(database);
    } catch (const std::exception&) {
        DoWithoutHoopData();
    }
    return m_hoopDatabase.get();
}

void COru4App::DoWithoutHoopData()
{
    m_bNoHoopData = true;
    CurrentPrompts().Tell(LookupText(IDS_HOOP_DATA_ERROR), PromptIcon::None);
}

CDesignLookupDb& COru4App::DesignLookup()
{
    if (!m_designLookupDb)
        m_designLookupDb = std::make_unique<CDesignLookupDb>(*m_host);
    return *m_designLookupDb;
}

bool COru4App::OpenDesignLookup()
{
    return DesignLookup().Open();
}

bool COru4App::CreateDesignLookup(const std::filesystem::path& path)
{
    return CDesignLookupDb::Create(path);
}

int COru4App::CountDesignLookup()
{
    return DesignLookup().Count();
}

bool COru4App::GetDesignLookupEntry(int index, std::int32_t& uniqueId, std::string& path)
{
    return DesignLookup().GetEntry(index, uniqueId, path);
}

std::int32_t COru4App::FindDesignLookupId(const std::string& path)
{
    return DesignLookup().FindId(path);
}

void COru4App::AddDesignLookupEntry(const std::string& path)
{
    DesignLookup().AddEntry(path);
}

void COru4App::CloseDesignLookup()
{
    if (m_designLookupDb)
        m_designLookupDb->Close();
}

void COru4App::OnSystemInformation()
{
    const WaitCursor wait;
    COru4SystemInfo info;
    info.Gather();
    const std::filesystem::path file = COru4SystemInfo::ReportFile();
    // A report that cannot be written is not mentioned, as there is nothing the user could do about it here.
    if (info.WriteReport(file) && m_mainFrame)
        m_mainFrame->ShowStatusText("System information written to " + file.string(), CMainFrame::kPromptPane);
}

} // namespace corvantia
