/*
 * Collects points into outlines whose chains run one way in y, and prepares those chains for the
 * sweep. Between BeginOutline and EndOutline, AddPoint extends the last chain or starts another,
 * with m_current and m_levelPending carrying what the chains do not hold yet; EndOutline then
 * closes the ring or finishes the open line. Evaluate turns the chains upwards, sorts them into
 * m_edgeTable together with those of the appended outlines, and sweeps. Chains only refer to
 * points that their outline set owns, so copying a set has to redirect every chain to the new
 * points.
 */
#include "fillengine/regions/scan/ScanOutlines.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace corvantia {

CScanOutlines::CScanOutlines() = default;
CScanOutlines::~CScanOutlines() = default;

CScanOutlineSet::CScanOutlineSet(const CScanOutlineSet& other)
{
    // Every point the chains hold, in the order they hold them; a point held more than once is copied where it
    // is first held, and every later holder takes that copy.
    std::vector<const CScanPoint*> held;
    for (const CScanOutline& outline : other.m_outlines)
        for (const auto& edge : outline.Edges)
            held.insert(held.end(), edge->Points.begin(), edge->Points.end());
    std::vector<std::size_t> byPoint(held.size());
    for (std::size_t i = 0; i < byPoint.size(); ++i)
        byPoint[i] = i;
    // Equal pointers come together here, and stability keeps their earliest position first.
    // std::less gives a total order even for pointers into separate allocations, which a plain <
    // does not promise.
    std::stable_sort(byPoint.begin(), byPoint.end(),
        [&held](std::size_t a, std::size_t b) { return std::less<const CScanPoint*>()(held[a], held[b]); });
    // Maps each position to the first one holding the same point: for held A, B, A it becomes 0,
    // 1, 0, so the third place takes the copy made for the first.
    std::vector<std::size_t> firstHeld(held.size());
    for (std::size_t k = 0; k < byPoint.size(); ++k)
        firstHeld[byPoint[k]]
            = k > 0 && held[byPoint[k]] == held[byPoint[k - 1]] ? firstHeld[byPoint[k - 1]] : byPoint[k];
    std::vector<CScanPoint*> copies(held.size());
    // firstHeld[i] is never above i, so the copy a later holder asks for has already been made.
    for (std::size_t i = 0; i < held.size(); ++i)
        copies[i] = firstHeld[i] == i ? CopyPoint(*held[i]) : copies[firstHeld[i]];

    std::size_t next = 0;
    m_outlines.reserve(other.m_outlines.size());
    for (const CScanOutline& outline : other.m_outlines) {
        CScanOutline& to = m_outlines.emplace_back();
        for (const auto& edge : outline.Edges) {
            // The copied edge still points at the other set's points until the loop below replaces
            // them. The replacement counts on these loops visiting points in the same order as the
            // loops that filled held.
            CScanEdge& chain = *to.Edges.emplace_back(std::make_unique<CScanEdge>(*edge));
            for (CScanPoint*& p : chain.Points)
                p = copies[next++];
        }
    }
}

// Chains keep the returned address, so m_points must not move its elements as it grows.
CScanPoint* CScanOutlineSet::NewPoint(double x, double y)
{
    return &m_points.emplace_back(x, y);
}

CScanPoint* CScanOutlineSet::CopyPoint(const CScanPoint& from)
{
    return &m_points.emplace_back(from);
}

// Rule and class are only remembered here; EndObject stores them at the index that edges appended
// in the meantime already carry.
void CScanOutlines::BeginObject(int classId, int fillRule)
{
    m_pendingClass = classId;
    m_pendingRule = fillRule;
}

void CScanOutlines::EndObject()
{
    m_objectRules.push_back(m_pendingRule);
    m_objectClasses.push_back(m_pendingClass);
    ++m_objectCount;
}

void CScanOutlines::BeginOutline()
{
    m_outlines.emplace_back();
    m_levelPending = false;
}

CScanOutline& CScanOutlines::CurrentOutline()
{
    if (m_outlines.empty())
        throw std::out_of_range("scan outline index");
    return m_outlines.back();
}

