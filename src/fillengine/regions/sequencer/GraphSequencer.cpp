#include "fillengine/regions/sequencer/GraphSequencer.h"

#include "fillengine/regions/graph/FillGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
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
/// How much farther than the nearest distance a vertex may seem when measured from the target's side: the
/// rounding of a sum of n weights moves it by at most about n * 2^-53 of itself.
constexpr double kReverseSumMargin = 1e-6;
/// Tag of an odd vertex already placed in its tree's pairing order.
constexpr int kPlacedInOrder = 1000;

/// Keeps the graph's rows indexed while a route is laid over it.
class RowIndexScope {
public:
    explicit RowIndexScope(CFillGraph& graph) : m_graph(graph) { m_graph.IndexRows(); }
    ~RowIndexScope() { m_graph.DropRowIndex(); }
    RowIndexScope(const RowIndexScope&) = delete;
    RowIndexScope& operator=(const RowIndexScope&) = delete;

private:
    CFillGraph& m_graph;
};

} // namespace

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
    const RowIndexScope rows(*graph);
    Reset();
    ConnectComponents(startVertex);
    PairOddVertices();
    BuildTour();
    ReleaseTables();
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
    }
    for (const auto& e : m_graph->Edges()) {
        e->passMark = 0;
        e->used = 0;
        e->passFlag = 0;
        e->rowDirection = 0;
    }
    m_usedKeys.Clear();
    m_paths.Reset(*m_graph);
    const std::size_t count = m_graph->Vertices().size();
    m_placeInRemaining.assign(count, -1);
    m_label.assign(count, 0);
    m_placed.assign(count, 0);
    m_forest.Reset(count);
}

void CGraphSequencer::ReleaseTables()
{
    // The stitches are made from the route while the fill holds the most memory; the searches' tables, which
    // grow with the graph, are no part of it.
    m_paths.Release();
    m_placeInRemaining = std::vector<int>();
    m_label = std::vector<int>();
    m_placed = std::vector<char>();
    m_forest = CPairingForest();
    m_usedKeys = FlatKeySet<StitchEdgeKey>();
    m_sewnKeys = FlatKeySet<StitchEdgeKey>();
    m_candidates = std::vector<std::uint32_t>();
    m_tree = std::vector<std::uint32_t>();
    m_walk = std::vector<std::uint32_t>();
    m_walkStack = std::vector<std::uint32_t>();
    m_travelPath = std::vector<CEdge*>();
}

CVertex* CGraphSequencer::VertexAt(std::uint32_t index) const
{
    return m_graph->Vertices()[index].get();
}

void CGraphSequencer::FloodComponent(CVertex* vertex, int mark, std::vector<CVertex*>& marked)
{
    // Depth first, in the order a recursive flood would take.
    struct Frame {
        CVertex* vertex;
        std::size_t next;
    };
    const auto give = [mark, &marked](CVertex* v) {
        if (v->mark != mark) {
            v->mark = mark;
            marked.push_back(v);
        }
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
        if (!IsStitch(edge, key) || !m_usedKeys.Insert(key))
            continue;
        edge->used = 1;
        give(edge->first);
        give(edge->second);
        stack.push_back({edge->Other(frame.vertex), 0});
    }
}

