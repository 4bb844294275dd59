// Making a straight segment between two points a link of the graph: the links it crosses go, the points on it
// and its crossings with outline edges become outline points on it, and the faces beside it are triangulated
// again. Every link change can be undone through the two undo lists.
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>

namespace corvantia::interpreter {

namespace {

constexpr double kOnSegment = 0.00001;

struct OnSegmentPoint {
    CDPoint* point;
    double t;
};

/// A link met by the scan that involved a point on the segment, kept for relinking the new chain.
struct Relink {
    CDPoint* point;
    CDPoint* v;
    CDPoint* w;
    bool proper;
};

bool IsAtAnyPosition(const std::vector<CDPoint*>& list, const CDPoint& p)
{
    return std::any_of(list.begin(), list.end(), [&](const CDPoint* q) { return q->IsSamePosition(p); });
}

/// The outline edge between v or a twin and w or a twin, first the point whose next is the other.
bool FindOutlineEdge(CDPoint* v, CDPoint* w, CDPoint*& first, CDPoint*& second)
{
    std::vector<CDPoint*> vs{v};
    vs.insert(vs.end(), v->m_Twins.begin(), v->m_Twins.end());
    std::vector<CDPoint*> ws{w};
    ws.insert(ws.end(), w->m_Twins.begin(), w->m_Twins.end());
    for (CDPoint* a : vs)
        for (CDPoint* b : ws) {
            if (a->m_nOutline < 0 || b->m_nOutline < 0)
                continue;
            if (a->m_pNext == b) {
                first = a;
                second = b;
                return true;
            }
            if (b->m_pNext == a) {
                first = b;
                second = a;
                return true;
            }
        }
    return false;
}

/// Drops every link at the other's position from a point and its twins; true when any went.
bool DropLinksAt(CDPoint* p, const CDPoint& position)
{
    bool dropped = false;
    const auto drop = [&](CDPoint* n) {
        dropped
            = std::erase_if(n->m_Links, [&](const CDPoint* l) { return l->IsSamePosition(position); }) > 0 || dropped;
    };
    drop(p);
    for (CDPoint* twin : p->m_Twins)
        drop(twin);
    return dropped;
}

double SideOf(const CDPoint& p, const CDPoint& q, const CDPoint& other)
{
    return (q.x - p.x) * (other.y - p.y) - (q.y - p.y) * (other.x - p.x);
}

} // namespace

CDPoint* COutlinePoints::InsertBetween(CDPoint* first, CDPoint* second, double x, double y, double along)
{
    auto* point = new CDPoint(*first);
    ++m_insertedPoints;
    point->x = x;
    point->y = y;
    point->m_nCorner = CDPoint::kInserted;
    point->m_nState = CDPoint::kNormalState;
    point->m_dArc = first->m_dArc + (second->m_dArc - first->m_dArc) * along;
    point->m_nGroup = first->m_nGroup;
    point->m_pPrev = first;
    point->m_pNext = second;
    first->m_pNext = point;
    second->m_pPrev = point;
    return point;
}

CDPoint* COutlinePoints::InsertPointOnEdge(CDPoint* p, CDPoint* q, CDPoint* s, double t)
{
    CDPoint* r = q->m_pPrev;
    auto* point = new CDPoint(*s);
    ++m_insertedPoints;
    point->m_nCorner = CDPoint::kInserted;
    // The point joins q's ring, whose number it carries, so that walks over that outline end where they began.
    point->m_nOutline = r->m_nOutline;
    point->m_dArc = r == GetHead(r->m_nOutline) ? t * q->m_dArc : r->m_dArc + (q->m_dArc - r->m_dArc) * t;
    point->m_nGroup = r->m_nGroup;
    point->m_pPrev = r;
    point->m_pNext = q;
    r->m_pNext = point;
    q->m_pPrev = point;
    point->AddTwins(s);
    s->AddTwins(point);
    point->m_Links = s->m_Links;
    return point;
}

void COutlinePoints::RestoreLinks(int removedFrom, int addedFrom)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(addedFrom, 0)) * 2; i + 1 < m_AddedLinks.size(); i += 2) {
        m_AddedLinks[i]->RemoveLinksAt(m_AddedLinks[i + 1], false);
        m_AddedLinks[i + 1]->RemoveLinksAt(m_AddedLinks[i], false);
    }
    for (std::size_t i = static_cast<std::size_t>(std::max(removedFrom, 0)) * 2; i + 1 < m_RemovedLinks.size();
         i += 2) {
        m_RemovedLinks[i]->m_Links.push_back(m_RemovedLinks[i + 1]);
        m_RemovedLinks[i + 1]->m_Links.push_back(m_RemovedLinks[i]);
    }
}

