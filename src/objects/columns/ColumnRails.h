#pragma once

#include "stitches/points/DigitizePoint.h"

#include <cstddef>

namespace corvantia {

/// Helpers that both digitised column kinds use on their rails.

/// The point kinds that a click or a conversion may add to a column's rails.
bool IsRailPointKind(int kind);

/// Whether the first and last points of both rails lie so close that the column closes by itself.
bool RailEndsMeet(const DigitizePointList& rail1, const DigitizePointList& rail2);

/// Moves the points before `start` to the end of the rail, so that the rail begins at `start`.
void RotateToStart(DigitizePointList& rail, std::size_t start);

} // namespace corvantia