CScanEdge& CScanOutlines::AppendEdge(CScanOutline& outline)
{
    auto& edge = outline.Edges.emplace_back(std::make_unique<CScanEdge>());
    // The open object's future index: before the first EndObject it is 0, which is where that call
    // puts its rule and class.
    edge->Object = m_objectCount;
    return *edge;
}

// Walks back to the last point whose predecessor is not past y, sets that point to y and drops
// those after it. With y values 0, 5, 10 and a new end of 3, the middle point moves to 3 and the
// last one goes. If no predecessor qualifies, the chain stays as it is.
void CScanOutlines::MoveEdgeEnd(CScanEdge& edge, double y)
{
    const bool ascends = edge.Ascends();
    for (int i = edge.LastIndex(); i > 0; --i) {
        const double before = edge.PointAt(i - 1).y;
        if (ascends ? before <= y : before >= y) {
            edge.PointAt(i).y = y;
            edge.Points.resize(static_cast<std::size_t>(i) + 1);
            edge.End.y = y;
            return;
        }
    }
}

void CScanOutlines::AddPoint(int mode, ScanLink link, int kind, int source, int piece, int tag, double x, double y)
{
    m_lowestY = std::min(m_lowestY, y);
    m_highestY = std::max(m_highestY, y);
    CScanOutline& outline = CurrentOutline();

    // These two modes work on the last chain instead of adding to it. Without a point to work on,
    // kMoveEnd goes on below as an ordinary point and kMarkPiece does nothing.
    if (mode == kMoveEnd || mode == kMarkPiece) {
        CScanEdge* last = outline.Edges.empty() ? nullptr : outline.Edges.back().get();
        if (last && !last->Points.empty()) {
            if (last->Ascends())
                last->Points.back()->piece = piece;
            if (mode == kMarkPiece)
                return;
            MoveEdgeEnd(*last, y);
            m_current.y = y;
            return;
        }
        if (mode == kMarkPiece)
            return;
    }

    if (outline.Edges.empty()) {
        AppendEdge(outline);
        m_outlineFirst = CScanPoint(x, y);
        m_outlineFirst.userValue = link;
        m_outlineFirst.kind = kind;
        m_outlineFirst.segment = source;
        m_outlineFirst.piece = piece;
        m_outlineFirst.value = tag;
    }

    CScanEdge* edge = outline.Edges.back().get();
    auto makePoint = [&] {
        CScanPoint* p = NewPoint(x, y);
        p->userValue = link;
        p->kind = kind;
        p->segment = source;
        p->piece = piece;
        p->value = tag;
        return p;
    };

    if (edge->Points.empty()) {
        edge->Points.push_back(makePoint());
        edge->Start = edge->End = CPoint2D(x, y);
        m_levelPending = false;
    } else if (y != m_current.y) {
        const bool turns = (edge->Ascends() && y < edge->End.y) || (edge->Descends() && y > edge->End.y);
        // After (0,0), (0,5), (4,5), the point (4,9) still rises, but the level run makes it start
        // a new chain at (4,5). A chain left with a single point has no segment and is dropped,
        // which destroys what edge points to, so edge is set again.
        if (turns || m_levelPending) {
            // A turn in y, or the end of a level run, starts a new chain at the current point.
            if (edge->Points.size() == 1)
                outline.Edges.pop_back();
            edge = &AppendEdge(outline);
            edge->Points.push_back(CopyPoint(m_current));
            edge->Start = m_current;
            m_levelPending = false;
        }
        edge->Points.push_back(makePoint());
        edge->End = CPoint2D(x, y);
    } else {
        // A point given again where the last one lies stands for what that one stood for. Along a level run the
        // identity stays where it was given: the run's far end, which begins the next chain, is another point.
        if (m_current.userValue != kNoLink && link == kNoLink && x == m_current.x)
            link = m_current.userValue;
        // Only m_current follows a level run; no chain gets its points. A point repeated at the
        // same x does not count as a run.
        if (x != m_current.x)
            m_levelPending = true;
    }

    // Updated for level points too, since the next chain may have to start at one that no chain
    // holds.
    m_current = CScanPoint(x, y);
    m_current.userValue = link;
    m_current.kind = kind;
    m_current.segment = source;
    m_current.piece = piece;
    m_current.value = tag;
}

void CScanOutlines::RemoveCurrentOutline()
{
    m_outlines.pop_back();
}

