/*
 * Gives design files lasting numbers in a small database and finds them by position or path.
 * Location picks the file, Open creates it when needed and makes sure the table exists, and the
 * reading methods walk the rows one by one through CVrDesignTable. Most of the work runs inside a
 * Session, which closes the database again only if it was the one to open it. AddEntry and Count
 * stand outside this scheme: the first needs an open database, the second always closes it.
 */
#include "app/shell/DesignLookup.h"

#include "platform/db/SqlDatabase.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QString>

#include <system_error>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

// Run on new and existing files alike, as IF NOT EXISTS leaves a present table untouched.
// AUTOINCREMENT keeps the number of a deleted row from being given out again, so an old barcode
// cannot come to mean another design.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS [Designs] ("
                                     "[Unique ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "[Design Path] TEXT(255) NOT NULL DEFAULT '')";

/// A lookup file left read-only (copied from a CD, say) is made writable for its owner; other bits stay.
void MakeWritable(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::exists(status))
        return;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
}

/// Whether a row's path names the design file: the same text, or, on a file system that ignores case, a text
/// that differs only in case and leads to the same file. Two files whose names differ only in case are two
/// designs with numbers of their own.
bool NamesSameDesign(const std::string& stored, const std::string& path)
{
    if (stored == path)
        return true;
    // The cheap text test comes first and also keeps links with other names apart, which
    // equivalent alone would treat as the same file. "A.ziv" and "a.ziv" pass it, and the file
    // system then decides; if either file is missing, they count as different.
    if (QString::fromStdString(stored).compare(QString::fromStdString(path), Qt::CaseInsensitive) != 0)
        return false;
    std::error_code error;
    return fs::equivalent(stored, path, error) && !error;
}

void ShowDatabaseError(const std::string& message)
{
    CurrentPrompts().Tell(message.substr(0, CDesignLookupDb::kMaxMessageLength), PromptIcon::Error);
}

} // namespace

// The column names must match those in kCreateTable.
void CVrDesignTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_nUniqueId);
    exchange.Text("[Design Path]", m_strDesignPath);
}

// Sessions may be nested: an inner one finds the database open and leaves it so for the outer one.
class CDesignLookupDb::Session {
public:
    // Whether the database was closed has to be noted before Open changes the answer.
    explicit Session(CDesignLookupDb& lookup) : m_lookup(lookup), m_opened(!lookup.IsOpen()) { m_ok = lookup.Open(); }
    ~Session()
    {
        if (m_opened)
            m_lookup.Close();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool Ok() const { return m_ok; }

private:
    CDesignLookupDb& m_lookup;
    bool m_opened;
    bool m_ok = false;
};

CDesignLookupDb::CDesignLookupDb(Host& host) : m_host(host)
{
}

CDesignLookupDb::~CDesignLookupDb()
{
    Close();
}

fs::path CDesignLookupDb::Location() const
{
    // The configured folder is used as it was written, whatever characters it holds.
    const std::string configured = m_host.Profile().GetString(ProfileSection::kSettings, kPathKey, "");
    // A configured folder without the file is passed over, so a new database is made in the user's
    // folder and not in the configured one.
    if (!configured.empty()) {
        const fs::path file = fs::path(configured) / kFileName;
        std::error_code error;
        if (fs::exists(file, error))
            return file;
    }
    return m_host.UserFolder(DataKind::Program, false) / kSystemFolder / kFileName;
}

bool CDesignLookupDb::Create(const fs::path& path, std::string* error)
{
    std::error_code folderError;
    fs::create_directories(path.parent_path(), folderError);
    SqlDatabase database;
    const bool made = database.Open(path, true) && database.Execute(kCreateTable);
    if (!made && error)
        *error = database.LastError();
    database.Close();
    return made;
}

bool CDesignLookupDb::Open()
{
    if (IsOpen())
        return true;
    const fs::path file = Location();
    std::error_code error;
    std::string message;
    if (!fs::exists(file, error) && !Create(file, &message)) {
        ShowDatabaseError(message);
        return false;
    }
    MakeWritable(file);
    // Held locally until both steps succeed, so m_database is not left with a connection that
    // failed half-way.
    auto database = std::make_unique<SqlDatabase>();
    // A file made by someone else may lack the table; it is made then, as a new file would have it.
    if (!database->Open(file) || !database->Execute(kCreateTable)) {
        ShowDatabaseError(database->LastError());
        return false;
    }
    m_database = std::move(database);
    return true;
}

void CDesignLookupDb::Close()
{
    if (m_database)
        m_database->Close();
    m_database.reset();
}

bool CDesignLookupDb::IsOpen() const
{
    return m_database && m_database->IsOpen();
}

int CDesignLookupDb::Count()
{
    int count = 0;
    if (Open()) {
        CVrDesignTable table(*m_database);
        if (table.Open())
            for (; !table.IsEOF(); table.MoveNext())
                ++count;
    }
    // Closes without regard to who opened the database, so a caller in the middle of a Session
    // must not use this. A failed opening gives 0, just like an empty table.
    Close();
    return count;
}

bool CDesignLookupDb::GetEntry(int index, std::int32_t& uniqueId, std::string& path)
{
    // Declared before the table so that it is destroyed after it; the table refers to the database
    // that the session may close.
    const Session session(*this);
    if (!session.Ok() || index < 0)
        return false;
    CVrDesignTable table(*m_database);
    if (!table.Open())
        return false;
    // Counts rows from the start, so gaps in the numbers do not matter: with numbers 1 and 4,
    // index 1 gives 4. Past the end the outputs stay untouched.
    for (int row = 0; !table.IsEOF(); table.MoveNext(), ++row) {
        if (row == index) {
            uniqueId = table.m_nUniqueId;
            path = table.m_strDesignPath;
            return true;
        }
    }
    return false;
}

std::vector<CDesignLookupDb::Entry> CDesignLookupDb::Entries()
{
    std::vector<Entry> entries;
    const Session session(*this);
    if (!session.Ok())
        return entries;
    CVrDesignTable table(*m_database);
    if (table.Open())
        for (; !table.IsEOF(); table.MoveNext())
            entries.push_back({table.m_nUniqueId, table.m_strDesignPath});
    return entries;
}

std::int32_t CDesignLookupDb::FindId(const std::string& path)
{
    const Session session(*this);
    if (!session.Ok())
        return -1;
    CVrDesignTable table(*m_database);
    if (!table.Open())
        return -1;
    for (; !table.IsEOF(); table.MoveNext())
        if (NamesSameDesign(table.m_strDesignPath, path))
            return table.m_nUniqueId;
    // Stands for no match as well as for a database that could not be opened.
    return -1;
}

void CDesignLookupDb::AddEntry(const std::string& path)
{
    if (!IsOpen())
        return;
    CVrDesignTable table(*m_database);
    if (!table.Open())
        return;
    table.AddNew();
    table.m_strDesignPath = path;
    table.Update();
    table.Close();
}

void CDesignLookupDb::AddSavedDesign(const fs::path& path)
{
    if (m_host.Profile().GetInt(ProfileSection::kOptions, kAddOnSaveKey, 0) == 0)
        return;
    std::error_code error;
    // Rows are compared by path text, and a relative path would depend on the working directory.
    const std::string absolute = fs::absolute(path, error).string();
    // Keeps the database open across both calls; without it FindId would close it again and
    // AddEntry would do nothing.
    const Session session(*this);
    if (session.Ok() && FindId(absolute) < 0)
        AddEntry(absolute);
}

} // namespace corvantia
