#include "fillengine/regions/outline/DirectionClipping.h"

#include "fillengine/input/DirectionLines.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace corvantia {

namespace {

constexpr double kAtEnd = 0.00001;
constexpr double kShortSegment = 0.00001;
constexpr double kExtensionUnit = 0.01;
constexpr double kSameCrossing = 2.0;
constexpr double kSortTolerance = 1e-7;
/// Crossings closer than this along the line lie at one place; how far their rings run ahead orders them.
constexpr double kSamePosition = 0.00001;
/// Rings that run as far ahead as each other within this keep their crossings in the order found.
constexpr double kSameAhead = 1e-9;
constexpr double kMinSpan = 0.01;
/// A span whose way along the ring is at most this many times its straight length runs along the boundary.
constexpr double kAlongBoundary = 1.02;
constexpr double kEndsNearOutline = 2.0;
constexpr double kSecondKindReach = 1.0;
constexpr double kSecondKindEndMargin = 1.5;
constexpr int kFirstPair = 2;
/// Lines whose cross product is below this, or whose directions' sine is below kParallelSine, are parallel.
constexpr double kParallel = 1e-12;
constexpr double kParallelSine = 1e-9;

/// Parameters t along the edge and u along the segment of the lines' meeting point; false when parallel. Lines
/// whose directions differ by no more than rounding are parallel whatever their lengths: an edge that runs along
/// a direction line, its ends a rounding error off it, meets the line nowhere in particular.
bool Meet(const CPoint2D& e0, const CPoint2D& e1, const CPoint2D& a, const CPoint2D& b, double& t, double& u)
{
    const CPoint2D r = e1 - e0;
    const CPoint2D s = b - a;
    const double den = r.x * s.y - r.y * s.x;
    if (std::abs(den) < kParallel || std::abs(den) < kParallelSine * VectorLength(r) * VectorLength(s))
        return false;
    const CPoint2D q = a - e0;
    t = (q.x * s.y - q.y * s.x) / den;
    u = (q.x * r.y - q.y * r.x) / den;
    return true;
}

/// Where the segment a-b meets the edge prev-p: t along the edge and u along the segment. A meeting just beyond
/// the edge's end that the following edge sees just before its own start is the vertex p itself: rounding must
/// not let the line slip through between the two edges.
bool MeetEdge(
    const CRegionPoint& prev, const CRegionPoint& p, const CPoint2D& a, const CPoint2D& b, double& t, double& u)
{
    if (!Meet(prev.position, p.position, a, b, t, u))
        return false;
    double nextT = 0.0;
    double nextU = 0.0;
    if (t > 1.0 && t <= 1.0 + kAtEnd && Meet(p.position, p.next->position, a, b, nextT, nextU) && nextT < 0.0
        && nextT >= -kAtEnd)
        t = 1.0;
    return true;
}

int NewAttributeD(const CRegionPoint* a, const CRegionPoint* b)
{
    return (a->attributeD < 0 && b->attributeD < 0) ? std::min(a->attributeD, b->attributeD)
                                                    : std::max(a->attributeD, b->attributeD);
}

struct Crossing {
    CRegionPoint* point = nullptr;
    double position = 0.0;
    double angle = 0.0;
    /// How far the ring runs ahead along the line from the crossing: the sum of the cosines of the angles that
    /// its two ring edges leaving the crossing make with the line's direction, from -2 (both behind) to 2.
    double ahead = 0.0;
};

/// The unit direction from p to the nearest ring point in the given direction that does not coincide with it.
CPoint2D DirectionToNeighbour(const CRegionPoint* p, bool forward)
{
    for (const CRegionPoint* q = forward ? p->next : p->previous; q != p; q = forward ? q->next : q->previous)
        if (q->position != p->position) {
            const CPoint2D d = q->position - p->position;
            return d * (1.0 / VectorLength(d));
        }
    return {};
}

double RingAhead(const CRegionPoint* p, double lineAngle)
{
    const CPoint2D along(std::cos(lineAngle), std::sin(lineAngle));
    const CPoint2D toNext = DirectionToNeighbour(p, true);
    const CPoint2D toPrevious = DirectionToNeighbour(p, false);
    return toNext.x * along.x + toNext.y * along.y + toPrevious.x * along.x + toPrevious.y * along.y;
}

/// Whether crossing x comes before y along the line. Where a line passes through a point at which the outline
/// touches itself, two crossings lie at one place; the one whose ring lies behind comes first, so that each span
/// runs between points of the part of the outline it passes, whichever way the rings are wound. A span along an
/// edge that starts there keeps to the point on that edge.
bool ComesBefore(const Crossing& x, const Crossing& y)
{
    if (std::abs(x.position - y.position) < kSamePosition)
        return x.ahead < y.ahead - kSameAhead;
    return x.position < y.position - kSortTolerance;
}

/// Insertion sort: crossings in order of discovery, each moved back past those it comes before.
void SortAlongLine(std::vector<Crossing>& crossings)
{
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        Crossing moving = crossings[i];
        std::size_t j = i;
        for (; j > 0 && ComesBefore(moving, crossings[j - 1]); --j)
            crossings[j] = crossings[j - 1];
        crossings[j] = moving;
    }
}

