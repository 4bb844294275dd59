/*
 * Reads and writes design objects in two forms: a binary archive whose layout depends on a schema
 * number, and an archive of named values. In the binary form StoreBase and LoadBase walk the same
 * fields in the same order, each group guarded by the schema constants below, so a change to one
 * needs the matching change in the other. When storing for an older schema, lists, flags and
 * effects are converted for the write and put back afterwards. When loading, AfterLoad brings
 * older values up to the present meaning once the fields are in.
 */
#include "archive/XArchive.h"
#include "colors/Oru4Palette.h"
#include "generator/params/LetterParams.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/StoredPatternLayout.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/SequinObject.h"
#include "platform/serial/Archive.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"

#include <memory>

namespace corvantia {

namespace {

/// The smallest stored stitch: its schema word alone.
constexpr std::uint64_t kSmallestStoredStitch = sizeof(std::uint32_t);

void ExchangeStitchArray(CArchive& ar, StitchArray& stitches, std::uint32_t schema)
{
    // The archive's schema goes back to the caller's number after each stitch, because each stitch
    // is exchanged under a schema of its own. A stitch whose schema word is 0 has no content after
    // that word.
    if (ar.IsStoring()) {
        ar << static_cast<std::uint32_t>(stitches.size());
        for (CExpandedPoint& stitch : stitches) {
            if (CExpandedPoint::SerializeSchema(CExpandedPoint::StoreSchema(ar), ar) != 0)
                stitch.Serialize(ar);
            ar.SetObjectSchema(schema);
        }
        return;
    }
    const auto count = ar.ReadValue<std::uint32_t>();
    // The claimed count is checked before memory is reserved for it: 1000 stitches need at least
    // 4000 bytes. The product is computed in 64 bits, so a large 32-bit count cannot wrap.
    ar.EnsureAvailable(count * kSmallestStoredStitch);
    StitchArray loaded(count);
    for (CExpandedPoint& stitch : loaded) {
        if (CExpandedPoint::SerializeSchema(0, ar) != 0)
            stitch.Serialize(ar);
        ar.SetObjectSchema(schema);
    }
    // The member is replaced only after the whole array has been read, so an exception midway
    // leaves the old stitches in place.
    stitches = std::move(loaded);
}

// The first schema that stores each group of fields; the layout of the base part grew one field group
// at a time, and every reader branches on these.
constexpr int kViewFlagsSince = 2;
constexpr int kLockFlagsSince = 3;
constexpr int kLengthsSince = 4;
// Layout 5 alone stores a point list and a kind number instead of an effects object; LoadBase
// builds the object from the two.
constexpr int kEffectsKindOnly = 5;
constexpr int kEffectsSince = 6;
constexpr int kGroupNumberSince = 7;
// Names ending in Until give the last schema with a field, inclusive, and names ending in Since
// the first. Layout 7 therefore holds both the name and the group number.
constexpr int kNameUntil = 7;
constexpr int kEffectsKindRemappedUntil = 8;
constexpr int kLockSince = 9;
constexpr int kWhenToTieSince = 10;
constexpr int kEditingStitchesSince = 11;
constexpr int kShowTiesSince = 12;
constexpr int kStoredValuesSince = 13;
constexpr int kFillOutlineSince = 14;
constexpr int kClosedSince = 15;
constexpr int kTieWidthsSince = 16;
constexpr int kSplitModeUntil = 16;
constexpr int kCurveListsSince = 17;
constexpr int kObjectIdSince = 18;
constexpr int kDigitizingResetUntil = 18;
constexpr int kHandleMapSince = 19;
constexpr int kDecorativeSince = 20;
constexpr int kTreeFlagSince = 21;
constexpr int kTieRecordsSince = 22;
constexpr int kStyleSince = 23;
// Up to layout 21 the tie style, width and stitch count are separate numbers spread over the
// layout; from 22 on whole tie records near the end take their place.
constexpr int kSingleTieFieldsUntil = 21;
constexpr int kTieOffBeforeTrimSince = 21;
constexpr int kAutoTieImpliesTiesUntil = 20;
constexpr int kPaletteColorFirst = 21;
constexpr int kPaletteColorLast = 22;
/// The hand-edited stitch mode that also stores the extra list of the attached fill outline.
constexpr int kEditingWithFillList = 10;
/// Digitising states that storing for the oldest versions switches between, and the tolerance it converts with.
constexpr int kClassicInput = 0;
constexpr double kClassicConversionTolerance = 1.0;
/// Keyed archive option: the caller computes the outline and the stitches of the objects it loads.
constexpr int kLeaveOutlineToCaller = 0x02;
/// The wireframe mode that computes an object's outline arrays afresh from its points.
constexpr int kRecalculateWireframe = 4;
/// The effects kind that versions up to `kEffectsKindRemappedUntil` know in place of the kinds below.
constexpr int kLegacyEffectsKind = 5;

/// The fill kinds write the outlines of their tree for older versions themselves, outlines included.
bool WritesOwnOlderOutlines(int type)
{
    return type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kVectorFill
        || type == ObjectTypeCode::kApplique || type == ObjectTypeCode::kComplexFillOutline;
}

/// Moves the points written from a copy into the owner, which keeps them until it is written again: the archive
/// knows the points it wrote by their address until it is done.
void KeepWrittenPoints(COutlines& owner, COutlines& copy)
{
    for (DigitizePointList* list : {&copy.m_mainPoints, &copy.m_rail1Points, &copy.m_rail2Points})
        while (!list->empty())
            owner.m_paddingPoints.push_back(list->RemoveBack());
    // StoreRails may have run on the copy, in which case the repeated rail points sit in the
    // copy's own padding list and must outlive it too.
    for (auto& point : copy.m_paddingPoints)
        owner.m_paddingPoints.push_back(std::move(point));
}

/// The decorative and sequin stitch types, whose columns keep their pattern outlines in the fill outline.
bool IsPatternWalkType(int type)
{
    return type == WalkTypeCode::kDecorative || type == WalkTypeCode::kSequin;
}

/// Effects kinds that the oldest versions keep as `kLegacyEffectsKind`.
bool IsRemappedEffectsKind(int kind)
{
    return kind == 2 || kind == 4 || kind == 8 || kind == 10;
}

std::int32_t ReadInt(CArchive& ar)
{
    return ar.ReadValue<std::int32_t>();
}

void WriteInt(CArchive& ar, int value)
{
    ar << static_cast<std::int32_t>(value);
}

/// A record that its owner stores with its class schema word in front, as the colour and tie records are:
/// a stored word of 0 means there is no record.
template <class Record> void SerializeEmbedded(CArchive& ar, Record& record)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(Record::classRecord);
        ar << schema;
        if (schema != 0)
            record.Serialize(ar);
        return;
    }
    // The record is read under its own schema, and the owner's number is restored afterwards so
    // that the owner's remaining fields are read by the right layout. With a stored 0 the record
    // keeps its present values.
    const std::uint32_t outer = ar.GetObjectSchema();
    const std::uint32_t schema = ar.ReadValue<std::uint32_t>();
    if (schema != 0) {
        ar.SetObjectSchema(schema);
        record.Serialize(ar);
    }
    ar.SetObjectSchema(outer);
}

