/*
 * Merges neighbouring fill areas by way of the polygon kit. MergeAreas intersects the two lists
 * first; an overlap that shares enough corners leads to a union, while areas with nothing in
 * common need a bridge built into the outline of the first before they are united. Each boolean
 * turns polygons into prepared contours, combines two area lists with BooleanOp and copies the
 * resulting rings back with their first point repeated. In an input list polygon 0 is the outline
 * and the rest its holes, so the order matters.
 */
#include "tools/blockconverter/areas/AreaMerging.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace corvantia::kestrol {

namespace {

/// Two edges bridge when both run within this angle of the stitch direction and lie closer than two rows.
constexpr double kBridgeDeviation = 0.09;
constexpr double kBridgeRows = 2.0;
constexpr double kBridgeGapFloor = -1.0;

struct EdgeRecord {
    std::size_t first;
    std::size_t second;
    double deviation;
};

// p and q are positions in the two sorted edge lists, not vertex indexes, so points are reached
// through the EdgeRecord at that position.
struct EdgePair {
    std::size_t p;
    std::size_t q;
    double gap;
};

enum class ContourRole { Outline, Hole };

// The role, not the point order of the input, decides the direction of the ring: it is reversed
// when its outer flag disagrees. An outline that is empty or encloses nothing still ends up
// flagged outer, so AddContour gives it an area of its own.
std::unique_ptr<KitContour> ContourOf(const Polygon& polygon, ContourRole role)
{
    std::unique_ptr<KitContour> contour;
    for (const IntPoint& point : polygon)
        AddVertex(contour, point);
    if (!contour)
        contour = std::make_unique<KitContour>();
    PrepareContour(*contour);
    if (IsOuter(*contour) != (role == ContourRole::Outline))
        InvertContour(*contour);
    return contour;
}

/// Builds the kit's area list from an outline and its holes; -1 when a contour cannot be placed.
int BuildAreas(const PolygonList& polygons, AreaList& areas)
{
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        auto contour = ContourOf(polygons[i], i == 0 ? ContourRole::Outline : ContourRole::Hole);
        try {
            AddContour(areas, std::move(contour));
        } catch (const PolygonKitError& error) {
            if (error.code == kKitOutOfMemory)
                throw;
            return -1;
        }
    }
    return 0;
}

/// The contour as a closed polygon: its first vertex, then every vertex in ring order back to the first.
void AppendClosed(const KitContour& contour, Polygon& polygon)
{
    if (contour.ring.empty())
        return;
    polygon.insert(polygon.end(), contour.ring.begin(), contour.ring.end());
    polygon.push_back(contour.ring.front());
}

std::vector<EdgeRecord> EdgesByDeviation(const Polygon& polygon, const Polygon& direction)
{
    std::vector<EdgeRecord> edges;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const double deviation = SegmentAngleDeviation(polygon[i].x, polygon[i].y, polygon[i + 1].x, polygon[i + 1].y,
            direction[0].x, direction[0].y, direction[1].x, direction[1].y);
        edges.push_back({i, i + 1, std::fabs(deviation)});
    }
    std::sort(
        edges.begin(), edges.end(), [](const EdgeRecord& l, const EdgeRecord& r) { return l.deviation < r.deviation; });
    return edges;
}

} // namespace

void FreePolygons(PolygonList& polygons)
{
    while (!polygons.empty())
        polygons.pop_back();
}

// Results are appended, so the count covers polygons that were in out beforehand. An error code
// from BooleanOp gives 0, just like an empty result, and so does an empty input list, even for a
// union.
int BooleanPolygonLists(const PolygonList& a, const PolygonList& b, PolygonList& out, BooleanKind operation)
{
    if (a.empty() || b.empty())
        return 0;
    AreaList areasA, areasB, result;
    if (BuildAreas(a, areasA) < 0 || BuildAreas(b, areasB) < 0)
        return -1;
    if (BooleanOp(areasA, areasB, result, operation) != kKitOk || result.empty())
        return 0;
    for (const KitArea& area : result)
        for (const KitContour& contour : area.contours) {
            Polygon polygon;
            AppendClosed(contour, polygon);
            out.push_back(std::move(polygon));
        }
    return int(out.size());
}