/// The index of the crossing nearest `to`, leaving out `except`.
std::size_t NearestCrossing(const std::vector<Crossing>& crossings, const CPoint2D& to, std::size_t except)
{
    std::size_t best = crossings.size();
    for (std::size_t i = 0; i < crossings.size(); ++i)
        if (i != except
            && (best == crossings.size()
                || crossings[i].point->position.Distance(to) < crossings[best].point->position.Distance(to)))
            best = i;
    return best;
}

/// A new ring point at a crossing between prev and its successor; the region owns it.
CRegionPoint* InsertBetween(COutlineRegion& region, CRegionPoint* prev, const CPoint2D& at)
{
    CRegionPoint* p = prev->next;
    CRegionPoint* n = region.MakePoint();
    n->position = at;
    n->outlineIndex = prev->outlineIndex;
    n->arcLength = prev->arcLength + at.Distance(prev->position);
    n->attributeD = NewAttributeD(prev, p);
    n->attributeA = prev->key == 0 ? prev->attributeA : (p->key == 0 ? p->attributeA : 0);
    n->previous = prev;
    n->next = p;
    prev->next = n;
    p->previous = n;
    return n;
}

/// The nearest place to a point on one ring edge, the edge given by its end point (its start is the previous one).
struct EdgeFoot {
    CRegionPoint* edgeEnd = nullptr;
    double distance = std::numeric_limits<double>::max();
    CPoint2D foot;
};

struct EdgePair {
    EdgeFoot a;
    EdgeFoot b;
};

double DistanceToEdge(const CRegionPoint* end, const CPoint2D& q, CPoint2D& foot)
{
    return NearestPointOnSegment(end->previous->position, end->position, q, foot);
}

/// The edges nearest to a and to b within one stretch of a ring between two chord ends (or within a whole ring
/// without chords), over the stretch where both lie within reach and nearest together. A pair is of use only
/// where it lies on one stretch: that is the boundary a single end piece of the region sees.
std::optional<EdgePair> NearestEdgePair(const COutlineRegion& region, const CPoint2D& a, const CPoint2D& b)
{
    std::optional<EdgePair> best;
    double bestSum = std::numeric_limits<double>::max();
    for (CRegionPoint* first : region.outlines) {
        CRegionPoint* start = first;
        for (CRegionPoint* p = first->next; p != first; p = p->next)
            if (!p->directionLinks.empty()) {
                start = p;
                break;
            }
        EdgePair seen;
        for (CRegionPoint* p = start->next;; p = p->next) {
            CPoint2D foot;
            if (const double d = DistanceToEdge(p, a, foot); d < seen.a.distance)
                seen.a = {p, d, foot};
            if (const double d = DistanceToEdge(p, b, foot); d < seen.b.distance)
                seen.b = {p, d, foot};
            const bool stretchEnds = !p->directionLinks.empty() || p == start;
            if (!stretchEnds)
                continue;
            const double sum = seen.a.distance + seen.b.distance;
            if (seen.a.distance < kSecondKindReach && seen.b.distance < kSecondKindReach && sum < bestSum) {
                bestSum = sum;
                best = seen;
            }
            if (p == start)
                break;
            seen = EdgePair{};
        }
    }
    return best;
}

