/*
 * Triangulates the rings of an outline and keeps the links that run inside it. Triangulate drives
 * the steps: Delaunay links over the ring points, ring edges forced in where they are missing,
 * then links outside the fill dropped. The steps share their state through the points themselves:
 * `links` holds the triangulation, `next` and `prev` the rings, `coincident` the twins at one
 * position. Forcing an edge cuts links and leaves holes, which TriangulateFace traces and fills by
 * running Triangulate again on a small outline made of the hole's corners. IsPointInside reads the
 * bounds and bands laid by ComputeRingBounds and BuildEdgeBins, so both must follow changes to the
 * rings.
 */
#include "fillengine/regions/rings/OutlinePoints.h"

#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/parallel/WorkerPool.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/regions/rings/VornoiDiagram.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kRectMargin = 2.0;
// Horizontal distance from a crossing within which IsPointInside reports the point as touching an
// edge.
constexpr double kOnEdge = 1e-8;
constexpr double kCrossTolerance = 0.0001;
constexpr double kOnSegmentTolerance = 0.00001;
// Sides of a forced edge that lost links, kept as bits so that they add up: 1 | 2 = 3 means both
// sides need filling.
constexpr int kSideRight = 1;
constexpr int kSideLeft = 2;
/// Height of the bands the ring edges are binned in for the inside test: about one ring step, so that a band
/// holds few edges beyond those that cross its height.
constexpr double kEdgeBandHeight = 4.0;
/// Points whose links one task tests for lying inside: enough that a task outweighs handing it over.
constexpr std::size_t kPointsPerInsideTask = 256;

// Compares positions, not pointers, and looks through the coincident twins too: a link to a twin
// of a ring neighbour runs along the ring just as a link to the neighbour itself does.
bool IsRingNeighbourOf(const CDPoint* p, const CPoint2D& position)
{
    if (*p->next == position || *p->prev == position)
        return true;
    for (const CDPoint* c : p->coincident)
        if (*c->next == position || *c->prev == position)
            return true;
    return false;
}

void UnlinkBoth(CDPoint* a, CDPoint* b)
{
    std::erase(a->links, b);
    std::erase(b->links, a);
}

void LinkBoth(CDPoint* a, CDPoint* b)
{
    a->AddLink(b);
    b->AddLink(a);
}

/// The larger x of a binned edge: a scan to the right from a point at or beyond it never crosses the edge. NaN
/// when an end is not a number, and such edges are binned before all others.
double RightEnd(const COutlinePoints::EdgeBins& edge)
{
    // NaN is tested for first because std::max would let it through or drop it by argument order:
    // std::max(5.0, NaN) gives 5.
    return std::isnan(edge.from.x) || std::isnan(edge.to.x) ? std::nan("") : std::max(edge.from.x, edge.to.x);
}

} // namespace

// Judges the turning sense of a ring at one corner: the point with the lowest y and, among equals,
// the largest x. No part of the ring lies beyond that corner, so the sign of the cross product
// there holds for the whole ring, however it bends elsewhere. A cross product of zero counts as 1.
// NaiveTriangulate compares the result with `hole` to pick the side to fill.
void COutlinePoints::ComputeOrientations()
{
    for (std::size_t ring = 0; ring < heads.size(); ++ring) {
        CDPoint* head = heads[ring];
        if (!head)
            continue;
        CDPoint* lowest = head;
        for (CDPoint* p = head->next; p != head; p = p->next)
            if (p->y < lowest->y || (p->y == lowest->y && p->x > lowest->x))
                lowest = p;
        outlines[ring].orientation = CrossProduct(*lowest->prev - *lowest, *lowest->next - *lowest) >= 0.0 ? 1 : 0;
    }
}

