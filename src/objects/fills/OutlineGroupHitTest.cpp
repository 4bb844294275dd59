/*
 * Decides what a point, a band or a lasso picks in an outline group, and computes the group's
 * centre and the signed area of one outline. Whole outlines are tested as the group's
 * transformation places them, so a hit agrees with what is displayed. Band and lasso branch on the
 * editing mode: stitches go into lists kept by the document, otherwise whole outlines go into
 * m_SubSelection and single points into the caller's selection. A caught outline outranks points,
 * so the point selection is then emptied. The centre search uses the point test to learn whether
 * the middle of the box lies on the fill.
 */
#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "platform/numbers/Rounding.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// How near an unfilled vector shape's outline a hit must lie, unless half its line is wider.
constexpr double kLineHitDistance = 40.0;
constexpr int kStitchEditMode = 3;
// Answers of the selection tests: whole outlines taken by the band, stitches taken, or an earlier
// selection emptied with nothing new in its place.
constexpr int kSelectionChanged = 45313;
constexpr int kStitchesSelected = 45400;
constexpr int kSelectionCleared = 45401;

// The pointer is borrowed from the child. A child that is no CVectorObject gives null, so the
// result must be tested before use.
const DigitizePtArray* WireframeOf(const COutlines& child)
{
    const auto* outline = dynamic_cast<const CVectorObject*>(&child);
    return outline ? &outline->CurvePoints() : nullptr;
}

// Projects p onto the line through a and b and clamps the result to the segment. With a (0,0) and
// b (10,0), p (4,3) gives t 0.4 and the point (4,0), while p (12,3) gives 1.2, clamped to the end
// (10,0). A segment of zero length yields a instead of dividing by zero.
CPoint2D NearestOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    const double length2 = d.x * d.x + d.y * d.y;
    const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0, 1.0) : 0.0;
    return {a.x + t * d.x, a.y + t * d.y};
}

// Coinciding edges count as inside. Both boxes need ordered edges, which Normalised provides.
bool Inside(const CRect2D& outer, const CRect2D& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
        && inner.bottom <= outer.bottom;
}

/// The box of every point of the outlines; false when they have none.
bool BoxOf(const std::vector<DigitizePtArray>& outlines, CRect2D& box)
{
    bool any = false;
    for (const DigitizePtArray& points : outlines)
        for (const DigitizePt& pt : points) {
            const CPoint2D& p = pt.GetPoint();
            // The first point seeds a box of zero size, so nothing the caller left in the box can
            // widen it.
            if (!any)
                box = CRect2D(p.x, p.x, p.y, p.y);
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
            any = true;
        }
    return any;
}

