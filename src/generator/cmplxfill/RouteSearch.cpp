#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RouteGraph.h"
#include "geometry/heap/FibHeap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// Weights the search adds: travel links are a little dearer in the tree; region edges of the main layer
/// much dearer, so that travel does not run over rows; diagonals dearer still.
constexpr double kTreePenalty = 0.01;
constexpr double kRegionPenalty = 10000.0;
constexpr double kDiagonalPenalty = 1000000.0;
constexpr double kLightestEdge = 0.01;
/// A matching edge stands for a shortest path and weighs far more than it.
constexpr double kMatchingScale = 1000.0;
constexpr double kMatchingOffset = 10.0;
/// Use marks of the edges and marks of the nodes, one range for each use.
constexpr int kTreeMark = 1;
constexpr int kMatchedMark = 5000;
constexpr int kFirstForestMark = 2001;
constexpr int kFirstBridgeMark = 10001;
constexpr int kFirstFlipMark = -20341;
constexpr int kFlipUseMark = -1001;
constexpr int kWalkedMark = 30000;
constexpr int kSewnMark = 80000;
/// Fleury's walk: a bridge is taken last; priorities start below all of them.
constexpr int kBridgePriority = -3;
constexpr int kLowestPriority = -100;
constexpr double kUnreached = FLT_MAX;

bool IsRegionEdge(const CRouteEdge& edge)
{
    return edge.kind == RouteEdgeKind::kRow || edge.kind == RouteEdgeKind::kDiagonal;
}

int RowsOf(const CRouteNode* node)
{
    return node->region ? node->region->RowCount() : 0;
}

/// The key of a node in the distance search.
class DistanceKey : public CFibHeapNode {
public:
    void Assign(const CFibHeapNode& other) override { key = static_cast<const DistanceKey&>(other).key; }
    bool IsEqual(const CFibHeapNode& other) const override { return key == static_cast<const DistanceKey&>(other).key; }
    bool IsLess(const CFibHeapNode& other) const override { return key < static_cast<const DistanceKey&>(other).key; }

    double key = kUnreached;
    int index = 0;
};

} // namespace

void CRouteGraph::ResetDistances()
{
    m_distances.assign(m_nodes.size(), {});
}

void CRouteGraph::ComputeDistancesFrom(const CRouteNode* source)
{
    const std::size_t n = m_nodes.size();
    std::vector<DistanceKey> keys(n);
    std::vector<char> done(n, 0);
    CFibHeap heap;
    for (std::size_t i = 0; i < n; ++i) {
        keys[i].index = static_cast<int>(i);
        keys[i].key = m_nodes[i].get() == source ? 0.0 : kUnreached;
        heap.Insert(&keys[i]);
    }
    std::vector<double>& row = m_distances[static_cast<std::size_t>(source->index)];
    row.assign(n, kUnreached);
    while (CFibHeapNode* top = heap.ExtractMin()) {
        const DistanceKey& taken = *static_cast<DistanceKey*>(top);
        const std::size_t i = static_cast<std::size_t>(taken.index);
        done[i] = 1;
        row[i] = taken.key;
        if (taken.key >= kUnreached)
            continue;
        for (const CRouteEdge* edge : m_nodes[i]->edges) {
            const std::size_t j = static_cast<std::size_t>(edge->Other(m_nodes[i].get())->index);
            if (done[j])
                continue;
            DistanceKey shorter;
            shorter.key = taken.key + edge->weight;
            if (keys[j].key > shorter.key)
                heap.DecreaseKey(&keys[j], shorter);
        }
    }
    heap.Clear();
}

double CRouteGraph::NodeDistance(const CRouteNode* from, const CRouteNode* to)
{
    if (m_distances.size() != m_nodes.size())
        ResetDistances();
    const std::size_t f = static_cast<std::size_t>(from->index);
    if (m_distances[f].empty())
        ComputeDistancesFrom(from);
    return m_distances[f][static_cast<std::size_t>(to->index)];
}

