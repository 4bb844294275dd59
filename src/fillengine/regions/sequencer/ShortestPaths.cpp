#include "fillengine/regions/sequencer/ShortestPaths.h"

#include "fillengine/regions/graph/FillGraph.h"

#include <algorithm>

namespace corvantia {

namespace {

const CGSHeapNode& AsNode(const CFibHeapNode& node)
{
    return static_cast<const CGSHeapNode&>(node);
}

/// How many distances the rows may keep, by graph vertex.
constexpr std::size_t kKeptDistancesPerVertex = 16;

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
    m_nodes = std::vector<CGSHeapNode>(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        m_nodes[i].vertex = vertices[i].get();
        m_nodes[i].key = kFar;
    }
    m_reached.assign(vertices.size(), 0);
    m_settled.assign(vertices.size(), 0);
    m_run = 0;
    m_rows.assign(vertices.size(), {});
    m_keptDistances = 0;
    IndexEdges();
    m_stopEarly = StopsEarlyExactly();
}

void CShortestPaths::IndexEdges()
{
    m_adjacency.start.assign(1, 0);
    m_adjacency.far.clear();
    m_adjacency.weight.clear();
    m_adjacency.added.assign(m_graph->Vertices().size(), {});
    for (const auto& v : m_graph->Vertices()) {
        for (const CEdge* e : v->incidentEdges) {
            m_adjacency.far.push_back(static_cast<std::size_t>(e->Other(v.get())->index));
            m_adjacency.weight.push_back(e->weight);
        }
        m_adjacency.start.push_back(m_adjacency.far.size());
    }
    m_adjacency.edgeCount = m_graph->Edges().size();
}

bool CShortestPaths::EdgesIndexed() const
{
    if (m_adjacency.edgeCount != m_graph->Edges().size())
        return false;
    std::size_t ends = 0;
    for (const auto& v : m_graph->Vertices())
        ends += v->incidentEdges.size();
    return ends == m_adjacency.far.size();
}

void CShortestPaths::IndexAddedEdges()
{
    const auto& edges = m_graph->Edges();
    for (std::size_t i = m_adjacency.edgeCount; i < edges.size(); ++i) {
        const CEdge& e = *edges[i];
        const auto first = static_cast<std::size_t>(e.first->index);
        const auto second = static_cast<std::size_t>(e.second->index);
        m_adjacency.added[first].emplace_back(second, e.weight);
        m_adjacency.added[second].emplace_back(first, e.weight);
        if (!(e.weight >= 0.0))
            m_stopEarly = false;
    }
    m_adjacency.edgeCount = edges.size();
}

bool CShortestPaths::StopsEarlyExactly() const
{
    // Every listed end must be an end of its edge, and every edge listed at its far end too.
    std::vector<std::pair<const CEdge*, const CVertex*>> ends;
    for (const auto& v : m_graph->Vertices())
        for (const CEdge* e : v->incidentEdges) {
            if (!(e->weight >= 0.0) || (e->first != v.get() && e->second != v.get()))
                return false;
            ends.emplace_back(e, v.get());
        }
    const auto order = [](const auto& a, const auto& b) {
        return std::less<>()(a.first, b.first) || (a.first == b.first && std::less<>()(a.second, b.second));
    };
    std::sort(ends.begin(), ends.end(), order);
    for (const auto& [edge, vertex] : ends)
        if (!std::binary_search(ends.begin(), ends.end(), std::make_pair(edge, edge->Other(vertex)), order))
            return false;
    return true;
}

void CShortestPaths::Relax(std::size_t vertex, double key, int run)
{
    const auto reach = [this, key, run](std::size_t far, double weight) {
        if (m_settled[far] == run)
            return;
        CGSHeapNode& node = m_nodes[far];
        const bool reached = m_reached[far] == run;
        const double candidate = key + weight;
        if (!(candidate < (reached ? node.key : kFar)))
            return;
        if (!reached) {
            node.key = candidate;
            m_reached[far] = run;
            m_heap.Insert(&node);
        } else {
            CGSHeapNode lower;
            lower.key = candidate;
            lower.vertex = node.vertex;
            m_heap.DecreaseKey(&node, lower);
        }
    };
    for (std::size_t k = m_adjacency.start[vertex]; k < m_adjacency.start[vertex + 1]; ++k)
        reach(m_adjacency.far[k], m_adjacency.weight[k]);
    for (const auto& [far, weight] : m_adjacency.added[vertex])
        reach(far, weight);
}

template <class StopBefore, class OnSettled>
bool CShortestPaths::Run(int run, StopBefore stopBefore, OnSettled onSettled)
{
    while (const CFibHeapNode* top = m_heap.Min()) {
        const double key = AsNode(*top).key;
        if (m_stopEarly && !m_settledNow.empty() && key > m_settledNow.back().second && stopBefore(key))
            break;
        m_heap.ExtractMin();
        const auto v = static_cast<std::size_t>(AsNode(*top).vertex->index);
        m_settled[v] = run;
        m_settledNow.emplace_back(static_cast<int>(v), key);
        onSettled(v, key);
        Relax(v, key, run);
    }
    const bool whole = m_heap.IsEmpty();
    m_heap.Clear();
    return whole;
}

template <class StopBefore, class OnSettled>
bool CShortestPaths::Search(std::size_t source, StopBefore stopBefore, OnSettled onSettled)
{
    if (!m_stopEarly && !EdgesIndexed())
        IndexEdges();
    else
        IndexAddedEdges();
    const int run = ++m_run;
    m_settledNow.clear();
    CGSHeapNode& start = m_nodes[source];
    start.key = 0.0;
    m_reached[source] = run;
    m_heap.Insert(&start);
    const bool whole = Run(run, stopBefore, onSettled);
    KeepRow(source, whole);
    return whole;
}

template <class StopBefore, class OnSettled>
void CShortestPaths::SearchFromAll(const std::vector<CVertex*>& sources, StopBefore stopBefore, OnSettled onSettled)
{
    if (!m_stopEarly && !EdgesIndexed())
        IndexEdges();
    else
        IndexAddedEdges();
    const int run = ++m_run;
    m_settledNow.clear();
    for (const CVertex* source : sources) {
        const auto i = static_cast<std::size_t>(source->index);
        if (m_reached[i] == run)
            continue;
        m_nodes[i].key = 0.0;
        m_reached[i] = run;
        m_heap.Insert(&m_nodes[i]);
    }
    Run(run, stopBefore, onSettled);
}

void CShortestPaths::KeepRow(std::size_t source, bool whole)
{
    Row& row = m_rows[source];
    const double radius = m_settledNow.back().second;
    if (row.whole || (!whole && radius <= row.radius))
        return;
    // The rows kept take no more than a few times the graph: past that they are all forgotten, and a source asked
    // about again is searched again, with the same distances. Searches over the whole graph keep theirs, as
    // edges added since might give another answer there.
    if (m_stopEarly) {
        const std::size_t budget = kKeptDistancesPerVertex * std::max<std::size_t>(m_rows.size(), 1);
        if (m_keptDistances + m_settledNow.size() > budget) {
            for (Row& kept : m_rows)
                kept = {};
            m_keptDistances = 0;
        }
        m_keptDistances += m_settledNow.size() - row.byIndex.size();
    }
    row.byIndex.assign(m_settledNow.begin(), m_settledNow.end());
    std::sort(row.byIndex.begin(), row.byIndex.end(), ByIndex());
    row.byIndex.shrink_to_fit();
    row.radius = radius;
    row.whole = whole;
}

std::optional<double> CShortestPaths::Settled(const CVertex& a, const CVertex& b) const
{
    if (&a == &b)
        return 0.0;
    const Row& row = m_rows[static_cast<std::size_t>(a.index)];
    const auto found
        = std::lower_bound(row.byIndex.begin(), row.byIndex.end(), std::make_pair(b.index, 0.0), ByIndex());
    if (found != row.byIndex.end() && found->first == b.index)
        return found->second;
    if (row.whole)
        return kFar;
    return std::nullopt;
}

double CShortestPaths::Distance(const CVertex& a, const CVertex& b)
{
    if (const std::optional<double> known = Settled(a, b))
        return *known;
    // Searching farther settles at least twice what the last search did, so that a source asked about many
    // vertices in turn costs what its farthest one costs.
    const std::size_t atLeast = 2 * m_rows[static_cast<std::size_t>(a.index)].byIndex.size();
    const auto target = static_cast<std::size_t>(b.index);
    bool found = false;
    Search(
        static_cast<std::size_t>(a.index), [&](double) { return found && m_settledNow.size() >= atLeast; },
        [&](std::size_t v, double) { found = found || v == target; });
    return Settled(a, b).value_or(kFar);
}

CShortestPaths::Nearest CShortestPaths::NearestTarget(
    const CVertex& source, const std::function<int(const CVertex&)>& place, double below)
{
    Nearest nearest;
    int nearestPlace = -1;
    Search(
        static_cast<std::size_t>(source.index),
        [&](double key) { return key >= below || (nearest.vertex && key > nearest.distance); },
        [&](std::size_t v, double key) {
            if (!(key < below))
                return;
            CVertex* vertex = m_nodes[v].vertex;
            const int at = place(*vertex);
            if (at < 0)
                return;
            if (!nearest.vertex || key < nearest.distance || (key == nearest.distance && at < nearestPlace)) {
                nearest = {vertex, key};
                nearestPlace = at;
            }
        });
    return nearest;
}

CShortestPaths::NearestToAny CShortestPaths::NearestTargetOfAny(
    const std::vector<CVertex*>& sources, const std::function<int(const CVertex&)>& place)
{
    // A path's length is summed from its own source, so the least over all sources at once is the least of each
    // source's own, exactly.
    NearestToAny nearest;
    std::vector<std::pair<int, CVertex*>> found;
    SearchFromAll(
        sources, [&](double key) { return !found.empty() && key > nearest.distance; },
        [&](std::size_t v, double key) {
            CVertex* vertex = m_nodes[v].vertex;
            const int at = place(*vertex);
            if (at < 0 || (!found.empty() && key > nearest.distance))
                return;
            if (found.empty() || key < nearest.distance) {
                found.clear();
                nearest.distance = key;
            }
            found.emplace_back(at, vertex);
        });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, vertex] : found)
        nearest.targets.push_back(vertex);
    return nearest;
}

std::vector<CVertex*> CShortestPaths::WithinReach(
    const CVertex& source, double reach, const std::function<bool(const CVertex&)>& isWanted)
{
    std::vector<CVertex*> wanted;
    Search(
        static_cast<std::size_t>(source.index), [&](double key) { return key > reach; },
        [&](std::size_t v, double key) {
            if (key <= reach && isWanted(*m_nodes[v].vertex))
                wanted.push_back(m_nodes[v].vertex);
        });
    return wanted;
}

} // namespace corvantia
