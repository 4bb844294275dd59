#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/rings/OutlinePoints.h"
#include "fillengine/request/FillInformation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace corvantia {

namespace {

constexpr double kBridgeWeightBase = 10000.0;
constexpr double kBridgeWeightPerUnit = 10.0;
constexpr double kRingGap = 0.5;
constexpr double kRingClosureWeight = 0.5;
constexpr double kTouchingEnds = 0.1;
constexpr double kEndTolerance = 5.0;
constexpr double kInteriorMargin = 5.0;
constexpr double kRowPiece = 20.0;
/// Rows are sampled at most this far apart in height.
constexpr double kRowSampleStep = 1.0;
/// Bridge ends are looked for this close to the nearest facing ring points.
constexpr double kBridgeTolerance = 2.0;

/// The nearest point of a region's rows to P, sampling one row per unit of height: the foot in design space, and
/// in graph space the row it lies on, its left end and where along it the foot lies.
struct RowHit {
    double distance = CFillGraph::kUnset;
    CPoint2D foot;
    double y = 0.0;
    double x = 0.0;
    double leftX = 0.0;
};

/// How far a computed distance to a row's piece may fall short of the distance to the row it lies on, through
/// rounding alone, in graph units: far more than the rounding of coordinates of any size a design holds.
constexpr double kRoundingSlack = 1e-6;

/// A row piece from graph point G0 to G1, whose images in design space are D0 and D1: takes it as the hit when its
/// foot lies nearer P than the hit so far.
void TakeNearerPiece(RowHit& hit, const CPoint2D& p, const CPoint2D& g0, const CPoint2D& g1, const CPoint2D& d0,
    const CPoint2D& d1, double y, double leftX)
{
    const double t = NearestFractionOnSegment(d0, d1, p);
    const CPoint2D foot = d0 + (d1 - d0) * t;
    const double d = p.Distance(foot);
    if (d < hit.distance) {
        hit.distance = d;
        hit.foot = foot;
        hit.y = y;
        hit.x = g0.x + (g1.x - g0.x) * t;
        hit.leftX = leftX;
    }
}

/// The nearest row point closer to P than `within`; a hit at `CFillGraph::kUnset` when there is none. Where the
/// graph maps no point elsewhere, each row's pieces lie on the row itself, so a row no nearer than the best so far
/// is passed over without cutting it into pieces: the answer, ties included, is the one of the full search.
RowHit NearestRowPoint(
    CFillGraph& graph, CGraphRegion& region, const CPoint2D& p, bool select, double within = CFillGraph::kUnset)
{
    RowHit hit;
    const bool rowsInPlace = select && graph.MapsPointsUnchanged();
    const double bottom = region.BottomY();
    const double h = region.TopY() - bottom;
    const int n = static_cast<int>(std::floor(h)) + 1;
    for (int i = 0; i <= n; ++i) {
        const double y = bottom + static_cast<double>(i) / n * h;
        int leftKey = kNoObjectKey;
        int rightKey = kNoObjectKey;
        const CPoint2D lp = region.LeftPointAt(y, &leftKey);
        const CPoint2D rp = region.RightPointAt(y, &rightKey);
        if (!select) {
            TakeNearerPiece(hit, p, lp, rp, lp, rp, y, lp.x);
            continue;
        }
        if (rowsInPlace && DistanceFromSegment(lp, rp, p) - kRoundingSlack >= std::min(hit.distance, within))
            continue;
        // The row's pieces, each from its graph-space start to its end, with their images in design space.
        const CPoint2D ml = graph.MapPoint(lp, leftKey, leftKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr);
        const CPoint2D mr = graph.MapPoint(rp, rightKey, rightKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr);
        const int k = std::max(1, static_cast<int>(mr.Distance(ml) / kRowPiece));
        CPoint2D g0;
        CPoint2D d0;
        for (int j = 0; j <= k; ++j) {
            const CPoint2D g1 = lp + (rp - lp) * (static_cast<double>(j) / k);
            const CPoint2D d1 = graph.MapPoint(g1, leftKey, rightKey, lp.x, rp.x, nullptr);
            if (j > 0)
                TakeNearerPiece(hit, p, g0, g1, d0, d1, y, lp.x);
            g0 = g1;
            d0 = d1;
        }
    }
    if (hit.distance >= within)
        return RowHit{};
    return hit;
}

/// How near to the point a region's rows must come to bear on the choice of region, given how near its sides come
/// and the best distance so far. With the sides no nearer than the best, only a row nearer than the best can win.
/// With the sides nearer, a row point stands for the region only where it lies no farther than a sample step beyond
/// them; the sides stand for it where none does.
double RowReach(double sides, double best)
{
    return sides < best ? std::nextafter(sides + kRowSampleStep, CFillGraph::kUnset) : best;
}

} // namespace

