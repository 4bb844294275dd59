/*
 * Stores and loads the decorative record in a class archive. Serialize settles the schema first
 * and then runs one sequence of exchange calls for both directions, so the order of those calls is
 * itself the stored format. Records of schema 2 with a lower layout revision have their fields in
 * another order and take a load-only path.
 */
#include "styles/DecorativeParams.h"
#include "styles/EmbeddedRecord.h"
#include "styles/PatternObject.h"
#include "styles/TieParams.h"

#include <array>

namespace corvantia {

namespace {

/// The record is part of the newest older format only.
constexpr std::array<std::uint16_t, 7> kDecorativeDownRev{
    UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, 1};
constexpr std::uint32_t kOldestSchema = 1;
/// A stored object takes at least its two-byte tag.
constexpr std::size_t kLeastObjectBytes = 2;

CObject* CreateDecorativeParams()
{
    return new CDecorativeParams();
}

void SerializeId(CArchive& ar, std::unique_ptr<CCustomID>& id)
{
    if (ar.IsStoring())
        ar.WriteObject(id.get());
    else
        id.reset(ar.ReadOwnedObjectOf<CCustomID>());
}

void SerializeIds(CArchive& ar, CDecorativeParams& record)
{
    SerializeId(ar, record.m_pPatternId1);
    SerializeId(ar, record.m_pPatternId2);
    SerializeId(ar, record.m_pPatternId3);
}

/// A list of pattern objects: its count, then each object. Every object read must be one of a pattern.
void SerializeObjects(CArchive& ar, CDecorativeParams::PatternObjects& objects)
{
    if (ar.IsStoring()) {
        ar.WriteCount(objects.size());
        for (const auto& object : objects)
            ar.WriteObject(object.get());
        return;
    }
    const std::size_t count = ar.ReadCount(kLeastObjectBytes);
    // Objects are gathered in a local list and moved over at the end, so an exception part-way
    // leaves the caller's list as it was.
    CDecorativeParams::PatternObjects read;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(&CObject::classRecord));
        // A null object passes this check and keeps its place, so code that walks a list has to
        // allow for empty entries. An object of the wrong kind is freed by its unique_ptr when the
        // exception leaves the loop.
        if (object && !dynamic_cast<IPatternObject*>(object.get()))
            throw CArchiveException(CArchiveException::badClass, "decorative parameters: not a pattern object");
        read.push_back(std::move(object));
    }
    objects = std::move(read);
}

} // namespace

const CRuntimeClass CDecorativeParams::classRecord{"CDecorativeParams",
    VersionableSchema | CDecorativeParams::CurrentSchema, &CreateDecorativeParams, &CObject::classRecord,
    kDecorativeDownRev};

void CDecorativeParams::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsLoading() ? ar.GetObjectSchema() : ar.StoreSchemaOf(classRecord);
    if (schema < kOldestSchema || schema > CurrentSchema)
        throw CArchiveException(ar.IsLoading() ? CArchiveException::badSchema : CArchiveException::badIndex,
            "decorative parameters: unknown stored layout");
    if (ar.IsLoading() && schema == CurrentSchema && ar.GetLayoutRevision() < CArchive::kDecorativeRecordRevision) {
        LoadEarlierLayout(ar);
        return;
    }
    // An older layout's pattern objects are written and read in that layout by the archive's version. Before the
    // records held the copies of their patterns, the decorations laid from them stored the copies alone.
    PatternObjects heldElsewhere;
    // When storing for a lower revision, an empty list goes out in place of each real one. Its
    // count is still written, so the fields that follow keep their place in the sequence.
    const bool listsStored = ar.IsLoading() || ar.GetLayoutRevision() >= CArchive::kDecorativePatternListsRevision;
    SerializeObjects(ar, listsStored ? m_pattern : heldElsewhere);
    SerializeObjects(ar, listsStored ? m_sequinPattern : heldElsewhere);
    SerializeIds(ar, *this);
    ExchangeFields(ar, m_nAutoAdjust, m_nScalePercent, m_dTargetY, m_dTargetX, m_nSequinColor, m_strDeco, m_dDeco7,
        m_dDeco6, m_nKind, m_nFeedDirection, m_nSequinCompensation, m_nDeco11);
    // Schema 1 ends here and holds no names, so loading takes them from the identifiers: without a
    // third identifier, m_strDecorativePattern becomes empty. The fields exchanged below keep the
    // values they had before the load.
    if (schema < CurrentSchema) {
        if (ar.IsLoading()) {
            m_strDecorativePattern = m_pPatternId3 ? m_pPatternId3->m_strName : std::string();
            m_strSequinPattern = m_pPatternId2 ? m_pPatternId2->m_strName : std::string();
            m_strSequinShape = m_pPatternId1 ? m_pPatternId1->m_strName : std::string();
        }
        return;
    }
    ExchangeFields(ar, m_strDecorativePattern, m_strSequinPattern, m_strSequinShape, m_nDeco12, m_dHeightPercent,
        m_nDeco1, m_strPattern2, m_strPattern1, m_dSpacingX, m_dSpacingY, m_dPatternLength, m_dPatternHeight, m_dAngle);
    SerializeObjects(ar, listsStored ? m_objects : heldElsewhere);
    ExchangeField(ar, m_nSubType);
}

void CDecorativeParams::LoadEarlierLayout(CArchive& ar)
{
    // The identifiers come third, second, first here, the reverse of SerializeIds. No pattern
    // lists are read, so the three lists stay as they were.
    SerializeId(ar, m_pPatternId3);
    SerializeId(ar, m_pPatternId2);
    SerializeId(ar, m_pPatternId1);
    // Takes up a stored value that has no field in the record; without it, everything after it
    // would be read from the wrong place.
    int sequinSwitch = 0;
    ExchangeFields(ar, m_nAutoAdjust, m_nSequinColor, m_nSubType, m_nFeedDirection, m_nSequinCompensation, m_nKind,
        sequinSwitch, m_nDeco1, m_nScalePercent);
    ExchangeFields(ar, m_strDecorativePattern, m_strSequinPattern, m_strSequinShape);
    ExchangeFields(ar, m_dTargetY, m_dTargetX, m_dHeightPercent, m_dDeco6);
}

} // namespace corvantia
