#pragma once

#include "geometry/paths/MeasuredPath.h"
#include "sequencing/Resequencer.h"
#include "stitches/points/DigitizePoint.h"

#include <cmath>
#include <vector>

namespace corvantia {

class COutlines;

/// The measured path through the points of a wireframe array, with their kinds.
CMeasuredPath MeasuredPathOf(const DigitizePtArray& points);

/// The computed points along an object's path or first outline: runs and manual stitches keep their path in an
/// array of their own, every other kind in its first outline.
const DigitizePtArray& PathPointsOf(const COutlines& object);

/// Whether a column's two rails pair up section by section (between key vertices) rather than over their
/// whole length: every column kind does, except a free column whose rails do not pair up point for point.
bool PairsRailsBySections(const COutlines& column);

/// The object's bounding rectangle in whole units, normalised and widened by 1 on every side.
CWFResequencer::IntRect BoundsOfObject(COutlines& object, int flags);

/// The point rounded to whole units.
inline CPoint2D RoundedPoint(const CPoint2D& p)
{
    return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)};
}

} // namespace corvantia
