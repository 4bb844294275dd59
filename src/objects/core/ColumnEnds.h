#pragma once

#include "geometry/points/Point2D.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <vector>

namespace corvantia {

/// How the legs of a zig-zag column are searched for near one end of a stitch run.
struct ColumnLegSearch {
    int maxPairs = 14; ///< at most twice this many legs are taken
    bool fromStart = true;
    int minLegs = -1; ///< legs that must pass the checks when one fails; -1 means maxPairs
    bool strict = false; ///< also reject crossing legs and a bending centre line
};

/// Finds the legs of the column (the straight pieces between its two sides) with which the run
/// begins or ends and collects the points of each side. Returns false, with both sides empty, when
/// the run does not begin or end with a column.
bool FindColumnSides(const std::vector<CExpandedPoint>& stitches, const ColumnLegSearch& search,
    std::vector<CPoint2D>& side1, std::vector<CPoint2D>& side2);

} // namespace corvantia

namespace corvantia {

/// A point on a column's centre line a little way in from one end of the run.
struct ColumnSegment {
    CPoint2D point;
    CPoint2D cross; ///< from the second side to the first, of unit length unless shorter than 1
    CPoint2D running; ///< along the centre line, of unit length unless shorter than 1
    double halfWidth1 = 0.0;
    double halfWidth2 = 0.0;
    double length = 0.0; ///< how far along the column stitches may be placed
    std::vector<CPoint2D> centres; ///< centre points of every other leg from the end
};

/// Places `segment` inside the column with which the run begins or ends; false when the run does
/// not begin or end with a column of at least two legs.
bool FindColumnSegment(
    const std::vector<CExpandedPoint>& stitches, bool fromStart, bool strict, ColumnSegment& segment);

} // namespace corvantia
