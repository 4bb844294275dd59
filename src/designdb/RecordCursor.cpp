/*
 * Walks the rows of one table in two steps: Open collects just the identifiers into m_ids, and
 * Load fetches the values of the row at m_current when a read first asks for them. The typed reads
 * go through Value or Current, which call Load, and m_loaded records which position m_row belongs
 * to, so a move needs no clearing. Update and Delete address their row by Id(). A read that the
 * engine refuses throws CDaoException, while Open and the writes return false through Fail.
 * CDTransaction groups statements and rolls them back when its scope ends without a Commit.
 */
#include "designdb/RecordCursor.h"

namespace corvantia {

CDRecordCursor::CDRecordCursor(SqlDatabase& database, std::string table, std::vector<std::string> columns)
    : m_database(database), m_table(std::move(table)), m_columns(std::move(columns))
{
}

void CDRecordCursor::SetFilter(std::string condition, std::vector<SqlValue> values)
{
    m_condition = std::move(condition);
    m_values = std::move(values);
}

bool CDRecordCursor::Open()
{
    // Starting from a closed cursor keeps old identifiers out of the new list and leaves the
    // cursor closed when the query fails.
    Close();
    // With table T, columns ID and NAME, condition "NAME = ?" and sort "NAME", the text becomes
    // SELECT ID FROM [T] WHERE NAME = ? ORDER BY NAME, ID.
    std::string sql = "SELECT " + m_columns.front() + " FROM [" + m_table + "]";
    if (!m_condition.empty())
        sql += " WHERE " + m_condition;
    // Rows come in the order they were added unless a sort is set, and in that order among equals.
    sql += " ORDER BY " + (m_sort.empty() ? std::string() : m_sort + ", ") + m_columns.front();
    std::vector<SqlRow> rows;
    if (!m_database.Query(sql, m_values, rows))
        return Fail();
    m_ids.reserve(rows.size());
    for (const SqlRow& row : rows)
        m_ids.push_back(row.rowId);
    m_open = true;
    return true;
}

void CDRecordCursor::Close()
{
    m_open = false;
    m_ids.clear();
    m_row.clear();
    // -1 marks that no row is loaded, so the first read after reopening queries again.
    m_loaded = -1;
    m_current = 0;
}

// The step past the last row succeeds: with 3 rows, moving from 2 to 3 returns true and makes
// IsEOF true, and the next call fails.
bool CDRecordCursor::MoveNext()
{
    if (IsEOF()) {
        m_lastError = "There is no row after the last one.";
        return false;
    }
    ++m_current;
    return true;
}

bool CDRecordCursor::MovePrev()
{
    if (IsBOF()) {
        m_lastError = "There is no row before the first one.";
        return false;
    }
    --m_current;
    return true;
}

void CDRecordCursor::MoveLast()
{
    if (!m_ids.empty())
        m_current = static_cast<std::ptrdiff_t>(m_ids.size()) - 1;
}

void CDRecordCursor::Load() const
{
    if (m_loaded == m_current)
        return;
    // The identifier is selected once more in front because the first selected column arrives as
    // rowId; values then starts at column 0 and matches the positions in m_columns.
    std::string sql = "SELECT " + m_columns.front();
    for (const std::string& column : m_columns)
        sql += ", [" + column + "]";
    sql += " FROM [" + m_table + "] WHERE " + m_columns.front() + "=?";
    std::vector<SqlRow> rows;
    // Throwing before m_row and m_loaded change leaves the earlier row intact, and the next read
    // tries again.
    if (!m_database.Query(sql, {Id()}, rows))
        throw CDaoException{m_database.LastError()};
    // A row that went since the cursor opened reads as its defaults.
    m_rowGone = rows.empty();
    m_row = rows.empty() ? std::vector<SqlValue>(m_columns.size(), std::int64_t{0}) : std::move(rows.front().values);
    m_loaded = m_current;
}

SqlValue& CDRecordCursor::Current(int column)
{
    Load();
    return m_row[static_cast<size_t>(column)];
}

const SqlValue& CDRecordCursor::Value(int column) const
{
    Load();
    return m_row[static_cast<size_t>(column)];
}

// A real value loses its fraction towards zero, so 2.9 gives 2 and -2.9 gives -2; text and bytes
// give 0.
std::int64_t CDRecordCursor::Integer(int column) const
{
    const SqlValue& value = Value(column);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*real);
    return 0;
}

