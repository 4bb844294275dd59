#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_AREAS_AREAMERGING_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_AREAS_AREAMERGING_H

/* Fill areas as polygon lists (an outline, then its holes) and the merging of two neighbouring fill areas:
   overlapping outlines are united, separate ones first bridged between two close edges that run with the
   stitch direction. */

#include "tools/blockconverter/areas/PolygonKit.h"

#include <vector>

namespace corvantia::kestrol {

/// A closed ring of integer points; the polygons made here repeat their first point at the end.
using Polygon = std::vector<IntPoint>;
/// Outlines, each followed by its holes.
using PolygonList = std::vector<Polygon>;

void FreePolygons(PolygonList& polygons);
/// 0 when nothing results, -1 when an area could not be built, else the number of polygons then in `out`.
int BooleanPolygonLists(const PolygonList& a, const PolygonList& b, PolygonList& out, BooleanKind operation);
/// Pairs of a point of p and a point of q less than 1 apart on both axes.
int CountSharedPoints(const Polygon& p, const Polygon& q);
/// The merged area in `out` (its polygon count), or 0 when the areas are not merged. `direction` carries the
/// stitch direction in its first two points; `spacing` is the row spacing of b's block.
int MergeAreas(PolygonList& a, const PolygonList& b, const Polygon& direction, double spacing, PolygonList& out);
/// 1 when a bridge was found between the outlines of a and b (and, unless testing, built into a's outline).
int BridgeOutlines(PolygonList& a, const PolygonList& b, const Polygon& direction, double spacing, bool testOnly);
int BridgeToNearEdge(Polygon& p, const Polygon& q, const Polygon& direction, double spacing, bool testOnly);
/// The slope angle of the first segment less that of the second, ignoring the slopes' signs.
double SegmentAngleDeviation(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
/// The smallest positive distance of an end point of either segment to the other, or kFarApart.
double SegmentGap(IntPoint p1, IntPoint p2, IntPoint q1, IntPoint q2);
/// The distance of p from the line ab, or -1 when p does not project onto the segment.
double ProjectedDistance(double px, double py, double ax, double ay, double bx, double by);
/// The points appended to `out`, 0 when nothing results, -1 when an area could not be built.
int BooleanPolygons(const Polygon& p, const Polygon& q, PolygonList& out, BooleanKind operation);
/// The result written over b: its point count, 0 when nothing results, or the kit's error code negated.
int BooleanPointLists(const Polygon& a, Polygon& b, BooleanKind operation);
IntBox PolygonBounds(const Polygon& polygon, bool normalise);

inline constexpr double kFarApart = 1e29;

} // namespace corvantia::kestrol

#endif
