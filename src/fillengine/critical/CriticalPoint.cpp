/*
 * Decides which points of a record of two to four outline points may be joined by splice lines,
 * and turns the accepted choice into labelled connections. The record's option is the state
 * everything works on: GetConnectionEnds translates it into up to two pairs of points,
 * TestConnections checks those pairs against the pairs of the other records and can move the
 * option on, and BuildConnections stores them. A test holds only for the options the other records
 * have at that moment. Points are compared by pointer, so records share a point when they hold the
 * same object, not merely the same position.
 */
#include "fillengine/critical/CriticalPoint.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/rings/OutlinePoints.h"

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

/// The ends of one option: up to two connections.
struct Ends {
    CDPoint* s1 = nullptr;
    CDPoint* e1 = nullptr;
    CDPoint* s2 = nullptr;
    CDPoint* e2 = nullptr;

    bool Has(const CDPoint* p) const { return p && (p == s1 || p == e1 || p == s2 || p == e2); }
};

// Takes cp by non-const reference because reading a four-point record can rewrite its option. When
// that happens the ends come back null, and only the next read gives the pairs of the new option.
Ends EndsOf(CCriticalPoint& cp)
{
    Ends e;
    GetConnectionEnds(cp, e.s1, e.e1, e.s2, e.e2);
    return e;
}

struct Segment {
    CDPoint* a;
    CDPoint* b;
};

/// The partner segments of another record; the closing sides only while the tested record's option is 0.
std::vector<Segment> PartnerSegments(const Ends& e, bool withClosingSides)
{
    std::vector<Segment> segments;
    if (e.s1 && e.e1)
        segments.push_back({e.s1, e.e1});
    if (e.s2 && e.e2) {
        segments.push_back({e.s2, e.e2});
        // The sides e1-s2 and e2-s1 close the two connections into a quadrilateral, so a candidate
        // that passes between them without crossing either one is caught too.
        if (withClosingSides) {
            if (e.e1)
                segments.push_back({e.e1, e.s2});
            if (e.s1)
                segments.push_back({e.e2, e.s1});
        }
    }
    return segments;
}

bool AreNeighbours(const CDPoint* p, const CDPoint* q)
{
    return p->next == q || p->prev == q || q->next == p || q->prev == p;
}

/// The candidate P-Q against every other record's current option.
bool CandidateHolds(
    const CCriticalPoint& cp, CriticalPoints& all, CDPoint* p, CDPoint* q, bool& touchStart, bool& touchEnd)
{
    // The outline already joins neighbours, so a splice between them would cut nothing off.
    if (AreNeighbours(p, q))
        return false;
    for (CCriticalPoint& other : all) {
        if (&other == &cp)
            continue;
        const Ends e = EndsOf(other);
        const bool touchP = e.Has(p);
        const bool touchQ = e.Has(q);
        // The touch flags only accumulate, over the other records and over several calls, so
        // TestConnections resets them once per option and not per candidate.
        touchStart = touchStart || touchP;
        touchEnd = touchEnd || touchQ;
        for (const Segment& s : PartnerSegments(e, cp.option == 0)) {
            if (!SegmentsCross(p, q, s.a, s.b))
                continue;
            // Records may share a point, so a reported crossing rejects the candidate only when
            // the two segments have no end in common.
            const bool sharesEnd = p == s.a || p == s.b || q == s.a || q == s.b;
            if (!sharesEnd)
                return false;
            break;
        }
        // Two different records may each use one end of the candidate, but one record using both
        // rejects it; this also covers a plain duplicate of that record's connection.
        if (touchP && touchQ)
            return false;
    }
    return true;
}

/// Whether the connections of cp, with point k moved for a trial, still run inside the outlines.
int RegionAllows(CCriticalPoint& cp, const COutlinePoints& region, int k)
{
    const CDPoint* kp = cp.points[k];
    const Ends e = EndsOf(cp);
    constexpr double kAlongOutline = 0.00001;
    for (CDPoint* head : region.heads) {
        if (!head)
            continue;
        const CDPoint* x = head;
        do {
            for (int m = 0; m < cp.pointCount; ++m) {
                const CDPoint* mp = cp.points[m];
                // The lines tested run from the trial point to the other points that the current
                // option connects; points the option leaves out do not matter.
                if (m == k || !e.Has(mp))
                    continue;
                bool bad = false;
                // Outline edges that start or end at either end of the line are passed over, since
                // they meet it there anyway.
                if (mp != kp && x != kp && x->prev != kp && x != mp && x->prev != mp && x->prev
                    && SegmentsCross(kp, mp, x, x->prev))
                    bad = true;
                // An outline neighbour of mp lying on the line means that the connection would run
                // along the outline instead of across the region.
                for (const CDPoint* neighbour : {mp->prev, mp->next})
                    if (neighbour && PointOnSegment(*kp, *mp, *neighbour, kAlongOutline))
                        bad = true;
                int touched = 0;
                // A line that crosses no edge may still run wholly outside the region, so its
                // midpoint must lie inside as well.
                const CPoint2D mid = 0.5 * (*kp + *mp);
                if (bad || !region.IsPointInside(-1, touched, mid.x, mid.y))
                    return 0;
            }
            x = x->next;
        } while (x && x != head);
    }
    return 1;
}

} // namespace

