/*
 * Builds and edits a weighted graph over the regions of a fill. Each region gets a centre line of
 * row edges from its bottom to its top, and cut edges chain the vertices of regions that meet at a
 * shared end. Build creates both; splitting a region inserts a row across that line, and merging
 * appends one region's line to another's. Weights are lengths with a floor of kMinEdgeWeight and
 * must be recomputed once vertices move. The end adjustment may replace corner vertices, which is
 * why it takes the route's start and end by reference and redirects them.
 */
#include "fillengine/regions/partition/PartitionGraph.h"

#include "fillengine/lines/StitchLine.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace corvantia {

namespace {

// Separate bits, because the bottom and top of one region share a single word in CutVisits and are
// taken in by different cuts.
constexpr unsigned kBottomVisited = 1;
constexpr unsigned kTopVisited = 2;
/// A split level this close to an existing row vertex uses that vertex.
constexpr double kSplitTolerance = 1.0;
// With a row vertex at y 10 and a split at 10.6, the normal tolerance reuses the vertex, while
// this one leads to a new row at 10.6.
constexpr double kFineSplitTolerance = 0.05;
constexpr double kHalfPi = std::numbers::pi / 2;

CVertex* LowerEnd(const CEdge* e)
{
    // On a level edge the tie goes to first here and to second in UpperEnd, so the two functions
    // still name opposite ends.
    return e->first->position.y <= e->second->position.y ? e->first : e->second;
}

CVertex* UpperEnd(const CEdge* e)
{
    return e->first->position.y <= e->second->position.y ? e->second : e->first;
}

/// A region of no height along the shape's own outline, which no splice or cut meets.
bool IsBareSide(const CGraphRegion& region)
{
    return region.HasNoHeight() && MeetsNoSpliceOrCut(region);
}

} // namespace

// Tells whether nothing but bare sides lies beyond one end of the region. The walk passes through
// bare sides in the same direction until it runs out of regions, which gives true, or meets one
// that is not bare, which gives false.
bool EndsFree(const CGraphRegion& region, bool upper)
{
    const auto across
        = [upper](const CGraphRegion& r) -> const NeighbourRegions& { return upper ? r.regionsAbove : r.regionsBelow; };
    // Most ends have nothing across them, or a region with height right across: only bare sides need the walk.
    const NeighbourRegions& beyond = across(region);
    if (std::any_of(beyond.begin(), beyond.end(), [](const CGraphRegion* r) { return !IsBareSide(*r); }))
        return false;
    if (beyond.empty())
        return true;
    std::vector<const CGraphRegion*> open(beyond.begin(), beyond.end());
    // Bare sides can share neighbours; recording each region when it is queued keeps it from being
    // walked twice and guarantees that the loop ends.
    std::unordered_set<const CGraphRegion*> seen(open.begin(), open.end());
    while (!open.empty()) {
        const CGraphRegion* r = open.back();
        open.pop_back();
        if (!IsBareSide(*r))
            return false;
        for (const CGraphRegion* next : across(*r))
            if (seen.insert(next).second)
                open.push_back(next);
    }
    return true;
}

CPartitionGraph::~CPartitionGraph() = default;

// The order matters: the base class supplies the regions, the centre edges come next, and the cut
// edges last, because the cuts pass through the lower and upper ends of those centre edges.
void CPartitionGraph::Build(CScanOutlines& outlines, CSGFillInformation* fillRequest, double extra)
{
    CFillGraph::Build(outlines, fillRequest, extra);
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        auto middle = [this](CVertex* left, CVertex* right) {
            // An end that narrows to a point has no middle of its own, so the corner serves as the
            // row vertex and no second vertex is stacked on it.
            if (left->position == right->position)
                return left;
            return NewVertex((left->position + right->position) * 0.5, left->objectKey);
        };
        CVertex* bottom = middle(r->bottomLeft, r->bottomRight);
        CVertex* top = middle(r->topLeft, r->topRight);
        r->rowEdges.push_back(NewEdge(bottom, top, kRowEdge, kMinEdgeWeight, r));
    }
    AddCutEdges();
    for (const auto& e : m_edges)
        UpdateEdgeWeight(e.get());
}

