/*
 * Implements the objects that stand for machine commands among the sewn objects: colour change,
 * trim, return to origin, speed, sequin drop and design marker. Class archiving runs through
 * SerializeBase first, and own values follow only when the returned schema allows them. Four of
 * the classes also append condensed records for their command. A colour change further heads a
 * list of borrowed objects and passes colour, tree and bounds requests on to them, while a sequin
 * keeps an overlap state that the first hit settles until it is reset.
 */
#include "objects/functions/MachineFunctions.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/StatusInfo.h"
#include "objects/runs/Connector.h"
#include "objects/runs/SequinObject.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/units/Measurements.h"
#include "stitches/condensed/DavFunc.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cstdio>

namespace corvantia {

namespace {

constexpr std::uint16_t kColorChangeDownLevel[] = {1, 1, 1, 1, 1, 1, 1};
constexpr std::uint16_t kTrimDownLevel[] = {2, 2, 2, 2, 2, 2, 2};
constexpr std::uint16_t kReturnOriginDownLevel[] = {1, 1, 1, 1, 1, 1, 1};
// An entry of 0xFFFF stands for a version that does not know the class. SerializeBase then writes
// nothing, and the class's own Serialize has to stop as well.
constexpr std::uint16_t kSpeedDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 2, 2, 2, 2};
constexpr std::uint16_t kSequinDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 2, 2};
constexpr std::uint16_t kDesignMarkerDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1};

/// Parameter bytes of the condensed machine-function records of trims and speeds.
constexpr int kTrimFunction = 7;
constexpr int kSpeedFunction = 9;
constexpr int kFunctionTerminator = 10;

/// A needle shift is measured in needle gauges of this many design units per needle position.
constexpr int kNeedleGaugeUnits = 271;
/// Measurement kind of lengths shown in the object tree.
constexpr int kLengthMeasurement = 6;
/// Style mode of a new trim: it takes every parameter of the defaults' style.
constexpr int kTakeEveryParameter = 1;
/// Saver mode with which a colour change announces its colour.
constexpr int kColorChangeSaverMode = 3;

template <class T>
constexpr CRuntimeClass MakeRecord(const char* name, int schema, std::span<const std::uint16_t> downLevel)
{
    // The versionable flag is or-ed into the schema number, so the number itself must stay clear
    // of that bit. The record names COutlines as its base, the same class whose part SerializeBase
    // stores.
    return CRuntimeClass{name, VersionableSchema | static_cast<std::uint32_t>(schema), &CreateInstance<T>,
        &COutlines::classRecord, downLevel};
}

} // namespace

// Colour change

CColorChange::CColorChange()
    : CMachineFunctionObject(ObjectTypeCode::kColorChange), m_blockStart(CPoint2D(0, 0), PointKind::EntryPoint),
      m_blockEnd(CPoint2D(0, 0), PointKind::ExitPoint)
{
    m_stitches.push_back(CExpandedCC());
    SetNameFromResource(TextId::InsertColorChange);
}

const CRuntimeClass CColorChange::classRecord
    = MakeRecord<CColorChange>("CColorChange", CurrentSchema, kColorChangeDownLevel);

const CRuntimeClass* CColorChange::GetRuntimeClass() const
{
    return &classRecord;
}

void CColorChange::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, classRecord);
    // Not even the base part was written here, so no value may follow it.
    if (schema == UnsavableSchema)
        return;
    // Versions 1 and 2 both consist of the base part alone, which is why nothing is read or
    // written after this check.
    if (schema != 1 && schema != 2)
        throw CArchiveException(CArchiveException::badIndex, "a colour change has no such version");
}

int CColorChange::ObjectType() const
{
    return ObjectTypeCode::kColorChange;
}

std::string CColorChange::GetKindName() const
{
    return "function.ColorChange";
}

int CColorChange::CountColorChanges(CColorInfo& running) const
{
    // The change starts a new colour block: the next object's colour opens it rather than counting as a second
    // change, just as the machine file gets one change there.
    running = CColorInfo();
    running.m_nColor = CColorInfo::NoColor;
    return 1;
}

bool CColorChange::HasMembers() const
{
    // Only the front entry is examined, so loops over the block still compare each member with
    // this; forwarding a call to itself would recurse without end.
    return !m_block.empty() && m_block.front() != this;
}

