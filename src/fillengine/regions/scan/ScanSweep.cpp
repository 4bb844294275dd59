#include "fillengine/regions/scan/ScanOutlines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

/// Segments whose determinant is smaller than this are parallel and do not cross.
constexpr double kParallel = 0.0001;

constexpr std::size_t kObjectsPerWord = 64;

void MarkCovered(std::vector<std::uint64_t>& covered, std::size_t object, bool covers)
{
    const std::uint64_t bit = std::uint64_t{1} << (object % kObjectsPerWord);
    std::uint64_t& word = covered[object / kObjectsPerWord];
    word = covers ? word | bit : word & ~bit;
}

int CurrentIndex(const CScanEdge& edge)
{
    return edge.Current < 0 ? 0 : edge.Current;
}

} // namespace

bool CScanOutlines::OnEventLine(const CScanEdge& edge) const
{
    return edge.CurrentPoint().y == m_event.y;
}

int CScanOutlines::PieceEntry(int a, int b) const
{
    const int row = a - BasePiece;
    const int column = b - BasePiece;
    if (row < 0 || row >= static_cast<int>(PieceMatrix.size()))
        throw std::out_of_range("piece matrix row");
    const auto& entries = PieceMatrix[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(entries.size()))
        throw std::out_of_range("piece matrix column");
    return entries[static_cast<std::size_t>(column)];
}

int CScanOutlines::EdgePieceAgainst(const CScanEdge& a, const CScanEdge& b) const
{
    if (a.Current > 0 && OnEventLine(a) && b.End.y == m_event.y)
        return a.PointAt(a.Current - 1).piece;
    return a.Piece;
}

int CScanOutlines::ComparePiecesAtOnePlace(const CScanEdge& a, const CScanEdge& b) const
{
    // The piece precedence orders edges of different pieces that meet on one line. Edges apart keep their x
    // order: where a strip's piece changes on the event line, both its sides change piece there, and the
    // precedence would set the side of one piece before the far side of the other.
    const int pa = EdgePieceAgainst(a, b);
    const int pb = EdgePieceAgainst(b, a);
    if (pa >= BasePiece && pb >= BasePiece) {
        if (PieceEntry(pa, pb) != 0)
            return 1;
        if (PieceEntry(pb, pa) != 0)
            return -1;
    }
    return 0;
}

bool CScanOutlines::GoesBefore(const CScanEdge* later, const CScanEdge* earlier) const
{
    const int order = CompareEdges(earlier, later);
    if (order != 0)
        return order == -1;
    return CompareDirections(*earlier, CurrentIndex(*earlier), *later, CurrentIndex(*later)) > 0.0;
}

bool CScanOutlines::Covers(std::size_t object, int count) const
{
    return m_objectRules[object] == kPositiveWinding ? count > 0 : count != 0;
}

bool CScanOutlines::IsInside(const std::vector<std::uint64_t>& covered) const
{
    for (std::size_t word = covered.size(); word-- > 0;)
        if (covered[word] != 0) {
            const std::size_t top
                = word * kObjectsPerWord + static_cast<std::size_t>(std::bit_width(covered[word])) - 1;
            return m_objectClasses[top] == FillClass;
        }
    return false;
}

void CScanOutlines::BuildIntervals(Intervals& out, bool withRegions, bool maySort, Advance advance)
{
    bool resortDue = false;
    auto bringUp = [&](CScanEdge* edge) {
        const int piece = edge->Piece;
        if (advance == Advance::kAll || (advance == Advance::kOnEventLine && OnEventLine(*edge)))
            BringUp(*edge);
        if ((edge->Piece != piece && edge->Current > 0) || (edge->Piece > 0 && edge->Start.y == m_event.y))
            resortDue = true;
    };
    // Off the line an edge keeps its segment, and with it its piece: only the edges on the line can call for
    // a new order.
    if (m_lazy) {
        for (CScanEdge* edge : m_lineEdges)
            if (edge->Active)
                bringUp(edge);
    } else {
        for (CScanEdge* edge : m_active)
            bringUp(edge);
    }
    if (resortDue && maySort) {
        BringAllUp();
        SortIntervals(out, withRegions);
    }
    // A windowed event keeps the bounds and intervals up to date itself.
    if (m_windowed)
        return;

    // The bounds follow from the order of the active edges alone, and most events change nothing in it.
    if (!m_boundsOrderKnown || m_active != m_boundsOrder) {
        FindBounds();
        m_boundsOrder = m_active;
        m_boundsOrderKnown = true;
    }
    IntervalsFromBounds(out, withRegions);
}

