#include "fillengine/regions/rings/RingLinkSearch.h"

#include "fillengine/regions/rings/OutlinePoints.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr double kFar = std::numeric_limits<double>::infinity();
/// A bound is taken as beyond a distance only by more than rounding could make up.
constexpr double kBoundSlack = 1e-12;
/// Points a run of a ring holds, and runs a stretch of runs.
constexpr std::size_t kRunSize = 32;
constexpr std::size_t kRunsPerStretch = 16;
/// How far a ring's points can stand outside the box round its corners: they lie on the sides between the corners,
/// snapped to a grid of a ten-thousandth, and rounding can move them a little farther with the size of their
/// coordinates.
constexpr double kSnapReach = 1e-3;
constexpr double kRoundingReach = 1e-9;

/// The square beyond which a squared bound lies beyond the distance by more than the slack, which covers far more
/// than the rounding of either square: no point whose squared bound lies beyond it is as near as the distance.
double SquaredReach(double distance)
{
    const double reach = distance * (1.0 + kBoundSlack);
    return reach * reach;
}

struct Box {
    CPoint2D low{kFar, kFar};
    CPoint2D high{-kFar, -kFar};

    bool Empty() const { return low.x > high.x; }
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
    /// The box grown by `d` on every side.
    Box Grown(double d) const { return {{low.x - d, low.y - d}, {high.x + d, high.y + d}}; }
    bool Holds(const CPoint2D& p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
    bool Meets(const Box& other) const
    {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y && other.low.y <= high.y;
    }
    /// The square of the distance from a point to the box, 0 inside it.
    double SquaredDistanceTo(const CPoint2D& p) const
    {
        const double dx = std::max({low.x - p.x, 0.0, p.x - high.x});
        const double dy = std::max({low.y - p.y, 0.0, p.y - high.y});
        return dx * dx + dy * dy;
    }
    /// The square of the gap between the boxes, 0 where they meet; never more than the other box's
    /// SquaredDistanceTo gives for a point of this box, each coordinate's bound being taken from this box's
    /// extremes by the same subtraction.
    double SquaredGapTo(const Box& other) const
    {
        const double dx = std::max({other.low.x - high.x, 0.0, low.x - other.high.x});
        const double dy = std::max({other.low.y - high.y, 0.0, low.y - other.high.y});
        return dx * dx + dy * dy;
    }
    double GapTo(const Box& other) const
    {
        const double dx = std::max({low.x - other.high.x, 0.0, other.low.x - high.x});
        const double dy = std::max({low.y - other.high.y, 0.0, other.low.y - high.y});
        return std::hypot(dx, dy);
    }
};

/// The box in which the points of a ring with these corners stand.
Box PointBounds(const std::vector<CPoint2D>& corners)
{
    Box box;
    for (const CPoint2D& p : corners)
        box.Take(p);
    if (box.Empty())
        return box;
    const double size
        = std::max({std::abs(box.low.x), std::abs(box.low.y), std::abs(box.high.x), std::abs(box.high.y)});
    return box.Grown(kSnapReach + kRoundingReach * size);
}

/// Positions by the bits of their coordinates, in a table open to probing, and in the order they were first taken.
/// A slot holds the place of a position in the set's own list, so that the table stays small beside the points.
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
    const std::vector<CPoint2D>& Positions() const { return m_positions; }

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

/// The place of a ring's point among the points of all rings, point by point, ring by ring.
std::uint64_t PlaceOf(std::size_t ring, std::size_t point)
{
    return (static_cast<std::uint64_t>(ring) << 32) | static_cast<std::uint64_t>(point);
}

} // namespace

struct CRingLinkSearch::Site {
    CPoint2D at;
    int ring;
    std::uint32_t point; ///< its place among the ring's distinct positions
};

struct CRingLinkSearch::Nearest {
    double distance = kFar;
    int count = 0; ///< the points at that distance
    const Site* site = nullptr;
};

