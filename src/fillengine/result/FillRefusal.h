#pragma once

#include "geometry/points/Point2D.h"

#include <string>

namespace corvantia {

/// A part of a request that the engine leaves unfilled, so that the rest fills as it would alone.
struct FillRefusal {
    /// The object of a refusal that concerns a splice line.
    static constexpr int kSpliceLine = -1;

    /// The object's place, from 0, among the objects that the refusing call was given (a polygon's objects for
    /// the outline evaluation, an iterator's for the fill evaluation), or kSpliceLine.
    int object = 0;
    /// Why, in words a user can be shown.
    std::string reason;
};

/// The farthest from the origin, along either axis and in design units, that the engine takes a point. A
/// kilometre lies beyond any embroidery area, and positions within it keep the integer boxes and bands of
/// regions and splits well inside their range.
inline constexpr double kLargestFillCoordinate = 1.0e7;

/// Why a point stops the outline that holds it from being filled; null when the engine can take it.
const char* UnfillablePointReason(CPoint2D p);
/// Why a point of a direction line stops the fill it directs; null when the engine can take it. Only a point
/// without a finite position does: a far line still gives its angle.
const char* UnusableDirectionPointReason(CPoint2D p);

} // namespace corvantia
