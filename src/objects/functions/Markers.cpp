/*
 * Archives and compares the markers of pattern files and gives each class its type code, name text
 * and run-time record. CMarkerObject::Serialize runs the shared base step, then passes the
 * resulting schema to the class's SerializeValues. Schema 1 means that no values follow, schema 2
 * adds them, and the comment class has a schema 3 with its text. Blocks, words and needle
 * positions keep their values as members; switches, and the argument and text of comments, live in
 * the style record.
 */
#include "objects/functions/Markers.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

namespace {

/// Versions of the pattern markers: unknown to the three oldest program versions.
constexpr std::uint16_t kMarkerDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 2, 2, 2, 2};

// Builds a class record around the factory for T. With downLevel false the record gets an empty
// table, so it lists no schemas for older versions. The span only points at the table, which must
// therefore live as long as the records do.
template <class T> constexpr CRuntimeClass Record(const char* name, std::uint32_t schema, bool downLevel)
{
    return CRuntimeClass{name, VersionableSchema | schema, &CreateInstance<T>, &COutlines::classRecord,
        downLevel ? std::span<const std::uint16_t>(kMarkerDownLevel) : std::span<const std::uint16_t>()};
}

/// Exchanges one value in the archive's direction.
template <class T> void Exchange(CArchive& ar, T& value)
{
    // One call serves both directions, so the order of the calls in SerializeValues is the order
    // in the file, and T sets how wide the value is.
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// The machine-function values of the defaults' style, when the defaults have them.
const CStyleTextValueParams* DefaultTextValues(const CPrjDefaults* defaults)
{
    // The record is asked for only once it is known to exist, because fetching it could otherwise
    // create one inside the defaults.
    if (!defaults || !defaults->DefaultStyle.HasTextValueParams())
        return nullptr;
    return const_cast<CStyleDefaults&>(defaults->DefaultStyle).GetTextValueParams();
}

constexpr int kLowByte = 0xFF;

} // namespace

CMarkerObject::CMarkerObject(int objectType, int textId) : CMachineFunctionObject(objectType)
{
    SetNameFromResource(textId);
}

void CMarkerObject::Serialize(CArchive& ar)
{
    // The virtual GetRuntimeClass supplies the record of the concrete class, so the schema is that
    // of the arrange block or comment, for example, and not one shared by the base.
    const std::uint32_t schema = SerializeBase(ar, *GetRuntimeClass());
    // A class that the target version does not know stores no values.
    if (schema != UnsavableSchema)
        SerializeValues(ar, schema);
}

void CBlockMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    // Schema 1 ends with the base part, so a loaded marker keeps the value it was constructed
    // with.
    if (schema == 1)
        return;
    // Any schema other than 1 and 2 is refused before a value is exchanged.
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nValue);
}

void CBlockEnd::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema == 1)
        return;
    if (schema != 2)
        ThrowSchemaFault(ar);
    // The second value comes first in the file, against the order of the members. Swapping these
    // calls would exchange the two numbers in existing files.
    Exchange(ar, m_nSecond);
    Exchange(ar, m_nFirst);
}

void CWordMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema == 1)
        return;
    if (schema != 2)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nValue);
}

void CNeedlePosition::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema == 1)
        return;
    if (schema != 2)
        ThrowSchemaFault(ar);
    // The 16-bit word precedes the byte in the file, although the class declares the byte first.
    Exchange(ar, m_nWord);
    Exchange(ar, m_nByte);
}

void CSwitchMarker::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    // The switch travels as one byte and reads back zero-extended; a file without it keeps the value the
    // object had, cut to that byte.
    if (schema == 1) {
        // Only loading cuts the value, so 257 becomes 1; storing at schema 1 leaves the object as
        // it was.
        if (ar.IsLoading())
            SetValue(GetValue() & kLowByte);
        return;
    }
    if (schema != 2)
        ThrowSchemaFault(ar);
    // The style field is a 32-bit integer, so a local byte stands between it and the archive to
    // keep the stored width at one byte.
    std::uint8_t value = static_cast<std::uint8_t>(GetValue());
    Exchange(ar, value);
    // Runs when storing as well, so a value of 257 becomes 1 in the object too and matches what a
    // later load returns.
    SetValue(value);
}

void CComment::SerializeValues(CArchive& ar, std::uint32_t schema)
{
    if (schema == 1)
        return;
    // Schema 2 holds the code and the argument; schema 3 appends the text.
    if (schema != 2 && schema != 3)
        ThrowSchemaFault(ar);
    Exchange(ar, m_nCode);
    // The argument lives in the style record and passes through a 16-bit local, which fixes its
    // width in the file. It is written back in both directions.
    std::int16_t argument = GetArgument();
    Exchange(ar, argument);
    SetArgument(argument);
    // The string is exchanged in place in the style record. Loading schema 2 skips this and leaves
    // the text as it was.
    if (schema == 3)
        Exchange(ar, TextValues().CommentText);
}

