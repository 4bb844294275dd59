#pragma once

#include "geometry/points/Point2D.h"

#include <list>
#include <vector>

namespace corvantia {

class CIslandOutline;

/// One boundary along a stitch line: at position t a stretch owned by the island begins (enter 1) or ends.
struct IslandLineOut {
    double t = 0.0;
    CIslandOutline* island = nullptr;
    int enter = 0;
    int matched = 0;
};

using IslandLineList = std::list<IslandLineOut>;

/// Where the stitch line from p0 to p1 (positions from p0.x to p1.x at height p1.y) enters and leaves every island
/// of the tree, in the line's direction; `polyline` is the line's actual path when it is bent. One point (t, c) per
/// record is appended to `points`.
void CrossLine(CIslandOutline* root, IslandLineList& list, const std::vector<CPoint2D>& polyline, const CPoint2D& p0,
    const CPoint2D& p1, std::vector<CPoint2D>& points);

/// The positions along the line where it crosses the island's outlines.
std::vector<double> CollectCrossings(CIslandOutline& island, double t0, double t1, double c);

} // namespace corvantia