void CGraphSequencer::ConnectComponents(CVertex* start)
{
    // The edges leaving the flooded part wait in a queue by weight and then by their place in the graph's edge
    // list, so the cheapest of them, the first of equally cheap ones, is found without going over every edge for
    // each piece joined. An edge stays queued until both its ends are flooded.
    // The ends and weights of the edges, and the edges at each vertex in the graph's order, lie in flat tables:
    // those of vertex v run from edgesFrom[v] to edgesFrom[v + 1].
    const auto& edges = m_graph->Edges();
    struct EdgeEnds {
        std::uint32_t first;
        std::uint32_t second;
        double weight;
    };
    std::vector<EdgeEnds> ends(edges.size());
    const std::size_t vertexCount = m_graph->Vertices().size();
    std::vector<std::uint32_t> edgesFrom(vertexCount + 1, 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const CEdge& e = *edges[i];
        if (std::isnan(e.weight)) {
            ConnectComponentsByScanning(start);
            return;
        }
        ends[i] = {static_cast<std::uint32_t>(e.first->index), static_cast<std::uint32_t>(e.second->index), e.weight};
        ++edgesFrom[ends[i].first + 1];
        ++edgesFrom[ends[i].second + 1];
    }
    for (std::size_t v = 0; v < vertexCount; ++v)
        edgesFrom[v + 1] += edgesFrom[v];
    std::vector<std::uint32_t> edgesAt(edgesFrom.back());
    std::vector<std::uint32_t> filled(edgesFrom.begin(), edgesFrom.end() - 1);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        edgesAt[filled[ends[i].first]++] = static_cast<std::uint32_t>(i);
        edgesAt[filled[ends[i].second]++] = static_cast<std::uint32_t>(i);
    }
    using Leaving = std::pair<double, std::uint32_t>;
    std::priority_queue<Leaving, std::vector<Leaving>, std::greater<>> leaving;
    std::vector<char> flooded(vertexCount, 0); ///< by vertex index, whether the vertex has the flooded mark
    std::vector<CVertex*> marked;
    CVertex* current = start;
    while (current) {
        marked.clear();
        if (current->mark != kFlooded) {
            current->mark = kFlooded;
            marked.push_back(current);
        }
        FloodComponent(current, kFlooded, marked);
        for (const CVertex* v : marked)
            flooded[static_cast<std::size_t>(v->index)] = 1;
        // An edge whose far end is flooded already can never leave the flooded part again.
        for (const CVertex* v : marked) {
            const auto at = static_cast<std::size_t>(v->index);
            for (std::size_t k = edgesFrom[at]; k < edgesFrom[at + 1]; ++k) {
                const EdgeEnds& e = ends[edgesAt[k]];
                if (!flooded[e.first] || !flooded[e.second])
                    leaving.emplace(e.weight, edgesAt[k]);
            }
        }
        current = nullptr;
        while (!leaving.empty()) {
            const std::uint32_t i = leaving.top().second;
            leaving.pop();
            if (flooded[ends[i].first] == flooded[ends[i].second])
                continue;
            edges[i]->used = 1;
            current = VertexAt(flooded[ends[i].first] ? ends[i].second : ends[i].first);
            break;
        }
    }
}

