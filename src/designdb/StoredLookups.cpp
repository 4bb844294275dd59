/*
 * Stores lookups in DLOOKUP, with their columns in DLOOKUP_FIELDS and their conditions in
 * DLOOKUP_PARAMS, tied together by LOOKUP_ID, and joins the DDATABASE tables for the descriptions
 * shown to the user. AddLookup and DeleteLookup write inside a CDTransaction, so a lookup and its
 * parts change together. GetFirstLookup takes a list of identifiers that GetNextLookup then works
 * through, so it has to succeed first; OpenLookup reads one lookup back and passes it to
 * ExecuteLookup. Database failures travel as LookupFault to the method's own handler, which
 * reports them and lets the method return false.
 */
#include "designdb/BrakkaMessages.h"
#include "designdb/LookupManagerImpl.h"
#include "designdb/RecordCursor.h"
#include "platform/db/SqlDatabase.h"
#include "platform/serial/TextCodec.h"

#include <new>

namespace corvantia {

namespace {

/// The columns of a stored lookup that the catalogue describes, in the order they were stored.
constexpr const char* kDescribedFields
    = "SELECT DLOOKUP_FIELDS.rowid, DLOOKUP.LOOKUP_NAME, DLOOKUP.LOOKUP_DATE, DDATABASE_FIELDS.FIELD_NAME, "
      "DDATABASE_FIELDS.FIELD_DESC FROM DLOOKUP JOIN DLOOKUP_FIELDS ON DLOOKUP.LOOKUP_ID = DLOOKUP_FIELDS.LOOKUP_ID "
      "JOIN DDATABASE_TABLES ON DLOOKUP_FIELDS.TABLE_NAME = DDATABASE_TABLES.TABLE_NAME JOIN DDATABASE_FIELDS ON "
      "DDATABASE_TABLES.TABLE_ID = DDATABASE_FIELDS.TABLE_ID AND DLOOKUP_FIELDS.FIELD_NAME = "
      "DDATABASE_FIELDS.FIELD_NAME WHERE DLOOKUP.LOOKUP_ID = ? ORDER BY DLOOKUP_FIELDS.rowid";

/// The conditions of a stored lookup that the catalogue describes, in the order they were stored.
constexpr const char* kDescribedConditions
    = "SELECT DLOOKUP_PARAMS.rowid, DDATABASE_FIELDS.FIELD_DESC, DLOOKUP_PARAMS.VALUE FROM DLOOKUP JOIN "
      "DLOOKUP_PARAMS ON DLOOKUP.LOOKUP_ID = DLOOKUP_PARAMS.LOOKUP_ID JOIN DDATABASE_TABLES ON "
      "DLOOKUP_PARAMS.TABLE_NAME = DDATABASE_TABLES.TABLE_NAME JOIN DDATABASE_FIELDS ON DDATABASE_TABLES.TABLE_ID = "
      "DDATABASE_FIELDS.TABLE_ID AND DLOOKUP_PARAMS.FIELD_NAME = DDATABASE_FIELDS.FIELD_NAME WHERE "
      "DLOOKUP.LOOKUP_ID = ? ORDER BY DLOOKUP_PARAMS.rowid";

// A value of another kind, such as a number, gives empty text instead of an error.
std::string TextOf(const SqlValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

std::u16string WideOf(const SqlValue& value)
{
    return Utf8ToUtf16(TextOf(value));
}

// Accepts both numeric kinds, so a date of 45000 reads as 45000.0 whether it comes back as a real
// or as an integer.
double RealOf(const SqlValue& value)
{
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*whole);
    return 0.0;
}

// A null pointer is stored as empty text, which lets callers leave out a name or value.
std::string Narrow(const char16_t* text)
{
    return text ? Utf16ToUtf8(text) : std::string();
}

/// A database fault inside a stored-lookup operation.
struct LookupFault {
    // Holds its own copy of the message: a CDTransaction unwinding after the throw runs ROLLBACK
    // before the handler reads the text, and the database's last error may be different by then.
    std::string text;
};

void Query(SqlDatabase& database, const char* sql, std::int64_t id, std::vector<SqlRow>& rows)
{
    if (!database.Query(sql, {id}, rows))
        throw LookupFault{database.LastError()};
}

void Execute(SqlDatabase& database, const std::string& sql, const std::vector<SqlValue>& values)
{
    if (!database.Execute(sql, values))
        throw LookupFault{database.LastError()};
}

} // namespace

// A lookup without columns or without conditions is accepted and stored, but GetNextLookup passes
// over it and OpenLookup returns false for it.
bool DLookupManagerImpl::AddLookup(const char16_t* name, double date, const DLookupColumn* columns,
    std::int32_t columnCount, const DLookupCondition* conditions, std::int32_t conditionCount)
{
    // A null array is allowed as long as its count is 0.
    if (!m_database || columnCount < 0 || conditionCount < 0 || (columnCount > 0 && !columns)
        || (conditionCount > 0 && !conditions))
        return false;
    try {
        // Declared inside the try block, so that a fault in any insert below rolls back the rows
        // already written before the handler reports it.
        CDTransaction transaction(*m_database);
        if (!transaction.Begun())
            throw LookupFault{m_database->LastError()};
        Execute(*m_database, "INSERT INTO DLOOKUP (LOOKUP_NAME, LOOKUP_DATE) VALUES (?, ?)", {Narrow(name), date});
        // Read before the inserts below, because each of them adds a row of its own and would
        // replace the last inserted identifier.
        const std::int64_t id = m_database->LastInsertRowId();
        // The array order becomes the rowid order, which the reading queries sort by to give the
        // columns back as they were passed.
        for (std::int32_t i = 0; i < columnCount; ++i)
            Execute(*m_database, "INSERT INTO DLOOKUP_FIELDS (LOOKUP_ID, TABLE_NAME, FIELD_NAME) VALUES (?, ?, ?)",
                {id, Narrow(columns[i].table), Narrow(columns[i].field)});
        for (std::int32_t i = 0; i < conditionCount; ++i)
            Execute(*m_database,
                "INSERT INTO DLOOKUP_PARAMS (LOOKUP_ID, TABLE_NAME, FIELD_NAME, VALUE) VALUES (?, ?, ?, ?)",
                {id, Narrow(conditions[i].table), Narrow(conditions[i].field), Narrow(conditions[i].value)});
        if (!transaction.Commit())
            throw LookupFault{m_database->LastError()};
        return true;
    } catch (const LookupFault& fault) {
        ReportDaoError(kMessageStoreLookup, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return false;
}

bool DLookupManagerImpl::GetFirstLookup()
{
    // The old listing is dropped before anything can fail, so after a false result GetNextLookup
    // also returns false rather than continuing an earlier list.
    m_listing = false;
    m_storedIds.clear();
    m_nextStored = 0;
    if (!m_database)
        return false;
    try {
        std::vector<SqlRow> rows;
        if (!m_database->Query("SELECT LOOKUP_ID FROM DLOOKUP ORDER BY LOOKUP_ID", {}, rows))
            throw LookupFault{m_database->LastError()};
        // The only selected column arrives as rowId, and values holds nothing for it.
        for (const SqlRow& row : rows)
            m_storedIds.push_back(row.rowId);
        // Set even when the table is empty: true means that the list could be read, and the first
        // GetNextLookup then returns false.
        m_listing = true;
        return true;
    } catch (const LookupFault& fault) {
        ReportDaoError(kMessageRunLookup, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return false;
}

// When the list is used up the outputs keep what they held, and further calls go on returning
// false until GetFirstLookup starts again.
bool DLookupManagerImpl::GetNextLookup(std::int32_t& id, std::u16string& name, double& date,
    std::vector<std::u16string>& fieldDescriptions, std::vector<std::u16string>& conditions)
{
    if (!m_listing)
        return false;
    try {
        // A lookup without a described column and condition can not be told to the user; it is passed over so
        // that the ones after it are still listed.
        while (m_nextStored < m_storedIds.size()) {
            const std::int64_t storedId = m_storedIds[m_nextStored];
            std::vector<SqlRow> fields, params;
            Query(*m_database, kDescribedFields, storedId, fields);
            Query(*m_database, kDescribedConditions, storedId, params);
            // Advancing after both queries means that a database fault leaves this lookup next in
            // line for another try. Advancing before the check below is just as needed, or a
            // lookup that is passed over would be queried forever.
            ++m_nextStored;
            if (fields.empty() || params.empty())
                continue;
            id = static_cast<std::int32_t>(storedId);
            // The leading rowid is not part of values, so in kDescribedFields the name is 0, the
            // date 1, the field name 2 and the description 3. Name and date repeat in each joined
            // row, so the first row is enough.
            name = WideOf(fields.front().values.at(0));
            date = RealOf(fields.front().values.at(1));
            fieldDescriptions.clear();
            for (const SqlRow& row : fields)
                fieldDescriptions.push_back(WideOf(row.values.at(3)));
            conditions.clear();
            // A field described as Colour with the stored value Red gives Colour="Red".
            for (const SqlRow& row : params)
                conditions.push_back(WideOf(row.values.at(0)) + u"=\"" + WideOf(row.values.at(1)) + u"\"");
            return true;
        }
    } catch (const LookupFault& fault) {
        ReportDaoError(kMessageRunLookup, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return false;
}

bool DLookupManagerImpl::OpenLookup(std::int32_t id, std::u16string& name, std::vector<std::u16string>& fieldNames,
    std::vector<std::u16string>& fieldDescriptions)
{
    if (!m_database)
        return false;
    try {
        // stored holds each saved column, while described holds just those the catalogue knows.
        // The search runs with the former and the caller gets the latter, so fieldNames can be
        // shorter than the list of columns searched.
        std::vector<SqlRow> lookup, stored, params, described;
        Query(*m_database, "SELECT LOOKUP_ID, LOOKUP_NAME FROM DLOOKUP WHERE LOOKUP_ID = ?", id, lookup);
        Query(*m_database,
            "SELECT rowid, TABLE_NAME, FIELD_NAME FROM DLOOKUP_FIELDS WHERE LOOKUP_ID = ? ORDER BY rowid", id, stored);
        Query(*m_database,
            "SELECT rowid, TABLE_NAME, FIELD_NAME, VALUE FROM DLOOKUP_PARAMS WHERE LOOKUP_ID = ? ORDER BY rowid", id,
            params);
        Query(*m_database, kDescribedFields, id, described);
        // A missing or incomplete lookup returns false without a report, and the outputs are still
        // untouched at this point. Conditions need only be stored here, not described as in
        // GetNextLookup.
        if (lookup.empty() || stored.empty() || params.empty() || described.empty())
            return false;
        name = WideOf(lookup.front().values.at(0));
        fieldNames.clear();
        fieldDescriptions.clear();
        for (const SqlRow& row : described) {
            fieldNames.push_back(WideOf(row.values.at(2)));
            fieldDescriptions.push_back(WideOf(row.values.at(3)));
        }
        std::vector<std::u16string> texts;
        // The structures below keep raw pointers into these strings, and a reallocation would move
        // the strings and leave the pointers dangling. The room must therefore cover each push:
        // two texts for a column and three for a condition, so 2 columns and 1 condition need 7.
        texts.reserve(stored.size() * 2 + params.size() * 3);
        std::vector<DLookupColumn> columns;
        for (const SqlRow& row : stored) {
            texts.push_back(WideOf(row.values.at(0)));
            texts.push_back(WideOf(row.values.at(1)));
            columns.push_back({texts[texts.size() - 2].c_str(), texts.back().c_str()});
        }
        std::vector<DLookupCondition> where;
        for (const SqlRow& row : params) {
            // Table, field and value are pushed in the order selected, so they end up third from
            // last, second from last and last.
            for (int c = 0; c < 3; ++c)
                texts.push_back(WideOf(row.values.at(c)));
            where.push_back({texts[texts.size() - 3].c_str(), texts[texts.size() - 2].c_str(), texts.back().c_str()});
        }
        // texts lives until this method returns, so the pointers hold for the whole call.
        ExecuteLookup(columns.data(), static_cast<std::int32_t>(columns.size()), where.data(),
            static_cast<std::int32_t>(where.size()));
        return true;
    } catch (const LookupFault& fault) {
        ReportDaoError(kMessageCloseFailed, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return false;
}

// A listing under way keeps the identifier in m_storedIds; if it is still ahead, its queries find
// no rows and GetNextLookup passes over it.
bool DLookupManagerImpl::DeleteLookup(std::int32_t id)
{
    if (!m_database)
        return false;
    try {
        std::vector<SqlRow> lookup;
        // Deleting an identifier that does not exist is no error to the database, so the lookup is
        // searched for first to tell the caller false.
        Query(*m_database, "SELECT LOOKUP_ID FROM DLOOKUP WHERE LOOKUP_ID = ?", id, lookup);
        if (lookup.empty())
            return false;
        // The columns and conditions go with their lookup, all or nothing.
        CDTransaction transaction(*m_database);
        if (!transaction.Begun())
            throw LookupFault{m_database->LastError()};
        Execute(*m_database, "DELETE FROM DLOOKUP_FIELDS WHERE LOOKUP_ID = ?", {std::int64_t{id}});
        Execute(*m_database, "DELETE FROM DLOOKUP_PARAMS WHERE LOOKUP_ID = ?", {std::int64_t{id}});
        Execute(*m_database, "DELETE FROM DLOOKUP WHERE LOOKUP_ID = ?", {std::int64_t{id}});
        if (!transaction.Commit())
            throw LookupFault{m_database->LastError()};
        return true;
    } catch (const LookupFault& fault) {
        ReportDaoError(kMessageCloseFailed, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return false;
}

} // namespace corvantia