double CRouteGraph::ShortestPathEdges(CRouteNode* from, CRouteNode* to, std::vector<CRouteStep>& steps)
{
    const double total = NodeDistance(from, to);
    if (total >= kUnreached)
        return total;
    std::vector<CRouteStep> path;
    CRouteNode* at = to;
    for (std::size_t guard = 0; at != from && guard <= m_nodes.size(); ++guard) {
        CRouteEdge* best = nullptr;
        double bestSlack = 0.0;
        const double here = NodeDistance(from, at);
        for (CRouteEdge* edge : at->edges) {
            if (edge->kind == RouteEdgeKind::kMatching)
                continue;
            const CRouteNode* before = edge->Other(at);
            const double slack = NodeDistance(from, before) + edge->weight - here;
            if (!best || slack < bestSlack) {
                best = edge;
                bestSlack = slack;
            }
        }
        if (!best)
            break;
        CRouteNode* before = best->Other(at);
        path.push_back({best, false, best->a == before});
        at = before;
    }
    std::reverse(path.begin(), path.end());
    steps.insert(steps.end(), path.begin(), path.end());
    return total;
}

void CRouteGraph::RouteSinglePass(CRouteNode* start, CRouteNode* end)
{
    ResetDistances();
    m_route.clear();
    if (start && end)
        ShortestPathEdges(start, end, m_route);
}

void CRouteGraph::ChooseForcedEdges(CRouteNode* node, bool otherKinds)
{
    std::vector<CRouteNode*> stack{node};
    while (!stack.empty()) {
        CRouteNode* at = stack.back();
        stack.pop_back();
        for (CRouteEdge* edge : at->edges) {
            if (edge->chosen || IsRegionEdge(*edge) == otherKinds)
                continue;
            edge->chosen = true;
            edge->a->nodeMark = kTreeMark;
            edge->b->nodeMark = kTreeMark;
            stack.push_back(edge->Other(at));
        }
    }
}

void CRouteGraph::PairSideEdges(const SearchMode& mode)
{
    // The two sides of a region of an even number of rows: one of them is walked, and only one is sewn.
    std::vector<CFillRegion*> regions;
    for (const auto& node : m_nodes)
        if (node->region && std::find(regions.begin(), regions.end(), node->region) == regions.end())
            regions.push_back(node->region);
    for (CFillRegion* region : regions) {
        const int rows = region->RowCount();
        if (rows < 4 || rows % 2 != 0)
            continue;
        std::vector<CRouteEdge*> sides;
        for (const auto& edge : m_edges)
            if (edge->kind == RouteEdgeKind::kLink && edge->a->region == region && edge->b->region == region)
                sides.push_back(edge.get());
        if (sides.empty())
            continue;
        if (std::none_of(sides.begin(), sides.end(), [](const CRouteEdge* e) { return e->chosen; }))
            sides.back()->chosen = true;
        if (sides.size() != 2)
            continue;
        sides[0]->paired = sides[1];
        sides[1]->paired = sides[0];
        if (!mode.allEdges)
            continue;
        sides[0]->paired = sides[0];
        sides[0]->weight += kRegionPenalty;
        sides[1]->paired = nullptr;
        CRouteEdge* copy = AddEdge(sides[0]->a, sides[0]->b, sides[0]->kind, sides[0]->weight, true);
        copy->useMark = sides[0]->useMark;
        copy->reference = sides[0]->reference;
        copy->path = sides[0]->path;
        Attach(copy);
    }
}

