#pragma once

namespace corvantia {

class CMeasuredPath;

/// The furthest vertex from `start` toward `target` (stepping by `step`, +1 or -1) that one chord reaches while
/// every vertex it passes lies within 1.5 units of it; at least the next vertex.
int FindChordEnd(const CMeasuredPath& path, int start, int target, int step);

/// Turns the curved stretch between a rail end and the first corner into chords. With `singleRail` the two rails
/// are handled together and get matching vertices; otherwise each rail alone. `fromEnd` works at the rails' ends
/// instead of their starts.
void StraightenRailEnds(CMeasuredPath& p, CMeasuredPath& q, bool singleRail, bool fromEnd);

} // namespace corvantia