/// The palette entry that two layouts kept in place of a colour record becomes colour 0: its colour, thread
/// number and name, and for the polyester and rayon kinds the thread chart it names.
void LoadPaletteColor(CArchive& ar, COutlines& object)
{
    constexpr std::int32_t kKindBits = 0xFFF;
    constexpr std::int32_t kPolyesterKind = 1;
    constexpr std::int32_t kRayonKind = 2;
    CPaletteColor entry;
    SerializeEmbedded(ar, entry);
    CColorInfo colour;
    colour.m_nColor = entry.m_nColor;
    colour.m_nCode = entry.m_nCode;
    colour.m_strName = entry.m_strName;
    // The kind sits in the low 12 bits, and higher bits are ignored: flags of 0x1002 give kind 2,
    // so the chart name is taken over.
    const std::int32_t kind = entry.m_nFlags & kKindBits;
    if (kind == kPolyesterKind || kind == kRayonKind)
        colour.m_strType = entry.m_strChart;
    object.SetColorInfo(&colour, 0);
}

/// Reads a list of objects that the base keeps no copy of and drops it; the objects must be readable.
void SkipObjectList(CArchive& ar)
{
    // The objects have to be read although nobody wants them, because the fields behind them can
    // only be found by moving past the list.
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i)
        ar.SkipObject(&CObject::classRecord);
}

} // namespace

void COutlines::Serialize(CArchive& ar)
{
    const auto outer = ar.GetObjectSchema();
    // Storing asks the archive which layout to write for this class, while loading uses the number
    // the archive already holds for the object.
    const int schema = static_cast<int>(ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : outer);
    if (ar.IsStoring())
        StoreBase(ar, schema);
    else
        LoadBase(ar, schema);
    // Nested objects and records may have left another number in the archive, so whatever is
    // serialized after the base part gets this object's number again.
    ar.SetObjectSchema(static_cast<std::uint32_t>(schema));
}