void CScanOutlines::IntervalsFromBounds(Intervals& out, bool withRegions)
{
    m_matchWindowed = false;
    out.clear();
    std::size_t nextRegion = 0;
    for (std::size_t i = 0; i + 1 < m_bounds.size(); i += 2) {
        ValuesStruct interval{m_bounds[i], m_bounds[i + 1], nullptr};
        if (withRegions && nextRegion < m_intervalRegions.size())
            interval.Region = m_intervalRegions[nextRegion++];
        out.push_back(interval);
    }
}

void CScanOutlines::FindBounds()
{
    if (m_objectCount == 1) {
        FindBoundsOfOneObject();
        return;
    }
    std::vector<int>& counts = m_windings;
    std::vector<CScanEdge*>& bounds = m_bounds;
    std::vector<std::uint64_t>& covered = m_covered;
    counts.assign(static_cast<std::size_t>(m_objectCount), 0);
    covered.assign((static_cast<std::size_t>(m_objectCount) + kObjectsPerWord - 1) / kObjectsPerWord, 0);
    bounds.clear();
    bool inside = IsInside(covered);
    for (CScanEdge* edge : m_active) {
        if (edge->IsCut()) {
            bounds.push_back(edge);
            bounds.push_back(edge);
            continue;
        }
        if (edge->Object < 0 || edge->Object >= m_objectCount)
            throw std::out_of_range("scan edge object");
        const bool before = inside;
        const auto object = static_cast<std::size_t>(edge->Object);
        int& count = counts[object];
        if (m_objectRules[object] == kEvenOdd)
            count = count == 0 ? 1 : 0;
        else
            count += edge->Reversed ? -1 : 1;
        MarkCovered(covered, object, Covers(object, count));
        inside = IsInside(covered);
        if (inside == before)
            Clean = 0;
        else
            bounds.push_back(edge);
    }
}

void CScanOutlines::FindBoundsOfOneObject()
{
    // The same count as for many objects, kept in one number.
    const bool fills = m_objectClasses[0] == FillClass;
    int count = 0;
    bool inside = false;
    m_bounds.clear();
    for (CScanEdge* edge : m_active) {
        edge->BoundIndex = -1;
        if (edge->IsCut()) {
            m_bounds.push_back(edge);
            m_bounds.push_back(edge);
            continue;
        }
        if (edge->Object != 0)
            throw std::out_of_range("scan edge object");
        count = CountAcross(count, *edge);
        edge->Winding = count;
        const bool before = inside;
        inside = fills && Covers(0, count);
        if (inside == before) {
            Clean = 0;
        } else {
            edge->BoundIndex = static_cast<int>(m_bounds.size());
            m_bounds.push_back(edge);
        }
    }
}

void CScanOutlines::SortIntervals(Intervals& intervals, bool rebuild)
{
    // Without a rebuild the intervals are made afresh from the active list, so only the list needs sorting.
    bool moved = false;
    for (std::size_t i = 0; rebuild && i < intervals.size(); ++i) {
        for (std::size_t j = i + 1; j < intervals.size(); ++j) {
            if (GoesBefore(intervals[j].Left, intervals[i].Left)) {
                std::swap(intervals[i], intervals[j]);
                moved = true;
            }
        }
    }
    if (moved && rebuild) {
        m_intervalRegions.clear();
        if (!PieceMatrix.empty())
            GroupByPiece(
                intervals, [](const ValuesStruct& v) { return v.Left->Piece; },
                [](const ValuesStruct&, const ValuesStruct&) { return true; });
        for (const ValuesStruct& interval : intervals)
            if (interval.Region)
                m_intervalRegions.push_back(interval.Region);
    }
    SortActiveList();
    if (!PieceMatrix.empty()) {
        // An edge joins the edge of a neighbouring piece only where the two meet on the line: moved past the
        // edges between them, it would pair the sides of two strips the wrong way round.
        GroupByPiece(
            m_active, [](const CScanEdge* e) { return e->Piece; },
            [](const CScanEdge* e, const CScanEdge* neighbour) {
                return std::abs(e->CurrentX - neighbour->CurrentX) < kSameX;
            });
    }
}

void CScanOutlines::SortActiveList()
{
    for (std::size_t i = 0; i < m_active.size(); ++i)
        for (std::size_t j = i + 1; j < m_active.size(); ++j)
            if (GoesBefore(m_active[j], m_active[i]))
                std::swap(m_active[i], m_active[j]);
}

