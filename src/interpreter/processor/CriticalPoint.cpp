/*
 * Turns a junction's arrangement number into the cuts between its points. `NextArrangement` steps
 * the number, `GetCutEnds` translates it into cut ends, and `ApplyCuts` records those ends here
 * and on the outline points themselves. With four points the meaning of the number depends on how
 * they lie, so `GetQuadCuts` classifies them first and may move the number on when it stands for
 * no cut. Reading the cuts can therefore change the object.
 */
#include "interpreter/processor/CriticalPoint.h"

#include "interpreter/outline/PointArchive.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvantia::interpreter {

namespace {

// Compared with a cross product, not an angle, so segment length matters too: two perpendicular
// segments of length 0.03 give 0.0009 and count as parallel.
constexpr double kParallel = 0.001;
constexpr std::size_t kReferenceBytes = 2;

} // namespace

const CRuntimeClass CCriticalPoint::classRecord{
    "CCriticalPoint", 1, &CreateInstance<CCriticalPoint>, &CObject::classRecord};

CCriticalPoint::CCriticalPoint(const CCriticalPoint& other) : CObject(other)
{
    *this = other;
}

CCriticalPoint& CCriticalPoint::operator=(const CCriticalPoint& other)
{
    if (this == &other)
        return *this;
    m_Point.Copy(other.m_Point);
    m_nArrangement = other.m_nArrangement;
    // Only the pointers are copied; both objects then refer to the same outline points.
    m_Points = other.m_Points;
    m_Cuts = other.m_Cuts;
    // Copied without `m_bFrozen`, so an unfrozen target works out the order again before using it.
    m_QuadOrder = other.m_QuadOrder;
    return *this;
}

CCriticalPoint::CCriticalPoint(CCriticalPoint&& other) noexcept : CObject(other)
{
    *this = std::move(other);
}

// `noexcept` matters: when `std::vector` reallocates, it copies elements whose move might throw,
// and a copy here loses the radius and the corner flag.
CCriticalPoint& CCriticalPoint::operator=(CCriticalPoint&& other) noexcept
{
    if (this == &other)
        return *this;
    m_Point.Copy(other.m_Point);
    m_bFrozen = other.m_bFrozen;
    m_QuadOrder = other.m_QuadOrder;
    m_dRadius = other.m_dRadius;
    m_Points = std::move(other.m_Points);
    m_Cuts = std::move(other.m_Cuts);
    m_nArrangement = other.m_nArrangement;
    m_bCorner = other.m_bCorner;
    m_pOwner = other.m_pOwner;
    m_Selected = std::move(other.m_Selected);
    return *this;
}

// A negative radius drops the third point even when one is given, and null points are removed, so
// the object may end up with fewer than two. Arrangement and cuts are left as they were.
void CCriticalPoint::Set(double x, double y, double radius, CDPoint* p1, CDPoint* p2, CDPoint* p3)
{
    m_Point.x = x;
    m_Point.y = y;
    m_dRadius = radius;
    m_Points = {p1, p2, p3};
    if (radius < 0.0 || !p3)
        m_Points.resize(2);
    std::erase(m_Points, nullptr);
}

// True when the other has all of this one's points: {A, B} is covered by {A, B, C}, but not the
// other way round, where only 2 of 3 match. Without points it counts as covered by anything.
bool CCriticalPoint::IsCoveredBy(const CCriticalPoint& other) const
{
    std::size_t shared = 0;
    for (const CDPoint* p : m_Points)
        shared += static_cast<std::size_t>(std::count(other.m_Points.begin(), other.m_Points.end(), p));
    return shared >= m_Points.size();
}

void CCriticalPoint::GetCutEnds(CDPoint*& a1, CDPoint*& a2, CDPoint*& b1, CDPoint*& b2)
{
    a1 = a2 = b1 = b2 = nullptr;
    const std::size_t count = m_Points.size();
    const auto alt = static_cast<std::size_t>(Arrangement());
    // Point 0 of a corner is an end of each cut and the arrangement picks its partner: 0 joins
    // points 0 and 1, 1 joins points 0 and 2.
    if (m_bCorner) {
        if (count >= 1 && alt + 1 < count) {
            a1 = m_Points[0];
            a2 = m_Points[alt + 1];
        }
        return;
    }
    if (count == 2) {
        a1 = m_Points[0];
        a2 = m_Points[1];
    } else if (count == 3) {
        // With three points the arrangement names the one left out: 1 cuts between points 0 and 2.
        const std::size_t other[3][2] = {{1, 2}, {0, 2}, {0, 1}};
        if (alt < 3) {
            a1 = m_Points[other[alt][0]];
            a2 = m_Points[other[alt][1]];
        }
    } else if (count == 4) {
        GetQuadCuts(a1, a2, b1, b2);
    }
}