void COutlines::StoreRails(CArchive& ar, int schema)
{
    // Only matched columns are padded, and only before layout 23. Both rails must hold a point,
    // since the loop below copies the last point of the shorter one.
    const bool pad = ObjectType() == ObjectTypeCode::kColumnMatched && schema < kStyleSince && !m_rail1Points.empty()
        && !m_rail2Points.empty() && m_rail1Points.size() != m_rail2Points.size();
    if (!pad) {
        m_rail1Points.Serialize(ar);
        m_rail2Points.Serialize(ar);
        return;
    }
    // Older versions pair the rails point by point: the shorter rail repeats its last point.
    DigitizePointList& shorter = m_rail1Points.size() < m_rail2Points.size() ? m_rail1Points : m_rail2Points;
    // With rails of 5 and 3 points, two copies of the third point are appended, both rails are
    // written with 5, and the two copies are taken off again.
    const std::size_t wanted = std::max(m_rail1Points.size(), m_rail2Points.size());
    const std::size_t added = wanted - shorter.size();
    for (std::size_t i = 0; i < added; ++i) {
        const DigitizePoint* last = shorter.back();
        shorter.Append(last->GetPoint(), last->GetType());
    }
    m_rail1Points.Serialize(ar);
    m_rail2Points.Serialize(ar);
    // The extra points leave the rail but are not freed yet. A new point allocated at a freed
    // address could be taken by the archive for one it has already written.
    for (std::size_t i = 0; i < added; ++i)
        m_paddingPoints.push_back(shorter.RemoveBack());
}

void COutlines::StoreStyle(CArchive& ar)
{
    CStyleDefaults& style = Style();
    // The record is refreshed from the object before it is written; LoadStyle does the reverse and
    // hands the record to the object after reading it.
    GetParamsRecord(style, ObjectType(), 1, 0);
    style.Serialize(ar, ObjectType());
}

void COutlines::LoadStyle(CArchive& ar)
{
    // Objects stored before they carried a style record hold a 0 where the record's version word goes.
    const auto version = ar.ReadValue<std::int32_t>();
    if (version == 0)
        return;
    CStyleDefaults& style = Style();
    style.SerializeContent(ar, ObjectType());
    TakeStoredPatternLayout(style, ObjectType());
    GetParamsRecord(style, ObjectType(), 0, 0);
}

void COutlines::StoreDecorativeRecords(CArchive& ar)
{
    // One marker covers both objects. If either exists both pointers are written, a null one
    // included, because LoadBase reads two objects whenever the marker is not 0.
    const bool decorated = m_pDecorativeParams || m_pSequin;
    WriteInt(ar, decorated ? 1 : 0);
    if (!decorated)
        return;
    ar.WriteObject(m_pDecorativeParams.get());
    ar.WriteObject(m_pSequin.get());
}

void COutlines::StoreColors(CArchive& ar)
{
    SerializeEmbedded(ar, m_colorInfo);
    WriteInt(ar, static_cast<int>(m_extraColors.size()));
    for (CColorInfo& color : m_extraColors)
        SerializeEmbedded(ar, color);
}

void COutlines::LoadColors(CArchive& ar)
{
    SerializeEmbedded(ar, m_colorInfo);
    const auto count = ReadInt(ar);
    // Every colour record takes at least its schema word.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, "negative number of colours");
    // The count is widened to 64 bits before the multiplication and checked before the vector is
    // allocated; 10 colours need at least 40 bytes.
    ar.EnsureAvailable(static_cast<std::uint64_t>(count) * sizeof(std::uint32_t));
    std::vector<CColorInfo> colors(static_cast<std::size_t>(count));
    for (CColorInfo& color : colors)
        SerializeEmbedded(ar, color);
    m_extraColors = std::move(colors);
}

void COutlines::SerializeHandleRecords(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_pointObjects.size());
        for (const auto& [id, record] : m_pointObjects) {
            ar << id;
            ar.WriteObject(record.get());
        }
        return;
    }
    // Records are gathered in a local map that owns them, and the member map is replaced only at
    // the end. The caller has to run RebuildPointOwners afterwards, because that index is built
    // from these ids.
    const std::size_t count = ar.ReadCount(4);
    std::map<std::uint16_t, std::unique_ptr<BezierStruct>> records;
    for (std::size_t i = 0; i < count; ++i) {
        const auto id = ar.ReadValue<std::uint16_t>();
        // Each point id has one record; a second one would free an object the archive may still be asked for.
        if (records.count(id))
            throw CArchiveException(CArchiveException::badIndex, "a point id has two handle records");
        records[id].reset(ar.ReadOwnedObjectOf<BezierStruct>());
    }
    m_pointObjects = std::move(records);
}

void COutlines::RebuildPointOwners()
{
    // The index holds plain pointers into the three lists, which keep owning the points, so it has
    // to be rebuilt after the lists are loaded. Id 0 means a point without handles, and ids
    // without a record are left out. If two points share an id, the later one in the order main,
    // rail 1, rail 2 is kept.
    m_pointOwners.clear();
    for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
        for (DigitizePoint* point : *list) {
            const auto id = static_cast<std::uint16_t>(point->GetId());
            if (id != 0 && m_pointObjects.count(id))
                m_pointOwners[id] = point;
        }
}

