/*
 * Copies, compares and archives a thread colour together with the needle pattern it owns. Copying
 * clones the pattern, so two colours do not share one. Serialize stores and loads the fields in
 * one fixed order, and the stored schema decides how far a load reads.
 */
#include "colors/ColorInfo.h"

#include "platform/serial/Archive.h"

namespace corvantia {

namespace {
CObject* CreateColorInfo()
{
    return new CColorInfo();
}
bool SamePattern(const CNeedlePattern* a, const CNeedlePattern* b)
{
    // Two absent patterns match; an absent one never equals a present one.
    if (!a || !b)
        return a == b;
    return *a == *b;
}
} // namespace

const CRuntimeClass CColorInfo::classRecord{
    "CColorInfo", VersionableSchema | CColorInfo::CurrentSchema, &CreateColorInfo, &CObject::classRecord, {}};

const CRuntimeClass* CColorInfo::GetRuntimeClass() const
{
    return &classRecord;
}

void CColorInfo::Copy(const CColorInfo& other)
{
    if (this == &other)
        return;
    m_nColor = other.m_nColor;
    m_nCode = other.m_nCode;
    m_strType = other.m_strType;
    m_strName = other.m_strName;
    m_nColorRefIdx = other.m_nColorRefIdx;
    m_nColorIndex = other.m_nColorIndex;
    m_nFlags = other.m_nFlags;
    SetNeedlePattern(other.m_pNeedlePattern.get());
}

bool CColorInfo::IsEqual(const CColorInfo& other) const
{
    // Colours that differ only in m_nColorRefIdx, m_nColorIndex or m_nFlags count as equal.
    return m_nColor == other.m_nColor && m_nCode == other.m_nCode && m_strType == other.m_strType
        && m_strName == other.m_strName && SamePattern(m_pNeedlePattern.get(), other.m_pNeedlePattern.get());
}

void CColorInfo::SetNeedlePattern(const CNeedlePattern* pattern)
{
    // Passing the pattern already held keeps it in place, so pointers from GetNeedlePattern stay
    // valid; any other pointer replaces it.
    if (pattern == m_pNeedlePattern.get())
        return;
    m_pNeedlePattern = pattern ? std::make_unique<CNeedlePattern>(*pattern) : nullptr;
}

void CColorInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nColor << m_nCode << m_strType << m_strName << m_nColorRefIdx << m_nColorIndex << m_nFlags;
        ar << static_cast<std::int32_t>(m_pNeedlePattern ? 1 : 0);
        if (m_pNeedlePattern)
            m_pNeedlePattern->Serialize(ar);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "thread colour: unknown stored layout");
    ar >> m_nColor >> m_nCode >> m_strType >> m_strName >> m_nColorRefIdx >> m_nColorIndex;
    // Schema 1 data ends here, so flags and pattern keep the values they had before the load.
    if (schema < 2)
        return;
    ar >> m_nFlags;
    if (ar.ReadValue<std::int32_t>() != 0) {
        // Reading into a local first leaves the old pattern in place if the read throws.
        auto pattern = std::make_unique<CNeedlePattern>();
        pattern->Serialize(ar);
        m_pNeedlePattern = std::move(pattern);
    } else {
        m_pNeedlePattern.reset();
    }
}

} // namespace corvantia
