/*
 * Reads and writes the older lettering form of decorative and sequin runs, in class archives and,
 * wrapped as one binary value, in keyed archives. The lettering part goes first under its own
 * schema number, then the object's own part, whose content depends on the schema. Both directions
 * share the same code, so the order of the exchanges is the stored layout. After a read the sequin
 * object, wireframe and stitches are brought up to date from what was read.
 */
#include "archive/XArchive.h"
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/decorative/MotifPattern.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/OlderRunForm.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/RuntimeClass.h"
#include "styles/DecorativeParams.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kOldestSchema = 1;
/// Schema 2 keeps the whole decorative record, schema 3 also the entry, the exit and the lead-in and lead-out.
constexpr std::uint32_t kRecordSince = 2;
constexpr std::uint32_t kRunsSince = 3;
constexpr const char* kRecordElement = "Record";

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// The older form of a decorative or sequin run that a save for the older version writes in its place.
std::unique_ptr<COutlines> MakeOlderRun(COutlines& run, const CArchive& ar)
{
    // A null result here, or when the run cannot be taken over below, means there is no older form
    // to write.
    if (ar.StoreSchemaOf(CDecorativeWalk::classRecord) == UnsavableSchema)
        return nullptr;
    auto older = std::make_unique<CDecorativeWalk>();
    if (!older->InitFromRun(run))
        return nullptr;
    return older;
}

} // namespace

const CRuntimeClass CDecorativeWalk::classRecord{"CDecorativeWalk", VersionableSchema | CurrentSchema,
    &CreateInstance<CDecorativeWalk>, &CLettering::classRecord, DownLevelSchemas};

const CRuntimeClass* CDecorativeWalk::GetRuntimeClass() const
{
    return &classRecord;
}

void CDecorativeWalk::Serialize(CArchive& ar)
{
    // When storing, the schema follows the version being saved for; when loading, it is the one
    // the object was stored with.
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema < kOldestSchema || schema > CurrentSchema)
        throw CArchiveException(ar.IsLoading() ? CArchiveException::badSchema : CArchiveException::badIndex,
            "decorative run: unknown stored layout");
    // The lettering part, preceded by the lettering's own schema.
    std::uint32_t letteringSchema = ar.IsStoring() ? ar.StoreSchemaOf(CLettering::classRecord) : 0;
    Exchange(ar, letteringSchema);
    ar.SetObjectSchema(letteringSchema);
    m_reading = ar.IsLoading();
    try {
        CLettering::Serialize(ar);
    } catch (...) {
        m_reading = false;
        throw;
    }
    m_reading = false;
    m_stitchParam.m_nObjectType = ObjectTypeCode::kDecorativeWalk;
    // The archive still holds the lettering's schema here, so the object's own has to be put back
    // before its part is exchanged.
    ar.SetObjectSchema(schema);
    SerializeOwnPart(ar, schema);
    if (ar.IsLoading())
        FinishReading();
}

// Schema 1 holds just the pattern width, schema 2 just the record. Schema 3 holds entry, exit,
// record, lead-in, lead-out and the direction flag, in that order.
void CDecorativeWalk::SerializeOwnPart(CArchive& ar, std::uint32_t schema)
{
    if (schema >= kRunsSince) {
        ExchangePoint(ar, m_entryPoint, schema);
        ExchangePoint(ar, m_exitPoint, schema);
    }
    if (schema < kRecordSince) {
        // A record that the lettering part did not bring is made for the pattern width.
        if (!m_pDecorativeParams)
            m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        Exchange(ar, m_pDecorativeParams->m_dDeco6);
        return;
    }
    if (ar.IsStoring())
        ar.WriteObject(m_pDecorativeParams.get());
    else
        ReadRecordReference(ar);
    if (schema < kRunsSince)
        return;
    ExchangeRuns(ar);
    Exchange(ar, m_stitchedReverse);
}

void CDecorativeWalk::ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema)
{
    std::uint32_t pointSchema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePoint::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, pointSchema);
    // A stored schema of 0 means that no point data follows, and the point keeps the value it had.
    if (pointSchema != 0) {
        ar.SetObjectSchema(pointSchema);
        point.Serialize(ar);
    }
    ar.SetObjectSchema(schema);
}

// The record is taken over if it is first met here. Otherwise the reference must be to the record
// this object already owns, and a null reference drops that record.
void CDecorativeWalk::ReadRecordReference(CArchive& ar)
{
    // The base part keeps the record too; here it is then a reference to that one.
    std::unique_ptr<CObject> kept;
    CObject* read = ar.ReadReferencedObject(&CDecorativeParams::classRecord, kept);
    if (kept) {
        m_pDecorativeParams.reset(static_cast<CDecorativeParams*>(kept.release()));
        return;
    }
    if (read && read != m_pDecorativeParams.get())
        throw CArchiveException(CArchiveException::badClass, "decorative run: the record of another object");
    if (!read)
        m_pDecorativeParams.reset();
}

void CDecorativeWalk::ExchangeRuns(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_leadIn.get());
        ar.WriteObject(m_leadOut.get());
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    // Both runs stay in local owners until both reads succeed, so an exception from the second
    // neither leaks the first nor changes the members. The schema is put back after each nested
    // object.
    std::unique_ptr<CObject> leadIn(ar.ReadOwnedObject(&CManual::classRecord));
    ar.SetObjectSchema(schema);
    std::unique_ptr<CObject> leadOut(ar.ReadOwnedObject(&COutlines::classRecord));
    ar.SetObjectSchema(schema);
    m_leadIn.reset(static_cast<CManual*>(leadIn.release()));
    m_leadOut.reset(static_cast<COutlines*>(leadOut.release()));
}

void CDecorativeWalk::FinishReading()
{
    if (m_pDecorativeParams)
        NameCarriedPatterns(*m_pDecorativeParams);
    if (!m_pSequin && m_pDecorativeParams && m_pDecorativeParams->IsSequin())
        CreateSequinObject(MotifPattern::Objects(m_pDecorativeParams->m_pattern),
            MotifPattern::Objects(m_pDecorativeParams->m_sequinPattern), 0);
    CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    // With an archive context the stitches are not generated anew; just the sequin output is
    // refreshed.
    if (HasArchiveContext())
        UpdateSequinOutput();
    else
        GenerateStitches(0);
    m_laidOut = 1;
}

bool CDecorativeWalk::Serialize(CXArchive& ar)
{
    std::vector<std::uint8_t> bytes;
    if (ar.IsStoring()) {
        CMemFile file;
        {
            // The inner scope ends the archive before the file's bytes are detached.
            CArchive store(&file, CArchive::store);
            store.SetObjectSchema(CurrentSchema);
            Serialize(store);
            store.Flush();
        }
        bytes = file.Detach();
        return ar.ValueBin(kRecordElement, bytes);
    }
    if (!ar.ValueBin(kRecordElement, bytes))
        return false;
    CMemFile file(bytes);
    CArchive load(&file, CArchive::load);
    // The bytes carry no schema number for this object, so reading takes them as the current
    // layout, 3.
    load.SetObjectSchema(CurrentSchema);
    Serialize(load);
    return true;
}

void RegisterDecorativeWalkClass()
{
    RegisterRuntimeClass(CDecorativeWalk::classRecord);
    SetOlderRunMaker(&MakeOlderRun);
}

} // namespace corvantia
