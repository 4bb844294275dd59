#include "fillengine/regions/sequencer/ShortestPaths.h"

#include "fillengine/regions/graph/FillGraph.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvantia {

namespace {

const CGSHeapNode& AsNode(const CFibHeapNode& node)
{
    return static_cast<const CGSHeapNode&>(node);
}

/// How many distances the rows may keep, by graph vertex.
constexpr std::size_t kKeptDistancesPerVertex = 16;

/// The pool of rows is compacted once rows replaced hold at least this many distances, and half the pool.
constexpr std::size_t kLeastRowsCompacted = 4096;

/// A search between two vertices keeps to the blocks on the way between them while those hold at most this share
/// of the graph's vertices; past it, searches that keep what they settled cost less over many questions.
constexpr std::size_t kWayShareOfGraph = 4;

/// A weight below this share of the sum of every weight could vanish in the rounding of a long sum (`2^-40`).
const double kLeastWeightShare = std::ldexp(1.0, -40);

/// Rounding moves a sum along a path by less than this share of the sum of every weight for each vertex of the
/// graph (`2^-45`, sixteen times what the sums of a detour from either end, and carried on from any sum, can
/// differ by).
const double kRoundingShare = std::ldexp(1.0, -45);

/// Gives the table's room back.
template <class Table> void FreeTable(Table& table)
{
    table = Table();
}

/// Orders the plain queue's entries so that the nearest comes first.
struct LaterInQueue {
    bool operator()(const std::pair<double, std::uint32_t>& a, const std::pair<double, std::uint32_t>& b) const
    {
        return a.first > b.first;
    }
};

/// Orders the distances of a row by vertex index.
struct ByIndex {
    bool operator()(const std::pair<int, double>& a, const std::pair<int, double>& b) const
    {
        return a.first < b.first;
    }
};

} // namespace

void CGSHeapNode::Assign(const CFibHeapNode& other)
{
    const CGSHeapNode& o = AsNode(other);
    key = o.key;
    vertex = o.vertex;
    minusInfinity = o.minusInfinity;
}

bool CGSHeapNode::IsEqual(const CFibHeapNode& other) const
{
    const CGSHeapNode& o = AsNode(other);
    return minusInfinity == o.minusInfinity && key == o.key;
}

bool CGSHeapNode::IsLess(const CFibHeapNode& other) const
{
    const CGSHeapNode& o = AsNode(other);
    if (minusInfinity != o.minusInfinity)
        return minusInfinity;
    return key < o.key;
}

void CShortestPaths::Reset(const CFillGraph& graph)
{
    m_graph = &graph;
    const auto& vertices = graph.Vertices();
    m_heap.Clear();
    m_entries.assign(vertices.size(), Entry{});
    m_nodesMade = false;
    m_run = 0;
    m_rows.assign(vertices.size(), Row{});
    m_rowIndices.clear();
    m_rowDistances.clear();
    m_keptDistances = 0;
    m_replacedDistances = 0;
    IndexEdges();
    m_stopEarly = StopsEarlyExactly();
    AllowSearchesAlongWays();
}

CVertex* CShortestPaths::VertexAt(std::size_t index) const
{
    return m_graph->Vertices()[index].get();
}

void CShortestPaths::Release()
{
    ClearQueue();
    m_graph = nullptr;
    FreeTable(m_entries);
    FreeTable(m_nodes);
    m_nodesMade = false;
    FreeTable(m_queue);
    FreeTable(m_arcs);
    FreeTable(m_arcEdges);
    FreeTable(m_addedAt);
    FreeTable(m_added);
    FreeTable(m_addedEdges);
    FreeTable(m_rows);
    FreeTable(m_rowIndices);
    FreeTable(m_rowDistances);
    FreeTable(m_rowInOrder);
    FreeTable(m_settledNow);
    FreeTable(m_nearestFound);
    FreeTable(m_fenced);
}

void CShortestPaths::AllowSearchesAlongWays()
{
    const std::size_t count = m_graph->Vertices().size();
    double total = 0.0;
    double least = kFar;
    for (const CGraphArcs::Arc& arc : m_arcs.arcs) {
        total += arc.weight;
        least = std::min(least, arc.weight);
    }
    m_fenced.alongWays = m_stopEarly && total < kFar && least > total * kLeastWeightShare;
    m_fenced.blocksBuilt = false;
    m_fenced.slack = total * static_cast<double>(count) * kRoundingShare;
    m_fenced.entries.assign(count, FencedEntry{});
    m_fenced.fenceStamp = 0;
    m_fenced.run = 0;
    m_fenced.answering.reset();
}

