#include "platform/db/Recordset.h"

#include <algorithm>
#include <cstdlib>

namespace corvantia {
namespace {

std::int64_t AsInteger(const SqlValue* value)
{
    if (!value)
        return 0;
    if (const auto* integer = std::get_if<std::int64_t>(value))
        return *integer;
    if (const auto* real = std::get_if<double>(value))
        return static_cast<std::int64_t>(*real);
    const auto* text = std::get_if<std::string>(value);
    return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

double AsReal(const SqlValue* value)
{
    if (!value)
        return 0.0;
    if (const auto* real = std::get_if<double>(value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(value))
        return static_cast<double>(*integer);
    const auto* text = std::get_if<std::string>(value);
    return text ? std::strtod(text->c_str(), nullptr) : 0.0;
}

std::string AsText(const SqlValue* value)
{
    if (!value)
        return {};
    if (const auto* text = std::get_if<std::string>(value))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(value))
        return std::to_string(*real);
    return {};
}

std::int32_t ClampToLong(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

const SqlValue* CFieldExchange::Next(const char* column)
{
    m_columns.emplace_back(column);
    const size_t position = m_position++;
    return position < m_values.size() ? &m_values[position] : nullptr;
}

void CFieldExchange::Put(const char* column, SqlValue value)
{
    m_columns.emplace_back(column);
    m_values.push_back(std::move(value));
    ++m_position;
}

void CFieldExchange::Key(const char* column, std::int32_t& value)
{
    m_keyColumn = static_cast<int>(m_position);
    Long(column, value);
}

void CFieldExchange::Long(const char* column, std::int32_t& value)
{
    if (m_mode == Mode::Load)
        value = ClampToLong(AsInteger(Next(column)));
    else
        Put(column, std::int64_t{value});
}

void CFieldExchange::Single(const char* column, float& value)
{
    if (m_mode == Mode::Load)
        value = static_cast<float>(AsReal(Next(column)));
    else
        Put(column, static_cast<double>(value));
}

void CFieldExchange::Text(const char* column, std::string& value)
{
    if (m_mode == Mode::Load)
        value = AsText(Next(column));
    else
        Put(column, value);
}

void CFieldExchange::Bool(const char* column, bool& value)
{
    if (m_mode == Mode::Load)
        value = AsInteger(Next(column)) != 0;
    else
        Put(column, std::int64_t{value ? 1 : 0});
}

std::vector<SqlValue> CDaoRecordset::StoreMembers(std::vector<std::string>* columns, int* keyColumn)
{
    std::vector<SqlValue> values;
    CFieldExchange exchange(CFieldExchange::Mode::Store, values);
    DoFieldExchange(exchange);
    if (columns)
        *columns = exchange.Columns();
    if (keyColumn)
        *keyColumn = exchange.KeyColumn();
    return values;
}

void CDaoRecordset::LoadMembers(std::vector<SqlValue> values)
{
    CFieldExchange exchange(CFieldExchange::Mode::Load, values);
    DoFieldExchange(exchange);
}

void CDaoRecordset::RememberDefaults()
{
    m_defaults = StoreMembers();
}

bool CDaoRecordset::Fail()
{
    m_lastError = m_database.LastError();
    return false;
}

std::string CDaoRecordset::SelectClause()
{
    std::vector<std::string> columns;
    StoreMembers(&columns);
    std::string sql = "SELECT rowid";
    for (const std::string& column : columns)
        sql += ", " + column;
    return sql + " FROM " + GetDefaultSQL();
}

bool CDaoRecordset::Open(
    const std::string& condition, const std::vector<SqlValue>& parameters, const std::string& orderBy)
{
    Close();
    if (m_defaults.empty())
        RememberDefaults();
    m_sql = SelectClause();
    if (!condition.empty())
        m_sql += " WHERE " + condition;
    if (!orderBy.empty())
        m_sql += " ORDER BY " + orderBy;
    if (!m_database.Query(m_sql, parameters, m_rows))
        return Fail();
    m_open = true;
    MoveTo(0);
    return true;
}

void CDaoRecordset::Close()
{
    m_rows.clear();
    m_open = false;
    m_current = 0;
    m_editMode = EditMode::None;
}

void CDaoRecordset::MoveTo(size_t index)
{
    m_editMode = EditMode::None;
    m_current = std::min(index, m_rows.size());
    if (m_current < m_rows.size())
        LoadMembers(m_rows[m_current].values);
}

void CDaoRecordset::AddNew()
{
    if (m_defaults.empty())
        RememberDefaults();
    LoadMembers(m_defaults);
    m_before = m_defaults;
    m_editMode = EditMode::AddNew;
}

bool CDaoRecordset::Edit()
{
    if (IsEOF())
        return false;
    m_before = StoreMembers();
    m_editMode = EditMode::Edit;
    return true;
}

bool CDaoRecordset::HasChangedFields()
{
    return IsEditing() && StoreMembers() != m_before;
}

void CDaoRecordset::CancelUpdate()
{
    m_editMode = EditMode::None;
    if (m_current < m_rows.size())
        LoadMembers(m_rows[m_current].values);
}

bool CDaoRecordset::Update()
{
    const bool written = m_editMode == EditMode::AddNew ? Insert() : m_editMode == EditMode::Edit && Change();
    if (written)
        m_editMode = EditMode::None;
    return written;
}

bool CDaoRecordset::Insert()
{
    std::vector<std::string> columns;
    int keyColumn = -1;
    const std::vector<SqlValue> values = StoreMembers(&columns, &keyColumn);
    std::string names;
    std::string marks;
    std::vector<SqlValue> parameters;
    for (size_t i = 0; i < values.size(); ++i) {
        if (static_cast<int>(i) == keyColumn || values[i] == m_before[i])
            continue;
        names += (names.empty() ? "" : ", ") + columns[i];
        marks += marks.empty() ? "?" : ", ?";
        parameters.push_back(values[i]);
    }
    const std::string sql = names.empty()
        ? "INSERT INTO " + GetDefaultSQL() + " DEFAULT VALUES"
        : "INSERT INTO " + GetDefaultSQL() + " (" + names + ") VALUES (" + marks + ")";
    if (!m_database.Execute(sql, parameters))
        return Fail();
    m_lastModified = m_database.LastInsertRowId();
    return true;
}

bool CDaoRecordset::Change()
{
    std::vector<std::string> columns;
    int keyColumn = -1;
    const std::vector<SqlValue> values = StoreMembers(&columns, &keyColumn);
    std::string assignments;
    std::vector<SqlValue> parameters;
    for (size_t i = 0; i < values.size(); ++i) {
        if (static_cast<int>(i) == keyColumn || values[i] == m_before[i])
            continue;
        assignments += (assignments.empty() ? "" : ", ") + columns[i] + " = ?";
        parameters.push_back(values[i]);
    }
    const std::int64_t rowId = m_rows[m_current].rowId;
    if (!assignments.empty()) {
        parameters.emplace_back(rowId);
        if (!m_database.Execute("UPDATE " + GetDefaultSQL() + " SET " + assignments + " WHERE rowid = ?", parameters))
            return Fail();
    }
    m_rows[m_current].values = values;
    m_lastModified = rowId;
    return true;
}

bool CDaoRecordset::Delete()
{
    if (IsEOF())
        return false;
    if (!m_database.Execute("DELETE FROM " + GetDefaultSQL() + " WHERE rowid = ?", {m_rows[m_current].rowId}))
        return Fail();
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(m_current));
    MoveTo(m_current);
    return true;
}

bool CDaoRecordset::MoveToLastModified()
{
    const auto found
        = std::find_if(m_rows.begin(), m_rows.end(), [this](const SqlRow& row) { return row.rowId == m_lastModified; });
    if (found != m_rows.end()) {
        MoveTo(static_cast<size_t>(found - m_rows.begin()));
        return true;
    }
    std::vector<SqlRow> rows;
    if (!m_database.Query(SelectClause() + " WHERE rowid = ?", {m_lastModified}, rows))
        return Fail();
    if (rows.empty())
        return false;
    m_open = true;
    m_rows.push_back(std::move(rows.front()));
    MoveTo(m_rows.size() - 1);
    return true;
}

} // namespace corvantia
