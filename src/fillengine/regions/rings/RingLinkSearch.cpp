#include "fillengine/regions/rings/RingLinkSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr double kFar = std::numeric_limits<double>::infinity();
/// A bound is taken as beyond a distance only by more than rounding could make up.
constexpr double kBoundSlack = 1e-12;
/// Points a run of a group holds, and runs a stretch of runs.
constexpr std::size_t kRunSize = 32;
constexpr std::size_t kRunsPerStretch = 16;

/// The square of the distance from a point to a box, 0 inside it.
double SquaredDistanceToBox(const CPoint2D& p, const CPoint2D& low, const CPoint2D& high)
{
    const double dx = std::max({low.x - p.x, 0.0, p.x - high.x});
    const double dy = std::max({low.y - p.y, 0.0, p.y - high.y});
    return dx * dx + dy * dy;
}

/// The square beyond which a squared bound lies beyond the distance by more than the slack, which covers far more
/// than the rounding of either square: no point whose squared bound lies beyond it is as near as the distance.
double SquaredReach(double distance)
{
    const double reach = distance * (1.0 + kBoundSlack);
    return reach * reach;
}

/// Positions by the bits of their coordinates, in a table open to probing. A slot holds the place of a position in
/// the set's own list, so that the table stays small beside the points.
class PositionSet {
public:
    explicit PositionSet(std::size_t expected) : m_slots(std::bit_ceil(2 * expected + 2), kEmpty)
    {
        m_positions.reserve(expected);
    }

    /// False where the set holds a position at the same bits; else takes the position.
    bool Insert(const CPoint2D& p)
    {
        std::uint32_t& slot = m_slots[Find(p)];
        if (slot != kEmpty)
            return false;
        slot = static_cast<std::uint32_t>(m_positions.size());
        m_positions.push_back(p);
        return true;
    }

    bool Contains(const CPoint2D& p) const { return m_slots[Find(p)] != kEmpty; }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    static bool SameBits(const CPoint2D& a, const CPoint2D& b)
    {
        return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x)
            && std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
    }

    static std::size_t Hash(const CPoint2D& p)
    {
        const std::uint64_t x = std::bit_cast<std::uint64_t>(p.x);
        const std::uint64_t y = std::bit_cast<std::uint64_t>(p.y);
        std::uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }

    /// The slot that holds the position, or the empty one where probing for it ends.
    std::size_t Find(const CPoint2D& p) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = Hash(p) & mask;
        while (m_slots[slot] != kEmpty && !SameBits(m_positions[m_slots[slot]], p))
            slot = (slot + 1) & mask;
        return slot;
    }

    std::vector<std::uint32_t> m_slots;
    std::vector<CPoint2D> m_positions;
};

/// A run of successive rings of one group, with the box round their points and the positions taken from them. Of
/// points at one position only the first, point by point, is taken; a point can stand at the position of a point
/// of an earlier run only where their boxes meet.
struct RingRun {
    std::size_t first = 0; ///< the first ring
    std::size_t last = 0; ///< and one past the last
    std::size_t points = 0; ///< of its rings
    int group = -1;
    CPoint2D low;
    CPoint2D high;
    std::vector<std::size_t> earlierMet; ///< the earlier runs whose boxes meet this one's
    std::size_t lastMetBy = 0; ///< the last run whose box meets this one's, itself where none later does
    std::unique_ptr<PositionSet> taken; ///< held while a run still to come may meet it

