/*
 * Computes the geometry of a complex fill: its wireframe, transformed points, bounds, point lists
 * and hit test. CalcWireframeAt is the hub. It turns a plain direction line into guide objects,
 * recalculates the dependent parts, adds a digitized point when the mode asks for one and rebuilds
 * the fill's own curve. It also marks the cached bounds stale, and the bounds getters refill them
 * on demand. Transform moves the parts first and then runs the same recalculation, so curves and
 * bounds follow the moved points.
 */
#include "geometry/transform/GeneralTransformation.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// The mode that recalculates guides and satin as well, appending no point; it is also what the
// parts are called with.
constexpr int kRecalculate = 4;
/// The mode in which a wireframe call only recomputes, appending nothing.
constexpr int kNoPointMode = 35;
constexpr double kWireframeResolution = 1.0;
/// Growth of a grown rectangle: a flat side opens by the first, then every side moves out by the second.
constexpr double kFlatGrowth = 10.0;
constexpr double kGrowth = 20.0;

/// The rectangle (y up) moved out as bounds are grown for the views.
CRect2D GrownBounds(CRect2D rect)
{
    // A rectangle with left and right both at 5 becomes -5 to 15 here and -25 to 35 after the
    // second growth.
    if (rect.Width() == 0.0) {
        rect.left -= kFlatGrowth;
        rect.right += kFlatGrowth;
    }
    if (rect.top == rect.bottom) {
        rect.top += kFlatGrowth;
        rect.bottom -= kFlatGrowth;
    }
    return Grown(rect, kGrowth);
}

// Adds a square around the point, or nothing for a null point. With y up, the larger y goes in as
// the top.
void IncludePoint(RectUnion& bounds, const DigitizePoint* point, double margin)
{
    if (!point)
        return;
    const CPoint2D p = point->GetPoint();
    bounds.Add(CRect2D(p.x - margin, p.x + margin, p.y + margin, p.y - margin));
}

// Adds nothing for a null object or one that reports no bounds, so an empty rectangle cannot
// stretch the union.
void IncludeObject(RectUnion& bounds, COutlines* object)
{
    CRect2D rect;
    if (object && object->GetBoundingRect(rect, 0))
        bounds.Add(Normalized(rect));
}

} // namespace

// Points the direction ends at the guide's first and last points without owning them. They hold
// only while the guide keeps those points, and a guide of one point gives the same point for both.
void CCmplxFill::DesignateGuideEnds()
{
    if (!m_pFirstGuide || m_pFirstGuide->MainPoints().empty())
        return;
    m_pDirectionStart = m_pFirstGuide->MainPoints().front();
    m_pDirectionEnd = m_pFirstGuide->MainPoints().back();
}

// Does nothing when a first guide exists or an end is missing, so repeated calls are harmless. The
// second guide is created empty if absent.
void CCmplxFill::BuildGuidesFromDirection()
{
    if (m_pFirstGuide || !m_pDirectionStart || !m_pDirectionEnd)
        return;
    if (!m_pSecondGuide) {
        m_pSecondGuide = std::make_unique<CDirectionPoints>();
        m_pSecondGuide->m_nDigitizingState = m_nDigitizingState;
    }
    m_pFirstGuide = std::make_unique<CDirectionPoints>();
    m_pFirstGuide->m_nDigitizingState = m_nDigitizingState;
    // The guide takes over the two ends of the straight line.
    std::unique_ptr<DigitizePoint> start = m_pOwnDirectionStart
        ? std::move(m_pOwnDirectionStart)
        : std::make_unique<DigitizePoint>(m_pDirectionStart->GetPoint(), PointKind::DirectionStart);
    // An end the fill owns is moved into the guide; one it merely refers to is copied, leaving the
    // original with its holder.
    std::unique_ptr<DigitizePoint> end = m_pOwnDirectionEnd
        ? std::move(m_pOwnDirectionEnd)
        : std::make_unique<DigitizePoint>(m_pDirectionEnd->GetPoint(), PointKind::DirectionEnd);
    m_pFirstGuide->MainPoints().Append(std::move(start));
    m_pFirstGuide->MainPoints().Append(std::move(end));
    // Must follow both appends: where an end was copied, the direction pointer still names the
    // original point until this call.
    DesignateGuideEnds();
    m_pFirstGuide->CalcWireframeAt({}, kRecalculate);
}

