#include "objects/core/DecorativeOutput.h"
#include "objects/fills/FillArchive.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/Archive.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <optional>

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
void WritePointArray(CArchive& ar, const DigitizePtArray& points)
{
    ar.WriteCount(points.size());
    for (const DigitizePt& point : points)
        const_cast<DigitizePt&>(point).Serialize(ar);
}

/// The points of an array carry no class record of their own: they are read in their current layout.
DigitizePtArray ReadPointArray(CArchive& ar)
{
    const std::uint32_t schema = ar.GetObjectSchema();
    ar.SetObjectSchema(DigitizePt::CurrentSchema);
    DigitizePtArray points(ar.ReadCount());
    for (DigitizePt& point : points)
        point.Serialize(ar);
    ar.SetObjectSchema(schema);
    return points;
}

/// An insertion record's first array: the neighbour before, the inserted point and the neighbour after.
constexpr std::size_t kInsertionPoints = 3;
/// Its second array: the facing handles of the two neighbours as they were, a handle that was not there given
/// by its neighbour's own point.
constexpr std::size_t kInsertionHandles = 2;

/// The main point of `points` at the position, with its neighbours (the list taken as closed) at theirs.
std::optional<std::size_t> InsertedAt(const DigitizePointList& points, const DigitizePtArray& around)
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; n >= kInsertionPoints && i < n; ++i) {
        const DigitizePoint* previous = points[(i + n - 1) % n];
        const DigitizePoint* next = points[(i + 1) % n];
        if (points[i]->GetPoint() == around[1].GetPoint() && previous->GetPoint() == around[0].GetPoint()
            && next->GetPoint() == around[2].GetPoint())
            return i;
    }
    return std::nullopt;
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

void COutlineGroup::SerializeInsertionRecords(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A record is written while its points are all still in the outline it was made for; the pointers are
        // only compared until then.
        const auto live = [this](const UndoInsertPoint& r) {
            const bool hosted = std::any_of(
                m_children.begin(), m_children.end(), [&r](const auto& child) { return child.get() == r.host; });
            if (!hosted)
                return false;
            const DigitizePointList& points = r.host->MainPoints();
            return points.Contains(r.point) && points.Contains(r.previous) && points.Contains(r.next);
        };
        ar.WriteCount(
            static_cast<std::size_t>(std::count_if(m_UndoInsertPoints.begin(), m_UndoInsertPoints.end(), live)));
        for (const UndoInsertPoint& record : m_UndoInsertPoints) {
            if (!live(record))
                continue;
            const auto handle = [](const std::unique_ptr<DigitizePoint>& h, const DigitizePoint* neighbour) {
                return h ? DigitizePt(*h) : DigitizePt(*neighbour);
            };
            WritePointArray(ar, {handle(record.previousOut, record.previous), handle(record.nextIn, record.next)});
            WritePointArray(ar, {DigitizePt(*record.previous), DigitizePt(*record.point), DigitizePt(*record.next)});
        }
        return;
    }
    // The records come back for the points they still describe: an inserted point between the neighbours it was
    // inserted between, in whichever fill outline holds it.
    m_UndoInsertPoints.clear();
    const std::size_t records = ar.ReadCount();
    for (std::size_t r = 0; r < records; ++r) {
        const DigitizePtArray handles = ReadPointArray(ar);
        const DigitizePtArray around = ReadPointArray(ar);
        if (handles.size() != kInsertionHandles || around.size() != kInsertionPoints)
            continue;
        for (const auto& child : m_children) {
            DigitizePointList& points = child->MainPoints();
            const std::optional<std::size_t> at = InsertedAt(points, around);
            if (!at)
                continue;
            const std::size_t n = points.size();
            UndoInsertPoint record;
            record.host = child.get();
            record.point = points[*at];
            record.previous = points[(*at + n - 1) % n];
            record.next = points[(*at + 1) % n];
            const auto kept = [](const DigitizePt& h) {
                return IsHandleKind(h.GetType())
                    ? std::make_unique<DigitizePoint>(h.GetPoint(), static_cast<short>(h.GetType()))
                    : nullptr;
            };
            record.previousOut = kept(handles[0]);
            record.nextIn = kept(handles[1]);
            m_UndoInsertPoints.push_back(std::move(record));
            break;
        }
    }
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
        SerializeInsertionRecords(ar);
    } else {
        SkipOlderLayoutParts(ar, schema, olderParts);
    }
    if (ownState)
        SerializeDecorationList(ar, m_DecorativeObjects, HeldPatternLists(*this));
    SerializePointPairs(ar);
    std::int32_t fillRule = m_nFillRule;
    Exchange(ar, fillRule); // read and not applied: the group keeps the rule of its construction
    if (ar.IsLoading()) {
        // The pattern's measures are not stored with its copies: the library's pattern is taken and measured again
        // when the group is next sewn.
        if (Style().HasFillDecorativeParams())
            Style().GetFillDecorativeParams()->m_strPattern1.clear();
        NoteStoredPatternFrame();
    }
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
