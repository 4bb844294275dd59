#include "fillengine/lines/DecorativeBand.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace corvantia {

namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
/// Crossings this close to either end of a searched segment do not count.
constexpr double kEndClearance = 1.0;
/// Row mode that follows the band edges into the regions below.
constexpr int kFollowBelow = 32;
/// Chain ends this close together are one corner shared by two regions.
constexpr double kSameCorner = 1e-6;
/// How far above and below a step the shape is looked for.
constexpr double kSideProbe = 1e-3;

CGraphPoint BoundaryPoint(CGraphRegion* region, bool left, double y)
{
    int key = kNoObjectKey;
    const CPoint2D p = left ? region->LeftPointAt(y, &key) : region->RightPointAt(y, &key);
    return CGraphPoint(p.x, p.y, 0, key);
}

double CornerY(const CVertex* corner, const std::vector<CGraphPoint>& chain, bool bottom)
{
    if (corner)
        return corner->position.y;
    return bottom ? chain.front().y : chain.back().y;
}

/// The id of the edge end at a height, else of the lower end.
int EdgeIdAt(const CGraphPoint& a, const CGraphPoint& b, double y)
{
    if (a.y == y)
        return a.objectKey;
    if (b.y == y)
        return b.objectKey;
    return a.y < b.y ? a.objectKey : b.objectKey;
}

/// Walks the band's outline through linked regions, keeping the open piece between the walks.
class BandWalker {
public:
    BandWalker(
        double density, double yLow, double yHigh, BandPieces& pieces, int rowMode, std::vector<CGraphRegion*>& visited)
        : m_low(yLow), m_pieces(pieces), m_mode(rowMode), m_visited(visited)
    {
        const double extra = rowMode == kFollowBelow ? std::max(0.0, density / 2.0 - (yHigh - yLow)) : 0.0;
        m_top = yHigh + extra;
    }

    void Walk(CGraphRegion* region, CGraphRegion* from);
    void WalkBelow(CGraphRegion* region, CGraphRegion* from);
    void JoinAcrossBottom(CGraphRegion* region);
    void Finish();

private:
    Edge& Open()
    {
        if (!m_open)
            m_open = std::make_unique<Edge>();
        return *m_open;
    }
    void Close()
    {
        m_pieces.push_back(std::move(m_open));
        m_open = std::make_unique<Edge>();
    }
    void Begin(const CGraphPoint& start, CGraphRegion* region);
    void WalkLeftUp(CGraphRegion* region, bool closes);
    void WalkRightDown(CGraphRegion* region);
    void BeginOnBareBottom(CGraphRegion* above, CGraphRegion* region);
    bool Enter(CGraphRegion* region);

    double m_low;
    double m_top = 0.0;
    BandPieces& m_pieces;
    int m_mode;
    std::vector<CGraphRegion*>& m_visited;
    std::unique_ptr<Edge> m_open;
    CGraphRegion* m_lastRegion = nullptr;
};

bool Covers(CGraphRegion* region, CPoint2D p)
{
    const auto& left = region->leftChain;
    const auto& right = region->rightChain;
    if (left.empty() || right.empty() || p.y < std::max(left.front().y, right.front().y)
        || p.y > std::min(left.back().y, right.back().y))
        return false;
    return region->LeftPointAt(p.y).x <= p.x && p.x <= region->RightPointAt(p.y).x;
}

/// Whether the shape lies on both sides of the step from a to b, judged on the regions round the two chains.
bool CrossesShape(CGraphRegion* from, CGraphRegion* to, CPoint2D a, CPoint2D b)
{
    std::vector<CGraphRegion*> near;
    for (CGraphRegion* r : {from, to}) {
        if (!r)
            continue;
        near.push_back(r);
        near.insert(near.end(), r->regionsAbove.begin(), r->regionsAbove.end());
        near.insert(near.end(), r->regionsBelow.begin(), r->regionsBelow.end());
    }
    const CPoint2D middle = 0.5 * (a + b);
    const auto covered = [&](CPoint2D p) {
        return std::any_of(near.begin(), near.end(), [&](CGraphRegion* r) { return Covers(r, p); });
    };
    return covered(middle + CPoint2D(0.0, kSideProbe)) && covered(middle - CPoint2D(0.0, kSideProbe));
}

