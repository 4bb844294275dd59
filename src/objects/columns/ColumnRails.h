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

/// The hand-edited stitches that a column keeps in the class archive: a count, then each stitch with its schema.
void SerializeColumnStitches(CArchive& ar, std::vector<CExpandedPoint>& stitches);

/// A point's position as the keyed element's "X" and "Y" values; an absent element leaves the point as it is.
void ExchangeKeyedPosition(CXArchive& ar, std::string_view key, DigitizePoint& point);

} // namespace corvantia