/// A ring's corners' box, its distinct positions once cut, and the points of them that take part once ready, with
/// boxes round runs of those points for the nearest one to a point. A ring's points come in order along it, where
/// neighbours lie at most a step apart: a run of them keeps to a small box.
class CRingLinkSearch::Ring {
public:
    Box bounds; ///< where its points stand
    std::vector<std::size_t> earlierMet; ///< the rings before it whose bounds meet its own
    std::unique_ptr<PositionSet> positions; ///< once cut
    bool ready = false;

    bool Cut() const { return positions != nullptr; }
    const std::vector<Site>& Sites() const { return m_sites; }

    void Take(const Site& site) { m_sites.push_back(site); }

    /// The boxes are laid round the runs, and round stretches of runs, once the ring's points are taken.
    void BoxRuns()
    {
        m_runs.resize((m_sites.size() + kRunSize - 1) / kRunSize);
        for (std::size_t i = 0; i < m_sites.size(); ++i)
            m_runs[i / kRunSize].Take(m_sites[i].at);
        m_stretches.resize((m_runs.size() + kRunsPerStretch - 1) / kRunsPerStretch);
        for (std::size_t run = 0; run < m_runs.size(); ++run)
            m_stretches[run / kRunsPerStretch].Take(m_runs[run]);
    }

    /// Takes into `nearest` the ring's points nearer p than it holds, measured from them as the triangulation's
    /// links measure; of equal ones the first visited, counting them.
    void Visit(const CPoint2D& p, Nearest& nearest) const
    {
        if (m_sites.empty())
            return;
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
    }

    /// The ring's point whose square distance to the box is least, or nearly least: the one nearest it within the
    /// run whose box lies nearest it; null where the ring has none.
    const Site* SiteNear(const Box& box) const
    {
        std::size_t nearestRun = 0;
        double nearestGap = kFar;
        for (std::size_t run = 0; run < m_runs.size(); ++run)
            if (const double gap = m_runs[run].SquaredGapTo(box); gap < nearestGap) {
                nearestGap = gap;
                nearestRun = run;
            }
        const Site* nearest = nullptr;
        double nearestDistance = kFar;
        const std::size_t end = std::min(m_sites.size(), (nearestRun + 1) * kRunSize);
        for (std::size_t i = nearestRun * kRunSize; i < end; ++i)
            if (const double d = box.SquaredDistanceTo(m_sites[i].at); !nearest || d < nearestDistance) {
                nearestDistance = d;
                nearest = &m_sites[i];
            }
        return nearest;
    }

    /// Visits the ring's points in order, leaving out the runs whose boxes lie farther from the box than the
    /// square root of `squaredReach`, read before each run: a point of such a run lies at least as far from it.
    template <class Visit> void ForEachSiteWithin(const Box& box, const double& squaredReach, Visit visit) const
    {
        for (std::size_t stretch = 0; stretch < m_stretches.size(); ++stretch) {
            if (m_stretches[stretch].SquaredGapTo(box) > squaredReach)
                continue;
            const std::size_t endRun = std::min(m_runs.size(), (stretch + 1) * kRunsPerStretch);
            for (std::size_t run = stretch * kRunsPerStretch; run < endRun; ++run) {
                if (m_runs[run].SquaredGapTo(box) > squaredReach)
                    continue;
                const std::size_t end = std::min(m_sites.size(), (run + 1) * kRunSize);
                for (std::size_t i = run * kRunSize; i < end; ++i)
                    visit(m_sites[i]);
            }
        }
    }

private:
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
    std::vector<Box> m_runs;
    std::vector<Box> m_stretches;
};

/// The rings of one group, in order, and the box in which their points stand.
struct CRingLinkSearch::Group {
    std::vector<std::size_t> rings;
    Box bounds;
};