void BandWalker::Begin(const CGraphPoint& start, CGraphRegion* region)
{
    // Chains of neighbouring regions meet at a shared corner. A chain that begins anywhere else is reached across a
    // region's bottom or top; unless that side is outline, the step to it is a cut through the shape. The needle
    // may travel along it, but a pattern line that meets it stays inside.
    Edge& open = Open();
    if (!open.points.empty() && open.points.back().Distance(start) > kSameCorner
        && CrossesShape(m_lastRegion, region, open.points.back(), start))
        open.cuts.push_back(open.points.size() - 1);
    open.points.push_back(start);
    m_lastRegion = region;
}

void BandWalker::WalkLeftUp(CGraphRegion* region, bool closes)
{
    const double bottom = region->BottomY();
    bool started = false;
    for (const CGraphPoint& p : region->leftChain) {
        if (!started) {
            if (!(p.y > m_low))
                continue;
            started = true;
            Begin(BoundaryPoint(region, true, std::max(m_low, bottom)), region);
        }
        if (closes && p.y > m_top) {
            Open().points.push_back(BoundaryPoint(region, true, m_top));
            Close();
            return;
        }
        Open().points.push_back(p);
    }
}

void BandWalker::WalkRightDown(CGraphRegion* region)
{
    // The chain can run level at the band's top or bottom, as along the side of a comb's tooth that lies along the
    // rows. The boundary point at such a height is the level step's end that the walk down reaches first; the walk
    // goes on along the step, and leaves the height from its other end.
    const double top = region->TopY();
    std::vector<CGraphPoint> levelAtTop;
    const CGraphPoint* above = nullptr;
    bool started = false;
    for (auto it = region->rightChain.rbegin(); it != region->rightChain.rend(); above = &*it, ++it) {
        const CGraphPoint& p = *it;
        if (!started) {
            if (!(p.y < m_top)) {
                if (p.y > m_top)
                    levelAtTop.clear();
                else
                    levelAtTop.push_back(p);
                continue;
            }
            started = true;
            Begin(BoundaryPoint(region, false, std::min(m_top, top)), region);
            for (std::size_t i = 1; i < levelAtTop.size(); ++i)
                Open().points.push_back(levelAtTop[i]);
        }
        if (p.y < m_low) {
            Open().points.push_back(above && above->y == m_low ? CGraphPoint(above->x, above->y, 0, above->objectKey)
                                                               : BoundaryPoint(region, false, m_low));
            Close();
            return;
        }
        Open().points.push_back(p);
    }
}

void BandWalker::BeginOnBareBottom(CGraphRegion* above, CGraphRegion* region)
{
    // The outline leaves the region above down the side of its next region below; between that region and this
    // one, the region above's bottom is outline too. Where the two corners are apart, as under a side of the shape
    // that runs along the rows, the next piece begins with that stretch, so that a pattern line across it is seen
    // to leave the shape.
    const auto& below = above->regionsBelow;
    const auto at = std::find(below.begin(), below.end(), region);
    if (at == below.end() || std::next(at) == below.end())
        return;
    CGraphRegion* next = *std::next(at);
    const double y = above->BottomY();
    if (y < m_low || y > m_top || next->leftChain.empty() || region->rightChain.empty())
        return;
    const CGraphPoint corner = BoundaryPoint(next, true, y);
    if (corner.Distance(BoundaryPoint(region, false, y)) <= kSameCorner)
        return;
    Begin(corner, next);
}

bool BandWalker::Enter(CGraphRegion* region)
{
    // Regions linked round a hole form a ring: walking on past the region entered from leads back to where the
    // walk began, and on round for ever. Each region's boundary is collected once.
    if (std::find(m_visited.begin(), m_visited.end(), region) != m_visited.end())
        return false;
    m_visited.push_back(region);
    return true;
}

void BandWalker::Walk(CGraphRegion* region, CGraphRegion* from)
{
    if (!Enter(region))
        return;
    Open();
    WalkLeftUp(region, true);
    if (m_top > region->TopY()) {
        const auto& above = region->regionsAbove;
        for (CGraphRegion* next : above)
            if (next != from)
                Walk(next, region);
        if (m_mode != kFollowBelow && !above.empty() && above.back() != from && !above.back()->regionsBelow.empty()
            && above.back()->regionsBelow.back() != region) {
            Close();
            BeginOnBareBottom(above.back(), region);
        }
    }
    WalkRightDown(region);
    if (m_mode == kFollowBelow && m_low < region->BottomY()) {
        const auto& below = region->regionsBelow;
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            if (*it != from)
                WalkBelow(*it, region);
    }
}