// Lays a whole-number box with a margin round each ring and one round them all, and resets the
// labels of the ring points to -1. LabelComponents relies on that reset, while TriangulateFace's
// `sequenceIndex` would be lost by it.
void COutlinePoints::ComputeRingBounds()
{
    ringRects.assign(heads.size(), RingRect{});
    bool first = true;
    for (std::size_t ring = 0; ring < heads.size(); ++ring) {
        CDPoint* head = heads[ring];
        if (!head)
            continue;
        RingRect& r = ringRects[ring];
        // The box starts round the head. With x = 10.5 it spans 8 to 12; a next point at 11.2
        // comes within 1 of the right side, as 12.2 > 12, and moves it to ceil(13.2) = 14.
        r = {static_cast<int>(std::floor(head->x - kRectMargin)), static_cast<int>(std::floor(head->y - kRectMargin)),
            static_cast<int>(std::floor(head->x + kRectMargin)), static_cast<int>(std::floor(head->y + kRectMargin))};
        // The shared bounds are seeded from the first ring that has points, so that no leftover
        // values from an earlier run widen them.
        if (first) {
            boundsLeft = r.left;
            boundsTop = r.top;
            boundsRight = r.right;
            boundsBottom = r.bottom;
            first = false;
        }
        CDPoint* p = head;
        do {
            p->connectionId = -1;
            p->objectIndex = -1;
            p->sequenceIndex = -1;
            auto extend = [&](RingRect& rect) {
                if (p->x < rect.left)
                    rect.left = static_cast<int>(std::floor(p->x - kRectMargin));
                if (p->x + 1.0 > rect.right)
                    rect.right = static_cast<int>(std::ceil(p->x + kRectMargin));
                if (p->y < rect.top)
                    rect.top = static_cast<int>(std::floor(p->y - kRectMargin));
                if (p->y + 1.0 > rect.bottom)
                    rect.bottom = static_cast<int>(std::ceil(p->y + kRectMargin));
            };
            // The ring's own box was built from the head, but the shared bounds may come from an
            // earlier ring, so they are extended by the head as well.
            if (p != head)
                extend(r);
            RingRect bounds{boundsLeft, boundsTop, boundsRight, boundsBottom};
            extend(bounds);
            boundsLeft = bounds.left;
            boundsTop = bounds.top;
            boundsRight = bounds.right;
            boundsBottom = bounds.bottom;
            p = p->next;
        } while (p != head);
    }
}

// Sorts the ring edges into horizontal bands, so that the inside test reads one band per ring
// instead of walking it. Needs current bounds from ComputeRingBounds, since rows are counted from
// `boundsTop`.
void COutlinePoints::BuildEdgeBins()
{
    bandHeight = kEdgeBandHeight;
    // The extra row takes the remainder of the division: a height of 10 with bands of 4 gives 10 /
    // 4 + 1 = 3 rows.
    const int rows = (boundsBottom - boundsTop) / static_cast<int>(bandHeight) + 1;
    edgeBands.assign(heads.size(), std::vector<std::vector<EdgeBins>>(static_cast<std::size_t>(std::max(rows, 1))));
    for (std::size_t ring = 0; ring < heads.size(); ++ring) {
        CDPoint* head = heads[ring];
        if (!head)
            continue;
        CDPoint* p = head;
        do {
            const CDPoint* a = p->prev;
            int r1 = static_cast<int>(std::floor((a->y - boundsTop) / bandHeight));
            int r2 = static_cast<int>(std::floor((p->y - boundsTop) / bandHeight));
            if (r1 > r2)
                std::swap(r1, r2);
            // An edge goes into every band it spans. With `boundsTop` 0, one from y = 3 to y = 9
            // lands in bands 0, 1 and 2, so a scan at any height between finds it in its own band.
            for (int r = std::max(r1, 0); r <= r2 && r < rows; ++r)
                edgeBands[ring][static_cast<std::size_t>(r)].push_back({*a, *p});
            p = p->next;
        } while (p != head);
        // Rightmost first, so that a scan to the right stops at the first edge it cannot cross.
        for (std::vector<EdgeBins>& band : edgeBands[ring])
            std::sort(band.begin(), band.end(), [](const EdgeBins& e, const EdgeBins& f) {
                // NaN cannot be ordered by > alone, which would break the strict ordering
                // std::sort requires. Placing such edges first also keeps them from ending a scan:
                // in IsPointInside, NaN <= x is false.
                const double ke = RightEnd(e);
                const double kf = RightEnd(f);
                return std::isnan(ke) ? !std::isnan(kf) : ke > kf;
            });
    }
}