void CScanOutlines::CloseOutline(CScanOutline& outline)
{
    const CScanPoint first = m_outlineFirst;
    AddPoint(kAdd, first.userValue, first.kind, -1, first.piece, first.value, first.x, first.y);
    // A first chain still at one point means that y never changed, so the outline has no height.
    // Removing it invalidates the reference, hence the immediate return.
    if (outline.Edges.front()->Points.size() <= 1) {
        RemoveCurrentOutline();
        return;
    }
    // With a level run pending, the last chain stops at the run's near end and does not reach the
    // first point, so there is nothing to join.
    if (outline.Edges.size() < 2 || m_levelPending)
        return;
    CScanEdge& last = *outline.Edges.back();
    CScanEdge& head = *outline.Edges.front();
    // The heights' product is positive only if both chains run the same way: -4 and -3 give 12 and
    // may join, while 4 and -3 meet at a turn and stay apart.
    if ((last.End.y - last.Start.y) * (head.End.y - head.Start.y) <= 0.0)
        return;
    // An outline that begins with a level run starts its first chain at the run's far end; the closing chain
    // ends at the run's near end. Joined, the chain would run back along the level run.
    if (head.Start != last.End)
        return;
    // The closing chain and the first chain run the same way: they are one chain.
    for (std::size_t i = 0; i < head.Points.size(); ++i) {
        CScanPoint* p = head.Points[i];
        if (i == 0 && p->x == last.Points.back()->x && p->y == last.Points.back()->y)
            continue;
        last.Points.push_back(p);
    }
    // Must come before the erase, which destroys head. last survives it because each edge has its
    // own allocation.
    last.End = head.End;
    outline.Edges.erase(outline.Edges.begin());
}

void CScanOutlines::FinishOpenLine(CScanOutline& outline)
{
    if (m_levelPending) {
        // The line ends in a level run: its end becomes a one-point chain of its own.
        const bool reversed = m_current.x > outline.Edges.back()->End.x;
        CScanEdge& tail = AppendEdge(outline);
        CScanPoint* p = CopyPoint(m_current);
        // Entering the point twice gives the chain two entries and so a segment of no length.
        tail.Points = {p, p};
        tail.Start = tail.End = m_current;
        tail.Reversed = reversed;
        m_levelPending = false;
        // A wholly level line gets one such chain at each end, with opposite Reversed flags. From
        // x 1 to x 4, the head at 1 is not reversed and the tail at 4 is.
        CScanEdge& head = *outline.Edges.front();
        if (head.Points.size() == 1) {
            head.Points.push_back(head.Points.front());
            head.Reversed = !reversed;
        }
    }
    outline.Edges.front()->OpenEnds |= CScanEdge::kFirstOpenEdge;
    outline.Edges.back()->OpenEnds |= CScanEdge::kLastOpenEdge;

    if (outline.Edges.size() == 1 && outline.Edges.front()->Points.size() == 2) {
        CScanEdge& only = *outline.Edges.front();
        const CScanPoint& a = *only.Points[0];
        const CScanPoint& b = *only.Points[1];
        // A single segment whose first point has a value gets a midpoint carrying that value,
        // without a link: (0,0) to (4,10) gains (2,5). The other fields come from the line's end.
        if (a.value != 0) {
            CScanPoint* mid = CopyPoint(m_current);
            mid->x = (a.x + b.x) / 2.0;
            mid->y = (a.y + b.y) / 2.0;
            mid->userValue = kNoLink;
            mid->kind = kScanAlongLine;
            mid->value = a.value;
            only.Points.insert(only.Points.begin() + 1, mid);
        }
    }
}

void CScanOutlines::EndOutline(bool closed)
{
    CScanOutline& outline = CurrentOutline();
    if (outline.Edges.empty()) {
        RemoveCurrentOutline();
        return;
    }
    if (closed)
        CloseOutline(outline);
    else
        FinishOpenLine(outline);
}

