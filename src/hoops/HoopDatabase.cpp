/*
 * Locates the hoop database, makes it when it is not there, opens it and hands out recordsets from
 * it. The constructor settles the path and runs Prepare, which turns to Make for a database that
 * is not found and then opens the file and runs the shipped schema over it. On failure the
 * constructor drops the connection, and that null pointer is what IsOpen, the merge and the
 * queries go by. The query methods pick a table type, a condition and an order, and leave the
 * opening and the row test to OpenQuery.
 */
#include "hoops/HoopDatabase.h"

#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedSubfolder = "hoops";
constexpr const char* kSchemaFile = "HoopSchema.sql";

std::string ReadText(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, just as an empty file does, and both
    // callers test for that.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A database left read-only (by a copy from read-only media, say) is made writable for its owner.
void MakeWritable(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::exists(status))
        return;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
}

/// A database is made under this suffix and takes its own name only once it is whole, so that a disk that fills
/// up on the way leaves no half-made database for the next start to open.
constexpr const char* kMakingSuffix = ".making";
constexpr const char* kJournalSuffix = "-journal";

void RemoveDatabaseFiles(const fs::path& file)
{
    // A file that is not there is no error. The journal goes too, so that the next database made
    // under this name does not start beside a stale one.
    std::error_code error;
    fs::remove(file, error);
    fs::remove(fs::path(file).concat(kJournalSuffix), error);
}

bool CopyShipped(const fs::path& shipped, const fs::path& target, std::string& why)
{
    // Without an overwrite option copy_file fails when the target exists, so Make clears the
    // target first.
    std::error_code error;
    if (fs::copy_file(shipped, target, error) && !error)
        return true;
    why = error.message();
    return false;
}

bool MakeFromSchema(const fs::path& schemaFile, const fs::path& target, std::string& why)
{
    const std::string schema = ReadText(schemaFile);
    if (schema.empty()) {
        why = "The hoop database schema " + schemaFile.string() + " can not be read.";
        return false;
    }
    SqlDatabase database;
    if (!database.Open(target, true) || !database.ExecuteScript(schema)) {
        why = database.LastError();
        return false;
    }
    // Make renames the file next, so the connection has to let go of it first.
    database.Close();
    return true;
}

// Null stands for a closed database, a failed query and a query without rows alike, so a caller
// that gets a table can read its first row without an end test.
template <typename Table>
std::unique_ptr<Table> OpenQuery(SqlDatabase* database, const std::string& condition,
    const std::vector<SqlValue>& parameters, const std::string& orderBy = {})
{
    if (!database || !database->IsOpen())
        return nullptr;
    auto table = std::make_unique<Table>(*database);
    if (!table->Open(condition, parameters, orderBy) || table->IsEOF())
        return nullptr;
    return table;
}

SqlValue Key(std::int64_t value)
{
    return value;
}

} // namespace

fs::path CHoopDatabase::DatabaseFolder(Host& host)
{
    // The configured folder is used as it stands, while the default gets the "hoops" subfolder: a
    // setting of D:/Data gives D:/Data/Hoop.db.
    const std::string configured = host.Profile().GetString(ProfileSection::kSettings, kHoopPathKey, "");
    if (!configured.empty())
        return fs::path(configured);
    return host.UserFolder(DataKind::Program, false) / kShippedSubfolder;
}

CHoopDatabase::CHoopDatabase(Host& host)
{
    m_strPath = DatabaseFolder(host) / kFileName;
    if (Prepare(host))
        return;
    // Prepare can fail with the connection already open, when the schema script does not run, so
    // it is dropped here to make IsOpen false.
    m_pDatabase.reset();
    if (m_failure == HoopDatabaseFailure::CannotOpen)
        CurrentPrompts().Tell(m_openError, PromptIcon::Error);
}

CHoopDatabase::~CHoopDatabase()
{
    if (m_pDatabase)
        m_pDatabase->Close();
    m_pDatabase.reset();
}

bool CHoopDatabase::IsOpen() const
{
    return m_pDatabase != nullptr;
}

