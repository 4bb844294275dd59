#pragma once

#include "platform/serial/RuntimeClass.h"

namespace corvantia {

/// Root of every object that the class archive can store, load and create by class name.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    /// Writes or reads the object's own fields; the base has none.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classRecord;
};

/// A creation function for a class record: `&CreateInstance<CExpandedPoint>`.
template <class T> CObject* CreateInstance()
{
    return new T();
}

} // namespace corvantia
