#pragma once

#include "designdb/LookupManager.h"
#include "designdb/LookupQuery.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class SqlDatabase;

/// The lookup manager of the process on the shared database. Made without a database, it has no graph and every
/// operation fails.
class DLookupManagerImpl final : public DLookupManager {
public:
    DLookupManagerImpl();

    bool ExecuteLookup(const DLookupColumn* columns, std::int32_t columnCount, const DLookupCondition* conditions,
        std::int32_t conditionCount) override;
    bool GetNextRow(std::vector<std::u16string>& values, std::vector<std::vector<SqlValue>>& keyValues,
        std::vector<std::u16string>& keyTables, bool& atEnd) override;
    bool GetAvailableFields(std::vector<DAvailableField>& fields) override;
    bool AddLookup(const char16_t* name, double date, const DLookupColumn* columns, std::int32_t columnCount,
        const DLookupCondition* conditions, std::int32_t conditionCount) override;
    bool GetFirstLookup() override;
    bool GetNextLookup(std::int32_t& id, std::u16string& name, double& date,
        std::vector<std::u16string>& fieldDescriptions, std::vector<std::u16string>& conditions) override;
    bool OpenLookup(std::int32_t id, std::u16string& name, std::vector<std::u16string>& fieldNames,
        std::vector<std::u16string>& fieldDescriptions) override;
    bool DeleteLookup(std::int32_t id) override;

private:
    const SqlValue& GetColumnValue(const DColumnName& column) const;
    std::u16string ValueText(const DColumnName& column) const;

    SqlDatabase* m_database = nullptr;
    std::unique_ptr<DTableNode> m_root;
    DLookupStatement m_statement;
    std::vector<SqlRow> m_rows;
    size_t m_next = 0;
    bool m_open = false;
    /// The stored lookups being listed, and the one that GetNextLookup describes next.
    std::vector<std::int64_t> m_storedIds;
    size_t m_nextStored = 0;
    bool m_listing = false;
};

} // namespace corvantia
