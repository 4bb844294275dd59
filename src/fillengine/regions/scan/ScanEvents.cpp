// How a sweep event keeps its state up to date around the edges it touches: which edges reach the event line, how
// far up the order of two neighbours is sure, where an entering edge goes, and the bounds of the inside around a
// change of the active list. Every result is the one a look at all active edges would give.

#include "fillengine/regions/scan/ScanOutlines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

/// Allowance for rounding in an x worked out along a segment, relative to the sizes that go into it.
constexpr double kRoundingAllowance = 1e-12;
/// How far towards the line where two edges that close in would stand too near their order is taken as sure.
constexpr double kCloseInShare = 0.9;

bool LaterOrder(const QueuedOrder& a, const QueuedOrder& b)
{
    return a.y > b.y;
}

bool LaterVertex(const QueuedVertex& a, const QueuedVertex& b)
{
    return a.y > b.y || (a.y == b.y && a.x > b.x);
}

bool Stale(const QueuedVertex& v)
{
    return !v.edge->Active || v.entry != v.edge->QueueEntry;
}

} // namespace

void CScanOutlines::PrepareSweep()
{
    m_sweepHasCuts = std::any_of(m_edgeTable.begin(), m_edgeTable.end(), [](const CScanEdge* e) { return e->IsCut(); });
    const bool finite = std::all_of(m_edgeTable.begin(), m_edgeTable.end(), [](const CScanEdge* e) {
        return std::all_of(e->Points.begin(), e->Points.end(),
            [](const CScanPoint* p) { return std::isfinite(p->x) && std::isfinite(p->y); });
    });
    m_lazySweep = PieceMatrix.empty() && !KeepActiveOrder && !m_sweepHasCuts && finite;
    m_vertexQueue.clear();
    m_queueValid = true;
    m_lastEventY = -std::numeric_limits<double>::infinity();
}

void CScanOutlines::BeginEvent()
{
    m_edgesMoved = false;
    m_lineEdges.clear();
    m_lazy = false;
    m_windowed = false;
    // An event that comes back to a line already swept, as after a crossing, brings every edge up.
    if (!m_lazySweep || !(m_event.y > m_lastEventY)) {
        m_queueValid = false;
        m_placesKnown = false;
        return;
    }
    if (!m_queueValid && !RebuildVertexQueue()) {
        m_placesKnown = false;
        return;
    }
    m_lazy = true;
    m_windowed = m_objectCount == 1 && (m_placesKnown || KnowPlaces());
    if (m_windowed)
        TakeDuePairs();
    for (DropStaleVertices(); !m_vertexQueue.empty() && m_vertexQueue.front().y == m_event.y; DropStaleVertices()) {
        m_lineEdges.push_back(m_vertexQueue.front().edge);
        std::pop_heap(m_vertexQueue.begin(), m_vertexQueue.end(), LaterVertex);
        m_vertexQueue.pop_back();
    }
}

bool CScanOutlines::RebuildVertexQueue()
{
    m_vertexQueue.clear();
    for (CScanEdge* edge : m_active) {
        // What was known of the order may not hold where crossings split edges.
        edge->StaysBefore = nullptr;
        if (edge->Points.size() < 2)
            continue;
        if (edge->Current >= edge->LastIndex())
            return false;
        QueueNextVertex(*edge);
    }
    m_queueValid = true;
    return true;
}

void CScanOutlines::QueueNextVertex(CScanEdge& edge)
{
    const CScanPoint& next = edge.PointAt(std::max(edge.Current, 0) + 1);
    m_vertexQueue.push_back({next.y, next.x, &edge, ++edge.QueueEntry});
    std::push_heap(m_vertexQueue.begin(), m_vertexQueue.end(), LaterVertex);
}

void CScanOutlines::DropStaleVertices()
{
    while (!m_vertexQueue.empty() && Stale(m_vertexQueue.front())) {
        std::pop_heap(m_vertexQueue.begin(), m_vertexQueue.end(), LaterVertex);
        m_vertexQueue.pop_back();
    }
}