void CCriticalPoint::GetQuadCuts(CDPoint*& a1, CDPoint*& a2, CDPoint*& b1, CDPoint*& b2)
{
    a1 = a2 = b1 = b2 = nullptr;
    if (m_Points.size() != 4)
        return;
    const int alt = Arrangement();
    const std::vector<CDPoint*>& P = m_Points;
    // Unless frozen, the classification is redone on each call, so it follows points that have
    // moved.
    if (!m_bFrozen) {
        static constexpr int pairings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
        static constexpr int tested[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 2, 1}};
        int crossings = 0;
        // Four points can be paired in three ways. When they are the corners of a convex
        // quadrilateral, only the two diagonals cross. For a square numbered around its edge, 0-2
        // crosses 1-3, so the order becomes {0, 2, 1, 3} with a crossing count of 1.
        for (int k = 0; k < 3; ++k) {
            const int* s = tested[k];
            if (!SegmentsCross(*P[s[0]], *P[s[1]], *P[s[2]], *P[s[3]]))
                continue;
            ++crossings;
            std::copy(pairings[k], pairings[k] + 4, m_QuadOrder.begin());
        }
        m_QuadOrder[4] = crossings;
    }
    const int i0 = m_QuadOrder[0], i1 = m_QuadOrder[1], i2 = m_QuadOrder[2], i3 = m_QuadOrder[3];
    if (m_QuadOrder[4] == 1) {
        // For that square, 0 and 4 cut along sides 0-1 and 2-3, 5 along sides 0-3 and 1-2, and 2
        // and 3 along one diagonal each. Numbers 1 and 6 have no cuts: they move on to 2 and 0,
        // and this call returns null ends.
        switch (alt) {
        case 0:
        case 4:
            a1 = P[i0], a2 = P[i2], b1 = P[i1], b2 = P[i3];
            break;
        case 1:
            m_nArrangement = 2;
            break;
        case 2:
            a1 = P[i0], a2 = P[i1];
            break;
        case 3:
            a1 = P[i2], a2 = P[i3];
            break;
        case 5:
            a1 = P[i0], a2 = P[i3], b1 = P[i1], b2 = P[i2];
            break;
        case 6:
            m_nArrangement = 0;
            break;
        default:
            break;
        }
        return;
    }
    // Without a single crossing, look for the point that lies inside the triangle of the other
    // three and swap it into `q`. If there is none, `q` stays point 0. The arrangements 1 to 3
    // then join `q` to two of the other three; 0 and 4 only move the number to 1.
    CDPoint* q = P[0];
    CDPoint* a = P[1];
    CDPoint* b = P[2];
    CDPoint* c = P[3];
    if (IsInsideTriangle(*q, *b, *c, *a))
        std::swap(q, a);
    if (IsInsideTriangle(*q, *a, *c, *b))
        std::swap(q, b);
    if (IsInsideTriangle(*q, *a, *b, *c))
        std::swap(q, c);
    switch (alt) {
    case 0:
    case 4:
        m_nArrangement = 1;
        break;
    case 1:
        a1 = q, a2 = a, b1 = q, b2 = b;
        break;
    case 2:
        a1 = q, a2 = a, b1 = q, b2 = c;
        break;
    case 3:
        a1 = q, a2 = b, b1 = q, b2 = c;
        break;
    default:
        break;
    }
}

int CCriticalPoint::GetRegionIndex() const
{
    for (const CDPoint* p : m_Points)
        if (p->m_nGroup >= 0)
            return p->m_nGroup;
    return -1;
}

// The last matching cut wins. After cuts q-a and q-b, the partner of q is b.
void CCriticalPoint::GetCutPartner(const CDPoint* point, CDPoint*& partner) const
{
    partner = nullptr;
    for (const CDPointPair& cut : m_Cuts) {
        if (cut.first == point)
            partner = cut.second;
        else if (cut.second == point)
            partner = cut.first;
    }
}

// Two plain junctions can merge when they share two of their three points: {A, B, C} and {B, C, D}
// give A as `mine` and D as `theirs`. Identical sets have no unshared point and are refused, as
// are sets with only one point in common.
bool CCriticalPoint::CanMergeWith(const CCriticalPoint& other, CDPoint*& mine, CDPoint*& theirs) const
{
    mine = theirs = nullptr;
    if (m_bCorner || other.m_bCorner || m_Points.size() != 3 || other.m_Points.size() != 3)
        return false;
    const auto unshared = [](const std::vector<CDPoint*>& own, const std::vector<CDPoint*>& others) {
        CDPoint* found = nullptr;
        int count = 0;
        for (CDPoint* p : own)
            if (std::find(others.begin(), others.end(), p) == others.end()) {
                found = p;
                ++count;
            }
        return count == 1 ? found : nullptr;
    };
    CDPoint* a = unshared(m_Points, other.m_Points);
    CDPoint* b = unshared(other.m_Points, m_Points);
    if (!a || !b)
        return false;
    mine = a;
    theirs = b;
    return true;
}

