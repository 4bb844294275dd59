#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The engine's outline point: a position and the values that travel with it from the builders, through the
/// region engine, to the iterators.
class CScanPoint : public CPoint2D {
public:
    /// Point kinds the builders hand in.
    enum Kind { kInterior = 0, kCorner = 1, kNode = 2 };
    static constexpr int kNoSegment = -1;

    CScanPoint() = default;
    CScanPoint(double px, double py) : CPoint2D(px, py) { }

    /// Identity of the caller's point that this point stands for (the region engine's link); 0 when none.
    int userValue = 0;
    int kind = kInterior;
    int segment = kNoSegment; ///< input segment whose control points describe the curve the point lies on
    int piece = -1; ///< piece number for the region engine's piece precedence; -1 when none
    int aux = 0; ///< carried along unchanged into the boundary points the region engine makes
    int value = 0; ///< the caller's tag
    /// Set to kOffsetDone once a contour offset has moved the point.
    int offsetDone = 0;
    static constexpr int kOffsetDone = 1234;

    /// Position and all seven values of another point.
    void CopyValues(const CScanPoint& other)
    {
        userValue = other.userValue;
        kind = other.kind;
        segment = other.segment;
        piece = other.piece;
        aux = other.aux;
        value = other.value;
        offsetDone = other.offsetDone;
    }
};

} // namespace corvantia