/// One forcing of the segment p-q into the link graph: the scan that removes the links it crosses and collects the
/// points on it, then the new chain of outline points along it, relinked, and the faces beside it triangulated again.
class EdgeForcer {
public:
    EdgeForcer(
        COutlinePoints& set, CDPoint* p, CDPoint* q, int strict, int* failed, int linksOnly, int checkOnly, int noUndo)
        : m_set(set), m_p(p), m_q(q), m_strict(strict != 0), m_failed(failed), m_linksOnly(linksOnly != 0),
          m_checkOnly(checkOnly != 0), m_noUndo(noUndo != 0),
          m_removedFrom(static_cast<int>(set.m_RemovedLinks.size() / 2)),
          m_addedFrom(static_cast<int>(set.m_AddedLinks.size() / 2)), m_length(PointDistance(*p, *q))
    {
    }

    int Run()
    {
        *m_failed = 0;
        if (!Scan())
            return 0;
        if (m_checkOnly)
            return m_result;
        SortOnSegment();
        m_p->AddLink(m_q, false);
        m_q->AddLink(m_p, false);
        if (m_linksOnly) {
            if (m_met)
                CutBothSides(m_p, m_q);
            return m_result;
        }
        if (m_strict && !m_noUndo)
            m_set.m_AddedLinks.insert(m_set.m_AddedLinks.end(), {m_p, m_q});
        const std::vector<CDPoint*> chain = InsertChain();
        if (!m_removedAny) {
            m_p->AddLink(m_q, true);
            m_q->AddLink(m_p, true);
        } else if (m_strict) {
            RecutStrictly();
        } else {
            for (std::size_t i = 0; i + 1 < chain.size(); ++i)
                CutBothSides(chain[i], chain[i + 1]);
            ShareLinksWithTwins();
        }
        return m_result;
    }

private:
    /// Walks the links around the segment outward from its ends; false on a conflict, which has been answered.
    bool Scan()
    {
        for (std::size_t xi = 0; xi < m_visit.size(); ++xi) {
            CDPoint* x = m_visit[xi];
            const std::vector<CDPoint*> vs = x->m_Links;
            for (CDPoint* v : vs) {
                if (v->IsSamePosition(*m_p) || v->IsSamePosition(*m_q) || v->IsSamePosition(*x))
                    continue;
                const std::vector<CDPoint*> ws = v->m_Links;
                for (CDPoint* w : ws)
                    if (!w->IsSamePosition(*m_p) && !w->IsSamePosition(*m_q) && !Examine(v, w))
                        return false;
            }
        }
        return true;
    }

    /// The link v-w: whether and how it meets the segment, and what that makes of it. False on a conflict.
    bool Examine(CDPoint* v, CDPoint* w)
    {
        double cx = 0.0, cy = 0.0, t = 0.0, s = 0.0;
        int collinear = 0;
        if (!IntersectLinkWithEdge(*m_p, *m_q, *v, *w, cx, cy, t, s, collinear, 0.0))
            return true;
        m_met = true;
        const bool vOn = PointOnSegment(*m_p, *m_q, *v, kOnSegment);
        const bool wOn = PointOnSegment(*m_p, *m_q, *w, kOnSegment);
        const bool touching = vOn || wOn;
        CDPoint* involved = nullptr;
        if (touching) {
            if (m_checkOnly || m_strict)
                return Conflict();
            for (CDPoint* end : {v, w}) {
                if (!(end == v ? vOn : wOn))
                    continue;
                CDPoint* other = end == v ? w : v;
                (SideOf(*m_p, *m_q, *other) > 0.0 ? m_left : m_right) = true;
                ListOnSegment(end, ParameterOf(*end));
                involved = end;
            }
            m_result = 0;
        } else {
            m_left = m_right = true;
            CDPoint* first = nullptr;
            CDPoint* second = nullptr;
            if (!m_linksOnly && FindOutlineEdge(v, w, first, second)) {
                if (m_checkOnly || m_strict)
                    return Conflict();
                involved = SplitOutlineEdge(v, first, second, cx, cy, t, s);
                m_result = 0;
            }
        }
        if (!m_checkOnly)
            RemoveLink(v, w, involved, !touching);
        for (CDPoint* end : {v, w})
            if (!IsAtAnyPosition(m_visit, *end))
                m_visit.push_back(end);
        return true;
    }

