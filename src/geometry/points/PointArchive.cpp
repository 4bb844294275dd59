/*
 * Streams points and rectangles as bare doubles, read back in the order they are written, and
 * exchanges a point with a keyed archive as one named element.
 */
#include "geometry/points/PointArchive.h"

#include "archive/XArchive.h"
#include "geometry/points/Rect2D.h"
#include "platform/serial/Archive.h"

namespace corvantia {

CArchive& operator<<(CArchive& ar, const CPoint2D& point)
{
    return ar << point.x << point.y;
}

CArchive& operator>>(CArchive& ar, CPoint2D& point)
{
    return ar >> point.x >> point.y;
}

CArchive& operator<<(CArchive& ar, const CRect2D& rect)
{
    return ar << rect.left << rect.right << rect.top << rect.bottom;
}

CArchive& operator>>(CArchive& ar, CRect2D& rect)
{
    return ar >> rect.left >> rect.right >> rect.top >> rect.bottom;
}

bool SerializePoint(CXArchive& ar, std::string_view name, CPoint2D& point)
{
    if (!ar.ObjectBegin(name))
        return false;
    // Working on a copy leaves the caller's point unchanged when only one attribute is found. The
    // element is closed before that check, so both outcomes end it.
    CPoint2D exchanged = point;
    const bool hasX = ar.Attribute("X", exchanged.x);
    const bool hasY = ar.Attribute("Y", exchanged.y);
    ar.ObjectEnd();
    if (!hasX || !hasY)
        return false;
    point = exchanged;
    return true;
}

} // namespace corvantia