/// A pair of groups, one reached and one not, with a bound on their nearest points or those points themselves.
struct CRingLinkSearch::Candidate {
    double distance = kFar;
    bool measured = false;
    std::uint64_t position = 0; ///< of the point in the group not reached, once measured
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

CRingLinkSearch::CRingLinkSearch(const RingCorners& rings, const std::vector<int>& groupOfRing)
    : m_corners(rings), m_rings(rings.size())
{
    std::vector<std::size_t> byLeft;
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        Ring& r = m_rings[ring];
        r.bounds = PointBounds(rings[ring]);
        if (r.bounds.Empty())
            continue;
        byLeft.push_back(ring);
        const int given = ring < groupOfRing.size() ? groupOfRing[ring] : -1;
        if (given < 0)
            continue;
        const auto group = static_cast<std::size_t>(given);
        if (m_groups.size() <= group)
            m_groups.resize(group + 1);
        if (!m_groups[group])
            m_groups[group] = std::make_unique<Group>();
        m_groups[group]->rings.push_back(ring);
        m_groups[group]->bounds.Take(r.bounds);
    }
    // Rings whose bounds meet are found sweeping across them from left to right.
    std::sort(byLeft.begin(), byLeft.end(),
        [this](std::size_t a, std::size_t b) { return m_rings[a].bounds.low.x < m_rings[b].bounds.low.x; });
    for (std::size_t i = 0; i < byLeft.size(); ++i)
        for (std::size_t j = i + 1;
             j < byLeft.size() && m_rings[byLeft[j]].bounds.low.x <= m_rings[byLeft[i]].bounds.high.x; ++j)
            if (m_rings[byLeft[i]].bounds.Meets(m_rings[byLeft[j]].bounds)) {
                const auto [earlier, later] = std::minmax(byLeft[i], byLeft[j]);
                m_rings[later].earlierMet.push_back(earlier);
            }
    // The sweep links sites from three distinct positions on; the first rings nearly always hold them.
    constexpr std::size_t kLeastSites = 3;
    std::vector<CPoint2D> distinct;
    for (std::size_t ring = 0; ring < rings.size() && distinct.size() < kLeastSites; ++ring) {
        if (m_rings[ring].bounds.Empty())
            continue;
        for (const CPoint2D& p : Cut(ring).positions->Positions()) {
            if (std::find(distinct.begin(), distinct.end(), p) == distinct.end())
                distinct.push_back(p);
            if (distinct.size() >= kLeastSites)
                break;
        }
    }
    m_fewPoints = distinct.size() < kLeastSites;
    m_reached.assign(m_groups.size(), 0);
}

CRingLinkSearch::~CRingLinkSearch() = default;