// A band may arrive with its edges swapped: left 50 and right 20 become 20 and 50. Without this
// the range tests in HitTestVector could match nothing.
CRect2D Normalised(CRect2D r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

// On false the box must not be used; HitTestVector then passes over the outline, its points
// included.
bool COutlineGroup::ShownBounds(CCmplxFillOutline& outline, CRect2D& bounds) const
{
    // The band is drawn where the fill is shown: under a placement that is the box of the placed outline.
    if (!GetTransformation())
        return outline.GetBoundingRect(bounds, 0) != 0;
    return BoxOf({PlacedWireframe(outline, GetTransformation())}, bounds);
}

// Split lines are left out, since HitTestPoint would otherwise count their crossings along with
// those of the fill's boundaries.
std::vector<DigitizePtArray> COutlineGroup::ShownOutlines() const
{
    std::vector<DigitizePtArray> outlines;
    for (const auto& child : m_children)
        if (!IsSplitLine(child.get()))
            outlines.push_back(PlacedWireframe(*child, GetTransformation()));
    return outlines;
}

int COutlineGroup::HitTestPoint(const CPoint2D& position)
{
    // A press hits the fill where it is shown and sewn.
    const std::vector<DigitizePtArray> outlines = ShownOutlines();
    const double x = position.x;
    const double y = position.y;
    // Objects outside the vector list, and vector shapes with a brush colour, are hit anywhere in
    // their area. The test follows a ray from the position towards greater x and sums the edges it
    // meets.
    if (!m_InVectorList || Style().VectorParams.BrushColor.m_nColor != -1) {
        int crossings = 0;
        for (const DigitizePtArray& points : outlines) {
            for (std::size_t i = 1; i < points.size(); ++i) {
                const CPoint2D& p = points[i - 1].GetPoint();
                const CPoint2D& q = points[i].GetPoint();
                // The step onto an OutlineStart point joins two separate figures and is no edge. A
                // horizontal edge runs along the ray and would divide by zero below.
                if (points[i].GetType() == PointKind::OutlineStart || p.y == q.y)
                    continue;
                if ((p.y - y) * (q.y - y) > 0.0 || (x > p.x && x > q.x))
                    continue;
                // For an edge from (0,0) to (10,10) and y 4 the crossing lies at x 4, so a
                // position with x 6 is already past it.
                if (x > p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x))
                    continue;
                // The sign gives the edge's direction. An end exactly at y counts as lying on the
                // greater side, so a shared corner is counted once: with y 5, the edges from y 0
                // to 5 and from 5 to 10 add 1 and 0.
                crossings += p.y < y ? 1 : (q.y < y ? -1 : 0);
            }
        }
        // Adding 1 or -1 changes the parity alike, so the lowest bit serves the odd-even rule. Two
        // nested outlines running the same way sum to 2 inside the inner one: a hit by winding, a
        // miss by odd-even.
        return m_nFillRule == kOddEvenRule ? (crossings & 1) : (crossings != 0 ? 1 : 0);
    }
    if (Style().VectorParams.PenColor.m_nColor == -1)
        return 0;
    // A pen width of 100 gives a reach of 50; a width of 60 gives only 30, so the 40 of
    // kLineHitDistance applies.
    const double reach = std::max(kLineHitDistance, Style().VectorParams.PenWidth / 2.0);
    for (const DigitizePtArray& points : outlines) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            const CPoint2D& p = points[i - 1].GetPoint();
            const CPoint2D& q = points[i].GetPoint();
            if (NearestOnSegment(p, q, position).Distance(position) < reach)
                return 1;
        }
    }
    return 0;
}

int COutlineGroup::HitTestVector(COru4DocInterface* document, const CRect2D& rect)
{
    std::vector<DigitizePoint*> noPoints;
    return HitTestVector(document, noPoints, rect);
}

int COutlineGroup::HitTestVector(
    COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    const CRect2D area = Normalised(rect);
    int result = 0;
    if (document && document->GetEditingMode() == kStitchEditMode) {
        std::vector<CExpandedPoint*>& selected = document->SelectedStitches();
        std::vector<CExpandedPoint*>& current = document->CurrentStitches();
        // Noted before the lists are emptied, so the caller hears of the change even when the band
        // catches no stitch.
        if (!selected.empty() || !current.empty())
            result = kSelectionCleared;
        selected.clear();
        current.clear();
        for (CExpandedPoint& stitch : m_stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            if (p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom) {
                // The document receives addresses of elements of m_stitches, which are valid only
                // while those elements stay in place.
                selected.push_back(&stitch);
                result = kStitchesSelected;
            }
        }
        return result;
    }
    if (!selection.empty()) {
        selection.clear();
        result = kSelectionCleared;
    }
    m_SubSelection.clear();
    for (const auto& child : m_children) {
        auto* outline = dynamic_cast<CCmplxFillOutline*>(child.get());
        CRect2D bounds;
        if (!outline || !ShownBounds(*outline, bounds))
            continue;
        // Once an outline lies wholly in the band the point selection will be dropped, so later
        // outlines are not asked for points.
        if (m_SubSelection.empty()) {
            const int answer = outline->HitTestVector(document, selection, rect);
            // A child that merely reports a cleared selection must not overwrite what an earlier
            // child caught.
            if (answer != 0 && answer != kSelectionCleared)
                result = answer;
        }
        if (Inside(area, Normalised(bounds))) {
            m_SubSelection.push_back(outline);
            result = kSelectionChanged;
        }
    }
    // Whole outlines caught by the band are the selection; their points are not selected as well.
    if (!m_SubSelection.empty())
        selection.clear();
    return result;
}

