#include "platform/serial/Object.h"

#include "platform/serial/Archive.h"

namespace corvantia {

const CRuntimeClass CObject::classRecord{"CObject", NoSchema, nullptr, nullptr, {}};

CObject::~CObject()
{
    if (m_loadEntry)
        m_loadEntry->object = nullptr;
}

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
