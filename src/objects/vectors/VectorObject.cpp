/*
 * Handles what outlines drawn with a pen and a brush have in common: colours, curves, bounds, hit
 * tests, checksums and path text. The main points are the source; CalcWireframeAt rebuilds the
 * curve points from them and drops the cached bounds and edge bins, which are made again when a
 * query needs them. Colours are held in the pen or brush, in the style record and, for the
 * matching object type, in m_colorInfo, so they should change through the setters. A closed object
 * keeps no closing point; it is added and taken off around evaluation and writing. Sub-outlines
 * hang on a companion that may be null.
 */
#include "objects/vectors/VectorObject.h"

#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/OutlinePath.h"
#include "platform/serial/Archive.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// How near the outline a hit must lie at zoom 100, unless half the pen is wider.
constexpr double kHitDistance = 40.0;
constexpr std::uint64_t kVectorCapabilities = 0x0000'0002'0000'000DULL;
constexpr int kRecalculate = 4;

/// The kinds a vector outline is made of; a rebuild with any other kind adds no point.
bool IsOutlinePointKind(int kind)
{
    // The low 16 bits name the kind; CalcWireframeAt masks the same way when it appends the point.
    switch (kind & 0xFFFF) {
    case PointKind::Corner:
    case PointKind::Curve:
    case PointKind::LegacyNode9:
    case PointKind::LegacyNode10:
    case PointKind::OutlineStart:
    case PointKind::BezierHandle:
    case PointKind::OutlineStartB:
    case PointKind::SmoothBezier:
    case PointKind::CuspBezier:
        return true;
    default:
        return false;
    }
}
/// Growth of an inflated rectangle: an empty extent first, then every side.
constexpr double kEmptyExtentGrowth = 10.0;
constexpr double kInflateMargin = 20.0;

// Distance to the segment, not to its endless line: t is the foot of the perpendicular, held to 0
// to 1. For a (0, 0), b (10, 0) and p (13, 4), t is cut from 1.3 to 1 and the answer is 5. A
// segment of no length measures from a.
double SegmentDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

/// A colour record of a bare colour: no thread, chart or needle pattern.
CColorInfo BareColor(int color)
{
    CColorInfo info;
    info.m_nColor = color;
    return info;
}

} // namespace

