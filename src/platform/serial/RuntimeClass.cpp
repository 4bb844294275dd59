/*
 * Keeps the process-wide table of classes by name, and answers schema and ancestry questions from
 * their records. The table holds pointers, not copies, so a registered record must outlive its
 * use. One mutex guards registration and lookup; it is released before an object is created, so a
 * constructor may itself use the registry.
 */
#include "platform/serial/RuntimeClass.h"

#include <map>
#include <mutex>
#include <string>

namespace corvantia {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

std::uint32_t CRuntimeClass::StoreSchema(int downRevIndex) const
{
    if (downRevIndex < 0 || m_downRevSchemas.empty())
        return CurrentSchema();
    const auto index = static_cast<std::size_t>(downRevIndex);
    // With a table of {1, 2}, index 0 gives 1 and index 7 gives 2. An UnsavableSchema entry is
    // returned like any other, so the caller has to test for it.
    return index < m_downRevSchemas.size() ? m_downRevSchemas[index] : m_downRevSchemas.back();
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return true;
    }
    return false;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool RegisterRuntimeClass(const CRuntimeClass& record)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // emplace leaves an existing entry alone, so the address comparison tells a repeated
    // registration from a name clash.
    const auto [where, added] = registry.byName.emplace(std::string(record.ClassName()), &record);
    return added || where->second == &record;
}

const CRuntimeClass* FindRuntimeClass(std::string_view className)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto where = registry.byName.find(className);
    return where == registry.byName.end() ? nullptr : where->second;
}

CObject* CreateObjectByName(std::string_view className)
{
    const CRuntimeClass* cls = FindRuntimeClass(className);
    return cls ? cls->CreateObject() : nullptr;
}

} // namespace corvantia
