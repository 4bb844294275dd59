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

int COutlinePoints::ForceEdge(CDPoint* p, CDPoint* q, int strict, int* failed, int linksOnly, int checkOnly, int noUndo)
{
    if (p == q || std::find(p->m_Links.begin(), p->m_Links.end(), q) != p->m_Links.end())
        return 1;
    *failed = 0;
    int result = 1;
    const int removedFrom = static_cast<int>(m_RemovedLinks.size() / 2);
    const int addedFrom = static_cast<int>(m_AddedLinks.size() / 2);
    const auto conflict = [&]() {
        if (strict) {
            RestoreLinks(removedFrom, addedFrom);
            *failed = 1;
        }
        return 0;
    };

    std::vector<CDPoint*> visit{p, q};
    std::vector<OnSegmentPoint> onSegment;
    std::vector<Relink> relinks;
    bool left = false;
    bool right = false;
    bool met = false;
    bool removedAny = false;
    const double length = PointDistance(*p, *q);
    // Lists a point on the segment unless one at its position is listed already, which it answers.
    const auto listOnSegment = [&](CDPoint* point, double t) -> CDPoint* {
        for (const OnSegmentPoint& listed : onSegment)
            if (listed.point->IsSamePosition(*point))
                return listed.point;
        onSegment.push_back({point, t});
        return nullptr;
    };
    const auto parameterOf = [&](const CDPoint& point) {
        CDPoint foot;
        ClosestPointOnSegment(*p, *q, point, foot);
        return length > 0.0 ? PointDistance(foot, *p) / length : 0.0;
    };

    for (std::size_t xi = 0; xi < visit.size(); ++xi) {
        CDPoint* x = visit[xi];
        const std::vector<CDPoint*> vs = x->m_Links;
        for (CDPoint* v : vs) {
            if (v->IsSamePosition(*p) || v->IsSamePosition(*q) || v->IsSamePosition(*x))
                continue;
            const std::vector<CDPoint*> ws = v->m_Links;
            for (CDPoint* w : ws) {
                if (w->IsSamePosition(*p) || w->IsSamePosition(*q))
                    continue;
                double cx = 0.0, cy = 0.0, t = 0.0, s = 0.0;
                int collinear = 0;
                if (!IntersectLinkWithEdge(*p, *q, *v, *w, cx, cy, t, s, collinear, 0.0))
                    continue;
                met = true;
                const bool vOn = PointOnSegment(*p, *q, *v, kOnSegment);
                const bool wOn = PointOnSegment(*p, *q, *w, kOnSegment);
                CDPoint* involved = nullptr;
                if (vOn || wOn) {
                    if (checkOnly)
                        return 0;
                    if (strict)
                        return conflict();
                    for (CDPoint* end : {v, w}) {
                        if (!(end == v ? vOn : wOn))
                            continue;
                        CDPoint* other = end == v ? w : v;
                        (SideOf(*p, *q, *other) > 0.0 ? left : right) = true;
                        listOnSegment(end, parameterOf(*end));
                        involved = end;
                    }
                    result = 0;
                } else {
                    left = right = true;
                    CDPoint* first = nullptr;
                    CDPoint* second = nullptr;
                    if (!linksOnly && FindOutlineEdge(v, w, first, second)) {
                        if (checkOnly)
                            return 0;
                        if (strict)
                            return conflict();
                        const double along
                            = first == v || std::find(v->m_Twins.begin(), v->m_Twins.end(), first) != v->m_Twins.end()
                            ? s
                            : 1.0 - s;
                        CDPoint* crossing = InsertBetween(first, second, cx, cy, along);
                        if (CDPoint* listed = listOnSegment(crossing, t)) {
                            crossing->AddTwins(listed);
                            listed->AddTwins(crossing);
                            crossing->m_Links = listed->m_Links;
                        }
                        involved = crossing;
                        result = 0;
                    }
                }
                if (!checkOnly) {
                    const bool fromV = DropLinksAt(v, *w);
                    const bool fromW = DropLinksAt(w, *v);
                    const bool dropped = fromV || fromW;
                    if (dropped) {
                        removedAny = true;
                        if (strict && !noUndo && v->m_nOutline >= 0 && w->m_nOutline >= 0)
                            m_RemovedLinks.insert(m_RemovedLinks.end(), {v, w});
                        if (involved)
                            relinks.push_back({involved, v, w, !(vOn || wOn)});
                    }
                }
                if (!IsAtAnyPosition(visit, *v))
                    visit.push_back(v);
                if (!IsAtAnyPosition(visit, *w))
                    visit.push_back(w);
            }
        }
    }
    if (checkOnly)
        return result;

    for (std::size_t i = 0; i < onSegment.size(); ++i)
        for (std::size_t j = i + 1; j < onSegment.size(); ++j)
            if (onSegment[i].t > onSegment[j].t)
                std::swap(onSegment[i], onSegment[j]);
    p->AddLink(q, false);
    q->AddLink(p, false);

    if (linksOnly) {
        if (met) {
            int ignored = 0;
            if (left)
                CutRegion(p, q, &ignored, 0, -1);
            if (right)
                CutRegion(q, p, &ignored, 0, -1);
        }
        return result;
    }

    if (strict && !noUndo)
        m_AddedLinks.insert(m_AddedLinks.end(), {p, q});
    std::vector<CDPoint*> chain{p};
    for (std::size_t i = 0; i < onSegment.size(); ++i) {
        CDPoint* s = onSegment[i].point;
        CDPoint* inserted = InsertPointOnEdge(p, q, s, onSegment[i].t);
        chain.push_back(inserted);
        std::vector<CDPoint*> members{s};
        members.insert(members.end(), s->m_Twins.begin(), s->m_Twins.end());
        for (CDPoint* n : members) {
            bool wantPrev = n == inserted;
            bool wantNext = n == inserted;
            for (const Relink& relink : relinks) {
                if (!relink.point->IsSamePosition(*n))
                    continue;
                if (relink.proper) {
                    if (relink.v->IsSamePosition(*n->m_pPrev) || relink.w->IsSamePosition(*n->m_pPrev))
                        wantPrev = true;
                    if (relink.v->IsSamePosition(*n->m_pNext) || relink.w->IsSamePosition(*n->m_pNext))
                        wantNext = true;
                    continue;
                }
                const bool neighbour = n->m_pPrev == relink.v || n->m_pPrev == relink.w || n->m_pNext == relink.v
                    || n->m_pNext == relink.w;
                CDPoint* first = nullptr;
                CDPoint* second = nullptr;
                if (!neighbour || !FindOutlineEdge(relink.v, relink.w, first, second))
                    continue;
                const bool pOn = PointOnSegment(*relink.v, *relink.w, *p, kOnSegment);
                const bool qOn = PointOnSegment(*relink.v, *relink.w, *q, kOnSegment);
                if (pOn == qOn)
                    continue;
                CDPoint* end = pOn ? p : q;
                CDPoint foot;
                ClosestPointOnSegment(*first, *second, *end, foot);
                const double edge = PointDistance(*first, *second);
                InsertPointOnEdge(first, second, end, edge > 0.0 ? PointDistance(foot, *first) / edge : 0.0);
                wantPrev = wantNext = false;
            }
            for (std::size_t j = 0; j < onSegment.size(); ++j) {
                if (j + 1 < i || j > i + 1)
                    continue;
                wantPrev = wantPrev || n->m_pPrev->IsSamePosition(*onSegment[j].point);
                wantNext = wantNext || n->m_pNext->IsSamePosition(*onSegment[j].point);
            }
            if (wantPrev) {
                n->AddLink(n->m_pPrev, true);
                n->m_pPrev->AddLink(n, true);
            }
            if (wantNext) {
                n->AddLink(n->m_pNext, true);
                n->m_pNext->AddLink(n, true);
            }
            if (wantPrev || wantNext) {
                const auto replace = [&](CDPoint* neighbour, const CDPoint& other) {
                    DropLinksAt(neighbour, other);
                    DropLinksAt(neighbour, *n);
                    neighbour->AddLink(n, true);
                };
                if (wantPrev)
                    replace(n->m_pPrev, wantNext ? *n->m_pNext : *n);
                if (wantNext)
                    replace(n->m_pNext, wantPrev ? *n->m_pPrev : *n);
            }
        }
    }
    chain.push_back(q);

    if (removedAny) {
        if (strict) {
            int failedHere = 0;
            CutRegion(p, q, &failedHere, noUndo ? 0 : 1, -1);
            int failedThere = 0;
            CutRegion(q, p, &failedThere, noUndo ? 0 : 1, -1);
            if (failedHere || failedThere) {
                *failed = 1;
                result = 0;
            }
        } else {
            int ignored = 0;
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                if (left)
                    CutRegion(chain[i], chain[i + 1], &ignored, 0, -1);
                if (right)
                    CutRegion(chain[i + 1], chain[i], &ignored, 0, -1);
            }
            const auto shareLinks = [](CDPoint* point) {
                for (CDPoint* twin : point->m_Twins)
                    twin->m_Links = point->m_Links;
            };
            for (CDPoint* point : visit)
                shareLinks(point);
            for (const OnSegmentPoint& point : onSegment)
                shareLinks(point.point);
        }
    } else {
        p->AddLink(q, true);
        q->AddLink(p, true);
    }
    return result;
}

} // namespace corvantia::interpreter
