#include "objects/fills/FillArchive.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

namespace {

using FillArchive::Exchange;
using FillArchive::ExchangeObjects;
using FillArchive::ExchangePoint;

/// The first layout that stores the sequin object, splice lines and the rest of the group's own state; the two
/// before it carry a copy of the project defaults and a list of points in their place, and the second of them
/// the stitch settings beside the object's own record.
constexpr std::uint32_t kOldestSchema = 1;
constexpr std::uint32_t kStitchSettingsSchema = 2;
constexpr std::uint32_t kOwnStateSchema = 3;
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

/// Reads the copy of the project defaults and the list of points that the older layouts keep after the exit
/// point. Neither is used; the points stay owned by `kept` until the whole group is read, since later parts of
/// the archive may refer to them.
void SkipOlderLayoutParts(CArchive& ar, std::uint32_t schema, std::vector<std::unique_ptr<CObject>>& kept)
{
    std::uint32_t defaultsSchema = 0;
    Exchange(ar, defaultsSchema);
    ar.SetObjectSchema(defaultsSchema);
    CPrjDefaults defaults;
    defaults.Serialize(ar);
    ar.SetObjectSchema(schema);
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i)
        if (CObject* point = ar.ReadOwnedObject(&DigitizePoint::classRecord))
            kept.emplace_back(point);
}

} // namespace

void COutlineGroup::ReadOlderStitchSettings(CArchive& ar)
{
    CStyleDefaults& style = Style();
    ar.ReadValue<std::int32_t>();
    ar >> style.FabricStyleName;
    CSGStitchParams& params = style.Params;
    params.ParamsHeader = ar.ReadValue<std::int32_t>();
    params.StitchLine.Serialize(ar);
    params.MainFill.Serialize(ar);
    params.PrimaryUnderlay.Serialize(ar);
    params.SecondaryUnderlay.Serialize(ar);
    params.PullCompensation.Serialize(ar);
    params.StitchFilter.Serialize(ar);
    style.GetTieParams()->Serialize(ar);
    style.GetViewParams()->Serialize(ar);
}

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
    if (ar.IsLoading() && (schema < kOldestSchema || schema > CurrentSchema))
        throw CArchiveException(CArchiveException::badSchema, "outline group: unknown or unsupported layout");

    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(CDesign::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    CDesign::Serialize(ar);
    ar.SetObjectSchema(schema);

    const bool ownState = schema >= kOwnStateSchema;
    if (schema == kStitchSettingsSchema)
        ReadOlderStitchSettings(ar);
    // The sequin object travels with the object's own records; the place kept for it here stays empty.
    if (ar.IsStoring())
        ar.WriteObject(nullptr);
    else if (ownState)
        ar.SkipObject(nullptr);
    ExchangeObjects(ar, m_auxList);
    ExchangePoint(ar, m_entryPoint, schema);
    ExchangePoint(ar, m_exitPoint, schema);
    std::vector<std::unique_ptr<CObject>> olderParts;
    if (ownState) {
        ExchangeObjects(ar, m_SpliceLines);
        if (ar.IsStoring())
            ar.WriteCount(0);
        else
            SkipPointArrays(ar);
    } else {
        SkipOlderLayoutParts(ar, schema, olderParts);
    }
    if (ownState)
        SerializeDecorationList(ar, m_DecorativeObjects);
    SerializePointPairs(ar);
    std::int32_t fillRule = m_nFillRule;
    Exchange(ar, fillRule); // read and not applied: the group keeps the rule of its construction
    if (ar.IsLoading())
        NoteStoredPatternFrame();
    if (!ownState) {
        if (m_nEditingStitches != 0 && m_pSequin)
            UpdateSequinOutput();
        ValidateStitchType();
        return;
    }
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