// Adds up the signed crossings of a scan to the right over rings 0 to `lastRing`, or over all of
// them when it is negative, and applies the fill rule to the sum. `touched` is set to 1 but never
// cleared here, so the caller must zero it first. A fill rule other than 0 or 1 yields false.
bool COutlinePoints::IsPointInside(int lastRing, int& touched, double x, double y) const
{
    const int last = lastRing < 0 ? RingCount() - 1 : std::min(lastRing, RingCount() - 1);
    int sum = 0;
    const int fx = static_cast<int>(std::floor(x));
    const int fy = static_cast<int>(std::floor(y));
    for (int ring = 0; ring <= last; ++ring) {
        const CDPoint* head = heads[static_cast<std::size_t>(ring)];
        if (!head)
            continue;
        if (!ringRects.empty()) {
            const RingRect& r = ringRects[static_cast<std::size_t>(ring)];
            // Half open on the floored coordinates: a box from 8 to 14 admits the cells 8 to 13.
            if (fx < r.left || fx >= r.right || fy < r.top || fy >= r.bottom)
                continue;
        }
        auto count = [&](const CPoint2D& a, const CPoint2D& b) {
            double crossing = 0.0;
            const int c = CIslandOutline::CrossScanEdge(a, b, x, y, CPoint2D(), crossing);
            if (c != 0 && std::abs(crossing - x) < kOnEdge)
                touched = 1;
            sum += c;
        };
        if (!edgeBands.empty()) {
            // A row above or below the bands holds no edges, so the ring then adds nothing to the
            // sum.
            const int row = static_cast<int>(std::floor((y - boundsTop) / bandHeight));
            const auto& bands = edgeBands[static_cast<std::size_t>(ring)];
            if (row >= 0 && row < static_cast<int>(bands.size()))
                for (const EdgeBins& e : bands[static_cast<std::size_t>(row)]) {
                    if (RightEnd(e) <= x)
                        break; // this edge and every one after it end at or left of the point
                    count(e.from, e.to);
                }
        } else {
            const CDPoint* p = head;
            do {
                count(*p->prev, *p);
                p = p->next;
            } while (p != head);
        }
    }
    if (fillRule == 0)
        return sum != 0;
    // Compared with 0 rather than 1, because the remainder of a negative odd sum is -1.
    if (fillRule == 1)
        return sum % 2 != 0;
    return false;
}

// Numbers the connected groups of linked points by breadth-first search. Needs `objectIndex` at -1
// beforehand. A point with at most one link starts no group, though it takes the label of a group
// that reaches it; two points linked only to each other stay at -1.
void COutlinePoints::LabelComponents()
{
    int label = 0;
    ForEachPoint([&](CDPoint* start) {
        if (start->objectIndex != -1 || start->links.size() <= 1)
            return;
        std::deque<CDPoint*> queue{start};
        start->objectIndex = label;
        while (!queue.empty()) {
            CDPoint* p = queue.front();
            queue.pop_front();
            for (CDPoint* l : p->links)
                if (l->objectIndex == -1) {
                    // Labelled on entering the queue, not on leaving it, so that a point reached
                    // from several neighbours is queued once.
                    l->objectIndex = label;
                    queue.push_back(l);
                }
        }
        ++label;
    });
    componentCount = label;
}

void COutlinePoints::ComputeDelaunayLinks()
{
    CVornoiDiagram diagram;
    ForEachPoint([&](CDPoint* p) { diagram.AddSite(p); });
    // TraceFace takes its limit on the length of a walk from this count.
    pointCount = diagram.SiteCount();
    diagram.Compute();
}

void COutlinePoints::PrepareSites()
{
    // Ring by ring, so that each ring is snapped while its points are still at hand.
    for (CDPoint*& head : heads) {
        if (!head)
            continue;
        // Merging comes before snapping, so closeness is judged on the coordinates as they were,
        // and the walk below meets just the points that remain.
        MergeClosePoints(head);
        CDPoint* p = head;
        do {
            CVornoiDiagram::Snap(*p);
            p = p->next;
        } while (p != head);
    }
}