void CRouteGraph::FlipDiagonals(CRouteNode* start, CRouteNode* end)
{
    int mark = kFirstFlipMark;
    const auto cornerOf = [](const CRouteNode* like, int side, int rowEnd) -> CRouteNode* {
        for (CRouteEdge* edge : like->edges)
            for (CRouteNode* node : {edge->a, edge->b})
                if (node->region == like->region && node->side == side && node->end == rowEnd)
                    return node;
        return nullptr;
    };
    for (const auto& owned : m_edges) {
        CRouteEdge* edge = owned.get();
        if (edge->kind != RouteEdgeKind::kDiagonal)
            continue;
        CRouteNode* firstLeft = edge->a;
        CRouteNode* lastRight = edge->b;
        CRouteNode* firstRight = cornerOf(firstLeft, RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
        CRouteNode* lastLeft = cornerOf(lastRight, RouteNodeSide::kLeft, RouteNodeEnd::kLastRow);
        if (!firstRight || !lastLeft || firstLeft->side != RouteNodeSide::kLeft)
            continue;
        const bool oddFL = IsOddNode(firstLeft, start, end);
        const bool oddFR = IsOddNode(firstRight, start, end);
        const bool oddLL = IsOddNode(lastLeft, start, end);
        const bool oddLR = IsOddNode(lastRight, start, end);
        if (!((oddLL && oddFR && (oddFL || oddLR)) || (oddFL && oddLR && (oddLL || oddFR))))
            continue;
        Detach(edge, firstLeft);
        Detach(edge, lastRight);
        edge->a = lastLeft;
        edge->b = firstRight;
        Attach(edge);
        if (!HasAlternativePath(lastRight, firstLeft, mark, nullptr, kFlipUseMark)) {
            Detach(edge, lastLeft);
            Detach(edge, firstRight);
            edge->a = firstLeft;
            edge->b = lastRight;
            Attach(edge);
        }
        ++mark;
    }
}

void CRouteGraph::ChooseTreeEdges(const SearchMode& mode, CRouteNode* start, CRouteNode* end, bool fromRegions)
{
    for (const auto& node : m_nodes)
        node->nodeMark = 0;
    if (mode.allEdges) {
        for (const auto& edge : m_edges)
            if (edge->kind != RouteEdgeKind::kSetAside)
                edge->chosen = true;
    } else if (start) {
        // A spanning tree of least weight grows from the start node; the rows it meets come with it.
        CRouteNode* newest = start;
        while (newest) {
            newest->nodeMark = kTreeMark;
            ChooseForcedEdges(newest, mode.treeMode);
            CRouteEdge* best = nullptr;
            double bestWeight = 0.0;
            for (const auto& edge : m_edges) {
                if ((edge->a->nodeMark == kTreeMark) == (edge->b->nodeMark == kTreeMark))
                    continue;
                const bool gap = edge->kind == RouteEdgeKind::kGapBelow || edge->kind == RouteEdgeKind::kGapAbove;
                const double weight = edge->weight + (gap ? kTreePenalty : 0.0);
                if (!best || weight < bestWeight) {
                    best = edge.get();
                    bestWeight = weight;
                }
            }
            newest = nullptr;
            if (best) {
                best->chosen = true;
                newest = best->a->nodeMark == kTreeMark ? best->b : best->a;
            }
        }
    }
    if (!fromRegions)
        PairSideEdges(mode);
    for (const auto& edge : m_edges) {
        if (IsRegionEdge(*edge)) {
            if (!mode.treeMode)
                edge->chosen = true;
            if (mode.mainLayer)
                edge->weight += kRegionPenalty;
            if (edge->kind == RouteEdgeKind::kDiagonal)
                edge->weight += kDiagonalPenalty;
        }
        edge->weight = std::max(edge->weight, kLightestEdge);
    }
    FlipDiagonals(start, end);
}

bool CRouteGraph::IsOddNode(const CRouteNode* node, const CRouteNode* start, const CRouteNode* end) const
{
    const auto chosen
        = std::count_if(node->edges.begin(), node->edges.end(), [](const CRouteEdge* e) { return e->chosen; });
    if (start != end && (node == start || node == end))
        return chosen % 2 == 0;
    return chosen % 2 != 0;
}

bool CRouteGraph::HasAlternativePath(
    CRouteNode* from, const CRouteNode* to, int mark, const CRouteEdge* excluded, int useMark)
{
    std::vector<CRouteNode*> stack{from};
    from->nodeMark = mark;
    while (!stack.empty()) {
        CRouteNode* at = stack.back();
        stack.pop_back();
        if (at == to)
            return true;
        for (CRouteEdge* edge : at->edges) {
            if (!edge->chosen || edge == excluded || edge->useMark == useMark)
                continue;
            CRouteNode* next = edge->Other(at);
            if (next->nodeMark == mark)
                continue;
            next->nodeMark = mark;
            stack.push_back(next);
        }
    }
    return false;
}

int CRouteGraph::CountPartnerTree(CRouteNode* node, int mark)
{
    int count = 0;
    std::vector<CRouteNode*> stack{node};
    node->nodeMark = mark;
    while (!stack.empty()) {
        CRouteNode* at = stack.back();
        stack.pop_back();
        ++count;
        for (CRouteNode* partner : at->partners)
            if (partner->nodeMark != mark) {
                partner->nodeMark = mark;
                stack.push_back(partner);
            }
    }
    return count;
}

bool CRouteGraph::MinimumMatching(const std::vector<CRouteNode*>& odd)
{
    if (odd.empty())
        return false;
    // Clusters grow by raising the potentials of their members until two touch; the touching pairs form a
    // forest whose odd parts are then paired off.
    std::vector<std::vector<CRouteNode*>> clusters;
    for (CRouteNode* node : odd)
        clusters.push_back({node});
    std::vector<double> potential(m_nodes.size(), 0.0);
    std::vector<std::pair<CRouteNode*, CRouteNode*>> pairs;
    for (;;) {
        double best = 0.0;
        std::size_t bestC1 = 0;
        std::size_t bestC2 = 0;
        CRouteNode* bestB = nullptr;
        CRouteNode* bestC = nullptr;
        for (std::size_t c1 = 0; c1 < clusters.size(); ++c1)
            for (std::size_t c2 = c1 + 1; c2 < clusters.size(); ++c2) {
                const int odd1 = static_cast<int>(clusters[c1].size() % 2);
                const int odd2 = static_cast<int>(clusters[c2].size() % 2);
                if (odd1 + odd2 == 0)
                    continue;
                for (CRouteNode* b : clusters[c1])
                    for (CRouteNode* c : clusters[c2]) {
                        const double value = (NodeDistance(b, c) - potential[static_cast<std::size_t>(b->index)]
                                                 - potential[static_cast<std::size_t>(c->index)])
                            / (odd1 + odd2);
                        if (!bestB || value < best) {
                            best = value;
                            bestC1 = c1;
                            bestC2 = c2;
                            bestB = b;
                            bestC = c;
                        }
                    }
            }
        if (!bestB)
            break;
        pairs.emplace_back(bestB, bestC);
        for (const std::vector<CRouteNode*>& cluster : clusters)
            if (cluster.size() % 2 != 0)
                for (CRouteNode* member : cluster)
                    potential[static_cast<std::size_t>(member->index)] += best;
        clusters[bestC1].insert(clusters[bestC1].end(), clusters[bestC2].begin(), clusters[bestC2].end());
        clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(bestC2));
    }
    for (CRouteNode* node : odd)
        node->partners.clear();
    for (auto& [b, c] : pairs) {
        b->partners.push_back(c);
        c->partners.push_back(b);
    }
    std::vector<std::pair<CRouteNode*, CRouteNode*>> kept;
    int mark = kFirstForestMark;
    for (auto& [b, c] : pairs) {
        c->nodeMark = mark;
        const int sideB = CountPartnerTree(b, mark);
        ++mark;
        b->nodeMark = mark;
        const int sideC = CountPartnerTree(c, mark);
        ++mark;
        if (sideB % 2 != 0 || sideC % 2 != 0)
            kept.emplace_back(b, c);
    }
    for (CRouteNode* node : odd)
        node->partners.clear();
    for (auto& [b, c] : kept) {
        b->partners.push_back(c);
        c->partners.push_back(b);
    }
    for (CRouteNode* t : odd)
        while (t->partners.size() > 1) {
            CRouteNode* a = t->partners[0];
            CRouteNode* b = t->partners[1];
            t->partners.erase(t->partners.begin(), t->partners.begin() + 2);
            std::erase(a->partners, t);
            std::erase(b->partners, t);
            a->partners.push_back(b);
            b->partners.push_back(a);
        }
    return true;
}

