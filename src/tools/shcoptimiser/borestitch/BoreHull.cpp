/*
 * Groups overlapping bored holes into clusters, draws a convex outline round each cluster, and
 * answers which outline holds a point and how far a path runs to its edge. Holes collect in
 * m_clusters through AddHole until MakePolygons turns them into outlines, enters those in the grid
 * and empties the clusters. A lookup therefore sees a hole once MakePolygons has run after it was
 * added. Outlines stay in the order they were made, and the index lists rely on that order to give
 * the oldest match.
 */
#include "tools/shcoptimiser/borestitch/BoreHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia::shcopt {

namespace {

// A lone diamond gives four hull points, so outlines of up to four points skip the bulge test.
constexpr std::size_t kElongatedHull = 5;
constexpr double kQuarterTurnDegrees = 90.0;

// Positive when b lies to the left of the line from o to a, negative to the right, zero when the
// three are in line. ConvexHull and Contains both depend on this sign.
double Cross(const HullPoint& o, const HullPoint& a, const HullPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Distance2(const HullPoint& a, const HullPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// An angle-like order about a point: dy / (|dx| + |dy|), spread over the quadrants to [0, 4) and scaled to
/// quarter turns.
double PseudoAngle(const HullPoint& from, const HullPoint& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double sum = std::abs(dx) + std::abs(dy);
    // Coinciding points would divide by zero; they get 0.
    double t = sum == 0.0 ? 0.0 : dy / sum;
    // Only the order of the results matters: (1, 2) gives 2/3 and so 60, where the true angle is
    // about 63.4 degrees. (-1, 1) gives 0.5, which becomes 1.5 here and so 135.
    if (dx < 0.0)
        t = 2.0 - t;
    else if (dy < 0.0)
        t = 4.0 + t;
    return t * kQuarterTurnDegrees;
}

// Rotates about the origin by the angle whose cosine and sine are c and s; the same c with -s
// turns the point back.
HullPoint Turned(const HullPoint& p, double c, double s)
{
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

/// A long thin outline gets a bulge across its middle, so that stitches passing close by count as crossing it.
std::vector<HullPoint> Bulged(const std::vector<HullPoint>& hull, float bulge, float elongationLimit)
{
    std::size_t a = 0;
    std::size_t b = 0;
    double longest = -1.0;
    for (std::size_t i = 0; i < hull.size(); ++i)
        for (std::size_t j = i + 1; j < hull.size(); ++j)
            if (const double d = Distance2(hull[i], hull[j]); d > longest) {
                longest = d;
                a = i;
                b = j;
            }
    // Turning by the negative of this angle lays the longest diagonal along x, so the box below
    // measures the outline's length and width.
    const double angle = std::atan2(hull[b].y - hull[a].y, hull[b].x - hull[a].x);
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (const HullPoint& p : hull) {
        const HullPoint q = Turned(p, c, s);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    const double along = maxX - minX;
    const double across = maxY - minY;
    // A flat outline would divide by zero, so it counts as elongated whenever it has a length.
    // Otherwise 1000 along and 100 across gives 10, which is past a limit of 5 and goes on to the
    // bulge.
    if (across <= 0.0 ? along <= 0.0 : along / across < elongationLimit)
        return hull;
    const double middle = (minX + maxX) / 2.0;
    std::vector<HullPoint> points = hull;
    // With a bulge of 0.02 and a length of 1000, the new points stand 20 beyond the box on either
    // side before they are turned back. The second hull restores the point order that Contains
    // needs.
    points.push_back(Turned({middle, maxY + bulge * along}, c, -s));
    points.push_back(Turned({middle, minY - bulge * along}, c, -s));
    return ConvexHull(points);
}

} // namespace

BoreHole BoreHole::At(std::int32_t x, std::int32_t y, std::int32_t size)
{
    BoreHole hole;
    hole.size = size;
    hole.leftX = x - size / 2;
    hole.leftY = y;
    // The left corner has the smallest u and v of the diamond, so the square extends upward from
    // it in both. The casts cut toward zero: At(100, 50, 20) has its left corner at (90, 50),
    // giving u 98 and v 28.
    hole.u = static_cast<std::int32_t>((hole.leftX + hole.leftY) / std::numbers::sqrt2);
    hole.v = static_cast<std::int32_t>((hole.leftX - hole.leftY) / std::numbers::sqrt2);
    return hole;
}

// In the turned coordinates both diamonds are upright squares, so they overlap when their ranges
// meet in u and also in v. Equal bounds count as meeting.
bool BoreHole::Overlaps(const BoreHole& other) const
{
    const double side = size / std::numbers::sqrt2;
    const double otherSide = other.size / std::numbers::sqrt2;
    return u <= other.u + otherSide && other.u <= u + side && v <= other.v + otherSide && other.v <= v + side;
}

// Works on its own copy because it reorders the points. Fewer than three come back as given; more
// can still reduce to two when they lie in line, or to one when they coincide.
std::vector<HullPoint> ConvexHull(std::vector<HullPoint> points)
{
    if (points.size() < 3)
        return points;
    // Starting from the lowest point, and the rightmost among equals, keeps the others within half
    // a turn of it, so sorting by angle runs counter-clockwise.
    const auto start = std::min_element(points.begin(), points.end(),
        [](const HullPoint& a, const HullPoint& b) { return a.y < b.y || (a.y == b.y && a.x > b.x); });
    std::iter_swap(points.begin(), start);
    const HullPoint origin = points.front();
    std::stable_sort(points.begin() + 1, points.end(), [&](const HullPoint& a, const HullPoint& b) {
        const double ta = PseudoAngle(origin, a);
        const double tb = PseudoAngle(origin, b);
        // Of two points in the same direction the nearer comes first, so that the farther one pops
        // it from the hull below.
        return ta < tb || (ta == tb && Distance2(origin, a) < Distance2(origin, b));
    });
    std::vector<HullPoint> hull = {origin};
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].x == origin.x && points[i].y == origin.y)
            continue;
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), points[i]) <= 0.0)
            hull.pop_back();
        hull.push_back(points[i]);
    }
    return hull;
}