void BandWalker::WalkBelow(CGraphRegion* region, CGraphRegion* from)
{
    if (!Enter(region))
        return;
    const auto& above = region->regionsAbove;
    auto it = std::find(above.begin(), above.end(), from);
    if (it != above.end())
        for (++it; it != above.end(); ++it)
            Walk(*it, region);
    WalkRightDown(region);
    if (m_low < region->BottomY()) {
        const auto& below = region->regionsBelow;
        for (auto b = below.rbegin(); b != below.rend(); ++b)
            if (*b != from)
                WalkBelow(*b, region);
    }
    WalkLeftUp(region, false);
}

void BandWalker::JoinAcrossBottom(CGraphRegion* region)
{
    if (m_pieces.empty() || !region->regionsBelow.empty() || !(m_low < region->BottomY()))
        return;
    Edge& open = Open();
    if (open.points.empty())
        open.points.push_back(
            BoundaryPoint(region, false, std::max(m_low, CornerY(region->bottomRight, region->rightChain, true))));
    auto joined = std::make_unique<Edge>();
    const Edge& first = *m_pieces.front();
    joined->points = open.points;
    joined->cuts = open.cuts;
    for (const std::size_t cut : first.cuts)
        joined->cuts.push_back(cut + open.points.size());
    joined->points.insert(joined->points.end(), first.points.begin(), first.points.end());
    m_pieces.front() = std::move(joined);
    m_open.reset();
}

void BandWalker::Finish()
{
    if (m_open)
        m_pieces.push_back(std::move(m_open));
    for (auto& piece : m_pieces)
        GetIntBounds(*piece);
}

} // namespace

void CollectCrossings(EdgeStruct& crossings, CGraphRegion* region, const std::vector<CGraphRegion*>* visited, double y,
    double lo, double hi)
{
    if (visited) {
        for (CGraphRegion* r : *visited) {
            if (y < r->BottomY() || y > r->TopY())
                continue;
            const bool unbounded = r->BottomY() < region->TopY();
            CollectCrossings(crossings, r, nullptr, y, unbounded ? -kHuge : lo, unbounded ? kHuge : hi);
        }
    } else if (y > region->TopY()) {
        for (CGraphRegion* r : region->regionsAbove)
            CollectCrossings(crossings, r, nullptr, y, lo, hi);
    } else if (y < region->BottomY()) {
        for (CGraphRegion* r : region->regionsBelow)
            CollectCrossings(crossings, r, nullptr, y, lo, hi);
    } else if (lo <= hi) {
        for (bool left : {true, false}) {
            const CGraphPoint p = BoundaryPoint(region, left, y);
            crossings.xs.push_back(std::clamp(p.x, lo, hi));
            crossings.ids.push_back(p.objectKey);
        }
    }
    // Order the pairs by their entry x, the ids moving with them.
    const std::size_t pairs = crossings.xs.size() / 2;
    std::vector<std::size_t> order(pairs);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return crossings.xs[2 * a] < crossings.xs[2 * b]; });
    EdgeStruct sorted;
    for (std::size_t i : order) {
        sorted.xs.insert(sorted.xs.end(), {crossings.xs[2 * i], crossings.xs[2 * i + 1]});
        sorted.ids.insert(sorted.ids.end(), {crossings.ids[2 * i], crossings.ids[2 * i + 1]});
    }
    crossings.xs = std::move(sorted.xs);
    crossings.ids = std::move(sorted.ids);
}

bool IsInsideBand(const ScanCrossings& lines, int& id1, int& id2, double x, double y, double y0, double h)
{
    const int n = static_cast<int>(lines.size()) - 1;
    if (n < 1)
        return false;
    int g = h == 0.0 ? 0 : static_cast<int>(std::floor((y - y0) / h));
    g = std::clamp(g, 0, n - 1);
    const double f = h == 0.0 ? 0.0 : (y - (y0 + h * g)) / h;
    const EdgeStruct& a = lines[g];
    const EdgeStruct& b = lines[g + 1];
    if (a.xs.size() == b.xs.size()) {
        for (std::size_t i = 0; i + 1 < a.xs.size(); i += 2) {
            const double left = a.xs[i] + f * (b.xs[i] - a.xs[i]);
            const double right = a.xs[i + 1] + f * (b.xs[i + 1] - a.xs[i + 1]);
            if ((left - x) * (right - x) <= 0.0) {
                id1 = a.ids[i];
                id2 = a.ids[i + 1];
                return true;
            }
        }
        return false;
    }
    const EdgeStruct& nearer = f > 0.5 ? b : a;
    for (std::size_t i = 0; i + 1 < nearer.xs.size(); i += 2) {
        if ((nearer.xs[i + 1] - x) * (nearer.xs[i] - x) <= 0.0) {
            id1 = nearer.ids[i];
            id2 = nearer.ids[i + 1];
            return true;
        }
    }
    return false;
}