namespace {

/// The stretch of an edge from its last point below the event line up to the line.
struct SweptSegment {
    CPoint2D from;
    CPoint2D to;
};

SweptSegment SweptPart(const CScanEdge& edge, double eventY)
{
    int index = CurrentIndex(edge);
    if (index > 0 && edge.PointAt(index).y == eventY)
        --index;
    return {edge.PointAt(index), CPoint2D(edge.CurrentX, eventY)};
}

/// Position along a where it meets b, or the largest double for parallel segments.
double CrossingParameter(const SweptSegment& a, const SweptSegment& b)
{
    const CPoint2D s1 = a.from, s2 = a.to, t1 = b.from, t2 = b.to;
    const double d = (s2.y - s1.y) * (t1.x - t2.x) - (t2.y - t1.y) * (s1.x - s2.x);
    if (std::abs(d) < kParallel)
        return std::numeric_limits<double>::max();
    return ((s1.y - t1.y) * (t2.x - t1.x) - (t2.y - t1.y) * (s1.x - t1.x)) / d;
}

} // namespace

void CScanOutlines::ResolveCrossings(Intervals& old)
{
    if (m_windowed ? m_positivePieces > 0
                   : std::any_of(m_active.begin(), m_active.end(), [](const CScanEdge* e) { return e->Piece > 0; }))
        return;
    if (!AnyNeighboursOutOfOrder([this](const CScanEdge* a, const CScanEdge* b) { return CompareEdges(a, b) == -1; }))
        return;
    BringAllUp();
    auto outOfOrder = [this](std::size_t i) { return CompareEdges(m_active[i - 1], m_active[i]) == -1; };
    Clean = 0;
    // Splitting an edge may move its current segment even where it inserts no point.
    m_edgesMoved = true;
    m_inputChanged = true;

    std::vector<IntersectPair> pairs;
    double lowest = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < m_active.size(); ++i) {
        if (!outOfOrder(i))
            continue;
        CScanEdge* a = m_active[i];
        const SweptSegment sa = SweptPart(*a, m_event.y);
        for (std::size_t k = 0; k < i; ++k) {
            CScanEdge* b = m_active[k];
            if (CompareEdges(b, a) != -1)
                continue;
            const double t = std::clamp(CrossingParameter(sa, SweptPart(*b, m_event.y)), 0.0, 1.0);
            const CPoint2D at = sa.from + (sa.to - sa.from) * t;
            pairs.push_back({b, a, at, b->CurrentPoint().piece, -1});
            lowest = std::min(lowest, at.y);
        }
    }

    bool resolved = false;
    for (const IntersectPair& pair : pairs) {
        if (pair.At.y != lowest)
            continue;
        CScanPoint* crossing = NewPoint(pair.At.x, pair.At.y);
        crossing->kind = kScanVertex;
        crossing->userValue = NewSelfLink();
        crossing->piece = pair.Piece;
        crossing->segment = -1;
        CScanPoint* twin = CopyPoint(*crossing);
        const bool first = pair.First->SplitAt(crossing);
        const bool second = pair.Second->SplitAt(twin);
        // Where a cut meets an outline, the point lies on the cut on either side of it: both copies carry the
        // cut's tag, so that the pieces on both sides know the end of their common seam.
        if (pair.First->IsCut() != pair.Second->IsCut()) {
            const int cutTag = pair.First->IsCut() ? crossing->value : twin->value;
            crossing->value = cutTag;
            twin->value = cutTag;
        }
        if (first || second) {
            if (pair.At.y != m_event.y)
                m_event = pair.At;
            resolved = true;
        }
    }
    if (resolved) {
        BuildIntervals(old, true, false, Advance::kAll);
        return;
    }
    if (!KeepActiveOrder) {
        SortActiveList();
        BuildIntervals(old, true, false, Advance::kAll);
    }
}

const CScanEdge* CScanOutlines::CutThrough(const CScanEdge& edge) const
{
    if (edge.IsCut() || !m_sweepHasCuts)
        return nullptr;
    const double x = edge.CurrentPoint().x;
    for (const CScanEdge* e : m_active)
        if (e->IsCut() && !OnEventLine(*e) && std::abs(e->CurrentX - x) < kSameX)
            return e;
    return nullptr;
}

namespace {

/// Whether a chain takes a point on the event line: it has none there yet.
bool TakesPointAt(const std::vector<CScanPoint*>& chain, double eventY)
{
    return chain.empty() || chain.back()->y != eventY;
}

} // namespace