template <class T> static void ExchangeField(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void ExchangePen(CArchive& ar, VectorPen& pen)
{
    ExchangeField(ar, pen.style);
    ExchangeField(ar, pen.widthX);
    ExchangeField(ar, pen.widthY);
    ExchangeField(ar, pen.color);
}

void ExchangeBrush(CArchive& ar, VectorBrush& brush)
{
    ExchangeField(ar, brush.style);
    ExchangeField(ar, brush.color);
    ExchangeField(ar, brush.hatch);
}

CVectorObject::CVectorObject() : COutlines(ObjectTypeCode::kNone)
{
}

CVectorObject::CVectorObject(int objectType, const CPrjDefaults* defaults) : COutlines(objectType, defaults)
{
}

CVectorObject::~CVectorObject() = default;

std::uint64_t CVectorObject::GetCapabilities() const
{
    return kVectorCapabilities;
}

CCmplxFillOutline& CVectorObject::EnsureCompanion()
{
    if (!m_pCompanion)
        m_pCompanion = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    return *m_pCompanion;
}

std::vector<CCmplxFillOutline*> CVectorObject::SubOutlines() const
{
    std::vector<CCmplxFillOutline*> subs;
    if (m_pCompanion)
        for (const auto& child : m_pCompanion->ChildOutlines())
            subs.push_back(child.get());
    return subs;
}

int CVectorObject::SeparateParts(std::vector<std::unique_ptr<COutlines>>&)
{
    return 0;
}

// Saves position and type but no handles, unlike BackupPoints.
void CVectorObject::SaveOriginalPoints()
{
    m_originalPoints.clear();
    for (const DigitizePoint* point : m_mainPoints)
        m_originalPoints.Append(point->GetPoint(), point->GetType());
}

// Mode -1 keeps a copy of the points with their handles, 1 puts it back and 2 drops it; other
// modes do nothing.
void CVectorObject::BackupPoints(int mode)
{
    // The copy stands apart from every point list: changing the digitizing mode moves those lists about.
    switch (mode) {
    case -1:
        // A copy already held is not replaced, so after two calls with -1 a restore goes back to
        // the state at the first.
        if (!m_keptPoints.empty() || m_mainPoints.empty())
            break;
        for (DigitizePoint* point : m_mainPoints) {
            KeptPoint kept{point->GetPoint(), point->GetType(), nullptr, nullptr};
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            if (FindAttachedAtPoint(point, &in, &out)) {
                kept.in = in ? std::make_unique<DigitizePoint>(*in) : nullptr;
                kept.out = out ? std::make_unique<DigitizePoint>(*out) : nullptr;
            }
            m_keptPoints.push_back(std::move(kept));
        }
        break;
    case 1: {
        if (m_keptPoints.empty())
            break;
        DeletePointObjects();
        m_mainPoints.clear();
        for (const KeptPoint& kept : m_keptPoints) {
            DigitizePoint* point = m_mainPoints.Append(kept.position, kept.kind);
            if (kept.in || kept.out)
                AttachAtPoint(point, kept.in.get(), kept.out.get());
        }
        m_keptPoints.clear();
        CalcWireframeAt({}, kRecalculate);
        break;
    }
    case 2:
        m_keptPoints.clear();
        break;
    default:
        break;
    }
}

bool CVectorObject::IsLine() const
{
    return ObjectType() == ObjectTypeCode::kVectorLine;
}

bool CVectorObject::IsOwnColorNumber(int number)
{
    return number == 0 || number == -1;
}

// Info must not be the record that GetColorInfo answers: the setter below strips that record to a
// bare colour before info is copied into it.
int CVectorObject::SetColorInfo(const CColorInfo* info, int number)
{
    if (!info || !IsOwnColorNumber(number))
        return 0;
    // The record keeps the thread's names as well as the colour that the pen or brush takes. The answer tells the
    // document whether anything changed, so that the change becomes an undo step.
    CColorInfo& record = *GetColorInfo(0);
    // Compared before the setter runs, because SetLineColor and SetFillColor overwrite this same
    // record.
    const bool recordChanged = !record.IsEqual(*info);
    if (IsLine())
        SetLineColor(info->m_nColor);
    else
        SetFillColor(info->m_nColor);
    record = *info;
    const int ownChanged = COutlines::SetColorInfo(info, 0);
    return recordChanged || ownChanged ? 1 : 0;
}

// Answers the live style record, or null for a number that is not the object's own. Writing
// through it does not reach the pen or brush.
CColorInfo* CVectorObject::GetColorInfo(int number)
{
    if (!IsOwnColorNumber(number))
        return nullptr;
    return IsLine() ? &Style().VectorParams.PenColor : &Style().VectorParams.BrushColor;
}

// Accepts 0 alone, not the -1 that SetColorInfo and GetColorInfo also take.
int CVectorObject::ApplyColorInfo(CColorInfo* out, int number)
{
    if (number != 0 || !out)
        return 0;
    out->Copy(IsLine() ? Style().VectorParams.PenColor : Style().VectorParams.BrushColor);
    return 1;
}

int CVectorObject::GetFillColor() const
{
    return m_brush.style == VectorBrush::kNone ? kNoColor : m_brush.color;
}

int CVectorObject::GetLineColor() const
{
    return m_pen.style == VectorPen::kNone ? kNoColor : m_pen.color;
}

// The value kNoColor switches the brush style off and leaves m_brush.color as it was; GetFillColor
// goes by the style. The answer is 0 then and the object type otherwise. A line's m_colorInfo is
// not touched by its fill.
int CVectorObject::SetFillColor(int color)
{
    Style().VectorParams.BrushColor = BareColor(color);
    if (color == kNoColor) {
        m_brush.style = VectorBrush::kNone;
        return 0;
    }
    m_brush.style = VectorBrush::kSolid;
    m_brush.color = color;
    if (ObjectType() == ObjectTypeCode::kVectorFill)
        m_colorInfo.m_nColor = color;
    return ObjectType();
}

int CVectorObject::SetLineColor(int color)
{
    Style().VectorParams.PenColor = BareColor(color);
    if (color == kNoColor) {
        m_pen.style = VectorPen::kNone;
        return 0;
    }
    m_pen.style = VectorPen::kSolid;
    m_pen.color = color;
    if (ObjectType() == ObjectTypeCode::kVectorLine)
        m_colorInfo.m_nColor = color;
    return ObjectType();
}

void CVectorObject::CopyVectorAttributes(const CVectorObject& other)
{
    // The setters leave bare colours in the style record, so the whole record is copied after them
    // to bring the thread data across.
    SetFillColor(other.GetFillColor());
    SetLineColor(other.GetLineColor());
    m_dPenWidth = other.m_dPenWidth;
    m_nFillRule = other.m_nFillRule;
    Style().VectorParams = other.Style().VectorParams;
}

// Counts OutlineStart points; an outline without one still counts as one contour.
int CVectorObject::GetContourCount() const
{
    const auto starts = std::count_if(m_mainPoints.begin(), m_mainPoints.end(),
        [](const DigitizePoint* p) { return p->GetType() == PointKind::OutlineStart; });
    return std::max<int>(1, static_cast<int>(starts));
}

// The automatic rule is settled once and stored: one contour gives 0, three give 1. Contours added
// later do not change it by themselves.
int CVectorObject::GetFillRule()
{
    if (m_nFillRule == kAutomaticFillRule)
        m_nFillRule = GetContourCount() != 1 ? 1 : 0;
    return m_nFillRule;
}

// The same marks variable goes through both ClosePointList calls. The pair has to stay together
// around the evaluation, or the closing point would remain in the list.
void CVectorObject::EvaluateMainPoints(DigitizePtArray& out)
{
    const bool close = IsClosed() && m_mainPoints.size() >= 2;
    int marks = 0;
    if (close)
        ClosePointList(true, &marks, true);
    CalcWireframePoints(m_mainPoints, out, kCurveResolution, false);
    if (close)
        ClosePointList(false, &marks, true);
}

void CVectorObject::RebuildCurves()
{
    m_bBoundsValid = 0;
    m_edgeBins.clear();
    EvaluateMainPoints(CurvePoints());
    if (m_pCompanion)
        m_pCompanion->CalcWireframeAt({}, kRecalculate);
}

// Appends a point when kind is an outline kind, otherwise just rebuilds. The placement comes last,
// so that it is applied to curves freshly made from the digitised points.
void CVectorObject::CalcWireframeAt(const CPoint2D& position, int kind)
{
    if (IsOutlinePointKind(kind))
        m_mainPoints.Append(position, static_cast<short>(kind & 0xFFFF));
    RebuildCurves();
    // Under a placement the points stay where they were digitised and only the curves are shown placed.
    if (const CAffineTransformation* placement = GetTransformation())
        Transform(*placement, 1);
}

// Adds a copy without rebuilding; the curve and bounds stay as they are until CalcWireframeAt is
// called.
void CVectorObject::AddManualPoint(const DigitizePoint& point)
{
    m_mainPoints.Append(std::make_unique<DigitizePoint>(point));
}

void CVectorObject::CalcVectorBounds()
{
    bool any = false;
    CRect2D rect;
    const auto extend = [&](const DigitizePtArray& points) {
        for (const DigitizePt& pt : points) {
            const CPoint2D& p = pt.GetPoint();
            if (!any) {
                rect = CRect2D(p.x, p.x, p.y, p.y);
                any = true;
                continue;
            }
            rect.left = std::min(rect.left, p.x);
            rect.right = std::max(rect.right, p.x);
            rect.top = std::max(rect.top, p.y);
            rect.bottom = std::min(rect.bottom, p.y);
        }
    };
    extend(CurvePoints());
    for (const CCmplxFillOutline* sub : SubOutlines())
        extend(sub->CurvePoints());
    // Rounds outwards to whole units: left 3.4 and right 7.2 become 3 and 8. Top is the larger y,
    // so it takes the ceiling.
    rect = CRect2D(std::floor(rect.left), std::ceil(rect.right), std::ceil(rect.top), std::floor(rect.bottom));
    m_rcBounds = rect;
    m_bBoundsValid = any ? 1 : 0;
}

// Computes the bounds on demand and gives the caller a copy to enlarge, so m_rcBounds itself does
// not grow. A call that answers 0 leaves rect alone.
int CVectorObject::GetBoundingRect(CRect2D& rect, int flags)
{
    if (m_mainPoints.empty() && CurvePoints().empty() && SubOutlines().empty())
        return 0;
    if (!m_bBoundsValid)
        CalcVectorBounds();
    if (!m_bBoundsValid)
        return 0;
    rect = m_rcBounds;
    // Bit 1 asks for room around the outline: an upright line at x = 100 first becomes 90 to 110,
    // then 70 to 130.
    if (flags & 1) {
        if (rect.Width() == 0.0) {
            rect.left -= kEmptyExtentGrowth;
            rect.right += kEmptyExtentGrowth;
        }
        if (rect.top == rect.bottom) {
            rect.top += kEmptyExtentGrowth;
            rect.bottom -= kEmptyExtentGrowth;
        }
        rect.left -= kInflateMargin;
        rect.right += kInflateMargin;
        rect.top += kInflateMargin;
        rect.bottom -= kInflateMargin;
    }
    if (rect.Width() == 0.0) {
        rect.left -= 1.0;
        rect.right += 1.0;
    }
    if (rect.top == rect.bottom) {
        rect.top += 1.0;
        rect.bottom -= 1.0;
    }
    return 1;
}

void CVectorObject::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    for (DigitizePoint* point : m_mainPoints)
        list.push_back(point);
}

