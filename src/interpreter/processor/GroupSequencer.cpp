/*
 * Orders the outline groups so that the way through them is short, and names the point and piece
 * where each group is entered and left. Sequence first records the nearest pair of points for the
 * groups met across different pieces, then fixes the first and last group where it can. It then
 * has EvaluateOrder build and cost one order per trial, and TakeOrder keep each improvement.
 * m_Order is rewritten by every trial, while m_Best and m_Stops hold the best order so far.
 */
#include "interpreter/processor/GroupSequencer.h"

#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Up to this many free groups every order is tried; beyond it, `kRandomTrials` random ones.
constexpr int kMostExhaustive = 7;
constexpr int kRandomTrials = 1000;
/// What groups that no piece joins are taken to lie apart.
constexpr double kUnsetDistance = 0.01;

// Called with at most 7 here, so the result stays within 5040; zero gives 1, which still leaves
// one trial to run.
int Factorial(int f)
{
    int result = 1;
    for (int k = 2; k <= f; ++k)
        result *= k;
    return result;
}

bool IsGroup(int g, int groups)
{
    return g >= 0 && g < groups;
}

/// The point of group g nearest to the target among every piece's points, with its piece; the first of equals.
std::pair<CDPoint*, int> NearestOfGroup(
    const std::vector<const std::vector<CDPoint*>*>& pieces, int g, const CDPoint& target)
{
    // If no piece has a point of the group, the answer is a null point with piece 0.
    std::pair<CDPoint*, int> best{nullptr, 0};
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t u = 0; u < pieces.size(); ++u)
        for (CDPoint* p : *pieces[u]) {
            if (p->m_nGroup != g)
                continue;
            const double d = PointDistance(*p, target);
            if (d < nearest) {
                nearest = d;
                best = {p, static_cast<int>(u)};
            }
        }
    return best;
}

} // namespace

void CGroupSequencer::Sequence(
    const COutlineProcessor& processor, int picture, const CDPoint& entry, const CDPoint& exit)
{
    const int n = processor.m_Outline.GetGroupCount();
    if (n <= 0)
        return;
    // Seeded afresh on each call, so the random trials do not depend on earlier calls.
    m_random.Seed(Random15::kDefaultSeed);
    m_Matrix.assign(static_cast<std::size_t>(n), std::vector<Cell>(static_cast<std::size_t>(n)));
    m_Order.assign(static_cast<std::size_t>(n), -1);
    m_Trial.assign(static_cast<std::size_t>(n), 0);
    m_Stops.clear();
    m_Best.clear();
    std::vector<bool> present(static_cast<std::size_t>(n), false);

    const std::vector<const std::vector<CDPoint*>*> pieces = processor.Pieces();
    int first = -1;
    int last = -1;
    double nearestEntry = std::numeric_limits<double>::infinity();
    double nearestExit = std::numeric_limits<double>::infinity();
    for (std::size_t u = 0; u < pieces.size(); ++u)
        for (std::size_t v = u + 1; v < pieces.size(); ++v) {
            const std::vector<CDPoint*>& pv = *pieces[v];
            for (CDPoint* a : *pieces[u])
                for (std::size_t bi = 0; bi < pv.size(); ++bi) {
                    CDPoint* b = pv[bi];
                    // The end groups are sought only when picture is zero; otherwise both stay -1
                    // and every place in the order is free.
                    if (!picture && bi < 2) {
                        const CDPoint* candidate = bi == 0 ? a : pv[1];
                        const double toEntry = PointDistance(*candidate, entry);
                        const double toExit = PointDistance(*candidate, exit);
                        if (toEntry < nearestEntry) {
                            nearestEntry = toEntry;
                            first = candidate->m_nGroup;
                        }
                        if (toExit < nearestExit) {
                            nearestExit = toExit;
                            last = candidate->m_nGroup;
                        }
                    }
                    const int g = a->m_nGroup;
                    const int h = b->m_nGroup;
                    if (!IsGroup(g, n) || !IsGroup(h, n))
                        continue;
                    const double d = PointDistance(*a, *b);
                    Cell& gh = At(g, h);
                    // A negative distance marks a cell not yet filled. Equal distances keep the
                    // pair found first.
                    if (gh.distance >= 0.0 && d >= gh.distance)
                        continue;
                    Cell& hg = At(h, g);
                    // The cell for g and h holds the point on g's side and the mirrored cell the
                    // one on h's side; TakeOrder relies on this.
                    gh = {d, a, static_cast<int>(u)};
                    hg = {d, b, static_cast<int>(v)};
                    present[static_cast<std::size_t>(g)] = present[static_cast<std::size_t>(h)] = true;
                }
        }
    // A group whose piece stands alone meets no other piece above, and is there all the same.
    if (pieces.size() == 1)
        for (const CDPoint* p : *pieces.front())
            if (IsGroup(p->m_nGroup, n))
                present[static_cast<std::size_t>(p->m_nGroup)] = true;
    for (std::vector<Cell>& row : m_Matrix)
        for (Cell& cell : row)
            if (cell.distance < 0.0)
                cell.distance = kUnsetDistance;
    if (!IsGroup(first, n))
        first = -1;
    // One group cannot hold both ends, so the first place wins and the last is left free.
    if (!IsGroup(last, n) || last == first)
        last = -1;

    // Nine groups with both ends fixed leave 7 free and 5040 orders to try; ten leave 8 free and
    // get 1000 random trials.
    const int free = n - (first >= 0 ? 1 : 0) - (last >= 0 ? 1 : 0);
    const int trials = free <= kMostExhaustive ? Factorial(free) : kRandomTrials;
    double best = -1.0;
    for (int t = 0; t < trials; ++t) {
        const double cost = EvaluateOrder(t, n, first, last);
        // Only a strictly cheaper order replaces the best, so the earliest of equals stays.
        if (best >= 0.0 && cost >= best)
            continue;
        best = cost;
        TakeOrder(present);
        if (m_Best.empty())
            break;
    }
    m_Order = m_Best;
    if (m_Order.empty())
        return;
    // The two outer points have no neighbouring group to come from, so TakeOrder leaves them unset
    // and they are chosen by distance to the entry and exit.
    const auto [start, startPiece] = NearestOfGroup(pieces, m_Order.front(), entry);
    const auto [end, endPiece] = NearestOfGroup(pieces, m_Order.back(), exit);
    m_Stops.front().entry = start;
    m_Stops.front().entryPiece = startPiece;
    m_Stops.back().exit = end;
    m_Stops.back().exitPiece = endPiece;
}

