/*
 * Gives a pen-drawn path its side paths, digitizing, archives and closing. Points are the source
 * and curves are derived: CalcWireframeAt rebuilds the side curves into m_outlinePts0 and
 * m_outlinePts2 and leaves the main curve to the base class, and bounds and drawing read the
 * results. Digitizing calls pick their list through ActiveList and pass the work to COutlines. The
 * closed state sits in both m_outlineParams.m_nFlag, which IsClosed reads, and m_bClosed, so code
 * that changes one has to keep the other in step.
 */
#include "objects/vectors/VectorLine.h"

#include "archive/XArchive.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/vectors/VectorTexts.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

void ClassifyCurvePoints(std::vector<TypedPoint>& chain);

namespace {

constexpr std::uint32_t kGeneratedTravelSince = 2;
/// A line closes by itself when its ends come this near, and only with this many points.
constexpr double kCloseDistance = 5.0;
constexpr std::size_t kLeastClosedPoints = 3;
/// Side paths show in pure red in the 3-D view.
constexpr std::int32_t kSidePathColor3d = 0x0000FF;
// First layout with m_nStoredInt and both side lists; it also decides on loading whether the
// stored m_bClosed counts.
constexpr std::uint32_t kSideListsSince = 3;
/// `SplitAtPoint` mode that turns a repeated closing point into the closed flag.
constexpr int kImplicitClosing = 0;

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// Carries a side list as path text. An empty list writes no key, and a load that finds no text
// leaves the list as it was; text that is found replaces the points.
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

/// Refits a list of corners and older curve points as Bezier points, as the outline does with its own lists when
/// the classic mode ends; a list that already has handles stays as it is.
void FitToBezier(COutlines& owner, DigitizePointList& list)
{
    if (list.empty()
        || std::any_of(list.begin(), list.end(), [&](DigitizePoint* p) { return owner.FindHandles(p) != nullptr; }))
        return;
    std::vector<TypedPoint> points;
    for (const DigitizePoint* p : list)
        points.push_back({p->GetPoint(), p->GetType()});
    // Fitting and classifying may give the first point another type, so its type is kept here and
    // put back at the end.
    const short firstKind = list.front()->GetType();
    std::vector<TypedPoint> fitted;
    CBezierApprox().FitCurves(points, fitted, true);
    ClassifyCurvePoints(fitted);
    list.clear();
    for (const TypedPoint& p : fitted)
        owner.AddPointToList(list, std::make_unique<DigitizePoint>(p.point, static_cast<short>(p.type)), false);
    if (!list.empty())
        list.front()->SetType(firstKind);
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
    // Lines take Bezier points; a loaded line says otherwise when it holds classic curve points.
    m_nDigitizingState = 1;
    // The object's colour is the pen's.
    m_colorInfo.m_nColor = m_pen.color;
    m_outlineParams.m_nFlag = 0;
}

CVectorLine::CVectorLine(const CPrjDefaults* defaults) : CVectorLine()
{
    m_nDigitizingStage = kStageHoleOrEntry;
    if (defaults) {
        const CStyleVectorParams& look = defaults->DefaultStyle.VectorParams;
        m_dPenWidth = look.PenWidth > 0.0 ? look.PenWidth : defaults->VectorPenWidth;
        // ObjectType already answers kVectorLine inside this constructor, so a real colour also
        // reaches m_colorInfo.
        SetLineColor(look.PenColor.m_nColor);
    }
    // A line has no fill: its fill colour record says so.
    Style().VectorParams.BrushColor.m_nColor = kNoColor;
    m_stitchParam.m_nStitchKind = WalkKind::kBean;
    SetNameFromResource(VectorTextId::VectorLine);
}

CVectorLine::~CVectorLine() = default;

int CVectorLine::ObjectType() const
{
    return ObjectTypeCode::kVectorLine;
}

// Rebuilds the curve points of one side list into out. The list is longer by two points during the
// evaluation and has its old content again on return; an empty side or a line without points
// leaves out empty.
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
    // Takes the two borrowed ends off the curve as well: if the evaluation yields A, S, B, then S
    // stays. A result of fewer than two points is left alone.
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

void CVectorLine::CalcVectorBounds()
{
    CVectorObject::CalcVectorBounds();
    for (const DigitizePtArray* side : {&m_outlinePts0, &m_outlinePts2}) {
        for (const DigitizePt& pt : *side) {
            const CPoint2D& p = pt.GetPoint();
            // Without a valid rectangle from the base class the first side point starts one. A
            // point (3.4, 7.2) then gives left 3, right 4, top 8 and bottom 7, as the rounding
            // goes outwards and top is the larger y.
            if (!m_bBoundsValid) {
                m_rcBounds = CRect2D(p.x, p.x, p.y, p.y);
                m_bBoundsValid = 1;
            }
            m_rcBounds.left = std::min(m_rcBounds.left, std::floor(p.x));
            m_rcBounds.right = std::max(m_rcBounds.right, std::ceil(p.x));
            m_rcBounds.top = std::max(m_rcBounds.top, std::ceil(p.y));
            m_rcBounds.bottom = std::min(m_rcBounds.bottom, std::floor(p.y));
        }
    }
}

// m_nActiveList starts at 0, so a new line passes the caller's list through unchanged, null
// included.
DigitizePointList* CVectorLine::ActiveList(DigitizePointList* list)
{
    if (m_nActiveList < 0)
        return &m_leftPoints;
    if (m_nActiveList > 0)
        return &m_rightPoints;
    return list;
}

int CVectorLine::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list)
{
    return COutlines::DigitizeAddPoint(position, ActiveList(list));
}