void CRouteGraph::MatchOddNodes(CRouteNode* start, CRouteNode* end)
{
    std::vector<CRouteNode*> odd;
    for (const auto& node : m_nodes)
        if (IsOddNode(node.get(), start, end))
            odd.push_back(node.get());
    if (!MinimumMatching(odd))
        return;
    for (CRouteNode* n : odd) {
        if (n->partners.empty())
            continue;
        CRouteNode* p = n->partners.front();
        if (p->nodeMark == kMatchedMark || n->nodeMark == kMatchedMark)
            continue;
        n->nodeMark = kMatchedMark;
        p->nodeMark = kMatchedMark;
        const double distance = NodeDistance(n, p);
        if (distance >= kUnreached)
            continue;
        const double weight = distance * kMatchingScale + kMatchingOffset;
        const auto reuse = std::find_if(n->edges.begin(), n->edges.end(),
            [&](const CRouteEdge* e) { return !e->chosen && e->weight == weight && e->Other(n) == p; });
        if (reuse != n->edges.end()) {
            (*reuse)->chosen = true;
            continue;
        }
        Attach(AddEdge(n, p, RouteEdgeKind::kMatching, weight, true));
    }
}

void CRouteGraph::BuildEulerTour(int useMark, CRouteNode* node, const CRouteEdge* preferred)
{
    int bridgeMark = kFirstBridgeMark;
    for (std::size_t guard = 0; node && guard <= m_edges.size(); ++guard) {
        CRouteEdge* best = nullptr;
        int bestPriority = kLowestPriority;
        for (CRouteEdge* edge : node->edges) {
            if (!edge->chosen || edge->useMark == useMark)
                continue;
            int priority = 0;
            CRouteNode* other = edge->Other(node);
            if (!HasAlternativePath(node, other, bridgeMark++, edge, useMark) && other != node)
                priority = kBridgePriority;
            else if (edge->kind == RouteEdgeKind::kDiagonal)
                priority = RowsOf(edge->a) + 1;
            else if (edge->paired && edge->paired->useMark != useMark)
                priority = RowsOf(edge->a) + 1;
            else if (edge == preferred)
                priority = 2;
            else if (IsRegionEdge(*edge))
                priority = 1;
            else if (edge->kind == RouteEdgeKind::kMatching)
                priority = -1;
            if (priority > bestPriority) {
                bestPriority = priority;
                best = edge;
            }
        }
        if (!best)
            return;
        best->useMark = useMark;
        CRouteNode* next = best->Other(node);
        // The walk runs from the tour's start backwards: each step goes in front of the route.
        m_route.insert(m_route.begin(), CRouteStep{best, false, best->a == next});
        node = next;
    }
}

