/*
 * Plans how one colour's stitches can be covered by a single walk. PrepareColour reduces the graph
 * to what is still to be sewn, and ConnectColour then flags the colour's edges and links its
 * separate parts with connectors. PairOddVertices adds travel edges between vertices with an odd
 * number of flagged edges, so that an Euler walk over the flagged edges becomes possible.
 * MatchOddVertices and OrderGroup choose those pairs to keep the added distance low. The steps
 * share the flags, marks and stamps on vertices and edges, and arrays indexed by m_index, so
 * vertices must not be renumbered between them.
 */
#include "generator/cross/CrossGridGenerator.h"

#include <algorithm>
#include <cfloat>
#include <queue>
#include <utility>

namespace corvantia {

namespace {

/// Edges longer than this, in cells, are tried after the short ones when a colour's parts are spanned.
constexpr float kShortEdge = 0.5F;
constexpr float kShortEdgeTolerance = 0.00001F;
constexpr int kVisited = 1;
constexpr int kFirstPartStamp = 10000;
constexpr float kJumpWeight = 100000.0F;
/// A connector that can be sewn over other stitches costs this much less than a jump.
constexpr float kTravelDiscount = 70000.0F;
constexpr int kPaired = 5000;
constexpr float kTravelWeightFactor = 1000.0F;
constexpr float kTravelWeightBase = 10.0F;
constexpr int kFirstGroupLabel = 2000;
constexpr long long kMatchingPumpInterval = 200;
constexpr int kBridgeScore = -3;

} // namespace

// Drops the edges of lower colour numbers and the travel edges of the previous plan for good, so
// colours have to be planned in ascending order. Edges of higher colours stay, as ways that a
// connector may follow.
void CCrossGridGenerator::PrepareColour()
{
    const auto finished = [this](const CStitchGraphEdge* edge) {
        return edge->m_colour < m_colour || edge->m_kind == EdgeKind::kTravel;
    };
    for (const auto& vertex : m_vertices) {
        // The order of the erasures matters. The lists let go of finished edges while these still
        // exist, then vertices left without edges go, and last the edges themselves. An edge that
        // stays is in the lists of both its ends, so neither of them can be removed under it.
        std::erase_if(vertex->m_edges, finished);
        vertex->m_pairing.clear();
        vertex->m_mark = 0;
        vertex->m_stamp = 0;
    }
    std::erase_if(m_vertices, [](const std::unique_ptr<CStitchGraphVertex>& v) { return v->m_edges.empty(); });
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i]->m_index = static_cast<int>(i);

    for (const auto& edge : m_edges) {
        edge->m_flag = false;
        edge->m_used = 0;
    }
    std::erase_if(m_edges, [&finished](const std::unique_ptr<CStitchGraphEdge>& e) { return finished(e.get()); });
    // Rebuilding the lists puts incident edges in m_edges order, whatever order the merging of
    // vertices left them in.
    for (const auto& vertex : m_vertices)
        vertex->m_edges.clear();
    for (const auto& edge : m_edges) {
        edge->m_from->m_edges.push_back(edge.get());
        edge->m_to->m_edges.push_back(edge.get());
    }
    m_path.clear();
    m_pairingEdges.clear();
    // These arrays are indexed by m_index and so must be sized after the renumbering above.
    // Generation 0 means that no search has touched a vertex yet.
    m_searchMarks.assign(m_vertices.size(), 0);
    m_searchGeneration = 0;
    m_hasColour.assign(m_vertices.size(), 0);
    for (const auto& vertex : m_vertices)
        m_hasColour[vertex->m_index] = vertex->HasColour(m_colour) ? 1 : 0;
}

void CCrossGridGenerator::ClearPlanning()
{
    // The m_pairing lists of the vertices still point at the edges freed here, so PrepareColour
    // must empty them before they are read again.
    m_path.clear();
    m_pairingEdges.clear();
    m_searches.clear();
}

