/*
 * Gives the outline iterator its copying, comparison and walk, and the root of the persistent
 * objects its empty defaults. The iterator holds only a position: stepping and titles are passed
 * on to the object it points at, whose virtual methods interpret the walk state. A walk begins
 * with GetOutlineStartIterator and is over when a null iterator comes back.
 */
#include "archive/XObject.h"

namespace corvantia {

constinit const COutlineIterator COutlineIterator::NullIterator{};

COutlineIterator& COutlineIterator::operator=(const COutlineIterator& other)
{
    // Assignment and operator== each list the fields by hand, so a new field has to be added to
    // both.
    m_pObject = other.m_pObject;
    m_nAux1 = other.m_nAux1;
    m_pos = other.m_pos;
    m_nIndex = other.m_nIndex;
    m_nStep = other.m_nStep;
    m_nMode = other.m_nMode;
    m_nAux2 = other.m_nAux2;
    m_nAux3 = other.m_nAux3;
    m_nAux4 = other.m_nAux4;
    m_pColorInfo = other.m_pColorInfo;
    return *this;
}

bool COutlineIterator::IsValid() const
{
    // INT_MAX marks an unset index or step, so a step of -1 already counts as set.
    return m_pObject || m_pos || m_nIndex != INT_MAX || m_nStep != INT_MAX;
}

COutlineIterator COutlineIterator::GetNext()
{
    if (!m_pObject) {
        SetNull();
        return NullIterator;
    }
    return m_pObject->GetNextChild(*this);
}

COutlineIterator COutlineIterator::GetFirstChildIterator() const
{
    return m_pObject ? m_pObject->GetFirstChildIterator(*this) : NullIterator;
}

std::string COutlineIterator::GetTreeTitle(CXObject*) const
{
    return m_pObject ? m_pObject->GetTreeTitle(nullptr) : std::string();
}

bool COutlineIterator::operator==(const COutlineIterator& other) const
{
    return m_pObject == other.m_pObject && m_nAux1 == other.m_nAux1 && m_pos == other.m_pos
        && m_nIndex == other.m_nIndex && m_nStep == other.m_nStep && m_nMode == other.m_nMode
        && m_nAux2 == other.m_nAux2 && m_nAux3 == other.m_nAux3 && m_nAux4 == other.m_nAux4
        && m_pColorInfo == other.m_pColorInfo;
}

bool CXObject::Serialize(CXArchive&)
{
    return false;
}

bool CXObject::Equals(const CXObject&) const
{
    // Even an object compared with itself is unequal here until a class overrides this.
    return false;
}

int CXObject::ObjectType() const
{
    return -1;
}

COutlineIterator CXObject::GetOutlineStartIterator()
{
    COutlineIterator start;
    start.m_pObject = this;
    start.m_nStep = -1;
    start.m_nIndex = INT_MAX;
    return start;
}

COutlineIterator CXObject::GetNextChild(COutlineIterator&)
{
    return COutlineIterator::NullIterator;
}

COutlineIterator CXObject::GetFirstChildIterator(const COutlineIterator&)
{
    return COutlineIterator::NullIterator;
}

std::string CXObject::GetTreeTitle(CXObject*)
{
    return {};
}

} // namespace corvantia
