#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace corvantia {

class CHoopPartNumberTable;
class CHoopTable;
class CMachineTable;
class CMachineToHoopTable;
class CMultiRingTable;
class CRingTable;
class Host;
class SqlDatabase;

/// Why the hoop database is not open.
enum class HoopDatabaseFailure {
    None,
    /// The file is there but the engine cannot open it (damaged, or no database at all).
    CannotOpen,
    /// There was no database and it could not be made: no room, or no right to write its folder.
    CannotMake,
};

/// The program's connection to the hoop and machine database. The database lives in the user's data folder
/// (or in the folder that the "HoopPath" setting names); on first use it is copied there from the shipped
/// database, or made from the shipped schema. Every query hands out a new recordset on its first row that the
/// caller owns, or null when the query finds no row or fails.
class CHoopDatabase {
public:
    /// Runs the merge of one new hoop database into the open one; true when the file has been taken in.
    using MergeRunner = std::function<bool(SqlDatabase& target, const std::filesystem::path& newDatabase)>;

    /// The settings key of the folder that holds the database.
    static constexpr const char* kHoopPathKey = "HoopPath";
    static constexpr const char* kFileName = "Hoop.db";
    static constexpr const char* kNewHoopsFolder = "NewHoops";
    static constexpr const char* kNewHoopsExtension = ".db";

    /// Finds, prepares and opens the database. A database that is there but cannot be opened shows the engine's
    /// message; one that cannot be made shows nothing, for the caller to say what that means. Either leaves IsOpen
    /// false.
    explicit CHoopDatabase(Host& host);
    ~CHoopDatabase();
    CHoopDatabase(const CHoopDatabase&) = delete;
    CHoopDatabase& operator=(const CHoopDatabase&) = delete;

    bool IsOpen() const;
    const std::filesystem::path& Path() const { return m_strPath; }
    /// Why the database did not open; empty when it did.
    const std::string& OpenError() const { return m_openError; }
    HoopDatabaseFailure Failure() const { return m_failure; }
    SqlDatabase* Database() const { return m_pDatabase.get(); }

    /// Hands every new database of the "NewHoops" folder, in name order, to the merge and deletes each one that the
    /// merge took in. A file that failed to merge, and every file when there is no merge, stays where it is.
    void MergeNewHoopDatabases(const MergeRunner& merge);

    std::unique_ptr<CMachineTable> OpenMachines();
    std::unique_ptr<CMachineTable> OpenMachine(std::int32_t machineId);
    std::unique_ptr<CMachineToHoopTable> OpenMachineHoopLinks(std::int32_t hoopId);
    /// Finds the hoop by the absolute value of its number, so a number stored negated finds the same hoop.
    std::unique_ptr<CHoopTable> OpenHoop(std::int32_t hoopId);
    std::unique_ptr<CHoopTable> OpenAllHoops();
    std::unique_ptr<CMultiRingTable> OpenMultiRing(std::int32_t multiRingId);
    std::unique_ptr<CRingTable> OpenRing(std::int32_t ringId);
    std::unique_ptr<CHoopPartNumberTable> OpenPartNumbers(std::int32_t hoopId);

    /// The folder of the database: the "HoopPath" setting when it is set, otherwise the user's data folder.
    static std::filesystem::path DatabaseFolder(Host& host);

private:
    bool Prepare(Host& host);
    bool Make(const std::filesystem::path& shipped);

    std::unique_ptr<SqlDatabase> m_pDatabase;
    std::filesystem::path m_strPath;
    std::string m_openError;
    HoopDatabaseFailure m_failure = HoopDatabaseFailure::None;
};

} // namespace corvantia
