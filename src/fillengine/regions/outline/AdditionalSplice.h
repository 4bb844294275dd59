#pragma once

#include "fillengine/regions/outline/RegionPoint.h"

#include <list>
#include <memory>
#include <vector>

namespace corvantia {

/// One additional splice line entered through the splice builder: an open polyline that fill evaluation later
/// turns into region points in place of a cut's own points.
class AdditionalSplice {
public:
    AdditionalSplice() = default;
    /// A copy with points of its own, for an evaluation that marks the points as it applies them.
    AdditionalSplice(const AdditionalSplice& other);
    AdditionalSplice& operator=(const AdditionalSplice&) = delete;

    /// Appends a point carrying the splice index and the two values.
    void AddPoint(double x, double y, int spliceIndex, int valueB, int valueD);

    CPoint2D firstPoint;
    CPoint2D lastPoint;
    int reserved1 = 0;
    int reserved2 = 0;
    int spliceIndex = 0;
    std::list<std::unique_ptr<CRegionPoint>> points;
    std::vector<double> values;
    int kind = 0; ///< 1 or -1: the side of the splice line the extension belongs to
};

} // namespace corvantia