// Grows a spanning tree over the colour's edges from start, and when no edge leads on, lets
// ConnectNextPart open the next part. start must not be null. end changes only if there was more
// than one part, and is then the first vertex of the last part, where the final connector arrives.
void CCrossGridGenerator::ConnectColour(CStitchGraphVertex* start, CStitchGraphVertex*& end)
{
    // The short edges come first, in reverse list order, then the long ones in list order; among the edges
    // that lead from a reached point to a new one, the walk always takes the first in that order.
    int shortEdges = 0;
    // With short edges A and B and a long edge C, in that list order, A gets order 1, B gets 0 and
    // C gets 2. An edge of another colour counts with twice its length. The orders are distinct,
    // so the queue never has to compare pointers.
    for (const auto& edge : m_edges)
        if (!(edge->EffectiveWeight(m_colour) - kShortEdge > kShortEdgeTolerance))
            ++shortEdges;
    int shortSeen = 0;
    int longSeen = 0;
    for (const auto& edge : m_edges) {
        if (!(edge->EffectiveWeight(m_colour) - kShortEdge > kShortEdgeTolerance))
            edge->m_order = shortEdges - 1 - shortSeen++;
        else
            edge->m_order = shortEdges + longSeen++;
    }
    using Candidate = std::pair<int, CStitchGraphEdge*>;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> frontier;
    const auto reach = [&](CStitchGraphVertex* vertex) {
        vertex->m_mark = kVisited;
        for (CStitchGraphEdge* edge : vertex->m_edges)
            if (edge->m_colour == m_colour && edge->Other(vertex)->m_mark != kVisited)
                frontier.emplace(edge->m_order, edge);
    };

    m_partParent.resize(m_vertices.size());
    for (std::size_t i = 0; i < m_partParent.size(); ++i)
        m_partParent[i] = static_cast<int>(i);
    // Edges of all colours are joined here, not just those of the current one, because a connector
    // may run over stitches that belong to later colours.
    for (const auto& edge : m_edges)
        m_partParent[PartOf(edge->m_from->m_index)] = PartOf(edge->m_to->m_index);
    std::vector<CStitchGraphVertex*> visited{start};
    int parts = 1;
    int partStamp = kFirstPartStamp;
    long long steps = 0;
    CStitchGraphVertex* current = start;
    for (;;) {
        reach(current);
        PumpMessages(++steps);
        CStitchGraphVertex* reached = nullptr;
        while (!frontier.empty() && !reached) {
            CStitchGraphEdge* edge = frontier.top().second;
            frontier.pop();
            const bool fromVisited = edge->m_from->m_mark == kVisited;
            const bool toVisited = edge->m_to->m_mark == kVisited;
            // Both ends were reached by other edges after this one was queued, so taking it would
            // close a loop in the tree.
            if (fromVisited == toVisited)
                continue;
            edge->m_flag = true;
            edge->m_from->m_stamp = edge->m_to->m_stamp = partStamp;
            reached = fromVisited ? edge->m_to : edge->m_from;
            visited.push_back(reached);
        }
        if (reached) {
            current = reached;
            continue;
        }
        // The frontier is empty at this point. The connector starts at the first vertex of the
        // finished part, not at the one reached last.
        CStitchGraphVertex* next = ConnectNextPart(partStamp, visited);
        ++partStamp;
        if (!next)
            break;
        ++parts;
        visited.assign(1, next);
        current = next;
    }
    // The tree only found the parts. Here the edges that would have closed loops are flagged too,
    // since each stitch of the colour has to be sewn.
    for (const auto& edge : m_edges)
        if (edge->m_colour == m_colour)
            edge->m_flag = true;
    if (parts > 1 && !visited.empty())
        end = visited.front();
}

CStitchGraphVertex* CCrossGridGenerator::ConnectNextPart(int partStamp, const std::vector<CStitchGraphVertex*>& visited)
{
    // Every end of a walked edge carries a part stamp from the moment the edge was taken.
    (void)partStamp;
    if (visited.empty())
        return nullptr;
    // A first vertex without a stamp means that no edge was walked from it, so there is no part to
    // continue from and the planning of parts ends.
    CStitchGraphVertex* from = visited.front();
    if (from->m_stamp == 0 || !m_hasColour[from->m_index])
        return nullptr;
    CStitchGraphVertex* nearest = nullptr;
    double best = 0;
    // Looks for the closest vertex of the colour that no walked edge or connector has touched, in
    // a straight line. On equal distances the one earlier in m_vertices wins.
    for (const auto& vertex : m_vertices) {
        if (vertex->m_stamp != 0 || vertex.get() == from || !m_hasColour[vertex->m_index])
            continue;
        const double distance = vertex->Position().Distance(from->Position());
        if (!nearest || distance < best) {
            nearest = vertex.get();
            best = distance;
        }
    }
    if (!nearest)
        return nullptr;
    // Distances under one cell count as one. At distance 3 a jump weighs 100003 and a connector
    // that can be sewn weighs 30003, so the two kinds stay far apart at ordinary grid sizes.
    const float length = static_cast<float>(std::max(best, 1.0));
    auto connector = std::make_unique<CStitchGraphEdge>(from, nearest, length + kJumpWeight, EdgeKind::kJump, 0);
    // Has to be asked before the two parts are joined below; afterwards the answer would be yes
    // for any connector.
    if (Reachable(*from, *nearest)) {
        connector->m_kind = EdgeKind::kTravel;
        connector->m_weight -= kTravelDiscount;
    }
    connector->m_flag = true;
    // Stamped at once, so that the new vertex counts as reached in later searches, even before an
    // edge is walked from it.
    nearest->m_stamp = partStamp;
    m_partParent[PartOf(from->m_index)] = PartOf(nearest->m_index);
    // The incident lists are already filled, so the connector must be attached here for the parity
    // count to see it.
    AppendEdge(std::move(connector), true);
    return nearest;
}

