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

    int userValue = 0;
    int kind = kInterior;
    int segment = kNoSegment; ///< input segment whose control points describe the curve the point lies on
    int fourth = -1;
    int fifth = 0;
    int value = 0;
    int seventh = 0;

    /// Position and all seven values of another point.
    void CopyValues(const CScanPoint& other)
    {
        userValue = other.userValue;
        kind = other.kind;
        segment = other.segment;
        fourth = other.fourth;
        fifth = other.fifth;
        value = other.value;
        seventh = other.seventh;
    }
};

} // namespace corvantia
