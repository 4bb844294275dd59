#include "objects/functions/MarkerFunctions.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineTexts.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

using U16 = std::uint16_t;
constexpr U16 kUnknown = UnsavableSchema;

// Schemas written for each older program version, oldest first; those versions that do not know a marker
// get nothing of it.
constexpr U16 kMarkerDownRev[] = {kUnknown, kUnknown, kUnknown, 2, 2, 2, 2};
constexpr U16 kRepeatBeginDownRev[] = {kUnknown, kUnknown, kUnknown, 1, 2, 2, 2};

template <class T> CObject* Create()
{
    return new T();
}

/// Saver mode of a colour change that is written even to the same colour.
constexpr int kForcedColorChange = 3;

constexpr std::uint32_t kMarkerSchemaWord = VersionableSchema | CMarkerFunction::CurrentSchema;

/// The marker value stored under "<kind>.Value" in the keyed form; the value given when the archive has none.
std::int32_t ExchangeKeyedValue(CXArchive& ar, const std::string& kind, std::int32_t value)
{
    ar.Value(kind + ".Value", value);
    return value;
}

std::uint8_t ReadByte(CArchive& ar)
{
    return ar.ReadValue<std::uint8_t>();
}

} // namespace

const CRuntimeClass CPragma::classRecord{
    "CPragma", kMarkerSchemaWord, &Create<CPragma>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CRepeatBegin::classRecord{
    "CRepeatBegin", kMarkerSchemaWord, &Create<CRepeatBegin>, &COutlines::classRecord, kRepeatBeginDownRev};
const CRuntimeClass CRotation::classRecord{
    "CRotation", kMarkerSchemaWord, &Create<CRotation>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CScale::classRecord{
    "CScale", kMarkerSchemaWord, &Create<CScale>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CStop::classRecord{
    "CStop", kMarkerSchemaWord, &Create<CStop>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CStupfel::classRecord{
    "CStupfel", kMarkerSchemaWord, &Create<CStupfel>, &COutlines::classRecord, {}};
const CRuntimeClass CThreadFeed::classRecord{
    "CThreadFeed", kMarkerSchemaWord, &Create<CThreadFeed>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CVectorUnit::classRecord{
    "CVectorUnit", kMarkerSchemaWord, &Create<CVectorUnit>, &COutlines::classRecord, kMarkerDownRev};

void CMarkerFunction::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(*GetRuntimeClass()) : ar.GetObjectSchema();
    if (schema == UnsavableSchema)
        return;
    if (schema < 1 || schema > CurrentSchema) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "machine function: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "machine function: unknown stored layout");
    }
    if (ar.IsStoring()) {
        const std::uint32_t base = ar.StoreSchemaOf(COutlines::classRecord);
        ar << base;
        COutlines::Serialize(ar);
    } else {
        ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
        COutlines::Serialize(ar);
    }
    ar.SetObjectSchema(schema);
    if (schema >= ValuesSince)
        SerializeValues(ar);
}

bool CMarkerFunction::Serialize(CXArchive& ar)
{
    if (!COutlines::Serialize(ar))
        return false;
    ExchangeKeyedValues(ar);
    return true;
}

bool CMarkerFunction::Equals(const CXObject& other) const
{
    const auto* marker = dynamic_cast<const CMarkerFunction*>(&other);
    return marker && COutlines::Equals(other) && SameValues(*marker);
}

CPragma::CPragma() : CMarkerFunction(ObjectTypeCode::kPragma)
{
    SetNameFromResource(TextId::Pragma);
}

void CPragma::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<std::uint8_t>(m_nValue);
    else
        m_nValue = ReadByte(ar);
}

bool CPragma::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CPragma&>(other).m_nValue;
}

void CPragma::ExchangeKeyedValues(CXArchive& ar)
{
    m_nValue = static_cast<std::uint8_t>(ExchangeKeyedValue(ar, GetKindName(), static_cast<std::int32_t>(m_nValue)));
}

CRepeatBegin::CRepeatBegin() : CMarkerFunction(ObjectTypeCode::kRepeatBegin)
{
    SetNameFromResource(TextId::RepeatBegin);
}

void CRepeatBegin::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

bool CRepeatBegin::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CRepeatBegin&>(other).m_nValue;
}

CRotation::CRotation() : CMarkerFunction(ObjectTypeCode::kRotation)
{
    SetNameFromResource(TextId::Rotation);
}

void CRotation::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

bool CRotation::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CRotation&>(other).m_nValue;
}

CScale::CScale() : CMarkerFunction(ObjectTypeCode::kScale)
{
    SetNameFromResource(TextId::Scale);
}

void CScale::SerializeValues(CArchive& ar)
{
    // The x value is stored first, although the members keep y first.
    if (ar.IsStoring())
        ar << m_nX << m_nY;
    else
        ar >> m_nX >> m_nY;
}

bool CScale::SameValues(const CMarkerFunction& other) const
{
    const auto& o = static_cast<const CScale&>(other);
    return m_nX == o.m_nX && m_nY == o.m_nY;
}

CStop::CStop() : CMarkerFunction(ObjectTypeCode::kStop)
{
    SetNameFromResource(TextId::MachineStop);
}

void CStop::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

void CStop::WriteExpanded(CExpandedSave& saver, int)
{
    saver.AddColor(GetColorInfoCopy(), kForcedColorChange);
}

bool CStop::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CStop&>(other).m_nValue;
}

void CStop::ExchangeKeyedValues(CXArchive& ar)
{
    SetValue(static_cast<std::int16_t>(ExchangeKeyedValue(ar, GetKindName(), static_cast<std::int32_t>(m_nValue))));
}

CStupfel::CStupfel() : CMarkerFunction(ObjectTypeCode::kStupfel)
{
    SetNameFromResource(TextId::Stupfel);
}

void CStupfel::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<std::uint8_t>(m_nValue);
    else
        m_nValue = ReadByte(ar);
}

bool CStupfel::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CStupfel&>(other).m_nValue;
}

void CStupfel::ExchangeKeyedValues(CXArchive& ar)
{
    m_nValue = static_cast<std::uint8_t>(ExchangeKeyedValue(ar, GetKindName(), static_cast<std::int32_t>(m_nValue)));
}

CThreadFeed::CThreadFeed() : CMarkerFunction(ObjectTypeCode::kThreadFeed)
{
    SetNameFromResource(TextId::ThreadFeed);
}

void CThreadFeed::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<std::uint8_t>(m_nValue);
    else
        m_nValue = ReadByte(ar);
}

bool CThreadFeed::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CThreadFeed&>(other).m_nValue;
}

void CThreadFeed::ExchangeKeyedValues(CXArchive& ar)
{
    m_nValue = static_cast<std::uint8_t>(ExchangeKeyedValue(ar, GetKindName(), m_nValue));
}

CVectorUnit::CVectorUnit() : CMarkerFunction(ObjectTypeCode::kVectorUnit)
{
    SetNameFromResource(TextId::VectorUnit);
}

void CVectorUnit::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

bool CVectorUnit::SameValues(const CMarkerFunction& other) const
{
    return m_nValue == static_cast<const CVectorUnit&>(other).m_nValue;
}

void RegisterMarkerFunctionClasses()
{
    for (const CRuntimeClass* record :
        {&CPragma::classRecord, &CRepeatBegin::classRecord, &CRotation::classRecord, &CScale::classRecord,
            &CStop::classRecord, &CStupfel::classRecord, &CThreadFeed::classRecord, &CVectorUnit::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
