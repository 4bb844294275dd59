/*
 * Grows, walks, scales and deletes closed outlines kept as circular doubly linked rings, and
 * offers small geometry functions on points and segments. m_Outlines holds one head for each ring,
 * and m_OutlineInfo and m_Levels run parallel to it by outline index. Points also refer to each
 * other through links and twins, so deletion works in a fixed order: rings leave the lists, the
 * remaining outlines are renumbered, references to the doomed points are dropped, and then the
 * memory is freed. Source outlines are separate copies with no ring pointers, so they are scaled
 * and freed on their own.
 */
#include "interpreter/outline/OutlinePoints.h"

#include "interpreter/outline/DPoint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_set>

namespace corvantia::interpreter {

const CRuntimeClass COutlinePoints::classRecord{
    "COutlinePoints", 1, &CreateInstance<COutlinePoints>, &CObject::classRecord};

COutlinePoints::COutlinePoints() = default;

COutlinePoints::~COutlinePoints()
{
    RemoveAll();
}

// The kind counts only when the call creates the outline; for an existing index it is ignored.
// Adding to index 3 of a set with one outline also creates 1 and 2 with null heads, which GetHead
// reports as null like an index out of range.
CDPoint* COutlinePoints::AddPoint(int i, const CDPoint& p, int kind)
{
    if (i < 0)
        return nullptr;
    if (i >= GetOutlineCount()) {
        m_Outlines.resize(static_cast<std::size_t>(i) + 1, nullptr);
        m_OutlineInfo.resize(static_cast<std::size_t>(i) + 1);
        m_OutlineInfo[static_cast<std::size_t>(i)] = {0, 0, kind, 0};
    }
    auto* point = new CDPoint(p);
    point->m_nState = CDPoint::kNormalState;
    point->m_nOutline = i;
    CDPoint*& head = m_Outlines[static_cast<std::size_t>(i)];
    if (!head) {
        head = point;
        // A lone point is its own neighbour on both sides, so the ring is closed from the first
        // point on.
        point->m_pNext = point->m_pPrev = point;
    } else {
        // The head's predecessor is the tail, so appending needs no walk round the ring.
        CDPoint* last = head->m_pPrev;
        point->m_pPrev = last;
        point->m_pNext = head;
        last->m_pNext = point;
        head->m_pPrev = point;
    }
    return point;
}

int COutlinePoints::AddSourcePoint(int i, const CDPoint& p)
{
    if (i < 0)
        return 0;
    if (static_cast<std::size_t>(i) >= m_SourceOutlines.size())
        m_SourceOutlines.resize(static_cast<std::size_t>(i) + 1);
    std::vector<CDPoint*>& source = m_SourceOutlines[static_cast<std::size_t>(i)];
    if (!source.empty()) {
        const CDPoint& last = *source.back();
        // Only an exact repeat of a corner by a corner is dropped; if either point is not a
        // corner, both stay.
        if (last.IsSamePosition(p) && last.m_nCorner == CDPoint::kCorner && p.m_nCorner == CDPoint::kCorner)
            return 0;
    }
    // A source point is a record of what the caller gave, not a member of a ring: it keeps no ring pointers.
    auto* copy = new CDPoint(p);
    copy->m_pNext = copy->m_pPrev = nullptr;
    source.push_back(copy);
    return 0;
}

CDPoint* COutlinePoints::GetHead(int i) const
{
    return i >= 0 && i < GetOutlineCount() ? m_Outlines[static_cast<std::size_t>(i)] : nullptr;
}

CDPoint* COutlinePoints::GetNext(const CDPoint* p, bool wrap) const
{
    if (!p)
        return nullptr;
    // The ring has no end of its own, so the end is where the successor is the head of the outline
    // named by m_nOutline. That number must therefore be current before a walk without wrap.
    if (!wrap && p->m_pNext == GetHead(p->m_nOutline))
        return nullptr;
    return p->m_pNext;
}

CDPoint* COutlinePoints::GetPrev(const CDPoint* p, bool wrap) const
{
    if (!p)
        return nullptr;
    if (wrap || p != GetHead(p->m_nOutline))
        return p->m_pPrev;
    return nullptr;
}

int COutlinePoints::GetOutlineGroup(int i) const
{
    const CDPoint* head = GetHead(i);
    return head ? head->m_nGroup : -1;
}

bool COutlinePoints::IsPositive(int i) const
{
    return i >= 0 && i < static_cast<int>(m_OutlineInfo.size())
        && m_OutlineInfo[static_cast<std::size_t>(i)].orientation != 0;
}

int COutlinePoints::IsEnclosedOutline(int i) const
{
    return i >= 0 && i < static_cast<int>(m_OutlineInfo.size()) ? m_OutlineInfo[static_cast<std::size_t>(i)].enclosed
                                                                : 0;
}

// The head goes last because the loop compares against it to find the end. A null successor also
// ends the walk, so a chain that was never closed can be freed too.
void COutlinePoints::FreeOutline(CDPoint* head)
{
    if (!head)
        return;
    CDPoint* p = head->m_pNext;
    while (p && p != head) {
        CDPoint* next = p->m_pNext;
        delete p;
        p = next;
    }
    delete head;
}

void COutlinePoints::ReverseOutline(int i)
{
    CDPoint* head = GetHead(i);
    if (!head)
        return;
    CDPoint* p = head;
    do {
        std::swap(p->m_pNext, p->m_pPrev);
        // After the swap m_pPrev holds the old successor, so this still moves on in the old
        // direction. The head stays the same point.
        p = p->m_pPrev;
    } while (p != head);
}

void COutlinePoints::Scale(double f)
{
    ForEachPoint([f](CDPoint* p) {
        p->x *= f;
        p->y *= f;
    });
    for (std::vector<CDPoint*>& source : m_SourceOutlines)
        for (CDPoint* p : source) {
            p->x *= f;
            p->y *= f;
        }
    for (BezierSegment& segment : m_BezierSegments)
        for (SegmentPoint& point : segment.points) {
            point.x *= f;
            point.y *= f;
        }
}

void COutlinePoints::FreeSourceOutlines()
{
    for (std::vector<CDPoint*>& source : m_SourceOutlines)
        for (CDPoint* p : source)
            delete p;
    m_SourceOutlines.clear();
}

// The points must already be out of m_Outlines: the walk below covers the rings still listed, and
// a listed point would be freed while its ring still led to it.
void COutlinePoints::DiscardPoints(const std::vector<CDPoint*>& points)
{
    if (points.empty())
        return;
    const std::unordered_set<const CDPoint*> gone(points.begin(), points.end());
    const auto isGone = [&gone](const CDPoint* p) { return gone.contains(p); };
    ForEachPoint([&](CDPoint* p) {
        if (isGone(p))
            return;
        std::erase_if(p->m_Links, isGone);
        std::erase_if(p->m_Twins, isGone);
    });
    // The undo lists hold links as consecutive pairs, so a pair goes whole if either end is gone.
    // From a, b, c, d with c gone, a, b remains.
    for (std::vector<CDPoint*>* pairs : {&m_RemovedLinks, &m_AddedLinks}) {
        std::vector<CDPoint*> kept;
        for (std::size_t i = 0; i + 1 < pairs->size(); i += 2)
            if (!isGone((*pairs)[i]) && !isGone((*pairs)[i + 1]))
                kept.insert(kept.end(), {(*pairs)[i], (*pairs)[i + 1]});
        *pairs = std::move(kept);
    }
    for (CDPoint* p : points)
        delete p;
}

void COutlinePoints::RemoveAll()
{
    for (CDPoint* head : m_Outlines)
        FreeOutline(head);
    m_Outlines.clear();
    // The recorded link changes name points that are gone now.
    m_RemovedLinks.clear();
    m_AddedLinks.clear();
    m_OutlineInfo.clear();
    FreeSourceOutlines();
    m_BezierSegments.clear();
    m_bRetraced = 0;
}

void COutlinePoints::RenumberOutlines()
{
    for (int i = 0; i < GetOutlineCount(); ++i)
        ForEachPoint(i, [i](CDPoint* p) { p->m_nOutline = i; });
}

void COutlinePoints::DeleteOutlines(std::vector<int> indices)
{
    // Going from the highest index down keeps the lower ones valid while entries are erased.
    // Duplicates must go, since a second erase at the same index would hit the outline that moved
    // into it: 1, 3, 1 becomes 3, 1.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<CDPoint*> points;
    for (int i : indices) {
        if (i < 0 || i >= GetOutlineCount())
            continue;
        const auto at = static_cast<std::size_t>(i);
        // The points are collected while the index still finds the ring, and freed only after all
        // the outlines are out.
        ForEachPoint(i, [&points](CDPoint* p) { points.push_back(p); });
        m_Outlines.erase(m_Outlines.begin() + i);
        if (at < m_OutlineInfo.size())
            m_OutlineInfo.erase(m_OutlineInfo.begin() + i);
        if (at < m_Levels.size()) {
            const int level = m_Levels[at].level;
            // Outlines of one level stand next to each other, so the two neighbours tell whether
            // the level survives. Deleting index 1 from levels 0, 1, 2 leaves 0, 1; from 0, 1, 1
            // it leaves 0, 1 with nothing to shift.
            const bool sharedBefore = at > 0 && m_Levels[at - 1].level == level;
            const bool sharedAfter = at + 1 < m_Levels.size() && m_Levels[at + 1].level == level;
            m_Levels.erase(m_Levels.begin() + i);
            // Levels stay consecutive when the last outline of one goes.
            if (!sharedBefore && !sharedAfter)
                for (std::size_t k = at; k < m_Levels.size(); ++k)
                    --m_Levels[k].level;
        }
    }
    RenumberOutlines();
    DiscardPoints(points);
}

double PointDistance(const CDPoint& a, const CDPoint& b)
{
    return Distance(a, b);
}

double TurnAngle(const CDPoint& c, const CDPoint& a, const CDPoint& b)
{
    double angle = std::atan2(a.x - c.x, a.y - c.y) - std::atan2(b.x - c.x, b.y - c.y);
    // The difference of two atan2 results can be negative. With c at the origin, a at (1, 0) and b
    // at (0, 1) the turn is pi/2; with a and b exchanged it is -pi/2, which becomes 3 pi/2.
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

double ClosestPointOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, CDPoint& out)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // A segment of zero length takes t = 0, so its foot is a.
    double t = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    // Beyond an end the foot is that end: for (0, 0)-(10, 0) and p = (13, 4), t drops from 1.3 to
    // 1 and the distance is 5. Since out is written before the distance is taken, it must not be
    // the same object as p.
    t = std::clamp(t, 0.0, 1.0);
    out.x = a.x + t * dx;
    out.y = a.y + t * dy;
    return PointDistance(p, out);
}