// Returns 1 when the plain Delaunay links are left as they are, 0 when they were constrained to
// the rings. `nested` marks a run on a face copied by TriangulateFace; `fillCorners` makes edge
// insertion merely cut links and leaves the filling to NaiveTriangulate.
int COutlinePoints::Triangulate(int nested, int constrain, int fillCorners)
{
    ComputeOrientations();
    if (!nested)
        Clean(constrain != 0);
    ComputeDelaunayLinks();
    if (!constrain)
        return 1;

    for (CDPoint* head : heads) {
        if (!head)
            continue;
        CDPoint* p = head;
        do {
            CDPoint* n = p->next;
            // The link may hang on a twin at the same position, so the twins are asked before the
            // edge is taken as missing. An edge with an unlinked end is passed over, as the search
            // for crossings starts from the links.
            bool linked = p->HasLinkAt(*n);
            for (const CDPoint* c : p->coincident)
                linked = linked || c->HasLinkAt(*n);
            if (!linked && !p->links.empty() && !n->links.empty())
                InsertRingEdge(p, n, nested, fillCorners);
            // InsertRingEdge may have spliced points in after `p`. The walk then passes through
            // them, and finds the pieces already linked.
            p = p->next;
        } while (p != head);
    }
    // Done after the insertions, which can add ring points. A nested run must skip this: resetting
    // `sequenceIndex` would cut the tie between the copied points and their originals.
    if (!nested) {
        ComputeRingBounds();
        BuildEdgeBins();
    }
    RemoveOutsideLinks();
    if (fillCorners)
        NaiveTriangulate();
    if (!nested)
        LabelComponents();
    return 0;
}

void COutlinePoints::RemoveOutsideLinks()
{
    // A link is dropped when either end, looking along it, finds it neither along its ring nor with its middle
    // inside. Dropping a link takes it out of both ends' lists and leaves the others in their order, so every
    // link's fate is settled before any is dropped. The middle is the same seen from either end: where both ends
    // would test it, the end that comes first by address does.
    std::vector<CDPoint*> points;
    // Running totals that give each point its own stretch of `dropped`: points with 3 and 2 links
    // give 0, 3, 5, so the second point's link 1 is flagged at 3 + 1 = 4.
    std::vector<std::size_t> firstLink{0};
    ForEachPoint([&](CDPoint* p) {
        points.push_back(p);
        firstLink.push_back(firstLink.back() + p->links.size());
    });
    // Bytes rather than std::vector<bool>, whose packed bits would have tasks writing neighbouring
    // flags in the same word at once.
    std::vector<unsigned char> dropped(firstLink.back(), 0);
    auto settle = [&](std::size_t point) {
        CDPoint* p = points[point];
        for (std::size_t i = 0; i < p->links.size(); ++i) {
            CDPoint* l = p->links[i];
            // Ring edges are kept untested: their middle lies on the outline itself and would
            // count as touching.
            if (IsRingNeighbourOf(p, *l))
                continue;
            // The test is left to the other end only if that end really will make it: it must come
            // first, hold the link back, and not take this point for a ring neighbour. std::less
            // gives an order even between pointers into separate allocations.
            const bool testedFromOtherEnd = std::less<const CDPoint*>()(l, p)
                && std::find(l->links.begin(), l->links.end(), p) != l->links.end() && !IsRingNeighbourOf(l, *p);
            if (testedFromOtherEnd)
                continue;
            int touched = 0;
            const CPoint2D mid = (*p + *l) * 0.5;
            const bool inside = IsPointInside(-1, touched, mid.x, mid.y);
            dropped[firstLink[point] + i] = !inside || touched;
        }
    };
    // Rounded up, so that a last partial block is kept: 600 points make (600 + 255) / 256 = 3
    // blocks, the third holding points 512 to 599.
    const std::size_t blocks = (points.size() + kPointsPerInsideTask - 1) / kPointsPerInsideTask;
    WorkerPool::RunShared(static_cast<int>(blocks), AvailableProcessors(), [&](int block) {
        const std::size_t first = static_cast<std::size_t>(block) * kPointsPerInsideTask;
        for (std::size_t point = first; point < std::min(first + kPointsPerInsideTask, points.size()); ++point)
            settle(point);
    });
    // Collected as pointer pairs first, because unlinking shifts the lists and the indices behind
    // `dropped` would no longer match.
    std::vector<std::pair<CDPoint*, CDPoint*>> drops;
    for (std::size_t point = 0; point < points.size(); ++point)
        for (std::size_t i = 0; i < points[point]->links.size(); ++i)
            if (dropped[firstLink[point] + i])
                drops.emplace_back(points[point], points[point]->links[i]);
    for (const auto& [p, l] : drops)
        UnlinkBoth(p, l);
}

