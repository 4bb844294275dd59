// Cleaning, measuring and intersecting the outlines of a set, and recording the curve segments they came from.
#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia::interpreter {

namespace {

/// Points nearer than this to the point before them are dropped by cleaning.
constexpr double kShortestEdge = 0.5;
/// Outlines of no more area than this are dropped by cleaning.
constexpr double kSmallestArea = 2.0;
/// Below this the segments of an intersection count as parallel.
constexpr double kParallelDeterminant = 0.001;
// The determinant grows with both lengths as well as with the angle, so very short segments fall
// below it too: two perpendicular ones of length 0.005 give 0.000025 and take the collinear
// branch.
constexpr double kCollinearDeterminant = 0.0001;

/// Which side of the line through a and b the point c lies on: 1 left, -1 right, 0 on it.
int SideOf(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

/// Two edges cross when each one's ends lie strictly on either side of the other.
bool EdgesCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    // Edges that merely share an end give a zero side and do not count, so neighbours in a ring
    // need no special case.
    return SideOf(a, b, c) * SideOf(a, b, d) < 0 && SideOf(c, d, a) * SideOf(c, d, b) < 0;
}

} // namespace

// Points go first and outlines second, because dropping points changes the areas. Arc lengths and
// orientations are computed last, over the rings that remain.
int COutlinePoints::CleanOutlines()
{
    std::vector<CDPoint*> dropped;
    for (int i = 0; i < GetOutlineCount(); ++i) {
        CDPoint*& head = m_Outlines[static_cast<std::size_t>(i)];
        if (!head)
            continue;
        CDPoint* p = head;
        do {
            // Distances are taken from the kept point, not from the dropped one: with points at 0,
            // 0.3 and 0.6 on a line, 0.3 goes and 0.6 stays. The negated comparison also drops a
            // point whose distance is not a number.
            while (p->m_pNext != p && !(PointDistance(*p, *p->m_pNext) >= kShortestEdge)) {
                CDPoint* gone = p->m_pNext;
                p->m_pNext = gone->m_pNext;
                gone->m_pNext->m_pPrev = p;
                // `head` refers to the entry in the outline list, so this keeps the list from
                // pointing at a dropped point, and it also moves the end mark of the loop.
                if (gone == head)
                    head = p->m_pNext;
                dropped.push_back(gone);
            }
            p = p->m_pNext;
        } while (p != head && p->m_pNext != p);
    }
    DiscardPoints(dropped);
    std::vector<int> small;
    // A small area alone is not enough to drop an outline; one that crosses itself is kept. An
    // area that is not a number counts as small.
    for (int i = GetOutlineCount() - 1; i >= 0; --i)
        if (!(std::abs(SignedArea(i)) > kSmallestArea) && !CrossesItself(i))
            small.push_back(i);
    DeleteOutlines(small);
    ComputeArcLengths(kAll);
    ComputeOrientation(kAll);
    return 0;
}

// Each point gets its distance from the head along the ring, except the head, which holds the
// whole perimeter instead of 0. A triangle with sides 3, 4 and 5 gets 3 and 7 on its later points
// and 12 on the head. ArcDistance and ShorterDirection rely on this.
void COutlinePoints::ComputeArcLengths(int i)
{
    const int first = i < 0 ? 0 : i;
    const int last = i < 0 ? GetOutlineCount() - 1 : i;
    for (int k = first; k <= last; ++k) {
        CDPoint* head = GetHead(k);
        if (!head)
            continue;
        double sum = 0.0;
        for (CDPoint* p = GetNext(head, false); p; p = GetNext(p, false)) {
            sum += PointDistance(*p->m_pPrev, *p);
            p->m_dArc = sum;
        }
        head->m_dArc = sum + PointDistance(*head->m_pPrev, *head);
    }
}

// Needs current arc lengths. The perimeter kept on the head does no harm, since the longer way
// round is folded back: with perimeter 12, the head at 12 and a point at 3 differ by 9, which
// becomes 3.
double COutlinePoints::ArcDistance(const CDPoint* a, const CDPoint* b) const
{
    if (a->m_nOutline != b->m_nOutline || !GetHead(a->m_nOutline))
        return kNoArcDistance;
    const double d = std::abs(a->m_dArc - b->m_dArc);
    const double perimeter = GetHead(a->m_nOutline)->m_dArc;
    return d > perimeter / 2.0 ? perimeter - d : d;
}