CScanPoint* CScanOutlines::BoundaryPoint(CScanEdge& edge)
{
    Settle(edge);
    if (OnEventLine(edge)) {
        CScanPoint* vertex = &edge.CurrentPoint();
        // An outline point that a cut passes through lies on the cut, as a crossing does: the region takes a copy
        // that carries the cut's tag. The outline keeps its own point, so that the tag goes no further along it.
        if (const CScanEdge* cut = CutThrough(edge); cut && vertex->value != cut->Tag) {
            vertex = CopyPoint(*vertex);
            vertex->value = cut->Tag;
        }
        return vertex;
    }
    const CScanPoint& current = edge.CurrentPoint();
    CScanPoint* p = NewPoint(edge.CurrentX, m_event.y);
    p->value = edge.Tag;
    p->segment = edge.Source;
    p->piece = current.piece;
    p->aux = current.aux;
    return p;
}

void CScanOutlines::AppendBoundaryPoint(CScanRegion& region, bool left, CScanEdge& edge, bool fullOnly)
{
    // The full chains follow the steps of a sweep with full boundaries, each by its own points so far, and the
    // region's own chains those of this sweep. Where both take a point they take the same one.
    std::vector<CScanPoint*>& chain = left ? region.Left : region.Right;
    std::vector<CScanPoint*>* full = m_keepsFull ? &region.FullChain(left) : nullptr;
    const bool toChain = (FullBoundaries || !fullOnly) && TakesPointAt(chain, m_event.y);
    const bool toFull = full && TakesPointAt(*full, m_event.y);
    if (!toChain && !toFull)
        return;
    CScanPoint* p = BoundaryPoint(edge);
    if (toChain)
        chain.push_back(p);
    if (toFull)
        full->push_back(p);
}

void CScanOutlines::AppendLeftPoint(const ValuesStruct& interval, bool fullOnly)
{
    if (interval.Region)
        AppendBoundaryPoint(*interval.Region, true, *interval.Left, fullOnly);
}

void CScanOutlines::AppendRightPoint(const ValuesStruct& interval, bool fullOnly)
{
    if (interval.Region)
        AppendBoundaryPoint(*interval.Region, false, *interval.Right, fullOnly);
}

void CScanOutlines::ShareLinks()
{
    std::vector<CScanPoint*>& vertices = m_lineVertices;
    vertices.clear();
    if (m_windowed) {
        // Only the edges that reach a vertex here stand on the line; they are taken in the list's order.
        std::vector<CScanEdge*>& onLine = m_sortedLineEdges;
        onLine.clear();
        for (CScanEdge* edge : m_lineEdges)
            if (edge->Active && OnEventLine(*edge))
                onLine.push_back(edge);
        std::sort(onLine.begin(), onLine.end(),
            [](const CScanEdge* a, const CScanEdge* b) { return a->ActiveIndex < b->ActiveIndex; });
        for (CScanEdge* edge : onLine)
            vertices.push_back(&edge->CurrentPoint());
    } else {
        for (CScanEdge* edge : m_active)
            if (OnEventLine(*edge))
                vertices.push_back(&edge->CurrentPoint());
    }
    const std::size_t onLine = vertices.size();
    for (std::size_t i = m_nextEdge; i < m_edgeTable.size() && m_edgeTable[i]->Start.y == m_event.y; ++i)
        vertices.push_back(m_edgeTable[i]->Points.front());

    std::vector<ScanLink>& handled = m_sharedLinks;
    handled.clear();
    for (CScanPoint* vertex : vertices) {
        const ScanLink link = vertex->userValue;
        if (link == kNoLink || std::find(handled.begin(), handled.end(), link) != handled.end())
            continue;
        handled.push_back(link);
        // The points of the active edges on the line, in the order of the list.
        auto share = [this, link](CScanPoint& p) {
            m_inputChanged = m_inputChanged || p.userValue != link;
            p.userValue = link;
        };
        for (std::size_t i = 0; i < onLine; ++i) {
            CScanPoint& p = *vertices[i];
            if (p.x == vertex->x && p.y == vertex->y)
                share(p);
        }
        for (std::size_t i = m_nextEdge; i < m_edgeTable.size(); ++i) {
            CScanEdge* edge = m_edgeTable[i];
            if (edge->Start.y != m_event.y || edge->Start.x > vertex->x)
                break;
            if (edge->Start.x == vertex->x)
                share(*edge->Points.front());
        }
    }
}

