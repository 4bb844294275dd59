/*
 * Chains a segment's own mapping with an optional effect and density step, and lets wraps run that
 * chain for a chosen zone. CalcStitch undoes the steps of CalcWireframe in reverse order, so a
 * change to one order needs the same in the other.
 */
#include "fillengine/segments/BaseSegment.h"

#include "fillengine/segments/Segment.h"

namespace corvantia {

CBaseSegment::~CBaseSegment() = default;

void CBaseSegment::CalcWireframe(double& x, double& y)
{
    CPoint2D p(x, y);
    ToSegmentSpace(p);
    x = p.x;
    y = p.y;
    if (effect)
        effect->CalcWireframe(x, y);
    if (custDens)
        custDens->CalcWireframe(x, y);
}

void CBaseSegment::CalcStitch(double& x, double& y)
{
    if (custDens)
        custDens->CalcStitch(x, y);
    if (effect)
        effect->CalcStitch(x, y);
    // Kept because Adjust takes the point from before the mapping as well.
    const double x0 = x;
    const double y0 = y;
    CPoint2D p(x, y);
    FromSegmentSpace(p);
    x = p.x;
    y = p.y;
    if (effect)
        effect->Adjust(x0, y0, x, y);
}

bool CBaseSegment::IsCurved() const
{
    return effect && effect->IsCurved();
}

void CBaseSegment::GetRowDirection(CPoint2D& out, const CPoint2D&)
{
    out = CPoint2D(1.0, 0.0);
}

void CSegmentTransformWrap::CalcWireframe(double& x, double& y)
{
    // Wraps of one segment share its mapping, so a zone left by another has to be replaced before
    // each call.
    wrapped->mapping->zone = zoneIndex;
    wrapped->CalcWireframe(x, y);
}

void CSegmentTransformWrap::CalcStitch(double& x, double& y)
{
    wrapped->mapping->zone = zoneIndex;
    wrapped->CalcStitch(x, y);
}

bool CSegmentTransformWrap::IsCurved() const
{
    return wrapped->IsCurved();
}

bool CSegmentTransformWrap::IsCustDens() const
{
    return wrapped->IsCustDens();
}

} // namespace corvantia
