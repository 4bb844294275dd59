#pragma once

#include <filesystem>
#include <memory>

namespace corvantia {

class Host;
class SqlDatabase;

/// The one connection to the design database that every list of the process shares. It opens on first use and
/// stays open until ShutDownBrakka.
class CDDatabase {
public:
    static constexpr const char* kFileName = "DD.db";
    /// The setting (in the Settings section) that names the folder holding the database.
    static constexpr const char* kFolderKey = "DesignDatabasePath";

    CDDatabase();
    ~CDDatabase();
    CDDatabase(const CDDatabase&) = delete;
    CDDatabase& operator=(const CDDatabase&) = delete;

    /// The shared database; null after ShutDownBrakka.
    static CDDatabase* Shared();

    /// True when the database is open after the call. Opens it when it is not: from the configured folder, where
    /// the file must exist, or else from the user's data folder, where first use makes it from the shipped schema.
    /// A failure reports the open-failure message; the next call tries again.
    bool EnsureOpen();
    bool IsOpen() const;

    SqlDatabase& Sql() { return *m_database; }

    /// Where the database file is looked for.
    static std::filesystem::path FilePath(Host& host);

private:
    bool Open(Host& host, std::string& error);

    std::unique_ptr<SqlDatabase> m_database;
};

/// Closes and releases the shared database; lists made afterwards get no cursor. Calling it twice is harmless.
void ShutDownBrakka();

/// Makes the shared database anew, unopened, after ShutDownBrakka (at load the library does this itself).
void StartBrakka();

/// Records a database path; null or empty records the bare file name. Nothing locates the database by it.
void SetBrakkaDatabase(const char16_t* path);
const std::filesystem::path& BrakkaDatabasePath();

} // namespace corvantia