    bool Holds(const CPoint2D& p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
    bool Meets(const RingRun& other) const
    {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y && other.low.y <= high.y;
    }
};

/// The runs of successive rings of one group, each with its box and the earlier runs whose boxes meet it.
std::vector<RingRun> RunsOfRings(const std::vector<std::vector<CPoint2D>>& rings, const std::vector<int>& groupOfRing)
{
    const auto groupOf
        = [&groupOfRing](std::size_t ring) { return ring < groupOfRing.size() ? groupOfRing[ring] : -1; };
    std::vector<RingRun> runs;
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        if (rings[ring].empty())
            continue;
        if (runs.empty() || runs.back().group != groupOf(ring)) {
            RingRun run;
            run.first = ring;
            run.group = groupOf(ring);
            run.low = run.high = rings[ring].front();
            runs.push_back(std::move(run));
        }
        RingRun& run = runs.back();
        run.last = ring + 1;
        run.points += rings[ring].size();
        for (const CPoint2D& p : rings[ring]) {
            run.low = {std::min(run.low.x, p.x), std::min(run.low.y, p.y)};
            run.high = {std::max(run.high.x, p.x), std::max(run.high.y, p.y)};
        }
    }
    // Runs whose boxes meet are found sweeping across the boxes from left to right.
    std::vector<std::size_t> byLeft(runs.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i)
        byLeft[i] = i;
    std::sort(
        byLeft.begin(), byLeft.end(), [&runs](std::size_t a, std::size_t b) { return runs[a].low.x < runs[b].low.x; });
    for (std::size_t i = 0; i < byLeft.size(); ++i)
        for (std::size_t j = i + 1; j < byLeft.size() && runs[byLeft[j]].low.x <= runs[byLeft[i]].high.x; ++j)
            if (runs[byLeft[i]].Meets(runs[byLeft[j]])) {
                const auto [earlier, later] = std::minmax(byLeft[i], byLeft[j]);
                runs[later].earlierMet.push_back(earlier);
            }
    for (std::size_t run = 0; run < runs.size(); ++run) {
        runs[run].lastMetBy = std::max(runs[run].lastMetBy, run);
        for (const std::size_t earlier : runs[run].earlierMet)
            runs[earlier].lastMetBy = std::max(runs[earlier].lastMetBy, run);
    }
    return runs;
}

/// Whether the points stand at fewer than the three positions that the sweep links sites from.
bool HasFewerPositions(const std::vector<std::vector<CPoint2D>>& rings)
{
    constexpr std::size_t kLeastSites = 3;
    std::vector<CPoint2D> positions;
    for (const std::vector<CPoint2D>& ring : rings)
        for (const CPoint2D& p : ring) {
            if (std::find(positions.begin(), positions.end(), p) == positions.end())
                positions.push_back(p);
            if (positions.size() >= kLeastSites)
                return false;
        }
    return true;
}

} // namespace

struct CRingLinkSearch::Site {
    CPoint2D at;
    int ring;
    std::uint32_t position; ///< its place among the points of all rings, point by point, ring by ring
};

/// The points of one group, with the box round them and boxes round runs of them for the nearest one to a point.
/// A group's points come ring by ring, each ring's in order along it, where neighbours lie at most a step apart: a
/// run of them keeps to a small box, and the runs are found without sorting the points.
class CRingLinkSearch::Group {
public:
    struct Nearest {
        double distance = kFar;
        int count = 0; ///< the points at that distance
        const Site* site = nullptr;
    };

    void Reserve(std::size_t sites) { m_sites.reserve(sites); }

    void Add(const Site& site)
    {
        m_box.Take(site.at);
        m_sites.push_back(site);
    }

    bool Empty() const { return m_sites.empty(); }
    const std::vector<Site>& Sites() const { return m_sites; }
    double SquaredDistanceTo(const CPoint2D& p) const { return m_box.SquaredDistanceTo(p); }
    double GapTo(const Group& other) const
    {
        const double dx = std::max({m_box.low.x - other.m_box.high.x, 0.0, other.m_box.low.x - m_box.high.x});
        const double dy = std::max({m_box.low.y - other.m_box.high.y, 0.0, other.m_box.low.y - m_box.high.y});
        return std::hypot(dx, dy);
    }

    /// The group's point whose square distance to the other group's box is least, or nearly least: the one nearest
    /// it within the run whose box lies nearest it.
    const Site& NearestSiteTo(const Group& other) const
    {
        if (m_runs.empty())
            BoxRuns();
        std::size_t nearestRun = 0;
        double nearestGap = kFar;
        for (std::size_t run = 0; run < m_runs.size(); ++run)
            if (const double gap = m_runs[run].SquaredGapTo(other.m_box); gap < nearestGap) {
                nearestGap = gap;
                nearestRun = run;
            }
        const std::size_t first = nearestRun * kRunSize;
        const std::size_t end = std::min(m_sites.size(), first + kRunSize);
        std::size_t nearest = first;
        double nearestDistance = kFar;
        for (std::size_t i = first; i < end; ++i)
            if (const double d = other.SquaredDistanceTo(m_sites[i].at); d < nearestDistance) {
                nearestDistance = d;
                nearest = i;
            }
        return m_sites[nearest];
    }