// Answers 1 when the way from a to b along the next pointers is no longer than the way back,
// otherwise -1. With perimeter 12, from the head at 12 to a point at 3 the difference is 9, over
// half, so the answer is 1. Both points must lie on one outline, as this is not checked.
int COutlinePoints::ShorterDirection(const CDPoint* a, const CDPoint* b) const
{
    const CDPoint* head = GetHead(a->m_nOutline);
    const double perimeter = head ? head->m_dArc : 0.0;
    const double d = a->m_dArc - b->m_dArc;
    if (std::abs(d) <= perimeter / 2.0)
        return d <= 0.0 ? 1 : -1;
    return d >= 0.0 ? 1 : -1;
}

// Among points of equal y the one with the largest x wins, which makes the result an extreme
// corner of the ring. Its turn therefore shows the direction of the whole ring, which
// ComputeOrientation uses. Null for an outline without a head.
CDPoint* COutlinePoints::LowestPoint(int i) const
{
    CDPoint* lowest = GetHead(i);
    ForEachPoint(i, [&lowest](CDPoint* p) {
        if (p->y < lowest->y || (p->y == lowest->y && p->x > lowest->x))
            lowest = p;
    });
    return lowest;
}

void COutlinePoints::ComputeOrientation(int i)
{
    const int first = i < 0 ? 0 : i;
    const int last = i < 0 ? GetOutlineCount() - 1 : i;
    for (int k = first; k <= last && k < static_cast<int>(m_OutlineInfo.size()); ++k) {
        OutlineInfo& info = m_OutlineInfo[static_cast<std::size_t>(k)];
        const CDPoint* p = LowestPoint(k);
        if (!p) {
            info.orientation = 1;
            continue;
        }
        const CDPoint& prev = *p->m_pPrev;
        const CDPoint& next = *p->m_pNext;
        // With y up, a ring that runs clockwise gets 1 and a counterclockwise one 0. In the square
        // (0, 0), (1, 0), (1, 1), (0, 1) the corner taken is (1, 0), the cross product is -1 and
        // the answer 0. A flat corner gives 1.
        const double cross = (prev.x - p->x) * (next.y - p->y) - (prev.y - p->y) * (next.x - p->x);
        info.orientation = cross >= 0.0 ? 1 : 0;
    }
}

// Adds up twice the signed area between each edge and the y axis. The result is positive for a
// counterclockwise ring with y up, and lobes that run in opposite directions cancel.
double COutlinePoints::SignedArea(int i) const
{
    double sum = 0.0;
    ForEachPoint(i, [&sum](const CDPoint* p) { sum += (p->m_pNext->y - p->y) * (p->m_pNext->x + p->x); });
    return sum / 2.0;
}

bool COutlinePoints::CrossesItself(int i) const
{
    // The lobes of an outline that crosses itself can cancel in its signed area, such as the two halves of a
    // symmetric bow tie, so its area alone does not tell that it covers nothing. Edges are swept by their left ends.
    std::vector<const CDPoint*> starts;
    ForEachPoint(i, [&starts](const CDPoint* p) { starts.push_back(p); });
    const auto left = [](const CDPoint* p) { return std::min(p->x, p->m_pNext->x); };
    const auto right = [](const CDPoint* p) { return std::max(p->x, p->m_pNext->x); };
    std::sort(starts.begin(), starts.end(), [&left](const CDPoint* a, const CDPoint* b) { return left(a) < left(b); });
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const CDPoint* e = starts[k];
        // Edges are sorted by left end, so the first one that starts beyond the right end of e
        // rules out all that follow.
        for (std::size_t m = k + 1; m < starts.size() && left(starts[m]) <= right(e); ++m) {
            const CDPoint* f = starts[m];
            if (EdgesCross(*e, *e->m_pNext, *f, *f->m_pNext))
                return true;
        }
    }
    return false;
}