// Relies on a convex outline in counter-clockwise order, where an inside point is to the right of
// no edge. A point on an edge gives zero and counts as held; an outline of one or two points holds
// nothing.
bool BorePolygon::Contains(const HullPoint& p) const
{
    if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y)
        return false;
    if (points.size() < 3)
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (Cross(points[i], points[(i + 1) % points.size()], p) < 0.0)
            return false;
    return true;
}

// Solves for t along the path and u along the edge, both of which must lie in 0 to 1. From (5, 5)
// to (25, 5) in a square from 0 to 10, the right edge gives t 0.25 and u 0.5, so the result is 5.
// Edges are tried in outline order and the first hit is returned; both callers start from a point
// that the outline holds.
double BorePolygon::DistanceToEdge(const HullPoint& from, const HullPoint& to) const
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const HullPoint& a = points[i];
        const HullPoint& b = points[(i + 1) % points.size()];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double denominator = dx * ey - dy * ex;
        // Parallel edges have no single crossing point, and a path of no length ends up here for
        // every edge.
        if (denominator == 0.0)
            continue;
        const double t = ((a.x - from.x) * ey - (a.y - from.y) * ex) / denominator;
        const double u = ((a.x - from.x) * dy - (a.y - from.y) * dx) / denominator;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            return t * std::sqrt(dx * dx + dy * dy);
    }
    return -1.0;
}

void BoreClusters::AddHole(const BoreHole& hole)
{
    const auto overlaps = [&](const std::vector<BoreHole>& cluster) {
        return std::any_of(cluster.begin(), cluster.end(), [&](const BoreHole& h) { return h.Overlaps(hole); });
    };
    int joined = -1;
    if (m_lastCluster >= 0 && overlaps(m_clusters[static_cast<std::size_t>(m_lastCluster)]))
        joined = m_lastCluster;
    for (std::size_t i = 0; i < m_clusters.size() && joined < 0; ++i)
        if (overlaps(m_clusters[i]))
            joined = static_cast<int>(i);
    if (joined < 0) {
        m_clusters.push_back({hole});
        m_lastCluster = static_cast<int>(m_clusters.size()) - 1;
        return;
    }
    // Every further cluster that the hole touches becomes part of the one it joined. Taking one out moves the
    // clusters after it, so the joined one is found by its index each time.
    for (std::size_t i = m_clusters.size(); i-- > 0;) {
        if (static_cast<int>(i) == joined || !overlaps(m_clusters[i]))
            continue;
        // The holes are moved out before the erase shifts the list. If the hole joined cluster 2
        // and also touches cluster 0, that one is removed and joined becomes 1.
        const std::vector<BoreHole> merged = std::move(m_clusters[i]);
        m_clusters.erase(m_clusters.begin() + static_cast<std::ptrdiff_t>(i));
        if (static_cast<int>(i) < joined)
            --joined;
        std::vector<BoreHole>& target = m_clusters[static_cast<std::size_t>(joined)];
        target.insert(target.end(), merged.begin(), merged.end());
    }
    m_clusters[static_cast<std::size_t>(joined)].push_back(hole);
    m_lastCluster = joined;
}

