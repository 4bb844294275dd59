#include "fillengine/regions/offset/OutlineSeams.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace corvantia {

namespace {

/// Points closer than this are one point, and a point this close to a line lies on it: the two sides of a seam
/// come from one offset and differ by rounding only.
constexpr double kSeamTolerance = 1e-6;
/// Edges are looked up in square cells at least this wide...
constexpr double kLeastCell = 4.0;
/// ...and never more of them than this across the shape.
constexpr double kMostCellsAcross = 512.0;

/// Edge `index` of contour `contour` runs from its point `index` to the next one, the last back to the first.
struct EdgeRef {
    std::size_t contour = 0;
    std::size_t index = 0;
};

struct Seam {
    std::size_t first = 0; ///< the two edges, as positions in the shape's edge list
    std::size_t second = 0;
};

/// A run of a contour between two seams: its points in order, the first and the last on a seam.
struct Chain {
    std::size_t contour = 0;
    std::vector<CScanPoint*> points;
};

/// A contour with the points that the seams add to it, and for each of its edges the shape's edge it lies on.
struct SplitContour {
    std::vector<CScanPoint*> points;
    std::vector<std::size_t> origin;
};

const CPoint2D& PointOf(const ScanShape& shape, std::size_t contour, std::size_t i)
{
    const ScanContour& c = shape[contour];
    return *c[i % c.size()];
}

double FromLine(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    return std::abs(CrossProduct(b - a, p - a)) / a.Distance(b);
}

/// Where `p` lies along the edge from `a` to `b`: 0 at `a`, 1 at `b`.
double AlongEdge(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    return DotProduct(p - a, d) / DotProduct(d, d);
}

/// Whether the edges a→b and c→d lie on one line, run in opposite directions and share a stretch.
bool RunAlongOpposite(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d)
{
    if (DotProduct(b - a, d - c) >= 0.0)
        return false;
    if (FromLine(a, b, c) > kSeamTolerance || FromLine(a, b, d) > kSeamTolerance || FromLine(c, d, a) > kSeamTolerance
        || FromLine(c, d, b) > kSeamTolerance)
        return false;
    const double tc = AlongEdge(a, b, c);
    const double td = AlongEdge(a, b, d);
    const double shared = std::min(1.0, std::max(tc, td)) - std::max(0.0, std::min(tc, td));
    return shared * a.Distance(b) > kSeamTolerance;
}

/// The shape's edges by the grid cells that they pass, so that only edges near each other are compared.
class EdgeGrid {
public:
    EdgeGrid(const ScanShape& shape, const std::vector<EdgeRef>& edges)
    {
        CPoint2D low = *shape.front().front();
        CPoint2D high = low;
        for (const ScanContour& c : shape)
            for (const CScanPoint* p : c) {
                low = {std::min(low.x, p->x), std::min(low.y, p->y)};
                high = {std::max(high.x, p->x), std::max(high.y, p->y)};
            }
        m_origin = low;
        m_cell = std::max(kLeastCell, std::max(high.x - low.x, high.y - low.y) / kMostCellsAcross);
        for (std::size_t e = 0; e < edges.size(); ++e)
            Add(e, PointOf(shape, edges[e].contour, edges[e].index),
                PointOf(shape, edges[e].contour, edges[e].index + 1));
    }

    /// Every pair of edges that share a cell, each pair once.
    std::set<std::pair<std::size_t, std::size_t>> NearPairs() const
    {
        std::set<std::pair<std::size_t, std::size_t>> pairs;
        for (const auto& [cell, inCell] : m_cells)
            for (std::size_t i = 0; i < inCell.size(); ++i)
                for (std::size_t j = i + 1; j < inCell.size(); ++j)
                    pairs.emplace(std::min(inCell[i], inCell[j]), std::max(inCell[i], inCell[j]));
        return pairs;
    }

private:
    void Add(std::size_t edge, const CPoint2D& a, const CPoint2D& b)
    {
        const auto cellOf
            = [this](double v, double origin) { return static_cast<std::int64_t>(std::floor((v - origin) / m_cell)); };
        const std::int64_t x0 = cellOf(std::min(a.x, b.x) - kSeamTolerance, m_origin.x);
        const std::int64_t x1 = cellOf(std::max(a.x, b.x) + kSeamTolerance, m_origin.x);
        const std::int64_t y0 = cellOf(std::min(a.y, b.y) - kSeamTolerance, m_origin.y);
        const std::int64_t y1 = cellOf(std::max(a.y, b.y) + kSeamTolerance, m_origin.y);
        // A cell counts as passed when the edge comes within half its diagonal of the cell's middle.
        const double reach = m_cell * std::numbers::sqrt2 / 2.0 + kSeamTolerance;
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t y = y0; y <= y1; ++y) {
                const CPoint2D middle(m_origin.x + (static_cast<double>(x) + 0.5) * m_cell,
                    m_origin.y + (static_cast<double>(y) + 0.5) * m_cell);
                CPoint2D foot;
                if (PointToSegmentDistance(a, b, middle, foot) <= reach)
                    m_cells[Key(x, y)].push_back(edge);
            }
    }

