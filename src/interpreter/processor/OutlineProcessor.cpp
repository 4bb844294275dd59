#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {

namespace {

/// Closer than this to an outline point, a cut end takes that point instead of a new one.
constexpr double kSnapDistance = 0.5;

bool InGroup(const CDPoint* p, int group)
{
    return group < 0 || (p && p->m_nGroup == group);
}

/// Takes every link between a and b away in both directions, scanning each list from its end.
void Unlink(CDPoint* a, CDPoint* b)
{
    const auto drop = [](CDPoint* from, const CDPoint* to) {
        for (std::size_t k = from->m_Links.size(); k-- > 0;)
            if (from->m_Links[k] == to)
                from->m_Links.erase(from->m_Links.begin() + static_cast<std::ptrdiff_t>(k));
    };
    drop(a, b);
    drop(b, a);
}

/// Takes the k-th pair out of a list of recorded link changes.
void ErasePair(std::vector<CDPoint*>& pairs, std::size_t k)
{
    const auto first = pairs.begin() + static_cast<std::ptrdiff_t>(2 * k);
    pairs.erase(first, first + 2);
}

} // namespace

const CRuntimeClass COutlineProcessor::classRecord{
    "COutlineProcessor", 1, &CreateInstance<COutlineProcessor>, &CObject::classRecord};

COutlineProcessor::COutlineProcessor() = default;

COutlineProcessor::~COutlineProcessor()
{
    ResetGroup(-1);
}

CDPoint* COutlineProcessor::AddOutlinePoint(int outline, const CDPoint& point, int value)
{
    return m_Outline.AddPoint(outline, point, value);
}

int COutlineProcessor::AddSourcePoint(int outline, const CDPoint& point)
{
    return m_Outline.AddSourcePoint(outline, point);
}

bool COutlineProcessor::IsGroupUsable(int group) const
{
    return group >= 0 && group < GroupCount() && !m_GroupStates[static_cast<std::size_t>(group)].bExcluded;
}

std::vector<const std::vector<CDPoint*>*> COutlineProcessor::Pieces() const
{
    std::vector<const std::vector<CDPoint*>*> pieces;
    for (const CColumnInterpreter& column : m_Columns)
        pieces.push_back(&column.m_aPoints);
    for (const CComplexFillInterpreter& fill : m_ComplexFills)
        pieces.push_back(&fill.m_OuterPoints);
    return pieces;
}

