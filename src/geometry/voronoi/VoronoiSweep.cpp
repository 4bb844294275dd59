/*
 * Finds which sites share a Voronoi border by sweeping a line upwards over them, and reports each
 * bisector's pair of sites through a callback. Run merges two streams in order of height: the
 * sites themselves, and circle events, where an arc of the sweep front shrinks to nothing. The
 * front is a linked list of half edges from left to right, with a hash on x to enter it near a
 * given point. Both kinds of event change that list, then intersect the new neighbours to queue
 * further circle events. The vertices serve only to time these events and are not handed out.
 */
#include "geometry/voronoi/VoronoiSweep.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <new>
#include <vector>

namespace corvantia {

namespace {

// The values double as indices into an edge's regions, so they must stay 0 and 1.
enum Side { kLeft = 0, kRight = 1 };
/// Bisectors whose direction determinant is this small are parallel: the bisectors of points along one straight
/// line differ from parallel only by rounding, and must not meet far away.
constexpr double kParallel = 1e-10;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Also used for the vertices where bisectors meet; those keep the index -1.
struct Site {
    Point coord;
    int index = -1;
};

/// A bisector a·x + b·y = c between two sites.
struct Edge {
    // Bisect scales the equation so that the coefficient of the larger difference is exactly 1.
    // RightOf compares a with 1.0 and relies on that.
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    // Entry 1 is the site the sweep met later, or the higher one after a circle event; RightOf and
    // Intersect call it the top and measure from it.
    const Site* region[2] = {nullptr, nullptr};
};

// One boundary between two neighbouring arcs of the sweep front. The two ends of the list carry no
// edge, so code must check for them before reading one.
struct HalfEdge {
    HalfEdge* left = nullptr;
    HalfEdge* right = nullptr;
    Edge* edge = nullptr;
    // Set when the node leaves the list. The node itself stays in its pool, so a hash bucket that
    // still points to it can read this flag.
    bool deleted = false;
    Side side = kLeft;
    // The point where this half edge meets its right neighbour; it must stay set as long as the
    // event is queued, because the order reads it.
    Site* vertex = nullptr;
    // The height at which the sweep meets the event: the vertex's y plus the radius of its circle.
    double ystar = 0.0;
    std::uint64_t eventNumber = 0; ///< the order in which circle events were queued
    std::size_t queuePlace = kNotQueued; ///< the place in the event queue's heap
    static constexpr std::size_t kNotQueued = std::numeric_limits<std::size_t>::max();
};

/// About what one queued event takes, for the report of a failed allocation.
constexpr std::size_t kEventNodeBytes = sizeof(void*);

/// The order of circle events: lowest first, then leftmost, and of equal ones the one queued last. A coordinate that
/// is not a number counts as beyond every other, so that the order stays one order whatever the sites.
struct EventOrder {
    static double Key(double v) { return std::isnan(v) ? std::numeric_limits<double>::infinity() : v; }

    bool operator()(const HalfEdge* a, const HalfEdge* b) const
    {
        if (Key(a->ystar) != Key(b->ystar))
            return Key(a->ystar) < Key(b->ystar);
        if (Key(a->vertex->coord.x) != Key(b->vertex->coord.x))
            return Key(a->vertex->coord.x) < Key(b->vertex->coord.x);
        // Numbers are never shared, so two different events never compare equal.
        return a->eventNumber > b->eventNumber;
    }
};

/// The circle events waiting: a binary heap in `EventOrder`, which orders every two events one way, so that they
/// leave in one order whatever the heap's shape. Each half edge knows its place, so that it is taken out at once.
class EventQueue {
public:
    bool empty() const { return m_heap.empty(); }
    std::size_t size() const { return m_heap.size(); }
    HalfEdge* Lowest() const { return m_heap.front(); }

    void Insert(HalfEdge* h)
    {
        h->queuePlace = m_heap.size();
        m_heap.push_back(h);
        Raise(h->queuePlace);
    }

    // Does nothing for a half edge that is not queued. Otherwise the heap's last entry fills the
    // gap.
    void Remove(HalfEdge* h)
    {
        const std::size_t place = h->queuePlace;
        if (place == HalfEdge::kNotQueued)
            return;
        h->queuePlace = HalfEdge::kNotQueued;
        HalfEdge* last = m_heap.back();
        m_heap.pop_back();
        if (place == m_heap.size())
            return;
        Put(place, last);
        // The entry moved in comes from another part of the heap and may belong higher or lower
        // than the gap. Raise runs first, and Lower then starts from wherever the entry ended up;
        // at most one of them moves it.
        Raise(place);
        Lower(last->queuePlace);
    }

private:
    void Put(std::size_t place, HalfEdge* h)
    {
        m_heap[place] = h;
        h->queuePlace = place;
    }

