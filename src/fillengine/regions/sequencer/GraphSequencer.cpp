#include "fillengine/regions/sequencer/GraphSequencer.h"

#include "fillengine/regions/graph/FillGraph.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace corvantia {

namespace {

// Working marks of one Sequence call.
constexpr int kFlooded = 400;
constexpr int kFirstComponentLabel = 10000;
constexpr int kPaired = 5000;
constexpr int kEulerPass = 30000;
constexpr int kTourPass = 30001;
/// Weight of a pairing edge per unit of shortest distance, and its base.
constexpr double kPairingPerUnit = 1000.0;
constexpr double kPairingBase = 10.0;
constexpr double kUnknown = std::numeric_limits<double>::max();

const CGSHeapNode& AsNode(const CFibHeapNode& node)
{
    return static_cast<const CGSHeapNode&>(node);
}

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

CGraphSequencer::~CGraphSequencer() = default;

bool CGraphSequencer::IsStitch(CEdge* edge, StitchEdgeKey& key)
{
    key = 0;
    return m_graph->IsStitchEdge(edge, key);
}

void CGraphSequencer::Sequence(CFillGraph* graph, const CPoint2D* startPoint, const CPoint2D* endPoint)
{
    m_graph = graph;
    sequence.clear();
    if (!graph || graph->Vertices().empty())
        return;
    if (computeEnds == 1) {
        CVertex* start = graph->Vertices().front().get();
        CVertex* end = start;
        graph->FindEndVertices(start, end, startPoint, endPoint);
        const std::list<SpliceConnect*> noSplices;
        graph->ConnectSplices(noSplices, graph->underlayType == 1 && graph->underlay);
        graph->AdjustEndVertices(start, end);
        graph->AddBridgeEdges();
        graph->CloseRegionRing();
        startVertex = start;
        endVertex = end;
    }
    if (!startVertex || !endVertex)
        throw std::invalid_argument("sequencer without end vertices");
    Reset();
    ConnectComponents(startVertex);
    PairOddVertices();
    BuildTour();
}

void CGraphSequencer::EmitSequence()
{
    if (m_graph)
        m_graph->StitchSequence(sequence);
}

void CGraphSequencer::Reset()
{
    int index = 0;
    for (const auto& v : m_graph->Vertices()) {
        v->index = index++;
        v->mark = 0;
        v->tag = 0;
        v->forestEdges.clear();
    }
    for (const auto& e : m_graph->Edges()) {
        e->passMark = 0;
        e->used = 0;
        e->passFlag = 0;
        e->rowDirection = 0;
        e->polyline.clear();
    }
    m_usedKeys.clear();
    m_distances.assign(m_graph->Vertices().size(), {});
    m_adjacency = {};
    m_settledBy.clear();
}

void CGraphSequencer::FloodComponent(CVertex* vertex, int mark)
{
    // Depth first, in the order a recursive flood would take.
    struct Frame {
        CVertex* vertex;
        std::size_t next;
    };
    std::vector<Frame> stack{{vertex, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.vertex->incidentEdges.size()) {
            stack.pop_back();
            continue;
        }
        CEdge* edge = frame.vertex->incidentEdges[frame.next++];
        if (edge->used)
            continue;
        StitchEdgeKey key = 0;
        if (!IsStitch(edge, key) || m_usedKeys.contains(key))
            continue;
        m_usedKeys.insert(key);
        edge->used = 1;
        edge->first->mark = mark;
        edge->second->mark = mark;
        stack.push_back({edge->Other(frame.vertex), 0});
    }
}

void CGraphSequencer::ConnectComponents(CVertex* start)
{
    CVertex* current = start;
    while (current) {
        current->mark = kFlooded;
        FloodComponent(current, kFlooded);
        CEdge* cheapest = nullptr;
        for (const auto& e : m_graph->Edges()) {
            if ((e->first->mark == kFlooded) == (e->second->mark == kFlooded))
                continue;
            if (!cheapest || e->weight < cheapest->weight)
                cheapest = e.get();
        }
        current = nullptr;
        if (cheapest) {
            cheapest->used = 1;
            current = cheapest->first->mark == kFlooded ? cheapest->second : cheapest->first;
        }
    }
}

bool CGraphSequencer::IsOddVertex(const CVertex* vertex) const
{
    const auto count = std::count_if(
        vertex->incidentEdges.begin(), vertex->incidentEdges.end(), [](const CEdge* e) { return e->used != 0; });
    const bool odd = count % 2 != 0;
    if (startVertex != endVertex && (vertex == startVertex || vertex == endVertex))
        return !odd;
    return odd;
}

double CGraphSequencer::ShortestDistance(CVertex* a, CVertex* b)
{
    const auto count = m_graph->Vertices().size();
    if (a->index < 0 || static_cast<std::size_t>(a->index) >= count || b->index < 0
        || static_cast<std::size_t>(b->index) >= count)
        throw std::out_of_range("vertex outside the distance table");
    auto& row = m_distances[static_cast<std::size_t>(a->index)];
    if (row.empty()) {
        row.assign(count, kUnknown);
        row[static_cast<std::size_t>(a->index)] = 0.0;
    }
    if (row[static_cast<std::size_t>(b->index)] == kUnknown)
        RunDijkstra(a);
    return row[static_cast<std::size_t>(b->index)];
}

void CGraphSequencer::IndexEdges()
{
    const auto& vertices = m_graph->Vertices();
    m_adjacency.start.assign(1, 0);
    m_adjacency.far.clear();
    m_adjacency.weight.clear();
    for (const auto& v : vertices) {
        for (const CEdge* e : v->incidentEdges) {
            m_adjacency.far.push_back(static_cast<std::size_t>(e->Other(v.get())->index));
            m_adjacency.weight.push_back(e->weight);
        }
        m_adjacency.start.push_back(m_adjacency.far.size());
    }
    m_adjacency.edgeCount = m_graph->Edges().size();
}

bool CGraphSequencer::EdgesIndexed() const
{
    if (m_adjacency.edgeCount != m_graph->Edges().size() || m_adjacency.start.size() != m_graph->Vertices().size() + 1)
        return false;
    std::size_t ends = 0;
    for (const auto& v : m_graph->Vertices())
        ends += v->incidentEdges.size();
    return ends == m_adjacency.far.size();
}

void CGraphSequencer::RunDijkstra(CVertex* source)
{
    const auto& vertices = m_graph->Vertices();
    if (!EdgesIndexed())
        IndexEdges();
    if (m_heapNodes.size() != vertices.size())
        m_heapNodes = std::vector<CGSHeapNode>(vertices.size());
    if (m_settledBy.size() != vertices.size())
        m_settledBy.assign(vertices.size(), 0);
    // A node enters the heap when its vertex is first reached, so that a run costs what the source's part of the
    // graph costs; every node left the previous run's heap detached. A vertex never reached keeps the far key, as
    // it would had it waited in the heap to the end: the distances do not depend on the order in which equal keys
    // leave the heap.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        CGSHeapNode& node = m_heapNodes[i];
        node.vertex = vertices[i].get();
        node.minusInfinity = false;
        node.key = CGSHeapNode::kFar;
    }
    const int run = ++m_runs;
    CFibHeap heap;
    const auto sourceIndex = static_cast<std::size_t>(source->index);
    m_heapNodes[sourceIndex].key = 0.0;
    heap.Insert(&m_heapNodes[sourceIndex]);
    auto& row = m_distances[sourceIndex];
    while (CFibHeapNode* extracted = heap.ExtractMin()) {
        const CGSHeapNode& node = AsNode(*extracted);
        const auto v = static_cast<std::size_t>(&node - m_heapNodes.data());
        m_settledBy[v] = run;
        row[v] = node.key;
        for (std::size_t k = m_adjacency.start[v]; k < m_adjacency.start[v + 1]; ++k) {
            const std::size_t far = m_adjacency.far[k];
            if (m_settledBy[far] == run)
                continue;
            CGSHeapNode& farNode = m_heapNodes[far];
            const double candidate = node.key + m_adjacency.weight[k];
            if (!(candidate < farNode.key))
                continue;
            if (farNode.key == CGSHeapNode::kFar) {
                farNode.key = candidate;
                heap.Insert(&farNode);
            } else {
                CGSHeapNode lower;
                lower.key = candidate;
                lower.vertex = farNode.vertex;
                heap.DecreaseKey(&farNode, lower);
            }
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (m_settledBy[i] != run)
            row[i] = CGSHeapNode::kFar;
}

void CGraphSequencer::PairOddVertices()
{
    std::vector<CVertex*> odd;
    for (const auto& v : m_graph->Vertices())
        if (IsOddVertex(v.get()))
            odd.push_back(v.get());
    std::vector<std::vector<CVertex*>> pairing(m_graph->Vertices().size());
    if (!MatchOddVertices(odd, pairing))
        return;
    for (CVertex* v : odd) {
        const auto& partners = pairing[static_cast<std::size_t>(v->index)];
        if (partners.empty())
            continue;
        CVertex* partner = partners.front();
        if (partner->mark == kPaired)
            continue;
        v->mark = kPaired;
        partner->mark = kPaired;
        CEdge* edge
            = m_graph->NewEdge(v, partner, kPairingEdge, kPairingPerUnit * ShortestDistance(v, partner) + kPairingBase);
        edge->used = 1;
    }
}

namespace {

/// Every vertex joined to the start over forest edges, breadth first; each gets the label.
std::vector<CVertex*> CollectForestTree(CVertex* start, int label)
{
    std::vector<CVertex*> tree{start};
    start->mark = label;
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (CForestEdge* e : tree[i]->forestEdges) {
            CVertex* other = e->Other(tree[i]);
            if (other->mark != label) {
                other->mark = label;
                tree.push_back(other);
            }
        }
    return tree;
}

/// Post-order walk over the doubled tree: every forest edge once, each vertex appended when it is left.
std::vector<CVertex*> WalkForest(CVertex* start, int walkMark)
{
    std::vector<CVertex*> order;
    std::vector<CVertex*> stack{start};
    while (!stack.empty()) {
        CVertex* top = stack.back();
        CForestEdge* next = nullptr;
        for (CForestEdge* e : top->forestEdges)
            if (e->visitMark != walkMark) {
                next = e;
                break;
            }
        if (next) {
            next->visitMark = walkMark;
            stack.push_back(next->Other(top));
        } else {
            order.push_back(top);
            stack.pop_back();
        }
    }
    return order;
}

} // namespace

bool CGraphSequencer::MatchOddVertices(const std::vector<CVertex*>& odd, std::vector<std::vector<CVertex*>>& pairing)
{
    if (odd.empty())
        return false;
    int nextLabel = kFirstComponentLabel;
    for (CVertex* v : odd)
        v->mark = nextLabel++;
    std::vector<CVertex*> remaining = odd;
    auto addForestEdge = [this](CVertex* a, CVertex* b) {
        CForestEdge* e = m_forest.emplace_back(std::make_unique<CForestEdge>(a, b)).get();
        a->forestEdges.push_back(e);
        b->forestEdges.push_back(e);
    };

    while (!remaining.empty()) {
        bool joined = false;
        for (std::size_t g = 0; g < remaining.size();) {
            std::size_t groupEnd = g;
            while (groupEnd < remaining.size() && remaining[groupEnd]->mark == remaining[g]->mark)
                ++groupEnd;
            CVertex* bestA = nullptr;
            CVertex* bestB = nullptr;
            double best = kUnknown;
            for (std::size_t i = g; i < groupEnd; ++i)
                for (CVertex* other : remaining) {
                    if (other->mark == remaining[i]->mark)
                        continue;
                    const double d = ShortestDistance(remaining[i], other);
                    if (d < best) {
                        best = d;
                        bestA = remaining[i];
                        bestB = other;
                    }
                }
            if (bestA) {
                bool exists = false;
                for (const CForestEdge* e : bestA->forestEdges)
                    if ((e->first == bestA && e->second == bestB) || (e->first == bestB && e->second == bestA))
                        exists = true;
                if (!exists)
                    addForestEdge(bestA, bestB);
                joined = true;
            }
            g = groupEnd;
        }
        if (!joined)
            break;
        const int threshold = nextLabel;
        std::vector<CVertex*> next;
        for (CVertex* v : remaining) {
            if (v->mark >= threshold)
                continue;
            const std::vector<CVertex*> tree = CollectForestTree(v, nextLabel++);
            if (tree.size() % 2 != 0)
                next.insert(next.end(), tree.begin(), tree.end());
        }
        remaining = std::move(next);
    }

    const std::size_t single = m_forest.size();
    for (std::size_t i = 0; i < single; ++i)
        addForestEdge(m_forest[i]->first, m_forest[i]->second);

    const int treeLabel = nextLabel++;
    int walkMark = 1;
    for (CVertex* v : odd) {
        if (v->mark == treeLabel)
            continue;
        CollectForestTree(v, treeLabel);
        std::vector<CVertex*> walk = WalkForest(v, walkMark++);
        if (!walk.empty())
            walk.pop_back();
        std::vector<CVertex*> order;
        for (CVertex* w : walk)
            if (std::find(order.begin(), order.end(), w) == order.end())
                order.push_back(w);
        if (order.size() % 2 != 0)
            order.pop_back();
        auto pairSum = [this](const std::vector<CVertex*>& o) {
            double sum = 0.0;
            for (std::size_t i = 0; i + 1 < o.size(); i += 2)
                sum += ShortestDistance(o[i], o[i + 1]);
            return sum;
        };
        if (order.size() >= 2) {
            const double plain = pairSum(order);
            std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
            if (pairSum(order) > plain)
                std::rotate(order.begin(), order.begin() + 1, order.end());
        }
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            pairing[static_cast<std::size_t>(order[i]->index)].push_back(order[i + 1]);
            pairing[static_cast<std::size_t>(order[i + 1]->index)].push_back(order[i]);
        }
    }

    for (CVertex* v : odd)
        v->forestEdges.clear();
    m_forest.clear();
    return true;
}

void CGraphSequencer::WalkEulerian(CVertex* start, int passMark, std::vector<std::pair<CVertex*, CEdge*>>& walk)
{
    struct Frame {
        CVertex* vertex;
        CEdge* last;
    };
    std::vector<Frame> stack{{start, nullptr}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        CEdge* chosen = nullptr;
        int priority = 0;
        for (CEdge* e : frame.vertex->incidentEdges) {
            if (!e->used || e->passMark == passMark)
                continue;
            const int p = m_graph->GetEdgePriority(frame.vertex, e);
            if (!chosen || p > priority) {
                chosen = e;
                priority = p;
            }
        }
        if (!chosen) {
            walk.emplace_back(frame.vertex, frame.last);
            stack.pop_back();
            continue;
        }
        chosen->passMark = passMark;
        frame.last = chosen;
        CVertex* next = chosen->Other(frame.vertex);
        stack.push_back({next, nullptr});
    }
}

double CGraphSequencer::ShortestPath(CVertex* source, CVertex* target, std::list<CEdge*>& path)
{
    if (source == target)
        return 0.0;
    const double total = ShortestDistance(source, target);
    if (total >= CGSHeapNode::kFar)
        return total; // unreachable: no path to lay
    CVertex* v = target;
    std::size_t steps = 0;
    const std::size_t limit = m_graph->Vertices().size();
    while (v != source && steps++ <= limit) {
        CEdge* best = nullptr;
        double bestValue = kUnknown;
        for (CEdge* e : v->incidentEdges) {
            CVertex* far = e->Other(v);
            const double value = ShortestDistance(source, far) + e->weight - ShortestDistance(source, v);
            if (!best || value < bestValue) {
                best = e;
                bestValue = value;
            }
        }
        if (!best)
            break;
        path.push_front(best);
        v = best->Other(v);
    }
    return total;
}

void CGraphSequencer::InsertTravel(std::list<StitchEdgeStruct>::iterator before, CVertex* from, CVertex* to)
{
    std::list<CEdge*> path;
    ShortestPath(from, to, path);
    CVertex* current = from;
    for (CEdge* e : path) {
        StitchEdgeStruct record;
        record.edge = e;
        record.forward = e->first == current ? 1 : 0;
        sequence.insert(before, record);
        current = e->Other(current);
    }
}

void CGraphSequencer::MarkSewnEdges(bool removeUnsewn)
{
    std::unordered_set<StitchEdgeKey> seen;
    for (auto it = sequence.end(); it != sequence.begin();) {
        --it;
        if (!it->edge)
            continue;
        StitchEdgeKey key = 0;
        const bool stitch = IsStitch(it->edge, key);
        it->sew = stitch && (key == 0 || seen.insert(key).second) ? 1 : 0;
        if (removeUnsewn && !it->sew) {
            const bool wasLast = std::next(it) == sequence.end();
            it = sequence.erase(it);
            if (wasLast) {
                StitchEdgeStruct marker;
                marker.vertex = endVertex;
                sequence.push_back(marker);
                it = std::prev(sequence.end());
            }
        }
    }
}

void CGraphSequencer::BuildTour()
{
    std::vector<std::pair<CVertex*, CEdge*>> walk;
    WalkEulerian(endVertex, kEulerPass, walk);

    for (std::size_t i = walk.size(); i-- > 1;) {
        CVertex* former = walk[i].first;
        CVertex* latter = walk[i - 1].first;
        CEdge* chosen = nullptr;
        int priority = 0;
        for (CEdge* e : former->incidentEdges) {
            if (!e->used || e->passMark == kTourPass || !e->Joins(former, latter))
                continue;
            const int p = m_graph->GetEdgePriority(latter, e);
            if (!chosen || p > priority) {
                chosen = e;
                priority = p;
            }
        }
        if (!chosen)
            continue;
        chosen->passMark = kTourPass;
        StitchEdgeStruct record;
        record.edge = chosen;
        record.vertex = latter;
        sequence.push_front(record);
    }

    // Orient the walk and replace pairing edges by the travel they stand for.
    CVertex* current = startVertex;
    for (auto it = sequence.begin(); it != sequence.end();) {
        CEdge* e = it->edge;
        it->forward = e->first == current ? 1 : 0;
        CVertex* from = current;
        current = e->Other(current);
        if (e->kind == kPairingEdge) {
            InsertTravel(it, from, current);
            it = sequence.erase(it);
        } else {
            ++it;
        }
    }

    MarkSewnEdges(true);

    current = startVertex;
    auto entryOf
        = [](const StitchEdgeStruct& r) { return r.edge ? (r.forward ? r.edge->first : r.edge->second) : r.vertex; };
    auto exitOf = [](const StitchEdgeStruct& r) -> CVertex* {
        return r.edge ? (r.forward ? r.edge->second : r.edge->first) : nullptr;
    };
    for (auto it = sequence.begin(); it != sequence.end();) {
        CVertex* entry = entryOf(*it);
        CVertex* exit = exitOf(*it);
        if (entry != current) {
            const auto next = std::next(it);
            if (exit && next != sequence.end()) {
                CVertex* nextEntry = entryOf(*next);
                const double keep = ShortestDistance(current, entry) + ShortestDistance(exit, nextEntry);
                const double reverse = ShortestDistance(current, exit) + ShortestDistance(entry, nextEntry);
                if (keep > reverse) {
                    it->forward = it->forward ? 0 : 1;
                    std::swap(entry, exit);
                }
            }
            InsertTravel(it, current, entry);
        }
        if (!it->edge) {
            current = it->vertex;
            it = sequence.erase(it);
            continue;
        }
        current = exit;
        ++it;
    }

    MarkSewnEdges(false);
}

} // namespace corvantia
