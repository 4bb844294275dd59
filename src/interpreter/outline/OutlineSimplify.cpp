// Thinning dense outlines before they are triangulated.
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {

namespace {

/// Kept positions lie on a grid of this many steps a point, so that simplified outlines compare exactly.
constexpr double kGridSteps = 128.0;
/// A smooth point that turns more sharply than this (the angle between its two edges, in degrees) is a corner.
constexpr double kSmoothAngle = 135.0;
constexpr double kDegreesPerRadian = 180.0 / 3.141592654;

// Truncates towards zero, so 1.999 becomes 255/128 = 1.9921875, and a position already on the grid
// stays where it is.
double OnGrid(double v)
{
    return std::trunc(v * kGridSteps) / kGridSteps;
}

double EdgeAngleDegrees(const CDPoint& p)
{
    const double ux = p.m_pPrev->x - p.x;
    const double uy = p.m_pPrev->y - p.y;
    const double vx = p.m_pNext->x - p.x;
    const double vy = p.m_pNext->y - p.y;
    // The angle is 180 on a straight run and 0 where the outline doubles back. The clamp below
    // keeps a rounded cosine within the range acos accepts.
    const double c = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    return std::acos(std::clamp(c, -1.0, 1.0)) * kDegreesPerRadian;
}

} // namespace

// Walks r ahead of start until the chord from start to r fails a test, then returns the point
// before r, whose chord passed on the previous round. When r directly follows start, r itself is
// returned, so the caller moves on by at least one point.
CDPoint* COutlinePoints::SimplifyStep(
    CDPoint* start, CDPoint* stop, double maxLength, double tolerance, int stopAtCorners, int markCorners) const
{
    const bool mark = markCorners && !stopAtCorners;
    const auto keptBefore = [start](CDPoint* r) { return r->m_pPrev == start ? r : r->m_pPrev; };
    CDPoint* r = start;
    for (;;) {
        r = r->m_pNext;
        if (stopAtCorners && r->m_nCorner == CDPoint::kCorner)
            return r;
        if (PointDistance(*start, *r) > maxLength) {
            if (mark)
                r->m_nCorner = r->m_pPrev->m_nCorner = CDPoint::kCorner;
            return keptBefore(r);
        }
        CDPoint foot;
        // The points passed over are measured again for each new r, since the chord turns with it.
        for (const CDPoint* q = start; q != r; q = q->m_pNext)
            if (ClosestPointOnSegment(*start, *r, *q, foot) > tolerance) {
                if (mark)
                    r->m_nCorner = r->m_pPrev->m_nCorner = CDPoint::kSmooth;
                return keptBefore(r);
            }
        if (r == stop)
            return r;
    }
}

void COutlinePoints::Simplify(int stopAtCorners, double tolerance, double maxLength, int markCorners)
{
    for (int i = 0; i < GetOutlineCount();) {
        CDPoint* oldHead = m_Outlines[static_cast<std::size_t>(i)];
        if (!oldHead) {
            ++i;
            continue;
        }
        // Emptying the slot lets AddPoint build the new outline at the same index while the old
        // ring is still being walked. The old ring is freed only after that walk.
        m_Outlines[static_cast<std::size_t>(i)] = nullptr;
        const int kind = m_OutlineInfo[static_cast<std::size_t>(i)].enclosed;
        CDPoint* p = oldHead;
        do {
            CDPoint copy(*p);
            copy.x = OnGrid(p->x);
            copy.y = OnGrid(p->y);
            AddPoint(i, copy, kind);
            p = SimplifyStep(p, oldHead, maxLength, tolerance, stopAtCorners, markCorners);
        } while (p != oldHead);
        FreeOutline(oldHead);
        CDPoint* head = GetHead(i);
        // An outline reduced to a single point is deleted, and i stays put so that the same index
        // is looked at again.
        if (head && head->m_pPrev == head) {
            DeleteOutlines({i});
            continue;
        }
        ++i;
    }
    if (stopAtCorners)
        return;
    // A smooth point with 90 degrees between its edges becomes a corner here; one with 170 stays
    // smooth.
    ForEachPoint([](CDPoint* p) {
        if (p->m_nCorner == CDPoint::kSmooth && EdgeAngleDegrees(*p) < kSmoothAngle)
            p->m_nCorner = CDPoint::kCorner;
    });
}

} // namespace corvantia::interpreter