template <class OutOfOrder> bool CScanOutlines::AnyNeighboursOutOfOrder(OutOfOrder outOfOrder)
{
    if (m_windowed)
        return AnyPendingPairOutOfOrder(outOfOrder);
    for (std::size_t i = 1; i < m_active.size(); ++i) {
        CScanEdge& a = *m_active[i - 1];
        CScanEdge& b = *m_active[i];
        if (m_lazy) {
            if (OrderHolds(a, b))
                continue;
            Settle(a);
            Settle(b);
        }
        if (outOfOrder(&a, &b))
            return true;
        if (m_lazy)
            NoteOrder(a, b);
    }
    return false;
}

template <class OutOfOrder> bool CScanOutlines::AnyPendingPairOutOfOrder(OutOfOrder outOfOrder)
{
    ++m_checkRound;
    m_checkedPairs.swap(m_pendingPairs);
    m_pendingPairs.clear();
    for (CScanEdge* a : m_checkedPairs) {
        if (!a->Active || a->CheckRound == m_checkRound)
            continue;
        a->CheckRound = m_checkRound;
        const auto at = static_cast<std::size_t>(a->ActiveIndex);
        if (at + 1 >= m_active.size())
            continue;
        CScanEdge& b = *m_active[at + 1];
        if (OrderHolds(*a, b))
            continue;
        Settle(*a);
        Settle(b);
        if (outOfOrder(a, &b))
            return true;
        if (NoteOrder(*a, b))
            QueueOrder(*a);
        else
            m_pendingPairs.push_back(a);
    }
    return false;
}

bool CScanOutlines::ActiveListOutOfOrder()
{
    return AnyNeighboursOutOfOrder([this](const CScanEdge* a, const CScanEdge* b) { return GoesBefore(b, a); });
}

void CScanOutlines::ActivateEdges(const Intervals& old, Intervals& out)
{
    ShareLinks();
    ChangeActiveList();
    // Every edge stands at the event line already, and so do the edges just entered when they start on it. Only
    // the points on the line may have changed since, as the links were shared, unless a crossing moved edges.
    BuildIntervals(out, false, true, m_edgesMoved ? Advance::kAll : Advance::kOnEventLine);
    if (m_windowed && !UpdateBoundsAround(old, out)) {
        FindBounds();
        IntervalsFromBounds(out, false);
    }
    if (ActiveListOutOfOrder()) {
        Clean = 0;
        BringAllUp();
        SortActiveList();
        BuildIntervals(out, false, true, Advance::kNone);
    }
}

void CScanOutlines::ChangeActiveList()
{
    const std::size_t oldSize = m_active.size();
    std::size_t from = oldSize;
    std::size_t erasedEnd = 0;
    if (m_windowed) {
        // Only the edges that reach a vertex on the line can end there.
        std::vector<CScanEdge*>& ending = m_sortedLineEdges;
        ending.clear();
        for (CScanEdge* edge : m_lineEdges)
            if (edge->Active && edge->End.y <= m_event.y)
                ending.push_back(edge);
        std::sort(ending.begin(), ending.end(),
            [](const CScanEdge* a, const CScanEdge* b) { return a->ActiveIndex > b->ActiveIndex; });
        for (CScanEdge* edge : ending) {
            const auto at = static_cast<std::size_t>(edge->ActiveIndex);
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(at));
            edge->Active = false;
            m_positivePieces -= edge->Piece > 0 ? 1 : 0;
            PlacesChangedAt(at);
            from = std::min(from, at);
            erasedEnd = std::max(erasedEnd, at + 1);
        }
    } else {
        std::erase_if(m_active, [this](CScanEdge* e) {
            if (e->End.y > m_event.y)
                return false;
            e->Active = false;
            return true;
        });
    }
    m_enteredEdges.clear();
    while (m_nextEdge < m_edgeTable.size() && m_edgeTable[m_nextEdge]->Start.y <= m_event.y) {
        CScanEdge* edge = m_edgeTable[m_nextEdge++];
        edge->CurrentX = edge->Start.x;
        edge->AdvanceTo(edge->Start.y);
        edge->BroughtTo = edge->Start.y;
        if (edge->Start.y != m_event.y) {
            BringAllUp();
            m_edgesMoved = true;
        }
        const std::size_t at = EntryPosition(edge);
        m_active.insert(m_active.begin() + static_cast<std::ptrdiff_t>(at), edge);
        edge->Active = true;
        edge->BoundIndex = -1;
        if (m_windowed) {
            m_positivePieces += edge->Piece > 0 ? 1 : 0;
            PlacesChangedAt(at);
        }
        from = std::min(from, at);
        m_enteredEdges.push_back(edge);
        if (m_lazy)
            m_lineEdges.push_back(edge);
    }
    if (!m_windowed)
        return;
    std::size_t enteredEnd = 0;
    for (const CScanEdge* edge : m_enteredEdges)
        enteredEnd = std::max(enteredEnd, static_cast<std::size_t>(edge->ActiveIndex) + 1);
    // The edges after the last change, in the old list and in the new, are the same ones.
    const std::size_t unchangedTail = std::min(oldSize - erasedEnd, m_active.size() - enteredEnd);
    m_changedEdgesFrom = std::min(from, m_active.size());
    m_changedEdgesEnd = std::max(m_changedEdgesFrom, m_active.size() - unchangedTail);
}