CPoint2D COutlineGroup::GetCenter()
{
    // Under a placement the centre is that of the fill as it is shown: the box of its placed outlines.
    std::vector<DigitizePtArray> outlines;
    // Gathered even without a placement, because the search for the nearest point below needs the
    // outlines too.
    for (const auto& child : m_children)
        outlines.push_back(PlacedWireframe(*child, GetTransformation()));
    CRect2D bounds;
    if (GetTransformation() ? !BoxOf(outlines, bounds) : !GetBoundingRect(bounds, 0))
        return {};
    bounds = Normalised(bounds);
    const CPoint2D centre(
        std::trunc((bounds.left + bounds.right) / 2.0), std::trunc((bounds.top + bounds.bottom) / 2.0));
    // The middle of a ring, for example, lies in its hole; the nearest point on an outline is then
    // taken instead.
    if (HitTestPoint(CPoint2D(RoundToInt(centre.x), RoundToInt(centre.y))))
        return centre;
    // Remains the answer when no outline has a segment to measure.
    CPoint2D nearest = centre;
    double best = std::numeric_limits<double>::max();
    for (const DigitizePtArray& points : outlines)
        for (std::size_t i = 1; i < points.size(); ++i) {
            const CPoint2D onSegment = NearestOnSegment(points[i - 1].GetPoint(), points[i].GetPoint(), centre);
            if (const double d = onSegment.Distance(centre); d < best) {
                best = d;
                nearest = onSegment;
            }
        }
    return nearest;
}

// Returns the signed area enclosed by the child at the truncated index, so 1.7 means child 1. The
// square (0,0), (10,0), (10,10), (0,10) sums to 200 and gives 100; run the other way it gives
// -100. Figures of opposite direction within one child therefore subtract. An index out of range
// or a child without points gives 0.
double COutlineGroup::GetColumnWidthAt(double index)
{
    if (index < 0.0 || index >= static_cast<double>(m_children.size()))
        return 0.0;
    const DigitizePtArray* points = WireframeOf(*m_children[static_cast<std::size_t>(index)]);
    if (!points || points->empty())
        return 0.0;
    double sum = 0.0;
    std::size_t start = 0;
    auto closeFigure = [&](std::size_t end) {
        for (std::size_t k = start; k < end; ++k) {
            const CPoint2D& a = (*points)[k].GetPoint();
            // The last point of a figure is joined back to its first, so the figure need not
            // repeat its starting point.
            const CPoint2D& b = (*points)[k + 1 < end ? k + 1 : start].GetPoint();
            sum += (a.x + b.x) * (b.y - a.y);
        }
    };
    for (std::size_t i = 1; i < points->size(); ++i)
        if ((*points)[i].GetType() == PointKind::OutlineStart) {
            closeFigure(i);
            start = i;
        }
    // No OutlineStart follows the last figure, so it is closed here.
    closeFigure(points->size());
    return sum / 2.0;
}

int COutlineGroup::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    // The lasso is drawn where the fill is shown, through its placement when it has one.
    const CAffineTransformation* placement = GetTransformation();
    // Main points are kept unplaced, so each is placed first and then rounded to whole units for
    // the region test.
    const auto inRegion = [&region, placement](const CPoint2D& kept) {
        const CPoint2D p = PlacedPoint(placement, kept);
        return region.Contains(CPoint2D(RoundToInt(p.x), RoundToInt(p.y)));
    };
    if (context.editMode == kStitchEditMode) {
        if (!context.document)
            return 0;
        std::vector<CExpandedPoint*>& selected = context.document->SelectedStitches();
        // Unlike the band, the lasso adds to the stitches already selected, and the answer below
        // reflects the whole list.
        for (CExpandedPoint& stitch : m_stitches)
            if (region.Contains(stitch.GetPoint2D()))
                selected.push_back(&stitch);
        return selected.empty() ? 0 : kStitchesSelected;
    }
    int result = 0;
    m_SubSelection.clear();
    for (const auto& child : m_children) {
        if (m_SubSelection.empty()) {
            const int answer = child->SelectInRegion(context, region);
            if (answer != 0 && answer != kSelectionCleared)
                result = answer;
        }
        const DigitizePointList& points = child->MainPoints();
        // An outline is taken whole only if the region contains all its main points; its curve
        // between them is not tested.
        if (std::all_of(points.begin(), points.end(), [&](const DigitizePoint* p) { return inRegion(p->GetPoint()); }))
            m_SubSelection.push_back(child.get());
    }
    // Whole outlines taken by the loop stand for their points.
    if (!m_SubSelection.empty())
        context.selection.clear();
    return result;
}

} // namespace corvantia
