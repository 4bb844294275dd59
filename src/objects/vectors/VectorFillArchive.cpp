/*
 * Stores and loads a vector fill in two formats: a class archive with numbered schemas and an
 * archive of named values. SerializeBody uses one sequence of exchanges for both directions, so
 * the order of its lines is the stream layout, and later fields are guarded by the schema that
 * introduced them. The first schema has no fields for a template's walk values, so they travel
 * packed in the pen and brush. After loading, either path builds the contours before it calculates
 * the wireframe.
 */
#include "archive/XArchive.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorProperties.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

// Lowest schema that holds each field group; below it the group is skipped both when storing and
// when loading.
constexpr std::uint32_t kOriginalPointsSince = 2;
constexpr std::uint32_t kWizardLinkSince = 3;
constexpr std::uint32_t kFillRuleSince = 4;
constexpr std::uint32_t kPackedTemplateSchema = 1;
constexpr int kBezierMode = 1;
constexpr int kRecalculate = 4;

// Bits of the pen's width y that hold a template's walk values in the first layout.
constexpr std::uint32_t kPackedRecordFlag = 1u << 0;
constexpr std::uint32_t kPackedRetrace = 1u << 1;
constexpr std::uint32_t kPackedBean = 1u << 2;
constexpr int kBeanWidthShift = 3;
// The remainder runs from 0 to 14, so the width fits its four bits, 3 to 6, and cannot reach the
// retrace offset that begins at bit 7.
constexpr std::uint32_t kBeanWidthModulus = 15;
constexpr std::uint32_t kBeanWidthMask = 0xF;
constexpr int kRetraceOffsetShift = 7;
constexpr int kRetraceOffsetBias = 127;
constexpr std::uint32_t kRetraceOffsetMask = 0xFF;
constexpr int kStitchLengthShift = 15;
constexpr std::uint32_t kStitchLengthMask = 0xFFFF;

// Storing and loading share one call per field, which keeps the two directions in the same order.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

const CRuntimeClass CVectorFill::classRecord{"CVectorFill", VersionableSchema | CVectorFill::CurrentSchema,
    &CreateInstance<CVectorFill>, &COutlines::classRecord, CVectorFill::DownLevelSchemas};

const CRuntimeClass* CVectorFill::GetRuntimeClass() const
{
    return &classRecord;
}

// Overwrites the live pen and brush, so the caller has to save and restore them. For a bean walk
// of width 3, retrace offset -2 and length 25 with no other flags, the sum is 4 + (3 << 3) + (125
// << 7) + (25 << 15) = 835228.
void CVectorFill::PackTemplateParams()
{
    if (!m_bTemplate) {
        // A plain fill whose colour happens to equal the marker would be taken for a template on
        // loading, so that colour is stored as 0.
        if (m_brush.color == kTemplateMarker)
            m_brush.color = 0;
        return;
    }
    const CStitchParam& p = m_stitchParam;
    std::uint32_t packed = 0;
    if (p.m_nFlags & kTemplateRecordFlag)
        packed |= kPackedRecordFlag;
    if (p.m_nRetrace)
        packed |= kPackedRetrace;
    if (p.m_nStitchKind == WalkKind::kBean)
        packed |= kPackedBean;
    const auto beanWidth = static_cast<std::uint32_t>(RoundToInt(p.m_dDensity)) & 0xFFu;
    packed |= (beanWidth % kBeanWidthModulus) << kBeanWidthShift;
    // The bias makes offsets from -127 to 128 fit an unsigned byte: -127 becomes 0 and 0 becomes
    // 127.
    const auto offset = static_cast<std::uint32_t>(RoundToInt(p.m_dRetraceOffset) + kRetraceOffsetBias);
    packed |= (offset % 256u) << kRetraceOffsetShift;
    const auto length = static_cast<std::uint32_t>(static_cast<std::uint16_t>(RoundToInt(p.m_dStitchLength)));
    packed |= (length & kStitchLengthMask) << kStitchLengthShift;
    m_brush.color = kTemplateMarker;
    // The length ends at bit 30, so the sign bit stays clear and the signed pen field holds a
    // non-negative number.
    m_pen.widthY = static_cast<std::int32_t>(packed);
}

void CVectorFill::UnpackTemplateParams()
{
    // Both signs are needed: the marker colour alone, with a zero pen width, leaves the object as
    // it was loaded.
    if (m_brush.color != kTemplateMarker || m_pen.widthY == 0)
        return;
    const auto packed = static_cast<std::uint32_t>(m_pen.widthY);
    CStitchParam& p = m_stitchParam;
    m_bTemplate = 1;
    p.m_nStitchKind = (packed & kPackedBean) ? WalkKind::kBean : WalkKind::kNormal;
    // The record flag is only ever added here; a clear bit leaves the existing flags alone.
    if (packed & kPackedRecordFlag)
        p.m_nFlags |= kTemplateRecordFlag;
    p.m_nRetrace = (packed & kPackedRetrace) ? 1 : 0;
    p.m_dDensity = static_cast<double>((packed >> kBeanWidthShift) & kBeanWidthMask);
    p.m_dRetraceOffset = static_cast<double>(
        static_cast<int>((packed >> kRetraceOffsetShift) & kRetraceOffsetMask) - kRetraceOffsetBias);
    p.m_dStitchLength = static_cast<double>((packed >> kStitchLengthShift) & kStitchLengthMask);
}