void CColorChange::ClearColors()
{
    COutlines::ClearColors();
    for (COutlines* member : m_block)
        if (member != this)
            member->ClearColors();
}

// Sets the colour here first and then in the members, and answers non-zero if one of them reported
// a change. The caller's number is ignored: the colour change uses step 0, the members use
// MemberColorIndex().
int CColorChange::SetColorInfo(const CColorInfo* info, int /*number*/)
{
    int changed = COutlines::SetColorInfo(info, 0);
    // The or is bitwise and does not short-circuit, so every member gets the colour even after an
    // earlier one has reported a change.
    for (COutlines* member : m_block)
        if (member != this)
            changed |= member->SetColorInfo(info, MemberColorIndex());
    // A linked appliqué generates its stitches again, after the new colour has been set.
    if (COutlines* linked = GetLinkedObject(); linked && linked->ObjectType() == ObjectTypeCode::kApplique)
        linked->GenerateStitches(1);
    return changed;
}

// Only the members are asked. The change's own colour takes no part, and an empty block answers 0.
int CColorChange::ApplyColorInfo(CColorInfo* out, int /*number*/)
{
    int changed = 0;
    for (COutlines* member : m_block)
        if (member != this)
            changed |= member->ApplyColorInfo(out, MemberColorIndex());
    return changed;
}

void CColorChange::SetTreeFlag(int flag)
{
    for (COutlines* member : m_block) {
        if (member == this)
            continue;
        // Both steps are needed: an override may merely forward the flag, as this one does without
        // touching its own m_nTreeFlag, so the member's field is set directly.
        member->SetTreeFlag(flag);
        member->m_nTreeFlag = flag;
    }
}

// Answers the pattern that the members have in common, compared by value, or null when they
// differ: two equal patterns followed by a different third one give null. Meeting the colour
// change itself in the block ends the search with its own pattern. The number applies only to that
// case, as members are asked for pattern 0.
const CNeedlePattern* CColorChange::GetNeedlePattern(int number) const
{
    if (m_block.empty())
        return nullptr;
    const CNeedlePattern* reference = nullptr;
    for (COutlines* member : m_block) {
        if (member == this)
            return COutlines::GetNeedlePattern(number);
        const CNeedlePattern* pattern = member->GetNeedlePattern(0);
        if (!reference) {
            reference = pattern;
            continue;
        }
        if (!pattern || !(*pattern == *reference))
            return nullptr;
    }
    return reference;
}

// The pattern goes to the colour change first and then to each member. The answer is that of the
// last call, not a summary, and without members not even the change's own pattern is set.
int CColorChange::SetBlockNeedlePattern(const CNeedlePattern* pattern)
{
    if (!HasMembers())
        return 0;
    int result = SetNeedlePattern(pattern, 0);
    for (COutlines* member : m_block)
        result = member->SetNeedlePattern(pattern, 0);
    return result;
}

// The entry comes from the first member with edit flags and the exit from the last, so a single
// such member supplies both. Without members the points keep their values, but if no member has
// edit flags both move to the origin.
void CColorChange::SetDefaultEntryExit(int /*flag*/)
{
    if (!HasMembers())
        return;
    const COutlines* first = nullptr;
    const COutlines* last = nullptr;
    for (COutlines* member : m_block)
        if (member->HasEditFlags()) {
            if (!first)
                first = member;
            last = member;
        }
    const IntPoint start = first ? first->GetFirstStitchPoint() : IntPoint{};
    const IntPoint end = last ? last->GetLastStitchPoint() : IntPoint{};
    m_blockStart.SetPoint(CPoint2D(start.x, start.y));
    m_blockEnd.SetPoint(CPoint2D(end.x, end.y));
}

int CColorChange::GetBoundingRect(CRect2D& rect, int flags)
{
    if (!HasMembers())
        return 0;
    RectUnion bounds;
    for (COutlines* member : m_block) {
        CRect2D r;
        if (member != this && member->GetBoundingRect(r, flags))
            bounds.Add(Normalized(r));
    }
    // The caller's rectangle is written only on success; on an answer of 0 it is left as it was.
    if (!bounds.Any())
        return 0;
    rect = bounds.Get();
    return 1;
}

