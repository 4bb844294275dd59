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
    for (CScanEdge* edge : m_active) {
        const int piece = edge->Piece;
        if (advance == Advance::kAll || (advance == Advance::kOnEventLine && OnEventLine(*edge)))
            edge->AdvanceTo(m_event.y);
        if ((edge->Piece != piece && edge->Current > 0) || (edge->Piece > 0 && edge->Start.y == m_event.y))
            resortDue = true;
    }
    if (resortDue && maySort)
        SortIntervals(out, withRegions);

    // The bounds follow from the order of the active edges alone, and most events change nothing in it.
    if (m_active != m_boundsOrder) {
        FindBounds();
        m_boundsOrder = m_active;
    }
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
    if (std::any_of(m_active.begin(), m_active.end(), [](const CScanEdge* e) { return e->Piece > 0; }))
        return;
    auto outOfOrder = [this](std::size_t i) { return CompareEdges(m_active[i - 1], m_active[i]) == -1; };
    bool any = false;
    for (std::size_t i = 1; i < m_active.size() && !any; ++i)
        any = outOfOrder(i);
    if (!any)
        return;
    Clean = 0;
    // Splitting an edge may move its current segment even where it inserts no point.
    m_edgesMoved = true;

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
    if (edge.IsCut())
        return nullptr;
    const double x = edge.CurrentPoint().x;
    for (const CScanEdge* e : m_active)
        if (e->IsCut() && !OnEventLine(*e) && std::abs(e->CurrentX - x) < kSameX)
            return e;
    return nullptr;
}

void CScanOutlines::AppendBoundaryPoint(CScanRegion* region, std::vector<CScanPoint*>& chain, CScanEdge& edge)
{
    if (!region || (!chain.empty() && chain.back()->y == m_event.y))
        return;
    if (OnEventLine(edge)) {
        CScanPoint* vertex = &edge.CurrentPoint();
        // An outline point that a cut passes through lies on the cut, as a crossing does: the region takes a copy
        // that carries the cut's tag. The outline keeps its own point, so that the tag goes no further along it.
        if (const CScanEdge* cut = CutThrough(edge); cut && vertex->value != cut->Tag) {
            vertex = CopyPoint(*vertex);
            vertex->value = cut->Tag;
        }
        chain.push_back(vertex);
        return;
    }
    const CScanPoint& current = edge.CurrentPoint();
    CScanPoint* p = NewPoint(edge.CurrentX, m_event.y);
    p->value = edge.Tag;
    p->segment = edge.Source;
    p->piece = current.piece;
    p->aux = current.aux;
    chain.push_back(p);
}

void CScanOutlines::AppendLeftPoint(const ValuesStruct& interval)
{
    if (interval.Region)
        AppendBoundaryPoint(interval.Region, interval.Region->Left, *interval.Left);
}

void CScanOutlines::AppendRightPoint(const ValuesStruct& interval)
{
    if (interval.Region)
        AppendBoundaryPoint(interval.Region, interval.Region->Right, *interval.Right);
}

void CScanOutlines::ShareLinks()
{
    std::vector<CScanPoint*>& vertices = m_lineVertices;
    vertices.clear();
    for (CScanEdge* edge : m_active)
        if (OnEventLine(*edge))
            vertices.push_back(&edge->CurrentPoint());
    for (std::size_t i = m_nextEdge; i < m_edgeTable.size() && m_edgeTable[i]->Start.y == m_event.y; ++i)
        vertices.push_back(m_edgeTable[i]->Points.front());

    std::vector<ScanLink>& handled = m_sharedLinks;
    handled.clear();
    for (CScanPoint* vertex : vertices) {
        const ScanLink link = vertex->userValue;
        if (link == kNoLink || std::find(handled.begin(), handled.end(), link) != handled.end())
            continue;
        handled.push_back(link);
        for (CScanEdge* edge : m_active) {
            CScanPoint& p = edge->CurrentPoint();
            if (OnEventLine(*edge) && p.x == vertex->x && p.y == vertex->y)
                p.userValue = link;
        }
        for (std::size_t i = m_nextEdge; i < m_edgeTable.size(); ++i) {
            CScanEdge* edge = m_edgeTable[i];
            if (edge->Start.y != m_event.y || edge->Start.x > vertex->x)
                break;
            if (edge->Start.x == vertex->x)
                edge->Points.front()->userValue = link;
        }
    }
}

bool CScanOutlines::ActiveListOutOfOrder() const
{
    for (std::size_t i = 1; i < m_active.size(); ++i)
        if (GoesBefore(m_active[i], m_active[i - 1]))
            return true;
    return false;
}

void CScanOutlines::ActivateEdges(Intervals& out)
{
    ShareLinks();
    std::erase_if(m_active, [this](const CScanEdge* e) { return e->End.y <= m_event.y; });
    while (m_nextEdge < m_edgeTable.size() && m_edgeTable[m_nextEdge]->Start.y <= m_event.y) {
        CScanEdge* edge = m_edgeTable[m_nextEdge++];
        edge->CurrentX = edge->Start.x;
        edge->AdvanceTo(edge->Start.y);
        if (edge->Start.y != m_event.y)
            m_edgesMoved = true;
        auto at
            = std::find_if(m_active.begin(), m_active.end(), [&](const CScanEdge* e) { return GoesBefore(edge, e); });
        m_active.insert(at, edge);
    }
    // Every edge stands at the event line already, and so do the edges just entered when they start on it. Only
    // the points on the line may have changed since, as the links were shared, unless a crossing moved edges.
    BuildIntervals(out, false, true, m_edgesMoved ? Advance::kAll : Advance::kOnEventLine);
    if (ActiveListOutOfOrder()) {
        Clean = 0;
        SortActiveList();
        BuildIntervals(out, false, true, Advance::kNone);
    }
}

bool CScanOutlines::NextEvent()
{
    std::erase_if(m_active, [this](const CScanEdge* e) { return e->End.y == m_event.y; });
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
    m_event = m_edgeTable.front()->Start;
    Intervals old;
    Intervals fresh;
    do {
        m_edgesMoved = false;
        BuildIntervals(old, true, true, Advance::kAll);
        ResolveCrossings(old);
        for (const ValuesStruct& interval : old) {
            if (OnEventLine(*interval.Left))
                AppendLeftPoint(interval);
            if (OnEventLine(*interval.Right))
                AppendRightPoint(interval);
        }
        ActivateEdges(fresh);
        MatchIntervals(old, fresh, false);
        const bool more = NextEvent();
        std::swap(old, fresh);
        if (!more)
            break;
    } while (true);
}

} // namespace corvantia