// Every outline starts as its own group, and twins that lie on two outlines pull both to the
// smaller group number. The numbers left over are then moved together.
void COutlinePoints::MergeOutlineGroups()
{
    for (std::size_t i = 0; i < m_OutlineInfo.size(); ++i)
        m_OutlineInfo[i].group = static_cast<int>(i);
    const int count = std::min(GetOutlineCount(), static_cast<int>(m_OutlineInfo.size()));
    for (int i = 0; i < count; ++i)
        ForEachPoint(i, [&](const CDPoint* p) {
            for (const CDPoint* twin : p->m_Twins) {
                if (twin->m_nOutline < 0 || twin->m_nOutline >= count)
                    continue;
                int& mine = m_OutlineInfo[static_cast<std::size_t>(i)].group;
                int& theirs = m_OutlineInfo[static_cast<std::size_t>(twin->m_nOutline)].group;
                mine = theirs = std::min(mine, theirs);
            }
        });
    // Outline i has joined a lower group, so the numbers above i move down by one: groups 0, 0, 2
    // become 0, 0, 1. Going from the last outline down leaves the entries still to be tested
    // unchanged.
    for (int i = count - 1; i >= 0; --i) {
        if (m_OutlineInfo[static_cast<std::size_t>(i)].group == i)
            continue;
        for (int k = i; k < count; ++k)
            if (m_OutlineInfo[static_cast<std::size_t>(k)].group > i)
                --m_OutlineInfo[static_cast<std::size_t>(k)].group;
    }
}

void COutlinePoints::MapToDesign(IntRect picture, IntRect design)
{
    const IntRect src = picture.Normalized();
    const IntRect dst = design.Normalized();
    const double srcWidth = src.right - src.left;
    const double srcHeight = src.bottom - src.top;
    // A picture without extent has nothing to map from: its points stay where they are.
    if (srcWidth == 0.0 || srcHeight == 0.0)
        return;
    ForEachPoint([&](CDPoint* p) {
        // A plain linear map followed by the unit factor: with a picture from 0 to 200 and a
        // design from 100 to 500, x 50 becomes 200 before the factor is applied.
        p->x = ((p->x - src.left) / srcWidth * (dst.right - dst.left) + dst.left) * kDesignToPoints;
        p->y = ((p->y - src.top) / srcHeight * (dst.bottom - dst.top) + dst.top) * kDesignToPoints;
    });
    m_Bounds = dst;
}

// A segment is recorded in two calls: `startControl` opens it at the newest point of the last
// outline, and `endControl` closes it once its points have been added. A call with both closes one
// segment and opens the next at the same point. The control points are stored from end to start,
// with the end in entry 0 and the start in entry 3.
void COutlinePoints::AddBezierSegment(const CPoint2D* endControl, const CPoint2D* startControl)
{
    CDPoint* head = GetHead(GetOutlineCount() - 1);
    if (!head)
        return;
    CDPoint* last = head->m_pPrev;
    if (endControl && !m_BezierSegments.empty()) {
        BezierSegment& segment = m_BezierSegments.back();
        segment.points[1].x = endControl->x * kDesignToPoints;
        segment.points[1].y = endControl->y * kDesignToPoints;
        segment.points[0].x = last->x;
        segment.points[0].y = last->y;
        // The start control was stored unscaled when the segment was opened, so it is scaled here,
        // and a segment must be closed only once. Entries 0 and 3 are copied from outline points
        // and get no factor.
        segment.points[2].x *= kDesignToPoints;
        segment.points[2].y *= kDesignToPoints;
        last->m_nSegment = CDPoint::kSegmentStart;
        const int index = static_cast<int>(m_BezierSegments.size()) - 1;
        double sum = 0.0;
        CDPoint* from = last;
        // Back to the point that opened the segment; a ring without one stops after one round.
        for (CDPoint* p = last->m_pPrev; p != last; from = p, p = p->m_pPrev) {
            // The walk runs backwards, so positions are measured from the end of the segment. With
            // gaps of 2, 3 and 4 from start to end, the inner points get 7 and 4, and the length
            // is 9.
            if (p->m_nSegment == CDPoint::kSegmentStart) {
                segment.length = sum + PointDistance(*p, *from);
                break;
            }
            sum += PointDistance(*from, *p);
            p->m_fSegmentPos = static_cast<float>(sum);
            p->m_nSegment = index;
        }
    }
    if (startControl) {
        BezierSegment segment;
        segment.points[2].x = startControl->x;
        segment.points[2].y = startControl->y;
        segment.points[3].x = last->x;
        segment.points[3].y = last->y;
        m_BezierSegments.push_back(segment);
        last->m_nSegment = CDPoint::kSegmentStart;
    }
}