void COutlines::PrepareListsForOlderSchema(int s, bool undo, int flags[3])
{
    // From layout 23 on the lists are written as they are, so neither the preparing call nor the
    // undoing call changes anything.
    if (s >= kStyleSince || WritesOwnOlderOutlines(ObjectType()))
        return;
    const int type = ObjectType();
    // Each preparing mode has its undoing partner. For layout 16 the main list uses 3 and then 4,
    // for layout 20 it uses 1 and then 2, while the rails use 1 and 2 in both cases.
    const int mainMode = undo ? (s > kSplitModeUntil ? 2 : 4) : (s > kSplitModeUntil ? 1 : 3);
    const int railMode = undo ? 2 : 1;
    if (!m_mainPoints.empty())
        SplitAtPoint(&m_mainPoints, nullptr, mainMode, &flags[0]);
    // These columns have their two rails split together in one call that uses flag slot 1, so slot
    // 2 stays untouched. Other types handle each rail on its own and skip empty ones.
    if (type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree) {
        SplitAtPoint(&m_rail1Points, &m_rail2Points, railMode, &flags[1]);
        return;
    }
    if (!m_rail1Points.empty())
        SplitAtPoint(&m_rail1Points, nullptr, railMode, &flags[1]);
    if (!m_rail2Points.empty())
        SplitAtPoint(&m_rail2Points, nullptr, railMode, &flags[2]);
}