bool CScanOutlines::NextEventFromQueue()
{
    DropStaleVertices();
    const bool fromTable = m_nextEdge < m_edgeTable.size();
    if (m_vertexQueue.empty()) {
        if (fromTable)
            m_event = m_edgeTable[m_nextEdge]->Start;
        return fromTable;
    }
    const QueuedVertex& next = m_vertexQueue.front();
    // Of vertices at the same place the list's first one gives the event line, and only at zero may they differ,
    // in the sign: there the list is searched.
    if (next.y == 0.0)
        return false;
    const CPoint2D start = fromTable ? m_edgeTable[m_nextEdge]->Start : CPoint2D();
    if (fromTable && !(next.y < start.y || (next.y == start.y && next.x < start.x)))
        m_event = start;
    else
        m_event = CPoint2D(next.x, next.y);
    return true;
}

void CScanOutlines::BringUp(CScanEdge& edge)
{
    const int raised = edge.Piece > 0 ? 1 : 0;
    edge.AdvanceTo(m_event.y);
    edge.BroughtTo = m_event.y;
    if (m_windowed && edge.Active)
        m_positivePieces += (edge.Piece > 0 ? 1 : 0) - raised;
}

void CScanOutlines::BringAllUp()
{
    if (!m_lazy)
        return;
    for (CScanEdge* edge : m_active)
        Settle(*edge);
    m_lazy = false;
    m_windowed = false;
    m_placesKnown = false;
    m_queueValid = false;
}

bool CScanOutlines::NoteOrder(CScanEdge& a, const CScanEdge& b) const
{
    if (a.Current < 0 || b.Current < 0 || a.Current >= a.LastIndex() || b.Current >= b.LastIndex())
        return false;
    // Along their segments both edges work x out as a start plus a rise, so the gap between them changes
    // linearly up to the first of their next vertices: where it is clear at two lines, it is all the way between.
    const CScanPoint& a0 = a.PointAt(a.Current);
    const CScanPoint& b0 = b.PointAt(b.Current);
    const double top = std::min(a.PointAt(a.Current + 1).y, b.PointAt(b.Current + 1).y);
    auto gapAt = [&](double y) { return (b0.x + (y - b0.y) * b.InvSlope) - (a0.x + (y - a0.y) * a.InvSlope); };
    const double sizes = 1.0 + std::abs(a0.x) + std::abs((top - a0.y) * a.InvSlope) + std::abs(b0.x)
        + std::abs((top - b0.y) * b.InvSlope) + std::abs(a.CurrentX) + std::abs(b.CurrentX);
    const double clear = kSameX + kRoundingAllowance * sizes;
    const double gapNow = b.CurrentX - a.CurrentX;
    if (!std::isfinite(clear) || !(gapNow >= clear))
        return false;
    double until = top;
    double gapThere = gapAt(until);
    if (!(gapThere >= clear)) {
        // The edges close in: the order is sure up to most of the way to where the gap would fall to clear.
        until = m_event.y + (top - m_event.y) * kCloseInShare * (gapNow - clear) / (gapNow - gapThere);
        gapThere = gapAt(until);
        if (!(until > m_event.y && gapThere >= clear))
            return false;
    }
    a.StaysBefore = &b;
    a.StaysBeforeBelow = until;
    return true;
}

void CScanOutlines::QueueOrder(CScanEdge& edge)
{
    m_orderExpiry.push_back({edge.StaysBeforeBelow, &edge, ++edge.OrderEntry});
    std::push_heap(m_orderExpiry.begin(), m_orderExpiry.end(), LaterOrder);
}

void CScanOutlines::TakeDuePairs()
{
    // Pairs whose order held up to this line join those whose order was not sure.
    while (!m_orderExpiry.empty() && m_orderExpiry.front().y <= m_event.y) {
        const QueuedOrder& due = m_orderExpiry.front();
        if (due.entry == due.edge->OrderEntry)
            m_pendingPairs.push_back(due.edge);
        std::pop_heap(m_orderExpiry.begin(), m_orderExpiry.end(), LaterOrder);
        m_orderExpiry.pop_back();
    }
}