void CCriticalPoint::NextArrangement()
{
    m_nArrangement = Arrangement() + 1;
    const auto count = static_cast<int>(m_Points.size());
    if (count == 4 && !m_bCorner) {
        CDPoint *a1, *a2, *b1, *b2;
        // Called for its effect on `m_nArrangement`, which it moves past numbers without cuts and
        // back to the start; the ends are not needed.
        GetQuadCuts(a1, a2, b1, b2);
        return;
    }
    // A corner has one choice fewer than it has points, since its first point is in each cut: with
    // three points it goes 0, 1, 0.
    const int wrap = m_bCorner ? count - 1 : count;
    if (m_nArrangement >= wrap)
        m_nArrangement = 0;
}

// Replaces this object's cut list, but `LinkCut` only appends to the points' twins, so links from
// an earlier call stay on the points unless they are removed first. Number 7 marks a single cut's
// ends 1000007 and the ends of a pair 2000007.
void CCriticalPoint::ApplyCuts(int number, const std::vector<CCriticalPoint>* owner)
{
    m_pOwner = owner;
    m_Cuts.clear();
    m_Cuts.shrink_to_fit();
    CDPoint *a1, *a2, *b1, *b2;
    GetCutEnds(a1, a2, b1, b2);
    if (a1 && a2 && b1 && b2) {
        LinkCut(a1, a2, number + CUT_ID_DOUBLE);
        LinkCut(b1, b2, number + CUT_ID_DOUBLE);
    } else if (a1 && a2) {
        LinkCut(a1, a2, number + CUT_ID_SINGLE);
    }
}

void CCriticalPoint::LinkCut(CDPoint* a, CDPoint* b, int id)
{
    a->m_Twins.push_back(b);
    b->m_Twins.push_back(a);
    a->m_nState = id;
    b->m_nState = id;
    AddCutPair(a, b);
}

bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    // Zero for parallel directions. Otherwise `t` and `u` are the crossing's positions along the
    // first and second segment, from 0 to 1. Both ends are excluded, so segments that merely touch
    // do not cross.
    const double m = (bx - ax) * (dy - cy) - (dx - cx) * (by - ay);
    if (std::abs(m) >= kParallel) {
        const double t = ((dx - cx) * (ay - cy) - (ax - cx) * (dy - cy)) / m;
        const double u = ((ay - cy) * (bx - ax) - (ax - cx) * (by - ay)) / m;
        return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
    }
    // Parallel segments have no single crossing; they count only when two ends have exactly equal
    // coordinates.
    const auto same = [](double px, double py, double qx, double qy) { return px == qx && py == qy; };
    return same(ax, ay, cx, cy) || same(ax, ay, dx, dy) || same(bx, by, cx, cy) || same(bx, by, dx, dy);
}

bool CCriticalPoint::SegmentsCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    // The namespace is needed because the member of the same name hides the free function.
    return interpreter::SegmentsCross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

// Tests whether `d` lies in the triangle a, b, c. The edges that meet at `a` count as inside, the
// edge b-c does not: for (0,0), (2,0), (0,2), the point (1,0) gives 4 > 2 and is inside, while
// (1,1) gives 4 > 4 and is not. A triangle without area contains nothing.
bool CCriticalPoint::IsInsideTriangle(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    double g = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (g == 0.0)
        return false;
    double f = (c.y - a.y) * (d.x - a.x) - (c.x - a.x) * (d.y - a.y);
    double e = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    // Flipping the signs lets one test serve both winding directions.
    if (g < 0.0) {
        g = -g;
        f = -f;
        e = -e;
    }
    return f >= 0.0 && e >= 0.0 && g > e + f;
}

// Reading must follow the order of writing exactly. The selection, owner, frozen flag and quad
// order are not stored.
void CCriticalPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WritePointArray(ar, m_Points);
        ar.WriteCount(m_Cuts.size());
        for (const CDPointPair& cut : m_Cuts) {
            WritePointReference(ar, cut.first);
            WritePointReference(ar, cut.second);
        }
        WritePointFields(ar, m_Point);
        ar << static_cast<std::int32_t>(m_bCorner) << m_dRadius << static_cast<std::int32_t>(m_nArrangement);
        return;
    }
    std::vector<CDPoint*> points;
    ReadPointArray(ar, points);
    std::vector<CDPointPair> cuts(ar.ReadCount(2 * kReferenceBytes));
    for (CDPointPair& cut : cuts) {
        cut.first = ReadPointReference(ar);
        cut.second = ReadPointReference(ar);
    }
    ReadPointFields(ar, m_Point);
    m_bCorner = ar.ReadValue<std::int32_t>();
    m_dRadius = ar.ReadValue<double>();
    m_nArrangement = ar.ReadValue<std::int32_t>();
    // A stored point may be missing; the cuts and counts name only points that are there.
    std::erase(points, nullptr);
    std::erase_if(cuts, [](const CDPointPair& cut) { return !cut.first || !cut.second; });
    m_Points = std::move(points);
    m_Cuts = std::move(cuts);
    // Makes the next `GetQuadCuts` classify the loaded points afresh.
    m_bFrozen = 0;
    m_QuadOrder = {};
    m_Selected.clear();
}

} // namespace corvantia::interpreter