bool CBlockMarker::SameValues(const CMachineFunctionObject& other) const
{
    // The cast is unchecked, so the caller must pass a marker of the same class; the other
    // SameValues methods here need the same.
    return static_cast<const CBlockMarker&>(other).m_nValue == m_nValue;
}

bool CBlockEnd::SameValues(const CMachineFunctionObject& other) const
{
    const auto& end = static_cast<const CBlockEnd&>(other);
    return end.m_nFirst == m_nFirst && end.m_nSecond == m_nSecond;
}

bool CWordMarker::SameValues(const CMachineFunctionObject& other) const
{
    return static_cast<const CWordMarker&>(other).m_nValue == m_nValue;
}

bool CNeedlePosition::SameValues(const CMachineFunctionObject& other) const
{
    const auto& needle = static_cast<const CNeedlePosition&>(other);
    return needle.m_nByte == m_nByte && needle.m_nWord == m_nWord;
}

// The member pointer chooses which field of the style record this switch reads and writes, so one
// implementation serves several switches. Without usable defaults the constructor sets no value,
// and the field keeps what the record started with.
CSwitchMarker::CSwitchMarker(int objectType, int textId, ValueField field, const CPrjDefaults* defaults)
    : CMarkerObject(objectType, textId), m_field(field)
{
    // The field is read before the mask is applied, so a default of 256 gives 0.
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults))
        SetValue(values->*field & kLowByte);
}

int CSwitchMarker::GetValue() const
{
    // Returns the whole field without a mask; the cut to one byte happens in the constructor and
    // on archiving.
    return TextValues().*m_field;
}

void CSwitchMarker::SetValue(int value)
{
    TextValues().*m_field = value;
}

bool CSwitchMarker::SameValues(const CMachineFunctionObject& other) const
{
    return static_cast<const CSwitchMarker&>(other).GetValue() == GetValue();
}

void CComment::SetArgument(std::int16_t argument)
{
    TextValues().Argument = argument;
}

std::int16_t CComment::GetArgument() const
{
    // Keeps the low 16 bits of the style's field: 65537 reads as 1.
    return static_cast<std::int16_t>(TextValues().Argument);
}

// The reference points into the style record, so a later SetText changes what its holder sees, and
// it must not outlive that record.
const std::string& CComment::GetText() const
{
    return TextValues().CommentText;
}

void CComment::SetText(const std::string& text)
{
    TextValues().CommentText = text;
}

bool CComment::SameValues(const CMachineFunctionObject& other) const
{
    const auto& comment = static_cast<const CComment&>(other);
    // The code is compared from the member, the argument and text from the style record.
    return comment.m_nCode == m_nCode && comment.GetArgument() == GetArgument() && comment.GetText() == GetText();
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
// The type code, text and style field set this switch apart; the behaviour comes from
// CSwitchMarker.
CAutoBlattStitch::CAutoBlattStitch(const CPrjDefaults* defaults)
    : CSwitchMarker(ObjectTypeCode::kAutoBlattStitch, TextId::AutoBlattStitch,
        &CStyleTextValueParams::AutoBlattStitchValue, defaults)
{
}
CCord::CCord(const CPrjDefaults* defaults)
    : CSwitchMarker(ObjectTypeCode::kCord, TextId::Cord, &CStyleTextValueParams::CordValue, defaults)
{
}
CFestoon::CFestoon(const CPrjDefaults* defaults)
    : CSwitchMarker(ObjectTypeCode::kFestoon, TextId::Festoon, &CStyleTextValueParams::FestoonValue, defaults)
{
}
CComment::CComment(const CPrjDefaults* defaults) : CMarkerObject(ObjectTypeCode::kComment, TextId::Comment)
{
    // The defaults supply the argument and the text, but not the code, which stays 0 until SetCode
    // or a load changes it.
    if (const CStyleTextValueParams* values = DefaultTextValues(defaults)) {
        SetArgument(static_cast<std::int16_t>(values->Argument));
        SetText(values->CommentText);
    }
}

// The schema given here must be one that the class's SerializeValues accepts, or its own files
// would be refused.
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
// Uses its own schema number because the text needs layout 3; the CurrentSchema of 2 inherited
// from the base would leave it out.
const CRuntimeClass CComment::classRecord = Record<CComment>("CComment", CComment::CommentSchema, false);

void RegisterMarkerClasses()
{
    // A marker class added above needs an entry here as well, since defining its record does not
    // register it.
    for (const CRuntimeClass* record :
        {&CArrangeBlock::classRecord, &CDesignBlock::classRecord, &CDesignCall::classRecord, &CBlockEnd::classRecord,
            &CBoreWidth::classRecord, &CMirror::classRecord, &CNeedlePosition::classRecord,
            &CAutoBlattStitch::classRecord, &CCord::classRecord, &CFestoon::classRecord, &CComment::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