void CGroupSequencer::TakeOrder(const std::vector<bool>& present)
{
    m_Best.clear();
    // Groups without points are dropped only now, after they took part in the cost; the stops then
    // join the groups that remain.
    for (const int g : m_Order)
        if (g >= 0 && present[static_cast<std::size_t>(g)])
            m_Best.push_back(g);
    m_Stops.assign(m_Best.size(), Stop{});
    for (std::size_t k = 0; k < m_Best.size(); ++k) {
        if (k > 0) {
            const Cell& in = At(m_Best[k], m_Best[k - 1]);
            m_Stops[k].entry = in.point;
            m_Stops[k].entryPiece = in.piece;
        }
        if (k + 1 < m_Best.size()) {
            const Cell& out = At(m_Best[k], m_Best[k + 1]);
            m_Stops[k].exit = out.point;
            m_Stops[k].exitPiece = out.piece;
        }
    }
}

double CGroupSequencer::Cost() const
{
    double cost = 0.0;
    for (std::size_t k = 0; k + 1 < m_Order.size(); ++k)
        cost += Distance(m_Order[k], m_Order[k + 1]);
    return cost;
}

double CGroupSequencer::EvaluateOrder(int trial, int groups, int first, int last)
{
    m_Order.assign(static_cast<std::size_t>(groups), -1);
    m_Trial.assign(static_cast<std::size_t>(groups), 0);
    std::vector<int> fixed;
    if (first >= 0) {
        m_Order.front() = first;
        fixed.push_back(first);
    }
    if (last >= 0) {
        m_Order.back() = last;
        fixed.push_back(last);
    }
    // The renumbering below needs the fixed groups in rising order.
    std::sort(fixed.begin(), fixed.end());
    const int free = groups - static_cast<int>(fixed.size());
    // With one open place or none there is a single possible order, so its cost is not worked out.
    // Fixed groups 0 and 2 out of three leave group 1 for the gap.
    if (free <= 1) {
        int smallest = 0;
        while (std::find(fixed.begin(), fixed.end(), smallest) != fixed.end())
            ++smallest;
        for (int& g : m_Order)
            if (g < 0)
                g = smallest;
        return 0.0;
    }
    // The trial number is split into digits of falling radix, so each number below the factorial
    // gives a different order. With 3 free groups, trial 4 gives the digits 1, 1, 0.
    int t = trial;
    for (int i = 0; i < free; ++i) {
        const int radix = free - i;
        if (free <= kMostExhaustive) {
            m_Trial[static_cast<std::size_t>(i)] = t % radix;
            t /= radix;
        } else {
            m_Trial[static_cast<std::size_t>(i)] = m_random.Next() % radix;
        }
    }
    for (int i = 0; i < free; ++i) {
        // Turns a count of free groups into a group number by stepping over the fixed ones: with 0
        // and 2 fixed, 0 becomes 1 and 1 becomes 3.
        int g = i;
        for (const int f : fixed)
            if (f <= g)
                ++g;
        // The digit says how many empty places to pass over. Digits 1, 1, 0 with nothing fixed put
        // group 0 third to last of three...
        int empty = m_Trial[static_cast<std::size_t>(i)] + 1;
        for (int& slot : m_Order)
            if (slot < 0 && --empty == 0) {
                slot = g;
                break;
            }
    }
    if (free > kMostExhaustive)
        InsertCheapest(first, last);
    return groups < 2 ? 0.0 : Cost();
}

// Rebuilds a random order by starting from its two ends and inserting the groups between them, in
// their random sequence, where each lengthens the way least.
void CGroupSequencer::InsertCheapest(int first, int last)
{
    const std::size_t n = m_Order.size();
    if (n < 2)
        return;
    std::vector<int> list{m_Order.front(), m_Order.back()};
    constexpr double kNever = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const int g = m_Order[k];
        // Going before the front costs a single distance and is allowed only if the first place is
        // free. Otherwise the infinite start makes some inner gap win, so the fixed group stays in
        // front.
        double best = first >= 0 ? kNever : Distance(g, list.front());
        std::size_t at = 0;
        for (std::size_t j = 1; j < list.size(); ++j) {
            const int p = list[j - 1];
            const int q = list[j];
            // The detour through g: with 3 from p, 4 to q and 5 between p and q, the insertion
            // costs 2.
            const double cost = Distance(g, q) + Distance(g, p) - Distance(q, p);
            if (cost < best) {
                best = cost;
                at = j;
            }
        }
        // The place after the back is open only when the last group is not fixed.
        if (last < 0 && best > Distance(g, list.back()))
            at = list.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), g);
    }
    m_Order = std::move(list);
}

} // namespace corvantia::interpreter