void COutlines::StoreBase(CArchive& ar, int s)
{
    if (s < OldestStorableSchema || s > CurrentSchema)
        throw CArchiveException(CArchiveException::badIndex, "design object: layout cannot be written");
    // Points kept from the previous write are released only now, when that archive no longer needs
    // their addresses.
    m_paddingPoints.clear();
    // Versions that keep no handles read curves as classic points only. The lists are written from a copy of the
    // object switched to classic input, so that the object keeps its own points; the fill kinds write the
    // outlines of their tree for older versions themselves.
    std::unique_ptr<COutlines> classic;
    // An object with a digitising state other than 0 is copied for layout 16 but not for 17, since
    // from 17 on the curve lists and the state itself are stored.
    if (s <= kSplitModeUntil && m_nDigitizingState != kClassicInput && !WritesOwnOlderOutlines(ObjectType())) {
        classic = Clone();
        // A copy without outline arrays gets them computed before its input mode is switched.
        if (classic && classic->m_outlinePts0.empty() && classic->m_outlinePts1.empty())
            classic->CalcWireframeAt({}, kRecalculateWireframe);
        if (classic)
            classic->SetDigitizingMode(kClassicInput, kClassicConversionTolerance, 0);
    }
    // Just the point lists are taken from the copy; the remaining fields below come from this
    // object. Without a copy, both names mean the same object.
    COutlines& lists = classic ? *classic : *this;
    int closingFlags[3] = {0, 0, 0};
    lists.PrepareListsForOlderSchema(s, false, closingFlags);
    if (s >= kStyleSince)
        StoreStyle(ar);
    lists.m_mainPoints.Serialize(ar);
    lists.StoreRails(ar, s);
    if (s >= kHandleMapSince)
        SerializeHandleRecords(ar);
    // Undoing needs the same flag array the preparing call filled, and must wait until the main
    // list and the rails are written. When no copy was made, this gives the object its own lists
    // back.
    lists.PrepareListsForOlderSchema(s, true, closingFlags);
    if (classic)
        KeepWrittenPoints(*this, *classic);
    if (s >= kStyleSince)
        StoreColors(ar);
    if (s >= kCurveListsSince) {
        ar.WriteCount(m_curveLists.size());
        for (DigitizePointList& list : m_curveLists)
            list.Serialize(ar);
    }

    // The flag is removed from a local copy, so the object keeps it. For those layouts AfterLoad
    // sets it again when TieInAfterTrim is present.
    int lockFlags = m_nLockFlags;
    if (s < kTieOffBeforeTrimSince)
        lockFlags &= ~LockFlag::TieOffBeforeTrim;
    // The oldest versions know one kind for several effects, and read the random edge from the record.
    const int effectsKind = m_pEffects ? m_pEffects->GetCustomDensityType() : 0;
    // Kind 8 written for layout 8, for example, goes out as 5. The object is changed only around
    // the write of the effects and gets kind 8 back right after it.
    const bool remapEffects = m_pEffects && s <= kEffectsKindRemappedUntil && IsRemappedEffectsKind(effectsKind);
    if (remapEffects)
        m_pEffects->SetCustomDensityType(kLegacyEffectsKind);
    if (m_pEffects && s <= kEffectsKindRemappedUntil && ObjectType() != ObjectTypeCode::kComplexFill
        && m_pEffects->m_nFlags != 0)
        m_stitchParam.m_dLegacyEdgeWidth = m_pEffects->GetEdgeWidth();
    if (s <= kNameUntil)
        ar << m_strName;
    // These fields up to the effects object are written without a schema test, while LoadBase
    // reads the effects object only from layout 6 on. Allowing storage below that layout would
    // need tests here.
    for (int flag : {m_bHidden, m_bShowWireframeLines, m_bShowWireframePoints, m_bShowExpandedPoints, m_bShowStitches,
             m_bShowConnectors, m_bShowExitPoints})
        WriteInt(ar, flag);
    WriteInt(ar, lockFlags);
    WriteInt(ar, m_nLockLength);
    WriteInt(ar, m_nTrimLength);
    ar.WriteObject(m_pEffects.get());
    if (remapEffects)
        m_pEffects->SetCustomDensityType(effectsKind);
    if (s >= kGroupNumberSince)
        WriteInt(ar, m_nGroupNumber);
    if (s >= kLockSince) {
        WriteInt(ar, m_bLocked);
        if (s <= kSingleTieFieldsUntil) {
            WriteInt(ar, m_tieIn.Style);
            WriteInt(ar, m_tieOff.Style);
        }
    }
    if (s >= kWhenToTieSince)
        WriteInt(ar, m_nWhenToTie);
    if (s >= kEditingStitchesSince)
        WriteInt(ar, m_nEditingStitches);
    if (s >= kShowTiesSince)
        WriteInt(ar, m_bShowTieInOff);
    // Layouts 13 to 19 hold a plain number in this place; from 20 on the marker of the decorative
    // records stands here instead.
    if (s >= kStoredValuesSince && s < kDecorativeSince)
        WriteInt(ar, m_nStoredValue5);
    if (s >= kDecorativeSince)
        StoreDecorativeRecords(ar);
    if (s >= kStoredValuesSince) {
        for (int value : {m_nStoredValue, m_nStoredValue2, m_nStoredValue3, m_nStoredValue4})
            WriteInt(ar, value);
        ar.WriteObject(m_pShadowParams.get());
        WriteInt(ar, m_bIsShadow);
    }
    if (s >= kFillOutlineSince) {
        // Older versions know no pattern outlines on decorative and sequin columns.
        if (s < kStyleSince && IsColumnObject())
            GetParamsRecord(Style(), ObjectType(), 1, 0);
        // StoredFillOutline looks at the fill stitch type in the style record, which therefore has
        // to be current. Before layout 23 the call above refreshes it for columns; from 23 on
        // StoreStyle has already done so.
        ar.WriteObject(StoredFillOutline(s));
    }
    if (s >= kClosedSince)
        WriteInt(ar, m_bClosed);
    if (s >= kTieWidthsSince && s <= kSingleTieFieldsUntil)
        ar << m_tieIn.Width << m_tieOff.Width;
    if (s >= kCurveListsSince)
        WriteInt(ar, m_nDigitizingState);
    if (s >= kObjectIdSince && s <= kSingleTieFieldsUntil) {
        WriteInt(ar, m_tieIn.NumStitches);
        WriteInt(ar, m_tieOff.NumStitches);
    }
    if (s >= kObjectIdSince)
        WriteInt(ar, m_nObjectId);
    if (s >= kDecorativeSince) {
        WriteInt(ar, 0); // the obsolete block is always empty
        // The loader decides by the editing mode it read earlier whether this list follows, so the
        // mode has to be written before it and the test must be the same on both sides.
        if (m_nEditingStitches == kEditingWithFillList)
            StoreEmbeddedObjects(ar, s);
    }
    if (s >= kTreeFlagSince)
        WriteInt(ar, m_nTreeFlag);
    if (s >= kTieRecordsSince) {
        SerializeEmbedded(ar, m_tieIn);
        SerializeEmbedded(ar, m_tieOff);
    }
    if (s >= kStyleSince)
        WriteInt(ar, m_nStoredIndex);
}

const CCmplxFillOutline* COutlines::StoredFillOutline(int s) const
{
    // Older versions keep no fill outline in vector fills and appliques.
    const int type = ObjectType();
    // A null result only keeps the outline out of the archive; the object goes on owning it.
    if (s < CurrentSchema && (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kApplique))
        return nullptr;
    if (s < CurrentSchema && IsColumnObject() && IsPatternWalkType(Style().GetFillStitchType()))
        return nullptr;
    return m_pRootFillOutline.get();
}

void COutlines::StoreEmbeddedObjects(CArchive& ar, int s)
{
    // The same choice as for the outline itself applies here: if the outline was withheld, a 0 is
    // written instead of its list, as the loader would have no outline to attach the objects to.
    const CCmplxFillOutline* root = StoredFillOutline(s);
    if (!root || root->m_EmbeddedObjects.empty()) {
        WriteInt(ar, 0);
        return;
    }
    WriteInt(ar, 1);
    ar.WriteCount(root->m_EmbeddedObjects.size());
    for (const auto& object : root->m_EmbeddedObjects)
        ar.WriteObject(object.get());
}