void CShortestPaths::IndexEdges()
{
    // A graph lists each edge at both its ends.
    const std::size_t ends = 2 * m_graph->Edges().size();
    m_arcs.Clear();
    m_arcs.start.reserve(m_graph->Vertices().size() + 1);
    m_arcs.arcs.reserve(ends);
    m_arcEdges.clear();
    m_arcEdges.reserve(ends);
    for (const auto& v : m_graph->Vertices()) {
        for (CEdge* e : v->incidentEdges) {
            m_arcs.Add(static_cast<std::size_t>(e->Other(v.get())->index), e->weight);
            m_arcEdges.push_back(e);
        }
        m_arcs.EndVertex();
    }
    m_addedAt.assign(m_graph->Vertices().size(), AddedChain{});
    m_added.clear();
    m_addedEdges.clear();
    m_edgeCount = m_graph->Edges().size();
}

void CShortestPaths::AddArc(std::size_t vertex, std::size_t far, CEdge* edge)
{
    const auto at = static_cast<std::uint32_t>(m_added.size());
    m_added.push_back({static_cast<std::uint32_t>(far), kNone, edge->weight});
    m_addedEdges.push_back(edge);
    AddedChain& chain = m_addedAt[vertex];
    if (chain.last == kNone)
        chain.first = at;
    else
        m_added[chain.last].next = at;
    chain.last = at;
}

template <class Visit> void CShortestPaths::ForEachArc(std::size_t vertex, Visit visit) const
{
    for (const CGraphArcs::Arc& arc : m_arcs.Of(vertex))
        visit(static_cast<std::size_t>(arc.far), arc.weight);
    for (std::uint32_t k = m_addedAt[vertex].first; k != kNone; k = m_added[k].next)
        visit(static_cast<std::size_t>(m_added[k].far), m_added[k].weight);
}

CEdge* CShortestPaths::EdgeOfArc(std::size_t vertex, std::size_t slot) const
{
    const std::size_t indexed = m_arcs.start[vertex + 1] - m_arcs.start[vertex];
    if (slot < indexed)
        return m_arcEdges[m_arcs.start[vertex] + slot];
    std::uint32_t k = m_addedAt[vertex].first;
    for (slot -= indexed; slot > 0; --slot)
        k = m_added[k].next;
    return m_addedEdges[k];
}

bool CShortestPaths::EdgesIndexed() const
{
    if (m_edgeCount != m_graph->Edges().size())
        return false;
    std::size_t ends = 0;
    for (const auto& v : m_graph->Vertices())
        ends += v->incidentEdges.size();
    return ends == m_arcs.arcs.size();
}

void CShortestPaths::IndexAddedEdges()
{
    const auto& edges = m_graph->Edges();
    for (std::size_t i = m_edgeCount; i < edges.size(); ++i) {
        CEdge& e = *edges[i];
        const auto first = static_cast<std::size_t>(e.first->index);
        const auto second = static_cast<std::size_t>(e.second->index);
        if (m_fenced.alongWays && !IsLongerThanItsDetour(first, second, e.weight)) {
            m_fenced.alongWays = false;
            m_fenced.answering.reset();
        }
        AddArc(first, second, &e);
        AddArc(second, first, &e);
        if (!(e.weight >= 0.0))
            m_stopEarly = false;
    }
    m_edgeCount = edges.size();
}

bool CShortestPaths::StopsEarlyExactly() const
{
    // Every listed end must be an end of its edge, and every edge listed at its far end too, a vertex of the graph.
    // The index holds the lists as the vertices gave them, so they are read from it.
    const auto& vertices = m_graph->Vertices();
    const auto isGraphVertex = [&vertices](const CVertex* v) {
        return v && v->index >= 0 && static_cast<std::size_t>(v->index) < vertices.size()
            && vertices[static_cast<std::size_t>(v->index)].get() == v;
    };
    const auto listedAt = [this](std::size_t vertex) {
        return std::span<CEdge* const>(
            m_arcEdges.data() + m_arcs.start[vertex], m_arcEdges.data() + m_arcs.start[vertex + 1]);
    };
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const CVertex* v = vertices[i].get();
        for (CEdge* e : listedAt(i)) {
            if (!(e->weight >= 0.0) || (e->first != v && e->second != v))
                return false;
            const CVertex* far = e->Other(v);
            if (!isGraphVertex(far))
                return false;
            const std::span<CEdge* const> farList = listedAt(static_cast<std::size_t>(far->index));
            if (std::find(farList.begin(), farList.end(), e) == farList.end())
                return false;
        }
    }
    return true;
}

