#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/ShellTexts.h"
#include "formats/exp/JumpTrims.h"
#include "hoops/HoopDatabase.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QFileDialog>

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
    try {
        auto database = std::make_unique<CHoopDatabase>(*m_host);
        if (!database->IsOpen())
            return nullptr;
        // New hoop databases wait in their folder until the merge dialog takes them in.
        database->MergeNewHoopDatabases({});
        m_hoopDatabase = std::move(database);
    } catch (const std::exception&) {
        CurrentPrompts().Tell(LookupText(IDS_HOOP_DATA_ERROR), PromptIcon::None);
    }
    return m_hoopDatabase.get();
}

} // namespace corvantia