// Union-find lookup with path compression: in the chain 1, 2, 3, 4 with root 4, a call for 1 makes
// both 1 and 2 point straight at 4. This keeps later lookups short.
int CCrossGridGenerator::PartOf(int vertex)
{
    int root = vertex;
    while (m_partParent[root] != root)
        root = m_partParent[root];
    while (m_partParent[vertex] != root)
        vertex = std::exchange(m_partParent[vertex], root);
    return root;
}

// Gives an answer only after ConnectColour has set up m_partParent for the present vertex numbers.
bool CCrossGridGenerator::Reachable(const CStitchGraphVertex& from, const CStitchGraphVertex& to)
{
    // A way over the edges exists exactly when both lie in one connected part; the parts are those of the graph
    // and the connectors added since, which join two parts each.
    return PartOf(from.m_index) == PartOf(to.m_index);
}

// An Euler walk needs an even number of edges at each vertex, except at its two ends if these
// differ. For such an end the test is therefore reversed: a start with two flagged edges counts as
// odd. A loop adds two, as it is listed twice.
bool CCrossGridGenerator::IsOddVertex(
    const CStitchGraphVertex& vertex, const CStitchGraphVertex* start, const CStitchGraphVertex* end) const
{
    const auto flagged = std::count_if(
        vertex.m_edges.begin(), vertex.m_edges.end(), [](const CStitchGraphEdge* edge) { return edge->m_flag; });
    const bool endOfWalk = start && end && start != end && (&vertex == start || &vertex == end);
    return endOfWalk ? flagged % 2 == 0 : flagged % 2 == 1;
}

// Makes one empty entry per vertex, found by m_index, and throws earlier searches away, so it has
// to run after the vertices are numbered.
void CCrossGridGenerator::SizeDistanceMatrix()
{
    m_searches.assign(m_vertices.size(), {});
}

// Each pair gets one more flagged edge between its two vertices, which turns both counts even.
// MatchOddVertices hands the list back ordered so that entries 0 and 1, 2 and 3 and so on belong
// together.
void CCrossGridGenerator::PairOddVertices(const CStitchGraphVertex* start, const CStitchGraphVertex* end)
{
    std::vector<CStitchGraphVertex*> odd;
    for (const auto& vertex : m_vertices)
        if (IsOddVertex(*vertex, start, end))
            odd.push_back(vertex.get());
    if (!MatchOddVertices(odd))
        return;
    for (std::size_t i = 0; i + 1 < odd.size(); i += 2) {
        CStitchGraphVertex* a = odd[i];
        CStitchGraphVertex* b = odd[i + 1];
        if (b->m_mark == kPaired)
            continue;
        a->m_mark = b->m_mark = kPaired;
        // A distance of 2 gives 2010, well above the weight of an ordinary stitch.
        const float weight = GetDistance(*a, *b) * kTravelWeightFactor + kTravelWeightBase;
        const auto existing = std::find_if(a->m_edges.begin(), a->m_edges.end(), [&](const CStitchGraphEdge* e) {
            return !e->m_flag && e->EffectiveWeight(m_colour) == weight && e->Other(a) == b;
        });
        // Flagging an edge that is already there changes the parity of both ends just as a new one
        // would.
        if (existing != a->m_edges.end()) {
            (*existing)->m_flag = true;
            continue;
        }
        auto travel = std::make_unique<CStitchGraphEdge>(a, b, weight, EdgeKind::kTravel, 0);
        travel->m_flag = true;
        AppendEdge(std::move(travel), true);
    }
}