void CShortestPaths::MakeHeapNodes()
{
    // The nodes of the last graph are detached and serve again.
    if (m_nodesMade)
        return;
    m_nodes.resize(m_entries.size());
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        m_nodes[i].vertex = VertexAt(i);
        m_nodes[i].key = kFar;
        m_nodes[i].minusInfinity = false;
    }
    m_nodesMade = true;
}

void CShortestPaths::Enqueue(std::size_t vertex, double key, int run)
{
    Entry& entry = m_entries[vertex];
    const bool reached = entry.reached == run;
    entry.key = key;
    entry.reached = run;
    if (m_plainQueue) {
        m_queue.emplace_back(key, static_cast<std::uint32_t>(vertex));
        std::push_heap(m_queue.begin(), m_queue.end(), LaterInQueue());
        return;
    }
    CGSHeapNode& node = m_nodes[vertex];
    if (!reached) {
        node.key = key;
        m_heap.Insert(&node);
    } else {
        CGSHeapNode lower;
        lower.key = key;
        lower.vertex = node.vertex;
        m_heap.DecreaseKey(&node, lower);
    }
}

std::optional<std::pair<double, std::size_t>> CShortestPaths::NextToSettle(int run)
{
    if (!m_plainQueue) {
        const CFibHeapNode* top = m_heap.Min();
        if (!top)
            return std::nullopt;
        return std::make_pair(AsNode(*top).key, static_cast<std::size_t>(AsNode(*top).vertex->index));
    }
    // An entry whose vertex was settled since, or that a nearer entry of its vertex replaced, is dropped.
    while (!m_queue.empty()) {
        const auto [key, v] = m_queue.front();
        const Entry& entry = m_entries[v];
        if (entry.settled != run && key == entry.key)
            return std::make_pair(key, static_cast<std::size_t>(v));
        PopNext();
    }
    return std::nullopt;
}

void CShortestPaths::PopNext()
{
    if (m_plainQueue) {
        std::pop_heap(m_queue.begin(), m_queue.end(), LaterInQueue());
        m_queue.pop_back();
    } else {
        m_heap.ExtractMin();
    }
}

void CShortestPaths::ClearQueue()
{
    m_heap.Clear();
    m_queue.clear();
}

void CShortestPaths::Relax(std::size_t vertex, double key, int run)
{
    ForEachArc(vertex, [this, key, run](std::size_t far, double weight) {
        const Entry& entry = m_entries[far];
        if (entry.settled == run)
            return;
        const double candidate = key + weight;
        if (candidate < (entry.reached == run ? entry.key : kFar))
            Enqueue(far, candidate, run);
    });
}

template <class StopBefore, class OnSettled>
bool CShortestPaths::Run(int run, StopBefore stopBefore, OnSettled onSettled)
{
    bool whole = true;
    while (const auto top = NextToSettle(run)) {
        const auto [key, v] = *top;
        if (m_stopEarly && !m_settledNow.empty() && key > m_settledNow.back().second && stopBefore(key)) {
            whole = false;
            break;
        }
        PopNext();
        m_entries[v].settled = run;
        m_settledNow.emplace_back(static_cast<int>(v), key);
        onSettled(v, key);
        Relax(v, key, run);
    }
    ClearQueue();
    return whole;
}

int CShortestPaths::StartSearch()
{
    if (!m_stopEarly && !EdgesIndexed())
        IndexEdges();
    else
        IndexAddedEdges();
    const int run = ++m_run;
    m_settledNow.clear();
    m_plainQueue = m_stopEarly;
    if (!m_plainQueue)
        MakeHeapNodes();
    return run;
}

template <class StopBefore, class OnSettled>
bool CShortestPaths::Search(std::size_t source, StopBefore stopBefore, OnSettled onSettled)
{
    const int run = StartSearch();
    Enqueue(source, 0.0, run);
    const bool whole = Run(run, stopBefore, onSettled);
    KeepRow(source, whole);
    return whole;
}