// Coordinates are integers, so less than 1 apart means equal. Pairs are counted, not corners: two
// closed polygons that both start at the same corner hold it twice each and score 4 for it.
int CountSharedPoints(const Polygon& p, const Polygon& q)
{
    int shared = 0;
    for (const IntPoint& a : p)
        for (const IntPoint& b : q)
            if (std::abs(std::int64_t(a.x) - b.x) < 1 && std::abs(std::int64_t(a.y) - b.y) < 1)
                ++shared;
    return shared;
}

// out has to be a list other than a and b, because it is emptied before they are read for the
// union. A bridge changes a's outline in place, and that change stays even if the union then
// yields nothing.
int MergeAreas(PolygonList& a, const PolygonList& b, const Polygon& direction, double spacing, PolygonList& out)
{
    PolygonList overlap;
    int result = BooleanPolygonLists(a, b, overlap, BooleanKind::Intersection);
    // Outlines that overlap without sharing corners cross each other; such areas are left apart.
    if (result > 0 && CountSharedPoints(overlap[0], a[0]) + CountSharedPoints(overlap[0], b[0]) < 2)
        result = -1;
    FreePolygons(overlap);
    if (result == -1)
        return 0;
    FreePolygons(out);
    if (result == 0)
        result = BridgeOutlines(a, b, direction, spacing, false);
    if (result > 0)
        return BooleanPolygonLists(a, b, out, BooleanKind::Union);
    return 0;
}

int BridgeOutlines(PolygonList& a, const PolygonList& b, const Polygon& direction, double spacing, bool testOnly)
{
    if (a.empty() || b.empty() || a[0].empty() || b[0].empty())
        return 0;
    return BridgeToNearEdge(a[0], b[0], direction, spacing, testOnly);
}

// Compares each edge of p with each edge of q and takes the closest pair that also runs with the
// direction. The end points of q's edge then go between those of p's edge: (0,0)-(10,0) bridged to
// (0,1)-(10,1) becomes (0,0), (0,1), (10,1), (10,0).
int BridgeToNearEdge(Polygon& p, const Polygon& q, const Polygon& direction, double spacing, bool testOnly)
{
    if (direction.size() < 2)
        return 0;
    const std::vector<EdgeRecord> edgesP = EdgesByDeviation(p, direction);
    const std::vector<EdgeRecord> edgesQ = EdgesByDeviation(q, direction);
    std::vector<EdgePair> pairs;
    pairs.reserve(edgesP.size() * edgesQ.size());
    for (std::size_t i = 0; i < edgesP.size(); ++i)
        for (std::size_t j = 0; j < edgesQ.size(); ++j)
            pairs.push_back(
                {i, j, SegmentGap(p[edgesP[i].first], p[edgesP[i].second], q[edgesQ[j].first], q[edgesQ[j].second])});
    // The pairs were made in order of deviation, so a stable sort lets the edge of p nearest the
    // stitch direction win among equal gaps.
    std::stable_sort(pairs.begin(), pairs.end(), [](const EdgePair& l, const EdgePair& r) { return l.gap < r.gap; });
    const auto chosen = std::find_if(pairs.begin(), pairs.end(), [&](const EdgePair& pair) {
        return pair.gap > kBridgeGapFloor && pair.gap < kBridgeRows * spacing
            && edgesP[pair.p].deviation < kBridgeDeviation && edgesQ[pair.q].deviation < kBridgeDeviation;
    });
    if (chosen == pairs.end())
        return 0;
    if (testOnly)
        return 1;
    const EdgeRecord& e = edgesP[chosen->p];
    const EdgeRecord& f = edgesQ[chosen->q];
    try {
        // Built aside and moved into place at the end, so p is unchanged if memory runs out.
        Polygon bridged(p.begin(), p.begin() + std::ptrdiff_t(e.first + 1));
        IntPoint near = q[f.first], far = q[f.second];
        // If the legs joining the two edges cross, q's edge is entered from its other end;
        // otherwise the outline would intersect itself.
        if (tools::SegmentsCross(p[e.first], q[f.first], p[e.second], q[f.second]))
            std::swap(near, far);
        bridged.push_back(near);
        bridged.push_back(far);
        bridged.insert(bridged.end(), p.begin() + std::ptrdiff_t(e.second), p.end());
        p = std::move(bridged);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

double SegmentAngleDeviation(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4))
        return 0.0;
    auto slopeAngle = [](double dx, double dy) {
        return std::fabs(dx) < tools::kCoincidence ? 0.0 : std::atan(std::fabs(dy) / std::fabs(dx));
    };
    return slopeAngle(x2 - x1, y2 - y1) - slopeAngle(x4 - x3, y4 - y3);
}

