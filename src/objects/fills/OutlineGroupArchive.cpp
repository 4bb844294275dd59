#include "objects/fills/FillArchive.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

using FillArchive::Exchange;
using FillArchive::ExchangeObjects;
using FillArchive::ExchangePoint;

/// The oldest stored layout this build reads: the two older ones carry a copy of the project defaults.
constexpr std::uint32_t kOldestReadSchema = 3;
constexpr std::size_t kDirectionRecordBytes = 32;
constexpr int kAfterEditMode = 10;

/// Reads and drops a list that the group does not keep: its records are parts of layouts not built here.
void SkipPointArrays(CArchive& ar)
{
    const std::size_t records = ar.ReadCount();
    for (std::size_t r = 0; r < records; ++r)
        for (int array = 0; array < 2; ++array) {
            const std::size_t count = ar.ReadCount();
            for (std::size_t i = 0; i < count; ++i) {
                DigitizePt point;
                point.Serialize(ar);
            }
        }
}

} // namespace

void COutlineGroup::SerializeDirectionRecords(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_directionPoints.size());
        for (const DirectionPoints& record : m_directionPoints)
            for (const DirectionPoints::Position* end : {&record.first, &record.second})
                ar << static_cast<std::int32_t>(end->segment) << static_cast<std::int32_t>(end->outline)
                   << end->fraction;
        return;
    }
    m_directionPoints.assign(ar.ReadCount(kDirectionRecordBytes), DirectionPoints{});
    for (DirectionPoints& record : m_directionPoints)
        for (DirectionPoints::Position* end : {&record.first, &record.second}) {
            std::int32_t segment = 0;
            std::int32_t outline = 0;
            ar >> segment >> outline >> end->fraction;
            end->segment = segment;
            end->outline = outline;
        }
    m_bHasDirectionPoints = m_directionPoints.empty() ? 0 : 1;
}

void COutlineGroup::SerializePointPairs(CArchive& ar)
{
    if (ar.IsStoring()) {
        PrunePointPairs();
        ar.WriteCount(m_PointPairs.size());
        for (const DigitizePoint* point : m_PointPairs)
            ar.WriteObject(point);
        return;
    }
    // The points were stored with the outlines that own them, so each comes back as a reference to one of them.
    // A point met here first belongs to no outline: it is let go, and its pair with it.
    m_PointPairs.clear();
    const std::size_t count = ar.ReadCount();
    std::vector<std::unique_ptr<CObject>> strays;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> keeper;
        CObject* point = ar.ReadReferencedObject(&DigitizePoint::classRecord, keeper);
        m_PointPairs.push_back(static_cast<DigitizePoint*>(point));
        if (keeper)
            strays.push_back(std::move(keeper));
    }
    PrunePointPairs();
}

void COutlineGroup::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (ar.IsStoring() && schema != CurrentSchema)
        throw CArchiveException(CArchiveException::badIndex, "outline group: layout cannot be written");
    if (ar.IsLoading() && (schema < kOldestReadSchema || schema > CurrentSchema))
        throw CArchiveException(CArchiveException::badSchema, "outline group: unknown or unsupported layout");

    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(CDesign::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    CDesign::Serialize(ar);
    ar.SetObjectSchema(schema);

    // No sequin object is kept by this build; a stored one is read and let go.
    if (ar.IsStoring())
        ar.WriteObject(nullptr);
    else
        ar.SkipObject(nullptr);
    ExchangeObjects(ar, m_auxList);
    ExchangePoint(ar, m_entryPoint, schema);
    ExchangePoint(ar, m_exitPoint, schema);
    ExchangeObjects(ar, m_SpliceLines);
    if (ar.IsStoring())
        ar.WriteCount(0);
    else
        SkipPointArrays(ar);
    SerializeDecorationList(ar, m_DecorativeObjects);
    SerializePointPairs(ar);
    std::int32_t fillRule = m_nFillRule;
    Exchange(ar, fillRule); // read and not applied: the group keeps the rule of its construction
    Exchange(ar, m_InVectorList);
    Exchange(ar, m_nVectWizardState);
    SerializeDirectionRecords(ar);
    Exchange(ar, m_CurrInputting);
    Exchange(ar, m_nEditingStitches);
    if (m_nEditingStitches != 0)
        SerializeStitches(ar, schema);
    if (ar.IsStoring())
        return;
    if (m_nEditingStitches == kAfterEditMode)
        m_nEditingStitches = kKeepStitchesInPlace;
    CalcWireframeAt({}, 4);
    if (m_nEditingStitches == 0 || m_nEditingStitches == kKeepStitchesInPlace)
        InitColorCount();
    if (m_nEditingStitches != 0 && m_pSequin)
        UpdateSequinOutput();
    ValidateStitchType();
}

} // namespace corvantia
