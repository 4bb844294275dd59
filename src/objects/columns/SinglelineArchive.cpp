#include "archive/XArchive.h"
#include "objects/columns/ColumnKeyedExtras.h"
#include "objects/columns/ColumnRails.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KeyedColors.h"
#include "platform/serial/Archive.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr std::uint32_t kOldestSchema = 2;
constexpr std::uint32_t kNewestSchema = 7;
/// From this schema the record holds the custom split, and from the next the hand-edited stitches.
constexpr std::uint32_t kCustomPercentSince = 4;
constexpr std::uint32_t kStitchesSince = 5;
/// Up to this schema the closed flag was not kept reliably.
constexpr std::uint32_t kLastUnreliableClosed = 6;
/// Corner treatment that a line of the oldest schema, which kept no corner settings, gets.
constexpr int kOldestCornerFlags = CornerFlag::kSmooth;
constexpr int kEditingStitchesLoaded = 10;
constexpr int kEditingStitchesKept = 2;
constexpr int kRecalculate = 4;
/// The point mode of plain points.
constexpr int kClassicPointMode = 0;

void ExchangeWord(CArchive& ar, std::uint32_t& word)
{
    if (ar.IsStoring())
        ar << word;
    else
        ar >> word;
}

void ExchangeWidthPoint(CArchive& ar, std::unique_ptr<DigitizePoint>& point)
{
    if (ar.IsStoring())
        ar.WriteObject(point.get());
    else
        point.reset(ar.ReadOwnedObjectOf<DigitizePoint>());
}

void ExchangeKeyedWidthPoint(CXArchive& ar, std::string_view key, std::unique_ptr<DigitizePoint>& point, short kind)
{
    if (ar.IsStoring()) {
        if (point)
            ExchangeKeyedPosition(ar, key, *point);
        return;
    }
    // A position that no element overwrote tells that the point is absent.
    const double absent = std::numeric_limits<double>::quiet_NaN();
    DigitizePoint loaded(CPoint2D(absent, absent), kind);
    ExchangeKeyedPosition(ar, key, loaded);
    if (std::isnan(loaded.GetX()))
        return;
    if (point)
        point->SetPoint(loaded.GetPoint());
    else
        point = std::make_unique<DigitizePoint>(loaded.GetPoint(), kind);
}

} // namespace

void CSingleline::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema == UnsavableSchema)
        return;
    const bool known = schema >= kOldestSchema && schema <= kNewestSchema;
    if (!known && ar.IsStoring())
        throw CArchiveException(CArchiveException::badIndex, "single line: layout cannot be written");
    if (!known)
        throw CArchiveException(CArchiveException::badSchema, "single line: unknown layout");

    const bool columnBase = schema > kOldestSchema;
    const CRuntimeClass& base = columnBase ? CColumn::classRecord : COutlines::classRecord;
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(base) & ~VersionableSchema : 0;
    ExchangeWord(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    if (columnBase)
        CColumn::Serialize(ar);
    else
        COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);

    std::uint32_t paramSchema = ar.IsStoring() ? ar.StoreSchemaOf(CStitchParam::classRecord) & ~VersionableSchema : 0;
    ExchangeWord(ar, paramSchema);
    if (paramSchema != 0) {
        ar.SetObjectSchema(paramSchema);
        m_stitchParam.Serialize(ar);
        ar.SetObjectSchema(schema);
    }
    SerializeBinaryFields(ar, schema);
    if (ar.IsLoading())
        AfterBinaryLoad(schema);
}

void CSingleline::SerializeBinaryFields(CArchive& ar, std::uint32_t schema)
{
    ExchangeWidthPoint(ar, m_pWidthPoint1);
    ExchangeWidthPoint(ar, m_pWidthPoint2);
    // Older versions know no custom split: such a line is written centred.
    std::uint32_t position = m_nPosition;
    if (ar.IsStoring() && schema < kCustomPercentSince && position == SinglelinePosition::kCustom)
        position = SinglelinePosition::kCentre;
    ExchangeWord(ar, position);
    std::uint32_t width = static_cast<std::uint32_t>(std::floor(m_fWidth + 0.5));
    ExchangeWord(ar, width);
    std::uint32_t percent = static_cast<std::uint32_t>(m_nCustomPercent);
    if (schema >= kCustomPercentSince)
        ExchangeWord(ar, percent);
    const bool stitches = schema >= kStitchesSince && m_nEditingStitches != 0;
    if (stitches)
        SerializeStitches(ar, schema);
    if (ar.IsStoring())
        return;
    m_nPosition = position;
    m_fWidth = static_cast<double>(width);
    if (schema >= kCustomPercentSince)
        m_nCustomPercent = static_cast<int>(percent);
}

void CSingleline::AfterBinaryLoad(std::uint32_t schema)
{
    if (schema == kOldestSchema)
        m_nCornerFlags = kOldestCornerFlags;
    // Lines of the older layouts kept their curves as curve points; the point list is repaired into today's form.
    if (schema <= kLastUnreliableClosed) {
        m_bClosed = 0;
        SplitAtPoint(&m_mainPoints, nullptr, 0, nullptr);
    }
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts1;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    UpdateName();
    m_nDigitizeMode = SinglelineStage::kComplete;
    ReadPlainPointsAsCurves();
    CalcWireframeAt({}, kRecalculate);
    if (m_nEditingStitches == kEditingStitchesLoaded)
        m_nEditingStitches = kEditingStitchesKept;
    if (m_nEditingStitches == 0)
        InitColorCount();
    m_bBoundsValid = 0;
}

bool CSingleline::Serialize(CXArchive& ar)
{
    // The position kind, the width and the custom split travel in the style record with the column's values.
    SerializeStyleElement(ar, GetKindName());
    ExchangeKeyedWidthPoint(ar, "WidthPoint1", m_pWidthPoint1, WidthPointKind::kFirst);
    ExchangeKeyedWidthPoint(ar, "WidthPoint2", m_pWidthPoint2, WidthPointKind::kSecond);
    ExchangeKeyedPosition(ar, "EntryPoint", m_EntryPoint);
    ExchangeKeyedPosition(ar, "ExitPoint", m_ExitPoint);
    // The line comes before the column's own elements, so that direction lines read take its curve form.
    SerializePointElements(ar);
    ExchangeKeyedColors(ar, m_colorInfo, m_extraColors, false);
    ExchangeKeyedHandles(ar, m_pRootFillOutline);
    SerializeDirectionPoints(ar, "DirectionPoints");
    ExchangeKeyedLines(ar, m_auxList, m_nDigitizingState);
    ExchangeKeyedSequin(ar, m_pSequin);
    SerializeKeyedDecorations(ar);
    if (ar.IsLoading()) {
        m_EntryPoint.SetType(kEntryPointType);
        m_ExitPoint.SetType(kExitPointType);
        m_nDigitizeMode = SinglelineStage::kComplete;
        UpdateName();
    }
    // The group number and hand-edited stitches; loading recomputes the rails.
    SerializeTrailingElements(ar);
    m_bBoundsValid = 0;
    return true;
}

bool CSingleline::ReadPlainPointsAsCurves()
{
    // A line kept as plain points is read in curve form, as the other columns are.
    if (m_nDigitizingState != kClassicPointMode)
        return false;
    TakeCurveFormForArchive();
    return true;
}

} // namespace corvantia