bool PointOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, double tol)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // An exactly level or upright segment takes the axis tests at any tolerance, 0 included, rather than divide
    // by its zero extent; an exact match counts as within a tolerance of 0.
    const auto within = [tol](double d) { return std::abs(d) < tol || d == 0.0; };
    const bool level = std::abs(dy) < tol || dy == 0.0;
    const bool upright = std::abs(dx) < tol || dx == 0.0;
    if (!level && !upright) {
        const double t = (p.y - a.y) / dy;
        const double s = (p.x - a.x) / dx;
        // On the line, the fractions travelled in x and y agree. For (0, 0)-(10, 20), the point
        // (5, 10) gives 0.5 for both, while (5, 12) gives t = 0.6 and s = 0.5 and fails at a
        // tolerance of 0.005.
        return (std::abs(t - s) < 10.0 * tol || t == s) && t >= -tol && t <= 1.0 + tol;
    }
    if (level) {
        // The product is negative between the ends and positive beyond them: with x from 0 to 10,
        // x = 12 gives 2 * 12 = 24 and is rejected.
        if ((p.x - b.x) * (p.x - a.x) > tol)
            return false;
        return within(p.y - b.y);
    }
    if ((p.y - a.y) * (p.y - b.y) > tol)
        return false;
    return within(p.x - b.x);
}

} // namespace corvantia::interpreter
