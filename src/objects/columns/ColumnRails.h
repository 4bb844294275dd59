#pragma once

#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace corvantia {

class DigitizePointList;

/// Helpers that both digitised column kinds use on their rails.

/// The point kinds that a click or a conversion may add to a column's rails.
bool IsRailPointKind(int kind);

/// Whether the first and last points of both rails lie so close that the column closes by itself.
bool RailEndsMeet(const DigitizePointList& rail1, const DigitizePointList& rail2);

/// Moves the points before `start` to the end of the rail, so that the rail begins at `start`.
void RotateToStart(DigitizePointList& rail, std::size_t start);

/// The points of a rail other than the control points of its curves, which pair with the other rail's.
std::vector<DigitizePoint*> PairPoints(const DigitizePointList& rail);

/// Which rail point an entry or exit point lies on, so that it can return there after points go.
struct RailPlace {
    int rail = 0;
    int index = -1;
};
/// The first rail point at the point's position; an index of -1 when none lies there.
RailPlace PlaceOf(const DigitizePoint& point, const DigitizePointList& rail1, const DigitizePointList& rail2);
/// Moves the point onto the rail point at its kept place, the rail's last point when the rail has become shorter.
void PutBack(
    DigitizePoint& point, const RailPlace& place, const DigitizePointList& rail1, const DigitizePointList& rail2);

/// A point's position as the keyed element's "X" and "Y" values; an absent element leaves the point as it is.
void ExchangeKeyedPosition(CXArchive& ar, std::string_view key, DigitizePoint& point);

} // namespace corvantia