void CScanOutlines::AppendPointsOnLine(const Intervals& old)
{
    if (!m_windowed) {
        for (const ValuesStruct& interval : old) {
            if (OnEventLine(*interval.Left))
                AppendLeftPoint(interval);
            if (OnEventLine(*interval.Right))
                AppendRightPoint(interval);
        }
        return;
    }
    // The bounds on the line, in the order of the intervals they bound: left before right.
    m_lineBounds.clear();
    for (const CScanEdge* edge : m_lineEdges)
        if (edge->Active && edge->BoundIndex >= 0 && OnEventLine(*edge))
            m_lineBounds.push_back(edge->BoundIndex);
    std::sort(m_lineBounds.begin(), m_lineBounds.end());
    for (const int bound : m_lineBounds) {
        const auto interval = static_cast<std::size_t>(bound / 2);
        if (interval >= old.size())
            continue;
        if (bound % 2 == 0)
            AppendLeftPoint(old[interval]);
        else
            AppendRightPoint(old[interval]);
    }
}

bool CScanOutlines::NextEvent()
{
    // Edges that end on the line have left the list already, but for entering ones that end where they start.
    const bool endHere = !m_windowed
        || std::any_of(m_enteredEdges.begin(), m_enteredEdges.end(),
            [this](const CScanEdge* e) { return e->Active && e->End.y == m_event.y; });
    if (endHere && std::erase_if(m_active, [this](CScanEdge* e) {
            if (e->End.y != m_event.y)
                return false;
            e->Active = false;
            return true;
        }) > 0)
        m_placesKnown = false;
    m_lastEventY = m_event.y;
    if (m_lazy) {
        for (CScanEdge* edge : m_lineEdges) {
            if (!edge->Active || edge->Points.size() < 2)
                continue;
            if (edge->Current >= edge->LastIndex())
                m_queueValid = false;
            else
                QueueNextVertex(*edge);
        }
        if (m_queueValid && NextEventFromQueue())
            return true;
    }
    bool found = false;
    CPoint2D candidate;
    if (m_nextEdge < m_edgeTable.size()) {
        candidate = m_edgeTable[m_nextEdge]->Start;
        found = true;
    }
    for (CScanEdge* edge : m_active) {
        if (edge->Points.size() < 2)
            continue;
        if (edge->Current >= edge->LastIndex())
            edge->Current = edge->LastIndex() - 1;
        const CScanPoint& next = edge->PointAt(CurrentIndex(*edge) + 1);
        if (!found || next.y < candidate.y || (next.y == candidate.y && next.x < candidate.x)) {
            candidate = next;
            found = true;
        }
    }
    if (found)
        m_event = candidate;
    return found;
}

void CScanOutlines::Sweep()
{
    if (m_edgeTable.empty())
        return;
    m_nextEdge = 0;
    m_boundsOrder.clear();
    m_bounds.clear();
    m_boundsOrderKnown = true;
    m_placesKnown = false;
    m_matchWindowed = false;
    m_event = m_edgeTable.front()->Start;
    PrepareSweep();
    Intervals old;
    Intervals fresh;
    do {
        BeginEvent();
        BuildIntervals(old, true, true, Advance::kAll);
        ResolveCrossings(old);
        AppendPointsOnLine(old);
        ActivateEdges(old, fresh);
        MatchIntervals(old, fresh, false);
        const bool more = NextEvent();
        std::swap(old, fresh);
        if (!more)
            break;
    } while (true);
}

} // namespace corvantia