void CGraphSequencer::ConnectComponentsByScanning(CVertex* start)
{
    std::vector<CVertex*> marked;
    CVertex* current = start;
    while (current) {
        current->mark = kFlooded;
        FloodComponent(current, kFlooded, marked);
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

void CGraphSequencer::CheckInTable(const CVertex* vertex) const
{
    if (vertex->index < 0 || static_cast<std::size_t>(vertex->index) >= m_graph->Vertices().size())
        throw std::out_of_range("vertex outside the distance table");
}

double CGraphSequencer::ShortestDistance(CVertex* a, CVertex* b)
{
    CheckInTable(a);
    CheckInTable(b);
    return m_paths.Distance(*a, *b);
}

std::pair<double, double> CGraphSequencer::ShortestDistances(CVertex* a, CVertex* b, CVertex* c)
{
    CheckInTable(a);
    CheckInTable(b);
    CheckInTable(c);
    return m_paths.Distances(*a, *b, *c);
}

void CGraphSequencer::PairOddVertices()
{
    std::vector<CVertex*> odd;
    for (const auto& v : m_graph->Vertices())
        if (IsOddVertex(v.get()))
            odd.push_back(v.get());
    std::vector<CVertex*> partners(m_graph->Vertices().size(), nullptr);
    if (!MatchOddVertices(odd, partners))
        return;
    for (CVertex* v : odd) {
        CVertex* partner = partners[static_cast<std::size_t>(v->index)];
        if (!partner || partner->mark == kPaired)
            continue;
        v->mark = kPaired;
        partner->mark = kPaired;
        CEdge* edge
            = m_graph->NewEdge(v, partner, kPairingEdge, kPairingPerUnit * ShortestDistance(v, partner) + kPairingBase);
        edge->used = 1;
    }
}

void CGraphSequencer::CollectForestTree(std::uint32_t start, int label, std::vector<std::uint32_t>& tree)
{
    tree.assign(1, start);
    m_label[start] = label;
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (std::uint32_t h = m_forest.FirstHalf(tree[i]); h != CPairingForest::kNone; h = m_forest.NextHalf(h)) {
            const std::uint32_t other = m_forest.FarEnd(h);
            if (m_label[other] != label) {
                m_label[other] = label;
                tree.push_back(other);
            }
        }
}

void CGraphSequencer::WalkForest(std::uint32_t start, int walkMark, std::vector<std::uint32_t>& order)
{
    order.clear();
    std::vector<std::uint32_t>& stack = m_walkStack;
    stack.assign(1, start);
    while (!stack.empty()) {
        const std::uint32_t top = stack.back();
        if (const std::uint32_t next = m_forest.TakeLink(top, walkMark); next != CPairingForest::kNone) {
            stack.push_back(next);
        } else {
            order.push_back(top);
            stack.pop_back();
        }
    }
}

CGraphSequencer::VertexPair CGraphSequencer::NearestPairOneByOne(
    Group group, const std::vector<std::uint32_t>& remaining, const PlaceOf& placeOfOther)
{
    const int label = m_label[group.front()];
    VertexPair bestPair{kNoVertex, kNoVertex};
    double best = kUnknown;
    for (const std::uint32_t v : group) {
        const CShortestPaths::Nearest nearest = m_paths.NearestTarget(v, placeOfOther, best);
        if (nearest.vertex != kNoVertex) {
            best = nearest.distance;
            bestPair = {v, nearest.vertex};
        } else if (best == kUnknown) {
            // No other tree can be reached from here: the first of them stands at the far distance.
            const auto other = std::find_if(
                remaining.begin(), remaining.end(), [this, label](std::uint32_t w) { return m_label[w] != label; });
            if (other != remaining.end()) {
                best = CShortestPaths::kFar;
                bestPair = {v, *other};
            }
        }
    }
    return bestPair;
}

CGraphSequencer::VertexPair CGraphSequencer::NearestPairOfGroup(
    Group group, const std::vector<std::uint32_t>& remaining, const PlaceOf& placeOfOther)
{
    if (group.size() == 1 || !m_paths.StopsEarly())
        return NearestPairOneByOne(group, remaining, placeOfOther);
    const CShortestPaths::NearestToAny nearest = m_paths.NearestTargetOfAny(group, placeOfOther);
    if (nearest.targets.empty())
        return NearestPairOneByOne(group, remaining, placeOfOther);
    // The pair is the group's earliest vertex at that distance from a target, with its earliest such target.
    // Only a vertex about that far from a target, measured from the target's side, can be one: a path's sum taken
    // from its other end differs from its own by far less than the margin. Its path runs over vertices no farther
    // from the group than the target, all of which the search from the group settled, so the search from the
    // target keeps to those.
    const int label = m_label[group.front()];
    const double reach = nearest.distance * (1.0 + kReverseSumMargin);
    std::vector<std::uint32_t>& candidates = m_candidates;
    candidates.clear();
    for (const std::uint32_t target : nearest.targets)
        m_paths.WithinReachOfLastSearch(
            target, reach, [this, label](std::size_t w) { return m_label[w] == label; }, candidates);
    // Every vertex of the group that lies at that distance from a target is a candidate: where only one vertex
    // is, it is that far from every target, and the earliest target is its partner.
    if (!candidates.empty()
        && std::all_of(candidates.begin(), candidates.end(), [&](std::uint32_t v) { return v == candidates[0]; }))
        return {candidates.front(), nearest.targets.front()};
    for (const std::uint32_t v : group) {
        if (std::find(candidates.begin(), candidates.end(), v) == candidates.end())
            continue;
        for (const std::uint32_t target : nearest.targets)
            if (ShortestDistance(VertexAt(v), VertexAt(target)) == nearest.distance)
                return {v, target};
    }
    return NearestPairOneByOne(group, remaining, placeOfOther);
}

bool CGraphSequencer::JoinNearestGroups(const std::vector<std::uint32_t>& remaining)
{
    // Each run of equally labelled vertices is one tree of the forest; it is joined to the nearest vertex of
    // another tree, the earlier of its own vertices and then of the others winning among equally near pairs.
    for (std::size_t i = 0; i < remaining.size(); ++i)
        m_placeInRemaining[remaining[i]] = static_cast<int>(i);
    bool joined = false;
    for (std::size_t g = 0; g < remaining.size();) {
        const int label = m_label[remaining[g]];
        std::size_t groupEnd = g;
        while (groupEnd < remaining.size() && m_label[remaining[groupEnd]] == label)
            ++groupEnd;
        // Most vertices are no odd vertex still to pair: their place says so without a look at their label.
        const PlaceOf placeOfOther = [this, label](std::size_t index) {
            const int place = m_placeInRemaining[index];
            return place >= 0 && m_label[index] != label ? place : -1;
        };
        const Group group(remaining.data() + g, groupEnd - g);
        const auto [a, b] = NearestPairOfGroup(group, remaining, placeOfOther);
        if (a != kNoVertex) {
            if (!m_forest.Joins(a, b))
                m_forest.Join(a, b);
            joined = true;
        }
        g = groupEnd;
    }
    for (const std::uint32_t v : remaining)
        m_placeInRemaining[v] = -1;
    return joined;
}

void CGraphSequencer::PairingOrder(std::uint32_t start, int walkMark, std::vector<std::uint32_t>& order)
{
    std::vector<std::uint32_t>& walk = m_walk;
    WalkForest(start, walkMark, walk);
    if (!walk.empty())
        walk.pop_back();
    order.clear();
    for (const std::uint32_t w : walk)
        if (!m_placed[w]) {
            m_placed[w] = 1;
            VertexAt(w)->tag = kPlacedInOrder;
            order.push_back(w);
        }
    if (order.size() % 2 != 0)
        order.pop_back();
    auto pairSum = [this](const std::vector<std::uint32_t>& o) {
        double sum = 0.0;
        for (std::size_t i = 0; i + 1 < o.size(); i += 2)
            sum += ShortestDistance(VertexAt(o[i]), VertexAt(o[i + 1]));
        return sum;
    };
    if (order.size() >= 2) {
        const double plain = pairSum(order);
        std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
        if (pairSum(order) > plain)
            std::rotate(order.begin(), order.begin() + 1, order.end());
    }
}

bool CGraphSequencer::MatchOddVertices(const std::vector<CVertex*>& odd, std::vector<CVertex*>& partner)
{
    if (odd.empty())
        return false;
    std::vector<std::uint32_t> oddIndices;
    oddIndices.reserve(odd.size());
    m_forest.Reserve(odd.size());
    int nextLabel = kFirstComponentLabel;
    for (const CVertex* v : odd) {
        const auto i = static_cast<std::uint32_t>(v->index);
        oddIndices.push_back(i);
        m_label[i] = nextLabel++;
    }
    std::vector<std::uint32_t> remaining = oddIndices;
    std::vector<std::uint32_t>& tree = m_tree;
    std::vector<std::uint32_t> next;
    while (!remaining.empty()) {
        if (!JoinNearestGroups(remaining))
            break;
        const int threshold = nextLabel;
        next.clear();
        for (const std::uint32_t v : remaining) {
            if (m_label[v] >= threshold)
                continue;
            CollectForestTree(v, nextLabel++, tree);
            if (tree.size() % 2 != 0)
                next.insert(next.end(), tree.begin(), tree.end());
        }
        remaining.swap(next);
    }

    m_forest.Double();

    const int treeLabel = nextLabel++;
    int walkMark = 1;
    std::vector<std::uint32_t> order;
    for (const std::uint32_t v : oddIndices) {
        if (m_label[v] == treeLabel)
            continue;
        CollectForestTree(v, treeLabel, tree);
        PairingOrder(v, walkMark++, order);
        // A vertex placed twice keeps its first partner.
        const auto pair = [this, &partner](std::uint32_t a, std::uint32_t b) {
            CVertex*& first = partner[a];
            if (!first)
                first = VertexAt(b);
        };
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            pair(order[i], order[i + 1]);
            pair(order[i + 1], order[i]);
        }
    }

    for (const std::uint32_t v : oddIndices)
        VertexAt(v)->mark = m_label[v];
    m_forest.Clear(oddIndices);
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

double CGraphSequencer::ShortestPath(CVertex* source, CVertex* target, std::vector<CEdge*>& backwards)
{
    backwards.clear();
    if (source == target)
        return 0.0;
    const double total = ShortestDistance(source, target);
    if (total >= CGSHeapNode::kFar)
        return total; // unreachable: no path to lay
    // Every vertex as near to the source as the target is settled, and the way back runs over those alone: the
    // edge to the vertex a step nearer sums to the distance exactly, and one to a farther vertex never does.
    if (m_paths.WayBack(*source, *target, backwards))
        return total;
    CVertex* v = target;
    std::size_t steps = 0;
    const std::size_t limit = m_graph->Vertices().size();
    while (v != source && steps++ <= limit) {
        const double here = *m_paths.Settled(*source, *v);
        CEdge* best = nullptr;
        double bestValue = kUnknown;
        for (CEdge* e : v->incidentEdges) {
            const std::optional<double> far = m_paths.Settled(*source, *e->Other(v));
            if (!far)
                continue;
            const double value = *far + e->weight - here;
            if (!best || value < bestValue) {
                best = e;
                bestValue = value;
            }
        }
        if (!best)
            break;
        backwards.push_back(best);
        v = best->Other(v);
    }
    return total;
}

void CGraphSequencer::AddTravel(std::size_t before, CVertex* from, CVertex* to)
{
    std::vector<CEdge*>& backwards = m_travelPath;
    ShortestPath(from, to, backwards);
    m_travelEdges.insert(m_travelEdges.end(), backwards.rbegin(), backwards.rend());
    m_laidTravel.push_back({before, from, m_travelEdges.size()});
}

void CGraphSequencer::InsertLaidTravel(std::size_t dropped)
{
    StitchRoute laid;
    laid.reserve(sequence.size() + m_travelEdges.size() - dropped);
    auto travel = m_laidTravel.begin();
    std::size_t next = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        for (; travel != m_laidTravel.end() && travel->before == i; ++travel) {
            CVertex* current = travel->from;
            for (; next < travel->end; ++next) {
                CEdge* e = m_travelEdges[next];
                StitchEdgeStruct record;
                record.edge = e;
                record.forward = e->first == current ? 1 : 0;
                laid.push_back(record);
                current = e->Other(current);
            }
        }
        if (sequence[i].edge)
            laid.push_back(sequence[i]);
    }
    sequence = std::move(laid);
    m_laidTravel = std::vector<LaidTravel>();
    m_travelEdges = std::vector<CEdge*>();
}

void CGraphSequencer::MarkSewnEdges(bool removeUnsewn)
{
    FlatKeySet<StitchEdgeKey>& seen = m_sewnKeys;
    seen.Clear();
    for (auto it = sequence.rbegin(); it != sequence.rend(); ++it) {
        if (!it->edge)
            continue;
        StitchEdgeKey key = 0;
        const bool stitch = IsStitch(it->edge, key);
        it->sew = stitch && (key == 0 || seen.Insert(key)) ? 1 : 0;
    }
    if (!removeUnsewn)
        return;
    // Where the last step goes, the route still ends at the end vertex: a marker names it.
    const auto unsewn = [](const StitchEdgeStruct& r) { return r.edge && !r.sew; };
    const bool lastDropped = !sequence.empty() && unsewn(sequence.back());
    std::erase_if(sequence, unsewn);
    if (lastDropped) {
        StitchEdgeStruct marker;
        marker.vertex = endVertex;
        sequence.push_back(marker);
    }
}

void CGraphSequencer::LayWalk()
{
    std::vector<std::pair<CVertex*, CEdge*>> walk;
    WalkEulerian(endVertex, kEulerPass, walk);

    // The walk runs from the end vertex back to the start; its edges are chosen in that order.
    sequence.clear();
    sequence.reserve(walk.size());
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
        sequence.push_back(record);
    }
    std::reverse(sequence.begin(), sequence.end());
}

