/*
 * Saves and loads a column in two forms: a binary archive with numbered layouts and a keyed
 * archive where values sit under names. The same functions serve both directions, so the order of
 * the exchanges is itself the binary layout. There the base part goes first, then the style block,
 * direction lines, direction records, decorations and plain values, with the layout number
 * deciding which of these take part. AfterOlderLoad then turns what older layouts held into the
 * present members. Both forms finish by marking the cached bounds as out of date.
 */
#include "archive/XArchive.h"
#include "fillengine/params/CustDensParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnKeyedExtras.h"
#include "objects/columns/ColumnRails.h"
#include "objects/core/KeyedColors.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "styles/DecorativeParams.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr std::uint32_t kOldestSchema = 1;
// This number and kWholePointSchema are compared for equality, so their data exists in that one
// layout alone. The names ending in Since open a range that runs on to the current layout.
constexpr std::uint32_t kStyleBlockSchema = 6;
constexpr std::uint32_t kWholePointSchema = 2;
constexpr std::uint32_t kPointObjectsSince = 3;
constexpr std::uint32_t kDirectionRecordsSince = 4;
constexpr std::uint32_t kDirectionLinesSince = 5;
constexpr std::uint32_t kDecorationsSince = 7;
/// Mean end width assumed for a column whose first rail is empty.
constexpr double kEmptyRailWidth = 40.0;

// The type of value fixes what passes through the archive, so changing a member's type changes the
// layout.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

void ExchangeKeyedPosition(CXArchive& ar, std::string_view key, DigitizePoint& point)
{
    if (!ar.ObjectBegin(key))
        return;
    // Both start from the current position, which is what gets written when storing; only a load
    // copies them back into the point.
    double x = point.GetX();
    double y = point.GetY();
    ar.Value("X", x);
    ar.Value("Y", y);
    ar.ObjectEnd();
    if (ar.IsLoading())
        point.SetPoint(CPoint2D(x, y));
}

std::uint32_t CColumn::GetArchiveSchema(CArchive& ar) const
{
    // The flag bit is masked off when storing, so the number can be compared directly with the
    // layout constants.
    return ar.IsStoring() ? ar.StoreSchemaOf(CColumn::classRecord) & ~VersionableSchema : ar.GetObjectSchema();
}

std::uint32_t CColumn::SerializeBase(CArchive& ar)
{
    const std::uint32_t schema = GetArchiveSchema(ar);
    if (schema == UnsavableSchema)
        return schema;
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    // COutlines::Serialize reads its own layout number from the archive, so the base's number is
    // set for the call and the column's put back after it. Without the second switch, later steps
    // would run under the base's number.
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    return schema;
}

// Folds the X and Y pull compensation and their offsets into the one percentage that
// AfterOlderLoad spreads back over both axes. Compensations of 100 and 110, offsets of 4 and 4 and
// end widths of 30 and 50 give 105 + 4 / 40 * 100 = 115.
void CColumn::UpdateLegacyPullComp()
{
    CStitchParam& p = m_stitchParam;
    double single = (p.m_dXPullComp + p.m_dYPullComp) / 2.0;
    if (p.m_dXPullOffset != 0.0 || p.m_dYPullOffset != 0.0) {
        double width = kEmptyRailWidth;
        // If either rail is empty the assumed width stays, since front and back need a point.
        // Otherwise the width is the mean distance between the rails at their two ends.
        if (!m_rail1Points.empty() && !m_rail2Points.empty()) {
            const CPoint2D a0 = m_rail1Points.front()->GetPoint(), b0 = m_rail2Points.front()->GetPoint();
            const CPoint2D a1 = m_rail1Points.back()->GetPoint(), b1 = m_rail2Points.back()->GetPoint();
            width = (std::hypot(a0.x - b0.x, a0.y - b0.y) + std::hypot(a1.x - b1.x, a1.y - b1.y)) / 2.0;
        }
        // Rails that meet at both ends have no width; their offsets are left out rather than
        // divided by zero.
        if (width > 0.0)
            single += (p.m_dXPullOffset + p.m_dYPullOffset) / 2.0 / width * 100.0;
    }
    p.m_dLegacyPullComp = single;
}

