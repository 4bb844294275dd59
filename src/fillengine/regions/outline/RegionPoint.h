#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CRegionPoint;

/// One end of a chord that a direction line lays across a region; both ends hold an entry naming the other.
struct CDirectionLineConnector {
    CRegionPoint* partner = nullptr;
    double lineParameter = 0.0; ///< position of this end along its direction line
    int useCount = 0; ///< segment regions already bounded by the chord; 2 closes it
    int reserved = 0;
    int lineIdentifier = -1; ///< the direction line that made the chord; -1 for the skeleton's chords
    int split = 0;
};

/// One point of a closed outline ring of a region.
class CRegionPoint {
public:
    int outlineIndex = -1;
    double arcLength = 0.0; ///< along the ring from its first point; the first point holds the perimeter
    CPoint2D position;
    int attributeA = 0; ///< splice tag: runs of equal non-zero values mark a cut
    int key = 0; ///< identifier of the point; 0 for none
    int traceMark = 0;
    int railUse = 0;
    int attributeB = 0;
    int attributeC = 0; ///< pair number given by direction-line clipping
    int attributeD = 0;
    CRegionPoint* previous = this;
    CRegionPoint* next = this;
    std::vector<CDirectionLineConnector> directionLinks;
};

} // namespace corvantia
