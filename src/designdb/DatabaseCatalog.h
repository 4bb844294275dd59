#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace corvantia {

class SqlDatabase;

/// The field type codes that lookups tell apart.
enum DaoFieldType : std::int16_t {
    kDaoLong = 4,
    kDaoCurrency = 5,
    kDaoDate = 8,
    kDaoBinary = 9,
    kDaoText = 10,
    kDaoLongBinary = 11,
    kDaoMemo = 12,
};

/// One field that lookups may use, as the catalogue describes it, with its type from the table itself.
struct DDatabaseField {
    bool needed = false;
    bool visible = false;
    std::int16_t type = 0;
    std::string description;
    std::string name;
    std::string controlName;
};

/// One table that lookups may use, with its fields by name.
class DDatabaseTable {
public:
    explicit DDatabaseTable(std::string name) : m_name(std::move(name)) { }

    const DDatabaseField* FindField(const std::string& name) const;
    /// The field of that name, made empty when missing.
    DDatabaseField& GetField(const std::string& name);

    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }
    const std::map<std::string, DDatabaseField>& Fields() const { return m_fields; }

private:
    std::map<std::string, DDatabaseField> m_fields;
    std::string m_name;
    std::string m_description;
};

/// What the database's own catalogue tables say lookups may use. It is read once per process, on first use, and
/// kept until the library shuts down; names compare exactly.
class DDatabaseCatalog {
public:
    /// The catalogue, read from the shared database the first time.
    static DDatabaseCatalog& GetInstance();
    static void Release();

    const DDatabaseTable* FindTable(const std::string& name) const;
    /// The table of that name, made empty when missing.
    DDatabaseTable& GetTable(const std::string& name);
    const std::map<std::string, std::unique_ptr<DDatabaseTable>>& Tables() const { return m_tables; }

    /// Reads the catalogue tables; a failure is reported and stops the reading, keeping what was read.
    void Load(SqlDatabase& database);

private:
    bool LoadFields(SqlDatabase& database, std::int64_t tableId, DDatabaseTable& table);

    std::map<std::string, std::unique_ptr<DDatabaseTable>> m_tables;
};

} // namespace corvantia
