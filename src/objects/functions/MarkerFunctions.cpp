#include "objects/functions/MarkerFunctions.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineTexts.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

namespace {

using U16 = std::uint16_t;
// Serialize returns before writing a single byte when the target version's schema comes out as
// this value.
constexpr U16 kUnknown = UnsavableSchema;

// Schemas written for each older program version, oldest first; those versions that do not know a marker
// get nothing of it.
constexpr U16 kMarkerDownRev[] = {kUnknown, kUnknown, kUnknown, 2, 2, 2, 2};
// The fourth entry is 1, below ValuesSince, so a repeat begin saved at that schema has its design
// object part but no repeat value.
constexpr U16 kRepeatBeginDownRev[] = {kUnknown, kUnknown, kUnknown, 1, 2, 2, 2};

// The factory passes no arguments, so each class listed below needs a default constructor. Markers
// that can take project defaults are created without them here, and their value is 0 until loading
// fills it in.
template <class T> CObject* Create()
{
    return new T();
}

/// Saver mode of a colour change that is written even to the same colour.
constexpr int kForcedColorChange = 3;

// The flag marks the class as able to read several schemas; Serialize itself then decides which
// numbers it accepts.
constexpr std::uint32_t kMarkerSchemaWord = VersionableSchema | CMarkerFunction::CurrentSchema;

/// The marker value under "<kind>.Value" beside the style. The style's own key keeps only the values that its
/// property page offers (the stupfel switch knows off and on), so the whole code travels here as well, and
/// files written before the value moved into the style keep it only here. False when loading finds none.
bool ExchangeSeparateValue(CXArchive& ar, const std::string& kind, std::int32_t& value)
{
    return ar.Value(kind + ".Value", value);
}

constexpr std::int32_t kLowByte = 0xFF;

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
// This class has an empty table: unlike its neighbours it lists no schemas for older program
// versions.
const CRuntimeClass CStupfel::classRecord{
    "CStupfel", kMarkerSchemaWord, &Create<CStupfel>, &COutlines::classRecord, {}};
const CRuntimeClass CThreadFeed::classRecord{
    "CThreadFeed", kMarkerSchemaWord, &Create<CThreadFeed>, &COutlines::classRecord, kMarkerDownRev};
const CRuntimeClass CVectorUnit::classRecord{
    "CVectorUnit", kMarkerSchemaWord, &Create<CVectorUnit>, &COutlines::classRecord, kMarkerDownRev};

// Storing asks for the schema that suits the target version, loading takes the one the archive
// found with the object. Both directions then follow the same order, which must stay in step: base
// schema word, design object part, and the marker's values from layout 2 on.
void CMarkerFunction::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(*GetRuntimeClass()) : ar.GetObjectSchema();
    if (schema == UnsavableSchema)
        return;
    // Layouts 1 and 2 pass; 0 and 3, for example, throw before any part of the marker is read or
    // written.
    if (schema < 1 || schema > CurrentSchema) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "machine function: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "machine function: unknown stored layout");
    }
    if (ar.IsStoring()) {
        // The design object part has a schema of its own, so its number goes ahead of it as a
        // 32-bit word. Loading needs that word before it can interpret the base data.
        const std::uint32_t base = ar.StoreSchemaOf(COutlines::classRecord);
        ar << base;
        COutlines::Serialize(ar);
    } else {
        // Makes the base's own schema current while the base part is read; the marker's number
        // would describe the wrong class.
        ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
        COutlines::Serialize(ar);
    }
    // Puts the marker's schema back after the base part, since loading has replaced it with the
    // base's.
    ar.SetObjectSchema(schema);
    if (schema >= ValuesSince)
        SerializeValues(ar);
}

// The style travels with the base part and must come first, so that a separate value found
// afterwards overrides it. A missing separate value is no failure: the result depends on the base
// part alone.
bool CMarkerFunction::Serialize(CXArchive& ar)
{
    if (!COutlines::Serialize(ar))
        return false;
    ExchangeSeparateKeyedValue(ar);
    return true;
}

CStyleTextValueParams& CMarkerFunction::TextValues() const
{
    // The style record is the marker's own storage, made on first use even for a const marker.
    return *const_cast<CStyleDefaults&>(Style()).GetTextValueParams();
}

