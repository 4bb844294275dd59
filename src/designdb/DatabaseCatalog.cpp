/*
 * Builds the list of tables and fields that lookups may use, from the DDATABASE_TABLES and
 * DDATABASE_FIELDS tables of the shared database. GetInstance creates the catalogue and calls
 * Load, which goes through the tables and has LoadFields check each field against the real table
 * and take its type from there. The Find methods return null for unknown names, while the Get
 * methods create an entry, which is how loading fills the maps.
 */
#include "designdb/DatabaseCatalog.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "platform/db/SqlDatabase.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <vector>

namespace corvantia {

namespace {

std::unique_ptr<DDatabaseCatalog>& Instance()
{
    static std::unique_ptr<DDatabaseCatalog> instance;
    return instance;
}

// A null or a number gives an empty text, so optional descriptions need no special handling.
std::string TextOf(const SqlValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

// Only a number other than zero counts as yes; null and text, even the text "1", count as no.
bool IsYes(const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number != 0;
    if (const auto* real = std::get_if<double>(&value))
        return *real != 0.0;
    return false;
}

/// The field type that a column's declaration stands for. Real columns hold dates; a price counts 1/10,000.
std::int16_t TypeOfColumn(const std::string& table, const std::string& column, std::string declared)
{
    std::transform(declared.begin(), declared.end(), declared.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Tested before the declaration is looked at, since the declared type alone would not mark
    // this column as currency.
    if (table == "DORDER" && column == "PRICE")
        return kDaoCurrency;
    // The tests look for a part of the declaration and the first match wins: "BIGINT" gives
    // kDaoLong and "VARCHAR(40)" gives kDaoText. A declaration such as "NUMERIC" matches none and
    // ends as 0.
    if (declared.find("INT") != std::string::npos)
        return kDaoLong;
    if (declared.find("TEXT") != std::string::npos || declared.find("CHAR") != std::string::npos)
        return kDaoText;
    if (declared.find("REAL") != std::string::npos)
        return kDaoDate;
    if (declared.find("BLOB") != std::string::npos)
        return kDaoLongBinary;
    return 0;
}

} // namespace

const DDatabaseField* DDatabaseTable::FindField(const std::string& name) const
{
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : &found->second;
}

DDatabaseField& DDatabaseTable::GetField(const std::string& name)
{
    return m_fields[name];
}

DDatabaseCatalog& DDatabaseCatalog::GetInstance()
{
    auto& instance = Instance();
    // The instance is stored before loading, so a failed opening or reading leaves an empty or
    // partial catalogue, which later calls return as it is until Release.
    if (!instance) {
        instance = std::make_unique<DDatabaseCatalog>();
        CDDatabase* shared = CDDatabase::Shared();
        if (shared && shared->EnsureOpen())
            instance->Load(shared->Sql());
    }
    return *instance;
}

void DDatabaseCatalog::Release()
{
    Instance().reset();
}

const DDatabaseTable* DDatabaseCatalog::FindTable(const std::string& name) const
{
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? nullptr : found->second.get();
}

DDatabaseTable& DDatabaseCatalog::GetTable(const std::string& name)
{
    // Indexing a missing name inserts a null pointer, which is filled at once so that callers can
    // rely on a real table.
    auto& table = m_tables[name];
    if (!table)
        table = std::make_unique<DDatabaseTable>(name);
    return *table;
}

void DDatabaseCatalog::Load(SqlDatabase& database)
{
    try {
        std::vector<SqlRow> tables;
        if (!database.Query(
                "SELECT TABLE_ID, TABLE_NAME, TABLE_DESC FROM DDATABASE_TABLES ORDER BY TABLE_ID", {}, tables)) {
            ReportDaoError(kMessageRunLookup, database.LastError());
            return;
        }
        for (const SqlRow& row : tables) {
            // The first selected column arrives as rowId and is not among the values, so index 0
            // is TABLE_NAME and index 1 is TABLE_DESC. LoadFields counts its columns the same way.
            DDatabaseTable& table = GetTable(TextOf(row.values.at(0)));
            table.SetDescription(TextOf(row.values.at(1)));
            if (!LoadFields(database, row.rowId, table))
                return;
        }
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
}

/// Reads the fields of one table and takes each one's type from the table's definition; a field that is no
/// column of its table is a fault of the catalogue.
bool DDatabaseCatalog::LoadFields(SqlDatabase& database, std::int64_t tableId, DDatabaseTable& table)
{
    std::vector<SqlRow> columns;
    if (!database.Query("SELECT cid, name, type FROM pragma_table_info(?)", {table.Name()}, columns)
        || columns.empty()) {
        ReportDaoError(
            kMessageRunLookup, columns.empty() ? "There is no table " + table.Name() + "." : database.LastError());
        return false;
    }
    std::vector<SqlRow> fields;
    if (!database.Query("SELECT FIELD_ID, FIELD_NAME, FIELD_DESC, CONTROL_NAME, VISIBLE, NEEDED FROM "
                        "DDATABASE_FIELDS WHERE TABLE_ID = ? ORDER BY FIELD_ID",
            {tableId}, fields)) {
        ReportDaoError(kMessageRunLookup, database.LastError());
        return false;
    }
    for (const SqlRow& row : fields) {
        const std::string name = TextOf(row.values.at(0));
        // The comparison is exact, although SQLite itself ignores case in column names: a
        // catalogue entry "price" does not match a column "PRICE".
        const auto column = std::find_if(
            columns.begin(), columns.end(), [&](const SqlRow& c) { return TextOf(c.values.at(0)) == name; });
        if (column == columns.end()) {
            ReportDaoError(kMessageRunLookup, "The table " + table.Name() + " has no field " + name + ".");
            return false;
        }
        // The entry is made only after the column was found, so a faulty field never enters the
        // table, while the fields read before it stay.
        DDatabaseField& field = table.GetField(name);
        field.name = name;
        field.description = TextOf(row.values.at(1));
        field.controlName = TextOf(row.values.at(2));
        field.visible = IsYes(row.values.at(3));
        field.needed = IsYes(row.values.at(4));
        field.type = TypeOfColumn(table.Name(), name, TextOf(column->values.at(1)));
    }
    return true;
}

} // namespace corvantia