    /// Visits the group's points in order, leaving out the runs whose boxes lie farther from the other group's box
    /// than the square root of `squaredReach`, read before each run. A point of a run left out lies at least as far
    /// from that box as the run's box does: the bound of each coordinate is taken from the run's own extremes by
    /// the same subtractions.
    template <class Visit> void ForEachSiteWithin(const Group& other, const double& squaredReach, Visit visit) const
    {
        if (m_runs.empty())
            BoxRuns();
        for (std::size_t stretch = 0; stretch < m_stretches.size(); ++stretch) {
            if (m_stretches[stretch].SquaredGapTo(other.m_box) > squaredReach)
                continue;
            const std::size_t endRun = std::min(m_runs.size(), (stretch + 1) * kRunsPerStretch);
            for (std::size_t run = stretch * kRunsPerStretch; run < endRun; ++run) {
                if (m_runs[run].SquaredGapTo(other.m_box) > squaredReach)
                    continue;
                const std::size_t end = std::min(m_sites.size(), (run + 1) * kRunSize);
                for (std::size_t i = run * kRunSize; i < end; ++i)
                    visit(m_sites[i]);
            }
        }
    }

    /// The nearest of the group's points to p, measured from them as the triangulation's links measure.
    Nearest NearestTo(const CPoint2D& p) const { return NearestWithin(p, kFar); }

    /// The nearest of the group's points to p, as NearestTo finds it, where it lies no farther than `limit`;
    /// else none, with no point.
    Nearest NearestWithin(const CPoint2D& p, double limit) const
    {
        if (m_runs.empty())
            BoxRuns();
        // A point at the limit itself lies nearer than the search's first bound, so that it is taken, and with
        // it every point equally near.
        Nearest nearest;
        nearest.distance = limit * (1.0 + 2.0 * kBoundSlack);
        // The run nearest the point gives a distance that leaves most others out at once. A run whose box lies
        // beyond the nearest distance so far holds no point as near, nor one equally near.
        const std::size_t first = NearestRun(p);
        VisitRun(p, first, nearest);
        for (std::size_t stretch = 0; stretch < m_stretches.size(); ++stretch) {
            if (m_stretches[stretch].SquaredDistanceTo(p) > SquaredReach(nearest.distance))
                continue;
            const std::size_t end = std::min(m_runs.size(), (stretch + 1) * kRunsPerStretch);
            for (std::size_t run = stretch * kRunsPerStretch; run < end; ++run)
                if (run != first && m_runs[run].SquaredDistanceTo(p) <= SquaredReach(nearest.distance))
                    VisitRun(p, run, nearest);
        }
        if (!nearest.site)
            return {};
        return nearest;
    }

private:
    struct Box {
        CPoint2D low{kFar, kFar};
        CPoint2D high{-kFar, -kFar};

        void Take(const CPoint2D& p)
        {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        void Take(const Box& other)
        {
            Take(other.low);
            Take(other.high);
        }
        double SquaredDistanceTo(const CPoint2D& p) const { return SquaredDistanceToBox(p, low, high); }
        /// The square of the gap between the boxes, 0 where they meet; never more than SquaredDistanceTo gives
        /// for a point of this box.
        double SquaredGapTo(const Box& other) const
        {
            const double dx = std::max({other.low.x - high.x, 0.0, low.x - other.high.x});
            const double dy = std::max({other.low.y - high.y, 0.0, low.y - other.high.y});
            return dx * dx + dy * dy;
        }
    };

    /// The boxes are laid round the runs, and round stretches of runs, when the group is first searched.
    void BoxRuns() const
    {
        m_runs.resize((m_sites.size() + kRunSize - 1) / kRunSize);
        for (std::size_t i = 0; i < m_sites.size(); ++i)
            m_runs[i / kRunSize].Take(m_sites[i].at);
        m_stretches.resize((m_runs.size() + kRunsPerStretch - 1) / kRunsPerStretch);
        for (std::size_t run = 0; run < m_runs.size(); ++run)
            m_stretches[run / kRunsPerStretch].Take(m_runs[run]);
    }