/// Which ends of each region of the graph a cut has taken in.
struct CPartitionGraph::CutVisits {
    explicit CutVisits(const std::vector<GraphElementPtr<CGraphRegion>>& regions)
    {
        places.reserve(regions.size());
        for (const auto& r : regions)
            places.emplace(r.get(), places.size());
        // Parallel to the region list: AddCutEdges reads these bits by region index, while the
        // recursion reaches them through the map.
        bits.assign(regions.size(), 0);
    }
    // The returned reference stays valid through the recursion because the vector is not resized
    // after construction. A region outside the graph throws.
    unsigned& Of(const CGraphRegion* region)
    {
        const auto found = places.find(region);
        if (found == places.end())
            throw std::invalid_argument("region is not in the graph");
        return bits[found->second];
    }

    std::unordered_map<const CGraphRegion*, std::size_t> places;
    std::vector<unsigned> bits;
};

// Gathers the vertices of one cut by recursing alternately with CollectTop: from a bottom to the
// tops below it, from those to the bottoms above them, and so on until no unvisited end is left.
// The bit is set before recursing, otherwise two neighbours would call each other forever.
void CPartitionGraph::CollectBottom(CGraphRegion* r, std::vector<CVertex*>& cut, CutVisits& visits)
{
    unsigned& bits = visits.Of(r);
    if (bits & kBottomVisited)
        return;
    bits |= kBottomVisited;
    cut.push_back(r->bottomLeft);
    // The middle vertex is added only when it differs from the left corner, which it does not
    // where the end is a single point.
    if (!r->rowEdges.empty() && LowerEnd(r->rowEdges.front()) != r->bottomLeft)
        cut.push_back(LowerEnd(r->rowEdges.front()));
    if (r->bottomRight != r->bottomLeft)
        cut.push_back(r->bottomRight);
    for (CGraphRegion* below : r->regionsBelow)
        CollectTop(below, cut, visits);
}

// Mirror of CollectBottom. It takes the upper end of the last row edge, so the row edges must be
// stored from bottom to top.
void CPartitionGraph::CollectTop(CGraphRegion* r, std::vector<CVertex*>& cut, CutVisits& visits)
{
    unsigned& bits = visits.Of(r);
    if (bits & kTopVisited)
        return;
    bits |= kTopVisited;
    cut.push_back(r->topLeft);
    if (!r->rowEdges.empty() && UpperEnd(r->rowEdges.back()) != r->topLeft)
        cut.push_back(UpperEnd(r->rowEdges.back()));
    if (r->topRight != r->topLeft)
        cut.push_back(r->topRight);
    for (CGraphRegion* above : r->regionsAbove)
        CollectBottom(above, cut, visits);
}

// Makes one chain of edges for each group of touching ends. An end already taken in by an earlier
// region's cut is skipped, so no group is chained twice. An end with no neighbour still gets a
// chain across its own corners and middle.
void CPartitionGraph::AddCutEdges()
{
    CutVisits visits(m_regions);
    auto chain = [this](std::vector<CVertex*>& cut) {
        // Ordered along the cut, so that the chain joining its vertices is the shortest.
        std::stable_sort(
            cut.begin(), cut.end(), [](const CVertex* a, const CVertex* b) { return a->position.x < b->position.x; });
        // Regions can share a corner, which then appears more than once in the cut; a vertex next
        // to itself gets no edge. Distinct vertices at the same place are still joined, at the
        // minimum weight.
        for (std::size_t i = 1; i < cut.size(); ++i)
            if (cut[i] != cut[i - 1])
                UpdateEdgeWeight(NewEdge(cut[i - 1], cut[i], kCutEdge, kMinEdgeWeight));
    };
    for (std::size_t i = 0; i < m_regions.size(); ++i) {
        CGraphRegion* r = m_regions[i].get();
        if (!(visits.bits[i] & kBottomVisited)) {
            std::vector<CVertex*> cut;
            CollectBottom(r, cut, visits);
            chain(cut);
        }
        if (!(visits.bits[i] & kTopVisited)) {
            std::vector<CVertex*> cut;
            CollectTop(r, cut, visits);
            chain(cut);
        }
    }
}

