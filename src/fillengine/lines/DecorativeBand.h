#pragma once

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphElements.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace corvantia {

class CFillGraph;
class CGraphRegion;

/// The crossings of one scan line with a region: pairs of entry and exit x, with the outline edge at each.
struct EdgeStruct {
    std::vector<double> xs;
    std::vector<int> ids;
};

/// One piece of the region's outline inside a decorative band, with its whole-unit bounding rectangle. Where the
/// walk passes from one region's chain to another's across a cut through the shape, the step between the two points
/// is no outline: its index (the step from points[i] to points[i + 1]) is listed in cuts, in increasing order.
struct Edge {
    std::vector<CGraphPoint> points;
    std::vector<std::size_t> cuts;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsCut(std::size_t step) const { return std::binary_search(cuts.begin(), cuts.end(), step); }
};

using BandPieces = std::vector<std::unique_ptr<Edge>>;
using ScanCrossings = std::vector<EdgeStruct>;

/// A point found on the band's outline, with its edge id; distance is the largest double when none was found.
struct BandHit {
    CGraphPoint point;
    Edge* piece = nullptr;
    double distance = 0.0;
};

/// Appends the crossings of the region (and the regions linked to it) with the scan line at y, inside [lo, hi].
void CollectCrossings(EdgeStruct& crossings, CGraphRegion* region, const std::vector<CGraphRegion*>* visited, double y,
    double lo, double hi);
/// Whether (x, y) lies inside the region, judged between the scan lines of the band from y0 with bin height h.
bool IsInsideBand(const ScanCrossings& lines, int& id1, int& id2, double x, double y, double y0, double h);

/// The pieces of the region's outline inside the band from yLow to yHigh, walking into linked regions; the regions
/// walked go to visited. Row mode 32 follows the outline into the regions below as well.
void CollectBandEdges(double density, CGraphRegion* region, double yLow, double yHigh, BandPieces& pieces, int rowMode,
    std::vector<CGraphRegion*>& visited);
/// Clamps the x of every piece point at or above y into [lo, hi], where one of the regions lies beside the limit at
/// the point's height; elsewhere the point keeps its place on the outline.
void ClampBandEdges(BandPieces& pieces, double lo, double hi, double y, const std::vector<CGraphRegion*>& regions);
void GetBandLimits(const std::vector<CGraphRegion*>& visited, double& lo, double& hi, const CGraphRegion* current);
void GetIntBounds(Edge& piece);

/// The crossing of segment A-B with the piece nearest to A, more than 1 from both ends; false when none.
bool IntersectPiece(const Edge& piece, CGraphPoint& crossing, double& distance, CPoint2D a, CPoint2D b);
bool FirstCrossing(const BandPieces& pieces, BandHit& hit, CPoint2D a, CPoint2D b);

/// The point of the piece nearest p1 (or the segment p1-p2); direction -1 or 1 prefers points near p1 or p2.
double NearestOnPiece(const Edge& piece, CGraphPoint& out, int direction, CPoint2D p1, CPoint2D p2);
BandHit NearestOnBand(const BandPieces& pieces, int direction, CPoint2D p1, CPoint2D p2);
/// The same with distances measured in design space from a design point.
double NearestOnPieceMapped(const Edge& piece, CFillGraph& graph, CGraphPoint& out, CPoint2D p);
BandHit NearestOnBandMapped(const BandPieces& pieces, CFillGraph& graph, CPoint2D p);

/// Travel flags: cut the run back to its last turn in y; start at A itself when it lies far from B.
enum TravelFlags { kTravelToLastTurn = 1, kTravelFromStart = 8 };
/// Carries the needle along the piece from A to B through the graph; answers the run's last point, or the largest
/// double in x and y when the run is empty. The part of the way that a cut to the last turn leaves unsewn, from
/// where the needle stops, goes to `unsewn` when given.
CPoint2D TravelAlongOutline(const Edge& piece, CFillGraph& graph, int flags, CPoint2D a, CPoint2D b,
    double travelLength, std::vector<CFillLinePoint>* unsewn = nullptr);

} // namespace corvantia