void COutlines::LoadEmbeddedObjects(CArchive& ar)
{
    // Without a fill outline there is no owner for the objects, yet the list must still be read
    // past.
    if (!m_pRootFillOutline) {
        SkipObjectList(ar);
        return;
    }
    auto& embedded = m_pRootFillOutline->m_EmbeddedObjects;
    embedded.clear();
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<COutlines> object(ar.ReadOwnedObjectOf<COutlines>());
        // Null entries are dropped, so the list can end up shorter than the stored count.
        if (object)
            embedded.push_back(std::move(object));
    }
}

void COutlines::LoadBase(CArchive& ar, int s)
{
    if (s < OldestLoadableSchema || s > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema,
            "design object: stored layout " + std::to_string(s) + " is not one this program reads");
    // Old layouts start from state 0. For 17 and 18 the stored state read further down replaces
    // it, while up to 16 it stays 0.
    if (s <= kDigitizingResetUntil)
        m_nDigitizingState = 0;
    if (s >= kStyleSince)
        LoadStyle(ar);
    m_mainPoints.Serialize(ar);
    m_rail1Points.Serialize(ar);
    m_rail2Points.Serialize(ar);
    if (s >= kHandleMapSince)
        SerializeHandleRecords(ar);
    // Both the lists and the handle records must be in place before the index is rebuilt.
    RebuildPointOwners();
    if (s >= kStyleSince)
        LoadColors(ar);
    if (s >= kPaletteColorFirst && s <= kPaletteColorLast)
        LoadPaletteColor(ar, *this);
    if (s >= kCurveListsSince) {
        const std::size_t count = ar.ReadCount(2);
        std::vector<DigitizePointList> lists(count);
        for (DigitizePointList& list : lists)
            list.Serialize(ar);
        m_curveLists = std::move(lists);
    }
    // In layout 5 the density points come here and their kind only after the lock and trim
    // lengths, so the effects object is created now and its kind set later. The points are copied
    // because the local list and its points are gone at the end of this block.
    if (s == kEffectsKindOnly) {
        DigitizePointList densityPoints;
        densityPoints.Serialize(ar);
        std::vector<std::unique_ptr<DigitizePoint>> points;
        for (const DigitizePoint* point : densityPoints)
            points.push_back(std::make_unique<DigitizePoint>(*point));
        m_pEffects = std::make_unique<CSpecialEffects>();
        m_pEffects->CopyCurvePoints(points);
        m_pEffects->RebuildCurve();
    }
    // The name is read only to reach the next field and is then discarded.
    if (s <= kNameUntil) {
        std::string discarded;
        ar >> discarded;
    }
    if (s >= kViewFlagsSince)
        for (int* flag : {&m_bHidden, &m_bShowWireframeLines, &m_bShowWireframePoints, &m_bShowExpandedPoints,
                 &m_bShowStitches, &m_bShowConnectors, &m_bShowExitPoints})
            *flag = ReadInt(ar);
    // Layouts without lock flags start with none set, and those before 4 take the default lock and
    // trim lengths.
    m_nLockFlags = s >= kLockFlagsSince ? ReadInt(ar) : 0;
    if (s >= kLengthsSince) {
        m_nLockLength = ReadInt(ar);
        m_nTrimLength = ReadInt(ar);
    } else {
        m_nLockLength = DefaultLockLength;
        m_nTrimLength = DefaultTrimLength;
    }
    if (s == kEffectsKindOnly) {
        const int kind = ReadInt(ar);
        if (m_pEffects)
            m_pEffects->SetCustomDensityType(kind);
    }
    if (s >= kEffectsSince)
        m_pEffects.reset(ar.ReadOwnedObjectOf<CSpecialEffects>());
    if (s >= kGroupNumberSince)
        m_nGroupNumber = ReadInt(ar);
    if (s >= kLockSince) {
        m_bLocked = ReadInt(ar);
        if (s <= kSingleTieFieldsUntil) {
            m_tieIn.Style = ReadInt(ar);
            m_tieOff.Style = ReadInt(ar);
        }
    }
    if (s >= kWhenToTieSince)
        m_nWhenToTie = ReadInt(ar);
    if (s >= kEditingStitchesSince)
        m_nEditingStitches = ReadInt(ar);
    if (s >= kShowTiesSince)
        m_bShowTieInOff = ReadInt(ar);
    int decorativeMarker = 0;
    if (s >= kStoredValuesSince && s < kDecorativeSince)
        decorativeMarker = m_nStoredValue5 = ReadInt(ar);
    if (s >= kDecorativeSince)
        decorativeMarker = ReadInt(ar);
    // In layouts 13 to 19 the number is kept as a plain value and no objects follow it, hence the
    // second schema test.
    if (decorativeMarker != 0 && s >= kDecorativeSince) {
        m_pDecorativeParams.reset(ar.ReadOwnedObjectOf<CDecorativeParams>());
        m_pSequin.reset(ar.ReadOwnedObjectOf<CSequinObject>());
    }
    if (s >= kStoredValuesSince) {
        for (int* value : {&m_nStoredValue, &m_nStoredValue2, &m_nStoredValue3, &m_nStoredValue4})
            *value = ReadInt(ar);
        std::unique_ptr<CShadowParams> shadow(ar.ReadOwnedObjectOf<CShadowParams>());
        const int shadowLink = ReadInt(ar);
        MatchLetterParams(std::move(shadow), shadowLink);
    }
    if (s >= kFillOutlineSince) {
        // Resetting the root frees the former outline tree, so the pointer to the current outline
        // is cleared with it rather than left pointing into that tree.
        m_pRootFillOutline.reset(ar.ReadOwnedObjectOf<CCmplxFillOutline>());
        m_pCurrentFillOutline = nullptr;
    }
    if (s >= kClosedSince)
        m_bClosed = ReadInt(ar);
    if (s >= kTieWidthsSince && s <= kSingleTieFieldsUntil)
        ar >> m_tieIn.Width >> m_tieOff.Width;
    if (s >= kCurveListsSince)
        m_nDigitizingState = ReadInt(ar);
    if (s >= kObjectIdSince && s <= kSingleTieFieldsUntil) {
        m_tieIn.NumStitches = ReadInt(ar);
        m_tieOff.NumStitches = ReadInt(ar);
    }
    if (s >= kObjectIdSince)
        m_nObjectId = ReadInt(ar);
    if (s >= kDecorativeSince) {
        // The block's bytes are read and dropped to reach the next field. A negative size is
        // refused first, because the cast to an unsigned type would turn it into a huge one.
        const auto legacy = ReadInt(ar);
        if (legacy < 0)
            throw CArchiveException(CArchiveException::badIndex, "negative size of an obsolete block");
        ar.EnsureAvailable(static_cast<std::uint64_t>(legacy));
        std::vector<std::uint8_t> dropped(static_cast<std::size_t>(legacy));
        ar.ReadExact(dropped.data(), dropped.size());
        m_nLegacySize = 0;
        // The order of the two tests matters: the flag exists in the archive only in this editing
        // mode, and reading it in another mode would consume the next field.
        if (m_nEditingStitches == kEditingWithFillList && ReadInt(ar) != 0)
            LoadEmbeddedObjects(ar);
    }
    if (s >= kTreeFlagSince)
        m_nTreeFlag = ReadInt(ar);
    if (s >= kTieRecordsSince) {
        SerializeEmbedded(ar, m_tieIn);
        SerializeEmbedded(ar, m_tieOff);
    }
    if (s >= kStyleSince)
        m_nStoredIndex = ReadInt(ar);
    // The conversions need the lock flags and the effects in their final loaded state, so they
    // come last.
    AfterLoad(s);
}