void CollectBandEdges(double density, CGraphRegion* region, double yLow, double yHigh, BandPieces& pieces, int rowMode,
    std::vector<CGraphRegion*>& visited)
{
    BandWalker walker(density, yLow, yHigh, pieces, rowMode, visited);
    walker.Walk(region, nullptr);
    walker.JoinAcrossBottom(region);
    walker.Finish();
}

void ClampBandEdges(BandPieces& pieces, double lo, double hi, double y, const std::vector<CGraphRegion*>& regions)
{
    // Where the outline runs out past a limit, as a spike of the region above reaching over the neighbour's part,
    // no region of the band lies beside the limit at that height. A point clamped there would lie off the shape,
    // and with the clamped points of the far side it would make a wall of no width that a pattern line takes for
    // outline and the needle travels along: such a point keeps its place on the outline.
    const auto besideLimit = [&](double x, double at) {
        const CPoint2D beside(x == hi ? x - kSideProbe : x + kSideProbe, at);
        return std::any_of(regions.begin(), regions.end(), [&](CGraphRegion* r) { return Covers(r, beside); });
    };
    for (auto& piece : pieces)
        for (CGraphPoint& p : piece->points) {
            if (p.y < y)
                continue;
            const double x = std::clamp(p.x, lo, hi);
            if (x != p.x && besideLimit(x, p.y))
                p.x = x;
        }
}

void GetBandLimits(const std::vector<CGraphRegion*>& visited, double& lo, double& hi, const CGraphRegion* current)
{
    lo = -kHuge;
    hi = kHuge;
    const auto isVisited
        = [&](const CGraphRegion* r) { return std::find(visited.begin(), visited.end(), r) != visited.end(); };
    for (const CGraphRegion* r : visited) {
        if (r->regionsBelow.size() <= 1 || r->BottomY() < current->TopY())
            continue;
        const auto& below = r->regionsBelow;
        const auto firstVisited = std::find_if(below.begin(), below.end(), isVisited);
        if (firstVisited == below.end())
            continue;
        if (firstVisited != below.begin()) {
            const CGraphRegion* before = *std::prev(firstVisited);
            if (before->topRight)
                lo = std::max(lo, before->topRight->position.x);
        }
        for (auto it = firstVisited; it != below.end(); ++it) {
            if (!isVisited(*it)) {
                if ((*it)->topLeft)
                    hi = std::min(hi, (*it)->topLeft->position.x);
                break;
            }
        }
    }
}

void GetIntBounds(Edge& piece)
{
    if (piece.points.empty())
        return;
    piece.left = piece.right = static_cast<int>(piece.points.front().x);
    piece.top = piece.bottom = static_cast<int>(piece.points.front().y);
    for (std::size_t i = 1; i < piece.points.size(); ++i) {
        const CGraphPoint& p = piece.points[i];
        piece.left = std::min(piece.left, static_cast<int>(std::floor(p.x)));
        piece.right = std::max(piece.right, static_cast<int>(std::ceil(p.x)));
        piece.top = std::min(piece.top, static_cast<int>(std::floor(p.y)));
        piece.bottom = std::max(piece.bottom, static_cast<int>(std::ceil(p.y)));
    }
    --piece.left;
    --piece.top;
    ++piece.right;
    ++piece.bottom;
}

bool IntersectPiece(const Edge& piece, CGraphPoint& crossing, double& distance, CPoint2D a, CPoint2D b)
{
    distance = kHuge;
    const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
    const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    if (right < piece.left || left > piece.right || bottom < piece.top || top > piece.bottom)
        return false;
    bool found = false;
    for (std::size_t i = 1; i < piece.points.size(); ++i) {
        if (piece.IsCut(i - 1))
            continue;
        const CGraphPoint& p = piece.points[i - 1];
        const CGraphPoint& q = piece.points[i];
        double s;
        double t;
        CPoint2D x;
        if (!SegmentIntersection(s, t, x, a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y))
            continue;
        const double d = x.Distance(a);
        if (d <= kEndClearance || x.Distance(b) <= kEndClearance || d >= distance)
            continue;
        distance = d;
        crossing = CGraphPoint(x.x, x.y, 0, EdgeIdAt(p, q, x.y));
        found = true;
    }
    return found;
}