/// The ring point for one end of a pair: a new point at the foot when it lies clear of both ends of the edge
/// s-e, else the nearer end. `within` is the point after which a new point goes; it differs from s when the
/// other end of the pair was already placed on the same edge, nearer s.
CRegionPoint* PairEnd(
    COutlineRegion& region, CRegionPoint* s, CRegionPoint* e, CRegionPoint* within, const CPoint2D& foot)
{
    const double fromStart = foot.Distance(s->position);
    const double fromEnd = foot.Distance(e->position);
    if (fromStart >= kSecondKindEndMargin && fromEnd >= kSecondKindEndMargin)
        return InsertBetween(region, within, foot);
    return fromStart <= fromEnd ? s : e;
}

/// Places the two ends of a pair on their edges. When both lie on one edge the second goes on the side of the
/// first that its foot lies on, so that the edge's points stay in order along it.
std::pair<CRegionPoint*, CRegionPoint*> PlacePairEnds(COutlineRegion& region, const EdgePair& pair)
{
    CRegionPoint* sA = pair.a.edgeEnd->previous;
    CRegionPoint* eA = pair.a.edgeEnd;
    CRegionPoint* sB = pair.b.edgeEnd->previous;
    CRegionPoint* eB = pair.b.edgeEnd;
    CRegionPoint* first = PairEnd(region, sA, eA, sA, pair.a.foot);
    CRegionPoint* within = sB;
    const bool firstInsideSameEdge = eA == eB && first != sA && first != eA;
    if (firstInsideSameEdge && pair.b.foot.Distance(sB->position) > first->position.Distance(sB->position))
        within = first;
    CRegionPoint* second = PairEnd(region, sB, eB, within, pair.b.foot);
    return {first, second};
}

} // namespace