void COutlineProcessor::ResetGroup(int group)
{
    for (CColumnInterpreter& column : m_Columns)
        if (group < 0 || (!column.m_aPoints.empty() && InGroup(column.m_aPoints.front(), group)))
            column.RedirectJunctionLinks();
    // Link changes are undone from the last, so that a link removed and added again ends as it began.
    std::vector<CDPoint*>& removed = m_Outline.m_RemovedLinks;
    for (std::size_t k = removed.size() / 2; k-- > 0;) {
        CDPoint* a = removed[2 * k];
        CDPoint* b = removed[2 * k + 1];
        if (!InGroup(a, group))
            continue;
        a->m_Links.push_back(b);
        b->m_Links.push_back(a);
        ErasePair(removed, k);
    }
    std::vector<CDPoint*>& added = m_Outline.m_AddedLinks;
    for (std::size_t k = added.size() / 2; k-- > 0;) {
        CDPoint* a = added[2 * k];
        CDPoint* b = added[2 * k + 1];
        if (!InGroup(a, group))
            continue;
        Unlink(a, b);
        ErasePair(added, k);
    }

    if (group < 0) {
        m_Columns.clear();
        m_ComplexFills.clear();
    } else {
        for (std::size_t k = m_Columns.size(); k-- > 0;) {
            const std::vector<CDPoint*>& points = m_Columns[k].m_aPoints;
            if (points.empty() || !InGroup(points.front(), group))
                continue;
            m_Columns.erase(m_Columns.begin() + static_cast<std::ptrdiff_t>(k));
            for (CColumnInterpreter& column : m_Columns)
                for (ColumnLink& link : column.m_aLinks)
                    if (link.neighbour > static_cast<int>(k))
                        --link.neighbour;
        }
        for (std::size_t k = m_ComplexFills.size(); k-- > 0;) {
            const std::vector<CDPoint*>& outer = m_ComplexFills[k].m_OuterPoints;
            if (outer.empty() || InGroup(outer.front(), group))
                m_ComplexFills.erase(m_ComplexFills.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }

    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        if (group >= 0 && m_Outline.GetOutlineGroup(i) != group)
            continue;
        m_Outline.ForEachPoint(i, [group](CDPoint* p) {
            p->m_nState = p->m_nFlags = p->m_nSerial = -1;
            p->m_nMark = 0;
            if (InGroup(p, group))
                p->m_Twins.clear();
        });
        m_Outline.ComputeArcLengths(i);
    }

    for (std::size_t g = 0; g < m_GroupStates.size(); ++g)
        if (group < 0 || static_cast<int>(g) == group)
            m_GroupStates[g].bBuilt = 0;
}

void COutlineProcessor::ResetUnbuiltGroups(int all)
{
    for (int g = 0; g < GroupCount(); ++g)
        if (all || !m_GroupStates[static_cast<std::size_t>(g)].bBuilt)
            ResetGroup(g);
}

CDPoint* COutlineProcessor::InsertOutlinePoint(CDPoint* n, const CDPoint& q)
{
    CDPoint* p = n->m_pPrev;
    if (!p)
        return n;
    const double a = PointDistance(*n, q);
    const double b = PointDistance(*p, q);
    if (b > a && a < kSnapDistance)
        return n;
    if (b < a && b < kSnapDistance)
        return p;
    auto* point = new CDPoint(q);
    point->m_Links.clear();
    point->m_nOutline = n->m_nOutline;
    point->m_nGroup = n->m_nGroup;
    point->m_nState = -1;
    point->m_dArc = p->m_dArc + PointDistance(*p, *point);
    point->m_pPrev = p;
    point->m_pNext = n;
    p->m_pNext = point;
    n->m_pPrev = point;
    m_InsertedPoints.push_back(point);
    return point;
}

int COutlineProcessor::RemoveOutlinePoint(CDPoint* point, int deletePoint, CDPoint* neighbour)
{
    const auto it = std::find(m_InsertedPoints.begin(), m_InsertedPoints.end(), point);
    if (it == m_InsertedPoints.end())
        return 0;
    CDPoint* prev = point->m_pPrev;
    CDPoint* next = point->m_pNext;
    if (prev)
        prev->m_pNext = next;
    if (next)
        next->m_pPrev = prev;
    if (neighbour) {
        if (neighbour->m_pNext == point)
            neighbour->m_pNext = next;
        else if (neighbour->m_pPrev == point)
            neighbour->m_pPrev = prev;
    }
    // A ring whose head was the point starts at its successor.
    for (CDPoint*& head : m_Outline.m_Outlines)
        if (head == point)
            head = next != point ? next : nullptr;
    m_InsertedPoints.erase(it);
    if (deletePoint) {
        // Nothing may go on looking at a point that is gone.
        m_Outline.ForEachPoint([point](CDPoint* p) {
            std::erase(p->m_Links, point);
            std::erase(p->m_Twins, point);
        });
        for (std::vector<CDPoint*>* pairs : {&m_Outline.m_RemovedLinks, &m_Outline.m_AddedLinks})
            for (std::size_t k = pairs->size() / 2; k-- > 0;)
                if ((*pairs)[2 * k] == point || (*pairs)[2 * k + 1] == point)
                    ErasePair(*pairs, k);
        delete point;
    }
    return 1;
}

double ProjectOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& q, CDPoint& foot)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    double t = dd == 0.0 ? 0.0 : ((q.x - a.x) * dx + (q.y - a.y) * dy) / dd;
    t = std::clamp(t, 0.0, 1.0);
    foot.x = t == 1.0 ? b.x : a.x + t * dx;
    foot.y = t == 1.0 ? b.y : a.y + t * dy;
    return std::hypot(q.x - foot.x, q.y - foot.y);
}

} // namespace corvantia::interpreter