bool FirstCrossing(const BandPieces& pieces, BandHit& hit, CPoint2D a, CPoint2D b)
{
    hit.distance = kHuge;
    hit.piece = nullptr;
    for (const auto& piece : pieces) {
        CGraphPoint c;
        double d;
        if (IntersectPiece(*piece, c, d, a, b) && d < hit.distance) {
            hit.distance = d;
            hit.point = c;
            hit.piece = piece.get();
        }
    }
    return hit.piece != nullptr;
}

double NearestOnPiece(const Edge& piece, CGraphPoint& out, int direction, CPoint2D p1, CPoint2D p2)
{
    // A piece is a polyline, so its nearest point may lie inside a long edge, as the one that joins the outline
    // across a region's flat bottom; a search over its points alone sends the needle to the edge's far corner.
    double best = kHuge;
    const bool segment = p1 != p2;
    const double length = segment ? p1.Distance(p2) : 0.0;
    const auto consider = [&](const CGraphPoint& a, const CGraphPoint& b) {
        CPoint2D onPiece;
        CPoint2D foot = p1;
        double d = segment ? SegmentDistance(a, b, p1, p2, onPiece, foot) : NearestPointOnSegment(a, b, p1, onPiece);
        if (segment && direction != 0 && length > 0.0)
            d += std::min(1.0, foot.Distance(direction < 0 ? p1 : p2) / length);
        if (d < best) {
            best = d;
            if (onPiece == a)
                out = a;
            else if (onPiece == b)
                out = b;
            else
                out = CGraphPoint(onPiece.x, onPiece.y, 0, EdgeIdAt(a, b, onPiece.y));
        }
    };
    if (piece.points.size() == 1)
        consider(piece.points.front(), piece.points.front());
    for (std::size_t i = 1; i < piece.points.size(); ++i)
        consider(piece.points[i - 1], piece.points[i]);
    return best;
}

BandHit NearestOnBand(const BandPieces& pieces, int direction, CPoint2D p1, CPoint2D p2)
{
    BandHit hit;
    hit.distance = kHuge;
    for (const auto& piece : pieces) {
        CGraphPoint p;
        const double d = NearestOnPiece(*piece, p, direction, p1, p2);
        if (d < hit.distance) {
            hit.distance = d;
            hit.point = p;
            hit.piece = piece.get();
        }
    }
    return hit;
}

double NearestOnPieceMapped(const Edge& piece, CFillGraph& graph, CGraphPoint& out, CPoint2D p)
{
    constexpr double kShortEdge = 0.00001;
    double best = kHuge;
    const auto mapped = [&](const CGraphPoint& q) {
        return graph.MapPoint(q, q.objectKey, q.objectKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr);
    };
    for (std::size_t i = 1; i < piece.points.size(); ++i) {
        const CGraphPoint& a = piece.points[i - 1];
        const CGraphPoint& b = piece.points[i];
        const CPoint2D ma = mapped(a);
        const CPoint2D mb = mapped(b);
        CPoint2D foot;
        const double d = NearestPointOnSegment(ma, mb, p, foot);
        if (d >= best)
            continue;
        best = d;
        const double length = ma.Distance(mb);
        const double t = length < kShortEdge ? 0.0 : foot.Distance(ma) / length;
        const CPoint2D q = a + t * (b - a);
        out = CGraphPoint(q.x, q.y, 0, EdgeIdAt(a, b, q.y));
    }
    return best;
}

BandHit NearestOnBandMapped(const BandPieces& pieces, CFillGraph& graph, CPoint2D p)
{
    BandHit hit;
    hit.distance = kHuge;
    for (const auto& piece : pieces) {
        CGraphPoint q;
        const double d = NearestOnPieceMapped(*piece, graph, q, p);
        if (d < hit.distance) {
            hit.distance = d;
            hit.point = q;
            hit.piece = piece.get();
        }
    }
    return hit;
}