void COutlines::AfterLoad(int s)
{
    // In layout 3 alone, tie-in and tie-off set together without a trim flag stand for tying
    // around trims. The assignment replaces the whole value, so other bits are dropped as well.
    if (s == kLockFlagsSince) {
        const int tieBoth = LockFlag::TieIn | LockFlag::TieOff;
        const bool hasEither = (m_nLockFlags & (LockFlag::TieInAfterTrim | LockFlag::TieOffBeforeTrim)) != 0;
        if (!hasEither && (m_nLockFlags & tieBoth) == tieBoth)
            m_nLockFlags = LockFlag::TieInAfterTrim | LockFlag::TieOffBeforeTrim;
    }
    if (s >= kGroupNumberSince && m_nGroupNumber >= 0)
        SetName(m_strName);
    // This overrides the value LoadBase has read, so ties are shown after each binary load.
    m_bShowTieInOff = 1;
    // For layout 20 with TieInAfterTrim and AutoTie set, this step adds TieOffBeforeTrim and the
    // next adds TieIn and TieOff.
    if (s < kTieOffBeforeTrimSince && (m_nLockFlags & LockFlag::TieInAfterTrim))
        m_nLockFlags |= LockFlag::TieOffBeforeTrim;
    if (s <= kAutoTieImpliesTiesUntil && (m_nLockFlags & LockFlag::AutoTie))
        m_nLockFlags |= LockFlag::TieIn | LockFlag::TieOff;
    if (m_pEffects && s <= kEffectsKindRemappedUntil && IsRemappedEffectsKind(m_pEffects->GetCustomDensityType()))
        m_pEffects->SetCustomDensityType(kLegacyEffectsKind);
    BindStitchParam();
}

