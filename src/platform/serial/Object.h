#pragma once

#include "platform/serial/RuntimeClass.h"

#include <cstdint>

namespace corvantia {

struct CArchiveLoadEntry;

/// Root of every object that the class archive can store, load and create by class name.
class CObject {
public:
    CObject() noexcept : m_identity(NextIdentity()) { }
    /// A copy is an object of its own: no archive has read or written it.
    CObject(const CObject&) noexcept : m_identity(NextIdentity()) { }
    /// Assignment changes the fields, not which object this is.
    CObject& operator=(const CObject&) noexcept { return *this; }
    /// An object that a loading archive created leaves that archive's table, so that later back references to it
    /// in the same stream are refused rather than followed.
    virtual ~CObject();

    virtual const CRuntimeClass* GetRuntimeClass() const;
    /// Writes or reads the object's own fields; the base has none.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classRecord;

    /// A number no other object of the process has had, so that an object made where a freed one stood is told
    /// from it.
    std::uint64_t Identity() const { return m_identity; }

private:
    friend class CArchive;
    static std::uint64_t NextIdentity() noexcept;

    std::uint64_t m_identity;
    /// The entry of the loading archive that created this object, while both exist.
    CArchiveLoadEntry* m_loadEntry = nullptr;
};

/// A creation function for a class record: `&CreateInstance<CExpandedPoint>`.
template <class T> CObject* CreateInstance()
{
    return new T();
}

} // namespace corvantia
