#include "fillengine/regions/critical/CriticalPointSet.h"

#include "fillengine/PolygonProcessor.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/rings/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
/// Two points of one ring whose outline ratio is at most this lie on one stretch of the outline.
constexpr double kSameStretchRatio = 2.0;
/// The looser ratio for the two far corners of a triangle.
constexpr double kFarCornersRatio = 1.8;
/// A spike's corner is at most this sharp, and its point faces at least this many others.
constexpr double kSpikeCorner = 0.7853981633974483;
constexpr std::size_t kSpikeLinks = 5;
/// Turning angles of a triangle's points are compared with this limit, within this margin.
constexpr double kTurnLimit = 1.0471975511965976;
constexpr double kTurnMargin = 0.12;
/// A splice end slides to a neighbour whose interior angle is wider by more than this.
constexpr double kNotchMargin = 0.5235987755982988;
/// Connection ids from here on mark the ends of splices already chosen.
constexpr int kTakenEnd = CCriticalPoint::kSingleSplitLabel;
constexpr int kNoConnection = -1;
/// More than any record has options; guards the walk through them.
constexpr int kMostOptions = 8;

class PointSetView {
public:
    explicit PointSetView(const COutlinePoints& points) : m_points(points) { }

    /// Arc length from the ring's head; the head itself holds the perimeter.
    double Arc(const CDPoint* p) const { return p == Head(p) ? 0.0 : p->arcLength; }
    double Perimeter(const CDPoint* p) const { return Head(p)->arcLength; }
    const CDPoint* Head(const CDPoint* p) const { return m_points.Head(p->ringIndex); }

    double ArcDistance(const CDPoint* a, const CDPoint* b) const
    {
        const double d = std::fabs(Arc(a) - Arc(b));
        const double perimeter = Perimeter(a);
        return d > perimeter / 2.0 ? perimeter - d : d;
    }

    /// True when both points lie on one ring and their outline ratio is at most the limit; points of
    /// different rings pass every ratio test.
    bool OnOneStretch(const CDPoint* a, const CDPoint* b, double limit) const
    {
        if (a->ringIndex != b->ringIndex)
            return false;
        const double straight = a->Distance(*b);
        if (straight == 0.0)
            return false;
        return ArcDistance(a, b) / straight <= limit;
    }

    /// The angle inside the fill at a ring point, 0 to 2 pi.
    double InteriorAngle(const CDPoint* q) const
    {
        const CPoint2D back = *q->prev - *q;
        const CPoint2D ahead = *q->next - *q;
        double angle = Vector2(back).AngleTo(Vector2(ahead));
        if (back.x * ahead.y - back.y * ahead.x < 0.0)
            angle = 2.0 * kPi - angle;
        const COutlinePoints::OutlineStruct& ring = m_points.outlines[static_cast<std::size_t>(q->ringIndex)];
        if (ring.orientation == ring.hole)
            angle = 2.0 * kPi - angle;
        return angle;
    }

private:
    const COutlinePoints& m_points;
};

/// How far the outline turns at a point: 0 on a straight stretch, pi where it reverses.
double TurningAngle(const CDPoint* p)
{
    return Vector2(*p - *p->prev).AngleTo(Vector2(*p->next - *p));
}

bool Contains(const std::vector<CDPoint*>& points, const CDPoint* p)
{
    return std::find(points.begin(), points.end(), p) != points.end();
}

int PartOf(const CCriticalPoint& cp)
{
    for (int i = 0; i < cp.pointCount; ++i)
        if (cp.points[i] && cp.points[i]->objectIndex >= 0)
            return cp.points[i]->objectIndex;
    return -1;
}

bool IsProcessed(const CriticalPointSet& set, int part)
{
    return part >= 0 && part < static_cast<int>(set.objects.size())
        && set.objects[static_cast<std::size_t>(part)].Processed();
}

bool SharesPoint(const CCriticalPoint& a, const CCriticalPoint& b)
{
    for (int i = 0; i < a.pointCount; ++i)
        for (int j = 0; j < b.pointCount; ++j)
            if (a.points[i] == b.points[j])
                return true;
    return false;
}

struct Line {
    CDPoint* a;
    CDPoint* b;
};