void BoreClusters::MakePolygons()
{
    for (const std::vector<BoreHole>& cluster : m_clusters) {
        std::vector<HullPoint> corners;
        for (const BoreHole& hole : cluster) {
            const double half = hole.size / 2.0;
            const double cx = hole.leftX + half;
            const double cy = hole.leftY;
            corners.push_back({cx - half, cy});
            corners.push_back({cx, cy - half});
            corners.push_back({cx + half, cy});
            corners.push_back({cx, cy + half});
        }
        BorePolygon polygon;
        polygon.points = ConvexHull(corners);
        if (polygon.points.size() >= kElongatedHull)
            polygon.points = Bulged(polygon.points, m_bulge, m_elongationLimit);
        // The box is taken after the bulge, since Contains rejects whatever lies outside it. A
        // cluster has at least one hole, so the hull has a first point.
        polygon.low = polygon.high = polygon.points.front();
        for (const HullPoint& p : polygon.points) {
            polygon.low = {std::min(polygon.low.x, p.x), std::min(polygon.low.y, p.y)};
            polygon.high = {std::max(polygon.high.x, p.x), std::max(polygon.high.y, p.y)};
        }
        m_polygons.push_back(std::move(polygon));
        Index(static_cast<std::uint32_t>(m_polygons.size() - 1));
    }
    // Later holes start new clusters, even where they overlap an outline already made. The
    // remembered index must go too, as it would point past the emptied list.
    m_clusters.clear();
    m_lastCluster = -1;
}

// The hull shape settings survive this.
void BoreClusters::Clear()
{
    m_clusters.clear();
    m_lastCluster = -1;
    m_polygons.clear();
    m_cells.clear();
    m_large.clear();
}

void BoreClusters::Index(std::uint32_t index)
{
    const BorePolygon& polygon = m_polygons[index];
    // Rounding down keeps negative coordinates apart from positive ones: a box from -10 to 600
    // covers cells -1, 0 and 1.
    const auto cell = [](double v) { return static_cast<std::int64_t>(std::floor(v / kCellSize)); };
    const std::int64_t x0 = cell(polygon.low.x);
    const std::int64_t x1 = cell(polygon.high.x);
    const std::int64_t y0 = cell(polygon.low.y);
    const std::int64_t y1 = cell(polygon.high.y);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsPerPolygon) {
        m_large.push_back(index);
        return;
    }
    for (std::int64_t cx = x0; cx <= x1; ++cx)
        for (std::int64_t cy = y0; cy <= y1; ++cy)
            m_cells[CellKey(cx, cy)].push_back(index);
}

// The pointer refers into m_polygons, so it holds until outlines are added or cleared.
const BorePolygon* BoreClusters::PolygonHolding(const HullPoint& p) const
{
    // The first outline in the order they were made, among those of the point's cell and the large ones.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t found = kNone;
    const auto key = CellKey(
        static_cast<std::int64_t>(std::floor(p.x / kCellSize)), static_cast<std::int64_t>(std::floor(p.y / kCellSize)));
    if (const auto cell = m_cells.find(key); cell != m_cells.end()) {
        for (const std::uint32_t index : cell->second)
            if (m_polygons[index].Contains(p)) {
                found = index;
                break;
            }
    }
    for (const std::uint32_t index : m_large) {
        // Indices in m_large ascend, so nothing after this can be older than the match from the
        // cell. With no match yet, found is the largest value and the search goes on.
        if (index >= found)
            break;
        if (m_polygons[index].Contains(p)) {
            found = index;
            break;
        }
    }
    return found == kNone ? nullptr : &m_polygons[found];
}

} // namespace corvantia::shcopt