    /// The run whose box lies nearest the point, within the stretch whose box does.
    std::size_t NearestRun(const CPoint2D& p) const
    {
        const auto nearestBox = [&p](const std::vector<Box>& boxes, std::size_t first, std::size_t last) {
            std::size_t nearest = first;
            double nearestDistance = kFar;
            for (std::size_t i = first; i < last; ++i)
                if (const double d = boxes[i].SquaredDistanceTo(p); d < nearestDistance) {
                    nearestDistance = d;
                    nearest = i;
                }
            return nearest;
        };
        const std::size_t stretch = nearestBox(m_stretches, 0, m_stretches.size());
        return nearestBox(m_runs, stretch * kRunsPerStretch, std::min(m_runs.size(), (stretch + 1) * kRunsPerStretch));
    }

    void VisitRun(const CPoint2D& p, std::size_t run, Nearest& nearest) const
    {
        const std::size_t end = std::min(m_sites.size(), (run + 1) * kRunSize);
        for (std::size_t i = run * kRunSize; i < end; ++i) {
            // Measured as CPoint2D::Distance measures, bit for bit, without a call for every point.
            const double dx = m_sites[i].at.x - p.x;
            const double dy = m_sites[i].at.y - p.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < nearest.distance)
                nearest = {d, 1, &m_sites[i]};
            else if (d == nearest.distance)
                ++nearest.count;
        }
    }

    std::vector<Site> m_sites; ///< point by point
    Box m_box;
    mutable std::vector<Box> m_runs;
    mutable std::vector<Box> m_stretches;
};

/// A pair of groups, one reached and one not, with a bound on their nearest points or those points themselves.
struct CRingLinkSearch::Candidate {
    double distance = kFar;
    bool measured = false;
    std::size_t position = 0; ///< of the point in the group not reached, once measured
    int from = 0;
    int to = 0;
    bool undecided = false;
    Link link;
};

namespace {

/// Whether a comes after b: nearer first, a bound before measured points at one distance, then point by point.
template <class Candidate> bool After(const Candidate& a, const Candidate& b)
{
    if (a.distance != b.distance)
        return a.distance > b.distance;
    if (a.measured != b.measured)
        return a.measured;
    return a.position > b.position;
}

} // namespace