int IntersectOutlineSegments(
    const CDPoint& a1, const CDPoint& a2, const CDPoint& b1, const CDPoint& b2, double& x, double& y, double tol)
{
    const double det = (a2.y - a1.y) * (b1.x - b2.x) - (a1.x - a2.x) * (b2.y - b1.y);
    // Parallel segments have no single crossing, so an existing end point is answered: a shared
    // end first, then an end that lies on the other segment. When none is found, x and y stay
    // untouched.
    if (std::abs(det) < kParallelDeterminant) {
        const CDPoint* found = nullptr;
        if (b1.IsSamePosition(a1) || b2.IsSamePosition(a1))
            found = &a1;
        else if (b1.IsSamePosition(a2) || b2.IsSamePosition(a2))
            found = &a2;
        else if (PointOnSegment(a1, a2, b1, tol))
            found = &b1;
        else if (PointOnSegment(a1, a2, b2, tol))
            found = &b2;
        else if (PointOnSegment(b1, b2, a1, tol))
            found = &a1;
        else if (PointOnSegment(b1, b2, a2, tol))
            found = &a2;
        if (!found)
            return 0;
        x = found->x;
        y = found->y;
        return 1;
    }
    // t runs along a1-a2 and s along b1-b2. For (0, 0)-(4, 0) and (1, -1)-(1, 3), det is 16, both
    // are 0.25 and the point is (1, 0).
    const double t = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / det;
    const double s = ((a1.y - b1.y) * (a2.x - a1.x) - (a1.x - b1.x) * (a2.y - a1.y)) / det;
    x = a1.x + t * (a2.x - a1.x);
    y = a1.y + t * (a2.y - a1.y);
    // Here the tolerance is a share of each segment's length: 0.01 lets a segment of length 100
    // reach 1 unit past its ends. x and y are already set even when the answer is 0, so callers
    // must check the result first.
    return t >= -tol && t <= 1.0 + tol && s >= -tol && s <= 1.0 + tol ? 1 : 0;
}

int IntersectLinkWithEdge(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double& x, double& y,
    double& t, double& s, int& collinear, double tol)
{
    collinear = 0;
    const double e = (b.y - a.y) * (c.x - d.x) - (a.x - b.x) * (d.y - c.y);
    if (std::abs(e) >= kCollinearDeterminant) {
        t = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / e;
        s = ((a.y - c.y) * (b.x - a.x) - (b.y - a.y) * (a.x - c.x)) / e;
        x = a.x + t * (b.x - a.x);
        y = a.y + t * (b.y - a.y);
        return t >= -tol && t <= 1.0 + tol && s >= -tol && s <= 1.0 + tol ? 1 : 0;
    }
    // The flag says only that the directions are parallel. It is also set for segments that lie
    // apart, where the answer is 0 and the position and parameters stay as they were.
    collinear = 1;
    const auto take = [&](const CDPoint& p, double pt, double ps) {
        x = p.x;
        y = p.y;
        t = pt;
        s = ps;
        return 1;
    };
    // Shared ends are tried before the tolerance tests, so their parameters are exactly 0 or 1 and
    // not a rounded quotient.
    if (a.IsSamePosition(c) || a.IsSamePosition(d))
        return take(a, 0.0, a.IsSamePosition(d) ? 1.0 : 0.0);
    if (b.IsSamePosition(c) || b.IsSamePosition(d))
        return take(b, 1.0, b.IsSamePosition(d) ? 1.0 : 0.0);
    const double ab = PointDistance(a, b);
    const double cd = PointDistance(c, d);
    // An overlap is answered with one point, the first that fits in the order c, d, a, b. For a-b
    // from 0 to 10 and c-d from 4 to 14 on one line, that is c with t 0.4 and s 0. The length
    // checks avoid dividing by zero for a segment without extent.
    if (PointOnSegment(a, b, c, tol))
        return take(c, ab > 0.0 ? PointDistance(c, a) / ab : 0.0, 0.0);
    if (PointOnSegment(a, b, d, tol))
        return take(d, ab > 0.0 ? PointDistance(d, a) / ab : 0.0, 1.0);
    if (PointOnSegment(c, d, a, tol))
        return take(a, 0.0, cd > 0.0 ? PointDistance(a, c) / cd : 0.0);
    if (PointOnSegment(c, d, b, tol))
        return take(b, 1.0, cd > 0.0 ? PointDistance(b, c) / cd : 0.0);
    return 0;
}

} // namespace corvantia::interpreter