// Forces the ring edge from `p` to `q` into the triangulation. It cuts the links that cross the
// edge, notes on which sides they lay, makes points where the edge meets others, and then links
// the pieces and refills the sides. With `deferred` it stops after the cutting; with `nested` the
// edge is linked whole and the ring gains no points.
void COutlinePoints::InsertRingEdge(CDPoint* p, CDPoint* q, int nested, int deferred)
{
    if (p == q)
        return;
    auto withLinks = [](CDPoint* v) {
        if (!v->links.empty())
            return v;
        for (CDPoint* c : v->coincident)
            if (!c->links.empty())
                return c;
        return v;
    };
    p = withLinks(p);
    q = withLinks(q);
    if (p->HasLinkAt(*q))
        return;
    // The list is flat, two entries to a pair, so the loop steps by two. A pair found here is a
    // ring edge already cut by another one; forcing it back in would cut that other edge in turn.
    for (auto it = recordedPairs.begin(); it != recordedPairs.end(); ++it) {
        auto next = std::next(it);
        if (next == recordedPairs.end())
            break;
        if ((*it == p && *next == q) || (*it == q && *next == p))
            return;
        it = next;
    }

    struct Inserted {
        CDPoint* point;
        double u;
    };
    std::vector<Inserted> made;
    unsigned sides = 0;
    bool crossed = false;
    bool retriangulate = false;
    const double pq = q->Distance(*p);
    auto positionTaken = [&](const CPoint2D& at) {
        return std::any_of(made.begin(), made.end(), [&](const Inserted& n) { return *n.point == at; });
    };
    auto makeAt = [&](const CPoint2D& at, const CDPoint* like, CDPoint* twin) {
        CDPoint copy(at.x, at.y);
        copy.ringIndex = like->ringIndex;
        copy.objectIndex = like->objectIndex;
        CDPoint* n = NewPoint(copy);
        if (twin) {
            twin->AddCoincident(n);
            n->AddCoincident(twin);
        }
        CPoint2D closest;
        DistanceToSegment(*q, *p, closest, at);
        // `u` is the place along the edge, 0 at `p` and 1 at `q`: on an edge of length 10, a point
        // 4 from `p` gets 0.4. Coinciding ends give 0 instead of a division by zero.
        made.push_back({n, pq == 0.0 ? 0.0 : closest.Distance(*p) / pq});
    };

    // The search spreads from the two ends: the ends of a cut link join the list, and links around
    // them are tested next. The list grows during the loop, hence the index, and takes a position
    // once, so the search ends.
    std::vector<CDPoint*> work{p, q};
    for (std::size_t w = 0; w < work.size(); ++w) {
        CDPoint* W = work[w];
        // A copy, since the cuts below remove entries from the lists being walked.
        const std::vector<CDPoint*> wLinks = W->links;
        for (CDPoint* L : wLinks) {
            if (*L == *p || *L == *q || *L == *W)
                continue;
            const std::vector<CDPoint*> lLinks = L->links;
            for (CDPoint* K : lLinks) {
                if (*K == *p || *K == *q)
                    continue;
                int parallel = 0;
                CPoint2D at;
                double s = 0.0;
                double t = 0.0;
                if (!IntersectRingSegments(*L, parallel, *p, *q, *K, at, s, t, kCrossTolerance, kCrossTolerance))
                    continue;
                if (positionTaken(at))
                    continue;
                const bool ringEdge = L->next == K || K->next == L;
                // When an end of the link lies on the edge, the link leaves a gap on one side
                // only, the side of its other end. A link through the edge opens both.
                if (PointOnSegment(p->x, p->y, q->x, q->y, L->x, L->y, kOnSegmentTolerance)) {
                    sides |= CrossProduct(*K - *p, *q - *p) <= 0.0 ? kSideRight : kSideLeft;
                    if (!deferred && !positionTaken(*L))
                        makeAt(*L, L, L);
                } else if (PointOnSegment(p->x, p->y, q->x, q->y, K->x, K->y, kOnSegmentTolerance)) {
                    sides |= CrossProduct(*L - *p, *q - *p) <= 0.0 ? kSideRight : kSideLeft;
                    if (positionTaken(*K)) {
                        if (nested)
                            retriangulate = true;
                    } else if (!deferred) {
                        makeAt(*K, K, K);
                    }
                } else {
                    sides = kSideRight | kSideLeft;
                    if (nested)
                        retriangulate = true;
                    else
                        crossed = true;
                    if (ringEdge && !deferred) {
                        const CDPoint* firstInRing = L->next == K ? L : K;
                        // A crossing of two ring edges becomes a point of its own, with no twin,
                        // as no existing point stands there.
                        makeAt(at, firstInRing, nullptr);
                    }
                }
                if (!nested && ringEdge && !deferred) {
                    recordedPairs.push_back(L);
                    recordedPairs.push_back(K);
                }
                L->RemoveLinkAt(*K);
                K->RemoveLinkAt(*L);
                auto notInWork = [&](const CDPoint* v) {
                    return std::none_of(work.begin(), work.end(), [&](const CDPoint* x) { return *x == *v; });
                };
                if (notInWork(L))
                    work.push_back(L);
                if (notInWork(K))
                    work.push_back(K);
            }
        }
    }
    // NaiveTriangulate links the ring edges and fills the gaps later.
    if (deferred)
        return;
    if (nested) {
        // Points made for the crossings never join a ring here: their twins must not keep them as coincident.
        for (const Inserted& n : made) {
            for (CDPoint* twin : n.point->coincident)
                std::erase(twin->coincident, n.point);
            n.point->coincident.clear();
        }
        LinkBoth(p, q);
        if (retriangulate) {
            if (sides & kSideLeft)
                TriangulateFace(q, p);
            if (sides & kSideRight)
                TriangulateFace(p, q);
        }
        return;
    }
    if (!crossed && made.empty())
        return;
    // Ordered from `p` to `q`, since the loop below chains the points one after another and a
    // wrong order would fold the ring back on itself.
    std::stable_sort(made.begin(), made.end(), [](const Inserted& a, const Inserted& b) { return a.u < b.u; });
    if (made.empty()) {
        LinkBoth(p, q);
        return;
    }
    CDPoint* before = p;
    for (const Inserted& n : made) {
        LinkAfter(before, n.point);
        n.point->source = before->source;
        // Carried on from the point before, so that the arc length keeps rising along the pieces.
        n.point->arcLength = before->arcLength + n.point->Distance(*before);
        LinkBoth(before, n.point);
        before = n.point;
    }
    LinkBoth(before, q);
    if (crossed) {
        for (CDPoint* v = p; v != q; v = v->next) {
            if (sides & kSideLeft)
                TriangulateFace(v->next, v);
            if (sides & kSideRight)
                TriangulateFace(v, v->next);
        }
    }
}