// Returns null for missing defaults or defaults without the record. The check comes first because
// GetTextValueParams makes the record on first use, and reading the defaults must not add one to
// them.
const CStyleTextValueParams* CMarkerFunction::DefaultTextValues(const CPrjDefaults* defaults)
{
    if (!defaults || !defaults->DefaultStyle.HasTextValueParams())
        return nullptr;
    return const_cast<CStyleDefaults&>(defaults->DefaultStyle).GetTextValueParams();
}

// The SameValues overrides cast the other marker to their own class without a check, so they must
// be given an object of the same class. They run last, after the base comparison has succeeded.
bool CMarkerFunction::Equals(const CXObject& other) const
{
    const auto* marker = dynamic_cast<const CMarkerFunction*>(&other);
    return marker && COutlines::Equals(other) && SameValues(*marker);
}

CPragma::CPragma(const CPrjDefaults* defaults) : CMarkerFunction(ObjectTypeCode::kPragma, defaults)
{
    SetNameFromResource(TextId::Pragma);
    // Gives the value a definite start when there are no defaults; usable defaults then overwrite
    // it.
    SetValue(0);
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults))
        SetValue(static_cast<std::uint8_t>(values->Function & kLowByte));
}

std::uint8_t CPragma::GetValue() const
{
    // Bits above the low byte are ignored, whatever the style holds: 258 reads as 2.
    return static_cast<std::uint8_t>(TextValues().Function & kLowByte);
}

void CPragma::SetValue(std::uint8_t value)
{
    TextValues().Function = value;
}

// Storing and loading go through the accessors, so the byte comes from the style record and
// returns to it. A load replaces the whole field, clearing any higher bits.
void CPragma::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << GetValue();
    else
        SetValue(ReadByte(ar));
}

bool CPragma::SameValues(const CMarkerFunction& other) const
{
    return GetValue() == static_cast<const CPragma&>(other).GetValue();
}

void CPragma::ExchangeSeparateKeyedValue(CXArchive& ar)
{
    // Starts from the value that the style already brought in, which stays in force when the
    // archive has no separate key.
    std::int32_t value = GetValue();
    // The direction is tested too, because a successful store must not write back to the marker.
    // On loading, the low byte is kept: 260 becomes 4.
    if (ExchangeSeparateValue(ar, GetKindName(), value) && !ar.IsStoring())
        SetValue(static_cast<std::uint8_t>(value & kLowByte));
}

CRepeatBegin::CRepeatBegin() : CMarkerFunction(ObjectTypeCode::kRepeatBegin)
{
    SetNameFromResource(TextId::RepeatBegin);
}

void CRepeatBegin::SerializeValues(CArchive& ar)
{
    // The member's type sets the width in the archive, here 16 bits; changing it would shift
    // whatever is read after it in existing files.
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
    // The signed 16-bit value holds hundredths of a degree, so 9000 is 90 degrees and the range
    // ends near 327 degrees either way.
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

CStop::CStop(const CPrjDefaults* defaults) : CMarkerFunction(ObjectTypeCode::kStop, defaults)
{
    SetNameFromResource(TextId::MachineStop);
    SetValue(0);
    // The default is narrowed to 16 bits and then sign-extended by SetValue: a Count of 40000
    // becomes -25536.
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults))
        SetValue(static_cast<std::int16_t>(values->Count));
}

void CStop::SetValue(std::int16_t value)
{
    TextValues().Count = value;
}

// Returns the full 32-bit pattern, so a Count of -1 gives 4294967295, while GetValue cuts the same
// value to 65535.
std::uint32_t CStop::GetStoredValue() const
{
    return static_cast<std::uint32_t>(TextValues().Count);
}

// Loading writes Count directly rather than through SetValue, which would cut it to 16 bits: a
// stored 70000 would turn into 4464.
void CStop::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << GetStoredValue();
    else
        TextValues().Count = static_cast<std::int32_t>(ar.ReadValue<std::uint32_t>());
}

void CStop::WriteExpanded(CExpandedSave& saver, int)
{
    // The marker's own colour is added again in the forced mode, since the thread may be the same
    // before and after the stop. The ties argument has no effect.
    saver.AddColor(GetColorInfoCopy(), kForcedColorChange);
}