int CVectorObject::GetOutlineCount(int)
{
    return static_cast<int>(m_mainPoints.size());
}

int CVectorObject::GetFullBoundingRect(CRect2D& rect)
{
    const int answer = GetBoundingRect(rect, 1);
    if (m_pCompanion) {
        CRect2D sub;
        if (m_pCompanion->GetFullBoundingRect(sub)) {
            OrderRectVertically(sub);
            rect.left = std::min(rect.left, sub.left);
            rect.right = std::max(rect.right, sub.right);
            rect.top = std::max(rect.top, sub.top);
            rect.bottom = std::min(rect.bottom, sub.bottom);
        }
    }
    return answer;
}

int CVectorObject::HitTestPoint(const CPoint2D& position, int zoomPercent)
{
    CRect2D rect;
    if (GetBoundingRect(rect, 1)
        && (position.x < rect.left || position.x > rect.right || position.y > rect.top || position.y < rect.bottom))
        return 0;
    const DigitizePtArray& points = CurvePoints();
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < points.size(); ++i)
        nearest = std::min(nearest, SegmentDistance(points[i - 1].GetPoint(), points[i].GetPoint(), position));
    const double zoom = zoomPercent > 0 ? zoomPercent : 100;
    // The reach shrinks as the view is enlarged: 40 at zoom 100 becomes 20 at 200. A pen 120 wide
    // raises these to 60 and 30. With fewer than two curve points nearest is still the maximum,
    // and nothing is hit.
    return nearest < std::max(kHitDistance, m_dPenWidth / 2.0) * 100.0 / zoom ? 1 : 0;
}