    // Shifts later-ordered parents down and writes the entry once at its final place. The parent
    // of places 5 and 6 is place 2.
    void Raise(std::size_t place)
    {
        HalfEdge* h = m_heap[place];
        while (place > 0) {
            const std::size_t parent = (place - 1) / 2;
            if (!m_before(h, m_heap[parent]))
                break;
            Put(place, m_heap[parent]);
            place = parent;
        }
        Put(place, h);
    }

    void Lower(std::size_t place)
    {
        HalfEdge* h = m_heap[place];
        const std::size_t count = m_heap.size();
        while (true) {
            std::size_t child = 2 * place + 1;
            if (child >= count)
                break;
            // The earlier of the two children must move up, or it would end up below its sibling.
            if (child + 1 < count && m_before(m_heap[child + 1], m_heap[child]))
                ++child;
            if (!m_before(m_heap[child], h))
                break;
            Put(place, m_heap[child]);
            place = child;
        }
        Put(place, h);
    }

    std::vector<HalfEdge*> m_heap;
    EventOrder m_before;
};

double Distance(const Site& s, const Site& t)
{
    return std::hypot(s.coord.x - t.coord.x, s.coord.y - t.coord.y);
}

class Sweep {
public:
    // Needs at least one site, ordered by y and then x, since the sweep takes them as they come.
    // The callback is kept by reference and must outlive the sweep. The site list must not grow
    // afterwards, because edges point into it.
    Sweep(const std::vector<VoronoiSite>& input, const std::function<void(int, int)>& link) : m_link(link)
    {
        for (const VoronoiSite& s : input)
            m_sites.push_back(Site{{s.x, s.y}, s.index});
        m_xmin = m_xmax = m_sites.front().coord.x;
        for (const Site& s : m_sites) {
            m_xmin = std::min(m_xmin, s.coord.x);
            m_xmax = std::max(m_xmax, s.coord.x);
        }
        m_ymin = m_sites.front().coord.y;
        m_ymax = m_sites.back().coord.y;
        // Sites on one vertical line have no width; 1 keeps the bucket division in LeftBoundary
        // from dividing by zero.
        m_dx = m_xmax - m_xmin > 0.0 ? m_xmax - m_xmin : 1.0;
        m_dy = m_ymax - m_ymin > 0.0 ? m_ymax - m_ymin : 1.0;
        // The bucket count grows with the square root of the site count: 12 sites give a root of 4
        // and 8 buckets. It is never below 4, so the first and last buckets are distinct.
        const int root = static_cast<int>(std::sqrt(static_cast<double>(m_sites.size()) + 4.0));
        m_hash.assign(static_cast<std::size_t>(2 * root), nullptr);
    }

    /// The sweep's place among the sites and the bytes its nodes take, for the report of a failed allocation.
    int SiteIndex() const { return static_cast<int>(m_next); }
    std::size_t BytesInUse() const
    {
        return m_sites.capacity() * sizeof(Site) + m_hash.capacity() * sizeof(HalfEdge*)
            + m_events.size() * kEventNodeBytes + m_halfEdges.size() * sizeof(HalfEdge) + m_edges.size() * sizeof(Edge)
            + m_vertices.size() * sizeof(Site);
    }