// The mode selects one of three paths: kRecalculate refreshes guides and satin, kNoPointMode skips
// both that and appending, and any other value is the kind of a new point placed at the offset.
// The outline and the fill's own curve are refreshed in all three.
void CCmplxFill::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    BuildGuidesFromDirection();
    if (mode == kRecalculate) {
        if (m_pFirstGuide && !m_pFirstGuide->MainPoints().empty() && !m_pDirectionStart)
            DesignateGuideEnds();
        if (m_pFirstGuide) {
            m_pFirstGuide->m_pFillOwner = this;
            m_pFirstGuide->CalcWireframeAt(offset, kRecalculate);
        }
        if (m_pSecondGuide)
            m_pSecondGuide->CalcWireframeAt(offset, kRecalculate);
        if (m_pComplexSatin)
            m_pComplexSatin->CalcWireframeAt(offset, kRecalculate);
    }
    m_bBoundsValid = 0;
    if (mode != kRecalculate && mode != kNoPointMode) {
        InvalidateComplexSatin();
        auto point = std::make_unique<DigitizePoint>(offset, static_cast<short>(mode));
        // Evaluated before AddManualPoint, so it tells whether an outline existed before this
        // point. A starting point sets the count to 1, later ones raise it.
        const bool starts = mode == PointKind::OutlineStart || mode == PointKind::OutlineStartB || !m_pRootFillOutline;
        AddManualPoint(std::move(point));
        m_nDigitizedCount = starts ? 1 : m_nDigitizedCount + 1;
    }
    if (m_pRootFillOutline) {
        m_pRootFillOutline->m_pFillOwner = this;
        if (!m_pRootFillOutline->MainPoints().empty())
            m_pRootFillOutline->CalcWireframeAt({}, kRecalculate);
    }
    m_outlinePts1.clear();
    // The reserve is a guess, not a limit: 10 main points reserve 500 entries, 20 or more reserve
    // 1000, and the excess is given back below.
    m_outlinePts1.reserve(std::min<std::size_t>(50 * m_mainPoints.size(), 1000));
    CalcWireframePoints(m_mainPoints, m_outlinePts1, kWireframeResolution, false);
    m_outlinePts1.shrink_to_fit();
}

void CCmplxFill::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (m_pComplexSatin)
        m_pComplexSatin->Transform(transformation, 0);
    if (m_pFirstGuide)
        m_pFirstGuide->Transform(transformation, 0);
    // The second guide may be empty, as BuildGuidesFromDirection creates it, and then has nothing
    // to transform.
    if (m_pSecondGuide && !m_pSecondGuide->MainPoints().empty())
        m_pSecondGuide->Transform(transformation, 0);
    for (const auto& line : m_intermediateLines)
        line->Transform(transformation, 0);
    if (m_pRootFillOutline)
        m_pRootFillOutline->Transform(transformation, 0);
    if (!pointsOnly) {
        for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get()})
            if (point)
                transformation.TransformDigitizePoint(*point);
        // With a guide present the ends are normally its own points, already transformed above;
        // doing them here would apply the transformation twice.
        if (!m_pFirstGuide)
            for (DigitizePoint* point : {m_pDirectionStart, m_pDirectionEnd})
                if (point)
                    transformation.TransformDigitizePoint(*point);
        COutlines::Transform(transformation, 0);
    }
    CalcWireframeAt({}, kRecalculate);
}

// Without an outline that reports bounds, the cache holds a default rectangle and still counts as
// valid.
void CCmplxFill::CalcVectorBounds()
{
    CRect2D rect;
    m_bounds = m_pRootFillOutline && m_pRootFillOutline->GetBoundingRect(rect, 0) ? Normalized(rect) : CRect2D();
    m_bBoundsValid = 1;
}

// Bit 0 of the flags asks for the grown rectangle. The cache itself stays ungrown, so repeated
// calls do not add up. The result is 1 even for a fill without an outline.
int CCmplxFill::GetBoundingRect(CRect2D& rect, int flags)
{
    if (!m_bBoundsValid)
        CalcVectorBounds();
    rect = (flags & 1) ? GrownBounds(m_bounds) : m_bounds;
    return 1;
}

