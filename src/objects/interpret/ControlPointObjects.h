#pragma once

#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "objects/core/Outlines.h"

namespace corvantia {

namespace interpreter {
struct OIOutputStruct;
}

class CPrjDefaults;

/// The raw extent of one group's points, in the list's own units.
struct ControlPointBounds {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
};

/// One group of objects made from a control-point list: one traced region or one glyph.
using ControlPointGroup = std::vector<std::unique_ptr<COutlines>>;

/// What `BuildObjectsFromControlPoints` is asked for beside the list.
struct ControlPointOptions {
    const CPrjDefaults* defaults = nullptr;
    /// Columns take these objects by index in place of new ones (not owned); null makes new columns.
    const std::vector<COutlines*>* existing = nullptr;
    double xScale = 1.0;
    double yScale = 1.0;
    /// Fills become outline groups marked as vector artwork.
    bool vectorOrigin = false;
    /// The fills' stitch angle in degrees; the largest double means none.
    double stitchAngle = std::numeric_limits<double>::max();
    /// Fills become vector fill objects.
    bool vectorFill = false;
};

/// Plays a control-point list as the interpreter writes it and builds design objects from it: runs, bean runs,
/// manual stitches, return-to-origin functions, columns and fills with their holes, in groups with their raw
/// bounds, and the colours met (the background first). Frees every node of the list.
void BuildObjectsFromControlPoints(std::vector<ControlPointGroup>& groups, const ControlPointOptions& options,
    interpreter::OIOutputStruct* list, std::vector<ControlPointBounds>& bounds, std::vector<std::uint32_t>* colours);

} // namespace corvantia