void CScanOutlines::PlacesChangedAt(std::size_t at)
{
    for (std::size_t i = at; i < m_active.size(); ++i)
        m_active[i]->ActiveIndex = static_cast<int>(i);
    if (at > 0)
        m_pendingPairs.push_back(m_active[at - 1]);
    if (at < m_active.size())
        m_pendingPairs.push_back(m_active[at]);
}

std::size_t CScanOutlines::EntryPosition(const CScanEdge* edge)
{
    if (!m_lazy) {
        const auto at
            = std::find_if(m_active.begin(), m_active.end(), [&](const CScanEdge* e) { return GoesBefore(edge, e); });
        return static_cast<std::size_t>(at - m_active.begin());
    }
    // Along a run of neighbours known to keep their order, x rises by more than kSameX from edge to edge: the
    // entering edge goes before none of the edges clearly to its left, and before any clearly to its right.
    if (m_windowed) {
        // The runs end where a pending pair begins.
        m_runEnds.clear();
        for (const CScanEdge* e : m_pendingPairs) {
            const auto at = static_cast<std::size_t>(e->ActiveIndex);
            if (e->Active && at + 1 < m_active.size() && !OrderHolds(*e, *m_active[at + 1]))
                m_runEnds.push_back(at);
        }
        std::sort(m_runEnds.begin(), m_runEnds.end());
        std::size_t begin = 0;
        for (const std::size_t last : m_runEnds) {
            if (last < begin)
                continue;
            const std::size_t at = FirstGoneBeforeInRun(edge, begin, last + 1);
            if (at <= last)
                return at;
            begin = last + 1;
        }
        return FirstGoneBeforeInRun(edge, begin, m_active.size());
    }
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        if (i + 1 < m_active.size() && OrderHolds(*m_active[i], *m_active[i + 1]))
            continue;
        const std::size_t at = FirstGoneBeforeInRun(edge, runStart, i + 1);
        if (at <= i)
            return at;
        runStart = i + 1;
    }
    return m_active.size();
}

std::size_t CScanOutlines::FirstGoneBeforeInRun(const CScanEdge* edge, std::size_t begin, std::size_t end)
{
    const auto first = m_active.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = m_active.begin() + static_cast<std::ptrdiff_t>(end);
    auto at = std::partition_point(first, last, [&](CScanEdge* e) {
        Settle(*e);
        return e->CurrentX - edge->CurrentX <= -kSameX;
    });
    for (; at != last; ++at) {
        Settle(**at);
        if (GoesBefore(edge, *at))
            break;
    }
    return static_cast<std::size_t>(at - m_active.begin());
}

int CScanOutlines::CountAcross(int count, const CScanEdge& edge) const
{
    if (m_objectRules[0] == kEvenOdd)
        return count == 0 ? 1 : 0;
    return count + (edge.Reversed ? -1 : 1);
}

int CScanOutlines::CountBefore(const CScanEdge& edge) const
{
    if (m_objectRules[0] == kEvenOdd)
        return edge.Winding == 0 ? 1 : 0;
    return edge.Winding - (edge.Reversed ? -1 : 1);
}

bool CScanOutlines::KnowPlaces()
{
    if (!m_boundsOrderKnown || m_active != m_boundsOrder)
        return false;
    int count = 0;
    std::size_t bound = 0;
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        CScanEdge& edge = *m_active[i];
        if (edge.IsCut() || edge.Object != 0)
            return false;
        edge.ActiveIndex = static_cast<int>(i);
        count = CountAcross(count, edge);
        edge.Winding = count;
        edge.BoundIndex = -1;
        if (bound < m_bounds.size() && m_bounds[bound] == &edge)
            edge.BoundIndex = static_cast<int>(bound++);
    }
    m_placesKnown = bound == m_bounds.size();
    // Nothing is known of the order yet: every pair waits for a check.
    for (CScanEdge* edge : m_active)
        edge->StaysBefore = nullptr;
    m_pendingPairs.assign(m_active.begin(), m_active.end());
    m_orderExpiry.clear();
    m_positivePieces = static_cast<int>(
        std::count_if(m_active.begin(), m_active.end(), [](const CScanEdge* e) { return e->Piece > 0; }));
    return m_placesKnown;
}