template <class StopBefore, class OnSettled>
void CShortestPaths::SearchFromAll(std::span<const std::uint32_t> sources, StopBefore stopBefore, OnSettled onSettled)
{
    const int run = StartSearch();
    for (const std::uint32_t i : sources) {
        if (m_entries[i].reached != run)
            Enqueue(i, 0.0, run);
    }
    Run(run, stopBefore, onSettled);
}

const CShortestPaths::Row* CShortestPaths::RowOf(std::size_t source) const
{
    const Row& row = m_rows[source];
    return row.kept ? &row : nullptr;
}

void CShortestPaths::ForgetRows()
{
    std::fill(m_rows.begin(), m_rows.end(), Row{});
    m_rowIndices.clear();
    m_rowDistances.clear();
    m_keptDistances = 0;
    m_replacedDistances = 0;
}

void CShortestPaths::CompactRows()
{
    if (m_replacedDistances < kLeastRowsCompacted || m_replacedDistances < m_rowIndices.size() / 2)
        return;
    // Rows lie in the pool in the order they were kept, so each moves down to where the last one kept ends.
    std::vector<Row*> kept;
    for (Row& row : m_rows)
        if (row.kept)
            kept.push_back(&row);
    std::sort(kept.begin(), kept.end(), [](const Row* a, const Row* b) { return a->begin < b->begin; });
    std::uint32_t end = 0;
    for (Row* row : kept) {
        std::copy_n(m_rowIndices.begin() + row->begin, row->size, m_rowIndices.begin() + end);
        std::copy_n(m_rowDistances.begin() + row->begin, row->size, m_rowDistances.begin() + end);
        row->begin = end;
        end += row->size;
    }
    m_rowIndices.resize(end);
    m_rowDistances.resize(end);
    m_replacedDistances = 0;
}

void CShortestPaths::KeepRow(std::size_t source, bool whole)
{
    const double radius = m_settledNow.back().second;
    if (const Row* known = RowOf(source); known && (known->whole || (!whole && radius <= known->radius)))
        return;
    // The rows kept take no more than a few times the graph: past that they are all forgotten, and a source asked
    // about again is searched again, with the same distances. Searches over the whole graph keep theirs, as
    // edges added since might give another answer there.
    if (m_stopEarly) {
        const std::size_t budget = kKeptDistancesPerVertex * std::max<std::size_t>(m_rows.size(), 1);
        if (m_keptDistances + m_settledNow.size() > budget)
            ForgetRows();
        const Row* known = RowOf(source);
        m_keptDistances += m_settledNow.size() - (known ? known->size : 0);
    }
    Row& row = m_rows[source];
    if (row.kept) {
        row.kept = false;
        m_replacedDistances += row.size;
        CompactRows();
    }
    m_rowInOrder.assign(m_settledNow.begin(), m_settledNow.end());
    std::sort(m_rowInOrder.begin(), m_rowInOrder.end(), ByIndex());
    row.begin = static_cast<std::uint32_t>(m_rowIndices.size());
    row.size = static_cast<std::uint32_t>(m_rowInOrder.size());
    for (const auto& [index, distance] : m_rowInOrder) {
        m_rowIndices.push_back(index);
        m_rowDistances.push_back(distance);
    }
    row.radius = radius;
    row.kept = 1;
    row.whole = whole ? 1 : 0;
}

bool CShortestPaths::IsLongerThanItsDetour(std::size_t a, std::size_t b, double weight)
{
    // Through such an edge no path can be as short as along the way beside it, whichever end it starts from and
    // whatever sum it carries there.
    const auto& vertices = m_graph->Vertices();
    std::optional<double> detour = Settled(*vertices[a], *vertices[b]);
    if (!detour)
        detour = SearchAlongWay(a, b);
    if (!detour)
        detour = SearchKeepingNoRow(a, b);
    return *detour < kFar && weight > 2.0 * *detour + m_fenced.slack;
}