// A region's row edge is weighted by the length of the region's centre line between its two
// levels, not by the straight distance, so a curved region costs more to pass through. Cut and
// split edges use the straight distance. Other edges are only raised to the minimum.
void CPartitionGraph::UpdateEdgeWeight(CEdge* edge)
{
    edge->weight = std::max(edge->weight, kMinEdgeWeight);
    if (edge->kind == kRowEdge && edge->ownerRegion) {
        const CVertex* lower = LowerEnd(edge);
        const double dy = UpperEnd(edge)->position.y - lower->position.y;
        // Gives steps less than 2 units high and always at least one, so the division by n is
        // sound. A height of 5 gives floor(3.5) = 3 steps; a height of 0 gives 1.
        const int n = static_cast<int>(std::floor(dy * 0.5 + 1.0));
        double sum = 0.0;
        CPoint2D previous;
        for (int i = 0; i <= n; ++i) {
            const double y = lower->position.y + static_cast<double>(i) / n * dy;
            const CPoint2D mid = (edge->ownerRegion->LeftPointAt(y) + edge->ownerRegion->RightPointAt(y)) * 0.5;
            if (i > 0)
                sum += mid.Distance(previous);
            previous = mid;
        }
        edge->weight = sum > kMinEdgeWeight ? sum : kMinEdgeWeight;
    } else if (edge->kind == kCutEdge || edge->kind == kSplitEdge) {
        edge->weight = std::max(kMinEdgeWeight, edge->first->position.Distance(edge->second->position));
    }
}

// Returns a vertex at or near level y on the wanted side, left for side -1 and right for any other
// value. It reuses a row vertex within tolerance where it can and otherwise inserts a new row.
// Throws if the region has no row edges, so Build must have run.
CVertex* CPartitionGraph::SplitRegionAt(
    CGraphRegion* region, double y, int side, int makeRow, int fine, CGraphRegion** extra)
{
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    CPoint2D l = region->LeftPointAt(y, &leftKey);
    CPoint2D r = region->RightPointAt(y, &rightKey);
    if (makeRow)
        AdjustRowEnds(l.x, r.x, y, leftKey, rightKey, std::numbers::pi / 2, std::numbers::pi / 2);
    if (region->rowEdges.empty())
        throw std::invalid_argument("region without row edges");

    std::vector<CVertex*> passed;
    std::size_t spanning = 0;
    for (; spanning < region->rowEdges.size(); ++spanning) {
        const CEdge* e = region->rowEdges[spanning];
        // The product is zero or negative when y lies between the edge's ends. If no edge spans y,
        // the last one is used. The lower ends of the edges passed over are kept for rebuilding
        // the line.
        if ((UpperEnd(e)->position.y - y) * (LowerEnd(e)->position.y - y) <= 0.0
            || spanning + 1 == region->rowEdges.size())
            break;
        passed.push_back(LowerEnd(e));
    }
    const CEdge* span = region->rowEdges[spanning];
    const CPoint2D target = side == -1 ? l : r;
    const double tolerance = fine ? kFineSplitTolerance : kSplitTolerance;
    CVertex* lower = LowerEnd(span);
    CVertex* upper = UpperEnd(span);
    // The lower end is tried first, so it wins when both ends of a short edge are within
    // tolerance.
    CVertex* existing = std::abs(lower->position.y - y) <= tolerance ? lower
        : std::abs(upper->position.y - y) <= tolerance               ? upper
                                                                     : nullptr;
    if (existing) {
        CVertex* joined = NearestJoined(existing, target);
        // A side that runs along the rows, a rounding off level, meets the level of a row vertex far from where
        // that vertex's row ends on it: a fine split then makes the vertex at the point itself.
        const bool sideRunsOff = fine && joined->position.Distance(target) > kSplitTolerance && lower->position.y < y
            && y < upper->position.y;
        if (!sideRunsOff)
            return joined;
    }
    return NearestJoined(InsertSplitRow(region, spanning, passed, l, r, leftKey, rightKey), target);
}

