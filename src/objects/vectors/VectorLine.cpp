#include "objects/vectors/VectorLine.h"

#include "archive/XArchive.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorTexts.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kGeneratedTravelSince = 2;
constexpr std::uint32_t kSideListsSince = 3;

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void ExchangePen(CArchive& ar, VectorPen& pen)
{
    Exchange(ar, pen.style);
    Exchange(ar, pen.widthX);
    Exchange(ar, pen.widthY);
    Exchange(ar, pen.color);
}

void ExchangeBrush(CArchive& ar, VectorBrush& brush)
{
    Exchange(ar, brush.style);
    Exchange(ar, brush.color);
    Exchange(ar, brush.hatch);
}

void ExchangeSideText(CXArchive& ar, COutlines& owner, const char* key, DigitizePointList& list)
{
    std::string text;
    if (ar.IsStoring()) {
        if (list.empty())
            return;
        owner.PathText(true, list, text, false);
        ar.Value(key, text);
    } else if (ar.Value(key, text)) {
        list.clear();
        owner.PathText(false, list, text, false);
    }
}

} // namespace

const CRuntimeClass CVectorLine::classRecord{"CVectorLine", VersionableSchema | CVectorLine::CurrentSchema,
    &CreateInstance<CVectorLine>, &COutlines::classRecord, CVectorLine::DownLevelSchemas};

const CRuntimeClass* CVectorLine::GetRuntimeClass() const
{
    return &classRecord;
}

CVectorLine::CVectorLine() : CVectorObject(ObjectTypeCode::kVectorLine)
{
    m_brush.style = VectorBrush::kNone;
    m_nDigitizingStage = 0;
}

CVectorLine::CVectorLine(const CPrjDefaults* defaults) : CVectorLine()
{
    m_nDigitizingState = 1;
    m_nDigitizingStage = kStageHoleOrEntry;
    if (defaults) {
        const CStyleVectorParams& look = defaults->DefaultStyle.VectorParams;
        m_dPenWidth = look.PenWidth > 0.0 ? look.PenWidth : defaults->VectorPenWidth;
        SetLineColor(look.PenColor.m_nColor);
    }
    m_stitchParam.m_nStitchKind = WalkKind::kBean;
    SetNameFromResource(VectorTextId::VectorLine);
}

CVectorLine::~CVectorLine() = default;

int CVectorLine::ObjectType() const
{
    return ObjectTypeCode::kVectorLine;
}

void CVectorLine::EvaluateSide(DigitizePointList& side, DigitizePtArray& out)
{
    out.clear();
    if (side.empty() || m_mainPoints.empty())
        return;
    // The side path runs between the line's own ends: evaluate it with them and take them off again.
    side.InsertAt(0, std::make_unique<DigitizePoint>(m_mainPoints.front()->GetPoint(), PointKind::Corner));
    side.Append(m_mainPoints.back()->GetPoint(), PointKind::Corner);
    CalcWireframePoints(side, out, kCurveResolution, false);
    side.Remove(side.front());
    side.RemoveBack();
    if (out.size() >= 2) {
        out.erase(out.begin());
        out.pop_back();
    }
}

void CVectorLine::CalcWireframeAt(const CPoint2D& position, int kind)
{
    EvaluateSide(m_leftPoints, m_outlinePts0);
    EvaluateSide(m_rightPoints, m_outlinePts2);
    CVectorObject::CalcWireframeAt(position, kind);
}

void CVectorLine::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (!pointsOnly)
        for (DigitizePointList* side : {&m_leftPoints, &m_rightPoints})
            for (DigitizePoint* point : *side)
                transformation.TransformDigitizePoint(*point);
    COutlines::Transform(transformation, pointsOnly);
    if (!pointsOnly)
        CalcWireframeAt({}, 4);
}

void CVectorLine::MirrorAt(double x)
{
    if (!m_leftPoints.empty() || !m_rightPoints.empty())
        std::swap(m_leftPoints, m_rightPoints);
    COutlines::MirrorAt(x);
}

void CVectorLine::SerializeBody(CArchive& ar, std::uint32_t schema)
{
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(
            ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema, "vector line: unknown layout");
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    ExchangePen(ar, m_pen);
    ExchangeBrush(ar, m_brush);
    Exchange(ar, m_dPenWidth);
    if (schema >= kGeneratedTravelSince)
        Exchange(ar, m_bGeneratedTravel);
    if (schema >= kSideListsSince) {
        Exchange(ar, m_nStoredInt);
        m_leftPoints.Serialize(ar);
        m_rightPoints.Serialize(ar);
    }
    if (ar.IsStoring())
        return;
    if (schema < kSideListsSince)
        m_bClosedLine = 0;
    CalcWireframeAt({}, 4);
}

void CVectorLine::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    SerializeBody(ar, schema);
}

bool CVectorLine::Serialize(CXArchive& ar)
{
    COutlines::Serialize(ar);
    ar.Value("PenWidth", m_dPenWidth);
    if (ar.IsLoading() || m_bGeneratedTravel)
        ar.Value("GeneratedTravel", m_bGeneratedTravel);
    ar.Value("BrushColor", m_brush.color);
    ar.Value("PenColor", m_pen.color);
    ExchangeSideText(ar, *this, "LeftPoints", m_leftPoints);
    ExchangeSideText(ar, *this, "RightPoints", m_rightPoints);
    if (ar.IsLoading() || m_bClosedLine)
        ar.Value("Closed", m_bClosedLine);
    if (ar.IsLoading())
        CalcWireframeAt({}, 4);
    return true;
}

} // namespace corvantia