double CDRecordCursor::Real(int column) const
{
    const SqlValue& value = Value(column);
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return 0.0;
}

std::string CDRecordCursor::Text(int column) const
{
    const auto* text = std::get_if<std::string>(&Value(column));
    return text ? *text : std::string();
}

SqlBlob CDRecordCursor::Blob(int column) const
{
    const auto* bytes = std::get_if<SqlBlob>(&Value(column));
    return bytes ? *bytes : SqlBlob();
}

// The table keeps its bytes; they are read again once another row has been loaded in between.
SqlBlob CDRecordCursor::TakeBlob(int column)
{
    auto* bytes = std::get_if<SqlBlob>(&Current(column));
    return bytes ? std::move(*bytes) : SqlBlob();
}

bool CDRecordCursor::IsDeleted() const
{
    Load();
    return m_rowGone;
}

// The cursor must stand on a row, since the position is used unchecked.
std::int64_t CDRecordCursor::Id() const
{
    return m_ids[static_cast<size_t>(m_current)];
}

bool CDRecordCursor::Update(const std::vector<std::pair<int, SqlValue>>& values)
{
    std::string sql = "UPDATE [" + m_table + "] SET ";
    std::vector<SqlValue> parameters;
    for (size_t i = 0; i < values.size(); ++i) {
        sql += (i ? ", [" : "[") + m_columns[static_cast<size_t>(values[i].first)] + "]=?";
        parameters.push_back(values[i].second);
    }
    sql += " WHERE " + m_columns.front() + "=?";
    // The identifier is bound last because its ? follows those of the SET list.
    parameters.emplace_back(Id());
    if (!m_database.Execute(sql, parameters))
        return Fail();
    // Keeps the loaded copy in step with the table; a row not yet loaded gets the new values from
    // its next Load.
    if (m_loaded == m_current)
        for (const auto& [column, value] : values)
            m_row[static_cast<size_t>(column)] = value;
    return true;
}

// m_ids is left alone, so the new row is not seen until the cursor is opened again.
bool CDRecordCursor::AddRow(const std::vector<std::pair<int, SqlValue>>& values)
{
    std::string names;
    std::string marks;
    std::vector<SqlValue> parameters;
    for (const auto& [column, value] : values) {
        names += (names.empty() ? "[" : ", [") + m_columns[static_cast<size_t>(column)] + "]";
        marks += marks.empty() ? "?" : ", ?";
        parameters.push_back(value);
    }
    const std::string sql = names.empty() ? "INSERT INTO [" + m_table + "] DEFAULT VALUES"
                                          : "INSERT INTO [" + m_table + "] (" + names + ") VALUES (" + marks + ")";
    return m_database.Execute(sql, parameters) || Fail();
}

// The identifier stays in m_ids, so RowCount and the positions of the other rows do not shift.
bool CDRecordCursor::Delete()
{
    return m_database.Execute("DELETE FROM [" + m_table + "] WHERE " + m_columns.front() + "=?", {Id()}) || Fail();
}

bool CDRecordCursor::Fail()
{
    m_lastError = m_database.LastError();
    return false;
}

CDTransaction::CDTransaction(SqlDatabase& database) : m_database(database)
{
    // When BEGIN is refused, m_begun stays false and neither Commit nor the destructor sends
    // anything, so callers check Begun first.
    m_begun = m_database.Execute("BEGIN");
}

CDTransaction::~CDTransaction()
{
    if (m_begun)
        m_database.Execute("ROLLBACK");
}

bool CDTransaction::Commit()
{
    if (!m_begun)
        return false;
    m_begun = false;
    return m_database.Execute("COMMIT");
}

} // namespace corvantia