    static std::int64_t Key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

    CPoint2D m_origin;
    double m_cell = kLeastCell;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_cells;
};

/// The contours with each seam edge cut where the other side's ends lie along it, so that the two sides of a
/// seam are made of edges with the same ends.
std::vector<SplitContour> SplitAtSeams(const ScanShape& shape, const std::vector<EdgeRef>& edges,
    const std::vector<Seam>& seams, std::vector<std::unique_ptr<CScanPoint>>& points)
{
    std::unordered_map<std::size_t, std::vector<CPoint2D>> cuts;
    for (const Seam& seam : seams)
        for (const auto& [edge, other] : {std::pair(seam.first, seam.second), std::pair(seam.second, seam.first)})
            for (std::size_t end = 0; end < 2; ++end)
                cuts[edge].push_back(PointOf(shape, edges[other].contour, edges[other].index + end));

    constexpr std::size_t kNoEdge = static_cast<std::size_t>(-1);
    std::vector<std::vector<std::size_t>> edgeAt(shape.size());
    for (std::size_t c = 0; c < shape.size(); ++c)
        edgeAt[c].assign(shape[c].size(), kNoEdge);
    for (std::size_t e = 0; e < edges.size(); ++e)
        edgeAt[edges[e].contour][edges[e].index] = e;
    std::vector<SplitContour> split(shape.size());
    for (std::size_t c = 0; c < shape.size(); ++c) {
        const ScanContour& contour = shape[c];
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const std::size_t edge = edgeAt[c][i];
            split[c].points.push_back(contour[i]);
            split[c].origin.push_back(edge);
            const auto cut = edge == kNoEdge ? cuts.end() : cuts.find(edge);
            if (cut == cuts.end())
                continue;
            const CPoint2D& a = *contour[i];
            const CPoint2D& b = PointOf(shape, c, i + 1);
            const double length = a.Distance(b);
            std::vector<std::pair<double, CPoint2D>> inside;
            for (const CPoint2D& p : cut->second) {
                const double t = AlongEdge(a, b, p);
                if (t * length > kSeamTolerance && (1.0 - t) * length > kSeamTolerance)
                    inside.emplace_back(t, p);
            }
            std::sort(inside.begin(), inside.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
            for (const auto& [t, p] : inside) {
                if (split[c].points.back()->Distance(p) <= kSeamTolerance)
                    continue;
                auto& point = points.emplace_back(std::make_unique<CScanPoint>(p.x, p.y));
                point->CopyValues(*contour[i]);
                split[c].points.push_back(point.get());
                split[c].origin.push_back(edge);
            }
        }
    }
    return split;
}

bool SamePoint(const CPoint2D& a, const CPoint2D& b)
{
    return a.Distance(b) <= kSeamTolerance;
}

/// For each split contour, which of its edges are one side of a seam whose other side is found too.
std::vector<std::vector<bool>> SeamEdges(const std::vector<SplitContour>& split, const std::vector<Seam>& seams)
{
    struct Piece {
        std::size_t contour;
        std::size_t edge;
    };
    std::unordered_map<std::size_t, std::vector<Piece>> pieces;
    for (std::size_t c = 0; c < split.size(); ++c)
        for (std::size_t k = 0; k < split[c].origin.size(); ++k)
            pieces[split[c].origin[k]].push_back({c, k});
    std::vector<std::vector<bool>> removed(split.size());
    for (std::size_t c = 0; c < split.size(); ++c)
        removed[c].assign(split[c].points.size(), false);
    const auto ends = [&split](const Piece& p) {
        const std::vector<CScanPoint*>& pts = split[p.contour].points;
        return std::pair<CPoint2D, CPoint2D>(*pts[p.edge], *pts[(p.edge + 1) % pts.size()]);
    };
    for (const Seam& seam : seams)
        for (const Piece& a : pieces[seam.first]) {
            if (removed[a.contour][a.edge])
                continue;
            const auto [p, q] = ends(a);
            for (const Piece& b : pieces[seam.second]) {
                const auto [r, s] = ends(b);
                if (!removed[b.contour][b.edge] && SamePoint(p, s) && SamePoint(q, r)) {
                    removed[a.contour][a.edge] = true;
                    removed[b.contour][b.edge] = true;
                    break;
                }
            }
        }
    return removed;
}