std::uint64_t CColorChange::GetCapabilities() const
{
    std::uint64_t capabilities = 0;
    for (COutlines* member : m_block)
        if (member != this)
            capabilities |= member->GetCapabilities();
    return capabilities;
}

std::string CColorChange::GetTreeTitle(const CXObject* previous) const
{
    // The qualified call reads the change's own pattern, where the override would compare the
    // members of the block.
    const CNeedlePattern* pattern = COutlines::GetNeedlePattern(0);
    const int rapport = GetNeedlePatternData(0);
    const std::string colourText = m_colorInfo.FormatText();
    if (rapport == 0 || !pattern)
        return colourText;

    char head[64];
    // Positions count from zero but are shown from one: rapport 2 with first used position 0 gives
    // "R: 8/4 AN: 1 ".
    std::snprintf(head, sizeof head, "R: %d/4 AN: %d ", rapport * 4, pattern->GetFirstUsedPosition() + 1);
    std::string title = head;
    // A null or different kind of previous object makes the cast null, and the title then goes
    // without a distance.
    const auto* before = dynamic_cast<const CColorChange*>(previous);
    const CNeedlePattern* previousPattern = before ? before->COutlines::GetNeedlePattern(0) : nullptr;
    if (before && before->GetNeedlePatternData(0) != 0 && previousPattern) {
        // Moving from first position 1 to 3 gives 2 * 271 = 542. If the previous block ends at x
        // 100 and this one starts at x 40, another 60 is added, for a shift of 602. The result
        // depends on the block points, which SetDefaultEntryExit can refresh.
        const double shift
            = (pattern->GetFirstUsedPosition() - previousPattern->GetFirstUsedPosition()) * kNeedleGaugeUnits
            + (before->m_blockEnd.GetX() - m_blockStart.GetX());
        std::string distance;
        CurrentHost().Units().FromPoints(kLengthMeasurement, shift, &distance, true);
        title += "DX:" + distance;
    }
    return title + " (" + colourText + ")";
}

void CColorChange::WriteExpanded(CExpandedSave& saver, int /*withTies*/)
{
    saver.AddColor(GetColorInfoCopy(), kColorChangeSaverMode);
}

int CColorChange::EmitCondensedFunction(CondensedList& list)
{
    list.push_back(std::make_unique<CDavFunc45>());
    return 1;
}

void CColorChange::AddToColorSequence(CStatusInfo& statistics)
{
    statistics.AddObject(this);
    // The step is counted between AddObject and EndObject, the same bracket that a trim puts
    // around its own count.
    statistics.NewColorStep(true);
    statistics.EndObject(this);
}

// Trim

CTrim::CTrim(bool automatic, const CPrjDefaults* defaults) : CMachineFunctionObject(ObjectTypeCode::kTrim)
{
    // The cast is there because SetParamsFromStyle takes a non-const pointer. Without defaults
    // this step is skipped, as in the default constructor.
    if (defaults)
        SetParamsFromStyle(const_cast<CStyleDefaults*>(&defaults->DefaultStyle), kTakeEveryParameter);
    m_stitches.push_back(CExpandedTrim());
    SetAutomatic(automatic);
}

const CRuntimeClass CTrim::classRecord = MakeRecord<CTrim>("CTrim", CurrentSchema, kTrimDownLevel);

const CRuntimeClass* CTrim::GetRuntimeClass() const
{
    return &classRecord;
}

void CTrim::SetAutomatic(bool automatic)
{
    m_bAutomatic = automatic ? 1 : 0;
    SetNameFromResource(automatic ? TextId::AutomaticTrim : TextId::InsertTrim);
}

void CTrim::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, classRecord);
    if (schema == UnsavableSchema)
        return;
    // Version 1 holds no flag, so a trim loaded from it is manual. Storing under schema 1 does not
    // take this branch and ends in ThrowSchemaFault below.
    if (schema == 1 && ar.IsLoading()) {
        m_bAutomatic = 0;
        return;
    }
    if (schema != 2)
        ThrowSchemaFault(ar);
    if (ar.IsStoring()) {
        ar << m_bAutomatic;
        return;
    }
    ar >> m_bAutomatic;
    // Only the automatic name needs setting, because the default constructor has already given the
    // trim its manual name.
    if (m_bAutomatic)
        SetNameFromResource(TextId::AutomaticTrim);
}

