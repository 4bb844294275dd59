#pragma once

#include "platform/db/Recordset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class Host;

/// One row of [Designs]: a design file and the number its barcode carries.
class CVrDesignTable final : public CDaoRecordset {
public:
    explicit CVrDesignTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[Designs]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    std::int32_t m_nUniqueId = 0;
    std::string m_strDesignPath;
};

/// The design lookup database: a table that gives every design file a unique number, which printed design
/// sheets carry as a barcode so that a scan finds the file again. The file lives in the folder that the
/// "DesignLookupPath" setting names when it is there, otherwise in the user's data folder; it is made on first
/// use. Errors while opening are shown once, in the database's own words; every operation then answers its
/// "nothing" result.
class CDesignLookupDb {
public:
    static constexpr const char* kPathKey = "DesignLookupPath";
    static constexpr const char* kFileName = "DesignLookup.db";
    static constexpr const char* kSystemFolder = "System";
    /// The longest database message shown.
    static constexpr std::size_t kMaxMessageLength = 500;

    explicit CDesignLookupDb(Host& host);
    ~CDesignLookupDb();
    CDesignLookupDb(const CDesignLookupDb&) = delete;
    CDesignLookupDb& operator=(const CDesignLookupDb&) = delete;

    /// Where the database is: the configured folder's file when it exists there, else the data folder's.
    std::filesystem::path Location() const;

    /// True when the database is open afterwards (or already was); false after an error, which has been shown.
    bool Open();
    /// Makes a new database file with an empty [Designs]; false when it cannot be made.
    static bool Create(const std::filesystem::path& path, std::string* error = nullptr);
    /// The number of rows; leaves the database closed afterwards, even when it was open before.
    int Count();
    /// The row at a 0-based position in table order.
    bool GetEntry(int index, std::int32_t& uniqueId, std::string& path);
    struct Entry {
        std::int32_t uniqueId = 0;
        std::string path;
    };
    /// Every row in table order.
    std::vector<Entry> Entries();
    /// The number of the first row whose path names the given design file; -1 when none. Paths that differ only in
    /// case name one file only where the file system makes them one.
    std::int32_t FindId(const std::string& path);
    /// Appends a row with the path when the database is open; errors are not shown.
    void AddEntry(const std::string& path);
    void Close();
    bool IsOpen() const;

    /// The setting that has every saved design given a row, and the saved design's row made when it has none.
    static constexpr const char* kAddOnSaveKey = "AddDesignsToLookup";
    void AddSavedDesign(const std::filesystem::path& path);

private:
    /// Opens for the length of one operation when the database was closed, and closes again afterwards.
    class Session;

    Host& m_host;
    std::unique_ptr<SqlDatabase> m_database;
};

} // namespace corvantia