void CGraphSequencer::ReplacePairingEdges()
{
    CVertex* current = startVertex;
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        StitchEdgeStruct& step = sequence[i];
        CEdge* e = step.edge;
        step.forward = e->first == current ? 1 : 0;
        CVertex* from = current;
        current = e->Other(current);
        if (e->kind == kPairingEdge) {
            AddTravel(i, from, current);
            step.edge = nullptr;
            ++dropped;
        }
    }
    InsertLaidTravel(dropped);
}

void CGraphSequencer::JoinSteps()
{
    const auto entryOf
        = [](const StitchEdgeStruct& r) { return r.edge ? (r.forward ? r.edge->first : r.edge->second) : r.vertex; };
    const auto exitOf = [](const StitchEdgeStruct& r) -> CVertex* {
        return r.edge ? (r.forward ? r.edge->second : r.edge->first) : nullptr;
    };
    CVertex* current = startVertex;
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        StitchEdgeStruct& step = sequence[i];
        CVertex* entry = entryOf(step);
        CVertex* exit = exitOf(step);
        if (entry != current) {
            if (exit && i + 1 < sequence.size()) {
                CVertex* nextEntry = entryOf(sequence[i + 1]);
                // The ways from the current vertex are searched for last and together, so that the travel laid
                // next finds its way already searched.
                const double exitOnward = ShortestDistance(exit, nextEntry);
                const double entryOnward = ShortestDistance(entry, nextEntry);
                const auto [toEntry, toExit] = ShortestDistances(current, entry, exit);
                const double keep = toEntry + exitOnward;
                const double reverse = toExit + entryOnward;
                if (keep > reverse) {
                    step.forward = step.forward ? 0 : 1;
                    std::swap(entry, exit);
                }
            }
            AddTravel(i, current, entry);
        }
        if (!step.edge) {
            current = step.vertex;
            ++dropped;
            continue;
        }
        current = exit;
    }
    // The searches are done: their tables are given back before the route is written out in full.
    ReleaseTables();
    InsertLaidTravel(dropped);
}

void CGraphSequencer::BuildTour()
{
    LayWalk();
    ReplacePairingEdges();
    MarkSewnEdges(true);
    JoinSteps();
    MarkSewnEdges(false);
}

} // namespace corvantia