    /// A conflict: checking only says so; strict forcing undoes its link changes and fails.
    bool Conflict()
    {
        if (m_strict && !m_checkOnly) {
            m_set.RestoreLinks(m_removedFrom, m_addedFrom);
            *m_failed = 1;
        }
        return false;
    }

    /// The crossing with an outline edge becomes a point of that edge and of the segment.
    CDPoint* SplitOutlineEdge(CDPoint* v, CDPoint* first, CDPoint* second, double cx, double cy, double t, double s)
    {
        const bool fromV = first == v || std::find(v->m_Twins.begin(), v->m_Twins.end(), first) != v->m_Twins.end();
        CDPoint* crossing = m_set.InsertBetween(first, second, cx, cy, fromV ? s : 1.0 - s);
        if (CDPoint* listed = ListOnSegment(crossing, t)) {
            crossing->AddTwins(listed);
            listed->AddTwins(crossing);
            crossing->m_Links = listed->m_Links;
        }
        return crossing;
    }

    void RemoveLink(CDPoint* v, CDPoint* w, CDPoint* involved, bool proper)
    {
        const bool fromV = DropLinksAt(v, *w);
        const bool fromW = DropLinksAt(w, *v);
        if (!fromV && !fromW)
            return;
        m_removedAny = true;
        if (m_strict && !m_noUndo && v->m_nOutline >= 0 && w->m_nOutline >= 0)
            m_set.m_RemovedLinks.insert(m_set.m_RemovedLinks.end(), {v, w});
        if (involved)
            m_relinks.push_back({involved, v, w, proper});
    }

    /// Lists a point on the segment unless one at its position is listed already, which it answers.
    CDPoint* ListOnSegment(CDPoint* point, double t)
    {
        for (const OnSegmentPoint& listed : m_onSegment)
            if (listed.point->IsSamePosition(*point))
                return listed.point;
        m_onSegment.push_back({point, t});
        return nullptr;
    }

    double ParameterOf(const CDPoint& point) const
    {
        CDPoint foot;
        ClosestPointOnSegment(*m_p, *m_q, point, foot);
        return m_length > 0.0 ? PointDistance(foot, *m_p) / m_length : 0.0;
    }

    /// Orders the points on the segment from p by exchanges, as the chain is laid in that order.
    void SortOnSegment()
    {
        for (std::size_t i = 0; i < m_onSegment.size(); ++i)
            for (std::size_t j = i + 1; j < m_onSegment.size(); ++j)
                if (m_onSegment[i].t > m_onSegment[j].t)
                    std::swap(m_onSegment[i], m_onSegment[j]);
    }

    /// Copies of the points on the segment go into the outline between p and q, each relinked with its
    /// neighbours; answers the chain from p to q.
    std::vector<CDPoint*> InsertChain()
    {
        std::vector<CDPoint*> chain{m_p};
        for (std::size_t i = 0; i < m_onSegment.size(); ++i) {
            CDPoint* s = m_onSegment[i].point;
            CDPoint* inserted = m_set.InsertPointOnEdge(m_p, m_q, s, m_onSegment[i].t);
            chain.push_back(inserted);
            std::vector<CDPoint*> members{s};
            members.insert(members.end(), s->m_Twins.begin(), s->m_Twins.end());
            for (CDPoint* n : members)
                RelinkMember(n, n == inserted, i);
        }
        chain.push_back(m_q);
        return chain;
    }