    void Run()
    {
        // The lowest site starts the front alone and gets no event of its own; it stands for the
        // region beyond both ends.
        const Site* bottom = NextSite();
        m_bottom = bottom;
        m_leftEnd = NewHalfEdge(nullptr, kLeft);
        m_rightEnd = NewHalfEdge(nullptr, kLeft);
        m_leftEnd->right = m_rightEnd;
        m_rightEnd->left = m_leftEnd;
        m_hash.front() = m_leftEnd;
        m_hash.back() = m_rightEnd;

        const Site* site = NextSite();
        Point lowest;
        while (true) {
            if (!m_events.empty())
                lowest = LowestEvent();
            // A site goes first only when it is strictly lower, or equally high and further left.
            // At exactly the same point the circle event goes first.
            if (site
                && (m_events.empty() || site->coord.y < lowest.y
                    || (site->coord.y == lowest.y && site->coord.x < lowest.x))) {
                SiteEvent(site);
                site = NextSite();
            } else if (!m_events.empty()) {
                CircleEvent();
            } else {
                break;
            }
        }
    }

private:
    // Hands out the sites in order, skipping any at the same coordinates as the one before it. Of
    // such a run only the first is used, so the callback never receives the indices of the others.
    // Null means that none are left.
    const Site* NextSite()
    {
        while (m_next < m_sites.size()) {
            const Site* s = &m_sites[m_next++];
            if (m_next >= 2) {
                const Site& before = m_sites[m_next - 2];
                if (&before != s && before.coord.x == s->coord.x && before.coord.y == s->coord.y)
                    continue;
            }
            return s;
        }
        return nullptr;
    }

    HalfEdge* NewHalfEdge(Edge* e, Side side)
    {
        HalfEdge& h = m_halfEdges.emplace_back();
        h.edge = e;
        h.side = side;
        return &h;
    }

    static void Insert(HalfEdge* after, HalfEdge* h)
    {
        h->left = after;
        h->right = after->right;
        after->right->left = h;
        after->right = h;
    }

    static void Delete(HalfEdge* h)
    {
        h->left->right = h->right;
        h->right->left = h->left;
        h->deleted = true;
    }

    // Null for a bucket that is out of range, empty or stale. Stale entries are cleared here, on
    // the first look, so Delete need not search the hash.
    HalfEdge* FromHash(int bucket)
    {
        if (bucket < 0 || bucket >= static_cast<int>(m_hash.size()))
            return nullptr;
        HalfEdge* h = m_hash[static_cast<std::size_t>(bucket)];
        if (!h || !h->deleted)
            return h;
        m_hash[static_cast<std::size_t>(bucket)] = nullptr;
        return nullptr;
    }

    // Whether p, a point on the sweep line, lies right of this half edge's place on the front.
    // Must not be called for the two ends, which have no edge.
    bool RightOf(const HalfEdge* el, const Point& p) const
    {
        const Edge* e = el->edge;
        const Site* top = e->region[1];
        const bool rightOfSite = p.x > top->coord.x;
        // A left half edge stays on the left of its top site and a right one on the right, so
        // these two cases need no arithmetic.
        if (rightOfSite && el->side == kLeft)
            return true;
        if (!rightOfSite && el->side == kRight)
            return false;
        bool above = false;
        if (e->a == 1.0) {
            const double dyp = p.y - top->coord.y;
            const double dxp = p.x - top->coord.x;
            bool fast = false;
            // For steep bisectors, cheap tests come first; the full comparison below runs only
            // when they leave the answer open.
            if ((!rightOfSite && e->b < 0.0) || (rightOfSite && e->b >= 0.0)) {
                above = dyp >= e->b * dxp;
                fast = above;
            } else {
                above = p.x + p.y * e->b > e->c;
                if (e->b < 0.0)
                    above = !above;
                if (!above)
                    fast = true;
            }
            if (!fast) {
                const double dxs = top->coord.x - e->region[0]->coord.x;
                above = e->b * (dxp * dxp - dyp * dyp) < dxs * dyp * (1.0 + 2.0 * dxp / dxs + e->b * e->b);
                if (e->b < 0.0)
                    above = !above;
            }
        } else {
            // The bisector's height at p.x is compared by distance: the point there is above the
            // line's reach once p is further from it than the top site. For sites (0,0) and (0,2)
            // and p (1,4), yl is 1 and 9 > 1 + 1 holds, so p is left of the right half edge.
            const double yl = e->c - e->a * p.x;
            const double t1 = p.y - yl;
            const double t2 = p.x - top->coord.x;
            const double t3 = yl - top->coord.y;
            above = t1 * t1 > t2 * t2 + t3 * t3;
        }
        return el->side == kLeft ? above : !above;
    }