bool CStop::SameValues(const CMarkerFunction& other) const
{
    return GetStoredValue() == static_cast<const CStop&>(other).GetStoredValue();
}

void CStop::ExchangeSeparateKeyedValue(CXArchive& ar)
{
    auto value = static_cast<std::int32_t>(GetStoredValue());
    // Unlike the binary form, this path loads through SetValue, so the low 16 bits count and are
    // sign-extended: 65535 becomes -1.
    if (ExchangeSeparateValue(ar, GetKindName(), value) && !ar.IsStoring())
        SetValue(static_cast<std::int16_t>(value));
}

CStupfel::CStupfel(const CPrjDefaults* defaults) : CMarkerFunction(ObjectTypeCode::kStupfel, defaults)
{
    SetNameFromResource(TextId::Stupfel);
    SetValue(0);
    // Without usable defaults the value stays at the 0 set above; a default of 257 is cut to 1.
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults))
        SetValue(static_cast<std::uint8_t>(values->StupfelValue & kLowByte));
}

std::uint8_t CStupfel::GetValue() const
{
    return static_cast<std::uint8_t>(TextValues().StupfelValue & kLowByte);
}

void CStupfel::SetValue(std::uint8_t value)
{
    TextValues().StupfelValue = value;
}

void CStupfel::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << GetValue();
    else
        SetValue(ReadByte(ar));
}

bool CStupfel::SameValues(const CMarkerFunction& other) const
{
    return GetValue() == static_cast<const CStupfel&>(other).GetValue();
}

void CStupfel::ExchangeSeparateKeyedValue(CXArchive& ar)
{
    std::int32_t value = GetValue();
    // Applied after the style has been loaded, so a code beyond off and on, such as 7, is restored
    // from the separate key.
    if (ExchangeSeparateValue(ar, GetKindName(), value) && !ar.IsStoring())
        SetValue(static_cast<std::uint8_t>(value & kLowByte));
}

CThreadFeed::CThreadFeed(const CPrjDefaults* defaults) : CMarkerFunction(ObjectTypeCode::kThreadFeed, defaults)
{
    SetNameFromResource(TextId::ThreadFeed);
    SetValue(0);
    // A ThreadFeedValue in the defaults replaces the 0, cut to one byte.
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults))
        SetValue(static_cast<std::uint8_t>(values->ThreadFeedValue & kLowByte));
}

std::uint8_t CThreadFeed::GetValue() const
{
    return static_cast<std::uint8_t>(TextValues().ThreadFeedValue & kLowByte);
}

void CThreadFeed::SetValue(std::uint8_t value)
{
    TextValues().ThreadFeedValue = value;
}

void CThreadFeed::SerializeValues(CArchive& ar)
{
    if (ar.IsStoring())
        ar << GetValue();
    else
        SetValue(ReadByte(ar));
}

bool CThreadFeed::SameValues(const CMarkerFunction& other) const
{
    // Compares the masked bytes, so higher bits in the style do not count in this test.
    return GetValue() == static_cast<const CThreadFeed&>(other).GetValue();
}

void CThreadFeed::ExchangeSeparateKeyedValue(CXArchive& ar)
{
    std::int32_t value = GetValue();
    if (ExchangeSeparateValue(ar, GetKindName(), value) && !ar.IsStoring())
        SetValue(static_cast<std::uint8_t>(value & kLowByte));
}

CVectorUnit::CVectorUnit() : CMarkerFunction(ObjectTypeCode::kVectorUnit)
{
    SetNameFromResource(TextId::VectorUnit);
}

void CVectorUnit::SerializeValues(CArchive& ar)
{
    // This value takes four bytes in the archive, where the repeat and rotation values take two.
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
    // A new marker class has to join this list, or the class archive will not learn its record
    // from here.
    for (const CRuntimeClass* record :
        {&CPragma::classRecord, &CRepeatBegin::classRecord, &CRotation::classRecord, &CScale::classRecord,
            &CStop::classRecord, &CStupfel::classRecord, &CThreadFeed::classRecord, &CVectorUnit::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