void CRouteGraph::MarkStitching(bool treeMode)
{
    if (treeMode)
        return;
    for (auto step = m_route.rbegin(); step != m_route.rend(); ++step) {
        CRouteEdge* edge = step->edge;
        const bool pairedSide = edge->paired && edge->paired->useMark != kSewnMark && edge->useMark != kSewnMark;
        const bool row = IsRegionEdge(*edge) && edge->useMark != kSewnMark;
        if (pairedSide || row) {
            step->stitch = true;
            edge->useMark = kSewnMark;
        }
    }
}

void CRouteGraph::ShortenTravel()
{
    std::vector<CRouteStep> shortened;
    for (std::size_t i = 0; i < m_route.size();) {
        std::size_t j = i;
        while (j < m_route.size() && !m_route[j].stitch)
            ++j;
        if (j - i >= 2 && j < m_route.size())
            ShortestPathEdges(m_route[i].From(), m_route[j - 1].To(), shortened);
        else
            shortened.insert(shortened.end(), m_route.begin() + static_cast<std::ptrdiff_t>(i),
                m_route.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < m_route.size())
            shortened.push_back(m_route[j]);
        i = j + 1;
    }
    m_route = std::move(shortened);
}

void CRouteGraph::BuildRouteFromTour(const SearchMode& mode, CRouteNode* start, CRouteNode* end)
{
    m_route.clear();
    const CRouteEdge* preferred = nullptr;
    if (end)
        for (const CRouteEdge* edge : end->edges)
            if (edge->kind == RouteEdgeKind::kRow)
                preferred = edge;
    BuildEulerTour(kWalkedMark, end ? end : start, preferred);
    // Forward flags from the start node on, and matching edges replaced by the edges of their shortest paths.
    std::vector<CRouteStep> walked;
    CRouteNode* at = start;
    for (CRouteStep step : m_route) {
        CRouteEdge* edge = step.edge;
        if (at != edge->a && at != edge->b)
            at = edge->a;
        CRouteNode* other = edge->Other(at);
        if (edge->kind == RouteEdgeKind::kMatching) {
            ShortestPathEdges(at, other, walked);
        } else {
            step.forward = at == edge->a;
            walked.push_back(step);
        }
        at = other;
    }
    m_route = std::move(walked);
    MarkStitching(mode.treeMode);
    if (!mode.allEdges && !mode.treeMode)
        ShortenTravel();
}

} // namespace corvantia