    // Finds the half edge directly left of p: the hash gives a start nearby, and the list is
    // walked from there.
    HalfEdge* LeftBoundary(const Point& p)
    {
        const int size = static_cast<int>(m_hash.size());
        int bucket = TruncateToInt((p.x - m_xmin) / m_dx * size);
        // The largest x gives a bucket equal to the size, one past the end.
        bucket = std::clamp(bucket, 0, size - 1);
        HalfEdge* h = FromHash(bucket);
        // Looks outwards on both sides in turn, and falls back to the left end once both
        // directions have run out.
        for (int i = 1; !h; ++i) {
            if ((h = FromHash(bucket - i)) != nullptr)
                break;
            if ((h = FromHash(bucket + i)) != nullptr)
                break;
            if (bucket - i < 0 && bucket + i >= size) {
                h = m_leftEnd;
                break;
            }
        }
        if (h == m_leftEnd || (h != m_rightEnd && RightOf(h, p))) {
            do
                h = h->right;
            while (h != m_rightEnd && RightOf(h, p));
            h = h->left;
        } else {
            do
                h = h->left;
            while (h != m_leftEnd && !RightOf(h, p));
        }
        // The outer buckets keep the two ends for good, so the search finds a start whatever else
        // has gone stale.
        if (bucket > 0 && bucket < size - 1)
            m_hash[static_cast<std::size_t>(bucket)] = h;
        return h;
    }

    const Site* LeftRegion(const HalfEdge* h) const
    {
        if (!h->edge)
            return m_bottom;
        return h->side == kLeft ? h->edge->region[kLeft] : h->edge->region[kRight];
    }

    const Site* RightRegion(const HalfEdge* h) const
    {
        if (!h->edge)
            return m_bottom;
        return h->side == kLeft ? h->edge->region[kRight] : h->edge->region[kLeft];
    }

    // Makes the bisector and reports its pair at once. For (0,0) and (4,2), c is 10 before
    // scaling; dx is larger, so a = 1, b = 0.5 and c = 2.5, which the midpoint (2,1) satisfies.
    // The sites must differ, or the division is by zero.
    Edge* Bisect(const Site* s1, const Site* s2)
    {
        Edge& e = m_edges.emplace_back();
        e.region[0] = s1;
        e.region[1] = s2;
        const double dx = s2->coord.x - s1->coord.x;
        const double dy = s2->coord.y - s1->coord.y;
        e.c = s1->coord.x * dx + s1->coord.y * dy + (dx * dx + dy * dy) * 0.5;
        if (std::abs(dx) > std::abs(dy)) {
            e.a = 1.0;
            e.b = dy / dx;
            e.c /= dx;
        } else {
            e.b = 1.0;
            e.a = dx / dy;
            e.c /= dy;
        }
        m_link(s1->index, s2->index);
        return &e;
    }

    // Null when the two half edges do not meet: one is an end, both have the same top site, they
    // are parallel, or the lines cross outside the half that exists.
    Site* Intersect(const HalfEdge* h1, const HalfEdge* h2)
    {
        const Edge* e1 = h1->edge;
        const Edge* e2 = h2->edge;
        if (!e1 || !e2 || e1->region[1] == e2->region[1])
            return nullptr;
        const double d = e1->a * e2->b - e1->b * e2->a;
        if (-kParallel < d && d < kParallel)
            return nullptr;
        const double xint = (e1->c * e2->b - e2->c * e1->b) / d;
        const double yint = (e2->c * e1->a - e1->c * e2->a) / d;
        const Site* r1 = e1->region[1];
        const Site* r2 = e2->region[1];
        // The crossing must lie on the proper side of the lower of the two top sites, so that
        // edge's half is the one tested.
        const bool firstLower = r1->coord.y < r2->coord.y || (r1->coord.y == r2->coord.y && r1->coord.x < r2->coord.x);
        const HalfEdge* el = firstLower ? h1 : h2;
        const Edge* e = firstLower ? e1 : e2;
        const bool rightOfSite = xint >= e->region[1]->coord.x;
        if ((rightOfSite && el->side == kLeft) || (!rightOfSite && el->side == kRight))
            return nullptr;
        Site& v = m_vertices.emplace_back();
        v.coord = {xint, yint};
        return &v;
    }

    // The offset is the circle's radius: a vertex at y 3 with radius 5 is met at 8, when the line
    // leaves the circle. A half edge already queued must go through QueueDelete first, or its old
    // heap entry would remain.
    void QueueInsert(HalfEdge* h, Site* v, double offset)
    {
        h->vertex = v;
        h->ystar = v->coord.y + offset;
        h->eventNumber = ++m_eventsQueued;
        m_events.Insert(h);
    }

    void QueueDelete(HalfEdge* h)
    {
        if (!h->vertex)
            return;
        m_events.Remove(h);
        h->vertex = nullptr;
    }