/// The splice lines of a critical point's current option, with `from` standing as `to` where given.
std::vector<Line> LinesOf(CCriticalPoint& cp, const CDPoint* from = nullptr, CDPoint* to = nullptr)
{
    CDPoint* ends[4];
    GetConnectionEnds(cp, ends[0], ends[1], ends[2], ends[3]);
    for (CDPoint*& end : ends)
        if (from && end == from)
            end = to;
    std::vector<Line> lines;
    if (ends[0] && ends[1])
        lines.push_back({ends[0], ends[1]});
    if (ends[2] && ends[3]) {
        lines.push_back({ends[2], ends[3]});
        if (cp.pointCount == 4 && cp.option == 0 && ends[0] && ends[1]) {
            lines.push_back({ends[1], ends[2]});
            lines.push_back({ends[3], ends[0]});
        }
    }
    return lines;
}

bool Touches(const Line& line, const CDPoint* p)
{
    return p == line.a || p == line.b;
}

/// Tests of a moved vertex for records other than triangles: the lines go into the links, and cross neither
/// the rings of their part nor the lines of the part's other critical points.
bool MovedLinesHold(CriticalPointSet& set, COutlinePoints& points, int index, const std::vector<Line>& lines,
    const CDPoint* from, const CDPoint* to)
{
    for (const Line& line : lines)
        points.InsertRingEdge(line.a, line.b, 1, 0);
    for (const Line& line : lines) {
        for (int ring = 0; ring < points.RingCount(); ++ring) {
            const CDPoint* head = points.Head(ring);
            if (!head || head->objectIndex != from->objectIndex)
                continue;
            const CDPoint* x = head;
            do {
                const CDPoint* before = x->prev;
                const bool skipped = Touches(line, x) || Touches(line, before) || x == to->prev || x == to->next
                    || before == to->prev || before == to->next;
                if (!skipped && SegmentsCross(line.a, line.b, before, x))
                    return false;
                x = x->next;
            } while (x != head);
        }
        for (int j = 0; j < static_cast<int>(set.points.size()); ++j) {
            CCriticalPoint& other = set.points[static_cast<std::size_t>(j)];
            if (j == index || !other.points[0] || other.points[0]->objectIndex != from->objectIndex)
                continue;
            for (const Line& theirs : LinesOf(other))
                if (SegmentsCross(line.a, line.b, theirs.a, theirs.b))
                    return false;
        }
    }
    return true;
}

/// Triangles of the ring point h with two of the points it faces.
void FormTriangles(CriticalPointSet& set, const PointSetView& view, CDPoint* h)
{
    const std::vector<CDPoint*> links = h->links;
    for (std::size_t ti = 0; ti < links.size(); ++ti) {
        CDPoint* t = links[ti];
        if (view.OnOneStretch(h, t, kSameStretchRatio))
            continue;
        for (std::size_t wi = ti + 1; wi < links.size(); ++wi) {
            CDPoint* w = links[wi];
            if (view.OnOneStretch(h, w, kSameStretchRatio) || view.OnOneStretch(t, w, kFarCornersRatio))
                continue;
            if (!Contains(t->links, w) || h == t || h == w || t == w)
                continue;
            CCriticalPoint candidate;
            candidate.pointCount = 3;
            candidate.points[0] = h;
            candidate.points[1] = t;
            candidate.points[2] = w;
            const bool repeated = std::any_of(set.points.begin(), set.points.end(),
                [&](const CCriticalPoint& existing) { return HasSamePoints(existing, candidate) != 0; });
            if (repeated)
                continue;
            set.points.push_back(candidate);
            EvaluateCriticalPoint(set, static_cast<int>(set.points.size()) - 1);
        }
    }
}

/// A spike at the ring point o: a sharp corner facing many points, split towards the one that leaves it most
/// squarely.
void FormSpike(CriticalPointSet& set, const PointSetView& view, CDPoint* o)
{
    if (o->links.size() < kSpikeLinks)
        return;
    const CPoint2D back = *o->prev - *o;
    const CPoint2D ahead = *o->next - *o;
    if (Vector2(back).AngleTo(Vector2(ahead)) > kSpikeCorner)
        return;
    CDPoint* best = nullptr;
    double widest = -1.0;
    for (CDPoint* v : o->links) {
        if (view.OnOneStretch(o, v, kSameStretchRatio))
            continue;
        for (const CPoint2D& edge : {back, ahead}) {
            const double angle = Vector2(*v - *o).AngleTo(Vector2(edge));
            if (angle > widest) {
                widest = angle;
                best = v;
            }
        }
    }
    if (!best)
        return;
    CCriticalPoint spike;
    spike.isCorner = 1;
    spike.pointCount = 2;
    spike.points[0] = o;
    spike.points[1] = best;
    set.points.push_back(spike);
    if (!TestConnections(set.points.back(), set.points, 1, nullptr, -1))
        set.points.pop_back();
}