double CShortestPaths::SearchKeepingNoRow(std::size_t source, std::size_t target)
{
    // It runs while an edge is being indexed, over the edges indexed before it, so it neither indexes edges nor
    // keeps a row that later questions about the source would read.
    const int run = ++m_run;
    m_settledNow.clear();
    m_plainQueue = m_stopEarly;
    if (!m_plainQueue)
        MakeHeapNodes();
    double distance = kFar;
    Enqueue(source, 0.0, run);
    Run(
        run, [&distance](double) { return distance < kFar; },
        [&distance, target](std::size_t v, double key) {
            if (v == target)
                distance = key;
        });
    return distance;
}

void CShortestPaths::BuildBlocks()
{
    if (!m_fenced.blocksBuilt) {
        m_fenced.blocks.Build(m_arcs);
        m_fenced.blocksBuilt = true;
    }
}

double CShortestPaths::SettleSingleWay(std::span<const std::uint32_t> way)
{
    // The fence is the way's vertices, and the search settles each of them in turn from the one before, over the
    // lightest of the edges between them: every other edge inside the fence is gained later and is longer than
    // the way beside it. So each distance is the sum before it and that edge's weight, as the search adds them.
    Fenced& f = m_fenced;
    const int stamp = ++f.fenceStamp;
    const int run = ++f.run;
    double distance = 0.0;
    for (std::size_t i = 0;; ++i) {
        FencedEntry& entry = f.entries[way[i]];
        entry.fence = stamp;
        entry.state = 2 * run + 1;
        entry.distance = distance;
        if (i + 1 == way.size())
            break;
        const std::size_t next = way[i + 1];
        double lightest = kFar;
        ForEachArc(way[i], [next, &lightest](std::size_t far, double weight) {
            if (far == next)
                lightest = std::min(lightest, weight);
        });
        distance += lightest;
    }
    f.answering = way.front();
    return distance;
}

std::optional<long> CShortestPaths::FenceWays(std::size_t source, std::span<const std::size_t> targets)
{
    BuildBlocks();
    const std::size_t most = m_fenced.entries.size() / kWayShareOfGraph;
    // A way stopped past the most leaves some of its vertices stamped, in a fence no search keeps to.
    const int stamp = ++m_fenced.fenceStamp;
    std::vector<FencedEntry>& entries = m_fenced.entries;
    const auto mark = [&entries, stamp](std::uint32_t member) { entries[member].fence = stamp; };
    long fenced = -1;
    for (const std::size_t target : targets) {
        const std::size_t left = most - static_cast<std::size_t>(std::max(fenced, 0L));
        const long count = m_fenced.blocks.MarkWay(source, target, left, mark);
        if (count > static_cast<long>(left))
            return std::nullopt;
        if (count >= 0)
            fenced = std::max(fenced, 0L) + count;
    }
    return fenced;
}

std::optional<double> CShortestPaths::DistanceAlongWay(std::size_t source, std::size_t target)
{
    double distance = kFar;
    if (!DistancesAlongWays(source, std::span(&target, 1), std::span(&distance, 1)))
        return std::nullopt;
    return distance;
}

bool CShortestPaths::DistancesAlongWays(
    std::size_t source, std::span<const std::size_t> targets, std::span<double> distances)
{
    if (!m_fenced.alongWays)
        return false;
    IndexAddedEdges();
    if (!m_fenced.alongWays)
        return false;
    return SearchAlongWays(source, targets, distances);
}

std::optional<double> CShortestPaths::SearchAlongWay(std::size_t source, std::size_t target)
{
    double distance = kFar;
    if (!SearchAlongWays(source, std::span(&target, 1), std::span(&distance, 1)))
        return std::nullopt;
    return distance;
}

bool CShortestPaths::SearchAlongWays(
    std::size_t source, std::span<const std::size_t> targets, std::span<double> distances)
{
    std::fill(distances.begin(), distances.end(), kFar);
    if (targets.size() == 1 && targets[0] != source) {
        BuildBlocks();
        Fenced& f = m_fenced;
        if (f.blocks.SingleWay(source, targets[0], f.way, f.wayFromFarEnd)) {
            // The fence of such a way holds both ends of each of its edges, one count for each.
            if (2 * (f.way.size() - 1) > f.entries.size() / kWayShareOfGraph)
                return false;
            distances[0] = SettleSingleWay(f.way);
            return true;
        }
    }
    const std::optional<long> fenced = FenceWays(source, targets);
    if (!fenced)
        return false;
    if (*fenced < 0)
        return true;
    // A target that no path joins to the source lies outside the fence: it stays far, and the search does not
    // wait for it.
    const int stamp = m_fenced.fenceStamp;
    const auto inside = [&](std::size_t target) { return target == source || m_fenced.entries[target].fence == stamp; };
    auto left = static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), inside));
    SearchInsideFence(
        source, [&](double) { return left == 0; },
        [&](std::size_t v, double key) {
            for (std::size_t k = 0; k < targets.size(); ++k)
                if (v == targets[k]) {
                    distances[k] = key;
                    --left;
                }
        });
    m_fenced.answering = source;
    return true;
}

