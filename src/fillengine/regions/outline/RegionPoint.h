#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CRegionPoint;

/// One end of a chord that a direction line lays across a region; both ends name each other.
class CDirectionLineConnector {
public:
    CRegionPoint* partner = nullptr;
    double lineParameter = 0.0;
    int useCount = 0;
    int reserved = 0;
    int lineId = -1; ///< the direction line that made the chord; -1 for the skeleton's chords
    int split = 0;
    /// Set on both ends of a cut that parts a junction into pieces laid out apart: the pieces on either side
    /// are bounded by it as by the outline, and are not neighbours across it.
    int seam = 0;
};

/// One point of an outline region's ring.
class CRegionPoint {
public:
    double arcLength = 0.0;
    CPoint2D position;
    int outlineIndex = -1;
    int attributeA = 0; ///< splice tag: runs of one non-zero value mark a cut
    int key = 0;
    int traceMark = 0;
    int railUse = 0;
    int attributeB = 0;
    int attributeC = 0; ///< pair number of direction-line clipping
    int attributeD = 0;
    CRegionPoint* previous = nullptr;
    CRegionPoint* next = nullptr;
    std::vector<CDirectionLineConnector> directionLinks;
};

} // namespace corvantia