/// The runs of each contour between the edges taken out, each from the end of one to the start of the next.
std::vector<Chain> ChainsBetween(const std::vector<SplitContour>& split, const std::vector<std::vector<bool>>& removed)
{
    std::vector<Chain> chains;
    for (std::size_t c = 0; c < split.size(); ++c) {
        const std::vector<CScanPoint*>& pts = split[c].points;
        const std::size_t n = pts.size();
        const auto firstRemoved = std::find(removed[c].begin(), removed[c].end(), true);
        if (firstRemoved == removed[c].end())
            continue;
        const auto start = static_cast<std::size_t>(firstRemoved - removed[c].begin());
        Chain chain{c, {}};
        for (std::size_t step = 1; step <= n; ++step) {
            const std::size_t k = (start + step) % n;
            if (removed[c][k]) {
                if (!chain.points.empty()) {
                    chain.points.push_back(pts[k]);
                    chains.push_back(std::move(chain));
                }
                chain = Chain{c, {}};
                continue;
            }
            chain.points.push_back(pts[k]);
        }
    }
    return chains;
}

double Area(const std::vector<CScanPoint*>& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        twice += CrossProduct(*ring[i], *ring[(i + 1) % ring.size()]);
    return twice / 2.0;
}

/// The chains joined end to start into closed contours, each with the first of the contours it came from; none
/// where a chain's end meets no chain's start, or more than one.
std::optional<std::vector<std::pair<std::size_t, ScanContour>>> JoinChains(const std::vector<Chain>& chains)
{
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> next(chains.size(), kNone);
    std::vector<bool> entered(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        for (std::size_t j = 0; j < chains.size(); ++j) {
            if (!SamePoint(*chains[i].points.back(), *chains[j].points.front()))
                continue;
            if (next[i] != kNone || entered[j])
                return std::nullopt;
            next[i] = j;
            entered[j] = true;
        }
        if (next[i] == kNone)
            return std::nullopt;
    }
    std::vector<std::pair<std::size_t, ScanContour>> rings;
    std::vector<bool> used(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (used[i])
            continue;
        ScanContour ring;
        std::size_t first = chains[i].contour;
        for (std::size_t k = i; !used[k]; k = next[k]) {
            used[k] = true;
            first = std::min(first, chains[k].contour);
            // Each chain starts where the one before it ended: that point is kept once.
            ring.insert(ring.end(), chains[k].points.begin(), chains[k].points.end() - 1);
        }
        if (ring.size() >= 3 && std::abs(Area(ring)) > kSeamTolerance)
            rings.emplace_back(first, std::move(ring));
    }
    return rings;
}

void JoinShapeAtSeams(ScanShape& shape, std::vector<std::unique_ptr<CScanPoint>>& points)
{
    if (shape.empty() || shape.front().empty())
        return;
    std::vector<EdgeRef> edges;
    for (std::size_t c = 0; c < shape.size(); ++c)
        for (std::size_t i = 0; i < shape[c].size(); ++i)
            if (PointOf(shape, c, i).Distance(PointOf(shape, c, i + 1)) > kSeamTolerance)
                edges.push_back({c, i});
    std::vector<Seam> seams;
    for (const auto& [e, f] : EdgeGrid(shape, edges).NearPairs()) {
        const EdgeRef& a = edges[e];
        const EdgeRef& b = edges[f];
        if (RunAlongOpposite(PointOf(shape, a.contour, a.index), PointOf(shape, a.contour, a.index + 1),
                PointOf(shape, b.contour, b.index), PointOf(shape, b.contour, b.index + 1)))
            seams.push_back({e, f});
    }
    if (seams.empty())
        return;

    const std::vector<SplitContour> split = SplitAtSeams(shape, edges, seams, points);
    const std::vector<std::vector<bool>> removed = SeamEdges(split, seams);
    const auto joined = JoinChains(ChainsBetween(split, removed));
    if (!joined)
        return;
    ScanShape result;
    for (std::size_t c = 0; c < shape.size(); ++c) {
        if (std::find(removed[c].begin(), removed[c].end(), true) == removed[c].end())
            result.push_back(shape[c]);
        for (const auto& [first, ring] : *joined)
            if (first == c)
                result.push_back(ring);
    }
    shape = std::move(result);
}

} // namespace

void JoinAtSeams(std::vector<ScanShape>& shapes, std::vector<std::unique_ptr<CScanPoint>>& points)
{
    for (ScanShape& shape : shapes)
        JoinShapeAtSeams(shape, points);
    // A shape made of seams alone, as a band exactly two distances wide held in, encloses nothing.
    std::erase_if(shapes, [](const ScanShape& shape) { return shape.empty(); });
}

} // namespace corvantia