bool CHoopDatabase::Prepare(Host& host)
{
    const fs::path shipped = host.ShippedFolder(DataKind::Program) / kShippedSubfolder;
    std::error_code error;
    if (!fs::exists(m_strPath, error) && !Make(shipped)) {
        m_failure = HoopDatabaseFailure::CannotMake;
        return false;
    }
    // Comes before the open because the schema script below may write to the file.
    MakeWritable(m_strPath);

    // Set ahead of the steps it describes: both early returns below leave it standing, and it is
    // cleared once the script has run.
    m_failure = HoopDatabaseFailure::CannotOpen;
    m_pDatabase = std::make_unique<SqlDatabase>();
    if (!m_pDatabase->Open(m_strPath)) {
        m_openError = m_pDatabase->LastError();
        return false;
    }
    // The schema only adds what is missing, so a database from an older shipment gains new tables.
    const std::string schema = ReadText(shipped / kSchemaFile);
    // A schema that cannot be read is no failure here; the database is then used with the tables
    // it has.
    if (!schema.empty() && !m_pDatabase->ExecuteScript(schema)) {
        m_openError = m_pDatabase->LastError();
        return false;
    }
    m_failure = HoopDatabaseFailure::None;
    return true;
}

bool CHoopDatabase::Make(const fs::path& shipped)
{
    std::error_code error;
    fs::create_directories(m_strPath.parent_path(), error);
    // Hoop.db is made as Hoop.db.making in the same folder, so the rename stays within one folder
    // and copies no data.
    const fs::path making = fs::path(m_strPath).concat(kMakingSuffix);
    // What an interrupted attempt left behind would make the copy fail.
    RemoveDatabaseFiles(making);
    const bool made = fs::exists(shipped / kFileName, error)
        ? CopyShipped(shipped / kFileName, making, m_openError)
        : MakeFromSchema(shipped / kSchemaFile, making, m_openError);
    if (made)
        fs::rename(making, m_strPath, error);
    if (!made || error) {
        if (error)
            m_openError = error.message();
        RemoveDatabaseFiles(making);
        return false;
    }
    return true;
}

void CHoopDatabase::MergeNewHoopDatabases(const MergeRunner& merge)
{
    if (!IsOpen() || !merge)
        return;
    const fs::path folder = m_strPath.parent_path() / kNewHoopsFolder;
    std::error_code error;
    // The names are collected before the first merge because a directory is listed in no set order
    // and files are deleted on the way. A missing folder sets the error and leaves the list empty.
    // The extension is compared exactly, so Extra.DB is passed over.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == kNewHoopsExtension)
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // A failed merge does not stop the files after it. A file that cannot be deleted is
        // offered again at the next call.
        if (merge(*m_pDatabase, file))
            fs::remove(file, error);
    }
}

std::unique_ptr<CMachineTable> CHoopDatabase::OpenMachines()
{
    return OpenQuery<CMachineTable>(m_pDatabase.get(), {}, {});
}

std::unique_ptr<CMachineTable> CHoopDatabase::OpenMachine(std::int32_t machineId)
{
    return OpenQuery<CMachineTable>(m_pDatabase.get(), "[Unique ID] = ?", {Key(machineId)});
}

std::unique_ptr<CMachineToHoopTable> CHoopDatabase::OpenMachineHoopLinks(std::int32_t hoopId)
{
    // The number is used with its sign, unlike in OpenHoop: -71 looks for links stored under -71.
    return OpenQuery<CMachineToHoopTable>(m_pDatabase.get(), "[Hoop ID] = ?", {Key(hoopId)});
}

std::unique_ptr<CHoopTable> CHoopDatabase::OpenHoop(std::int32_t hoopId)
{
    // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
    // -71 becomes 71.
    const std::int64_t number = hoopId < 0 ? -std::int64_t{hoopId} : std::int64_t{hoopId};
    return OpenQuery<CHoopTable>(m_pDatabase.get(), "[Hoop ID] = ?", {Key(number)});
}

std::unique_ptr<CHoopTable> CHoopDatabase::OpenAllHoops()
{
    return OpenQuery<CHoopTable>(m_pDatabase.get(), {}, {}, "[Hoop ID]");
}

std::unique_ptr<CMultiRingTable> CHoopDatabase::OpenMultiRing(std::int32_t multiRingId)
{
    return OpenQuery<CMultiRingTable>(m_pDatabase.get(), "[Unique ID] = ?", {Key(multiRingId)});
}

std::unique_ptr<CRingTable> CHoopDatabase::OpenRing(std::int32_t ringId)
{
    return OpenQuery<CRingTable>(m_pDatabase.get(), "[Unique ID] = ?", {Key(ringId)});
}

std::unique_ptr<CHoopPartNumberTable> CHoopDatabase::OpenPartNumbers(std::int32_t hoopId)
{
    // The same absolute value as in OpenHoop, so a negated number finds the part numbers of the
    // same hoop.
    const std::int64_t number = hoopId < 0 ? -std::int64_t{hoopId} : std::int64_t{hoopId};
    return OpenQuery<CHoopPartNumberTable>(m_pDatabase.get(), "[Hoop ID] = ?", {Key(number)});
}

} // namespace corvantia
