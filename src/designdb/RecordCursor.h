#pragma once

#include "platform/db/SqlDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// A database operation that failed, with the engine's explanation; the operation's handler reports it.
struct CDaoException {
    std::string text;
};

/// The rows of one table that a filter selects, in a sort order, with a current row. The filter is SQL text from
/// the list classes' fixed conditions with a ? for each value, which is always bound; the sort is one of the
/// fixed sort texts. Both stay set when the cursor is closed and opened again. Opening finds the identifiers of
/// the rows; a row's values are read when it becomes current, so a long list of pictures is never held at once.
class CDRecordCursor {
public:
    /// Columns are named in table order; the first is the table's identifier.
    CDRecordCursor(SqlDatabase& database, std::string table, std::vector<std::string> columns);

    void SetFilter(std::string condition, std::vector<SqlValue> values = {});
    void SetSort(std::string sort) { m_sort = std::move(sort); }

    /// Runs the query; false with LastError set when the engine refuses it.
    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }
    /// Before the first row (an empty cursor stands before its first and after its last row at once).
    bool IsBOF() const { return !m_open || m_ids.empty() || m_current < 0; }
    bool IsEOF() const { return !m_open || m_current >= static_cast<std::ptrdiff_t>(m_ids.size()); }
    /// Moves one row on or back; false with LastError set when the cursor already stands beyond that end.
    bool MoveNext();
    bool MovePrev();
    /// Moves to the last row; an empty cursor stays where it is.
    void MoveLast();
    size_t RowCount() const { return m_ids.size(); }

    /// The current row's values, by column position in the table order; reading them throws CDaoException when
    /// the engine refuses.
    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    SqlBlob Blob(int column) const;
    /// Hands the current row's bytes over; the cursor keeps an empty value in their place.
    SqlBlob TakeBlob(int column);
    /// Whether the current row went from the table since the cursor opened; throws like the reads.
    bool IsDeleted() const;
    /// The current row's identifier.
    std::int64_t Id() const;

    /// Sets columns of the current row; false with LastError set when the engine refuses it.
    bool Update(const std::vector<std::pair<int, SqlValue>>& values);
    /// Appends a row with the given columns (the others take their defaults); the current row stays where it
    /// was. False with LastError set when the engine refuses it.
    bool AddRow(const std::vector<std::pair<int, SqlValue>>& values);
    /// Deletes the current row.
    bool Delete();

    const std::string& LastError() const { return m_lastError; }

private:
    void Load() const;
    const SqlValue& Value(int column) const;
    SqlValue& Current(int column);
    bool Fail();

    SqlDatabase& m_database;
    std::string m_table;
    std::vector<std::string> m_columns;
    std::string m_condition;
    std::vector<SqlValue> m_values;
    std::string m_sort;
    std::vector<std::int64_t> m_ids;
    /// The values of the row at m_loaded, read on demand.
    mutable std::vector<SqlValue> m_row;
    mutable std::ptrdiff_t m_loaded = -1;
    mutable bool m_rowGone = false;
    std::ptrdiff_t m_current = 0;
    bool m_open = false;
    std::string m_lastError;
};

/// A transaction that is rolled back unless it is committed.
class CDTransaction {
public:
    explicit CDTransaction(SqlDatabase& database);
    ~CDTransaction();
    CDTransaction(const CDTransaction&) = delete;
    CDTransaction& operator=(const CDTransaction&) = delete;

    bool Begun() const { return m_begun; }
    bool Commit();

private:
    SqlDatabase& m_database;
    bool m_begun = false;
};

} // namespace corvantia