// Reorders odd so that neighbours in the list form pairs at a low total distance. Each vertex
// starts as its own group, and in rounds each group of odd size is linked to the nearest group of
// odd size, until all sizes are even. With points at 0, 1, 10 and 11 on a line, one round gives
// the groups {0, 1} and {10, 11}. The number of odd vertices must be even, as the sum of the edge
// counts ensures; otherwise one group would never find a partner.
int CCrossGridGenerator::MatchOddVertices(std::vector<CStitchGraphVertex*>& odd)
{
    if (odd.empty())
        return 0;
    std::vector<std::vector<CStitchGraphVertex*>> groups;
    for (CStitchGraphVertex* vertex : odd) {
        groups.push_back({vertex});
        vertex->m_mark = 0;
    }
    int nextLabel = kFirstGroupLabel;
    std::vector<int> groupOf(m_vertices.size(), -1);
    for (long long round = 1;; ++round) {
        if (round % kMatchingPumpInterval == 0)
            PumpMessages(0);
        // Groups change between rounds but not within one, so the table is refilled once per
        // round.
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (const CStitchGraphVertex* vertex : groups[g])
                groupOf[vertex->m_index] = static_cast<int>(g);
        bool anyOdd = false;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].size() % 2 == 0)
                continue;
            anyOdd = true;
            // No pair lies farther apart than a member and the nearest odd vertex of another group it reaches, so
            // the distances beyond that need not be known to find the nearest pair.
            float within = FLT_MAX;
            for (const CStitchGraphVertex* a : groups[g])
                within = std::min(within, NearestOtherGroup(*a, odd, groupOf, groups));
            CStitchGraphVertex* bestA = nullptr;
            CStitchGraphVertex* bestB = nullptr;
            float best = 0;
            for (std::size_t h = 0; h < groups.size(); ++h) {
                if (h == g || groups[h].size() % 2 == 0)
                    continue;
                for (CStitchGraphVertex* a : groups[g])
                    for (CStitchGraphVertex* b : groups[h]) {
                        const float distance = DistanceWithin(*a, *b, within);
                        // The strict comparison keeps the first of equally near pairs, which makes
                        // the result depend on the order of m_vertices alone.
                        if (!bestA || distance < best) {
                            bestA = a;
                            bestB = b;
                            best = distance;
                        }
                    }
            }
            if (!bestA)
                continue;
            const bool linked = std::any_of(bestA->m_pairing.begin(), bestA->m_pairing.end(),
                [bestB](const CStitchGraphEdge* e) { return e->m_from == bestB || e->m_to == bestB; });
            // Two groups that are nearest to each other choose the same pair, and the second
            // choice must not add a parallel edge.
            if (linked)
                continue;
            m_pairingEdges.push_back(std::make_unique<CStitchGraphEdge>(bestA, bestB, best));
            bestA->m_pairing.push_back(m_pairingEdges.back().get());
            bestB->m_pairing.push_back(m_pairingEdges.back().get());
        }
        if (!anyOdd)
            break;
        // The groups become the components that the pairing edges join.
        const int firstLabel = nextLabel;
        // Labels keep growing from round to round, so a mark below firstLabel means not yet
        // visited in this round and no reset is needed. The label less firstLabel is the number of
        // the new group.
        for (CStitchGraphVertex* vertex : odd) {
            if (vertex->m_mark >= firstLabel)
                continue;
            std::vector<CStitchGraphVertex*> pending{vertex};
            vertex->m_mark = nextLabel;
            while (!pending.empty()) {
                CStitchGraphVertex* v = pending.back();
                pending.pop_back();
                for (CStitchGraphEdge* edge : v->m_pairing) {
                    CStitchGraphVertex* other = edge->Other(v);
                    if (other->m_mark != nextLabel) {
                        other->m_mark = nextLabel;
                        pending.push_back(other);
                    }
                }
            }
            ++nextLabel;
        }
        groups.assign(static_cast<std::size_t>(nextLabel - firstLabel), {});
        for (CStitchGraphVertex* vertex : odd)
            groups[static_cast<std::size_t>(vertex->m_mark - firstLabel)].push_back(vertex);
    }

    odd.clear();
    for (const std::vector<CStitchGraphVertex*>& group : groups) {
        if (group.empty())
            continue;
        for (CStitchGraphVertex* vertex : group) {
            // A copy, because the loop inserts into the list it would otherwise be iterating over.
            const std::vector<CStitchGraphEdge*> original = vertex->m_pairing;
            for (CStitchGraphEdge* edge : original) {
                CStitchGraphVertex* other = edge->Other(vertex);
                // An edge is in the lists of both ends; going by the lower index doubles it
                // exactly once.
                if (other->m_index <= vertex->m_index)
                    continue;
                // With each link doubled, every vertex of the group has an even number of pairing
                // edges, so OrderGroup can walk them all in one closed tour.
                m_pairingEdges.push_back(std::make_unique<CStitchGraphEdge>(vertex, other, edge->m_weight));
                CStitchGraphEdge* copy = m_pairingEdges.back().get();
                vertex->m_pairing.insert(vertex->m_pairing.begin(), copy);
                other->m_pairing.insert(other->m_pairing.begin(), copy);
            }
        }
        std::vector<CStitchGraphVertex*> tour = OrderGroup(group.front());
        // If the tour missed a vertex, the group keeps its own order. Its size is even, so the
        // pairs of the groups that follow do not shift.
        if (tour.size() != group.size()) {
            odd.insert(odd.end(), group.begin(), group.end());
            continue;
        }
        // A closed tour can be paired in two ways. If its distances in turn are 5, 1, 5 and 2,
        // pairing in order costs 5 + 5 = 10 and the shifted pairing 1 + 2 = 3. Rotating the tour
        // by one entry then puts the cheaper pairs at even positions. On a tie the order stays.
        float pairedInOrder = 0;
        float pairedShifted = 0;
        const std::size_t n = tour.size();
        for (std::size_t i = 0; i + 1 < n; i += 2)
            pairedInOrder += GetDistance(*tour[i], *tour[i + 1]);
        for (std::size_t i = 1; i < n; i += 2)
            pairedShifted += GetDistance(*tour[i], *tour[(i + 1) % n]);
        if (pairedShifted < pairedInOrder)
            std::rotate(tour.begin(), tour.begin() + 1, tour.end());
        odd.insert(odd.end(), tour.begin(), tour.end());
    }
    return 1;
}