template <class Stop, class OnSettled>
void CShortestPaths::SearchInsideFence(std::size_t source, Stop stop, OnSettled onSettled)
{
    // The sums, and so the distances, do not depend on which of equal keys leaves the heap first, so a plain
    // heap serves.
    Fenced& f = m_fenced;
    const int run = ++f.run;
    f.answering.reset();
    f.heap.clear();
    const int stamp = f.fenceStamp;
    const auto reach = [&f, run, stamp](std::size_t far, double key) {
        FencedEntry& entry = f.entries[far];
        if (entry.fence != stamp || entry.SettledIn(run))
            return;
        if (entry.ReachedIn(run) && !(key < entry.distance))
            return;
        entry.state = 2 * run;
        entry.distance = key;
        f.heap.emplace_back(key, static_cast<std::uint32_t>(far));
        std::push_heap(f.heap.begin(), f.heap.end(), LaterInQueue());
    };
    f.entries[source].fence = stamp;
    reach(source, 0.0);
    while (!f.heap.empty()) {
        // Plain names rather than a structured binding: the settled key is captured by the lambda below.
        const double key = f.heap.front().first;
        const std::uint32_t v = f.heap.front().second;
        FencedEntry& entry = f.entries[v];
        if (!entry.SettledIn(run) && stop(key))
            break;
        std::pop_heap(f.heap.begin(), f.heap.end(), LaterInQueue());
        f.heap.pop_back();
        if (entry.SettledIn(run))
            continue;
        entry.state = 2 * run + 1;
        onSettled(v, key);
        ForEachArc(v, [&reach, key](std::size_t far, double weight) { reach(far, key + weight); });
    }
}

std::optional<double> CShortestPaths::Settled(const CVertex& a, const CVertex& b) const
{
    if (&a == &b)
        return 0.0;
    return SettledAt(static_cast<std::size_t>(a.index), static_cast<std::size_t>(b.index));
}

std::optional<double> CShortestPaths::SettledAt(std::size_t source, std::size_t target) const
{
    if (source == target)
        return 0.0;
    if (m_fenced.answering == source) {
        const FencedEntry& entry = m_fenced.entries[target];
        if (entry.SettledIn(m_fenced.run))
            return entry.distance;
    }
    const Row* row = RowOf(source);
    if (!row)
        return std::nullopt;
    const int index = static_cast<int>(target);
    const auto first = m_rowIndices.begin() + row->begin;
    const auto last = first + row->size;
    const auto found = std::lower_bound(first, last, index);
    if (found != last && *found == index)
        return m_rowDistances[static_cast<std::size_t>(found - m_rowIndices.begin())];
    if (row->whole)
        return kFar;
    return std::nullopt;
}

bool CShortestPaths::WayBack(const CVertex& a, const CVertex& b, std::vector<CEdge*>& backwards) const
{
    // The edges at a vertex lie in the index in the order the vertex lists them, those the graph gained after
    // indexing last, which the graph appends to its lists; a vertex whose list does not match in length has its
    // way found through the graph's own edges.
    backwards.clear();
    if (!m_stopEarly)
        return false;
    const auto source = static_cast<std::size_t>(a.index);
    auto v = static_cast<std::size_t>(b.index);
    std::size_t steps = 0;
    while (v != source && steps++ <= m_entries.size()) {
        const double here = *SettledAt(source, v);
        std::optional<std::size_t> best;
        std::size_t bestFar = 0;
        double bestValue = 0.0;
        std::size_t slot = 0;
        ForEachArc(v, [&](std::size_t far, double weight) {
            const std::size_t at = slot++;
            const std::optional<double> distance = SettledAt(source, far);
            if (!distance)
                return;
            const double value = *distance + weight - here;
            if (!best || value < bestValue) {
                best = at;
                bestFar = far;
                bestValue = value;
            }
        });
        if (VertexAt(v)->incidentEdges.size() != slot) {
            backwards.clear();
            return false;
        }
        if (!best)
            break;
        backwards.push_back(EdgeOfArc(v, *best));
        v = bestFar;
    }
    return true;
}

