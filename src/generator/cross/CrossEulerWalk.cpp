/*
 * Plans the order in which one colour's edges are sewn, and answers the distance questions that
 * the planning asks. Each source vertex keeps its own Dijkstra search in m_searches, which later
 * questions resume instead of starting again. WalkEulerPath takes the best-scored usable edge
 * until it is stuck, then splices detours into m_path at earlier steps until no edge is left.
 * Labels on the steps let m_live keep the steps that can be resumed in walk order while the list
 * grows in its middle. At the end, travel edges are replaced by the real edges of a shortest way,
 * or by a trim.
 */
#include "generator/cross/CrossGridGenerator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <limits>

namespace corvantia {

namespace {

// ScoreEdge does not go below 0, so a planned travel or jump is taken only when no stitch edge is
// usable at the vertex, and a travel before a jump.
constexpr int kTravelScore = -1;
constexpr int kJumpScore = -2;
// Lower than every real score, so that even a jump edge counts as a find.
constexpr int kNoScore = -100;
constexpr int kReverseSearchMode = 2;
constexpr int kReturningMode = 1;
constexpr int kMirroringMode = 4;

} // namespace

namespace {

bool Later(const std::pair<float, int>& a, const std::pair<float, int>& b)
{
    // The standard heap functions keep the greatest element in front; with the comparison turned
    // round, that is the smallest distance, and among equal distances the lowest vertex index.
    return a > b;
}

} // namespace

CCrossGridGenerator::DistanceSearch& CCrossGridGenerator::SearchFrom(const CStitchGraphVertex& source)
{
    DistanceSearch& search = m_searches[source.m_index];
    // A negative edgesSeen marks a search not yet begun. Beginning it records the number of edges
    // made so far, which SettleNext uses to hide later ones.
    if (search.edgesSeen < 0) {
        search.distance.assign(m_vertices.size(), FLT_MAX);
        search.finished.assign(m_vertices.size(), 0);
        search.distance[source.m_index] = 0.0F;
        search.frontier.emplace_back(0.0F, source.m_index);
        search.edgesSeen = m_edgesMade;
    }
    return search;
}

int CCrossGridGenerator::SettleNext(DistanceSearch& search)
{
    // Dijkstra's step: the nearest vertex of the frontier is finished at its least distance; a key met again
    // after that is passed over.
    while (!search.frontier.empty()) {
        std::pop_heap(search.frontier.begin(), search.frontier.end(), Later);
        const auto [key, index] = search.frontier.back();
        search.frontier.pop_back();
        if (search.finished[index])
            continue;
        search.finished[index] = 1;
        const CStitchGraphVertex& u = *m_vertices[index];
        for (const CStitchGraphEdge* edge : u.m_edges) {
            // Distances already finished were found without the edges added since; letting those
            // in half way would mix two different graphs in one search.
            if (edge->m_made >= search.edgesSeen)
                continue;
            const int w = edge->Other(&u)->m_index;
            if (search.finished[w])
                continue;
            const float reached = key + edge->EffectiveWeight(m_colour);
            if (reached < search.distance[w]) {
                search.distance[w] = reached;
                search.frontier.emplace_back(reached, w);
                std::push_heap(search.frontier.begin(), search.frontier.end(), Later);
            }
        }
        return index;
    }
    return -1;
}

void CCrossGridGenerator::ComputeDistances(const CStitchGraphVertex& source, const CStitchGraphVertex& to, float bound)
{
    DistanceSearch& search = SearchFrom(source);
    // The bound is inclusive, and the search stays where it stopped, so a later question with a
    // larger bound goes on from there.
    while (!search.finished[to.m_index] && !search.frontier.empty() && search.frontier.front().first <= bound)
        SettleNext(search);
}

float CCrossGridGenerator::DistanceWithin(const CStitchGraphVertex& from, const CStitchGraphVertex& to, float bound)
{
    ComputeDistances(from, to, bound);
    const DistanceSearch& search = m_searches[from.m_index];
    // A finished vertex gives its true distance, even above the bound if an earlier question went
    // farther. An empty frontier with the vertex unfinished gives FLT_MAX, meaning unreachable,
    // whereas infinity only means farther than the bound.
    if (search.finished[to.m_index] || search.frontier.empty())
        return search.distance[to.m_index];
    return std::numeric_limits<float>::infinity();
}

float CCrossGridGenerator::GetDistance(const CStitchGraphVertex& from, const CStitchGraphVertex& to)
{
    return DistanceWithin(from, to, std::numeric_limits<float>::infinity());
}

float CCrossGridGenerator::NearestOtherGroup(const CStitchGraphVertex& from,
    const std::vector<CStitchGraphVertex*>& odd, const std::vector<int>& groupOf,
    const std::vector<std::vector<CStitchGraphVertex*>>& groups)
{
    const int own = groupOf[from.m_index];
    const auto candidate = [&](int index) {
        const int group = groupOf[index];
        return group >= 0 && group != own && groups[static_cast<std::size_t>(group)].size() % 2 == 1;
    };
    DistanceSearch& search = SearchFrom(from);
    float nearest = FLT_MAX;
    // Vertices finished by earlier questions do not come out of SettleNext again, so they are
    // looked through first. The best of them also limits how far the search still has to run.
    for (const CStitchGraphVertex* vertex : odd)
        if (search.finished[vertex->m_index] && candidate(vertex->m_index))
            nearest = std::min(nearest, search.distance[vertex->m_index]);
    // What is still to be reached lies at least as far as the frontier's nearest key.
    while (!search.frontier.empty() && search.frontier.front().first < nearest) {
        const int index = SettleNext(search);
        if (index >= 0 && candidate(index))
            nearest = std::min(nearest, search.distance[index]);
    }
    return nearest;
}

bool CCrossGridGenerator::TracePath(
    CStitchGraphVertex* from, CStitchGraphVertex* to, std::vector<CStitchGraphEdge*>& edges)
{
    edges.clear();
    if (to == from)
        return true;
    // Here the bound is infinite, so FLT_MAX can only mean that the search ran dry without
    // reaching the vertex.
    if (GetDistance(*from, *to) == FLT_MAX)
        return false;
    CStitchGraphVertex* q = to;
    // Each step comes strictly nearer to `from`, so the way has fewer steps than there are vertices.
    for (std::size_t guard = 0; q != from; ++guard) {
        if (guard > m_vertices.size())
            return false;
        CStitchGraphEdge* chosen = nullptr;
        float best = 0;
        const float here = GetDistance(*from, *q);
        for (CStitchGraphEdge* edge : q->m_edges) {
            CStitchGraphVertex* n = edge->Other(q);
            if (n == q)
                continue;
            // This is the detour the edge would cost, about 0 on a shortest way. With q at 5, an
            // edge of weight 2 to a vertex at 3 gives 0, and one of weight 1 to a vertex at 6
            // gives 2. Taking the smallest value instead of testing for 0 tolerates float
            // rounding.
            const float value = (edge->EffectiveWeight(m_colour) + GetDistance(*from, *n)) - here;
            if (!chosen || value < best) {
                chosen = edge;
                best = value;
            }
        }
        if (!chosen)
            return false;
        // The way is traced from its far end, so each edge goes in front to leave the list in
        // order from `from` to `to`.
        edges.insert(edges.begin(), chosen);
        q = chosen->Other(q);
    }
    return true;
}

void CCrossGridGenerator::BuildStitchPath(CStitchGraphVertex* start, CStitchGraphVertex* end)
{
    // The walk begins at the end vertex when there is one; Generate swaps the two beforehand if
    // the path is to be sewn in walk order. At least one of them must not be null.
    WalkEulerPath(end ? end : start);
}

int CCrossGridGenerator::ScoreStep(
    const CStitchGraphVertex* previous, const CStitchGraphVertex& current, const CStitchGraphEdge& edge) const
{
    if (edge.m_kind == EdgeKind::kTravel)
        return kTravelScore;
    if (edge.m_kind == EdgeKind::kJump)
        return kJumpScore;
    return previous ? ScoreEdge(*previous, current, *edge.Other(&current)) : 0;
}

int CCrossGridGenerator::ScoreEdge(
    const CStitchGraphVertex& previous, const CStitchGraphVertex& current, const CStitchGraphVertex& candidate) const
{
    const auto usableEdges = [this](const CStitchGraphVertex& v) {
        // During a walk the counts kept in m_usable save going through the edges. They are cleared
        // afterwards, so a call outside a walk counts afresh.
        if (v.m_index < static_cast<int>(m_usable.size()))
            return m_usable[v.m_index];
        return static_cast<int>(std::count_if(
            v.m_edges.begin(), v.m_edges.end(), [this](const CStitchGraphEdge* e) { return Usable(*e); }));
    };
    // How often a position code appears among the ends of a vertex's usable edges.
    const auto codeCount = [this](const CStitchGraphVertex& v, int code) {
        int count = 0;
        for (const CStitchGraphEdge* e : v.m_edges)
            if (Usable(*e))
                count += (e->m_from->m_code == code ? 1 : 0) + (e->m_to->m_code == code ? 1 : 0);
        return count;
    };
    const CPoint2D d1 = current.Position() - previous.Position();
    const CPoint2D d2 = candidate.Position() - current.Position();
    const bool mirroredY = d2 == CPoint2D(d1.x, -d1.y);
    const bool mirroredX = d2 == CPoint2D(-d1.x, d1.y);
    const int mode = OrderMode();
    // This mode rewards only turning straight back to an interior vertex that still has more than
    // two usable edges.
    if (mode == kReturningMode)
        return &candidate == &previous && previous.IsInterior() && usableEdges(previous) > 2 ? 5 : 0;
    if (mode == kMirroringMode) {
        // With a last move of (1,1), going on by (1,-1) scores 2, by (-1,1) scores 3 and by (1,1)
        // scores 1, while returning to the previous vertex scores 0.
        if (&candidate == &previous)
            return 0;
        if (mirroredY)
            return 2;
        return mirroredX ? 3 : 1;
    }
    if (current.IsInterior()) {
        const int n = usableEdges(current);
        const int a = codeCount(current, candidate.m_code);
        if (n <= 5)
            return a + 5 + (d2 == d1 ? 1 : 0);
        if (n == 7 && a >= 2)
            return (mirroredX ? 3 : 2) + (mirroredY ? 2 : 0);
        return a;
    }
    if (candidate.IsInterior()) {
        const int n = usableEdges(candidate);
        const int a = codeCount(candidate, current.m_code);
        // The cases exclude one another, since they need 6, 8 or fewer than 6 edges left at the
        // candidate. The mirror bonus adds at most 3, so it decides only between candidates of the
        // same case and cannot lift a base of 1 to 20.
        int score = 1;
        if (a == 1 && n == 6)
            score = 20;
        if (a == 2 && n == 8)
            score = 40;
        if (&candidate == &previous && n < 6)
            score = 80;
        return score + (mirroredX ? 1 : 0) + (mirroredY ? 2 : 0);
    }
    return 1;
}

std::optional<CCrossGridGenerator::Step> CCrossGridGenerator::FindResumeStep(
    CStitchGraphVertex*& current, CStitchGraphVertex*& previous)
{
    std::optional<Step> found;
    int best = kNoScore;
    const auto consider = [&](Step step, CStitchGraphVertex* before) {
        for (const CStitchGraphEdge* edge : step->vertex->m_edges) {
            if (!Usable(*edge))
                continue;
            const int score = ScoreStep(before, *step->vertex, *edge);
            // Only a strictly better score replaces the find, so among equals the first in search
            // order wins. When nothing is found, current and previous keep their values.
            if (score > best) {
                best = score;
                found = step;
                current = step->vertex;
                previous = before;
            }
        }
    };
    // Only steps at vertices with edges left can score; each is judged with its neighbour in the search order.
    if (OrderMode() == kReverseSearchMode) {
        // Searching from the end, the neighbour seen before a step is the one after it in the
        // walk, so that one stands in as the previous vertex for scoring.
        for (auto live = m_live.rbegin(); live != m_live.rend(); ++live) {
            const Step step = live->second;
            const Step after = std::next(step);
            consider(step, after == m_path.end() ? nullptr : after->vertex);
        }
    } else {
        for (const auto& [label, step] : m_live)
            consider(step, step == m_path.begin() ? nullptr : std::prev(step)->vertex);
    }
    return found;
}

namespace {

// Labels start far apart and a step placed between two takes a small part of the gap, so that the long runs of
// steps inserted one after another rarely exhaust it.
constexpr std::uint64_t kLabelSpacing = std::uint64_t{1} << 36;
constexpr std::uint64_t kLargestLabelStep = std::uint64_t{1} << 12;
constexpr std::uint64_t kWantedGap = std::uint64_t{1} << 20;
constexpr std::uint64_t kTopLabel = std::uint64_t{1} << 62;

} // namespace

CCrossGridGenerator::Step CCrossGridGenerator::InsertStep(std::optional<Step> after, const CStitchPathStep& step)
{
    if (!after) {
        const std::uint64_t label = m_path.empty() ? kLabelSpacing : m_path.back().label + kLabelSpacing;
        m_path.push_back(step);
        m_path.back().label = label;
        return std::prev(m_path.end());
    }
    const Step next = std::next(*after);
    const std::uint64_t low = (*after)->label;
    // A step at the end has no upper neighbour, so a gap of two spacings is assumed. Between
    // neighbours 2^36 apart, steps inserted one after another use 4096 each, which leaves room for
    // about 16 million before the gap gets tight.
    const std::uint64_t high = next == m_path.end() ? low + 2 * kLabelSpacing : next->label;
    const Step inserted = m_path.insert(next, step);
    // Labels such as 10 and 11 have no whole number between them.
    if (high - low < 2)
        Relabel(inserted);
    else
        inserted->label = low + std::min((high - low) / 2, kLargestLabelStep);
    return inserted;
}

void CCrossGridGenerator::Relabel(Step crowded)
{
    // Widen a window of steps about the crowded one until its labels span enough room to spread them evenly.
    Step first = crowded;
    Step last = crowded;
    std::uint64_t count = 1;
    // The window grows on both sides by 1, then 2, then 4 steps, so its size roughly doubles and
    // relabelling stays local where there is room nearby.
    for (std::uint64_t reach = 1;; reach *= 2) {
        for (std::uint64_t i = 0; i < reach && first != m_path.begin(); ++i, ++count)
            --first;
        for (std::uint64_t i = 0; i < reach && std::next(last) != m_path.end(); ++i, ++count)
            ++last;
        const std::uint64_t low = first == m_path.begin() ? 0 : std::prev(first)->label;
        const std::uint64_t high = std::next(last) == m_path.end() ? kTopLabel : std::next(last)->label;
        // Placing count steps makes count + 1 gaps, which keeps the last label below high. Three
        // steps need bounds at least 4 * 2^20 apart and get low + gap, low + 2 gap and low + 3
        // gap.
        if (high > low && (high - low) / (count + 1) >= kWantedGap) {
            const std::uint64_t gap = (high - low) / (count + 1);
            std::uint64_t label = low;
            for (Step step = first;; ++step) {
                // The crowded step has only just been inserted and its label is not set, so it
                // must not be looked up. The others are keyed in m_live by their old label and
                // have to be entered again under the new one.
                const bool live = step != crowded && m_live.erase(step->label) > 0;
                step->label = label += gap;
                if (live)
                    m_live.emplace(step->label, step);
                if (step == last)
                    break;
            }
            return;
        }
    }
}

void CCrossGridGenerator::NoteLive(Step step)
{
    // A vertex can stand in the walk several times, so m_stepsAt collects all its noted steps for
    // EdgeWalked to drop together. Steps are noted only while their vertex has usable edges.
    const int index = step->vertex->m_index;
    if (m_usable[index] <= 0)
        return;
    m_live.emplace(step->label, step);
    m_stepsAt[index].push_back(step);
}

void CCrossGridGenerator::EdgeWalked(const CStitchGraphEdge& edge)
{
    for (const CStitchGraphVertex* end : {edge.m_from, edge.m_to}) {
        if (--m_usable[end->m_index] > 0)
            continue;
        // No edge is left at this vertex, so the walk cannot resume at any of its steps.
        for (Step step : m_stepsAt[end->m_index])
            m_live.erase(step->label);
        m_stepsAt[end->m_index].clear();
    }
}

void CCrossGridGenerator::WalkEulerPath(CStitchGraphVertex* first)
{
    m_path.clear();
    m_live.clear();
    m_usable.assign(m_vertices.size(), 0);
    m_stepsAt.assign(m_vertices.size(), {});
    for (const auto& vertex : m_vertices)
        for (const CStitchGraphEdge* edge : vertex->m_edges)
            if (Usable(*edge))
                ++m_usable[vertex->m_index];
    // The counts in m_usable must be complete before this call, or the first step would not be
    // noted as a place to resume.
    NoteLive(InsertStep(std::nullopt, CStitchPathStep{first, false, nullptr}));

    CStitchGraphVertex* current = first;
    CStitchGraphVertex* previous = nullptr;
    std::optional<Step> insertion;
    for (long long round = 1;; ++round) {
        PumpMessages(round);
        CStitchGraphEdge* chosen = nullptr;
        int best = 0;
        for (CStitchGraphEdge* edge : current->m_edges) {
            if (!Usable(*edge))
                continue;
            const int score = ScoreStep(previous, *current, *edge);
            // The first usable edge is accepted whatever its score, because travel and jump edges
            // score below the initial best of 0.
            if (!chosen || score > best) {
                chosen = edge;
                best = score;
            }
        }
        if (!chosen) {
            // This moves current and previous to the chosen step, and the next round picks the
            // edge there. After A, B, C, A with edges left at B, the detour D, E, B goes in behind
            // B, giving A, B, D, E, B, C, A. The steps behind still connect because the detour
            // closes at B, which needs an even number of edges left at each vertex.
            insertion = FindResumeStep(current, previous);
            if (!insertion)
                break;
            continue;
        }
        CStitchGraphVertex* next = chosen->Other(current);
        chosen->m_used = kWalkedStamp;
        // The counts are lowered before the new step is noted, so a vertex reached by its last
        // edge is not entered as live.
        EdgeWalked(*chosen);
        const Step added = InsertStep(insertion, CStitchPathStep{next, false, chosen});
        // The first pass keeps appending at the end; a detour follows its own last step, so its
        // steps stay in order.
        if (insertion)
            insertion = added;
        NoteLive(added);
        previous = current;
        current = next;
    }
    // The live tables hold iterators into m_path and must go before ReplaceTravelSteps erases
    // steps from it.
    m_live.clear();
    m_stepsAt.clear();
    m_usable.clear();
    ReplaceTravelSteps();
}

void CCrossGridGenerator::ReplaceTravelSteps()
{
    std::vector<CStitchGraphEdge*> way;
    CStitchGraphVertex* from = nullptr;
    for (Step step = m_path.begin(); step != m_path.end();) {
        CStitchGraphVertex* reached = step->vertex;
        if (step->edge && step->edge->m_kind == EdgeKind::kJump)
            step->trim = true;
        if (step->edge && step->edge->m_kind == EdgeKind::kTravel && from) {
            const bool traced = TracePath(from, reached, way);
            // A way that itself uses planned edges is no line of real stitches, so it is treated
            // like a missing way and trimmed.
            const bool overPlanned = std::any_of(way.begin(), way.end(), [](const CStitchGraphEdge* e) {
                return e->m_kind == EdgeKind::kTravel || e->m_kind == EdgeKind::kJump;
            });
            if (!traced || overPlanned) {
                step->trim = true;
                step->edge = nullptr;
            } else {
                CStitchGraphVertex* at = from;
                for (CStitchGraphEdge* edge : way) {
                    at = edge->Other(at);
                    // For a travel from A to C by way of B, the steps B and C go in before the
                    // travel step. The last of them already stands at the travel's target, so the
                    // travel step is erased.
                    m_path.insert(step, CStitchPathStep{at, false, edge});
                }
                step = m_path.erase(step);
                from = reached;
                continue;
            }
        }
        from = reached;
        ++step;
    }
}

} // namespace corvantia