void CColumn::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        UpdateLegacyPullComp();
    const std::uint32_t schema = SerializeBase(ar);
    if (schema == UnsavableSchema)
        return;
    // An unknown number stops the exchange before any of the column's own blocks pass, because
    // their presence and order depend on it.
    if (schema < kOldestSchema || schema > CurrentSchema) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "column: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "column: unknown layout");
    }
    if (schema == kStyleBlockSchema)
        SerializeStyleBlock(ar);
    // Direction lines stand ahead of the direction records although they start one layout later.
    // Swapping the two blocks would make stored columns unreadable.
    if (schema >= kDirectionLinesSince) {
        std::size_t count = m_auxList.size();
        if (ar.IsStoring()) {
            ar.WriteCount(count);
            for (const auto& line : m_auxList)
                ar.WriteObject(line.get());
        } else {
            // Emptied first, so loading into a used column replaces its lines. The list owns each
            // object it reads.
            m_auxList.clear();
            count = ar.ReadCount();
            for (std::size_t i = 0; i < count; ++i)
                m_auxList.emplace_back(ar.ReadOwnedObject(nullptr));
        }
    }
    if (schema >= kDirectionRecordsSince)
        SerializeDirectionRecords(ar);
    if (schema >= kDecorationsSince) {
        if (ar.IsLoading())
            m_DecorativeObjects.clear();
        SerializeDecorations(ar);
    }
    SerializeColumnValues(ar, schema);
    // Runs after the last block is in, since the conversions combine members that different blocks
    // fill.
    if (ar.IsLoading())
        AfterOlderLoad(schema);
    m_bBoundsValid = 0;
}

// The fields carry no tags, so this sequence is the format and must match on both sides. When
// storing, GetParamsRecord runs before the first field is written.
void CColumn::SerializeStyleBlock(CArchive& ar)
{
    CStyleDefaults& style = Style();
    if (ar.IsStoring())
        GetParamsRecord(style, ObjectType(), 1, 0);
    std::int32_t written = 1;
    Exchange(ar, written);
    Exchange(ar, style.FabricStyleName);
    CSGStitchParams& params = style.Params;
    Exchange(ar, params.ParamsHeader);
    params.StitchLine.Serialize(ar);
    params.MainFill.Serialize(ar);
    params.PrimaryUnderlay.Serialize(ar);
    params.SecondaryUnderlay.Serialize(ar);
    params.PullCompensation.Serialize(ar);
    params.StitchFilter.Serialize(ar);
    style.GetTieParams()->Serialize(ar);
    style.GetViewParams()->Serialize(ar);
}

// The tests overlap on purpose: a layout 3 column goes through all three steps, layout 4 skips the
// pull compensation, layouts 5 and 6 only convert decorations, and 7 onward changes nothing. The
// density step also needs m_pEffects.
void CColumn::AfterOlderLoad(std::uint32_t schema)
{
    CStitchParam& p = m_stitchParam;
    if (schema < kDirectionRecordsSince) {
        p.m_dXPullComp = p.m_dLegacyPullComp;
        p.m_dYPullComp = p.m_dLegacyPullComp;
    }
    if (schema <= kDirectionRecordsSince && m_pEffects)
        RebuildCustomDensityCurve();
    if (schema < kDecorationsSince)
        ConvertOlderDecorations();
}

// Needs m_pEffects, which the caller tests. The curve record is created if absent and initialized
// before WriteCurveInto fills it.
void CColumn::RebuildCustomDensityCurve()
{
    // Older layouts kept only the profile's control points; the style's curve is made from them again.
    CStyleDefaults& style = Style();
    GetParamsRecord(style, ObjectTypeCode::kColumnMatched, 1, 0);
    CStyleEffectsParams& effects = *style.GetEffectsParams();
    if (!effects.CustDens)
        effects.CustDens = std::make_unique<CSGCustDensParams>();
    effects.CustDens->VerifyInitialized();
    m_pEffects->WriteCurveInto(*effects.CustDens);
}