    Point LowestEvent() const
    {
        const HalfEdge* h = m_events.Lowest();
        return {h->vertex->coord.x, h->ystar};
    }

    HalfEdge* ExtractLowest()
    {
        HalfEdge* h = m_events.Lowest();
        m_events.Remove(h);
        return h;
    }

    // Splits the arc above which the new site appears. One edge gets two half edges, left and
    // right, and the new site's arc lies between them.
    void SiteEvent(const Site* site)
    {
        HalfEdge* lbnd = LeftBoundary(site->coord);
        HalfEdge* rbnd = lbnd->right;
        const Site* bot = RightRegion(lbnd);
        Edge* e = Bisect(bot, site);
        HalfEdge* bisector = NewHalfEdge(e, kLeft);
        Insert(lbnd, bisector);
        if (Site* p = Intersect(lbnd, bisector)) {
            // The waiting event was worked out with the former right neighbour, which the new half
            // edge now separates from this one.
            QueueDelete(lbnd);
            QueueInsert(lbnd, p, Distance(*p, *site));
        }
        lbnd = bisector;
        bisector = NewHalfEdge(e, kRight);
        Insert(lbnd, bisector);
        if (Site* p = Intersect(bisector, rbnd))
            QueueInsert(bisector, p, Distance(*p, *site));
    }

    // The arc between the lowest event's half edge and its right neighbour vanishes. Both leave
    // the list, and one new bisector between the outer two regions takes their place.
    void CircleEvent()
    {
        HalfEdge* lbnd = ExtractLowest();
        HalfEdge* llbnd = lbnd->left;
        HalfEdge* rbnd = lbnd->right;
        HalfEdge* rrbnd = rbnd->right;
        const Site* bot = LeftRegion(lbnd);
        const Site* top = RightRegion(rbnd);
        Site* v = lbnd->vertex;
        Delete(lbnd);
        // The right neighbour may have an event of its own waiting, which must not fire once it
        // has left the list.
        QueueDelete(rbnd);
        Delete(rbnd);
        Side side = kLeft;
        // Bisect wants the higher site second. After a swap the right side keeps the regions in
        // place: LeftRegion still gives the site that was on the left.
        if (bot->coord.y > top->coord.y) {
            std::swap(bot, top);
            side = kRight;
        }
        Edge* e = Bisect(bot, top);
        HalfEdge* bisector = NewHalfEdge(e, side);
        Insert(llbnd, bisector);
        if (Site* p = Intersect(llbnd, bisector)) {
            QueueDelete(llbnd);
            // Every site on the circle is equally far from the vertex, so the distance to one of
            // them is the radius.
            QueueInsert(llbnd, p, Distance(*p, *bot));
        }
        if (Site* p = Intersect(bisector, rrbnd))
            QueueInsert(bisector, p, Distance(*p, *bot));
        (void)v;
    }

    const std::function<void(int, int)>& m_link;
    std::vector<Site> m_sites;
    std::size_t m_next = 0;
    const Site* m_bottom = nullptr;
    double m_xmin = 0.0, m_xmax = 0.0, m_ymin = 0.0, m_ymax = 0.0, m_dx = 1.0, m_dy = 1.0;
    std::vector<HalfEdge*> m_hash;
    /// The circle events waiting, in the order they are met. A half edge is queued at most once.
    EventQueue m_events;
    std::uint64_t m_eventsQueued = 0;
    HalfEdge* m_leftEnd = nullptr;
    HalfEdge* m_rightEnd = nullptr;
    // Node pools: stable addresses, all released together when the sweep ends.
    std::deque<HalfEdge> m_halfEdges;
    std::deque<Edge> m_edges;
    std::deque<Site> m_vertices;
};

} // namespace

// Fewer than three sites produce no calls at all, not even for a pair. When memory runs out during
// the sweep, the failure is reported and passed on; pairs already handed to the callback stay
// reported.
void SweepVoronoiBisectors(const std::vector<VoronoiSite>& sites, const std::function<void(int, int)>& link)
{
    if (sites.size() < 3)
        return;
    Sweep sweep(sites, link);
    try {
        sweep.Run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Insufficient memory processing site %d (%d bytes in use)\n", sweep.SiteIndex(),
            static_cast<int>(std::min<std::size_t>(sweep.BytesInUse(), std::numeric_limits<int>::max())));
        throw;
    }
}

} // namespace corvantia