int CVectorLine::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list)
{
    return COutlines::DigitizeMovePoint(position, dragging, ActiveList(list));
}

const DigitizePoint* CVectorLine::GetLastFixedPoint(const DigitizePointList* list) const
{
    if (m_nActiveList < 0)
        return COutlines::GetLastFixedPoint(&m_leftPoints);
    if (m_nActiveList > 0)
        return COutlines::GetLastFixedPoint(&m_rightPoints);
    return COutlines::GetLastFixedPoint(list);
}

int CVectorLine::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list)
{
    return COutlines::DigitizeSetLastPoint(position, kind, ActiveList(list));
}

int CVectorLine::DigitizeClick(
    const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list, DigitizePointList* target)
{
    return COutlines::DigitizeClick(position, clickKind, bezier, zoom, ActiveList(list), target);
}

int CVectorLine::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close)
{
    return COutlines::DigitizeComplete(view, zoom, ActiveList(list), ctrl, close);
}

int CVectorLine::DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList)
{
    return COutlines::DigitizeStepBack(ActiveList(list), outList);
}

void CVectorLine::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (!pointsOnly)
        for (DigitizePointList* side : {&m_leftPoints, &m_rightPoints})
            for (DigitizePoint* point : *side)
                transformation.TransformDigitizePoint(*point);
    COutlines::Transform(transformation, pointsOnly);
    // CalcWireframeAt calls Transform with pointsOnly set for a placed object, so rebuilding in
    // that case too would never end.
    if (!pointsOnly)
        CalcWireframeAt({}, 4);
}

void CVectorLine::MirrorAt(double x)
{
    // Mirroring turns left into right, so the lists change places to stay on the side they are
    // named for.
    if (!m_leftPoints.empty() || !m_rightPoints.empty())
        std::swap(m_leftPoints, m_rightPoints);
    COutlines::MirrorAt(x);
}

// The layout is a base schema number, the COutlines body, then pen, brush and width, with later
// fields added at the end under their own schema. Fields of this class that an older layout lacks
// are not read. After a load the colour, curve type and closed state are brought into the current
// form.
void CVectorLine::SerializeBody(CArchive& ar, std::uint32_t schema)
{
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(
            ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema, "vector line: unknown layout");
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    // COutlines::Serialize ran under its own schema number; the archive gets the line's number
    // back afterwards.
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
    // The line's closed state travels as the outline's closed flag; older layouts load open.
    m_outlineParams.m_nFlag = schema >= kSideListsSince ? m_bClosed : 0;
    // With m_bClosed cleared, a nonzero value after SplitAtPoint below comes from the steps in
    // between, not from the file.
    if (!m_outlineParams.m_nFlag)
        m_bClosed = 0;
    // The line's colour is its pen's: the object's record and the pen's record take it.
    CColorInfo colour = m_colorInfo;
    // A pen of style kNone answers kNoColor here, and SetLineColor then keeps the pen switched
    // off.
    colour.m_nColor = GetLineColor();
    SetColorInfo(&colour, 0);
    if (m_nDigitizingState == 0) {
        SetDigitizingMode(1, 0.0, 0);
        FitSideListsToBezier();
    }
    // Older layouts close a line by repeating its first point: the repeat goes and the line is closed.
    if (SplitAtPoint(&m_mainPoints, nullptr, kImplicitClosing, nullptr) && m_bClosed)
        m_outlineParams.m_nFlag = 1;
    CalcWireframeAt({}, 4);
}

void CVectorLine::Serialize(CArchive& ar)
{
    // The class record combines its schema number with the VersionableSchema bit; the bit is
    // masked off so that SerializeBody can check for 1 to 3.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    SerializeBody(ar, schema);
}

bool CVectorLine::Serialize(CXArchive& ar)
{
    // The outline's own elements turn its lists into Bezier points in the classic mode; the side lists follow.
    const bool classic = m_nDigitizingState == 0;
    COutlines::Serialize(ar);
    ar.Value("PenWidth", m_dPenWidth);
    if (ar.IsLoading() || m_bGeneratedTravel)
        ar.Value("GeneratedTravel", m_bGeneratedTravel);
    ar.Value("BrushColor", m_brush.color);
    ar.Value("PenColor", m_pen.color);
    ExchangeSideText(ar, *this, "LeftPoints", m_leftPoints);
    ExchangeSideText(ar, *this, "RightPoints", m_rightPoints);
    if (ar.IsLoading() || m_outlineParams.m_nFlag)
        ar.Value("Closed", m_outlineParams.m_nFlag);
    // Waits until the side texts have passed, so that on loading the fit sees the points just
    // read.
    if (classic)
        FitSideListsToBezier();
    if (ar.IsLoading())
        CalcWireframeAt({}, 4);
    return true;
}

