/*
 * Builds the wireframe of a fill outline from its main points and answers geometric questions
 * about the tree of outlines: bounds, hits, selection and export as paths. Area hit tests read the
 * wireframe through CurvePoints, so CalcWireframeAt has to run after the main points change. An
 * outline of kind kParent leaves bounds and hit tests to its children. Rectangles are normalised
 * before they are compared, since their corners may arrive in either order.
 */
#include "objects/fills/FillOutline.h"

#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/OutlineTests.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kSelectionChanged = 45313;
/// The pen and brush colour (0x00BBGGRR) in which fill outlines are written as paths.
constexpr int kPathExportColor = 0x010000;
constexpr int kSelectedPointKindOffset = 2000;

CRect2D Normalised(CRect2D r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

void Unite(CRect2D& into, const CRect2D& r)
{
    into.left = std::min(into.left, r.left);
    into.right = std::max(into.right, r.right);
    into.top = std::min(into.top, r.top);
    into.bottom = std::max(into.bottom, r.bottom);
}

/// Crossings of a ray from p towards growing x with the wireframe's contours, and the distance to the nearest.
int RayCrossings(const DigitizePtArray& points, const CPoint2D& p, double& nearest)
{
    int count = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A start point opens a new contour, so no edge joins it to the point before.
        if (points[i].GetType() == PointKind::OutlineStart)
            continue;
        const CPoint2D& a = points[i - 1].GetPoint();
        const CPoint2D& b = points[i].GetPoint();
        // The half-open test counts a vertex at the ray's height once and skips horizontal edges,
        // so the division below never meets zero. For p.y = 5, an edge from y 0 to 5 is skipped
        // and the next one from 5 to 10 counts.
        if ((a.y <= p.y) == (b.y <= p.y))
            continue;
        // For a = (0, 0), b = (10, 10) and p = (2, 4), x is 4 and the distance 2. A point on the
        // edge counts with distance 0.
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < p.x)
            continue;
        ++count;
        nearest = std::min(nearest, x - p.x);
    }
    return count;
}

bool OutsideRect(const CRect2D& r, const CPoint2D& p)
{
    return p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom;
}

} // namespace

void CCmplxFillOutline::CalcWireframeAt(const CPoint2D& position, int kind)
{
    m_bBoundsValid = 0;
    constexpr int kAppendKinds[]
        = {PointKind::Corner, PointKind::Curve, PointKind::OutlineStart, PointKind::OutlineStartB};
    if (std::find(std::begin(kAppendKinds), std::end(kAppendKinds), kind) != std::end(kAppendKinds)) {
        // The first corner or curve is stored as OutlineStartB, so that the list opens with a
        // start point.
        const bool first = m_mainPoints.empty() && (kind == PointKind::Corner || kind == PointKind::Curve);
        m_mainPoints.Append(position, static_cast<short>(first ? PointKind::OutlineStartB : kind));
    }
    DigitizePtArray& wireframe = CurvePoints();
    wireframe.clear();
    EvaluateMainPoints(wireframe);
    // A closed area whose contour does not return to its start gets a copy of the first point as a
    // corner, since RayCrossings only sees edges between neighbours in the list. A first point of
    // kind OutlineStart, plain or with the selection offset, gets none.
    if (GetOutlineKind() != OutlineType::kSplit && !wireframe.empty() && IsClosed()
        && !(wireframe.back().GetPoint() == wireframe.front().GetPoint())) {
        const int firstKind = wireframe.front().GetKind();
        if (firstKind != PointKind::OutlineStart && firstKind != PointKind::OutlineStart + kSelectedPointKindOffset) {
            DigitizePt closing = wireframe.front();
            closing.SetType(PointKind::Corner);
            wireframe.push_back(closing);
        }
    }
    wireframe.shrink_to_fit();
    for (auto& child : m_ChildOutlines)
        child->CalcWireframeAt(position, 4);
}

int CCmplxFillOutline::GetBoundingRect(CRect2D& rect, int flags)
{
    if (GetOutlineKind() == OutlineType::kParent) {
        bool any = false;
        CRect2D united;
        for (auto& child : m_ChildOutlines) {
            CRect2D r;
            if (!child->GetBoundingRect(r, flags))
                continue;
            r = Normalised(r);
            // The first rectangle replaces the default one; uniting with the default would stretch
            // the result towards it.
            if (!any)
                united = r;
            else
                Unite(united, r);
            any = true;
        }
        rect = Normalised(united);
        return 1;
    }
    const int answer = CVectorObject::GetBoundingRect(rect, flags);
    rect = Normalised(rect);
    for (auto& child : m_ChildOutlines) {
        CRect2D r;
        if (child->GetOutlineKind() == OutlineType::kHole && child->GetBoundingRect(r, flags))
            Unite(rect, Normalised(r));
    }
    return answer;
}

int CCmplxFillOutline::HitTestPoint(const CPoint2D& position)
{
    if (!m_mainPoints.empty() && m_mainPoints.front()->GetType() != PointKind::OutlineStart)
        return CVectorObject::HitTestPoint(position);
    double distance = DBL_MAX;
    return HitTestWithDistance(position, distance);
}

