/*
 * Maps points between design space and segment space for straight rows, x running along the chord
 * and y measuring signed distance from it. Both directions read the chord, signs and owner's y
 * range at call time, so these must be set first.
 */
#include "fillengine/segments/FillSegment.h"

#include "fillengine/segments/Segment.h"

#include <cmath>

namespace corvantia {

void CFillSegment::ToSegmentSpace(CPoint2D& p)
{
    const CPoint2D d = chordEnd - chordStart;
    const CPoint2D v = p - chordStart;
    const double dd = d.x * d.x + d.y * d.y;
    const double t = dd > 0.0 ? (d.x * v.x + d.y * v.y) / dd : 0.0;
    const CPoint2D foot = chordStart + t * d;
    double r = p.Distance(foot);
    // Distance is unsigned, so the cross product picks the side: for chord (0,0)-(10,0), point
    // (3,4) and both signs 1 it gives -40, hence r = -4.
    if ((d.y * v.x - v.y * d.x) * sideSign * rowSign < 0.0)
        r = -r;
    const double length = std::sqrt(dd);
    p.y = rowSign != -1.0 ? r + owner->y0 : owner->y1 - r;
    p.x = length * t + xOffset - (endSign == -1.0 ? 2.0 * length : 0.0);
}

void CFillSegment::FromSegmentSpace(CPoint2D& p)
{
    const CPoint2D d = chordEnd - chordStart;
    const double length = std::hypot(d.x, d.y);
    double x = p.x + (endSign == -1.0 ? 2.0 * length : 0.0);
    const bool reversed = rowSign == -1.0;
    const double r = reversed ? owner->y1 - p.y : p.y - owner->y0;
    const double extent = reversed ? owner->endXb - owner->endXa : owner->startXb - owner->startXa;
    // The owner's x range sets the scale here, not the chord length; an empty range puts the foot
    // at chordStart.
    const double t = extent != 0.0 ? (x - xOffset) / extent : 0.0;
    const CPoint2D normal = length > 0.0 ? CPoint2D(d.y / length, -d.x / length) : CPoint2D();
    const bool minus = (sideSign < 0.0 && !reversed) || (sideSign >= 0.0 && reversed);
    p = chordStart + t * d + (minus ? -r : r) * normal;
}

void CFillSegment::GetRowDirection(CPoint2D& out, const CPoint2D&)
{
    out = chordEnd - chordStart;
}

} // namespace corvantia