void CVectorLine::FitSideListsToBezier()
{
    for (DigitizePointList* side : {&m_leftPoints, &m_rightPoints})
        FitToBezier(*this, *side);
}

// Gives the pen a bare colour: SetLineColor resets the pen's record without thread data, unlike
// CVectorObject::SetColorInfo, which copies the full record afterwards.
int CVectorLine::ApplyStitchColor(const CColorInfo& info)
{
    COutlines::SetColorInfo(&info, 0);
    SetLineColor(info.m_nColor);
    return 1;
}

void CVectorLine::OnCloseOutline()
{
    // A line already closed is left alone, because its closing point has been taken off and its
    // last point is a real one.
    if (m_mainPoints.size() < kLeastClosedPoints || m_outlineParams.m_nFlag)
        return;
    DigitizePoint* first = m_mainPoints.front();
    DigitizePoint* last = m_mainPoints.back();
    if (first->GetPoint().Distance(last->GetPoint()) >= kCloseDistance)
        return;
    m_outlineParams.m_nFlag = 1;
    const CPoint2D offset = first->GetPoint() - last->GetPoint();
    // Puts the last point exactly on the first: with first (100, 50) and last (102, 49) the offset
    // is (-2, 1). CloseOutline then works on ends that coincide.
    COutlines::OffsetPoint(last, offset.x, offset.y);
    CloseOutline(m_mainPoints, false);
    m_bClosed = 1;
    CalcWireframeAt({}, 4);
}

// Closes without looking at the distance between the ends; if they differ, the closing stretch
// appears when the curve of a closed line is evaluated.
void CVectorLine::DrawFillOutline()
{
    if (m_mainPoints.size() < kLeastClosedPoints)
        return;
    m_outlineParams.m_nFlag = 1;
    m_bClosed = 1;
    // A last point on the first is the closing point that a closed line does not keep.
    if (m_mainPoints.back()->GetPoint() == m_mainPoints.front()->GetPoint())
        CloseOutline(m_mainPoints, false);
    CalcWireframeAt({}, 4);
}

int CVectorLine::SetStartPointKind()
{
    if (!m_mainPoints.empty())
        m_mainPoints.front()->SetType(PointKind::Corner);
    if (!m_originalPoints.empty())
        m_originalPoints.front()->SetType(PointKind::Corner);
    return PointKind::Corner;
}

int CVectorLine::SeparateParts(std::vector<std::unique_ptr<COutlines>>&)
{
    return m_mainPoints.size() < 2 ? 1 : 0;
}

void CVectorLine::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    if (IsClosed())
        COutlines::OffsetPoint(point, dx, dy);
    else
        CVectorObject::OffsetPoint(point, dx, dy);
}

// Hands out pointers to the line's own arrays: they last no longer than the line, and the next
// CalcWireframeAt changes what they hold.
void CVectorLine::CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const
{
    for (const DigitizePtArray* side : {&m_outlinePts0, &m_outlinePts2})
        if (!side->empty())
            outlines.push_back(side);
    CVectorObject::CollectShapeOutlines(outlines);
}

int CVectorLine::Draw(COutlineDrawParams& params)
{
    if (m_bHidden)
        return 1;
    const DigitizePtArray* sides[] = {&m_outlinePts0, &m_outlinePts2};
    for (const DigitizePtArray* side : sides) {
        if (side->empty())
            continue;
        // A side can be filled when its curve begins with an OutlineStart point; otherwise it is
        // drawn with kNoColor.
        const bool closed = side->front().GetType() == PointKind::OutlineStart;
        const int fill = closed ? GetFillColor() : kNoColor;
        if (CRenderer3d* renderer = params.GetViewFlags())
            renderer->DrawOutline3d(
                params, kSidePathColor3d, fill, m_dPenWidth, *side, this, 0, nullptr, nullptr, false);
        else
            DrawFigures(params, {side}, fill, m_pen, false);
    }
    return CVectorObject::Draw(params);
}

void CVectorLine::DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
    COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation)
{
    DrawPlacedWireframe(list, wireframe, params, caller, transformation, true);
}

void CVectorLine::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // Each side list has to go with its own curve array, left with m_outlinePts0 and right with
    // m_outlinePts2, as CalcWireframeAt fills them.
    if (!m_leftPoints.empty())
        DrawWireframe(m_leftPoints, m_outlinePts0, params, this, transformation);
    if (!m_rightPoints.empty())
        DrawWireframe(m_rightPoints, m_outlinePts2, params, this, transformation);
    CVectorObject::DrawEntryExitMarks(params, force, transformation);
}

} // namespace corvantia
