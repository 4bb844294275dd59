/*
 * Measures an object: finds stitches by index, distances to them, hits, centres and enclosing
 * rectangles. Stitch access goes through GetStitch, so m_bShowTieInOff decides whether tie
 * stitches count in DistanceToPoint too. GetCenter relies on HitTestPoint, which takes the
 * bounding rectangle first and then a region if CreateRegion gives one. Rectangles keep the larger
 * y in top, so the centre and hit calculations normalise them first.
 */
#include "geometry/points/Region2D.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "objects/core/StitchFunctions.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cfloat>

namespace corvantia {

namespace {

CPoint2D WholePoint(const CExpandedPoint& stitch)
{
    const IntPoint p = stitch.GetPoint();
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

/// The rectangle with left <= right and top <= bottom.
CRect2D Normalised(const CRect2D& r)
{
    return {std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
}

/// The centre of the bounding rectangle in whole units, halved the way integers halve.
CPoint2D IntegerCentre(const CRect2D& rect)
{
    // Division of whole numbers drops the fraction towards zero: edges 3 and 4 give 3, edges -5
    // and 0 give -2.
    const int cx = (RoundToInt(rect.left) + RoundToInt(rect.right)) / 2;
    const int cy = (RoundToInt(rect.top) + RoundToInt(rect.bottom)) / 2;
    return {static_cast<double>(cx), static_cast<double>(cy)};
}

} // namespace

CExpandedPoint* COutlines::GetStitch(int index)
{
    if (index < 0)
        return nullptr;
    // The lambda lowers index by the length of each array it passes. With 3 tie-in and 10 main
    // stitches, index 12 becomes 9 and names the last main stitch, while 13 reaches the first
    // tie-off stitch.
    auto take = [&index](StitchArray& stitches) -> CExpandedPoint* {
        if (index < static_cast<int>(stitches.size()))
            return &stitches[index];
        index -= static_cast<int>(stitches.size());
        return nullptr;
    };
    if (!m_bShowTieInOff)
        return take(m_stitches);
    for (StitchArray* part : {&m_tieInStitches, &m_stitches, &m_tieOffStitches})
        if (CExpandedPoint* stitch = take(*part))
            return stitch;
    return nullptr;
}

double COutlines::DistanceToPoint(const CPoint2D& position)
{
    double best = DBL_MAX;
    const CExpandedPoint* previous = nullptr;
    const int count = GetStitchCount();
    for (int i = 0; i < count; ++i) {
        const CExpandedPoint* stitch = GetStitch(i);
        // A stitch without coordinates is passed over and previous is kept, so the segment joins
        // the stitches on either side. Fewer than two usable stitches leave DBL_MAX.
        if (!stitch || !StitchFunction::HasCoordinates(*stitch))
            continue;
        if (previous) {
            CPoint2D nearest;
            best
                = std::min(best, PointToSegmentDistance(WholePoint(*previous), WholePoint(*stitch), position, nearest));
        }
        previous = stitch;
    }
    return best;
}

int COutlines::HitTestPoint(const CPoint2D& position)
{
    CRect2D rect;
    if (!GetBoundingRect(rect, 1))
        return 0;
    // Design rectangles are closed: a point on any edge, the right and upper ones included, lies inside.
    const CRect2D r = Normalised(rect);
    if (!(position.x >= r.left && position.x <= r.right && position.y >= r.top && position.y <= r.bottom))
        return 0;
    const std::unique_ptr<CRegion2D> region = CreateRegion();
    // Without a region the rectangle alone decides.
    return !region || region->Contains(position) ? 1 : 0;
}

int COutlines::GetStitchObjectQuickRect(CRect2D& rect, const COru4DocInterface* document)
{
    constexpr int kMarkerScale = 3;
    constexpr double kMargin = 10.0;
    // The result is 1 even when there is no bounding rectangle; rect is then whatever the call
    // left in it.
    if (!GetFullBoundingRect(rect))
        return 1;
    if (const COutlines* previous = document ? document->GetPreviousObject(this) : nullptr) {
        const IntPoint last = previous->GetLastStitchPoint();
        // A previous last stitch outside a side moves that side three point sizes past it: with
        // size 4, left at 100 and last.x at 80, left becomes 68.
        const double m = kMarkerScale * m_nPointSize;
        // The top holds the largest y.
        if (last.x < rect.left)
            rect.left = last.x - m;
        if (last.x > rect.right)
            rect.right = last.x + m;
        if (last.y > rect.top)
            rect.top = last.y + m;
        if (last.y < rect.bottom)
            rect.bottom = last.y - m;
    }
    rect = Grown(rect, kMargin);
    return 1;
}

std::unique_ptr<CRegion2D> COutlines::CreateRegion() const
{
    return nullptr;
}

CPoint2D COutlines::GetCenter()
{
    CRect2D rect;
    GetBoundingRect(rect, 1);
    const CPoint2D centre = IntegerCentre(Normalised(rect));
    // A centre that misses the shape, as in a ring or crescent, is replaced by the nearest point
    // on the outlines; with no segment at all the centre is returned.
    if (HitTestPoint(centre))
        return centre;
    double best = DBL_MAX;
    CPoint2D nearestPoint = centre;
    for (const DigitizePtArray* outline : {&m_outlinePts0, &m_outlinePts1, &m_outlinePts2})
        for (std::size_t i = 1; i < outline->size(); ++i) {
            CPoint2D nearest;
            const double d
                = PointToSegmentDistance((*outline)[i - 1].GetPoint(), (*outline)[i].GetPoint(), centre, nearest);
            if (d < best) {
                best = d;
                nearestPoint = nearest;
            }
        }
    return nearestPoint;
}

CPoint2D COutlines::GetOutlineCentroid(double* width)
{
    if (width)
        *width = GetColumnWidthAt(0.0);
    CRect2D rect;
    GetBoundingRect(rect, 1);
    const CPoint2D centre = IntegerCentre(Normalised(rect));
    double total = 0.0;
    CPoint2D weighted;
    for (const DigitizePtArray* outline : {&m_outlinePts0, &m_outlinePts1, &m_outlinePts2})
        for (std::size_t i = 1; i < outline->size(); ++i) {
            const CPoint2D a = (*outline)[i - 1].GetPoint();
            const CPoint2D b = (*outline)[i].GetPoint();
            const double length = PointDistance(a, b);
            if (length <= 0.0)
                continue;
            total += length;
            // Adds the segment's midpoint times its length. Segments (0,0)-(4,0) and (4,0)-(4,2)
            // give (8,0) + (8,2) = (16,2), which divided by the total length 6 is about (2.67,
            // 0.33).
            weighted = weighted + (a + b).Scale(length / 2.0);
        }
    return total > 0.0 ? weighted.Scale(1.0 / total) : centre;
}

} // namespace corvantia