void CVectorFill::SerializeBody(CArchive& ar, std::uint32_t schema)
{
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(
            ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema, "vector fill: unknown layout");
    // The class archive keeps every contour in the main point list, each starting with a part start.
    const bool merged = ar.IsStoring() && MergeContoursIntoMainList();
    // The base class has its own schema number, written ahead of its data. When loading, the 0 is
    // replaced by the number read.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    // The base class had to see its own number in the archive; from here on the archive carries
    // this class's number again.
    ar.SetObjectSchema(schema);
    if (merged)
        DropMergedContours();

    // The first layout packs a template's walk values into the pen and brush; the object keeps its own.
    const VectorPen pen = m_pen;
    const VectorBrush brush = m_brush;
    if (schema >= kOriginalPointsSince)
        m_originalPoints.Serialize(ar);
    else if (ar.IsStoring())
        PackTemplateParams();
    ExchangePen(ar, m_pen);
    ExchangeBrush(ar, m_brush);
    Exchange(ar, m_dPenWidth);
    // Only storing restores the look. After loading the first layout, the packed values must stay
    // in the pen and brush until AfterClassLoad unpacks them.
    if (ar.IsStoring() && schema < kOriginalPointsSince) {
        m_pen = pen;
        m_brush = brush;
    }
    if (schema >= kOriginalPointsSince) {
        CStitchParam& p = m_stitchParam;
        Exchange(ar, m_bTemplate);
        Exchange(ar, p.m_nStitchKind);
        Exchange(ar, p.m_nFlags);
        Exchange(ar, p.m_nRetrace);
        Exchange(ar, p.m_dDensity);
        Exchange(ar, p.m_dRetraceOffset);
        Exchange(ar, p.m_dStitchLength);
    }
    if (schema >= kWizardLinkSince)
        Exchange(ar, m_nWizardLink);
    if (schema >= kFillRuleSince)
        Exchange(ar, m_nFillRule);
    if (ar.IsLoading())
        AfterClassLoad(schema);
}

void CVectorFill::AfterClassLoad(std::uint32_t schema)
{
    // The colour records of the brush and the pen, which the object shows as its colour, follow the loaded look;
    // the pen and brush keep the styles they were stored with, a template's dotted pen among them.
    const std::int32_t penStyle = m_pen.style;
    const std::int32_t brushStyle = m_brush.style;
    SetFillColor(GetFillColor());
    SetLineColor(GetLineColor());
    m_pen.style = penStyle;
    m_brush.style = brushStyle;
    // The fill colour represents the object; the line colour stands in only when there is no fill.
    m_colorInfo.m_nColor = GetFillColor() != kNoColor ? GetFillColor() : GetLineColor();
    if (m_nDigitizingState == 0)
        SetDigitizingMode(kBezierMode, 0.0, 0);
    m_nDigitizingStage = kStageHoleOrEntry;
    BuildContours();
    CalcWireframeAt({}, kRecalculate);
    // Unpacking may set m_bTemplate, so it has to come before the title test below.
    if (schema == kPackedTemplateSchema)
        UnpackTemplateParams();
    if (m_bTemplate)
        SetTemplateTitle();
}

void CVectorFill::Serialize(CArchive& ar)
{
    // The class record combines the schema with the VersionableSchema bit; the bit is masked off
    // because SerializeBody accepts only 1 to CurrentSchema.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    SerializeBody(ar, schema);
}

bool CVectorFill::Serialize(CXArchive& ar)
{
    CVectorObject::Serialize(ar);
    ar.Value("Winding", m_nFillRule);
    // Storing writes the entry for templates only. Loading always asks for it, because the answer
    // decides whether the walk values below are read.
    if (ar.IsLoading() || m_bTemplate)
        ar.Value("Template", m_bTemplate);
    if (m_bTemplate) {
        CStitchParam& p = m_stitchParam;
        ar.Value("StitchLength", p.m_dStitchLength);
        ar.Value("StitchType", p.m_nStitchKind);
        ar.Value("BeanWidth", p.m_dDensity);
        ar.Value("Retrace", p.m_nRetrace);
        ar.Value("RetraceOffset", p.m_dRetraceOffset);
        if (ar.IsLoading())
            SetTemplateTitle();
    }
    SerializeVectorFillStyle(ar, *this);
    if (ar.IsLoading()) {
        m_nDigitizingStage = kStageHoleOrEntry;
        BuildContours();
        CalcWireframeAt({}, kRecalculate);
    }
    return true;
}

} // namespace corvantia
