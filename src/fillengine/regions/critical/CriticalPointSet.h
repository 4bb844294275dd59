#pragma once

#include "fillengine/critical/CriticalPoint.h"

#include <vector>

namespace corvantia {

class CDPoint;
class CPolygonObject;
struct OutlinePointsHolder;

/// The state of one connected part of the point set while its critical points are looked for.
struct ObjectStruct {
    int skip = 0;
    int spare1 = 0;
    int excluded = 0;
    int done = 0;
    int one = 1;
    int spare2 = 0;

    bool Processed() const { return !skip && !excluded && !done; }
};

/// The working record of one search for automatic splices: the parts of the point set and the critical
/// points found in them.
struct CriticalPointSet {
    std::vector<ObjectStruct> objects;
    CriticalPoints points;
};

/// Evaluates the polygon's outlines without splices and triangulates them into the holder's point set.
void BuildSplicePointSet(CPolygonObject& polygon, OutlinePointsHolder& holder);

/// Finds the places where three stretches of the outlines come close together, and the sharp spikes, merges
/// and thins them, and slides their splice ends into the deepest nearby notch. 0 when a ring without a part
/// stopped the search early; the critical points found before it stay.
int FindCriticalPoints(CriticalPointSet& set, OutlinePointsHolder& holder);

/// Chooses the splice a triangle stands for from the turning of the outline at its points, then validates it;
/// a critical point without a valid choice is removed.
void EvaluateCriticalPoint(CriticalPointSet& set, int index);

/// Whether the critical point stays valid when its vertex `from` is replaced by the ring point `to`.
int TryMoveCriticalVertex(CriticalPointSet& set, OutlinePointsHolder& holder, int index, CDPoint* from, CDPoint* to);

} // namespace corvantia