// Finds the neighbour closest to the target across the row. Row edges are skipped because they
// lead up or down the region, not to its sides. A vertex with no other edges is returned itself.
CVertex* CPartitionGraph::NearestJoined(CVertex* split, const CPoint2D& target) const
{
    CVertex* best = nullptr;
    double bestDistance = kUnset;
    for (CEdge* e : split->incidentEdges) {
        if (e->kind == kRowEdge)
            continue;
        CVertex* other = e->Other(split);
        const double d = other->position.Distance(target);
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return best ? best : split;
}

// Adds a left, middle and right vertex joined by split edges, then rebuilds the region's row edges
// so that they run through the middle one. Returns that middle vertex. All old row edges are
// replaced, so pointers to them must not be kept.
CVertex* CPartitionGraph::InsertSplitRow(CGraphRegion* region, std::size_t spanning,
    const std::vector<CVertex*>& passed, const CPoint2D& l, const CPoint2D& r, int leftKey, int rightKey)
{
    const CEdge* span = region->rowEdges[spanning];
    CVertex* nl = NewVertex(l, leftKey);
    CVertex* nm = NewVertex((l + r) * 0.5, leftKey);
    CVertex* nr = NewVertex(r, rightKey);
    // Left and right are added together because later code pairs the two lists by index. They are
    // in order of splitting, not of height.
    region->leftRowVertices.push_back(nl);
    region->rightRowVertices.push_back(nr);
    UpdateEdgeWeight(NewEdge(nl, nm, kSplitEdge, kMinEdgeWeight));
    UpdateEdgeWeight(NewEdge(nm, nr, kSplitEdge, kMinEdgeWeight));
    // Read off the old edges before they are removed. With edges A-B, B-C and C-D and a split in
    // B-C, passed holds A, and the chain becomes A, B, middle, C, D, which makes four new edges.
    std::vector<CVertex*> chain = passed;
    chain.push_back(LowerEnd(span));
    chain.push_back(nm);
    for (std::size_t i = spanning + 1; i < region->rowEdges.size(); ++i)
        chain.push_back(LowerEnd(region->rowEdges[i]));
    chain.push_back(UpperEnd(region->rowEdges.back()));
    const RegionRows old = region->rowEdges;
    for (CEdge* e : old)
        RemoveEdge(e, false);
    region->rowEdges.clear();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        CEdge* e = NewEdge(chain[i - 1], chain[i], kRowEdge, kMinEdgeWeight, region);
        region->rowEdges.push_back(e);
        UpdateEdgeWeight(e);
    }
    return nm;
}

