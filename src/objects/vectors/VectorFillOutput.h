#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

class COutlines;

/// The distance between the segments a0-a1 and b0-b1, with the points on each that realise it: the crossing
/// when they cross, else the nearest point of one segment to an end of the other (b0, b1 to a, then a0, a1
/// to b; the first of equal distances wins).
double ClosestSegmentPoints(
    const CPoint2D& a0, const CPoint2D& a1, const CPoint2D& b0, const CPoint2D& b1, CPoint2D& onA, CPoint2D& onB);

/// Places the previous object's exit and the next object's entry where the two come closest, for a new
/// sequence of objects: fills are left and entered on their outline, other objects keep their ends. Unplaced
/// ends get their defaults first. The previous object may be null.
void ConnectEntryExit(COutlines& next, COutlines* previous);

} // namespace corvantia