const CRingLinkSearch::Ring& CRingLinkSearch::Cut(std::size_t ring)
{
    Ring& r = m_rings[ring];
    if (!r.Cut()) {
        const std::vector<CPoint2D> points = PreparedRingSites(m_corners[ring]);
        // A ring's points are counted within it in 32 bits.
        if (points.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("too many ring points for the link search");
        r.positions = std::make_unique<PositionSet>(points.size());
        for (const CPoint2D& p : points)
            r.positions->Insert(p);
    }
    return r;
}

bool CRingLinkSearch::HeldBefore(std::size_t ring, const CPoint2D& p)
{
    return std::any_of(
        m_rings[ring].earlierMet.begin(), m_rings[ring].earlierMet.end(), [this, &p](std::size_t earlier) {
            return m_rings[earlier].bounds.Holds(p) && Cut(earlier).positions->Contains(p);
        });
}

const CRingLinkSearch::Ring& CRingLinkSearch::Ready(std::size_t ring)
{
    Ring& r = m_rings[ring];
    if (r.ready)
        return r;
    // Of points at one position the first, point by point, stands for them all, as the sweep takes them.
    const std::vector<CPoint2D>& positions = Cut(ring).positions->Positions();
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (!HeldBefore(ring, positions[i]))
            r.Take({positions[i], static_cast<int>(ring), static_cast<std::uint32_t>(i)});
    r.BoxRuns();
    r.ready = true;
    return r;
}

CRingLinkSearch::Nearest CRingLinkSearch::NearestWithin(const Group& group, const CPoint2D& p, double limit)
{
    // A point at the limit itself lies nearer than the search's first bound, so that it is taken, and with it every
    // point equally near.
    Nearest nearest;
    nearest.distance = limit * (1.0 + 2.0 * kBoundSlack);
    // The ring nearest the point gives a distance that leaves most others out at once. A ring whose points stand
    // beyond the nearest distance so far holds no point as near, nor one equally near; where the nearest ring's
    // do, no ring holds one.
    std::vector<double>& bounds = m_ringBounds;
    bounds.clear();
    std::size_t first = 0;
    for (std::size_t i = 0; i < group.rings.size(); ++i) {
        bounds.push_back(m_rings[group.rings[i]].bounds.SquaredDistanceTo(p));
        if (bounds[i] < bounds[first])
            first = i;
    }
    if (bounds[first] > SquaredReach(nearest.distance))
        return {};
    Ready(group.rings[first]).Visit(p, nearest);
    for (std::size_t i = 0; i < group.rings.size(); ++i)
        if (i != first && bounds[i] <= SquaredReach(nearest.distance))
            Ready(group.rings[i]).Visit(p, nearest);
    if (!nearest.site)
        return {};
    return nearest;
}

const CRingLinkSearch::Site* CRingLinkSearch::SiteNear(const Group& group, const Group& other)
{
    std::size_t nearest = group.rings.front();
    double nearestGap = kFar;
    for (const std::size_t ring : group.rings)
        if (const double gap = m_rings[ring].bounds.SquaredGapTo(other.bounds); gap < nearestGap) {
            nearestGap = gap;
            nearest = ring;
        }
    if (const Site* site = Ready(nearest).SiteNear(other.bounds))
        return site;
    // Every point of that ring stands where a ring before it holds one.
    for (const std::size_t ring : group.rings)
        if (const Site* site = Ready(ring).SiteNear(other.bounds))
            return site;
    return nullptr;
}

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
    if (!reached)
        return;
    // A group whose every point stands where an earlier ring holds one has no link; measuring it says so.
    for (std::size_t other = 0; other < m_groups.size(); ++other) {
        const Group* open = m_groups[other].get();
        if (m_reached[other] || !open)
            continue;
        Candidate candidate;
        candidate.distance = open->bounds.GapTo(reached->bounds);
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

void CRingLinkSearch::Measure(Candidate& candidate)
{
    const Group& open = *m_groups[static_cast<std::size_t>(candidate.from)];
    const Group& reached = *m_groups[static_cast<std::size_t>(candidate.to)];
    candidate.measured = true;
    candidate.distance = kFar;
    // A point near the reached group gives a distance that leaves most others out at once. Any point's distance
    // bounds the nearest link; a point whose bound lies beyond it cannot be nearer, so which point gives it does
    // not change the link found.
    const Site* start = SiteNear(open, reached);
    if (!start)
        return;
    double within = NearestWithin(reached, start->at, kFar).distance;
    if (within == kFar)
        return;
    double reach = SquaredReach(within);
    // Point by point, so that of equal distances the first point's is kept. A ring whose points all stand beyond
    // the bound is not cut.
    for (const std::size_t ring : open.rings) {
        if (m_rings[ring].bounds.SquaredGapTo(reached.bounds) > reach)
            continue;
        Ready(ring).ForEachSiteWithin(reached.bounds, reach, [&](const Site& site) {
            if (reached.bounds.SquaredDistanceTo(site.at) > reach)
                return;
            // A point whose nearest lies beyond the bound cannot be nearer than the point that gave it.
            const Nearest nearest = NearestWithin(reached, site.at, within);
            if (nearest.site && nearest.distance < candidate.distance) {
                candidate.distance = nearest.distance;
                candidate.position = PlaceOf(static_cast<std::size_t>(site.ring), site.point);
                candidate.undecided = nearest.count > 1;
                candidate.link = {site.ring, site.at, nearest.site->ring, nearest.site->at};
                if (nearest.distance < within) {
                    within = nearest.distance;
                    reach = SquaredReach(within);
                }
            }
        });
    }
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
