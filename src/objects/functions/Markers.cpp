#include "objects/functions/Markers.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// Versions of the pattern markers: unknown to the three oldest program versions.
constexpr std::uint16_t kMarkerDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 2, 2, 2, 2};

template <class T> constexpr CRuntimeClass Record(const char* name, std::uint32_t schema, bool downLevel)
{
    return CRuntimeClass{name, VersionableSchema | schema, &CreateInstance<T>, &COutlines::classRecord,
        downLevel ? std::span<const std::uint16_t>(kMarkerDownLevel) : std::span<const std::uint16_t>()};
}

/// Exchanges one value in the archive's direction.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

CMarkerObject::CMarkerObject(int objectType, int textId) : CMachineFunctionObject(objectType)
{
    SetNameFromResource(textId);
}

void CMarkerObject::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, *GetRuntimeClass());
    if (schema == UnsavableSchema || schema == 1)
        return;
    SerializeValues(ar, schema);
}

void CBlockMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nValue);
}

void CBlockEnd::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nSecond);
    Exchange(ar, m_nFirst);
}

void CWordMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nValue);
}

void CNeedlePosition::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nWord);
    Exchange(ar, m_nByte);
}

void CSwitchMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2)
        ThrowSchemaFault(ar);
    // The switch travels as one byte and reads back zero-extended.
    std::uint8_t value = static_cast<std::uint8_t>(m_nValue);
    Exchange(ar, value);
    m_nValue = value;
}

void CComment::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema != 2 && schema != 3)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nCode);
    Exchange(ar, m_nArgument);
    if (schema == 3)
        Exchange(ar, m_strText);
}

bool CBlockMarker::SameValues(const CMachineFunctionObject& other) const
{
    return static_cast<const CBlockMarker&>(other).m_nValue == m_nValue;
}

void CSwitchMarker::ExchangeKeyedValues(CXArchive& ar)
{
    ar.Value(GetKindName() + ".Value", m_nValue);
}

bool CSwitchMarker::SameValues(const CMachineFunctionObject& other) const
{
    return static_cast<const CSwitchMarker&>(other).m_nValue == m_nValue;
}

void CComment::ExchangeKeyedValues(CXArchive& ar)
{
    int argument = m_nArgument;
    ar.Value("function.Comment.Argument", argument);
    m_nArgument = static_cast<std::int16_t>(argument);
    ar.Value("function.Comment.CommentText", m_strText);
}

bool CComment::SameValues(const CMachineFunctionObject& other) const
{
    const auto& comment = static_cast<const CComment&>(other);
    return comment.m_nArgument == m_nArgument && comment.m_strText == m_strText;
}

CArrangeBlock::CArrangeBlock() : CBlockMarker(ObjectTypeCode::kArrangeBlock, TextId::ArrangeBlock)
{
}
CDesignBlock::CDesignBlock() : CBlockMarker(ObjectTypeCode::kDesignBlock, TextId::DesignBlock)
{
}
CDesignCall::CDesignCall() : CBlockMarker(ObjectTypeCode::kDesignCall, TextId::DesignCall)
{
}
CBlockEnd::CBlockEnd() : CMarkerObject(ObjectTypeCode::kBlockEnd, TextId::BlockEnd)
{
}
CBoreWidth::CBoreWidth() : CWordMarker(ObjectTypeCode::kBoreWidth, TextId::BoreWidth)
{
}
CMirror::CMirror() : CWordMarker(ObjectTypeCode::kMirror, TextId::Mirror)
{
}
CNeedlePosition::CNeedlePosition() : CMarkerObject(ObjectTypeCode::kNeedlePosition, TextId::NeedlePosition)
{
}
CAutoBlattStitch::CAutoBlattStitch(const CPrjDefaults*)
    : CSwitchMarker(ObjectTypeCode::kAutoBlattStitch, TextId::AutoBlattStitch)
{
}
CCord::CCord(const CPrjDefaults*) : CSwitchMarker(ObjectTypeCode::kCord, TextId::Cord)
{
}
CFestoon::CFestoon(const CPrjDefaults*) : CSwitchMarker(ObjectTypeCode::kFestoon, TextId::Festoon)
{
}
CComment::CComment(const CPrjDefaults*) : CMarkerObject(ObjectTypeCode::kComment, TextId::Comment)
{
}

const CRuntimeClass CArrangeBlock::classRecord = Record<CArrangeBlock>("CArrangeBlock", 2, true);
const CRuntimeClass CDesignBlock::classRecord = Record<CDesignBlock>("CDesignBlock", 2, true);
const CRuntimeClass CDesignCall::classRecord = Record<CDesignCall>("CDesignCall", 2, true);
const CRuntimeClass CBlockEnd::classRecord = Record<CBlockEnd>("CBlockEnd", 2, true);
const CRuntimeClass CBoreWidth::classRecord = Record<CBoreWidth>("CBoreWidth", 2, true);
const CRuntimeClass CMirror::classRecord = Record<CMirror>("CMirror", 2, true);
const CRuntimeClass CNeedlePosition::classRecord = Record<CNeedlePosition>("CNeedlePosition", 2, true);
const CRuntimeClass CAutoBlattStitch::classRecord = Record<CAutoBlattStitch>("CAutoBlattStitch", 2, false);
const CRuntimeClass CCord::classRecord = Record<CCord>("CCord", 2, false);
const CRuntimeClass CFestoon::classRecord = Record<CFestoon>("CFestoon", 2, false);
const CRuntimeClass CComment::classRecord = Record<CComment>("CComment", CComment::CommentSchema, false);

void RegisterMarkerClasses()
{
    for (const CRuntimeClass* record :
        {&CArrangeBlock::classRecord, &CDesignBlock::classRecord, &CDesignCall::classRecord, &CBlockEnd::classRecord,
            &CBoreWidth::classRecord, &CMirror::classRecord, &CNeedlePosition::classRecord,
            &CAutoBlattStitch::classRecord, &CCord::classRecord, &CFestoon::classRecord, &CComment::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
