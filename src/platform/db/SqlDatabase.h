#pragma once

#include "platform/db/LikeMatch.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace corvantia {

/// The bytes of a binary column (a picture, say).
using SqlBlob = std::vector<std::uint8_t>;

/// One value of a column: an integer, a real number, a text or bytes. Queries pass their values this way so that
/// nothing a user typed ever becomes part of the SQL text.
using SqlValue = std::variant<std::int64_t, double, std::string, SqlBlob>;

/// One row of a result: the row's own key first, then the columns in the order the query gave them.
struct SqlRow {
    std::int64_t rowId = 0;
    std::vector<SqlValue> values;
};

/// A connection to one SQLite database file. Every statement runs with bound values only.
class SqlDatabase {
public:
    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    /// Opens the file for reading and writing (creating it when create is set); false with LastError set
    /// when that fails.
    bool Open(const std::filesystem::path& file, bool create = false);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    /// Runs a statement that returns no rows. False with LastError set on failure.
    bool Execute(const std::string& sql, const std::vector<SqlValue>& parameters = {});

    /// Runs a script of several statements without parameters (the schema).
    bool ExecuteScript(const std::string& sql);

    /// Runs a query; its first result column must be the row key. False with LastError set on failure.
    bool Query(const std::string& sql, const std::vector<SqlValue>& parameters, std::vector<SqlRow>& rows);

    /// The key of the row that the last insert made.
    std::int64_t LastInsertRowId() const;

    /// Makes LIKE in this connection's statements compare characters after the fold, so that case is ignored in
    /// every script and not for ASCII letters only; "%", "_" and the escape character keep their meaning. False
    /// with LastError set when the connection refuses it.
    bool FoldCaseInLike(CharacterFold fold);

    const std::string& LastError() const { return m_lastError; }

private:
    bool Fail();

    sqlite3* m_db = nullptr;
    std::string m_lastError;
};

} // namespace corvantia