// Walks the pairing edges of a group from first by Fleury's rule, using each edge once, and
// returns the vertices in the order of their first visit. A search runs for each unused edge at
// each step, so the cost grows quickly with the size of the group.
std::vector<CStitchGraphVertex*> CCrossGridGenerator::OrderGroup(CStitchGraphVertex* first)
{
    constexpr int kUsed = 1000;
    std::vector<CStitchGraphVertex*> order{first};
    std::vector<char> listed(m_vertices.size(), 0);
    listed[first->m_index] = 1;
    // Whether `to` can still be reached from `from` over unused pairing edges other than `avoided`.
    const auto otherWay = [this](CStitchGraphVertex* from, CStitchGraphVertex* to, const CStitchGraphEdge* avoided) {
        // A fresh generation number makes all earlier marks stale, which saves clearing the array
        // for each search.
        const unsigned generation = ++m_searchGeneration;
        std::vector<CStitchGraphVertex*> pending{from};
        m_searchMarks[from->m_index] = generation;
        while (!pending.empty()) {
            CStitchGraphVertex* v = pending.back();
            pending.pop_back();
            if (v == to)
                return true;
            for (CStitchGraphEdge* edge : v->m_pairing) {
                if (edge == avoided || edge->m_used == kUsed)
                    continue;
                CStitchGraphVertex* other = edge->Other(v);
                if (m_searchMarks[other->m_index] != generation) {
                    m_searchMarks[other->m_index] = generation;
                    pending.push_back(other);
                }
            }
        }
        return false;
    };
    CStitchGraphVertex* current = first;
    for (;;) {
        CStitchGraphEdge* chosen = nullptr;
        int best = 0;
        for (CStitchGraphEdge* edge : current->m_pairing) {
            if (edge->m_used == kUsed)
                continue;
            // An edge with no other way round is a bridge: crossing it early would cut off unused
            // edges behind it. It scores lower and is taken only when nothing else is left.
            const int score = otherWay(current, edge->Other(current), edge) ? 0 : kBridgeScore;
            if (!chosen || score > best) {
                chosen = edge;
                best = score;
            }
        }
        if (!chosen)
            break;
        chosen->m_used = kUsed;
        current = chosen->Other(current);
        // Later visits are left out, so the tour goes straight on to the next new vertex.
        if (!listed[current->m_index]) {
            listed[current->m_index] = 1;
            order.push_back(current);
        }
    }
    return order;
}

} // namespace corvantia
