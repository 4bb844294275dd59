/*
 * Owns and edits the graph a fill is routed over: regions, vertices and edges are made in a store
 * and held by owning pointers in three lists. Edges hook themselves into the incident lists of
 * both end vertices, and component marking, removal and transfer between graphs work through those
 * lists. Adding, deleting or absorbing regions drops the cached outline index, while the row index
 * is a snapshot that lasts until it is dropped. Prepare ties the graph to an output and a request,
 * picks the stitch line and may derive the row spacing from measured widths.
 */
#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/lines/DecorativeStitchLine.h"
#include "fillengine/lines/IslandStitchLine.h"
#include "fillengine/lines/PartitionLine.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/rows/AutoDensityRows.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace corvantia {

CEdge::CEdge(CVertex* a, CVertex* b, int edgeKind, double edgeWeight, CGraphRegion* owner)
    : first(a), second(b), weight(edgeWeight), kind(edgeKind), ownerRegion(owner)
{
    // Throws before either vertex has been touched, so a failed construction leaves no pointer to
    // a dead edge behind.
    if (!a || !b)
        throw std::invalid_argument("edge without a vertex");
    // The vertices keep this raw address, so an edge must stay where it was built until RemoveEdge
    // unhooks it. An edge with the same vertex at both ends is listed there twice.
    a->incidentEdges.push_back(this);
    b->incidentEdges.push_back(this);
}

// Marks breadth first, with a queue instead of recursion, so a long chain of vertices cannot
// exhaust the call stack. A start vertex that already carries the mark counts its component as
// done, so old marks must be reset before marking afresh.
void CVertex::MarkComponent()
{
    if (mark == kComponentMark)
        return;
    std::deque<CVertex*> queue{this};
    while (!queue.empty()) {
        CVertex* v = queue.front();
        queue.pop_front();
        // A vertex reached over several edges is queued once for each of them; testing the mark
        // here handles it once and ends the walk on cycles.
        if (v->mark == kComponentMark)
            continue;
        v->mark = kComponentMark;
        for (CEdge* e : v->incidentEdges)
            queue.push_back(e->Other(v));
    }
}

CFillGraph::CFillGraph() : densityTable(std::make_unique<AutoDensityRows>()), m_stores{std::make_shared<CGraphStore>()}
{
}

CFillGraph::~CFillGraph()
{
    // Regions go first: they only look at vertices and edges.
    m_regions.clear();
    m_vertices.clear();
    m_edges.clear();
}

CVertex* CFillGraph::NewVertex(const CPoint2D& position, int objectKey)
{
    // The front store is this graph's own; stores taken over from other graphs are appended behind
    // it.
    auto& v = m_vertices.emplace_back(m_stores.front()->vertices.Make());
    v->position = position;
    v->objectKey = objectKey;
    return v.get();
}

CEdge* CFillGraph::NewEdge(CVertex* a, CVertex* b, int kind, double weight, CGraphRegion* owner)
{
    return m_edges.emplace_back(MakeEdge(a, b, kind, weight, owner)).get();
}

CGraphRegion* CFillGraph::NewRegion()
{
    DropOutlineIndex();
    return m_regions.emplace_back(m_stores.front()->regions.Make()).get();
}

void CFillGraph::DeleteRegion(CGraphRegion* region)
{
    auto it = std::find_if(m_regions.begin(), m_regions.end(), [region](const auto& r) { return r.get() == region; });
    // Throws before the outline index is dropped, so a call with a foreign region changes nothing.
    if (it == m_regions.end())
        throw std::invalid_argument("region is not in the graph");
    DropOutlineIndex();
    m_regions.erase(it);
}

// A row edge counts as a stitch edge even when no region lists it; `key` then keeps the value the
// caller gave it. A listed row gets its own address as key, so each such row forms its own set of
// alternatives.
bool CFillGraph::IsStitchEdge(CEdge* edge, StitchEdgeKey& key)
{
    if (edge->kind != kRowEdge)
        return false;
    if (m_rowIndex) {
        if (m_rowIndex->Contains(edge))
            key = reinterpret_cast<StitchEdgeKey>(edge);
        return true;
    }
    // Without the index each query searches the regions' row lists one after another; the answer
    // is the same as long as the index matches the rows.
    for (const auto& region : m_regions) {
        const auto& rows = region->rowEdges;
        if (std::find(rows.begin(), rows.end(), edge) != rows.end()) {
            key = reinterpret_cast<StitchEdgeKey>(edge);
            break;
        }
    }
    return true;
}