void CFillGraph::AddBridgeEdges()
{
    if (m_vertices.empty())
        return;
    OutlinePointsHolder rings;
    std::vector<std::pair<CGraphRegion*, CGraphRegion*>> splitOff;
    bool fallback = true;
    while (fallback) {
        fallback = false;
        m_vertices.front()->MarkComponent();
        for (std::size_t i = 0; i < m_vertices.size(); ++i) {
            CVertex* v = m_vertices[i].get();
            if (v->mark == CVertex::kComponentMark || v->incidentEdges.empty())
                continue;
            if (BridgeThroughRings(rings, splitOff)) {
                i = static_cast<std::size_t>(-1); // the scan starts again from the head
                continue;
            }
            fallback = true;
            BridgeToNearest(v);
        }
    }
    DeleteOutlinePoints(rings);
}

bool CFillGraph::BridgeThroughRings(
    OutlinePointsHolder& rings, std::vector<std::pair<CGraphRegion*, CGraphRegion*>>& splitOff)
{
    auto unreached
        = [](const CGraphRegion* r) { return r->bottomLeft && r->bottomLeft->mark != CVertex::kComponentMark ? 1 : 0; };
    if (!rings.points) {
        for (std::size_t i = 0; i < m_regions.size(); ++i) {
            CGraphRegion* r = m_regions[i].get();
            const int ring = static_cast<int>(i);
            const int value = unreached(r);
            for (const CGraphPoint& p : r->leftChain) {
                const CPoint2D d = GraphPointToDesign(p, nullptr);
                AddOutlinePoint(rings, ring, value, 0, 0, nullptr, d.x, d.y);
            }
            for (auto it = r->rightChain.rbegin(); it != r->rightChain.rend(); ++it) {
                const CPoint2D d = GraphPointToDesign(*it, nullptr);
                AddOutlinePoint(rings, ring, value, 0, 0, nullptr, d.x, d.y);
            }
            if (rings.points && ring < rings.points->RingCount() && rings.points->Head(ring))
                rings.points->CloseRing(ring, COutlinePoints::kPolygonStep);
        }
        if (!rings.points)
            return false;
        rings.points->Triangulate(0, 0, 0);
    } else {
        for (std::size_t i = 0; i < m_regions.size(); ++i)
            SetRingValue(rings, static_cast<int>(i), unreached(m_regions[i].get()));
    }

    int ringU = -1;
    int ringR = -1;
    CPoint2D pu;
    CPoint2D pr;
    if (!FindShortestOpenLink(rings, ringU, ringR, pu, pr))
        return false;
    if (ringU < 0 || ringR < 0 || ringU >= static_cast<int>(m_regions.size())
        || ringR >= static_cast<int>(m_regions.size()))
        return false;
    CGraphRegion* ru = m_regions[static_cast<std::size_t>(ringU)].get();
    CGraphRegion* rr = m_regions[static_cast<std::size_t>(ringR)].get();
    if (!unreached(ru) && !unreached(rr))
        return false;

    auto choose = [&](CGraphRegion* base, const CPoint2D& target) {
        std::vector<CGraphRegion*> candidates{base};
        for (const auto& [from, off] : splitOff)
            if (from == base)
                candidates.push_back(off);
        if (candidates.size() < 2)
            return base;
        CGraphRegion* best = base;
        double bestDistance = kUnset;
        for (CGraphRegion* c : candidates) {
            double h = 0.0;
            const double d = std::min(c->NearestOnLeftChain(this, true, h, target).Distance(target),
                c->NearestOnRightChain(this, true, h, target).Distance(target));
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    };
    CGraphRegion* chosenU = choose(ru, pu);
    CGraphRegion* chosenR = choose(rr, pr);

    CGraphRegion* extraU = nullptr;
    CGraphRegion* extraR = nullptr;
    VertexQuery query;
    query.tolerance = kBridgeTolerance;
    query.kind = 1;
    query.select = 1;
    query.point = pu;
    query.region = chosenU;
    query.extra = &extraU;
    CVertex* l = FindVertexNear(query);
    query.point = pr;
    query.region = chosenR;
    query.extra = &extraR;
    CVertex* m = FindVertexNear(query);
    if (extraU)
        splitOff.emplace_back(ru, extraU);
    if (extraR)
        splitOff.emplace_back(rr, extraR);
    if (!l || !m)
        return false;
    auto firstUnmarkedCorner = [](CGraphRegion* r) -> CVertex* {
        for (CVertex* c : {r->topLeft, r->topRight, r->bottomLeft, r->bottomRight})
            if (c && c->mark != CVertex::kComponentMark)
                return c;
        return nullptr;
    };
    if (l->mark == CVertex::kComponentMark && m->mark == CVertex::kComponentMark) {
        if (CVertex* c = firstUnmarkedCorner(chosenU))
            l = c;
        else if (CVertex* c2 = firstUnmarkedCorner(chosenR))
            m = c2;
        else
            return false; // both ends already reached: a bridge here would join nothing
    }
    l->MarkComponent();
    m->MarkComponent();
    NewEdge(l, m, kBridgeEdge,
        kBridgeWeightPerUnit * GetVertexPosition(m).Distance(GetVertexPosition(l)) + kBridgeWeightBase);
    return true;
}

void CFillGraph::BridgeToNearest(CVertex* v)
{
    const CPoint2D from = GetVertexPosition(v);
    CVertex* nearest = nullptr;
    double best = kUnset;
    for (const auto& other : m_vertices) {
        if (other->mark != CVertex::kComponentMark)
            continue;
        const double d = GetVertexPosition(other.get()).Distance(from);
        if (d < best) {
            best = d;
            nearest = other.get();
        }
    }
    if (!nearest)
        return;
    v->MarkComponent();
    NewEdge(v, nearest, kBridgeEdge, kBridgeWeightPerUnit * best + kBridgeWeightBase);
}

bool CFillGraph::LinkRingEnds(CGraphRegion*& top, CGraphRegion*& bottom)
{
    top = nullptr;
    bottom = nullptr;
    CGraphRegion* lowest = nullptr;
    for (const auto& r : m_regions) {
        if (!r->regionsBelow.empty())
            continue;
        if (lowest)
            return false;
        lowest = r.get();
    }
    if (!lowest)
        return false;
    CGraphRegion* highest = lowest;
    while (!highest->regionsAbove.empty())
        highest = highest->regionsAbove.front();
    if (!highest->topLeft || !highest->topRight || !lowest->bottomLeft || !lowest->bottomRight)
        return false;
    const bool leftMeets
        = GetVertexPosition(highest->topLeft).Distance(GetVertexPosition(lowest->bottomLeft)) < kRingGap;
    const bool rightMeets
        = GetVertexPosition(lowest->bottomRight).Distance(GetVertexPosition(highest->topRight)) < kRingGap;
    if (!leftMeets || !rightMeets)
        return false;
    NewEdge(highest->topLeft, lowest->bottomLeft, kRingClosureEdge, kRingClosureWeight);
    NewEdge(highest->topRight, lowest->bottomRight, kRingClosureEdge, kRingClosureWeight);
    ringClosed = 1;
    top = highest;
    bottom = lowest;
    return true;
}

bool CFillGraph::CloseRegionRing()
{
    CGraphRegion* top = nullptr;
    CGraphRegion* bottom = nullptr;
    return LinkRingEnds(top, bottom);
}

namespace {

struct RegionEnd {
    CGraphRegion* region = nullptr;
    bool top = false;
};

RegionEnd NearestEnd(CFillGraph& graph, const CPoint2D& a, const CPoint2D& b)
{
    RegionEnd best;
    double bestScore = CFillGraph::kUnset;
    for (const auto& r : graph.Regions()) {
        for (const bool top : {true, false}) {
            const CVertex* l = top ? r->topLeft : r->bottomLeft;
            const CVertex* rt = top ? r->topRight : r->bottomRight;
            if (!l || !rt)
                continue;
            const double score = a.Distance(l->position) + b.Distance(rt->position);
            if (score < bestScore) {
                bestScore = score;
                best = {r.get(), top};
            }
        }
    }
    return best;
}

} // namespace

int CFillGraph::LinkGraph(const CPoint2D& a, const CPoint2D& b, CFillGraph* other, const CPoint2D& c, const CPoint2D& d)
{
    const RegionEnd mine = NearestEnd(*this, a, b);
    const RegionEnd theirs = other ? NearestEnd(*other, c, d) : RegionEnd{};
    if (!mine.region || !theirs.region)
        return 0;
    CVertex* myLeft = mine.top ? mine.region->topLeft : mine.region->bottomLeft;
    CVertex* myRight = mine.top ? mine.region->topRight : mine.region->bottomRight;
    CVertex* theirLeft = theirs.top ? theirs.region->topLeft : theirs.region->bottomLeft;
    CVertex* theirRight = theirs.top ? theirs.region->topRight : theirs.region->bottomRight;
    const bool touching = myLeft->position.Distance(theirLeft->position) < kTouchingEnds
        && myRight->position.Distance(theirRight->position) < kTouchingEnds;
    if (touching && mine.top != theirs.top) {
        const bool mineLower = mine.top;
        const bool merged = mineLower ? MergeRegions(this, mine.region, other, theirs.region)
                                      : MergeRegions(other, theirs.region, this, mine.region);
        if (merged)
            return 2;
    }
    NewEdge(myLeft, theirLeft, kGraphLinkEdge, kMinEdgeWeight);
    NewEdge(myRight, theirRight, kGraphLinkEdge, kMinEdgeWeight);
    (mine.top ? mine.region->regionsAbove : mine.region->regionsBelow).push_back(theirs.region);
    (theirs.top ? theirs.region->regionsAbove : theirs.region->regionsBelow).push_back(mine.region);
    return 1;
}

CVertex* CFillGraph::FindVertexNear(const VertexQuery& query)
{
    double bestDistance = kUnset;
    CGraphRegion* best = nullptr;
    bool rightSide = false;
    double bestY = 0.0;
    CPoint2D chosen;
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (query.region ? r != query.region
                         : (query.markFilter != -1 && (!r->bottomLeft || r->bottomLeft->mark != query.markFilter)))
            continue;
        if (query.select && r->bottomLeft)
            SelectObject(r->bottomLeft->objectKey);
        double yL = 0.0;
        double yR = 0.0;
        const CPoint2D pL = r->NearestOnLeftChain(this, query.select != 0, yL, query.point);
        const CPoint2D pR = r->NearestOnRightChain(this, query.select != 0, yR, query.point);
        const bool interior
            = query.mode != VertexQuery::kPlain && !(underlay && underlayType != 4) && AllowInteriorEntryExit != 0;
        double distance = std::min(query.point.Distance(pL), query.point.Distance(pR));
        RowHit hit;
        if (interior) {
            hit = NearestRowPoint(*this, *r, query.point, query.select != 0, RowReach(distance, bestDistance));
            // The sampled rows pass within a sample step of every point of a side that climbs between them. A
            // side that runs back along a row, as a piece's end along a splice beside a notch, holds points that
            // no sampled row reaches: a point there lies on the region all the same.
            if (distance + kRowSampleStep < hit.distance) {
                hit.distance = distance;
                hit.foot = query.point.Distance(pL) > query.point.Distance(pR) ? pR : pL;
            }
            distance = hit.distance;
        }
        if (distance >= bestDistance)
            continue;
        bestDistance = distance;
        best = r;
        rightSide = query.point.Distance(pL) > query.point.Distance(pR);
        bestY = rightSide ? yR : yL;
        int leftKey = kNoObjectKey;
        int rightKey = kNoObjectKey;
        const CPoint2D lp = r->LeftPointAt(bestY, &leftKey);
        const CPoint2D rp = r->RightPointAt(bestY, &rightKey);
        FillRowRecord* record = query.mode == VertexQuery::kEntry ? &entryRow
            : query.mode == VertexQuery::kExit                    ? &exitRow
                                                                  : nullptr;
        if (record) {
            *record = FillRowRecord{};
            const double span = pL.Distance(pR);
            if (interior && hit.foot.Distance(pL) > kInteriorMargin && hit.foot.Distance(pR) > kInteriorMargin
                && span > kInteriorMargin) {
                // The interior end is where the point's foot lies along its own row. The nearest boundary
                // points may lie on other rows, and a fraction taken between them can reach past the row's ends.
                const double c = rightSide ? rp.x : lp.x;
                record->flag = 1;
                record->leftKey = leftKey;
                record->rightKey = rightKey;
                record->x1 = query.mode == VertexQuery::kExit ? c : hit.x;
                record->x2 = query.mode == VertexQuery::kExit ? hit.x : c;
                record->y = hit.y;
            }
        }
        chosen = rightSide ? rp : lp;
    }
    if (!best)
        return nullptr;

    const double tol = query.tolerance;
    const double dt = std::abs(bestY - best->TopY());
    const double db = std::abs(bestY - best->BottomY());
    CVertex* result = nullptr;
    double distance = 0.0;
    if (dt > db && db < tol) {
        result = rightSide ? best->bottomRight : best->bottomLeft;
        distance = db;
    } else if (dt >= tol) {
        return SplitRegionAt(best, bestY, rightSide ? 1 : -1, query.kind, 0, query.extra);
    } else {
        result = rightSide ? best->topRight : best->topLeft;
        distance = dt;
    }
    if (distance > 0.0 && result && chosen.Distance(result->position) > tol) {
        // A split at the region's very end makes no new vertex there: it answers a neighbour of the end's middle
        // vertex along the end, which can lie farther from the point than the corner itself. The corner then stands.
        const std::size_t verticesBefore = m_vertices.size();
        CVertex* split = SplitRegionAt(best, bestY, rightSide ? 1 : -1, query.kind, 1, query.extra);
        const bool madeNothing = m_vertices.size() == verticesBefore;
        if (split && madeNothing && chosen.Distance(split->position) > chosen.Distance(result->position))
            return result;
        return split;
    }
    return result;
}