// Extends region a, in the lower graph, upwards by region b and deletes b. Returns false, with
// nothing changed, if either graph is of another type or b still has regions below it.
bool CPartitionGraph::MergeRegions(CFillGraph* lowerGraph, CGraphRegion* a, CFillGraph* upperGraph, CGraphRegion* b)
{
    auto* graphA = dynamic_cast<CPartitionGraph*>(lowerGraph);
    auto* graphB = dynamic_cast<CPartitionGraph*>(upperGraph);
    if (!graphA || !graphB || !b->regionsBelow.empty())
        return false;
    auto mergeChain = [](std::vector<CGraphPoint>& lower, const std::vector<CGraphPoint>& upper, CVertex* corner) {
        if (upper.empty() || lower.empty())
            return;
        // Where the chains touch or overlap, the joint takes the upper chain's key. With a lower
        // chain ending at 10 and an upper one at 10, 12 and 15, the point at 10 is rekeyed and
        // only 12 and 15 are added. If either chain is empty, nothing is joined.
        if (upper.front().y <= lower.back().y) {
            lower.back().objectKey = upper.front().objectKey;
            if (corner)
                corner->objectKey = upper.front().objectKey;
        }
        const double highest = lower.back().y;
        for (const CGraphPoint& p : upper)
            if (p.y > highest)
                lower.push_back(p);
    };
    mergeChain(a->leftChain, b->leftChain, a->topLeft);
    mergeChain(a->rightChain, b->rightChain, a->topRight);

    if (!graphA->m_edges.empty() && !b->rowEdges.empty() && !a->rowEdges.empty()) {
        CEdge* moved = b->rowEdges.front();
        CVertex* oldLower = LowerEnd(moved);
        // Take the edge out of B without destroying it, then hang it on a's last row edge.
        graphB->RemoveEdge(moved, true);
        graphA->KeepStoresOf(*graphB);
        graphA->m_edges.emplace_back(moved);
        moved->ownerRegion = a;
        // The first edge of b now starts at the top of a's line, so the joined row edges run on
        // without a gap.
        CVertex* attach = UpperEnd(a->rowEdges.back());
        if (moved->first == oldLower)
            moved->first = attach;
        else
            moved->second = attach;
        moved->first->incidentEdges.push_back(moved);
        if (moved->second != moved->first)
            moved->second->incidentEdges.push_back(moved);
        for (CVertex* v : {oldLower, b->bottomLeft, b->bottomRight})
            if (v && v != attach)
                graphB->RemoveVertex(v, false, false);
        // The old top corners now lie inside the merged region. They must be saved as a row before
        // b's top corners overwrite them.
        a->leftRowVertices.push_back(a->topLeft);
        a->rightRowVertices.push_back(a->topRight);
        a->topLeft = b->topLeft;
        a->topRight = b->topRight;
        a->leftRowVertices.insert(a->leftRowVertices.end(), b->leftRowVertices.begin(), b->leftRowVertices.end());
        a->rightRowVertices.insert(a->rightRowVertices.end(), b->rightRowVertices.begin(), b->rightRowVertices.end());
        for (CEdge* e : b->rowEdges) {
            e->ownerRegion = a;
            a->rowEdges.push_back(e);
        }
        // Starts at 1 because the first edge has already changed owner.
        for (std::size_t i = 1; i < b->rowEdges.size(); ++i) {
            auto it = std::find_if(graphB->m_edges.begin(), graphB->m_edges.end(),
                [e = b->rowEdges[i]](const auto& p) { return p.get() == e; });
            if (it != graphB->m_edges.end() && graphB != graphA) {
                // Ownership is released before the entry is erased; erasing first would destroy an
                // edge that a still uses.
                it->release();
                graphB->m_edges.erase(it);
                graphA->m_edges.emplace_back(b->rowEdges[i]);
            }
        }
    }
    // What a now holds of b, and the edges that reach it, belongs to the lower graph.
    std::vector<CVertex*> taken{a->topLeft, a->topRight};
    taken.insert(taken.end(), a->leftRowVertices.begin(), a->leftRowVertices.end());
    taken.insert(taken.end(), a->rightRowVertices.begin(), a->rightRowVertices.end());
    for (const CEdge* e : a->rowEdges) {
        taken.push_back(e->first);
        taken.push_back(e->second);
    }
    for (CVertex* v : taken)
        graphA->TakeOverVertex(*graphB, v);
    for (CGraphRegion* above : b->regionsAbove) {
        auto it = std::find(above->regionsBelow.begin(), above->regionsBelow.end(), b);
        if (it != above->regionsBelow.end())
            *it = a;
        else
            above->regionsBelow.push_back(a);
        a->regionsAbove.push_back(above);
    }
    // Comes last, since b's rows, corners and neighbours are read up to this point.
    graphB->DeleteRegion(b);
    return true;
}

// Both ends are tested, so an edge that starts and ends at the old vertex moves completely. The
// weight is left as it was, and the caller has to update it.
void CPartitionGraph::MoveEdgeEnd(CVertex* newVertex, CVertex* oldVertex, CEdge* edge)
{
    if (edge->first == oldVertex)
        edge->first = newVertex;
    if (edge->second == oldVertex)
        edge->second = newVertex;
    newVertex->incidentEdges.push_back(edge);
    auto it = std::find(oldVertex->incidentEdges.begin(), oldVertex->incidentEdges.end(), edge);
    if (it != oldVertex->incidentEdges.end())
        oldVertex->incidentEdges.erase(it);
}

void CPartitionGraph::RemoveCutEdges()
{
    // Collected first, because removing edges while iterating over the edge list would upset the
    // loop.
    std::vector<CEdge*> cuts;
    for (const auto& e : m_edges)
        if (e->kind == kCutEdge)
            cuts.push_back(e.get());
    for (CEdge* e : cuts)
        RemoveEdge(e, false);
}