void CVectorObject::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (m_pCompanion)
        m_pCompanion->Transform(transformation, pointsOnly);
    COutlines::Transform(transformation, pointsOnly);
    // A placed object comes here from CalcWireframeAt with pointsOnly set; going on to the rebuild
    // would call that method again without end.
    if (pointsOnly)
        return;
    for (DigitizePoint* point : m_originalPoints)
        transformation.TransformDigitizePoint(*point);
    transformation.TransformDigitizePoint(m_entryPoint);
    transformation.TransformDigitizePoint(m_exitPoint);
    // Measures how long a horizontal stretch of the pen's width becomes: doubling turns 3 into 6,
    // and a pure shift cancels out. Widths up to 1 are kept.
    if (m_dPenWidth > 1.0) {
        CPoint2D origin;
        CPoint2D end(m_dPenWidth, 0.0);
        transformation.TransformPoint(origin);
        transformation.TransformPoint(end);
        m_dPenWidth = origin.Distance(end);
    }
    CalcWireframeAt({}, kRecalculate);
}

int CVectorObject::IsPointInside(const CPoint2D& point, int rule, const ContourQuery& query) const
{
    return PointInContours(CurvePoints(), point, rule, query);
}

// Sorts the curve's edges into horizontal bands. An edge goes into each band it passes through, so
// a query has to look at one band alone.
void CVectorObject::BuildEdgeBins(const CRect2D& bounds)
{
    const double bottom = bounds.bottom;
    const auto bandCount = static_cast<std::size_t>((bounds.top - bounds.bottom) / kEdgeBinHeight);
    m_edgeBins.assign(bandCount, {});
    const DigitizePtArray& points = CurvePoints();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The step to an OutlineStart point is a jump between contours, not an edge.
        if (points[i + 1].GetType() == PointKind::OutlineStart)
            continue;
        const CPoint2D& a = points[i].GetPoint();
        const CPoint2D& b = points[i + 1].GetPoint();
        const auto band = [&](double y) { return static_cast<long long>(std::floor((y - bottom) / kEdgeBinHeight)); };
        const long long first = std::max(0LL, band(std::min(a.y, b.y)));
        const long long last = std::min(static_cast<long long>(bandCount) - 1, band(std::max(a.y, b.y)));
        for (long long j = first; j <= last; ++j)
            m_edgeBins[static_cast<std::size_t>(j)].push_back({a, b});
    }
}