// Walks round the face beside the link from `a` to `b`, at each point taking the link with the
// smallest turn from the way it came, until it is back at `b`. Returns false if the walk outgrows
// the limit, which keeps it from circling forever without meeting `b`. Tips of dead ends are taken
// out of `polygon` and handed over in `spikes`.
bool COutlinePoints::TraceFace(CDPoint* a, CDPoint* b, std::vector<CDPoint*>& polygon, std::vector<CDPoint*>& spikes)
{
    polygon.clear();
    spikes.clear();
    bool deadEnds = false;
    CDPoint* previous = a;
    CDPoint* current = b;
    polygon.push_back(b);
    const std::size_t limit = static_cast<std::size_t>(std::max(pointCount, 3));
    while (true) {
        const CPoint2D back = *previous - *current;
        CDPoint* chosen = nullptr;
        double best = 0.0;
        for (CDPoint* l : current->links) {
            if (*l == *previous)
                continue;
            const CPoint2D dir = *l - *current;
            double theta = AngleBetween(back, dir);
            // Stretches the angle to a full turn: a quarter turn on the negative side becomes 3/4
            // of a turn. A link straight back along the way counts as a full turn, so it is chosen
            // last.
            if (CrossProduct(back, dir) < 0.0)
                theta = 2.0 * std::numbers::pi - theta;
            if (theta == 0.0)
                theta = 2.0 * std::numbers::pi;
            if (!chosen || theta < best) {
                chosen = l;
                best = theta;
            }
        }
        if (!chosen) {
            // A dead end: the walk turns round and retraces its way, which leaves the spike
            // removed below.
            chosen = previous;
            deadEnds = true;
        }
        if (chosen == b)
            break;
        polygon.push_back(chosen);
        if (polygon.size() > limit)
            return false;
        previous = current;
        current = chosen;
    }
    if (deadEnds) {
        for (int i = 1; i + 1 < static_cast<int>(polygon.size());) {
            if (*polygon[static_cast<std::size_t>(i) + 1] == *polygon[static_cast<std::size_t>(i) - 1]) {
                spikes.push_back(polygon[static_cast<std::size_t>(i)]);
                polygon.erase(polygon.begin() + i, polygon.begin() + i + 2);
                // Steps back so that a longer spike folds up from its tip: A B C D C B E first
                // loses D, becomes A B C B E, then loses C and ends as A B E.
                i = std::max(i - 2, 1);
            } else {
                ++i;
            }
        }
    }
    return true;
}

