/*
 * Runs lookups and hands out their rows as text. ExecuteLookup converts the caller's UTF-16 names,
 * has BuildLookupStatement check them against the table graph and reads the whole result into
 * m_rows; GetNextRow then walks it with m_next. The statement is kept beside the rows, because its
 * selectList tells which position holds which column. One instance is made on the first
 * GetInstance and lasts until Shutdown.
 */
#include "designdb/LookupManagerImpl.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "designdb/DatabaseCatalog.h"
#include "designdb/WideText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <new>

namespace corvantia {

DLookupManager* DLookupManager::manager = nullptr;

namespace {

/// Prices count ten-thousandths of a unit.
constexpr double kCurrencyUnit = 10000.0;

// A null text counts as empty, so a missing table or field name fails the later name check instead
// of being read.
std::string Narrow(const char16_t* text)
{
    return text ? Utf16ToUtf8(text) : std::string();
}

/// The statement as the database runs it: every column read with a null turned into an empty value, behind the
/// row key that queries lead with. A statement without columns stays one the database refuses.
/// A number as text without regard to the locale: with that many decimals, or as short as it reads back.
std::u16string NumberText(double number, int decimals = -1)
{
    char buffer[64];
    const auto result = decimals < 0
        ? std::to_chars(buffer, buffer + sizeof buffer, number)
        : std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    return Utf8ToUtf16(std::string(buffer, result.ptr));
}

std::string ExecutedText(const DLookupStatement& statement)
{
    // The constant 0 takes the place of the row key, so that values in a row line up with
    // selectList from position 0. For DORDER.PRICE alone this gives "SELECT
    // 0,IFNULL(DORDER.PRICE,'')".
    std::string select = "SELECT 0,";
    for (const auto& [table, field] : statement.selectList)
        select += (select.back() == ',' ? "" : ",") + ("IFNULL(" + table + "." + field + ",'')");
    // Only the select list is replaced; joins, conditions and the order of the bound values stay
    // as built.
    return select + statement.text.substr(statement.text.find(" FROM "));
}

} // namespace

DLookupManagerImpl::DLookupManagerImpl()
{
    CDDatabase* shared = CDDatabase::Shared();
    if (!shared || !shared->EnsureOpen())
        return;
    m_database = &shared->Sql();
    m_root = MakeLookupGraph(DDatabaseCatalog::GetInstance());
}

bool DLookupManagerImpl::ExecuteLookup(const DLookupColumn* columns, std::int32_t columnCount,
    const DLookupCondition* conditions, std::int32_t conditionCount)
{
    // A null array is accepted as long as its count is 0.
    if (!m_root || columnCount < 0 || conditionCount < 0 || (columnCount > 0 && !columns)
        || (conditionCount > 0 && !conditions))
        return false;
    try {
        std::vector<DColumnName> wanted;
        for (std::int32_t i = 0; i < columnCount; ++i)
            wanted.emplace_back(Narrow(columns[i].table), Narrow(columns[i].field));
        std::vector<DLookupConditionText> where;
        for (std::int32_t i = 0; i < conditionCount; ++i)
            where.push_back({Narrow(conditions[i].table), Narrow(conditions[i].field), Narrow(conditions[i].value)});
        // Nothing of the last lookup has changed up to here, so a refused name or value leaves its
        // rows readable.
        auto statement = BuildLookupStatement(*m_root, wanted, where);
        if (!statement)
            return false;
        m_statement = std::move(*statement);
        std::cerr << m_statement.text;
        // From here the old rows are gone. Clearing the flag before the query means a failed one
        // leaves GetNextRow returning false rather than reading stale rows.
        m_open = false;
        m_rows.clear();
        m_next = 0;
        if (!m_database->Query(ExecutedText(m_statement), m_statement.values, m_rows)) {
            ReportDaoError(kMessageRunLookup, m_database->LastError());
            return false;
        }
        m_open = true;
        std::cerr << "Lookup inited\n";
        return true;
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
        return false;
    }
}

const SqlValue& DLookupManagerImpl::GetColumnValue(const DColumnName& column) const
{
    const auto& list = m_statement.selectList;
    // The column has to be in selectList, which BuildLookupStatement ensures for requested columns
    // and for the keys of their tables. If a column is listed twice the first position is used,
    // and both hold the same value.
    const auto position = static_cast<size_t>(std::find(list.begin(), list.end(), column) - list.begin());
    return m_rows[m_next].values.at(position);
}

/// A value as the user reads it: dates as dates, prices in whole units with their fraction.
std::u16string DLookupManagerImpl::ValueText(const DColumnName& column) const
{
    const SqlValue& value = GetColumnValue(column);
    // Nulls arrive as empty text because of IFNULL, so they end here and never reach the date or
    // price formatting, whatever the field's type.
    if (const auto* text = std::get_if<std::string>(&value))
        return Utf8ToUtf16(*text);
    if (std::holds_alternative<SqlBlob>(value))
        return {};
    const double number = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                : static_cast<double>(std::get<std::int64_t>(value));
    // Neither pointer is checked: the column comes from a statement whose names were all found in
    // this graph and catalogue.
    const DDatabaseField* field = m_root->Find(column.first)->Table()->FindField(column.second);
    if (field->type == kDaoDate)
        return Utf8ToUtf16(OleDateText(number));
    // A stored 125000 is divided by 10000 and shown as "12.50".
    if (field->type == kDaoCurrency)
        return NumberText(number / kCurrencyUnit, 2);
    // Whole numbers are printed from the integer itself, since a double can't hold every value
    // above 2^53.
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return Utf8ToUtf16(std::to_string(*whole));
    return NumberText(number);
}

bool DLookupManagerImpl::GetNextRow(std::vector<std::u16string>& values, std::vector<std::vector<SqlValue>>& keyValues,
    std::vector<std::u16string>& keyTables, bool& atEnd)
{
    // Also set when no lookup is open; the result then tells the two apart, false for no lookup
    // and true for the end.
    atEnd = !m_open || m_next >= m_rows.size();
    if (!m_open)
        return false;
    if (atEnd)
        return true;
    try {
        const size_t count = m_statement.requested.size();
        // The row is built in local lists and moved out only when complete. If memory runs out,
        // the caller's lists and m_next are unchanged and the same row can be asked for again.
        std::vector<std::u16string> rowValues(count), rowTables(count);
        std::vector<std::vector<SqlValue>> rowKeys(count);
        for (size_t i = 0; i < count; ++i) {
            const DColumnName& column = m_statement.requested[i];
            // The record a value belongs to may lie in another table: a DORDER_ITEM column yields
            // its ORDER_ID with the table name DORDER, and a DADDRESS column the contact's key
            // with DCONTACT.
            const DRowKey& key = m_root->Find(column.first)->Key();
            if (key.owner) {
                for (const std::string& keyColumn : key.columns)
                    rowKeys[i].push_back(GetColumnValue({column.first, keyColumn}));
                rowTables[i] = Utf8ToUtf16(key.owner->Name());
            }
            rowValues[i] = ValueText(column);
        }
        ++m_next;
        values = std::move(rowValues);
        keyValues = std::move(rowKeys);
        keyTables = std::move(rowTables);
        return true;
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
        return false;
    }
}

bool DLookupManagerImpl::GetAvailableFields(std::vector<DAvailableField>& fields)
{
    fields.clear();
    // Reads just the catalogue, not the graph or the rows, so it doesn't disturb an open lookup.
    for (const auto& [tableName, table] : DDatabaseCatalog::GetInstance().Tables())
        for (const auto& [fieldName, field] : table->Fields())
            if (field.visible)
                fields.push_back({Utf8ToUtf16(tableName), Utf8ToUtf16(table->Description()), Utf8ToUtf16(fieldName),
                    Utf8ToUtf16(field.description), Utf8ToUtf16(field.controlName)});
    return true;
}

DLookupManager* DLookupManager::GetInstance()
{
    // An instance made while the database couldn't be opened stays without a graph; a new attempt
    // needs Shutdown first.
    if (!manager)
        manager = new DLookupManagerImpl();
    return manager;
}

void DLookupManager::Shutdown()
{
    // Pointers got from GetInstance earlier are invalid after this.
    delete manager;
    manager = nullptr;
}

} // namespace corvantia