void CColumn::ConvertOlderDecorations()
{
    // The sequin gets its own copy of the column's record here, before OlderDecorationSize can
    // overwrite m_dDeco6 in the column's.
    if (m_pSequin) {
        if (!m_pSequin->m_pDecorativeParams)
            m_pSequin->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
        if (m_pDecorativeParams)
            *m_pSequin->m_pDecorativeParams = *m_pDecorativeParams;
    }
    if (!m_pRootFillOutline || m_pRootFillOutline->m_EmbeddedObjects.empty())
        return;
    // Older layouts kept hand-placed decorations as objects in the handles' list: manual stitches become a
    // decoration sewn along their own points, a run of motifs becomes copies of the column's pattern placed as
    // its motifs were.
    for (const auto& object : m_pRootFillOutline->m_EmbeddedObjects) {
        if (object->ObjectType() == ObjectTypeCode::kManual) {
            auto decoration = std::make_unique<CDecorativeObjects>();
            decoration->m_type = CDecorativeObjects::kNoDecorations;
            for (const DigitizePoint* point : object->m_mainPoints)
                decoration->m_path.emplace_back(*point);
            m_DecorativeObjects.push_back(std::move(decoration));
        } else if (object->ObjectType() == ObjectTypeCode::kDecorativeWalk) {
            if (std::unique_ptr<CDecorativeObjects> decoration = OlderMotifRun(*object))
                m_DecorativeObjects.push_back(std::move(decoration));
        }
    }
    // Emptied only after the loop, which still reads the objects. An object of another type, or a
    // run that OlderMotifRun cannot convert, leaves no decoration behind.
    m_pRootFillOutline->m_EmbeddedObjects.clear();
}

// Takes the scale percentage of m_dDeco6, then the m_dTargetX percentage of that if there is no
// sequin pattern. For a record that is not a sequin, scale 50, m_dDeco6 80 and m_dTargetX 50 give
// 40 with a pattern and 20 without. With no record the size is 1.
double CColumn::OlderDecorationSize()
{
    constexpr double kPercent = 100.0;
    constexpr double kSequinBaseLength = 50.0;
    if (!m_pDecorativeParams)
        return 1.0;
    CDecorativeParams& record = *m_pDecorativeParams;
    // This writes to the column's own record, so m_dDeco6 stays at 50 after the call.
    if (record.IsSequin())
        record.m_dDeco6 = kSequinBaseLength;
    const double size = record.m_nScalePercent / kPercent * record.m_dDeco6;
    // Sequin shapes keep their own size; other motifs are also scaled across.
    return record.m_sequinPattern.empty() ? size * record.m_dTargetX / kPercent : size;
}

std::unique_ptr<CDecorativeObjects> CColumn::OlderMotifRun(COutlines& motifs)
{
    // The run the older object stands for carries one copy per motif, placed as the motif was, along its path.
    std::unique_ptr<COutlines> converted = motifs.ConvertLegacy(nullptr, 0);
    // The cast also yields null for a null pointer, so one test covers a conversion that gave
    // nothing and one that gave something other than a walk.
    auto* run = dynamic_cast<CWalk*>(converted.get());
    if (!run)
        return nullptr;
    auto decoration = std::make_unique<CDecorativeObjects>();
    decoration->m_space = OlderDecorationSize();
    // Path and copies are moved out, as the converted run is destroyed on return.
    decoration->m_path = std::move(run->m_decorations.m_path);
    decoration->m_copies = std::move(run->m_decorations.m_copies);
    return decoration;
}

void CColumn::SerializeColumnValues(CArchive& ar, std::uint32_t schema)
{
    Exchange(ar, m_nCornerFlags);
    Exchange(ar, m_fCornerAngleA);
    Exchange(ar, m_nCornerCutLength);
    Exchange(ar, m_fCornerAngleB);
    Exchange(ar, m_nCornerOffset);
    Exchange(ar, m_nCornerMaxSpan);
    // This layout holds both points as whole numbers, so a position of 12.4 comes back as 12.
    // Under layout 1 neither point is exchanged here.
    if (schema == kWholePointSchema) {
        for (DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint}) {
            std::int32_t x = RoundToInt(point->GetX());
            std::int32_t y = RoundToInt(point->GetY());
            Exchange(ar, x);
            Exchange(ar, y);
            if (ar.IsLoading())
                point->SetPoint(CPoint2D(x, y));
        }
    }
    if (schema >= kPointObjectsSince) {
        ExchangePoint(ar, m_EntryPoint, schema);
        ExchangePoint(ar, m_ExitPoint, schema);
    }
    if (schema >= kDirectionRecordsSince)
        Exchange(ar, m_bHasDirectionPoints);
}

