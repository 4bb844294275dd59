#pragma once

#include <memory>

namespace corvantia {

class CDesign;

namespace designlib {

/// A group that is more than a single marker of the pattern program: one that the arrangement reshapes.
bool IsDesignGroup(const CDesign& group);

/// A group made by a design block: its first object is the block's marker.
bool StartsWithDesignBlock(const CDesign& group);

/// A further placement of a design group, lying exactly on top of it: its borers, markers and expanded stitches
/// in the same order. Colour changes, other stitch objects and the program's own call and repeat markers are
/// left out.
std::unique_ptr<CDesign> CopyDesignGroup(const CDesign& group);

/// Scales every object of the group by hundredths of a percent (10000 keeps the size), each about its own centre,
/// and spreads their centres from the group's centre by the same factors.
void ScaleDesignGroup(CDesign& group, int horizontal, int vertical);

/// Turns the group about the centre of its bounds by hundredths of a degree.
void RotateDesignGroup(CDesign& group, int hundredthsOfDegree);

/// Reflects every point of the group across the line through the design origin at hundredths of a degree.
void MirrorDesignGroup(CDesign& group, int hundredthsOfDegree);

} // namespace designlib
} // namespace corvantia