/// Merges triangles that share a side into quadrilaterals and, of critical points that share a point, keeps
/// the one that says more.
void ResolveOverlaps(CriticalPointSet& set)
{
    CriticalPoints& all = set.points;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (!IsProcessed(set, PartOf(all[i])) || !IsProcessed(set, PartOf(all[j])))
                continue;
            CDPoint* restI = nullptr;
            CDPoint* restJ = nullptr;
            if (FindSharedEdge(all[i], all[j], restI, restJ)) {
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(j));
                all[i].points[3] = restJ;
                all[i].pointCount = 4;
                all[i].option = 0;
                TestConnections(all[i], all, 1, nullptr, -1);
                --j;
                continue;
            }
            if (!SharesPoint(all[i], all[j]) || (all[i].pointCount > 2 && all[j].pointCount > 2))
                continue;
            bool dropI = false;
            if (all[i].isCorner != all[j].isCorner)
                dropI = all[i].isCorner != 0;
            else
                dropI = all[i].pointCount < all[j].pointCount;
            if (dropI) {
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
                j = i; // the scan goes on with the critical point that moved into i's place
            } else {
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(j));
                --j;
            }
            if (i >= all.size())
                return;
        }
    }
}

/// Slides each splice end of the critical point one ring step into a notch that is clearly deeper.
void SlideEnds(CriticalPointSet& set, OutlinePointsHolder& holder, const PointSetView& view, int index)
{
    bool moved = false;
    for (int k = 0; k < set.points[static_cast<std::size_t>(index)].pointCount; ++k) {
        CCriticalPoint& cp = set.points[static_cast<std::size_t>(index)];
        CDPoint* p = cp.points[k];
        double wanted = view.InteriorAngle(p) + kNotchMargin;
        CDPoint* target = nullptr;
        for (CDPoint* neighbour : {p->prev, p->next}) {
            const double angle = view.InteriorAngle(neighbour);
            if (wanted < angle && neighbour->connectionId < kTakenEnd
                && TryMoveCriticalVertex(set, holder, index, p, neighbour)) {
                target = neighbour;
                wanted = angle;
            }
        }
        if (!target)
            continue;
        CCriticalPoint& same = set.points[static_cast<std::size_t>(index)];
        for (int i = 0; i < same.pointCount; ++i)
            same.points[i]->connectionId = kNoConnection;
        same.points[k] = target;
        BuildConnections(same, index + 1);
        moved = true;
    }
    if (moved)
        EvaluateCriticalPoint(set, index);
}

template <class F> void ForEachRingPoint(const CDPoint* head, F f)
{
    CDPoint* p = const_cast<CDPoint*>(head);
    do {
        f(p);
        p = p->next;
    } while (p != head);
}

} // namespace

