#pragma once

#include <vector>

namespace corvantia {

class CExpandedPoint;
class CGeneratorContext;

/// Reorders a walk's stitches to start at the stitch nearest the entry point and end at the one nearest the
/// exit point, retracing the line where needed (retraced stitches moved aside by the travel offset).
void OrderWalkToEntryAndExit(std::vector<CExpandedPoint>& stitches, const CGeneratorContext& context);

/// Runs the walk back over itself to its first stitch.
void AppendReturnRun(std::vector<CExpandedPoint>& stitches, double travelOffset);

} // namespace corvantia