// Four-point options are wrapped by reading the ends, which is called here for that effect alone:
// a convex record goes 0, 2, 3, 4, 5 and back to 0, one with an inner point 1, 2, 3 and back to 1.
// A corner with four points has three partners, so its options run from 0 to 2.
void AdvanceOption(CCriticalPoint& cp)
{
    ++cp.option;
    if (cp.pointCount == 4) {
        CDPoint* unused[4];
        GetQuadConnectionEnds(cp, unused[0], unused[1], unused[2], unused[3]);
        return;
    }
    const int count = cp.isCorner ? cp.pointCount - 1 : cp.pointCount;
    if (cp.option >= count)
        cp.option = 0;
}

CCriticalPoint& CCriticalPoint::operator=(const CCriticalPoint& other)
{
    if (this == &other)
        return *this;
    isCorner = other.isCorner;
    pointCount = other.pointCount;
    option = other.option;
    std::copy(std::begin(other.points), std::end(other.points), points);
    // A target without connections gets none, and one with a single connection takes only the
    // first of the source, whereas copy construction takes them all. BuildConnections is what fits
    // the list to the option.
    for (std::size_t i = 0; i < connections.size() && i < other.connections.size(); ++i)
        connections[i] = other.connections[i];
    return *this;
}

int HasSamePoints(const CCriticalPoint& a, const CCriticalPoint& b)
{
    int same = 0;
    for (int i = 0; i < a.pointCount; ++i)
        for (int j = 0; j < b.pointCount; ++j)
            if (a.points[i] == b.points[j])
                ++same;
    // The test is one-sided: for a two-point record whose points both occur in a three-point
    // record it gives 1, the other way round 0, because two matches are fewer than three.
    return same >= a.pointCount;
}

void GetConnectionEnds(CCriticalPoint& cp, CDPoint*& s1, CDPoint*& e1, CDPoint*& s2, CDPoint*& e2)
{
    s1 = e1 = s2 = e2 = nullptr;
    if (cp.isCorner) {
        if (cp.option >= 0 && 1 + cp.option < 4) {
            s1 = cp.points[0];
            e1 = cp.points[1 + cp.option];
        }
    } else if (cp.pointCount == 2) {
        s1 = cp.points[0];
        e1 = cp.points[1];
    } else if (cp.pointCount == 3) {
        // The option names the point left out; the side opposite it connects.
        CDPoint* rest[2];
        int n = 0;
        // Option 1 leaves points[0] and points[2]. An option outside 0 to 2 leaves nothing out,
        // and the bound on n then keeps the first two points.
        for (int i = 0; i < 3; ++i)
            if (i != cp.option && n < 2)
                rest[n++] = cp.points[i];
        if (n == 2) {
            s1 = rest[0];
            e1 = rest[1];
        }
    } else if (cp.pointCount == 4) {
        GetQuadConnectionEnds(cp, s1, e1, s2, e2);
    }
}

void GetQuadConnectionEnds(CCriticalPoint& cp, CDPoint*& s1, CDPoint*& e1, CDPoint*& s2, CDPoint*& e2)
{
    s1 = e1 = s2 = e2 = nullptr;
    CDPoint* const* p = cp.points;
    const bool b = SegmentsCross(p[0], p[1], p[2], p[3]);
    const bool c = SegmentsCross(p[0], p[2], p[1], p[3]);
    const bool d = SegmentsCross(p[0], p[3], p[1], p[2]);
    if (int(b) + int(c) + int(d) == 1) {
        // A convex quadrilateral: the crossing pair are its diagonals; q runs round it from p0.
        const std::array<CDPoint*, 4> q = b
            ? std::array{p[0], p[2], p[1], p[3]}
            : (c ? std::array{p[0], p[1], p[2], p[3]} : std::array{p[0], p[1], p[3], p[2]});
        // Options 0 and 4 give the same two opposite sides, but for 0 the tests include the
        // remaining two sides as well. Option 5 gives those remaining sides, and 2 and 3 give one
        // diagonal each.
        switch (cp.option) {
        case 0:
        case 4:
            s1 = q[0], e1 = q[1], s2 = q[2], e2 = q[3];
            break;
        case 5:
            s1 = q[0], e1 = q[3], s2 = q[2], e2 = q[1];
            break;
        case 2:
            s1 = q[0], e1 = q[2];
            break;
        case 3:
            s1 = q[1], e1 = q[3];
            break;
        case 1:
            cp.option = 2;
            break;
        case 6:
            cp.option = 0;
            break;
        default:
            break;
        }
        return;
    }
    // One point lies inside the triangle of the others: it connects to two of them.
    CDPoint* inner = p[0];
    CDPoint* y = p[1];
    CDPoint* z = p[2];
    CDPoint* w = p[3];
    // Each hit exchanges the new inner point with the previous one, so inner, y, z and w remain
    // the four different points, and the later tests must use the updated names. Without a hit
    // p[0] stays the inner point.
    if (PointInTriangle(*p[1], *inner, *p[3], *p[2])) {
        inner = p[1];
        y = p[0];
    }
    if (PointInTriangle(*p[2], *inner, *p[3], *y)) {
        z = inner;
        inner = p[2];
    }
    if (PointInTriangle(*p[3], *inner, *z, *y)) {
        w = inner;
        inner = p[3];
    }
    switch (cp.option) {
    case 1:
        s1 = inner, e1 = y, s2 = inner, e2 = z;
        break;
    case 2:
        s1 = inner, e1 = y, s2 = inner, e2 = w;
        break;
    case 3:
        s1 = inner, e1 = z, s2 = inner, e2 = w;
        break;
    case 0:
    case 4:
        cp.option = 1;
        break;
    default:
        break;
    }
}