double CShortestPaths::Distance(const CVertex& a, const CVertex& b)
{
    if (const std::optional<double> known = Settled(a, b))
        return *known;
    if (const std::optional<double> alongWay
        = DistanceAlongWay(static_cast<std::size_t>(a.index), static_cast<std::size_t>(b.index)))
        return *alongWay;
    const auto target = static_cast<std::size_t>(b.index);
    SearchRow(static_cast<std::size_t>(a.index), std::span(&target, 1));
    return Settled(a, b).value_or(kFar);
}

void CShortestPaths::SearchRow(std::size_t source, std::span<const std::size_t> targets)
{
    // Searching farther settles at least twice what the last search did, so that a source asked about many
    // vertices in turn costs what its farthest one costs.
    const Row* known = RowOf(source);
    const std::size_t atLeast = 2 * (known ? known->size : 0);
    std::size_t left = targets.size();
    Search(
        source, [&](double) { return left == 0 && m_settledNow.size() >= atLeast; },
        [&](std::size_t v, double) {
            left -= static_cast<std::size_t>(std::count(targets.begin(), targets.end(), v));
        });
}

std::pair<double, double> CShortestPaths::Distances(const CVertex& a, const CVertex& b, const CVertex& c)
{
    const std::optional<double> toB = Settled(a, b);
    const std::optional<double> toC = Settled(a, c);
    if (toB && toC)
        return {*toB, *toC};
    const std::array<std::size_t, 2> targets{static_cast<std::size_t>(b.index), static_cast<std::size_t>(c.index)};
    std::array<double, 2> distances{};
    if (DistancesAlongWays(static_cast<std::size_t>(a.index), targets, distances))
        return {distances[0], distances[1]};
    SearchRow(static_cast<std::size_t>(a.index), targets);
    return {Settled(a, b).value_or(kFar), Settled(a, c).value_or(kFar)};
}

CShortestPaths::Nearest CShortestPaths::NearestTarget(std::size_t source, const PlaceOf& place, double below)
{
    Nearest nearest;
    int nearestPlace = -1;
    Search(
        source, [&](double key) { return key >= below || (nearest.vertex != kNoVertex && key > nearest.distance); },
        [&](std::size_t v, double key) {
            if (!(key < below))
                return;
            const int at = place(v);
            if (at < 0)
                return;
            if (nearest.vertex == kNoVertex || key < nearest.distance
                || (key == nearest.distance && at < nearestPlace)) {
                nearest = {static_cast<std::uint32_t>(v), key};
                nearestPlace = at;
            }
        });
    return nearest;
}

CShortestPaths::NearestToAny CShortestPaths::NearestTargetOfAny(
    std::span<const std::uint32_t> sources, const PlaceOf& place)
{
    // A path's length is summed from its own source, so the least over all sources at once is the least of each
    // source's own, exactly.
    NearestToAny nearest;
    std::vector<std::pair<int, std::uint32_t>>& found = m_nearestFound;
    found.clear();
    SearchFromAll(
        sources, [&](double key) { return !found.empty() && key > nearest.distance; },
        [&](std::size_t v, double key) {
            const int at = place(v);
            if (at < 0 || (!found.empty() && key > nearest.distance))
                return;
            if (found.empty() || key < nearest.distance) {
                found.clear();
                nearest.distance = key;
            }
            found.emplace_back(at, static_cast<std::uint32_t>(v));
        });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, vertex] : found)
        nearest.targets.push_back(vertex);
    return nearest;
}

void CShortestPaths::WithinReachOfLastSearch(std::size_t source, double reach,
    const std::function<bool(std::size_t)>& isWanted, std::vector<std::uint32_t>& wanted)
{
    const int stamp = ++m_fenced.fenceStamp;
    for (const auto& [v, key] : m_settledNow)
        m_fenced.entries[static_cast<std::size_t>(v)].fence = stamp;
    SearchInsideFence(
        source, [reach](double key) { return key > reach; },
        [&](std::size_t v, double) {
            if (isWanted(v))
                wanted.push_back(static_cast<std::uint32_t>(v));
        });
}

} // namespace corvantia
