#include "platform/serial/Object.h"

namespace corvantia {

const CRuntimeClass CObject::classRecord{"CObject", NoSchema, nullptr, nullptr, {}};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classRecord;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

} // namespace corvantia