void CFillGraph::FindEndVertices(CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint)
{
    CPoint2D in;
    CPoint2D out;
    if (entryPoint)
        in = *entryPoint;
    else if (request)
        request->GetEntryPoint(in.x, in.y);
    if (exitPoint)
        out = *exitPoint;
    else if (request)
        request->GetExitPoint(out.x, out.y);

    VertexQuery query;
    query.tolerance = kEndTolerance;
    query.select = 1;
    query.point = in;
    query.mode = VertexQuery::kEntry;
    if (CVertex* v = FindVertexNear(query))
        entry = v;
    if (entryPoint && exitPoint && *entryPoint == *exitPoint) {
        exit = entry;
        return;
    }
    query.point = out;
    query.mode = VertexQuery::kExit;
    if (CVertex* v = FindVertexNear(query))
        exit = v;
}

CPoint2D CFillGraph::NearestFillPoint(CPoint2D& out, FillRowRecord* record, const CPoint2D& p)
{
    double best = kUnset;
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (r->bottomLeft)
            SelectObject(r->bottomLeft->objectKey);
        double yL = 0.0;
        double yR = 0.0;
        const CPoint2D pL = r->NearestOnLeftChain(this, true, yL, p);
        const CPoint2D pR = r->NearestOnRightChain(this, true, yR, p);
        const RowHit hit = NearestRowPoint(*this, *r, p, true, best);
        if (hit.distance >= best)
            continue;
        best = hit.distance;
        out = hit.foot;
        if (record) {
            record->y = hit.y;
            record->x1 = pL.Distance(pR) > 0.01 ? hit.x : hit.leftX;
        }
    }
    return out;
}

