// The triangulation passes: Delaunay links of every point, every outline edge forced in, the links outside the
// shape pruned, overlapping outlines retraced into the boundaries of the regions they cover, and linked groups.
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/InsideAnswers.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/outline/VornoiDiagram.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia::interpreter {

namespace {

/// The pass that is not run: at most this many less one.
constexpr int kPassLimit = 10;
/// Outlines that cross themselves and each other everywhere multiply their points by their crossings; beyond this
/// many points per point given (and a fixed allowance), the set is given up as one that does not settle rather than
/// traced for minutes.
constexpr int kMostPointsPerInputPoint = 16;
constexpr int kCrossingAllowance = 4096;
/// Traced outlines of less area than this are dropped.
constexpr double kSmallestTracedArea = 5.0;

/// Whether q lies where an outline neighbour of p, or of one of p's twins, lies: the link is an outline edge.
bool IsOutlineEdge(const CDPoint* p, const CDPoint* q)
{
    // Positions are compared rather than pointers, since a link may end at another point in the
    // same place as the neighbour.
    const auto neighbours = [q](const CDPoint* n) {
        return (n->m_pPrev && n->m_pPrev->IsSamePosition(*q)) || (n->m_pNext && n->m_pNext->IsSamePosition(*q));
    };
    return neighbours(p) || std::any_of(p->m_Twins.begin(), p->m_Twins.end(), neighbours);
}

/// Whether p or a twin of p lies on an outline of the level whose neighbour is at q's position.
bool IsEdgeOfLevel(const COutlinePoints& set, const CDPoint* p, const CDPoint* q, int level)
{
    // Points whose outline has no entry in m_Levels belong to no level, so they never match.
    const auto check = [&](const CDPoint* n) {
        const auto at = static_cast<std::size_t>(n->m_nOutline);
        if (n->m_nOutline < 0 || at >= set.m_Levels.size() || set.m_Levels[at].level != level)
            return false;
        return (n->m_pPrev && n->m_pPrev->IsSamePosition(*q)) || (n->m_pNext && n->m_pNext->IsSamePosition(*q));
    };
    return check(p) || std::any_of(p->m_Twins.begin(), p->m_Twins.end(), check);
}

} // namespace

// A point without links takes those of its first twin that has some. The result is true as soon as
// one point with twins had no links, and Triangulate then counts the pass as changed.
bool COutlinePoints::ShareTwinLinks()
{
    bool shared = false;
    ForEachPoint([&shared](CDPoint* p) {
        if (p->m_Twins.empty() || !p->m_Links.empty())
            return;
        for (const CDPoint* twin : p->m_Twins) {
            p->m_Links.insert(p->m_Links.end(), twin->m_Links.begin(), twin->m_Links.end());
            if (!twin->m_Links.empty())
                break;
        }
        shared = true;
    });
    return shared;
}

void COutlinePoints::RemoveLinkBothWays(CDPoint* p, CDPoint* q)
{
    std::erase(p->m_Links, q);
    std::erase(q->m_Links, p);
    // Twins are given the whole list again, so that points in one place keep equal links.
    for (CDPoint* twin : p->m_Twins)
        twin->m_Links = p->m_Links;
    for (CDPoint* twin : q->m_Twins)
        twin->m_Links = q->m_Links;
}

/// The inside test at a link's midpoint: its answer, whether the point lies on an edge, and the levels inside.
struct MidpointInside {
    bool inside = false;
    int onEdge = 0;
    std::vector<int> levelInside;
};

// Decides whether a link stays, judged at its midpoint. The answer is kept in midpoints because a
// link is met from both of its ends.
bool COutlinePoints::KeepsLink(CDPoint* p, CDPoint* q, InsideAnswers<MidpointInside>& midpoints)
{
    const double mx = (p->x + q->x) / 2.0;
    const double my = (p->y + q->y) / 2.0;
    const MidpointInside& at = midpoints.At(mx, my, [&] {
        // Level 0 has an entry even when m_Levels is empty, so levelInside[0] can be read in every
        // case.
        int highest = 0;
        for (const OutlineLevel& level : m_Levels)
            highest = std::max(highest, level.level);
        MidpointInside answer;
        answer.levelInside.assign(static_cast<std::size_t>(highest) + 1, 0);
        answer.inside
            = PointInShape(mx, my, -1, GetOutlineCount() - 1, -1, 0, &answer.onEdge, -1, answer.levelInside.data())
            != 0;
        return answer;
    });
    // A midpoint inside the shape and off its edges settles the matter; the tests below are for
    // links along an edge or outside.
    if (at.inside && at.onEdge == 0)
        return true;
    if (m_nMode != 2 || m_Levels.empty())
        return IsOutlineEdge(p, q);
    const int highest = static_cast<int>(at.levelInside.size()) - 1;
    // A link whose midpoint is inside a level above 0 must be an edge of that level. This is asked
    // before level 0, so being an edge of level 0 does not save a link that runs through level 1.
    for (int j = 1; j <= highest; ++j)
        if (at.levelInside[static_cast<std::size_t>(j)] != 0 && !IsEdgeOfLevel(*this, p, q, j))
            return false;
    if (IsEdgeOfLevel(*this, p, q, 0))
        return true;
    return at.levelInside[0] != 0;
}

void COutlinePoints::PruneLinks()
{
    // The answers hold for the whole pass, because pruning changes links but neither points nor
    // outlines.
    InsideAnswers<MidpointInside> midpoints;
    ForEachPoint([&](CDPoint* p) {
        for (std::size_t k = 0; k < p->m_Links.size();) {
            CDPoint* q = p->m_Links[k];
            if (KeepsLink(p, q, midpoints)) {
                ++k;
                continue;
            }
            const std::size_t before = p->m_Links.size();
            RemoveLinkBothWays(p, q);
            // A link that was not there to remove would otherwise be met forever.
            if (p->m_Links.size() == before)
                ++k;
        }
    });
}

// Replaces the outlines by the boundaries traced from their links. The old ones must remain until
// TraceGroups is done, since the links and the inside tests refer to them.
void COutlinePoints::Retrace(int singlePass)
{
    m_bRetraced = 1;
    const int before = GetOutlineCount();
    TraceGroups(-1);
    std::vector<int> small;
    for (int i = GetOutlineCount() - 1; i >= before; --i)
        if (std::abs(SignedArea(i)) < kSmallestTracedArea)
            small.push_back(i);
    DeleteOutlines(small);
    // The edge rows and levels describe the outlines about to go, so they are emptied here.
    m_EdgeRows.clear();
    m_Levels.clear();
    RenumberOutlines();
    ComputeBounds(singlePass == 0);
    // The small outlines dropped above all lay at or after before, so the old outlines still hold
    // the first indices.
    std::vector<int> old(static_cast<std::size_t>(std::min(before, GetOutlineCount())));
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<int>(i);
    DeleteOutlines(old);
    ForEachPoint([singlePass](CDPoint* p) {
        p->m_nState = CDPoint::kNormalState;
        // Labels are cleared only when another pass follows, because LabelGroups labels nothing
        // but points at -1. A single pass keeps them for GetOutlineGroup at the end of
        // Triangulate.
        if (singlePass == 0)
            p->m_nGroup = -1;
    });
    ComputeArcLengths(kAll);
    ComputeOrientation(kAll);
}

// Repeats linking, edge forcing and pruning until a pass needs no retracing and removes no hole.
// Returns 0 when the passes or the point limit run out, or when forcing an edge asks to stop. With
// linksOnly the first pass ends after pruning, which is how CutRegion fills a face.
int COutlinePoints::Triangulate(int linksOnly, int singlePass)
{
    ComputeOrientation(kAll);
    if (!linksOnly)
        CleanOutlines();
    ComputeOrientation(kAll);
    int given = 0;
    ForEachPoint([&given](CDPoint*) { ++given; });
    // For 100 points after cleaning, the limit is 100 * 16 + 4096 = 5696.
    const long long mostPoints = static_cast<long long>(given) * kMostPointsPerInputPoint + kCrossingAllowance;
    for (int pass = 1;; ++pass) {
        // The tenth pass is refused, so at most nine are run.
        if (pass == kPassLimit)
            return 0;
        CVornoiDiagram diagram;
        diagram.BeginSites();
        m_nPointCount = 0;
        ForEachPoint([&](CDPoint* p) {
            diagram.AddSite(p);
            ++m_nPointCount;
        });
        // Retracing may multiply the points of outlines that overlap everywhere, as crossings do.
        if (m_nPointCount > mostPoints)
            return 0;
        diagram.Compute();
        // This has to follow Compute and precede the edge loop, which looks for each edge among
        // the links of its point.
        bool changed = ShareTwinLinks();
        long long points = m_nPointCount;

        for (int i = 0; i < GetOutlineCount(); ++i)
            for (CDPoint* p = GetHead(i); p; p = GetNext(p, false)) {
                // The step with true wraps from the last point to the head, so the closing edge is
                // checked too; the loop's own step ends there.
                CDPoint* q = GetNext(p, true);
                if (p->HasLinkAt(*q))
                    continue;
                int stop = 0;
                const long long insertedBefore = m_insertedPoints;
                if (ForceEdge(p, q, 0, &stop, linksOnly, 0, 0) == 0)
                    changed = true;
                if (stop)
                    return 0;
                // Points inserted while forcing edges count at once, so a growing set is given up
                // in the middle of a pass rather than at the next one.
                points += m_insertedPoints - insertedBefore;
                if (points > mostPoints)
                    return 0;
            }
        if (!linksOnly)
            BuildEdgeRows();
        PruneLinks();
        if (linksOnly)
            return 1;

        // TraceGroups works group by group, so the labels must be set before Retrace.
        LabelGroups();
        const bool retrace = changed || m_nMode == 1 || m_nMode == 2;
        if (retrace)
            Retrace(singlePass);
        if (!singlePass || !retrace) {
            if (m_Levels.empty()) {
                MarkEnclosedOutlines();
                ComputeOrientation(kAll);
            }
            if (!retrace && RemoveFilledHoles()) {
                if (singlePass)
                    break;
                // Links and labels were made with the removed holes in place, so they are cleared
                // and the next pass builds them again.
                ForEachPoint([](CDPoint* p) {
                    p->m_Links.clear();
                    p->m_nGroup = -1;
                });
                continue;
            }
        }
        if (retrace) {
            if (singlePass)
                break;
            continue;
        }
        ComputeBounds(true);
        LabelGroups();
        ComputeArcLengths(kAll);
        ComputeGroupBounds();
        return 1;
    }
    for (int i = 0; i < GetOutlineCount() && i < static_cast<int>(m_OutlineInfo.size()); ++i)
        m_OutlineInfo[static_cast<std::size_t>(i)].group = GetOutlineGroup(i);
    ComputeArcLengths(kAll);
    ComputeGroupBounds();
    return 1;
}

// Numbers the groups from 0. A point with fewer than two links does not start a group, but can
// still join one that reaches it.
void COutlinePoints::LabelGroups()
{
    int group = 0;
    ForEachPoint([&](CDPoint* p) {
        if (p->m_nGroup == -1 && p->m_Links.size() > 1)
            FloodGroup(p, group++);
    });
    m_nGroupCount = group;
}

void COutlinePoints::FloodGroup(CDPoint* p, int group)
{
    // Depth first in list order, links before twins, as a walk with its own stack.
    struct Frame {
        // Each frame remembers how far its point's links and twins have been looked through, so
        // the walk resumes there after returning. Keeping the stack in a vector spares the call
        // stack on large groups.
        CDPoint* point;
        std::size_t next = 0;
    };
    p->m_nGroup = group;
    std::vector<Frame> stack{{p}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        CDPoint* point = frame.point;
        const std::size_t links = point->m_Links.size();
        const std::size_t total = links + point->m_Twins.size();
        CDPoint* found = nullptr;
        while (frame.next < total && !found) {
            const std::size_t k = frame.next++;
            CDPoint* candidate = k < links ? point->m_Links[k] : point->m_Twins[k - links];
            if (candidate->m_nGroup == -1)
                found = candidate;
        }
        if (!found) {
            stack.pop_back();
            continue;
        }
        // The label is set before the push, so no point enters the stack twice. The push may move
        // the frames, so frame must not be used after it.
        found->m_nGroup = group;
        stack.push_back({found});
    }
}

void COutlinePoints::MarkEnclosedOutlines()
{
    for (int i = 0; i < GetOutlineCount() && i < static_cast<int>(m_OutlineInfo.size()); ++i) {
        const CDPoint* lowest = LowestPoint(i);
        // One point stands for the whole outline, and an outline without points counts as
        // enclosed.
        m_OutlineInfo[static_cast<std::size_t>(i)].enclosed
            = !lowest || PointInShape(lowest->x, lowest->y) != 0 ? 1 : 0;
    }
}

// Deletes enclosed outlines that have links running across their inner side, and returns 1 if
// there were any.
int COutlinePoints::RemoveFilledHoles()
{
    std::vector<int> filled;
    for (int i = 0; i < GetOutlineCount(); ++i) {
        if (IsEnclosedOutline(i) == 0)
            continue;
        const bool positive = IsPositive(i);
        bool linkedInside = false;
        ForEachPoint(i, [&](const CDPoint* p) {
            // The orientation decides which neighbour the wedge is measured from. With a wedge of
            // 90 degrees, a link turned 45 lies in it and one turned 200 does not.
            const CDPoint* a = positive ? p->m_pPrev : p->m_pNext;
            const CDPoint* b = positive ? p->m_pNext : p->m_pPrev;
            const double wedge = TurnAngle(*p, *a, *b);
            for (const CDPoint* q : p->m_Links)
                if (TurnAngle(*p, *a, *q) < wedge && !q->IsSamePosition(*a) && !q->IsSamePosition(*b))
                    linkedInside = true;
        });
        if (!linkedInside)
            continue;
        // Points of other outlines must forget this one's points before it is deleted, or they
        // would keep pointers to freed points.
        ForEachPoint(i, [&](CDPoint* p) {
            for (CDPoint* link : p->m_Links)
                if (link->m_nOutline != i)
                    std::erase(link->m_Links, p);
            for (CDPoint* twin : p->m_Twins)
                if (twin->m_nOutline != i)
                    std::erase(twin->m_Twins, p);
        });
        // Deletion waits until the loop is over, so that i keeps naming the same outline.
        filled.push_back(i);
    }
    DeleteOutlines(filled);
    return filled.empty() ? 0 : 1;
}

void COutlinePoints::ComputeGroupBounds()
{
    const int count = std::max(m_nGroupCount, 0);
    // The reversed limits let the first point set all four sides. A group without points keeps
    // them, so its left stays greater than its right.
    m_GroupBounds.assign(static_cast<std::size_t>(count), IntRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
    ForEachPoint([&](const CDPoint* p) {
        if (p->m_nGroup < 0 || p->m_nGroup >= count)
            return;
        IntRect& r = m_GroupBounds[static_cast<std::size_t>(p->m_nGroup)];
        const int ix = TruncateToInt(p->x);
        const int iy = TruncateToInt(p->y);
        if (r.left > p->x)
            r.left = ix;
        // The far sides lie one past the truncated value: x of 2.3 and 5.7 give left 2 and right
        // 6. At INT_MAX the one is not added, as it would overflow.
        if (p->x + 1.0 > r.right)
            r.right = ix < INT_MAX ? ix + 1 : ix;
        if (r.top > p->y)
            r.top = iy;
        if (p->y + 1.0 > r.bottom)
            r.bottom = iy < INT_MAX ? iy + 1 : iy;
    });
}

} // namespace corvantia::interpreter