int CountLinesInRegion(CDirectionLines& lines, COutlineRegion& region)
{
    region.MeasureOutlines();
    std::unique_ptr<CPolygonIterator> iterator(lines.GetIterator());
    if (!iterator)
        return 0;
    int pair = kFirstPair;
    int result = 0;
    std::vector<double> perimeters;
    for (CRegionPoint* first : region.outlines)
        perimeters.push_back(first->arcLength);

    auto readLine = [&](int object, int outline) {
        std::vector<CPoint2D> points;
        const int n = iterator->GetNumOutlinePoints(object, outline);
        for (int i = 0; i < n; ++i) {
            CPoint2D p;
            iterator->GetPoint(object, outline, i, p.x, p.y, nullptr, nullptr, nullptr, nullptr);
            points.push_back(p);
        }
        return points;
    };

    // Object 0 holds the direction lines and object 1 the second kind, whichever of them has lines.
    const int lineCount = iterator->GetNumOutlines(0);
    for (int line = 0; line < lineCount; ++line) {
        const std::vector<CPoint2D> points = readLine(0, line);
        const bool twoPoints = points.size() == 2;
        std::vector<Crossing> crossings;
        double running = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const CPoint2D a = points[i - 1];
            const CPoint2D b = points[i];
            const double length = b.Distance(a);
            if (length == 0.0)
                continue;
            const double w = length < kShortSegment ? kExtensionUnit : 1.0 / length;
            const double angle = std::atan2(b.y - a.y, b.x - a.x);
            for (CRegionPoint* first : region.outlines) {
                bool previousCrossed = false;
                CRegionPoint* p = first;
                do {
                    CRegionPoint* prev = p->previous;
                    CRegionPoint* next = p->next;
                    if (prev->position == p->position) {
                        p = next;
                        continue;
                    }
                    double t = 0.0;
                    double u = 0.0;
                    bool taken = false;
                    if (MeetEdge(*prev, *p, a, b, t, u)) {
                        const bool onBoth = t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
                        const bool extended = twoPoints && t >= -kAtEnd && t <= 1.0 && u > -w && u < 1.0 + w;
                        taken = onBoth || extended;
                        if (taken && extended && !onBoth && previousCrossed && !crossings.empty()) {
                            const CPoint2D at = prev->position + (p->position - prev->position) * t;
                            if (crossings.back().point->position.Distance(at) <= kSameCrossing)
                                taken = false;
                        }
                    }
                    if (!taken) {
                        previousCrossed = false;
                        p = next;
                        continue;
                    }
                    CRegionPoint* at = nullptr;
                    if (t < kAtEnd)
                        at = prev;
                    else if (t > 1.0 - kAtEnd)
                        at = p;
                    else
                        at = InsertBetween(region, prev, prev->position + (p->position - prev->position) * t);
                    previousCrossed = true;
                    const bool known = std::any_of(
                        crossings.begin(), crossings.end(), [at](const Crossing& c) { return c.point == at; });
                    if (!known) {
                        const double along = at->position.Distance(a)
                            * ((at->position - a).x * (b - a).x + (at->position - a).y * (b - a).y < 0.0 ? -1.0 : 1.0);
                        crossings.push_back({at, running + along, angle, RingAhead(at, angle)});
                    }
                    p = next;
                } while (p != first);
            }
            running += length;
        }
        if (crossings.size() > 1)
            region.storedDirections.push_back({line, points});
        SortAlongLine(crossings);

        // A two-point line whose ends both lie near the outline is sewn only between the crossings there.
        std::size_t from = 0;
        std::size_t to = crossings.size();
        if (twoPoints && crossings.size() >= 2) {
            const std::size_t nearFirst = NearestCrossing(crossings, points.front(), crossings.size());
            const std::size_t nearLast = NearestCrossing(crossings, points.back(), nearFirst);
            const double sum = crossings[nearFirst].point->position.Distance(points.front())
                + crossings[nearLast].point->position.Distance(points.back());
            if (sum <= kEndsNearOutline) {
                from = std::min(nearFirst, nearLast);
                to = std::max(nearFirst, nearLast) + 1;
            }
        }
        for (std::size_t i = from; i + 1 < to; ++i) {
            CRegionPoint* c1 = crossings[i].point;
            CRegionPoint* c2 = crossings[i + 1].point;
            const double straight = c2->position.Distance(c1->position);
            if (straight <= kMinSpan || region.ContainsPoint((c1->position + c2->position) * 0.5) == 0)
                continue;
            ++result;
            double alongRing = std::numeric_limits<double>::max();
            if (c1->outlineIndex == c2->outlineIndex && c1->outlineIndex >= 0) {
                const double perimeter = perimeters[static_cast<std::size_t>(c1->outlineIndex)];
                alongRing = std::abs(c1->arcLength - c2->arcLength);
                if (alongRing > perimeter / 2.0)
                    alongRing = perimeter - alongRing;
            }
            if (alongRing / straight >= kAlongBoundary) {
                if (c1->attributeA != c2->attributeA || c2->attributeA == 0 || crossings.size() == 2) {
                    c1->directionLinks.push_back({c2, crossings[i].position, 0, 0, line, 0});
                    c2->directionLinks.push_back({c1, crossings[i + 1].position, 0, 0, line, 0});
                }
            } else {
                c1->attributeC = pair;
                c2->attributeC = pair + 1;
                pair += 2;
            }
        }
    }

    const int secondCount = iterator->GetNumOutlines(1);
    for (int line = 0; line < secondCount; ++line, pair += 2) {
        const std::vector<CPoint2D> points = readLine(1, line);
        if (points.size() != 2)
            continue;
        const std::optional<EdgePair> ends = NearestEdgePair(region, points[0], points[1]);
        if (!ends)
            continue;
        const auto [first, second] = PlacePairEnds(region, *ends);
        if (first != second) {
            first->attributeC = pair;
            second->attributeC = pair + 1;
            ++result;
        }
    }
    return result;
}

} // namespace corvantia