bool CTrim::Serialize(CXArchive& ar)
{
    // This goes straight to SerializeStyleElement, so the inherited keyed Serialize and its
    // ExchangeKeyedValues hook are not involved. Each Value call serves both storing and loading.
    SerializeStyleElement(ar, GetKindName());
    ar.Value("AutoTrim", m_bAutomatic);
    if (!ar.IsStoring() && m_bAutomatic)
        SetNameFromResource(TextId::AutomaticTrim);
    return 1;
}

bool CTrim::SameValues(const CMachineFunctionObject& other) const
{
    // The cast is unchecked, so the other object must be a CTrim. Equals gets here only after
    // COutlines::Equals has accepted the pair.
    return static_cast<const CTrim&>(other).m_bAutomatic == m_bAutomatic;
}

int CTrim::ObjectType() const
{
    return ObjectTypeCode::kTrim;
}

std::string CTrim::GetKindName() const
{
    return "function.Trim";
}

int CTrim::EmitCondensedFunction(CondensedList& list)
{
    list.push_back(std::make_unique<CDavFunc13>(kTrimFunction, kFunctionTerminator));
    return 1;
}

void CTrim::AddToColorSequence(CStatusInfo& statistics)
{
    statistics.AddObject(this);
    statistics.AddTrim();
    statistics.EndObject(this);
}

// Return to origin

CReturnOrigin::CReturnOrigin() : CReturnOrigin(nullptr)
{
}

CReturnOrigin::CReturnOrigin(const CPrjDefaults* defaults) : CMachineFunctionObject(ObjectTypeCode::kReturnOrigin)
{
    SetNameFromResource(TextId::InsertReturnToOrigin);
}

const CRuntimeClass CReturnOrigin::classRecord
    = MakeRecord<CReturnOrigin>("CReturnOrigin", CurrentSchema, kReturnOriginDownLevel);

const CRuntimeClass* CReturnOrigin::GetRuntimeClass() const
{
    return &classRecord;
}

void CReturnOrigin::Serialize(CArchive& ar)
{
    // The returned schema can be ignored, since no values follow the base part whether or not it
    // was written.
    SerializeBase(ar, classRecord);
}

int CReturnOrigin::ObjectType() const
{
    return ObjectTypeCode::kReturnOrigin;
}

std::string CReturnOrigin::GetKindName() const
{
    return "function.ReturnToOrigin";
}

int CReturnOrigin::EmitCondensedFunction(CondensedList& list)
{
    list.push_back(std::make_unique<CDavFunc09>());
    list.push_back(std::make_unique<CDavFunc29>());
    return 1;
}

namespace {

/// Where the machine stands after `object`: its last output stitch that is neither a trim nor a colour change,
/// else the end of its connector when it sews nothing at all, else the origin.
IntPoint LastRealStitch(COutlines* object)
{
    if (!object)
        return {};
    const int count = object->GetStitchCount();
    if (count == 0) {
        const COutlines* connector = object->GetConnector();
        return connector && connector->GetStitchCount() > 0 ? connector->GetLastStitchPoint() : IntPoint{};
    }
    // A group counts and finds the stitches of the objects it holds.
    for (int i = count - 1; i >= 0; --i) {
        const CExpandedPoint* stitch = object->GetStitch(i);
        if (!stitch)
            continue;
        // The search runs backwards: for a sewn stitch, another sewn stitch and a trim, the trim
        // is skipped and the second stitch gives the point.
        const int function = stitch->GetFunctionCode();
        if (function != ExpandedFunction::Trim && function != ExpandedFunction::ColorChange)
            return stitch->GetPoint();
    }
    // Reached when the stitches are all trims, colour changes or null entries. The connector is
    // not consulted then, because it counts only for an object without stitches.
    return {};
}

} // namespace

void CReturnOrigin::LinkToObject(int length, COutlines* other)
{
    constexpr int kStitchAlways = 1;
    const IntPoint from = LastRealStitch(other);
    // The way ends at this object's own last stitch, or at the origin as long as it has none.
    const IntPoint to = GetStitchCount() > 0 ? GetLastStitchPoint() : IntPoint{};
    SetConnector(std::make_unique<CConnector>(from.x, from.y, to.x, to.y, length, kStitchAlways));
}

// Speed

