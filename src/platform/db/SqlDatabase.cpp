/*
 * Execute and Query each compile one statement, bind the values, step it to the end and finalize
 * it before returning, so no statement outlives its call. Bindings are chosen from the alternative
 * a SqlValue holds, and result columns become SqlValues by the type SQLite reports for them.
 * Failures pass through Fail, which copies the connection's message and returns false; a later
 * success does not clear that message, so it counts only right after a false result. The LIKE
 * replacement belongs to the connection and must be installed again after each Open.
 */
#include "platform/db/SqlDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string_view>

namespace corvantia {
namespace {

// How long a statement waits for a lock held by another connection before it fails as busy.
constexpr int kBusyTimeoutMs = 2000;

// Finalizes on every way out of Execute and Query. Where they return Fail(), the message is copied
// before this runs, so finalizing cannot change it.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

bool BindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& parameters)
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] goes to index 1. A value without a
        // placeholder makes the bind fail; a placeholder without a value stays null.
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&parameters[i]))
            rc = sqlite3_bind_int64(statement, index, *integer);
        else if (const auto* real = std::get_if<double>(&parameters[i]))
            rc = sqlite3_bind_double(statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&parameters[i]))
            rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else {
            // An empty blob is stored as zero bytes, not as null.
            const auto& bytes = std::get<SqlBlob>(parameters[i]);
            rc = sqlite3_bind_blob(statement, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// Reads the current row only; the bytes are copied because SQLite's pointers end with the next
// step.
SqlValue ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        // A null reads as integer 0, so callers cannot tell it from a stored 0.
        return std::int64_t{0};
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        return SqlBlob(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The length is asked for after the text call, since that call may convert the value;
        // taking it explicitly also keeps embedded zero bytes.
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    }
}

/// Longer patterns are refused, as the engine's own LIKE refuses them.
constexpr std::size_t kLongestLikePattern = 50000;

// The view points into memory that SQLite owns, so it must not be kept beyond the function call.
std::string_view TextArgument(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

/// like(pattern, text) and like(pattern, text, escape), with both folded by the fold the function was made with.
void FoldedLike(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    // As in standard SQL, a null on either side, or a null escape, gives null rather than false.
    for (int i = 0; i < count; ++i)
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL)
            return sqlite3_result_null(context);
    const auto fold = reinterpret_cast<CharacterFold>(sqlite3_user_data(context));
    const std::string_view patternText = TextArgument(arguments[0]);
    // The limit counts UTF-8 bytes before folding, so an overlong pattern is refused before any
    // work is spent on it.
    if (patternText.size() > kLongestLikePattern)
        return sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
    std::optional<char32_t> escape;
    if (count == 3) {
        // The escape goes through the same fold as the pattern; otherwise an escape letter that
        // the fold changes would no longer be found there.
        const std::u32string escapeText = FoldedCodePoints(TextArgument(arguments[2]), fold);
        if (escapeText.size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        escape = escapeText.front();
    }
    const std::u32string pattern = FoldedCodePoints(patternText, fold);
    // SQL's "x LIKE y" arrives as like(y, x): the pattern is argument 0 and the text argument 1.
    const std::u32string text = FoldedCodePoints(TextArgument(arguments[1]), fold);
    sqlite3_result_int(context, LikeMatches(text, pattern, escape) ? 1 : 0);
}

} // namespace

SqlDatabase::~SqlDatabase()
{
    Close();
}

bool SqlDatabase::Open(const std::filesystem::path& file, bool create)
{
    Close();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the message and
        // must still be closed, so the text is copied first.
        m_lastError = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    m_lastError.clear();
    return true;
}

void SqlDatabase::Close()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqlDatabase::FoldCaseInLike(CharacterFold fold)
{
    if (!m_db)
        return Fail();
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    auto* data = reinterpret_cast<void*>(fold);
    // LIKE calls the two-argument form and LIKE with ESCAPE the three-argument one; each is
    // registered separately, and both carry the fold as their user data.
    for (const int arguments : {2, 3})
        if (sqlite3_create_function(m_db, "like", arguments, kFlags, data, &FoldedLike, nullptr, nullptr) != SQLITE_OK)
            return Fail();
    return true;
}

bool SqlDatabase::Fail()
{
    m_lastError = m_db ? sqlite3_errmsg(m_db) : "the database is not open";
    return false;
}

bool SqlDatabase::Execute(const std::string& sql, const std::vector<SqlValue>& parameters)
{
    std::vector<SqlRow> ignored;
    if (!m_db)
        return Fail();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        return Fail();
    Statement statement(raw);
    if (!BindAll(raw, parameters))
        return Fail();
    int rc;
    // Stepping on past any rows makes the statement run to completion; its rows are dropped.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) { }
    return rc == SQLITE_DONE || Fail();
}

bool SqlDatabase::ExecuteScript(const std::string& sql)
{
    if (!m_db)
        return Fail();
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

bool SqlDatabase::Query(const std::string& sql, const std::vector<SqlValue>& parameters, std::vector<SqlRow>& rows)
{
    rows.clear();
    if (!m_db)
        return Fail();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        return Fail();
    Statement statement(raw);
    if (!BindAll(raw, parameters))
        return Fail();
    const int columns = sqlite3_column_count(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        SqlRow row;
        // Column 0 goes to rowId and is left out of values, so result column 1 is values[0]: a row
        // (7, 'A') gives rowId 7 and values {'A'}.
        row.rowId = sqlite3_column_int64(raw, 0);
        for (int c = 1; c < columns; ++c)
            row.values.push_back(ColumnValue(raw, c));
        rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE || Fail();
}

std::int64_t SqlDatabase::LastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace corvantia