bool COutlines::Serialize(CXArchive& ar)
{
    // The style element comes before the outline elements in both directions, so the wireframe
    // computed at the end of loading already sees the loaded style.
    SerializeStyleElement(ar, StyleGroupName());
    return SerializeOutlineElements(ar);
}

bool COutlines::SerializeOutlineElements(CXArchive& ar)
{
    SerializePointElements(ar);
    SerializeTrailingElements(ar);
    return true;
}

void COutlines::SerializePointElements(CXArchive& ar)
{
    std::string text;
    if (ar.IsStoring()) {
        // An empty path text and a zero closed flag are left out of the archive.
        PathText(true, m_mainPoints, text, false);
        if (!text.empty())
            ar.Value("MainPointList", text);
        if (m_bClosed)
            ar.Value("Closed", m_bClosed);
        if (m_nDigitizingState == 0)
            TakeCurveFormForArchive();
        SerializeShadow(ar);
        return;
    }
    // Present points and their handle objects are removed only when a non-empty path was found;
    // otherwise the object keeps the ones it has.
    if (ar.Value("MainPointList", text) && !text.empty()) {
        m_mainPoints.clear();
        DeletePointObjects();
        PathText(false, m_mainPoints, text, false);
    }
    ar.Value("Closed", m_bClosed);
    if (m_nDigitizingState == 0)
        TakeCurveFormForArchive();
    SerializeShadow(ar);
}

void COutlines::SerializeTrailingElements(CXArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_nGroupNumber >= 0)
            ar.Value("GroupNum", m_nGroupNumber);
        if (m_nEditingStitches) {
            ar.Value("EditingStitches", m_nEditingStitches);
            std::string stitches;
            StitchListText(true, m_stitches, stitches);
            ar.Value("StitchList", stitches);
        }
        return;
    }
    ar.Value("GroupNum", m_nGroupNumber);
    ar.Value("EditingStitches", m_nEditingStitches);
    std::string stitches;
    // The editing mode has to be read first, since the stitch list is looked for only when the
    // mode is not 0.
    if (m_nEditingStitches && ar.Value("StitchList", stitches))
        StitchListText(false, m_stitches, stitches);
    // Callers that set this option must compute outline and stitches themselves. Otherwise the
    // outline is rebuilt here, and the colour count is set up only for objects without hand-edited
    // stitches.
    if (!ar.HasOption(kLeaveOutlineToCaller)) {
        CalcWireframeAt({}, 4);
        if (m_nEditingStitches == 0)
            InitColorCount();
    }
    BindStitchParam();
}

int COutlines::SerializeDirectionPoints(CXArchive& ar, const std::string& element)
{
    if (ar.IsStoring()) {
        if (!m_bHasDirectionPoints || !ar.ObjectBegin(element))
            return 0;
        for (DirectionPoints& point : m_directionPoints) {
            ar.ObjectBegin("DirectionPoint");
            ar.Value("Seg1", point.first.segment);
            ar.Value("Frac1", point.first.fraction);
            ar.Value("OutlineIndex1", point.first.outline);
            ar.Value("Seg2", point.second.segment);
            ar.Value("Frac2", point.second.fraction);
            ar.Value("OutlineIndex2", point.second.outline);
            ar.Value("Type", point.type);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
        return 0;
    }
    if (!ar.ObjectBegin(element))
        return 0;
    // Finding the element is enough to set the flag, even if it holds no complete point, and the
    // former points are dropped.
    m_bHasDirectionPoints = 1;
    m_directionPoints.clear();
    while (ar.ObjectBegin("DirectionPoint")) {
        DirectionPoints point;
        // The single & makes each of the four reads run even after one has failed, which && would
        // not. A point missing one of the four is discarded, while outline indexes and type may be
        // absent.
        const bool complete = ar.Value("Seg1", point.first.segment) & ar.Value("Frac1", point.first.fraction)
            & ar.Value("Seg2", point.second.segment) & ar.Value("Frac2", point.second.fraction);
        ar.Value("OutlineIndex1", point.first.outline);
        ar.Value("OutlineIndex2", point.second.outline);
        ar.Value("Type", point.type);
        ar.ObjectEnd();
        if (complete)
            m_directionPoints.push_back(point);
    }
    ar.ObjectEnd();
    return 0;
}

void COutlines::SerializeStitches(CArchive& ar, std::uint32_t schema)
{
    // The order of main, tie-in and tie-off stitches is part of the stored layout and serves both
    // directions. The schema passed in is the one restored after each stitch.
    for (StitchArray* stitches : {&m_stitches, &m_tieInStitches, &m_tieOffStitches})
        ExchangeStitchArray(ar, *stitches, schema);
}

} // namespace corvantia
