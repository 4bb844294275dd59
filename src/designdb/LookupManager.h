#pragma once

#include "platform/db/SqlDatabase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// A column that a lookup hands out. The caller owns the texts.
struct DLookupColumn {
    const char16_t* table;
    const char16_t* field;
};

/// A condition of a lookup: the field is LIKE the value, where "*" stands for any run of characters and "?" for
/// one; a date is written month/day/year, a number plainly. The caller owns the texts.
struct DLookupCondition {
    const char16_t* table;
    const char16_t* field;
    const char16_t* value;
};

/// One field that lookups offer: table name and description, field name and description, control name.
using DAvailableField = std::array<std::u16string, 5>;

/// Ad-hoc lookups over contacts, their addresses and orders, the orders' items and their designs. The tables that
/// a lookup names are joined along one fixed graph, and every value it is given is bound, never written into the
/// statement. One instance serves the process, from one thread.
class DLookupManager {
public:
    static DLookupManager* GetInstance();
    /// Deletes the instance; nothing when there is none.
    static void Shutdown();

    DLookupManager() = default;
    DLookupManager(const DLookupManager&) = default;
    DLookupManager& operator=(const DLookupManager&) = default;
    virtual ~DLookupManager() = default;

    /// Runs a lookup; true when its rows can be read. A lookup that names a table or field lookups do not offer, or
    /// a date or number it can not read, gives false and leaves the last lookup as it was; one the database
    /// refuses is reported.
    virtual bool ExecuteLookup(const DLookupColumn* columns, std::int32_t columnCount,
        const DLookupCondition* conditions, std::int32_t conditionCount)
        = 0;
    /// Hands out the next row: per requested column its value as text, the keys of the record it belongs to and
    /// that record's table. At the end atEnd is set, the lists stay untouched and the result is true.
    virtual bool GetNextRow(std::vector<std::u16string>& values, std::vector<std::vector<SqlValue>>& keyValues,
        std::vector<std::u16string>& keyTables, bool& atEnd)
        = 0;
    /// The fields offered to the user, tables by name and fields by name within each.
    virtual bool GetAvailableFields(std::vector<DAvailableField>& fields) = 0;

    /// Keeps a lookup under a name and a date (days since 30 December 1899); true when it is stored whole.
    virtual bool AddLookup(const char16_t* name, double date, const DLookupColumn* columns, std::int32_t columnCount,
        const DLookupCondition* conditions, std::int32_t conditionCount)
        = 0;
    /// Starts the list of stored lookups again from the first; true when it can be read.
    virtual bool GetFirstLookup() = 0;
    /// Describes the next stored lookup that has a described column and condition: its id, name and date, the
    /// descriptions of its columns and its conditions as description="value". False at the end of the list.
    virtual bool GetNextLookup(std::int32_t& id, std::u16string& name, double& date,
        std::vector<std::u16string>& fieldDescriptions, std::vector<std::u16string>& conditions)
        = 0;
    /// Reads a stored lookup and runs it, its rows then coming from GetNextRow; false when it has no row or no
    /// described column.
    virtual bool OpenLookup(std::int32_t id, std::u16string& name, std::vector<std::u16string>& fieldNames,
        std::vector<std::u16string>& fieldDescriptions)
        = 0;
    /// Deletes a stored lookup with its columns and conditions; false when there is none of that id.
    virtual bool DeleteLookup(std::int32_t id) = 0;

    /// The single instance; null until the first GetInstance.
    static DLookupManager* manager;
};

} // namespace corvantia