// Overwrites the links at both ends of every chain in cuts and keeps only a pointer to it, so cuts
// must outlive the sweep that reads it.
void CScanOutlines::AppendCutOutlines(CScanOutlines& cuts)
{
    for (CScanOutline& outline : cuts.m_outlines) {
        if (outline.Edges.empty())
            continue;
        for (auto& edge : outline.Edges) {
            for (CScanPoint* end : {edge->Points.front(), edge->Points.back()})
                end->userValue = NewSelfLink();
        }
        // Read after the loop above, so that the connection holds the new links.
        const CScanPoint* first = outline.Edges.front()->Points.front();
        const CScanPoint* last = outline.Edges.back()->Points.back();
        m_spliceConnections.push_back({first->userValue, last->userValue, first->value, 0});
    }
    m_appended.push_back({&cuts, CScanEdge::kCutEdge});
}

std::unique_ptr<CScanOutlines> CScanOutlines::CopyOutlines() const
{
    return std::unique_ptr<CScanOutlines>(new CScanOutlines(*this));
}

void CScanOutlines::Evaluate(int classId)
{
    // Outlines added without any EndObject carry index 0; this gives them a rule and a class to
    // match.
    if (m_objectCount == 0)
        EndObject();
    FillClass = classId;
    m_edgeTable.clear();
    m_active.clear();
    m_regions.clear();
    m_intervalRegions.clear();
    // TakeFullBoundaries can succeed only after a sweep with FullBoundaries off, and only once for
    // each such sweep.
    m_keepsFull = !FullBoundaries;
    m_inputChanged = false;
    BuildEdgeTable();
    Sweep();
}

bool CScanOutlines::TakeFullBoundaries()
{
    if (!m_keepsFull || m_inputChanged)
        return false;
    for (const auto& region : m_regions) {
        CScanRegion& r = *region;
        // A region without full chains ends up with empty sides.
        r.Left = r.Full ? std::move(r.Full->Left) : std::vector<CScanPoint*>();
        r.Right = r.Full ? std::move(r.Full->Right) : std::vector<CScanPoint*>();
        r.Full.reset();
        // What was worked out from the chains before goes, as with regions swept anew.
        r.RowTables.reset();
        r.Traced = 0;
    }
    m_keepsFull = false;
    return true;
}

namespace {

// Relies on Start being the lower end, so edges are turned before sorting. Direction decides only
// between edges that start at the same place.
bool EdgeOrder(const CScanEdge* a, const CScanEdge* b)
{
    if (a->Start.y != b->Start.y)
        return a->Start.y < b->Start.y;
    if (a->Start.x != b->Start.x)
        return a->Start.x < b->Start.x;
    return CompareDirections(*a, 0, *b, 0) < 0.0;
}

} // namespace

void CScanOutlines::BuildEdgeTable()
{
    auto addEdge = [this](CScanEdge& edge, int cutKind) {
        if (edge.Points.empty())
            return;
        if (edge.Start.y > edge.End.y)
            edge.Reverse();
        edge.CutKind = cutKind;
        m_edgeTable.push_back(&edge);
    };
    for (CScanOutline& outline : m_outlines)
        for (auto& edge : outline.Edges)
            addEdge(*edge, CScanEdge::kOutlineEdge);
    // Added after the outlines' own edges, so the stable sort leaves these behind them on a full
    // tie.
    for (const AppendStruct& appended : m_appended)
        for (CScanOutline& outline : appended.Outlines->m_outlines)
            for (auto& edge : outline.Edges)
                addEdge(*edge, appended.CutKind);

    std::stable_sort(m_edgeTable.begin(), m_edgeTable.end(), EdgeOrder);
    for (CScanEdge* edge : m_edgeTable) {
        const CScanPoint& first = *edge->Points.front();
        // No segment is entered yet; NoteOrder refuses such an edge, and QueueNextVertex takes its
        // second point as the next vertex.
        edge->Current = -1;
        edge->InvSlope = 0.0;
        edge->CurrentX = edge->Start.x;
        edge->Tag = first.value;
        edge->Piece = first.piece;
        edge->Link = first.userValue;
        // NaN equals no y, so the edge cannot pass for one already brought up to a line.
        edge->BroughtTo = std::numeric_limits<double>::quiet_NaN();
        edge->StaysBefore = nullptr;
        // Numbering may restart at 0 because PrepareSweep empties the vertex queue; an entry left
        // from before could otherwise match a new number.
        edge->QueueEntry = 0;
        edge->OrderEntry = 0;
        edge->CheckRound = 0;
        edge->Active = false;
    }
}

} // namespace corvantia