namespace {

/// Row widths closer than this are one width: they differ only by the rounding of where the shape lies, which for
/// coordinates within any hoop (below 10^5 units of 0.1 mm) stays under 10^-10, while no stitch tells lengths apart
/// below a whole unit. A millionth of a unit lies far from both.
constexpr double kSameWidth = 1e-6;

/// One row of a region with the two ends the boundary lookups give and their object keys.
struct RegionRow {
    CPoint2D left;
    CPoint2D right;
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;

    double Width() const { return left.Distance(right); }
};

RegionRow RowAt(CGraphRegion& region, double y)
{
    RegionRow row;
    row.left = region.LeftPointAt(y, &row.leftKey);
    row.right = region.RightPointAt(y, &row.rightKey);
    return row;
}

/// The row just below the region's first one when only rounding keeps it out: the region's bottom lies above that
/// row within the tolerance of the row range, as when the shape is cut a hair above an edge on which a row falls.
/// Its ends are taken on the row itself, where the bottom lies but for that rounding.
std::optional<RegionRow> RowLostAtBottom(CFillGraph& graph, CGraphRegion& region, int first)
{
    int tolerantFirst = 0;
    int tolerantLast = -1;
    region.GetRowRange(graph, region.bottomLeft, region.topLeft, true, tolerantFirst, tolerantLast, false, true, false);
    if (tolerantFirst != first - 1)
        return std::nullopt;
    const double y = region.RowPosition(tolerantFirst);
    RegionRow row = RowAt(region, y);
    if (std::abs(row.left.y - y) > kSameWidth || std::abs(row.right.y - y) > kSameWidth)
        return std::nullopt;
    row.left.y = y;
    row.right.y = y;
    return row;
}

/// Whether every region below this one is a sliver that rounding cut off the shape's edge: no taller than two
/// widths that are one width. A region resting on such slivers still begins at that edge.
bool RestsOnSlivers(const CGraphRegion& region)
{
    return !region.regionsBelow.empty()
        && std::all_of(region.regionsBelow.begin(), region.regionsBelow.end(),
            [](const CGraphRegion* below) { return below->TopY() - below->BottomY() <= kSameWidth; });
}

/// A decorative region's bottom row where slivers below it kept that row from being mapped in: the row below its
/// first one, which the pattern reaches up from. Its ends are taken on the shape's edge, as those of a mapped row
/// are, where the lowest of the slivers puts that edge: the region's own bottom may lie a hair inside the fill,
/// and a row reported there would seem to run across the fill when it runs along its edge.
std::optional<RegionRow> RowMappedBelowSlivers(CGraphRegion& region, int first)
{
    if (region.rowMapping != 0 || !RestsOnSlivers(region))
        return std::nullopt;
    RegionRow row = RowAt(region, region.RowPosition(first - 1));
    double edge = region.BottomY();
    for (const CGraphRegion* below : region.regionsBelow)
        edge = std::min(edge, below->BottomY());
    row.left.y = edge;
    row.right.y = edge;
    return row;
}

/// The row reported as the widest of a region's rows: the first of them, unless the region's bottom row is as wide
/// but for rounding. That bottom row may lie out of the region by rounding alone: for a plain fill a row that the
/// region's bottom misses by a hair, for a decorative one the row below, mapped in but for slivers that rounding
/// cut off the edge. Rows that run level with an edge of the shape are all one width, and which of them wins by a
/// rounding that turns on where the shape lies would decide whether the reported row lies along that edge or
/// across the fill. Between rows of one width inside the fill rounding decides as before: any of them gives the
/// same direction.
RegionRow WidestRow(
    CFillGraph& graph, CGraphRegion& region, int first, const std::vector<RegionRow>& rows, double widest)
{
    const auto asWide = [widest](const RegionRow& row) { return std::abs(row.Width() - widest) <= kSameWidth; };
    const std::optional<RegionRow> bottom
        = graph.decorative ? RowMappedBelowSlivers(region, first) : RowLostAtBottom(graph, region, first);
    if (bottom && asWide(*bottom))
        return *bottom;
    if (asWide(rows.front()))
        return rows.front();
    return *std::find_if(rows.begin(), rows.end(), [widest](const RegionRow& row) { return row.Width() == widest; });
}

} // namespace

double CFillGraph::GetMaxWidth(CPoint2D& first, CPoint2D& second)
{
    double widest = 0.0;
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (!r->bottomLeft || !r->topLeft)
            continue;
        int lo = 0;
        int hi = -1;
        r->GetRowRange(*this, r->bottomLeft, r->topLeft, true, lo, hi, false, false, false);
        std::vector<RegionRow> rows;
        double regionWidest = 0.0;
        for (int i = lo; i <= hi; ++i) {
            rows.push_back(RowAt(*r, r->RowPosition(i)));
            regionWidest = std::max(regionWidest, rows.back().Width());
        }
        if (!(regionWidest > widest))
            continue;
        widest = regionWidest;
        const RegionRow chosen = WidestRow(*this, *r, lo, rows, regionWidest);
        first = MapPoint(chosen.left, chosen.leftKey, chosen.rightKey, chosen.left.x, chosen.right.x, nullptr);
        second = MapPoint(chosen.right, chosen.leftKey, chosen.rightKey, chosen.left.x, chosen.right.x, nullptr);
    }
    return widest;
}

} // namespace corvantia
