#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvantia {

class CObject;
class CArchive;

/// Flag of a schema word: the class accepts older stored schemas and branches on them itself.
inline constexpr std::uint32_t VersionableSchema = 0x80000000u;
/// A class without a schema: it is created by name but never archived through the class archive.
inline constexpr std::uint32_t NoSchema = 0xFFFFu;
/// A down-level table entry for a class that the older program version does not know.
inline constexpr std::uint16_t UnsavableSchema = 0xFFFFu;

/// The run-time record of a persistent class: its name as written into archives, its schema word,
/// how to make an empty instance, and its base. Records are constants; nothing changes them at run time.
/// The schema written for a save for an older program version comes from the down-level table,
/// chosen by the archive's version index, so no process-wide state is switched around such a save.
struct CRuntimeClass {
    const char* m_lpszClassName = "";
    std::uint32_t m_wSchema = NoSchema;
    CObject* (*m_pfnCreateObject)() = nullptr;
    const CRuntimeClass* m_pBaseClass = nullptr;
    std::span<const std::uint16_t> m_downRevSchemas{};

    std::string_view ClassName() const { return m_lpszClassName; }
    bool IsVersionable() const { return (m_wSchema & VersionableSchema) != 0; }
    /// The schema number without the versionable flag.
    std::uint32_t CurrentSchema() const { return m_wSchema & ~VersionableSchema; }
    /// The schema to store for the given older version index (negative: the current version). An index past the
    /// end of the table takes its last entry, the newest older layout the class has.
    std::uint32_t StoreSchema(int downRevIndex) const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    /// A new instance, or null for a class that cannot be created by name.
    CObject* CreateObject() const;
};

/// Makes a class known by its name to the archives, which create objects of it when they meet the name in a file.
/// Registration is explicit and idempotent; a second class with a taken name is refused (false).
bool RegisterRuntimeClass(const CRuntimeClass& record);

/// The registered class of that name (exact, case-sensitive), or null.
const CRuntimeClass* FindRuntimeClass(std::string_view className);

/// Creates an object of the registered class of that name; null when the name is unknown or not creatable.
CObject* CreateObjectByName(std::string_view className);

} // namespace corvantia