void CPartitionGraph::MoveCornersToRowEnds(CVertex*& start, CVertex*& end)
{
    // Left in place, the old cut edges would be dragged along with the corners, and AddCutEdges
    // would later lay a second set beside them.
    RemoveCutEdges();

    // A corner moves to where the stitch line puts the end of its row; the edges that reached it, and the route's
    // ends, follow it. A corner that two regions share is left behind by both, each taking its own row's end.
    const auto moveCorner = [&](CVertex*& corner, double x) {
        CVertex* old = corner;
        corner = NewVertex({x, old->position.y}, old->objectKey);
        // A copy is needed, as MoveEdgeEnd erases from the old vertex's list while this loop runs.
        const std::vector<CEdge*> incident(old->incidentEdges.begin(), old->incidentEdges.end());
        for (CEdge* e : incident)
            MoveEdgeEnd(corner, old, e);
        if (start == old)
            start = corner;
        if (end == old)
            end = corner;
    };
    const auto moveRow = [&](CVertex*& left, CVertex*& right) {
        double x1 = left->position.x;
        double x2 = right->position.x;
        AdjustRowEnds(x1, x2, left->position.y, left->objectKey, right->objectKey, kHalfPi, kHalfPi);
        // Ends that meet, at a point of the shape, make a row of no direction, whose ends the stitch line may
        // move either way: the left corner stays the left one.
        if (x1 > x2 && left->position.x <= right->position.x)
            std::swap(x1, x2);
        moveCorner(left, x1);
        moveCorner(right, x2);
    };
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        r->walkFlags = 0;
        moveRow(r->bottomLeft, r->bottomRight);
        SelectObject(r->bottomLeft->objectKey);
        // Only complete left and right pairs are adjusted. These vertices are moved in place,
        // unlike the corners, which get new vertices.
        const std::size_t rows = std::min(r->leftRowVertices.size(), r->rightRowVertices.size());
        for (std::size_t i = 0; i < rows; ++i) {
            CVertex* left = r->leftRowVertices[i];
            CVertex* right = r->rightRowVertices[i];
            AdjustRowEnds(left->position.x, right->position.x, left->position.y, left->objectKey, right->objectKey,
                kHalfPi, kHalfPi);
        }
        moveRow(r->topLeft, r->topRight);
    }

    // The cuts are rebuilt before bare vertices are dropped, so that a vertex reached by a new cut
    // edge counts as used. The weights follow last, because they depend on the final positions.
    AddCutEdges();
    DropBareVertices(start, end);
    for (const auto& e : m_edges)
        UpdateEdgeWeight(e.get());
}

void CPartitionGraph::DropBareVertices(const CVertex* start, const CVertex* end)
{
    // A vertex that a region or the route still names stays, whether or not an edge reaches it.
    std::unordered_set<const CVertex*> named{start, end};
    for (const auto& r : m_regions) {
        named.insert({r->bottomLeft, r->bottomRight, r->topLeft, r->topRight});
        named.insert(r->leftRowVertices.begin(), r->leftRowVertices.end());
        named.insert(r->rightRowVertices.begin(), r->rightRowVertices.end());
    }
    // Erasing destroys the vertices, so every pointer that is still to be followed must be among
    // the named ones or have an edge.
    std::erase_if(m_vertices,
        [&named](const GraphElementPtr<CVertex>& v) { return v->incidentEdges.empty() && !named.contains(v.get()); });
}

// Final pass over the region ends: corners go to the compensated row ends first, then insets are
// set, and last the corner limits between neighbours, which read the moved corners. An underlay
// skips the first and last steps.
void CPartitionGraph::AdjustEndVertices(CVertex*& start, CVertex*& end)
{
    // An underlay's corners stay on the outline, where its inset rows are reached from: moved to its row ends,
    // they would begin the underlay at its first row's inset end, far from the entry where the needle stands.
    if (!underlay && m_stitchLine && m_stitchLine->IsPullCompensated())
        MoveCornersToRowEnds(start, end);
    if (regionEndInset > 0.0)
        SetRegionEndOffsets();
    if (underlay)
        return;
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        // Neighbours side by side share a limit halfway across the gap between them: a right
        // corner at 10 and a left corner at 14 give both 12. Writing i + 1 < size also keeps an
        // empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < r->regionsAbove.size(); ++i) {
            CGraphRegion* p = r->regionsAbove[i];
            CGraphRegion* q = r->regionsAbove[i + 1];
            const double x = (q->bottomLeft->position.x + p->bottomRight->position.x) * 0.5;
            p->secondBottomCornerX = x;
            q->bottomCornerX = x;
        }
        // The same for the regions below, using their top corners. A region between two others
        // receives both its limits, one from each pair.
        for (std::size_t i = 0; i + 1 < r->regionsBelow.size(); ++i) {
            CGraphRegion* p = r->regionsBelow[i];
            CGraphRegion* q = r->regionsBelow[i + 1];
            const double x = (q->topLeft->position.x + p->topRight->position.x) * 0.5;
            p->secondTopCornerX = x;
            q->topCornerX = x;
        }
    }
}

} // namespace corvantia
