/*
 * Helpers for resequencing that read drawing objects: they choose the computed point array that
 * carries an object's path, turn such an array into a measured path, and give an object's bounds
 * as integers. They keep no state of their own.
 */
#include "sequencing/SequencingSupport.h"

#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"

#include <algorithm>
#include <limits>

namespace corvantia {

CMeasuredPath MeasuredPathOf(const DigitizePtArray& points)
{
    std::vector<TypedPoint> typed;
    typed.reserve(points.size());
    for (const DigitizePt& p : points)
        typed.push_back({p.GetPoint(), p.GetKind()});
    return CMeasuredPath(typed);
}

const DigitizePtArray& PathPointsOf(const COutlines& object)
{
    if (dynamic_cast<const CWalk*>(&object) || dynamic_cast<const CManual*>(&object))
        return object.m_outlinePts0;
    return object.m_outlinePts1;
}

bool PairsRailsBySections(const COutlines& column)
{
    if (const auto* free = dynamic_cast<const CColumn2*>(&column))
        return free->RailsPairUp() != 0;
    return true;
}

namespace {

/// A coordinate as a whole number, kept inside the range that the rectangle can hold.
int ClampedUnit(double value)
{
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 2);
    // The test is negated so that NaN, which fails every comparison, also ends at the lower limit
    // and never reaches the cast.
    if (!(value > -kLimit))
        return static_cast<int>(-kLimit);
    return static_cast<int>(std::min(value, kLimit));
}

} // namespace

CWFResequencer::IntRect BoundsOfObject(COutlines& object, int flags)
{
    CRect2D rect;
    object.GetBoundingRect(rect, flags);
    CWFResequencer::IntRect bounds;
    // Rounding goes outwards before the widening: a left of 2.3 and a right of 7.1 become 1 and 9.
    // ClampedUnit stops at half of int's range, so the extra 1 cannot overflow.
    bounds.left = ClampedUnit(std::floor(std::min(rect.left, rect.right))) - 1;
    bounds.right = ClampedUnit(std::ceil(std::max(rect.left, rect.right))) + 1;
    bounds.top = ClampedUnit(std::floor(std::min(rect.top, rect.bottom))) - 1;
    bounds.bottom = ClampedUnit(std::ceil(std::max(rect.top, rect.bottom))) + 1;
    return bounds;
}

} // namespace corvantia