CRingLinkSearch::CRingLinkSearch(const RingSites& rings, const std::vector<int>& groupOfRing)
{
    std::vector<RingRun> runs = RunsOfRings(rings, groupOfRing);
    // Each group takes room for all its points at once.
    std::vector<std::size_t> groupPoints;
    std::size_t points = 0;
    for (const RingRun& run : runs) {
        points += run.points;
        if (run.group < 0)
            continue;
        const auto group = static_cast<std::size_t>(run.group);
        if (groupPoints.size() <= group)
            groupPoints.resize(group + 1, 0);
        groupPoints[group] += run.points;
    }
    // A point's place among all points is kept in 32 bits.
    if (points > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many ring points for the link search");
    m_groups.resize(groupPoints.size());
    for (std::size_t group = 0; group < groupPoints.size(); ++group)
        if (groupPoints[group] > 0) {
            m_groups[group] = std::make_unique<Group>();
            m_groups[group]->Reserve(groupPoints[group]);
        }
    std::uint32_t position = 0;
    for (std::size_t ring = 0, r = 0; ring < rings.size(); ++ring) {
        if (rings[ring].empty())
            continue;
        RingRun& run = runs[r];
        if (!run.taken)
            run.taken = std::make_unique<PositionSet>(run.points);
        const auto metBefore = [&runs, &run](const CPoint2D& p) {
            return std::any_of(run.earlierMet.begin(), run.earlierMet.end(), [&runs, &p](std::size_t earlier) {
                return runs[earlier].Holds(p) && runs[earlier].taken->Contains(p);
            });
        };
        Group* group = run.group >= 0 ? m_groups[static_cast<std::size_t>(run.group)].get() : nullptr;
        for (const CPoint2D& p : rings[ring]) {
            const std::uint32_t at = position++;
            // Of points at one position the first, point by point, stands for them all, as the sweep takes them.
            if (metBefore(p) || !run.taken->Insert(p) || !group)
                continue;
            group->Add({p, static_cast<int>(ring), at});
        }
        if (ring + 1 == run.last) {
            // The positions of runs that no run to come meets are let go, so that the next run's take their room.
            for (const std::size_t earlier : run.earlierMet)
                if (runs[earlier].lastMetBy == r)
                    runs[earlier].taken.reset();
            if (run.lastMetBy == r)
                run.taken.reset();
            ++r;
        }
    }
    m_fewPoints = HasFewerPositions(rings);
    m_reached.assign(m_groups.size(), 0);
}

CRingLinkSearch::~CRingLinkSearch() = default;

bool CRingLinkSearch::TooFewPoints() const
{
    return m_fewPoints;
}

bool CRingLinkSearch::IsReached(int group) const
{
    return group >= 0 && static_cast<std::size_t>(group) < m_reached.size()
        && m_reached[static_cast<std::size_t>(group)];
}

void CRingLinkSearch::Reach(int group)
{
    if (group < 0 || static_cast<std::size_t>(group) >= m_groups.size() || IsReached(group))
        return;
    m_reached[static_cast<std::size_t>(group)] = 1;
    const Group* reached = m_groups[static_cast<std::size_t>(group)].get();
    if (!reached || reached->Empty())
        return;
    for (std::size_t other = 0; other < m_groups.size(); ++other) {
        const Group* open = m_groups[other].get();
        if (m_reached[other] || !open || open->Empty())
            continue;
        Candidate candidate;
        candidate.distance = open->GapTo(*reached);
        candidate.from = static_cast<int>(other);
        candidate.to = group;
        Push(candidate);
    }
}

void CRingLinkSearch::Push(const Candidate& candidate)
{
    m_candidates.push_back(candidate);
    std::push_heap(m_candidates.begin(), m_candidates.end(), After<Candidate>);
}

CRingLinkSearch::Candidate CRingLinkSearch::Pop()
{
    std::pop_heap(m_candidates.begin(), m_candidates.end(), After<Candidate>);
    Candidate candidate = m_candidates.back();
    m_candidates.pop_back();
    return candidate;
}

void CRingLinkSearch::Measure(Candidate& candidate) const
{
    const Group& open = *m_groups[static_cast<std::size_t>(candidate.from)];
    const Group& reached = *m_groups[static_cast<std::size_t>(candidate.to)];
    candidate.measured = true;
    candidate.distance = kFar;
    // A point near the reached group's box gives a distance that leaves most others out at once. Any point's
    // distance bounds the nearest link; a point whose bound lies beyond it cannot be nearer, so which point gives
    // it does not change the link found.
    double within = reached.NearestTo(open.NearestSiteTo(reached).at).distance;
    double reach = SquaredReach(within);
    // Point by point, so that of equal distances the first point's is kept.
    open.ForEachSiteWithin(reached, reach, [&](const Site& site) {
        if (reached.SquaredDistanceTo(site.at) > reach)
            return;
        // A point whose nearest lies beyond the bound cannot be nearer than the point that gave it.
        const Group::Nearest nearest = reached.NearestWithin(site.at, within);
        if (nearest.site && nearest.distance < candidate.distance) {
            candidate.distance = nearest.distance;
            candidate.position = site.position;
            candidate.undecided = nearest.count > 1;
            candidate.link = {site.ring, site.at, nearest.site->ring, nearest.site->at};
            if (nearest.distance < within) {
                within = nearest.distance;
                reach = SquaredReach(within);
            }
        }
    });
}

CRingLinkSearch::Outcome CRingLinkSearch::Shortest(Link& link)
{
    while (!m_candidates.empty()) {
        Candidate best = Pop();
        if (IsReached(best.from))
            continue;
        if (!best.measured) {
            Measure(best);
            if (best.distance < kFar)
                Push(best);
            continue;
        }
        // Bounds at this distance came before it and were measured; an equal link from the same point, to
        // another group, comes next.
        bool undecided = best.undecided;
        while (!m_candidates.empty() && IsReached(m_candidates.front().from))
            Pop();
        if (!m_candidates.empty()) {
            const Candidate& next = m_candidates.front();
            undecided
                = undecided || (next.measured && next.distance == best.distance && next.position == best.position);
        }
        Push(best);
        if (undecided)
            return Outcome::kUndecided;
        link = best.link;
        return Outcome::kFound;
    }
    return Outcome::kNone;
}

} // namespace corvantia