CSpeed::CSpeed(const CPrjDefaults* defaults) : CMachineFunctionObject(ObjectTypeCode::kSpeed)
{
    SetNameFromResource(TextId::Speed);
    // The check comes before the access because GetTextValueParams makes the values on first use,
    // and merely reading the defaults should not add them there.
    if (defaults && defaults->DefaultStyle.HasTextValueParams())
        SetSpeed(const_cast<CStyleDefaults&>(defaults->DefaultStyle).GetTextValueParams()->SpeedValue);
}

int CSpeed::GetSpeed() const
{
    return TextValues().SpeedValue;
}

void CSpeed::SetSpeed(int speed)
{
    TextValues().SpeedValue = speed;
}

const CRuntimeClass CSpeed::classRecord = MakeRecord<CSpeed>("CSpeed", CurrentSchema, kSpeedDownLevel);

const CRuntimeClass* CSpeed::GetRuntimeClass() const
{
    return &classRecord;
}

void CSpeed::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, classRecord);
    if (schema == UnsavableSchema)
        return;
    if (schema == 1) {
        // Version 1 has no separate speed field. Whatever the object holds after the base part is
        // loaded is cut to 16 bits, so 70000 would become 4464.
        if (ar.IsLoading())
            SetSpeed(static_cast<std::int16_t>(GetSpeed()));
        return;
    }
    if (schema != 2)
        ThrowSchemaFault(ar);
    // The archive field is a signed 16-bit value, so only speeds from -32768 to 32767 come back
    // unchanged. On loading, the field replaces the speed that the base part left in the style
    // record.
    std::int16_t speed = static_cast<std::int16_t>(GetSpeed());
    if (ar.IsStoring()) {
        ar << speed;
        return;
    }
    ar >> speed;
    SetSpeed(speed);
}

bool CSpeed::SameValues(const CMachineFunctionObject& other) const
{
    return static_cast<const CSpeed&>(other).GetSpeed() == GetSpeed();
}

int CSpeed::ObjectType() const
{
    return ObjectTypeCode::kSpeed;
}

std::string CSpeed::GetKindName() const
{
    return "function.Speed";
}

int CSpeed::EmitCondensedFunction(CondensedList& list)
{
    list.push_back(std::make_unique<CDavFunc13>(kSpeedFunction, kFunctionTerminator));
    return 1;
}

// Sequin

CSequin::CSequin() : CMachineFunctionObject(ObjectTypeCode::kSequin)
{
    SetNameFromResource(TextId::SequinEject);
}

CSequin::CSequin(int diameter, int functionType) : CSequin()
{
    m_nDiameter = diameter;
    m_nFunctionType = functionType;
    // Only this constructor places a drop. A sequin from the default constructor has no stitch,
    // and PlaceShape turns down overlap tests until GenerateStitches has added one.
    m_stitches.push_back(CExpandedSequin());
    m_stitches.back().SetAttribute(functionType);
}

const CRuntimeClass CSequin::classRecord = MakeRecord<CSequin>("CSequin", CurrentSchema, kSequinDownLevel);

const CRuntimeClass* CSequin::GetRuntimeClass() const
{
    return &classRecord;
}

void CSequin::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, classRecord);
    // This also catches UnsavableSchema, for which no base part was written and no values may
    // follow. Both readable versions share one layout, diameter before function type.
    if (schema != 1 && schema != 2)
        return;
    if (ar.IsStoring()) {
        ar << m_nDiameter << m_nFunctionType;
        return;
    }
    ar >> m_nDiameter >> m_nFunctionType;
    // The overlap state is not archived, so a loaded sequin starts unmarked and can be tested
    // again.
    m_nOverlap = 0;
    GenerateStitches(1);
}

bool CSequin::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, GetKindName());
    ar.Value("Diameter", m_nDiameter);
    ar.Value("FunctionType", m_nFunctionType);
    // The stitch has to be rebuilt after the values are read, because it carries a copy of the
    // function type as its attribute.
    if (!ar.IsStoring()) {
        m_nOverlap = 0;
        CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        GenerateStitches(1);
    }
    return 1;
}

bool CSequin::SameValues(const CMachineFunctionObject& other) const
{
    const auto& sequin = static_cast<const CSequin&>(other);
    return sequin.m_nDiameter == m_nDiameter && sequin.m_nFunctionType == m_nFunctionType;
}