// Leaves distance as the caller set it when a split line, a point outside the bounds or a group
// decides the answer.
int CCmplxFillOutline::HitTestWithDistance(const CPoint2D& position, double& distance)
{
    if (GetOutlineKind() == OutlineType::kSplit && !m_mainPoints.empty()
        && m_mainPoints.front()->GetType() != PointKind::OutlineStart)
        return CVectorObject::HitTestPoint(position);
    CRect2D bounds;
    if (GetBoundingRect(bounds, 0) && OutsideRect(bounds, position))
        return 0;
    if (GetOutlineKind() == OutlineType::kParent) {
        for (auto& child : m_ChildOutlines)
            if (child->HitTestPoint(position))
                return 1;
        return 0;
    }
    distance = DBL_MAX;
    int crossings = RayCrossings(CurvePoints(), position, distance);
    // Holes add to the same count: a point inside both the outer contour and a hole may cross 1 +
    // 1 = 2 edges, which is even and so a miss. The nearest crossing may belong to a hole.
    for (auto& child : m_ChildOutlines)
        if (child->GetOutlineKind() == OutlineType::kHole)
            crossings += RayCrossings(child->CurvePoints(), position, distance);
    return (crossings & 1) ? 1 : 0;
}

CCmplxFillOutline* CCmplxFillOutline::FindOutlineAt(const CPoint2D& position, double& distance)
{
    CCmplxFillOutline* best = nullptr;
    double bestDistance = DBL_MAX;
    for (auto child = m_ChildOutlines.rbegin(); child != m_ChildOutlines.rend(); ++child) {
        double d = DBL_MAX;
        CCmplxFillOutline* found = (*child)->FindOutlineAt(position, d);
        // Walking backwards with <= lets the child that stands earlier in the list win a tie. A
        // split line that was hit still has DBL_MAX and loses to an area at distance 3.
        if (found && (!best || d <= bestDistance)) {
            best = found;
            bestDistance = d;
        }
    }
    if (best) {
        distance = bestDistance;
        return best;
    }
    double own = DBL_MAX;
    if (!HitTestWithDistance(position, own))
        return nullptr;
    distance = own;
    return this;
}

int CCmplxFillOutline::HitTestVector(COru4DocInterface*, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    return SelectPointsInBand(selection, Normalised(rect), GetTransformation());
}

int CCmplxFillOutline::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    const CAffineTransformation* placement = GetTransformation();
    if (!placement)
        return CVectorObject::SelectInRegion(context, region);
    if (m_mainPoints.empty() || context.editMode == EditMode::kStitches)
        return 0;
    return SelectPointsWhere(context.selection, [&region, placement](const CPoint2D& kept, const CPoint2D&) {
        // The region is compared with the point where it is shown, in whole units, not with the
        // stored position.
        const CPoint2D shown = PlacedPoint(placement, kept);
        return region.Contains(CPoint2D(RoundToInt(shown.x), RoundToInt(shown.y)));
    });
}

int CCmplxFillOutline::SelectPointsInBand(
    std::vector<DigitizePoint*>& selection, const CRect2D& area, const CAffineTransformation* shownBy)
{
    // An outline's own transformation replaces the inherited one rather than combining with it,
    // and the children inherit whichever is in force.
    if (GetTransformation())
        shownBy = GetTransformation();
    int answer = SelectPointsWhere(selection, [&area, shownBy](const CPoint2D& kept, const CPoint2D&) {
        const CPoint2D shown = PlacedPoint(shownBy, kept);
        return !OutsideRect(area, CPoint2D(RoundToInt(shown.x), RoundToInt(shown.y)));
    });
    for (const auto& child : m_ChildOutlines)
        if (const int childAnswer = child->SelectPointsInBand(selection, area, shownBy))
            answer = childAnswer;
    return answer;
}

int CCmplxFillOutline::CollectOutlinesInRect(std::vector<CCmplxFillOutline*>& list, const CRect2D& rect)
{
    const CRect2D area = Normalised(rect);
    CRect2D bounds;
    if (GetBoundingRect(bounds, 0)) {
        const CPoint2D low(RoundToInt(bounds.left), RoundToInt(bounds.top));
        const CPoint2D high(RoundToInt(bounds.right), RoundToInt(bounds.bottom));
        // An outline that fits whole, edges included, is listed without a look at its children;
        // they are tried only when it does not fit.
        if (!OutsideRect(area, low) && !OutsideRect(area, high)) {
            list.push_back(this);
            return kSelectionChanged;
        }
    }
    int answer = 0;
    for (auto& child : m_ChildOutlines)
        if (const int childAnswer = child->CollectOutlinesInRect(list, rect); childAnswer && !answer)
            answer = childAnswer;
    return answer;
}

int CCmplxFillOutline::ConvertToVectorObjects(const OutlinePathTarget& target)
{
    m_brush.style = VectorBrush::kSolid;
    m_pen.style = VectorPen::kSolid;
    SetFillColor(kPathExportColor);
    SetLineColor(kPathExportColor);
    SetLineWidth(0.0);
    const bool filled = !CurvePoints().empty() && CurvePoints().front().GetType() == PointKind::OutlineStart;
    // The colours are read after the setters above, so the path carries the export colour. Those
    // setters change the outline itself, which keeps the export pen and brush afterwards.
    const OutlinePathStyle style{
        GetLineColor(), GetFillColor(), m_dPenWidth, filled, GetFillRule() == FillRule::kOddEven};
    OutlinePathTarget own = target;
    own.object = this;
    WriteOutlinePath(m_mainPoints, style, own);
    // Each child gets the caller's target, not the local copy, and enters itself as the object.
    for (const auto& child : m_ChildOutlines)
        child->ConvertToVectorObjects(target);
    return 0;
}

} // namespace corvantia