    /// Links a point of the chain (or a twin of one) with the outline neighbours the chain runs to.
    void RelinkMember(CDPoint* n, bool isCopy, std::size_t i)
    {
        bool wantPrev = isCopy;
        bool wantNext = isCopy;
        for (const Relink& relink : m_relinks) {
            if (!relink.point->IsSamePosition(*n))
                continue;
            if (relink.proper) {
                wantPrev = wantPrev || relink.v->IsSamePosition(*n->m_pPrev) || relink.w->IsSamePosition(*n->m_pPrev);
                wantNext = wantNext || relink.v->IsSamePosition(*n->m_pNext) || relink.w->IsSamePosition(*n->m_pNext);
            } else if (SplitTouchedEdge(n, relink)) {
                wantPrev = wantNext = false;
            }
        }
        for (std::size_t j = 0; j < m_onSegment.size(); ++j) {
            if (j + 1 < i || j > i + 1)
                continue;
            wantPrev = wantPrev || n->m_pPrev->IsSamePosition(*m_onSegment[j].point);
            wantNext = wantNext || n->m_pNext->IsSamePosition(*m_onSegment[j].point);
        }
        if (wantPrev) {
            n->AddLink(n->m_pPrev, true);
            n->m_pPrev->AddLink(n, true);
        }
        if (wantNext) {
            n->AddLink(n->m_pNext, true);
            n->m_pNext->AddLink(n, true);
        }
        if (!wantPrev && !wantNext)
            return;
        // The chain replaces the direct link between the neighbours.
        const auto replace = [n](CDPoint* neighbour, const CDPoint& other) {
            DropLinksAt(neighbour, other);
            DropLinksAt(neighbour, *n);
            neighbour->AddLink(n, true);
        };
        if (wantPrev)
            replace(n->m_pPrev, wantNext ? *n->m_pNext : *n);
        if (wantNext)
            replace(n->m_pNext, wantPrev ? *n->m_pPrev : *n);
    }

    /// A touched outline edge beside n on which exactly one end of the segment lies takes that end as a point.
    bool SplitTouchedEdge(const CDPoint* n, const Relink& relink)
    {
        const bool neighbour
            = n->m_pPrev == relink.v || n->m_pPrev == relink.w || n->m_pNext == relink.v || n->m_pNext == relink.w;
        CDPoint* first = nullptr;
        CDPoint* second = nullptr;
        if (!neighbour || !FindOutlineEdge(relink.v, relink.w, first, second))
            return false;
        const bool pOn = PointOnSegment(*relink.v, *relink.w, *m_p, kOnSegment);
        const bool qOn = PointOnSegment(*relink.v, *relink.w, *m_q, kOnSegment);
        if (pOn == qOn)
            return false;
        CDPoint* end = pOn ? m_p : m_q;
        CDPoint foot;
        ClosestPointOnSegment(*first, *second, *end, foot);
        const double edge = PointDistance(*first, *second);
        m_set.InsertPointOnEdge(first, second, end, edge > 0.0 ? PointDistance(foot, *first) / edge : 0.0);
        return true;
    }

    /// Triangulates again the faces on the sides of a-b that the scan met.
    void CutBothSides(CDPoint* a, CDPoint* b)
    {
        int ignored = 0;
        if (m_left)
            m_set.CutRegion(a, b, &ignored, 0, -1);
        if (m_right)
            m_set.CutRegion(b, a, &ignored, 0, -1);
    }

    void RecutStrictly()
    {
        const int record = m_noUndo ? 0 : 1;
        int failedHere = 0;
        m_set.CutRegion(m_p, m_q, &failedHere, record, -1);
        int failedThere = 0;
        m_set.CutRegion(m_q, m_p, &failedThere, record, -1);
        if (failedHere || failedThere) {
            *m_failed = 1;
            m_result = 0;
        }
    }

    void ShareLinksWithTwins()
    {
        const auto share = [](CDPoint* point) {
            for (CDPoint* twin : point->m_Twins)
                twin->m_Links = point->m_Links;
        };
        for (CDPoint* point : m_visit)
            share(point);
        for (const OnSegmentPoint& point : m_onSegment)
            share(point.point);
    }

    COutlinePoints& m_set;
    CDPoint* m_p;
    CDPoint* m_q;
    bool m_strict;
    int* m_failed;
    bool m_linksOnly;
    bool m_checkOnly;
    bool m_noUndo;
    int m_removedFrom;
    int m_addedFrom;
    double m_length;
    int m_result = 1;
    std::vector<CDPoint*> m_visit{m_p, m_q};
    std::vector<OnSegmentPoint> m_onSegment;
    std::vector<Relink> m_relinks;
    bool m_left = false;
    bool m_right = false;
    bool m_met = false;
    bool m_removedAny = false;
};

int COutlinePoints::ForceEdge(CDPoint* p, CDPoint* q, int strict, int* failed, int linksOnly, int checkOnly, int noUndo)
{
    if (p == q || std::find(p->m_Links.begin(), p->m_Links.end(), q) != p->m_Links.end())
        return 1;
    return EdgeForcer(*this, p, q, strict, failed, linksOnly, checkOnly, noUndo).Run();
}

} // namespace corvantia::interpreter