// Fills the face beside a link with triangles by copying its corners into an outline of its own,
// triangulating that, and carrying the new links back to the original points. Returns false only
// when the face could not be traced; a face with nothing to fill counts as done.
bool COutlinePoints::TriangulateFace(CDPoint* a, CDPoint* b)
{
    std::vector<CDPoint*> polygon;
    std::vector<CDPoint*> spikes;
    if (!TraceFace(b, a, polygon, spikes))
        return false;
    if (polygon.size() < 3)
        return true;
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CDPoint* p = polygon[i];
        const CDPoint* n = polygon[(i + 1) % polygon.size()];
        area += (n->y - p->y) * (n->x + p->x);
    }
    // The sign tells a face walked round from inside from the outer side of the links. The corners
    // (0,0), (1,0), (1,1), (0,1) sum to 2, an area of 1, and are left alone; in reverse order they
    // give -1 and are filled.
    if (area / 2.0 >= 0.0)
        return true;

    COutlinePoints face;
    std::vector<CDPoint*> original;
    int index = 0;
    for (CDPoint* v : polygon) {
        CDPoint copy(v->x, v->y);
        // The place in `original`, by which links between copies find their way back. A corner the
        // walk met twice is copied twice, both copies leading to the same point.
        copy.sequenceIndex = index++;
        face.AddPoint(0, copy, 0, 0.0);
        original.push_back(v);
    }
    for (std::size_t i = 0; i < spikes.size(); ++i) {
        // The spike's old links go, since the nested run links it anew as a ring of a single
        // point.
        spikes[i]->ClearLinks();
        CDPoint copy(spikes[i]->x, spikes[i]->y);
        copy.sequenceIndex = index++;
        face.AddPoint(static_cast<int>(i) + 1, copy, 0, 0.0);
        original.push_back(spikes[i]);
    }
    face.Triangulate(1, 1, 0);
    face.ForEachPoint([&](CDPoint* t) {
        for (CDPoint* l : t->links) {
            // Links along the copied ring are skipped: they are the sides of the face, which the
            // original points hold already.
            if (l == t->next || l == t->prev || t->sequenceIndex < 0 || l->sequenceIndex < 0)
                continue;
            CDPoint* u = original[static_cast<std::size_t>(t->sequenceIndex)];
            CDPoint* v = original[static_cast<std::size_t>(l->sequenceIndex)];
            LinkBoth(u, v);
        }
    });
    return true;
}

// Rebuilds the triangles round points that have twins or are marked, or that have a marked
// neighbour. Links are cleared for the whole outline before the ring edges are restored; clearing
// as the edges went in would wipe some of them again.
void COutlinePoints::NaiveTriangulate()
{
    auto marked = [](const CDPoint* p) { return p->attribute != 0 || p->fixedFlag != 0; };
    ForEachPoint([&](CDPoint* p) {
        if (!p->coincident.empty() || marked(p) || marked(p->prev) || marked(p->next)) {
            p->ClearLinks();
            for (CDPoint* c : p->coincident)
                c->ClearLinks();
        }
    });
    ForEachPoint([&](CDPoint* p) {
        if (!p->HasLinkAt(*p->prev))
            LinkBoth(p, p->prev);
    });
    for (std::size_t ring = 0; ring < heads.size(); ++ring) {
        CDPoint* head = heads[ring];
        if (!head)
            continue;
        // Whether the ring turns the way its `hole` value calls for decides which side of its
        // edges is filled.
        const bool same = outlines[ring].orientation == outlines[ring].hole;
        CDPoint* p = head;
        do {
            CDPoint* r = p->prev;
            // A common neighbour of both ends means the edge already borders a triangle; otherwise
            // the gap beside it is filled.
            const bool inTriangle
                = std::any_of(p->links.begin(), p->links.end(), [&](const CDPoint* l) { return l->HasLinkAt(*r); });
            if (!inTriangle) {
                if (same)
                    TriangulateFace(r, p);
                else
                    TriangulateFace(p, r);
            }
            p = p->next;
        } while (p != head);
    }
}

} // namespace corvantia