int CVectorObject::IsPointInsideBinned(const CPoint2D& point, int rule)
{
    CRect2D bounds;
    if (!GetBoundingRect(bounds, 1))
        return 0;
    OrderRectVertically(bounds);
    // Built at the first query after a rebuild; RebuildCurves clears bins and bounds together, so
    // both describe the same curve.
    if (m_edgeBins.empty())
        BuildEdgeBins(bounds);
    const double band = std::floor((point.y - bounds.bottom) / kEdgeBinHeight);
    // Beyond the bands no edge is counted, and the fill rule is asked with zero crossings.
    if (band < 0.0 || band >= static_cast<double>(m_edgeBins.size()))
        return ApplyFillRule(0, rule);
    int crossings = 0;
    for (const EdgeBins& edge : m_edgeBins[static_cast<std::size_t>(band)])
        crossings += EdgeCrossing(point, edge.start, edge.end);
    return ApplyFillRule(crossings, rule);
}

// The running sums pass from the main points to each sub-outline, so the last result covers them
// all and depends on their order. A caller's sums are carried on in the same way.
std::uint32_t CVectorObject::ComputeOutlineChecksum(ChecksumSums* sums)
{
    ChecksumSums running;
    ChecksumSums& carried = sums ? *sums : running;
    std::uint32_t checksum
        = corvantia::ComputeOutlineChecksum(false, m_mainPoints, &carried, ChecksumMode::Fletcher, this, nullptr);
    for (CCmplxFillOutline* sub : SubOutlines())
        checksum = corvantia::ComputeOutlineChecksum(
            false, sub->MainPoints(), &carried, ChecksumMode::Fletcher, sub, nullptr);
    return checksum;
}

bool CVectorObject::WritePathText(std::string& text)
{
    OutlinePathTarget target;
    target.text = &text;
    return WritePath(target);
}

bool CVectorObject::WritePath(const OutlinePathTarget& target)
{
    const bool filled = !CurvePoints().empty() && CurvePoints().front().GetType() == PointKind::OutlineStart;
    const OutlinePathStyle style{
        GetLineColor(), GetFillColor(), m_dPenWidth, filled, GetFillRule() == FillRule::kOddEven};
    OutlinePathTarget own = target;
    own.object = this;
    // A closed line keeps no closing point: it is added for the time of writing, as for its curves, so that the
    // path returns to its start.
    const bool close = !filled && IsClosed() && m_mainPoints.size() >= 2;
    int marks = 0;
    if (close)
        ClosePointList(true, &marks, true);
    // The result is held until the closing point has been taken off, so a write that answers false
    // also leaves the list open again.
    const bool written = WriteOutlinePath(m_mainPoints, style, own);
    if (close)
        ClosePointList(false, &marks, true);
    return written;
}

} // namespace corvantia