int TestConnections(CCriticalPoint& cp, CriticalPoints& all, int cycle, const COutlinePoints* region, int k)
{
    // Called only to replace a placeholder option before startOption is taken; the cycle never
    // returns to a placeholder, so the comparison that ends it would not match.
    EndsOf(cp);
    const int startOption = cp.option;
    // Every record has at most seven options; the guard only matters for an option outside them.
    constexpr int kMostOptions = 8;
    for (int trial = 0; trial < kMostOptions; ++trial) {
        bool touchStart = false;
        bool touchEnd = false;
        const Ends e = EndsOf(cp);
        std::vector<Segment> candidates = {{e.s1, e.e1}, {e.s2, e.e2}};
        // Option 0 of a four-point record claims the whole quadrilateral, so all four sides have
        // to hold.
        if (cp.option == 0 && e.s2 && e.e2) {
            candidates.push_back({e.e1, e.s2});
            candidates.push_back({e.e2, e.s1});
        }
        bool ok = true;
        for (const Segment& s : candidates) {
            if (!s.a || !s.b)
                continue;
            if (!CandidateHolds(cp, all, s.a, s.b, touchStart, touchEnd)) {
                ok = false;
                break;
            }
        }
        // A corner's connection may not end on a point that another record's option uses.
        const bool accepted = ok && !(cp.isCorner && (touchStart || touchEnd));
        // A refusal by the outlines is returned at once, even with cycle set; only a conflict with
        // another record moves the option on.
        if (accepted)
            return region && k >= 0 ? RegionAllows(cp, *region, k) : 1;
        if (!cycle)
            return 0;
        AdvanceOption(cp);
        if (cp.option == startOption)
            return 0;
    }
    return 0;
}

int FindSharedEdge(const CCriticalPoint& a, const CCriticalPoint& b, CDPoint*& restA, CDPoint*& restB)
{
    if (a.isCorner || b.isCorner)
        return 0;
    restA = restB = nullptr;
    if (a.pointCount != 3 || b.pointCount != 3)
        return 0;
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.points[i] == b.points[j])
                ++shared;
    // Two common points make one common side; three would be the same triangle twice.
    if (shared != 2)
        return 0;
    const auto rest = [](const CCriticalPoint& r, const CCriticalPoint& other) {
        CDPoint* last = nullptr;
        for (int i = 0; i < 3; ++i)
            if (std::find(std::begin(other.points), std::begin(other.points) + 3, r.points[i])
                == std::begin(other.points) + 3)
                last = r.points[i];
        return last;
    };
    restA = rest(a, b);
    restB = rest(b, a);
    // The four points make one quadrilateral only where it is convex: the line between the free points crosses
    // the shared side.
    CDPoint* side[2] = {nullptr, nullptr};
    int found = 0;
    for (int i = 0; i < 3; ++i)
        if (a.points[i] != restA)
            side[found++] = a.points[i];
    if (!restA || !restB || !SegmentsCross(restA, restB, side[0], side[1])) {
        restA = restB = nullptr;
        return 0;
    }
    return 1;
}

// A point holds a single label, so one that ends two connections keeps the label written last.
void AddConnection(CCriticalPoint& cp, int label, CDPoint* p, CDPoint* q)
{
    p->connectionId = label;
    q->connectionId = label;
    cp.connections.push_back({p, q});
}

void BuildConnections(CCriticalPoint& cp, int label)
{
    cp.connections.clear();
    cp.connections.shrink_to_fit();
    const Ends e = EndsOf(cp);
    // Every option that sets the second pair sets the first too, so the second alone tells a
    // double split from a single one. For label 3 the points receive 2000003 or 1000003.
    if (e.s2 && e.e2) {
        AddConnection(cp, CCriticalPoint::kDoubleSplitLabel + label, e.s1, e.e1);
        AddConnection(cp, CCriticalPoint::kDoubleSplitLabel + label, e.s2, e.e2);
    } else if (e.s1 && e.e1) {
        AddConnection(cp, CCriticalPoint::kSingleSplitLabel + label, e.s1, e.e1);
    }
}

} // namespace corvantia
