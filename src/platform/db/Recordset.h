#pragma once

#include "platform/db/SqlDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// Moves the values of a recordset's members to and from the columns of its current row. A recordset lists its
/// columns in table order; the same list reads a row, writes one and names the columns.
class CFieldExchange {
public:
    enum class Mode { Load, Store };

    CFieldExchange(Mode mode, std::vector<SqlValue>& values) : m_mode(mode), m_values(values) { }

    /// The automatic row number: read, never written.
    void Key(const char* column, std::int32_t& value);
    void Long(const char* column, std::int32_t& value);
    void Single(const char* column, float& value);
    void Text(const char* column, std::string& value);
    void Bool(const char* column, bool& value);

    const std::vector<std::string>& Columns() const { return m_columns; }
    /// The position of the key column among the columns, or -1 when the table has none.
    int KeyColumn() const { return m_keyColumn; }

private:
    const SqlValue* Next(const char* column);
    void Put(const char* column, SqlValue value);

    Mode m_mode;
    std::vector<SqlValue>& m_values;
    std::vector<std::string> m_columns;
    size_t m_position = 0;
    int m_keyColumn = -1;
};

/// A set of rows of one table, read when it opens, with a current row whose columns live in the members of the
/// derived class. Rows are appended with AddNew and changed with Edit; Update writes only the columns whose
/// values changed, so a column that the caller left alone keeps the database's default.
class CDaoRecordset {
public:
    explicit CDaoRecordset(SqlDatabase& database) : m_database(database) { }
    virtual ~CDaoRecordset() = default;
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    /// The bracketed table name.
    virtual std::string GetDefaultSQL() const = 0;
    virtual void DoFieldExchange(CFieldExchange& exchange) = 0;

    SqlDatabase& Database() const { return m_database; }

    /// Opens on the whole table.
    bool Open() { return Open({}, {}); }
    /// Opens on the rows of the condition (written with ? for each bound value), in the given order.
    bool Open(const std::string& condition, const std::vector<SqlValue>& parameters, const std::string& orderBy = {});
    void Close();

    bool IsOpen() const { return m_open; }
    bool IsEOF() const { return !m_open || m_current >= m_rows.size(); }
    bool IsBOF() const { return !m_open || m_rows.empty(); }
    size_t GetRecordCount() const { return m_rows.size(); }
    /// The SQL text of the last open.
    const std::string& GetSQL() const { return m_sql; }

    void MoveFirst() { MoveTo(0); }
    void MoveNext() { MoveTo(m_current + 1); }
    void MoveLast() { MoveTo(m_rows.empty() ? 0 : m_rows.size() - 1); }

    /// Starts a new row with every column at its default.
    void AddNew();
    /// Starts changing the current row.
    bool Edit();
    bool IsEditing() const { return m_editMode != EditMode::None; }
    /// Whether any column differs from the row as it stood when AddNew or Edit began.
    bool HasChangedFields();
    /// Writes the pending new or changed row. False with LastError set when the database refuses it.
    bool Update();
    void CancelUpdate();
    /// Removes the current row.
    bool Delete();
    /// Makes the row that the last Update wrote the current one.
    bool MoveToLastModified();

    const std::string& LastError() const { return m_lastError; }

private:
    enum class EditMode { None, AddNew, Edit };

    /// Takes the members as they stand before the first row is read (the derived class's initial values) as the
    /// defaults of a new row; they match the column defaults of the schema.
    void RememberDefaults();

    /// Names every bound column, so that rows load by name whatever order a file's table keeps its columns in.
    std::string SelectClause();
    void MoveTo(size_t index);
    std::vector<SqlValue> StoreMembers(std::vector<std::string>* columns = nullptr, int* keyColumn = nullptr);
    void LoadMembers(std::vector<SqlValue> values);
    bool Insert();
    bool Change();
    bool Fail();

    SqlDatabase& m_database;
    std::vector<SqlRow> m_rows;
    size_t m_current = 0;
    bool m_open = false;
    std::string m_sql;
    std::vector<SqlValue> m_defaults;
    std::vector<SqlValue> m_before;
    EditMode m_editMode = EditMode::None;
    std::int64_t m_lastModified = 0;
    std::string m_lastError;
};

} // namespace corvantia