int CCmplxFill::GetFullBoundingRect(CRect2D& rect)
{
    if (!m_bBoundsValid)
        CalcVectorBounds();
    RectUnion bounds;
    bounds.Add(Normalized(m_bounds));
    IncludeObject(bounds, m_pRootFillOutline.get());
    // Room for the drawn markers: a point size of 2 widens the box by 6 on each side.
    const double margin = 3.0 * m_nPointSize;
    IncludePoint(bounds, m_pExitPoint.get(), margin);
    IncludePoint(bounds, m_pEntryPoint.get(), margin);
    IncludePoint(bounds, m_pDirectionStart, 0.0);
    IncludePoint(bounds, m_pDirectionEnd, 0.0);
    // A guide without points (as a fill read back holds until it is sewn) has no bounds of its own to add.
    for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()})
        if (guide && !guide->MainPoints().empty())
            IncludeObject(bounds, guide);
    rect = GrownBounds(bounds.Get());
    return 1;
}

// Counts points, not outlines: two outlines of 4 and 3 points with no main points of the fill give
// 7.
int CCmplxFill::GetOutlineCount(int)
{
    int count = static_cast<int>(m_mainPoints.size());
    for (const CCmplxFillOutline* outline : GetOutlines())
        count += static_cast<int>(outline->MainPoints().size());
    return count;
}

// Appends borrowed pointers and returns the number of outlines, including those without points.
// Although const, it retypes each first point as OutlineStart, which lets a reader split the flat
// list into rings.
int CCmplxFill::GetOutlinePoints(std::vector<DigitizePoint*>& list) const
{
    const std::vector<CCmplxFillOutline*> outlines = GetOutlines();
    for (CCmplxFillOutline* outline : outlines) {
        if (outline->MainPoints().empty())
            continue;
        outline->MainPoints().front()->SetType(PointKind::OutlineStart);
        list.insert(list.end(), outline->MainPoints().begin(), outline->MainPoints().end());
    }
    return static_cast<int>(outlines.size());
}

void CCmplxFill::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    COutlines::GetAllPointLists(list);
    if (m_pRootFillOutline)
        m_pRootFillOutline->GetAllPointLists(list);
    for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get()})
        if (point)
            list.push_back(point);
    // With an active complex satin the direction points are left out of the list.
    if (HasActiveComplexSatin())
        return;
    // The guide's points already include the designated ends, so the ends are listed separately
    // only when there is no guide.
    if (m_pFirstGuide) {
        for (const CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()})
            if (guide)
                list.insert(list.end(), guide->MainPoints().begin(), guide->MainPoints().end());
    } else {
        for (DigitizePoint* point : {m_pDirectionStart, m_pDirectionEnd})
            if (point)
                list.push_back(point);
    }
}

// Casts a ray towards larger x and tests the parity of its crossings. In a square from 0 to 10,
// the point (5, 3) meets only the right side, giving 1. Inside a hole the ray meets the hole's
// edge and the outer edge, giving 0. Only consecutive curve points are joined, so a ring must end
// where it starts.
int CCmplxFill::HitTestPoint(const CPoint2D& position)
{
    int crossings = 0;
    for (const CCmplxFillOutline* outline : GetOutlines()) {
        const DigitizePtArray& ring = outline->CurvePoints();
        for (std::size_t i = 1; i < ring.size(); ++i) {
            // This point opens a new ring, so no edge runs to it from the previous point.
            if (ring[i].GetType() == PointKind::OutlineStart)
                continue;
            const CPoint2D a = ring[i - 1].GetPoint();
            const CPoint2D b = ring[i].GetPoint();
            const bool spans = (a.y <= position.y && b.y >= position.y) || (a.y >= position.y && b.y <= position.y);
            // Level edges are dropped before the division by b.y - a.y, and edges wholly to the
            // left cannot meet the ray.
            if (!spans || a.y == b.y || (position.x > a.x && position.x > b.x))
                continue;
            const double x = a.x + (position.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= position.x)
                crossings += a.y < position.y ? 1 : -1;
        }
    }
    // Adding or subtracting 1 changes parity alike, so the sign of a crossing does not affect the
    // answer.
    return (crossings & 1) != 0 ? 1 : 0;
}

} // namespace corvantia