void CFillGraph::IndexRows()
{
    m_rowIndex.emplace();
    for (const auto& region : m_regions)
        for (const CEdge* row : region->rowEdges)
            m_rowIndex->Insert(row);
}

void CFillGraph::DropRowIndex()
{
    m_rowIndex.reset();
}

void CFillGraph::SetObjectIndex(int index)
{
    // Vertices and chain points hold separate copies of the key, so both are rewritten to keep
    // them in step.
    for (const auto& v : m_vertices)
        v->objectKey = index;
    for (const auto& region : m_regions) {
        for (CGraphPoint& p : region->leftChain)
            p.objectKey = index;
        for (CGraphPoint& p : region->rightChain)
            p.objectKey = index;
    }
}

namespace {

template <class List, class T> void EraseFirst(List& list, const T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

void CFillGraph::RemoveEdge(CEdge* edge, bool keep)
{
    // One entry is erased per end, which also clears both entries of an edge that starts and ends
    // at the same vertex. This happens even when the edge is not in this graph's list.
    EraseFirst(edge->first->incidentEdges, edge);
    EraseFirst(edge->second->incidentEdges, edge);
    auto it = std::find_if(m_edges.begin(), m_edges.end(), [edge](const auto& e) { return e.get() == edge; });
    if (it == m_edges.end())
        return;
    // Keeping gives up ownership without destroying the edge, and its twin link stays intact.
    if (keep)
        it->release();
    else if (edge->twin)
        edge->twin->twin = nullptr; // the twin outlives the edge and must not read it any more
    m_edges.erase(it);
}

void CFillGraph::RemoveVertex(CVertex* vertex, bool withEdges, bool keep)
{
    auto it = std::find_if(m_vertices.begin(), m_vertices.end(), [vertex](const auto& v) { return v.get() == vertex; });
    if (it == m_vertices.end())
        return;
    if (withEdges) {
        // Works on a copy because RemoveEdge erases from the vertex's own incident list, which
        // would invalidate a loop over it.
        const std::vector<CEdge*> incident(vertex->incidentEdges.begin(), vertex->incidentEdges.end());
        for (CEdge* e : incident)
            if (e->first == vertex || e->second == vertex)
                RemoveEdge(e, keep);
    }
    if (keep)
        it->release();
    else
        vertex->incidentEdges.clear();
    m_vertices.erase(it);
}

GraphElementPtr<CEdge> CFillGraph::MakeEdge(CVertex* a, CVertex* b, int kind, double weight, CGraphRegion* owner)
{
    return m_stores.front()->edges.Make(a, b, kind, weight, owner);
}

void CFillGraph::KeepStoresOf(const CFillGraph& other)
{
    for (const auto& store : other.m_stores)
        if (std::find(m_stores.begin(), m_stores.end(), store) == m_stores.end())
            m_stores.push_back(store);
}

void CFillGraph::Absorb(CFillGraph& other)
{
    // The stores are shared first, so the memory behind the moved elements lives on even if the
    // other graph is destroyed.
    KeepStoresOf(other);
    DropOutlineIndex();
    other.DropOutlineIndex();
    for (auto& e : other.m_edges)
        m_edges.push_back(std::move(e));
    for (auto& v : other.m_vertices)
        m_vertices.push_back(std::move(v));
    for (auto& r : other.m_regions)
        m_regions.push_back(std::move(r));
    other.m_edges.clear();
    other.m_vertices.clear();
    other.m_regions.clear();
    // Where both graphs have an entry for a key, the absorbed graph's entry wins, here and in the
    // densities.
    for (const auto& [key, t] : other.directions)
        directions[key] = t;
    for (const auto& [key, t] : other.densities)
        densities[key] = t;
}

bool CFillGraph::TakeOverVertex(CFillGraph& from, CVertex* vertex)
{
    auto owned = std::find_if(
        from.m_vertices.begin(), from.m_vertices.end(), [vertex](const auto& p) { return p.get() == vertex; });
    // Taking from itself is refused: the push_back below could reallocate the very list that
    // `owned` points into.
    if (&from == this || owned == from.m_vertices.end())
        return false;
    KeepStoresOf(from);
    m_vertices.push_back(std::move(*owned));
    from.m_vertices.erase(owned);
    for (CEdge* e : vertex->incidentEdges) {
        // Edges owned by some other graph stay with their owner; the vertex still lists them.
        auto edge = std::find_if(from.m_edges.begin(), from.m_edges.end(), [e](const auto& p) { return p.get() == e; });
        if (edge != from.m_edges.end()) {
            m_edges.push_back(std::move(*edge));
            from.m_edges.erase(edge);
        }
    }
    return true;
}

bool CFillGraph::SetObjectDirection(int key, CSGTransformation* direction)
{
    directions[key] = direction;
    const auto it = densities.find(key);
    // The current transformation comes from the densities, not from the direction just stored.
    // Without an entry for the key it becomes null and the result is false, though the direction
    // stays recorded.
    currentTransformation = it == densities.end() ? nullptr : it->second;
    return it != densities.end();
}

void CFillGraph::SetStitchLineStart(double x, double y)
{
    if (m_stitchLine)
        m_stitchLine->SetSlantedRange(x, y);
}

void CFillGraph::Prepare(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    output = out;
    request = fillRequest;
    // Any earlier stitch line goes first, so a call without a request leaves the graph with none
    // and its fill parameters as they were.
    m_stitchLine.reset();
    // Decorative fills lay patterns; the top layer of a fill with splits cuts its rows at the splits; every
    // other fill sews partition rows.
    if (fillRequest && fillRequest->GetFillParams()->StitchType == CSGFillParams::kDecorative)
        m_stitchLine = std::make_unique<CDecorativeStitchLine>(out, *fillRequest);
    else if (fillRequest && fillRequest->HasSplits() && !underlay)
        m_stitchLine = std::make_unique<CIslandStitchLine>(*fillRequest, out);
    else if (fillRequest)
        m_stitchLine = std::make_unique<CPartitionLine>(*fillRequest, out);
    effects = chain;
    if (!fillRequest)
        return;
    const CSGFillParams& fill = *fillRequest->GetFillParams();
    Density = fill.Density;
    TravelLength = fill.TravelLength;
    ShortStitch = fill.ShortStitch;
    ShortStitchThreshold = fill.ShortStitchThreshold;
    ShortStitchWidthThreshold = fill.ShortStitchWidthThreshold;
    ShortStitchScale = fill.ShortStitchScale;
    SpliceOverlap = fill.SpliceOverlap;
    NumOverlapLines = fill.NumOverlapLines;
    AllowInteriorEntryExit = fill.AllowInteriorEntryExit;
    // An underlay takes the shared parameters above but neither the automatic density setting nor
    // the spacing table.
    if (underlay)
        return;
    AutoDensity = fill.AutoDensity;
    // The table must be loaded before the lookup below, whose spacing then goes to SetDensity
    // after the request's fixed density was copied.
    densityTable->SetDensities(fill);
    if (AutoDensity && !IsTrapuntoGraph())
        SetDensity(densityTable->SpacingForWidth(GetRepresentativeWidth()));
}

// Takes the upper quartile rather than the mean, so a few very narrow or very wide rows hardly
// sway it. Row lengths noted by the stitch line are preferred; otherwise the regions' rows are
// measured, and with no rows the result is 0.
double CFillGraph::GetRepresentativeWidth()
{
    if (m_stitchLine && !m_stitchLine->rowLengths.empty()) {
        // Sorts a copy, leaving the stitch line's own order alone.
        std::vector<double> rows = m_stitchLine->rowLengths;
        std::sort(rows.begin(), rows.end());
        // The index rounds down and stays below the size: 8 rows give 8 * 3 / 4 = 6, the seventh
        // shortest, and a single row gives 0.
        return rows[rows.size() * 3 / 4];
    }
    std::vector<double> widths;
    for (const auto& region : m_regions) {
        if (!region->bottomLeft || !region->topLeft)
            continue;
        int first = 0;
        // Starting with the last row below the first makes the loop empty if GetRowRange leaves
        // both untouched.
        int last = -1;
        region->GetRowRange(*this, region->bottomLeft, region->topLeft, true, first, last, false, false, false);
        for (int i = first; i <= last; ++i) {
            const double y = region->RowPosition(i);
            widths.push_back(std::abs(region->LeftPointAt(y).x - region->RightPointAt(y).x));
        }
    }
    if (widths.empty())
        return 0.0;
    std::sort(widths.begin(), widths.end());
    return widths[widths.size() * 3 / 4];
}

} // namespace corvantia