// Puts the point's own layout number in front of it. The archive works under that number during
// the call and returns to the column's, which the caller passes as schema.
void CColumn::ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema)
{
    if (DigitizePoint::classRecord.StoreSchema(ar.GetDownRevIndex()) == UnsavableSchema && ar.IsStoring())
        return;
    std::uint32_t pointSchema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePoint::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, pointSchema);
    ar.SetObjectSchema(pointSchema);
    point.Serialize(ar);
    ar.SetObjectSchema(schema);
}

// A record takes 32 bytes: each half has a 4-byte segment, 4 bytes of zero padding and an 8-byte
// fraction. The leading 0 or 1 of a half is not stored; loading sets it from the half's place in
// the record.
void CColumn::SerializeDirectionRecords(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_directionPoints.size());
        for (const DirectionPoints& record : m_directionPoints) {
            ar << static_cast<std::int32_t>(record.first.segment) << std::int32_t{0} << record.first.fraction;
            ar << static_cast<std::int32_t>(record.second.segment) << std::int32_t{0} << record.second.fraction;
        }
        return;
    }
    constexpr std::size_t kRecordBytes = 32;
    const std::size_t count = ar.ReadCount(kRecordBytes);
    // Replaces the whole list, so a count of zero leaves it empty.
    m_directionPoints.assign(count, DirectionPoints{});
    for (DirectionPoints& record : m_directionPoints) {
        std::int32_t segment = 0, padding = 0;
        ar >> segment >> padding >> record.first.fraction;
        record.first = {0, segment, record.first.fraction};
        ar >> segment >> padding >> record.second.fraction;
        record.second = {1, segment, record.second.fraction};
    }
}

void CColumn::SerializeDecorations(CArchive& ar)
{
    SerializeDecorationList(ar, m_DecorativeObjects, HeldPatternLists(*this));
}

void CColumn::SerializeKeyedDecorations(CXArchive& ar)
{
    ExchangeKeyedDecorationList(ar, m_DecorativeObjects, *this, HeldPatternLists(*this));
}

bool CColumn::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, StyleGroupName());
    ExchangeKeyedPosition(ar, "EntryPoint", m_EntryPoint);
    ExchangeKeyedPosition(ar, "ExitPoint", m_ExitPoint);
    std::string text;
    for (auto [key, list] :
        {std::pair{"FirstPointList", &m_rail1Points}, std::pair{"SecondPointList", &m_rail2Points}}) {
        // The rails travel as path text. On load a rail is cleared only once Value reports its
        // text, so otherwise the points already there stay.
        if (ar.IsStoring()) {
            text.clear();
            PathText(true, *list, text, false);
            ar.Value(key, text);
        } else if (ar.Value(key, text)) {
            list->clear();
            PathText(false, *list, text, false);
        }
    }
    // An open column writes no Closed entry, while a load asks for it every time.
    if (ar.IsLoading() || m_bClosed)
        ar.Value("Closed", m_bClosed);
    if (m_nDigitizingState == 0)
        TakeCurveFormForArchive();
    ExchangeKeyedColors(ar, m_colorInfo, m_extraColors, false);
    ExchangeKeyedHandles(ar, m_pRootFillOutline);
    SerializeDirectionPoints(ar, "DirectionPoints");
    ExchangeKeyedLines(ar, m_auxList, m_nDigitizingState);
    ExchangeKeyedSequin(ar, m_pSequin);
    SerializeKeyedDecorations(ar);
    if (ar.IsLoading()) {
        // The keyed positions carry X and Y alone, so the point types are set again here.
        m_EntryPoint.SetType(kEntryPointType);
        m_ExitPoint.SetType(kExitPointType);
    }
    // The elements every object shares: a column keeps no main point list, so its shadow part comes next.
    SerializeShadow(ar);
    SerializeTrailingElements(ar);
    // The shown name carries the group number the file gives.
    if (ar.IsLoading() && m_nGroupNumber >= 0)
        SetNameIndex(m_nGroupNumber);
    m_bBoundsValid = 0;
    return true;
}

} // namespace corvantia