int CSequin::ObjectType() const
{
    return ObjectTypeCode::kSequin;
}

std::string CSequin::GetKindName() const
{
    return "Sequin";
}

void CSequin::GenerateStitches(int /*mode*/)
{
    // The position is copied out before the list is cleared, so the drop stays where it was while
    // its attribute takes the current function type. An empty list gets a drop at the default
    // point, and several stitches shrink to one at the position of the first.
    const CPoint2D position = m_stitches.empty() ? CPoint2D() : m_stitches.front().GetPoint2D();
    m_stitches.clear();
    m_stitches.emplace_back(CExpandedSequin());
    m_stitches.back().SetPoint2D(position);
    m_stitches.back().SetAttribute(m_nFunctionType);
}

bool CSequin::PlaceShape(const CSequinObject* shape, CPoint2D& drop, SequinRect& placed) const
{
    // Any earlier hit blocks further tests until ResetOverlap, so state 1 never turns into 2 or
    // the reverse. On false, drop and placed are left untouched.
    if (m_nOverlap != 0 || !shape || m_stitches.empty())
        return false;
    drop = m_stitches.front().GetPoint2D();
    placed = shape->m_shapeRect.CentredOn(drop);
    return true;
}

void CSequin::TestObjectOverlap(COutlines& other, CSequinObject* shape)
{
    constexpr int kWiden = 1;
    CPoint2D drop;
    SequinRect placed;
    if (!PlaceShape(shape, drop, placed))
        return;
    CRect2D bounds;
    // The rectangles are compared first, which spares the walk over all stitches when the two are
    // apart. Another CSequin passed in reports no rectangle and therefore never marks this drop.
    if (!other.GetBoundingRect(bounds, kWiden) || !placed.Meets(SequinRect::FromBounds(bounds)))
        return;
    for (int i = 0, count = other.GetStitchCount(); i < count; ++i) {
        const CExpandedPoint* stitch = other.GetStitch(i);
        // The shape is tested as if it lay on the drop point, not at its own place; the first
        // stitch inside it settles the state.
        if (stitch && shape->HitTestStitch(*stitch, true, &drop)) {
            m_nOverlap = 2;
            return;
        }
    }
}

// An answer of 0 can also mean that no test ran, for instance because an earlier hit had already
// marked the drop. Callers that need the difference have to look at GetOverlapState().
int CSequin::TestStitchOverlap(const CExpandedPoint& stitch, CSequinObject* shape)
{
    CPoint2D drop;
    SequinRect placed;
    if (!PlaceShape(shape, drop, placed) || !shape->HitTestStitch(stitch, true, &drop))
        return 0;
    m_nOverlap = 1;
    return 1;
}

int CSequin::GetBoundingRect(CRect2D& /*rect*/, int /*flags*/)
{
    // A sequin drop reports no rectangle of its own: its extent is that of the sequin shape, which
    // belongs to the sequin objects.
    return 0;
}

// Design marker

CDesignMarker::CDesignMarker() : CMachineFunctionObject(ObjectTypeCode::kDesignMarker)
{
    // The marker point is added on construction and remains, since the inherited GenerateStitches
    // does nothing.
    m_stitches.push_back(CExpandedMarker());
    SetNameFromResource(TextId::InsertColorChange);
}

const CRuntimeClass CDesignMarker::classRecord
    = MakeRecord<CDesignMarker>("CDesignMarker", CurrentSchema, kDesignMarkerDownLevel);

const CRuntimeClass* CDesignMarker::GetRuntimeClass() const
{
    return &classRecord;
}

void CDesignMarker::Serialize(CArchive& ar)
{
    // As with the return to origin, the base part is the whole record, so the schema needs no
    // check.
    SerializeBase(ar, classRecord);
}

int CDesignMarker::ObjectType() const
{
    return ObjectTypeCode::kDesignMarker;
}

void RegisterMachineFunctionClasses()
{
    // A further machine-function class needs its record in this list as well. The records are
    // static members, so their addresses hold for the whole run of the program.
    for (const CRuntimeClass* record : {&CColorChange::classRecord, &CTrim::classRecord, &CReturnOrigin::classRecord,
             &CSpeed::classRecord, &CSequin::classRecord, &CDesignMarker::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
