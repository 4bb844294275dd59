/*
 * Holds the process's one database connection and settles where its file lies, whether it may be
 * created and how the schema is applied. Users fetch it with Shared and call EnsureOpen, which
 * does the opening on first need and tries again after a failure. ShutDownBrakka empties the
 * shared slot and StartBrakka refills it with an unopened connection. The path kept by
 * SetBrakkaDatabase is separate and has no part in the opening.
 */
#include "designdb/DDatabase.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DatabaseCatalog.h"
#include "designdb/LookupManager.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Host.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QChar>

#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataSubfolder = "designdb";
constexpr const char* kSchemaFile = "DesignSchema.sql";

// Returns the slot itself, so that it can be emptied and refilled. The initializer runs only once,
// so after a shutdown the slot stays null until StartBrakka.
std::unique_ptr<CDDatabase>& SharedSlot()
{
    static std::unique_ptr<CDDatabase> shared = std::make_unique<CDDatabase>();
    return shared;
}

fs::path& RecordedPath()
{
    static fs::path path = CDDatabase::kFileName;
    return path;
}

// A file that cannot be opened gives an empty text, which Open takes as an unreadable schema.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A database left read-only (copied from read-only media, say) is made writable for its owner; when that
/// fails the engine decides at open.
void MakeWritable(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A file that does not exist yet is no error here, since the engine may be about to create it.
    if (error || !fs::exists(status))
        return;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
}

std::string ConfiguredFolder(Host& host)
{
    return host.Profile().GetString(ProfileSection::kSettings, CDDatabase::kFolderKey, "");
}

char32_t FoldForSearch(char32_t character)
{
    return QChar::toCaseFolded(character);
}

} // namespace

CDDatabase::CDDatabase() : m_database(std::make_unique<SqlDatabase>())
{
}

CDDatabase::~CDDatabase() = default;

CDDatabase* CDDatabase::Shared()
{
    return SharedSlot().get();
}

bool CDDatabase::IsOpen() const
{
    return m_database->IsOpen();
}

fs::path CDDatabase::FilePath(Host& host)
{
    const std::string configured = ConfiguredFolder(host);
    if (!configured.empty())
        return fs::path(configured) / kFileName;
    return host.UserFolder(DataKind::Program, false) / kDataSubfolder / kFileName;
}

bool CDDatabase::EnsureOpen()
{
    if (IsOpen())
        return true;
    std::string error;
    if (Open(CurrentHost(), error))
        return true;
    // Open can fail after the file itself was opened, for example at the schema. Without this
    // Close the next call would find IsOpen true and use a database whose schema was never
    // applied.
    m_database->Close();
    ReportDaoError(kMessageOpenFailed, error);
    return false;
}

bool CDDatabase::Open(Host& host, std::string& error)
{
    const fs::path file = FilePath(host);
    std::error_code fault;
    // Only the user's own data folder gets a new database; a configured folder must already hold one.
    const bool mayCreate = ConfiguredFolder(host).empty() && !fs::exists(file, fault);
    // The fault is not examined; a folder that could not be made shows up when the file is opened
    // below.
    if (mayCreate)
        fs::create_directories(file.parent_path(), fault);
    MakeWritable(file);
    // Searches ignore case as users read it, for accented and non-Latin letters too.
    if (!m_database->Open(file, mayCreate) || !m_database->FoldCaseInLike(&FoldForSearch)) {
        error = file.string() + ": " + m_database->LastError();
        return false;
    }
    // The schema only adds what is missing; a damaged file fails here, at its first read.
    const fs::path schemaFile = host.ShippedFolder(DataKind::Program) / kDataSubfolder / kSchemaFile;
    const std::string schema = ReadText(schemaFile);
    if (schema.empty()) {
        error = "The schema " + schemaFile.string() + " can not be read.";
        return false;
    }
    // Runs at each opening, for new and existing files alike, so the script must tolerate tables
    // that are already there.
    if (!m_database->ExecuteScript(schema)) {
        error = file.string() + ": " + m_database->LastError();
        return false;
    }
    return true;
}

// The lookups and the catalogue go before the database they draw on. Releasing the catalogue also
// makes the next GetInstance read it anew.
void ShutDownBrakka()
{
    DLookupManager::Shutdown();
    DDatabaseCatalog::Release();
    SharedSlot().reset();
}

void StartBrakka()
{
    // An existing connection is kept, because replacing it would destroy the database that current
    // cursors work on.
    if (!SharedSlot())
        SharedSlot() = std::make_unique<CDDatabase>();
}

void SetBrakkaDatabase(const char16_t* path)
{
    RecordedPath() = path && *path ? fs::path(Utf16ToUtf8(path)) : fs::path(CDDatabase::kFileName);
}

const fs::path& BrakkaDatabasePath()
{
    return RecordedPath();
}

} // namespace corvantia
