/*
 * Rebuilds the path from digitized points by reducing each to its position and type, in order, and
 * passing the list to BuildFromPoints.
 */
#include "generator/path/StitchPath.h"

#include "geometry/points/PointKinds.h"
#include "stitches/points/DigitizePoint.h"

namespace corvantia {

void CStitchPath::BuildFromDigitizePts(const std::vector<DigitizePt>& points, bool skipInnerType3)
{
    std::vector<TypedPoint> typed;
    typed.reserve(points.size());
    for (const DigitizePt& point : points)
        typed.push_back({point.GetPoint(), point.GetType()});
    BuildFromPoints(typed, skipInnerType3);
}

} // namespace corvantia