void BuildSplicePointSet(CPolygonObject& polygon, OutlinePointsHolder& holder)
{
    const std::unique_ptr<CPolygonIterator> outlines(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    holder.points = std::make_unique<COutlinePoints>();
    int objectCounter = 1;
    holder.points->AddPolygons(*outlines, objectCounter);
    holder.points->Triangulate(0, 1, 0);
}

int FindCriticalPoints(CriticalPointSet& set, OutlinePointsHolder& holder)
{
    if (!holder.points)
        return 1;
    COutlinePoints& points = *holder.points;
    const PointSetView view(points);
    int parts = 0;
    points.ForEachPoint([&](const CDPoint* p) { parts = std::max(parts, p->objectIndex + 1); });
    set.objects.assign(static_cast<std::size_t>(parts), ObjectStruct{});

    auto processedRing = [&](int ring) {
        const CDPoint* head = points.Head(ring);
        return head && IsProcessed(set, head->objectIndex);
    };
    for (int ring = 0; ring < points.RingCount(); ++ring) {
        const CDPoint* head = points.Head(ring);
        if (head && head->objectIndex < 0)
            return 0;
        if (processedRing(ring))
            ForEachRingPoint(head, [&](CDPoint* h) { FormTriangles(set, view, h); });
    }
    for (int ring = 0; ring < points.RingCount(); ++ring)
        if (processedRing(ring))
            ForEachRingPoint(points.Head(ring), [&](CDPoint* o) { FormSpike(set, view, o); });
    ResolveOverlaps(set);
    for (std::size_t i = 0; i < set.points.size(); ++i)
        BuildConnections(set.points[i], static_cast<int>(i) + 1);
    for (int i = static_cast<int>(set.points.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(set.points.size()) && !set.points[static_cast<std::size_t>(i)].isCorner)
            SlideEnds(set, holder, view, i);

    points.ForEachPoint([](CDPoint* p) { p->connectionId = kNoConnection; });
    for (ObjectStruct& part : set.objects)
        if (!part.skip)
            part.done = 1;
    return 1;
}

void EvaluateCriticalPoint(CriticalPointSet& set, int index)
{
    CCriticalPoint& cp = set.points.at(static_cast<std::size_t>(index));
    if (cp.pointCount == 4) {
        cp.option = 0;
        return;
    }
    if (cp.pointCount < 3)
        return;
    CDPoint* const* p = cp.points;
    const double turn[3] = {TurningAngle(p[0]), TurningAngle(p[1]), TurningAngle(p[2])};
    if (turn[0] > kTurnLimit && turn[1] > kTurnLimit && turn[2] > kTurnLimit) {
        // The splice is the shortest side: the choice leaves out the point opposite it.
        const double d01 = p[0]->Distance(*p[1]);
        const double d02 = p[0]->Distance(*p[2]);
        const double d12 = p[1]->Distance(*p[2]);
        cp.option = (d12 < d02 && d12 < d01) ? 0 : (d01 > d02 ? 1 : 2);
    } else {
        int smallest = 0;
        for (int i = 1; i < 3; ++i)
            if (turn[i] < turn[smallest])
                smallest = i;
        const int first = smallest == 0 ? 1 : 0;
        const int second = smallest == 2 ? 1 : 2;
        const bool firstAbove = turn[first] > kTurnLimit;
        const bool secondAbove = turn[second] > kTurnLimit;
        if (turn[smallest] < kTurnLimit && firstAbove != secondAbove) {
            // The splice runs from the one point that turns sharply to one of the two others.
            const int b = firstAbove ? first : second;
            const int rest = firstAbove ? second : first;
            const int x = std::max(rest, smallest);
            const int y = std::min(rest, smallest);
            const bool xNearer = p[x]->Distance(*p[b]) < p[y]->Distance(*p[b]);
            const bool towardsX = (xNearer && turn[y] - turn[x] < kTurnMargin) || turn[x] - turn[y] > kTurnMargin;
            cp.option = towardsX ? y : x;
        } else {
            cp.option = smallest;
        }
    }
    if (!TestConnections(cp, set.points, 1, nullptr, -1))
        set.points.erase(set.points.begin() + index);
}

int TryMoveCriticalVertex(CriticalPointSet& set, OutlinePointsHolder& holder, int index, CDPoint* from, CDPoint* to)
{
    CCriticalPoint& cp = set.points.at(static_cast<std::size_t>(index));
    const auto found = std::find(std::begin(cp.points), std::begin(cp.points) + cp.pointCount, from);
    if (found == std::begin(cp.points) + cp.pointCount || !holder.points)
        return 0;
    const int k = static_cast<int>(found - std::begin(cp.points));
    if (cp.pointCount == 3) {
        cp.points[k] = to;
        const int valid = TestConnections(cp, set.points, 0, holder.points.get(), k);
        cp.points[k] = from;
        return valid;
    }
    const int saved = cp.option;
    int valid = 1;
    for (int trial = 0; trial < kMostOptions; ++trial) {
        AdvanceOption(cp);
        if (!MovedLinesHold(set, *holder.points, index, LinesOf(cp, from, to), from, to)) {
            valid = 0;
            break;
        }
        if (cp.option == saved)
            break;
    }
    cp.option = saved;
    return valid;
}

} // namespace corvantia
