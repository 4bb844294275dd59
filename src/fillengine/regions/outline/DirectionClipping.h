#pragma once

namespace corvantia {

class CDirectionLines;
class COutlineRegion;

/// Clips the direction lines to the region: crossing points go into its rings, every span through the inside
/// becomes a chord, spans along the boundary and second-kind two-point lines get pair numbers, and every line
/// that crosses the region is kept as a stored direction. Answers the number of chords and pairs made.
int CountLinesInRegion(CDirectionLines& lines, COutlineRegion& region);

} // namespace corvantia