bool CScanOutlines::UpdateBoundsAround(const Intervals& old, Intervals& fresh)
{
    const std::size_t from = m_changedEdgesFrom;
    const std::size_t end = m_changedEdgesEnd;
    const bool fills = m_objectClasses[0] == FillClass;
    int count = from > 0 ? m_active[from - 1]->Winding : 0;
    bool inside = fills && Covers(0, count);
    // The changed bounds follow the last bound before the stretch and end at the first one after it.
    std::size_t boundsFrom = 0;
    for (std::size_t i = from; i-- > 0;)
        if (m_active[i]->BoundIndex >= 0) {
            boundsFrom = static_cast<std::size_t>(m_active[i]->BoundIndex) + 1;
            break;
        }
    std::size_t oldBoundsEnd = m_bounds.size();
    for (std::size_t i = end; i < m_active.size(); ++i)
        if (m_active[i]->BoundIndex >= 0) {
            oldBoundsEnd = static_cast<std::size_t>(m_active[i]->BoundIndex);
            break;
        }
    m_changedBounds.clear();
    for (std::size_t i = from; i < end; ++i) {
        CScanEdge& edge = *m_active[i];
        if (edge.Object != 0)
            throw std::out_of_range("scan edge object");
        count = CountAcross(count, edge);
        edge.Winding = count;
        edge.BoundIndex = -1;
        const bool before = inside;
        inside = fills && Covers(0, count);
        if (inside == before)
            Clean = 0;
        else
            m_changedBounds.push_back(&edge);
    }
    // The edges after the stretch stand as they did only where the count goes on into them as it did.
    if (end < m_active.size() ? CountBefore(*m_active[end]) != count
                              : (oldBoundsEnd - boundsFrom) % 2 != m_changedBounds.size() % 2)
        return false;

    const auto at = m_bounds.begin() + static_cast<std::ptrdiff_t>(boundsFrom);
    m_bounds.erase(at, m_bounds.begin() + static_cast<std::ptrdiff_t>(oldBoundsEnd));
    m_bounds.insert(
        m_bounds.begin() + static_cast<std::ptrdiff_t>(boundsFrom), m_changedBounds.begin(), m_changedBounds.end());
    for (std::size_t b = boundsFrom; b < m_bounds.size(); ++b)
        m_bounds[b]->BoundIndex = static_cast<int>(b);
    m_boundsOrderKnown = false;

    const std::size_t intervalsFrom = boundsFrom / 2;
    const std::size_t oldEnd = std::min((oldBoundsEnd + 1) / 2, old.size());
    const std::size_t freshEnd = std::min((boundsFrom + m_changedBounds.size() + 1) / 2, m_bounds.size() / 2);
    if (intervalsFrom > oldEnd || intervalsFrom > freshEnd)
        return false;
    fresh.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(intervalsFrom));
    for (std::size_t i = intervalsFrom; i < freshEnd; ++i)
        fresh.push_back({m_bounds[2 * i], m_bounds[2 * i + 1], nullptr});
    fresh.insert(fresh.end(), old.begin() + static_cast<std::ptrdiff_t>(oldEnd), old.end());
    if (fresh.size() != m_bounds.size() / 2)
        return false;
    m_changedFrom = intervalsFrom;
    m_oldChangedEnd = oldEnd;
    m_freshChangedEnd = freshEnd;
    m_matchWindowed = true;
    return true;
}

} // namespace corvantia