namespace {

struct NearestEdge {
    int index = -1; ///< the edge from point index - 1 to point index
    CPoint2D foot;
    int id = kNoObjectKey;
};

NearestEdge NearestEdgeOf(const Edge& piece, CPoint2D p)
{
    NearestEdge best;
    double distance = kHuge;
    for (std::size_t i = 1; i < piece.points.size(); ++i) {
        CPoint2D foot;
        const double d = NearestPointOnSegment(piece.points[i - 1], piece.points[i], p, foot);
        if (d < distance) {
            distance = d;
            best = {static_cast<int>(i), foot, EdgeIdAt(piece.points[i - 1], piece.points[i], foot.y)};
        }
    }
    return best;
}

/// Drops the points after the run's last turn in y; a run without a turn in y (or of one point) is dropped.
void CutToLastTurn(std::vector<CFillLinePoint>& run)
{
    if (run.size() < 2) {
        run.clear();
        return;
    }
    int direction = 0;
    std::size_t end = run.size();
    for (std::size_t i = run.size() - 1; i > 0; --i) {
        const double dy = run[i].design.y - run[i - 1].design.y;
        const int d = dy > 0.0 ? 1 : (dy < 0.0 ? -1 : 0);
        if (d == 0)
            continue;
        if (direction == 0) {
            direction = d;
            continue;
        }
        if (d != direction) {
            end = i + 1;
            break;
        }
    }
    if (direction == 0)
        run.clear();
    else
        run.resize(end);
}

/// Whether the needle goes to the run's first point as travel: it stands where this graph left it, farther from that
/// point than one travel stitch, as where a pattern line left the band through another piece than the one the run
/// follows, and the straight way there keeps within the regions. A way round a bend is already laid in travel steps;
/// the way in from another part of the shape, sewn before this graph, stays one stitch, which can be trimmed.
bool ReachesRunStartByTravel(CFillGraph& graph, const CFillLinePoint& first, double travelLength)
{
    double x = 0.0;
    double y = 0.0;
    const bool graphHasLast = !(graph.lastPoint.x == CFillGraph::kUnset && graph.lastPoint.y == CFillGraph::kUnset);
    if (!graphHasLast || !graph.output || !graph.output->GetLastStitch(x, y))
        return false;
    const CPoint2D needle(x, y);
    return first.design.Distance(needle) > travelLength && graph.ChordKeepsInside(needle, first.design);
}

} // namespace

CPoint2D TravelAlongOutline(const Edge& piece, CFillGraph& graph, int flags, CPoint2D a, CPoint2D b,
    double travelLength, std::vector<CFillLinePoint>* unsewn)
{
    const CPoint2D none(kHuge, kHuge);
    if (piece.points.size() < 2)
        return none;
    const NearestEdge from = NearestEdgeOf(piece, a);
    const NearestEdge to = NearestEdgeOf(piece, b);
    std::vector<CFillLinePoint> run;
    // Every point keeps its own place in fill space: the run's stitching steps between points there, and the
    // graph's needle position ends at the run's last point.
    const auto add = [&](CPoint2D p, int id) {
        CFillLinePoint point;
        point.graph = p;
        point.design = p;
        point.leftKey = point.rightKey = id;
        run.push_back(point);
    };
    constexpr double kFarStart = 10.0;
    if ((flags & kTravelFromStart) && a.Distance(b) > kFarStart && a != none)
        add(a, from.id);
    add(from.foot, from.id);
    if (from.index < to.index) {
        for (int i = from.index; i < to.index; ++i)
            add(piece.points[i], piece.points[i].objectKey);
    } else {
        for (int i = from.index - 1; i >= to.index; --i)
            add(piece.points[i], piece.points[i].objectKey);
    }
    add(to.foot, to.id);
    const auto toDesign = [&graph](std::vector<CFillLinePoint>& points) {
        for (CFillLinePoint& p : points)
            p.design = graph.MapPoint(p.design, p.leftKey, p.rightKey, 0.0, 0.0, nullptr);
    };
    if (flags & kTravelToLastTurn) {
        const std::vector<CFillLinePoint> whole = run;
        CutToLastTurn(run);
        if (unsewn && run.size() < whole.size()) {
            // The unsewn way begins where the sewn part stops, or where the needle stands when none is sewn.
            const std::size_t from = run.empty() ? 0 : run.size() - 1;
            unsewn->assign(whole.begin() + static_cast<std::ptrdiff_t>(from), whole.end());
            toDesign(*unsewn);
        }
    }
    if (run.empty())
        return none;
    const CPoint2D last = run.back().design;
    toDesign(run);
    // The way to the run's first point is travel too: in a pattern row, which lays no travel between its stitches,
    // it would be one straight stitch however long, a float across the fill.
    std::optional<LongestStitchWithin> travel;
    if (ReachesRunStartByTravel(graph, run.front(), travelLength))
        travel.emplace(*graph.output, travelLength);
    graph.EmitTravelRun(run, travelLength);
    return last;
}

} // namespace corvantia