// d is the projection of p on ab times the length of ab, so p lies beside the segment while d is
// between 0 and the squared length. For p (4,3), a (0,0), b (10,0), d is 40 of 100 and the
// distance 30 / 10 = 3; for p (12,3), d is 120 and the result -1.
double ProjectedDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double d = (px - ax) * (bx - ax) + (py - ay) * (by - ay);
    const double lengthSquared = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    if (d < 0.0 || d > lengthSquared)
        return -1.0;
    const double length = std::sqrt(lengthSquared);
    if (length < tools::kCoincidence)
        return std::hypot(px - ax, py - ay);
    return std::fabs((ay - by) * px - (ax - bx) * py + (ax * by - bx * ay)) / length;
}

// Ends that miss the other segment give -1 and ends on it give 0; both are skipped. (0,0)-(10,0)
// and (4,3)-(20,3) give -1, 3, 3, -1, hence 3.
double SegmentGap(IntPoint p1, IntPoint p2, IntPoint q1, IntPoint q2)
{
    const double distances[]{
        ProjectedDistance(p1.x, p1.y, q1.x, q1.y, q2.x, q2.y),
        ProjectedDistance(p2.x, p2.y, q1.x, q1.y, q2.x, q2.y),
        ProjectedDistance(q1.x, q1.y, p1.x, p1.y, p2.x, p2.y),
        ProjectedDistance(q2.x, q2.y, p1.x, p1.y, p2.x, p2.y),
    };
    double smallest = kFarApart;
    for (double distance : distances)
        if (distance > 0.0)
            smallest = std::min(smallest, distance);
    return smallest;
}

int BooleanPolygons(const Polygon& p, const Polygon& q, PolygonList& out, BooleanKind operation)
{
    AreaList areasP, areasQ, result;
    if (BuildAreas({p}, areasP) < 0 || BuildAreas({q}, areasQ) < 0)
        return -1;
    if (BooleanOp(areasP, areasQ, result, operation) != kKitOk || result.empty())
        return 0;
    int appended = 0;
    for (const KitArea& area : result)
        for (const KitContour& contour : area.contours) {
            Polygon polygon;
            AppendClosed(contour, polygon);
            appended += int(polygon.size());
            out.push_back(std::move(polygon));
        }
    return appended;
}

// b is second operand and output at once. The result rings are run together in it, each ending
// with a repeat of its own first point. After an error code or an empty result b keeps its old
// points.
int BooleanPointLists(const Polygon& a, Polygon& b, BooleanKind operation)
{
    AreaList areasA, areasB, result;
    AddContour(areasA, ContourOf(a, ContourRole::Outline));
    AddContour(areasB, ContourOf(b, ContourRole::Outline));
    const int code = BooleanOp(areasA, areasB, result, operation);
    if (code != kKitOk)
        return -code;
    if (result.empty())
        return 0;
    b.clear();
    for (const KitArea& area : result)
        for (const KitContour& contour : area.contours)
            AppendClosed(contour, b);
    return int(b.size());
}

// top starts as the larger y, and normalise makes it the smaller one: ys from 2 to 8 give top 8
// and bottom 2, or top 2 and bottom 8 when normalised.
IntBox PolygonBounds(const Polygon& polygon, bool normalise)
{
    if (polygon.size() < 3)
        return {};
    IntBox box{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (const IntPoint& p : polygon) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
        box.bottom = std::min(box.bottom, p.y);
    }
    if (normalise) {
        if (box.left > box.right)
            std::swap(box.left, box.right);
        if (box.top > box.bottom)
            std::swap(box.top, box.bottom);
    }
    return box;
}

} // namespace corvantia::kestrol
