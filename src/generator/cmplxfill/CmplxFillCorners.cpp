/*
 * Plans the sewing route of a complex fill as a search over a graph whose nodes are region corners
 * and whose edges are the ways between them. PlanByGraphRoute drives the work: it fixes the start
 * and end corners, prepares the edges, then lets m_routeGraph search. Finding the ends may split
 * regions and hand corners to the new part, so it has to come before the side edges, which are
 * looked up by corner. Edges carry a path of points, and its length becomes their weight. The
 * corners and the links between regions must already be in m_routeGraph when planning starts.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kPatternSubtype = 106;
constexpr int kDecorativeSubtype = 209;
// Only a starting weight: PrepareRouteGraph replaces it with the path length as soon as the edge
// has a path.
constexpr double kDiagonalWeight = 1000000.0;
// Floor for measured weights, so an edge whose two corners coincide still costs more than nothing.
constexpr double kLightestEdge = 0.01;
/// Weights that tag a pattern fill's merged row and the two rows it replaces.
constexpr double kMergedRowWeight = 50123.0;
constexpr double kSetAsideWeight = 100124.0;
/// Single-pass sides bow inwards by half the row, or by this much on rows wider than twice it.
constexpr double kSideBow = 20.0;

bool IsGap(int kind)
{
    return kind == RouteEdgeKind::kGapBelow || kind == RouteEdgeKind::kGapAbove;
}

double PathLength(const std::vector<CPoint2D>& path)
{
    double length = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += path[i].Distance(path[i - 1]);
    return length;
}

int ScanCount(const CFillRegion& region)
{
    // The shorter side counts, so an index below the result is valid in both scan arrays.
    return static_cast<int>(std::min(region.scanLeft.size(), region.scanRight.size()));
}

CPoint2D ScanEnd(const CFillRegion& region, int i, int side)
{
    // Scan rows divide a fill row into `subdivision` steps, and a subdivision of 0 counts as 1.
    // With halfSpacing 4, subdivision 2, firstScanRow 3 and bottomRowY 10, scan row 1 lies at (1 +
    // 3) * 4 / 2 + 10 = 18.
    const double y
        = (i + region.firstScanRow) * region.halfSpacing / std::max(1, region.subdivision) + region.bottomRowY;
    const std::size_t k = static_cast<std::size_t>(i);
    return {side == RouteNodeSide::kLeft ? region.scanLeft[k] : region.scanRight[k], y};
}

/// The scan row of a fill row of the region.
int ScanOfRow(const CFillRegion& region, int row)
{
    // With firstFillRow 2, subdivision 3 and firstScanRow 5, fill row 0 is scan row 1 and fill row
    // 1 is scan row 4. The result is not bounded here and may lie outside the scan arrays.
    return (row + region.firstFillRow) * std::max(1, region.subdivision) - region.firstScanRow;
}

} // namespace

void CCmplxFillGraph::AddCorners(CFillRegion* region, int end)
{
    m_routeGraph.AddNode(region, RouteNodeSide::kLeft, end);
    m_routeGraph.AddNode(region, RouteNodeSide::kRight, end);
}

// Searches from the back, so of several corners on the same side the one latest in the node list
// wins, whichever end of the region it belongs to.
CRouteNode* CCmplxFillGraph::CornerOf(const CFillRegion* region, int side) const
{
    const auto& nodes = m_routeGraph.Nodes();
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        if ((*node)->region == region && (*node)->side == side)
            return node->get();
    return nullptr;
}

// Unlike CornerOf this also matches the end. The result is null when the region has no such
// corner, for instance the last row of a one-row part made by SplitForRouteEnd, whose corners
// count as first-row ones.
CRouteNode* CCmplxFillGraph::FindCorner(const CFillRegion* region, int side, int end) const
{
    for (const auto& node : m_routeGraph.Nodes())
        if (node->region == region && node->side == side && node->end == end)
            return node.get();
    return nullptr;
}

// Adds nothing when either region lacks a corner on its side. The weight stays 0 until
// PrepareRouteGraph measures the path; for gap links `at` is the point the path passes between the
// two regions.
void CCmplxFillGraph::AddLink(CFillRegion* a, int sideA, CFillRegion* b, int sideB, int kind, const CPoint2D& at)
{
    CRouteNode* from = CornerOf(a, sideA);
    CRouteNode* to = CornerOf(b, sideB);
    if (!from || !to)
        return;
    CRouteEdge* link = m_routeGraph.AddEdge(from, to, kind, 0.0, false);
    link->reference = at;
}

// Takes a region out of the graph but keeps a way through it where a corner merely joined two
// links.
void CCmplxFillGraph::DropCorners(const CFillRegion* region)
{
    auto& edges = m_routeGraph.Edges();
    const auto ownedBy = [region](const CRouteNode* node) { return node->region == region; };
    // Edges inside the region go first, so that the count at each corner below covers only links
    // to other regions.
    std::erase_if(edges, [&](const auto& edge) { return ownedBy(edge->a) && ownedBy(edge->b); });
    for (const auto& node : m_routeGraph.Nodes()) {
        if (node->region != region)
            continue;
        std::vector<CRouteEdge*> through;
        for (const auto& edge : edges)
            if (edge->a == node.get() || edge->b == node.get())
                through.push_back(edge.get());
        std::vector<CRouteEdge*> dropped;
        // With exactly two links, X to corner and corner to Y, one is kept and now runs from X to
        // Y. A gap link gives way to the other kind; if neither is a gap link, the first is kept.
        // Two gap links, or any other number of links, are all dropped.
        if (through.size() == 2) {
            CRouteEdge* first = through[0];
            CRouteEdge* second = through[1];
            const bool firstGap = IsGap(first->kind);
            const bool secondGap = IsGap(second->kind);
            if (firstGap && secondGap) {
                dropped = through;
            } else {
                // The link that is no gap link goes on to where the other one led.
                CRouteEdge* keeper = firstGap ? second : first;
                CRouteEdge* other = firstGap ? first : second;
                CRouteNode* far = other->Other(node.get());
                (keeper->a == node.get() ? keeper->a : keeper->b) = far;
                dropped = {other};
            }
        } else {
            dropped = through;
        }
        std::erase_if(edges,
            [&](const auto& edge) { return std::find(dropped.begin(), dropped.end(), edge.get()) != dropped.end(); });
    }
    // Nodes are erased last because edges hold plain pointers to them; by now each edge at these
    // corners has been dropped or led elsewhere.
    std::erase_if(m_routeGraph.Nodes(), [region](const auto& node) { return node->region == region; });
}

// Returns the corner where the route starts or ends, or null when LocateEnd yields no region.
// `lower` receives the part holding the rows after the split, or null if nothing was split.
CRouteNode* CCmplxFillGraph::SplitForRouteEnd(const CPoint2D& point, CFillRegion* only, bool entry, CFillRegion** lower)
{
    // The region holding the point is split at the point's row: its rows after that row become a region of
    // their own, which takes the region's last-row corners and gets first-row corners of its own; split links
    // join the two parts.
    CFillRegion* upper = nullptr;
    CFillRegion* region = LocateEnd(point, entry, only, upper);
    if (lower)
        *lower = upper;
    if (!region)
        return nullptr;
    const bool left = entry ? m_entrySide == 1 : m_exitOnRight == 0;
    if (!upper) {
        const bool atFirst = entry ? m_startAtBottom != 0 : m_endAtBottom != 0;
        CRouteNode* lastLeft = FindCorner(region, RouteNodeSide::kLeft, RouteNodeEnd::kLastRow);
        // Without a split the existing corners serve. A region that has no last-row corner on the
        // left falls through to its first-row corners, even when the last row was asked for.
        if (!atFirst && lastLeft)
            return left ? lastLeft : FindCorner(region, RouteNodeSide::kRight, RouteNodeEnd::kLastRow);
        return FindCorner(region, left ? RouteNodeSide::kLeft : RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
    }
    CRouteNode* firstRight = FindCorner(region, RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
    for (const auto& node : m_routeGraph.Nodes())
        if (node->region == region && node->end == RouteNodeEnd::kLastRow) {
            // The old last-row corners are handed over instead of replaced, so links already
            // attached to them now lead to the new part. In a part of one row, the first and last
            // row are the same, and the corners are relabelled as first-row ones.
            node->region = upper;
            if (upper->RowCount() == 1)
                node->end = RouteNodeEnd::kFirstRow;
        }
    CRouteNode* upperLeft = FindCorner(upper, RouteNodeSide::kLeft, RouteNodeEnd::kFirstRow);
    CRouteNode* upperRight = FindCorner(upper, RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
    // Splitting five rows after the fourth leaves one row, whose two handed-over corners suffice.
    // Splitting after the third leaves two rows, so new first-row corners are inserted.
    if (upper->RowCount() != 1 || !upperLeft || !upperRight) {
        upperRight = m_routeGraph.InsertNode(firstRight, upper, RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
        upperLeft = m_routeGraph.InsertNode(firstRight, upper, RouteNodeSide::kLeft, RouteNodeEnd::kFirstRow);
    }
    CRouteNode* leftCandidate = FindCorner(region, RouteNodeSide::kLeft, RouteNodeEnd::kFirstRow);
    CRouteNode* rightCandidate = firstRight;
    CRouteNode* chosen = left ? leftCandidate : rightCandidate;
    // The part before the split lost its last-row corners, so with two rows or more it gets new
    // ones and the route end moves to them. With a single row its first-row corners take that
    // role.
    if (region->RowCount() >= 2) {
        rightCandidate = m_routeGraph.InsertNode(firstRight, region, RouteNodeSide::kRight, RouteNodeEnd::kLastRow);
        leftCandidate = m_routeGraph.InsertNode(firstRight, region, RouteNodeSide::kLeft, RouteNodeEnd::kLastRow);
        chosen = left ? leftCandidate : rightCandidate;
    }
    if (leftCandidate && upperLeft)
        m_routeGraph.AddEdge(leftCandidate, upperLeft, RouteEdgeKind::kSplit, 0.0, false);
    if (rightCandidate && upperRight)
        m_routeGraph.AddEdge(rightCandidate, upperRight, RouteEdgeKind::kSplit, 0.0, false);
    return chosen;
}

void CCmplxFillGraph::FindRouteEnds(CRouteNode*& start, CRouteNode*& end)
{
    const CPoint2D entry = InRowBand(m_leadInPoint);
    const CPoint2D exit = InRowBand(m_leadOutPoint);
    CFillRegion* exitRegion = nullptr;
    double nearestExit = 0.0;
    // The exit's region is the one with the row end nearest to the exit. It is chosen before the
    // entry splits anything, and corrected below if that split cuts this very region.
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        for (int row = 0; row < std::min(region->RowCount(), static_cast<int>(region->fillRight.size())); ++row)
            for (const CPoint2D& p : {region->GetLeftPoint(row), region->GetRightPoint(row)})
                if (!exitRegion || p.Distance(exit) < nearestExit) {
                    nearestExit = p.Distance(exit);
                    exitRegion = region.get();
                }
    CFillRegion* lower = nullptr;
    start = SplitForRouteEnd(entry, nullptr, true, &lower);
    // If the entry split leaves rows up to height 20 in this region and the exit is at 35, the
    // exit belongs to the part with the later rows.
    if (exitRegion && lower && start && start->region == exitRegion
        && exit.y > exitRegion->RowY(exitRegion->RowCount() - 1))
        exitRegion = lower;
    end = SplitForRouteEnd(exit, exitRegion, false, nullptr);
    // A start in a region without rows is moved to the corner nearest the entry among regions that
    // have rows; if there is none, start becomes null and the start point is left as it was.
    if (start && !start->region->HasRows()) {
        CRouteNode* nearest = nullptr;
        double best = 0.0;
        for (const auto& node : m_routeGraph.Nodes()) {
            if (!node->region || !node->region->HasRows())
                continue;
            const double d = CRouteGraph::NodePosition(*node, false).Distance(entry);
            if (!nearest || d < best) {
                nearest = node.get();
                best = d;
            }
        }
        start = nearest;
    }
    if (!start)
        return;
    CPoint2D needle = CRouteGraph::NodePosition(*start, false);
    const CStitchParam& record = Record();
    const int subtype = record.m_nStitchKind;
    // The start may slide along x between the two positions NodePosition gives for the corner. For
    // positions 10 and 50, an entry at 30 starts at 30 and one at 70 starts at 50; the height
    // stays that of the corner.
    if (m_leadInSwitch && record.m_bFillInteriorEntryExit && subtype != kPatternSubtype
        && subtype != kDecorativeSubtype)
        needle.x = std::clamp(entry.x, std::min(needle.x, CRouteGraph::NodePosition(*start, true).x),
            std::max(needle.x, CRouteGraph::NodePosition(*start, true).x));
    m_startPoint = needle;
    m_startRegion = start->region;
}

void CCmplxFillGraph::AddSideEdges(CFillRegion* region, bool singlePass)
{
    CRouteNode* firstLeft = FindCorner(region, RouteNodeSide::kLeft, RouteNodeEnd::kFirstRow);
    CRouteNode* firstRight = FindCorner(region, RouteNodeSide::kRight, RouteNodeEnd::kFirstRow);
    CRouteNode* lastLeft = FindCorner(region, RouteNodeSide::kLeft, RouteNodeEnd::kLastRow);
    CRouteNode* lastRight = FindCorner(region, RouteNodeSide::kRight, RouteNodeEnd::kLastRow);
    const int rows = std::min(region->RowCount(), static_cast<int>(region->fillRight.size()));
    // Rows sewn back and forth end opposite their start when their number is odd: three rows from
    // the left go right, left, right.
    if (rows > 2 && rows % 2 != 0 && firstLeft && lastRight)
        m_routeGraph.AddEdge(firstLeft, lastRight, RouteEdgeKind::kDiagonal, kDiagonalWeight, false);
    if (firstLeft && lastLeft && rows > 0) {
        const int scans = ScanCount(*region);
        // The inner max keeps the clamp bounds in order when there are no scan rows, and f1 never
        // falls below f0.
        const int f0 = std::clamp(ScanOfRow(*region, 0), 0, std::max(0, scans - 1));
        const int f1 = std::clamp(ScanOfRow(*region, rows - 1), f0, std::max(0, scans - 1));
        // The points of a side (or diagonal) over the scan rows from the first row to the last.
        const auto sidePath = [&](int kind) {
            std::vector<CPoint2D> path;
            if (scans == 0)
                return path;
            const int span = f1 - f0;
            for (int j = f0; j <= f1; ++j) {
                const CPoint2D l = ScanEnd(*region, j, RouteNodeSide::kLeft);
                const double width = ScanEnd(*region, j, RouteNodeSide::kRight).x - l.x;
                const double k = span > 0 ? static_cast<double>(j - f0) / span : 0.0;
                const bool inner = singlePass && j != f0 && j != f1;
                double x = l.x;
                if (kind == 0 || kind == 1) {
                    // The bow is a parabola, zero at both ends and full halfway. A width of 100
                    // gives w = 0.2, so the middle row moves in by 20 and a row a quarter of the
                    // way by 15; a width of 30 gives 0.5, which meets the centre line.
                    double w = width > 2.0 * kSideBow ? kSideBow / std::fabs(width) : 0.5;
                    const double t = 2.0 * k - 1.0;
                    const double bow = inner ? (1.0 - t * t) * w : 0.0;
                    x = kind == 0 ? l.x + bow * width : l.x + (1.0 - bow) * width;
                } else {
                    // A diagonal needs two scan rows; the empty path makes `add` skip the edge.
                    if (span == 0)
                        return std::vector<CPoint2D>{};
                    // Kind 2 runs from left to right, kind 3 from right to left. Both are added
                    // only for single passes, where the rows between sit on the centre line: with
                    // rows from 0 to 100, kind 2 gives x = 0, 50, ..., 50, 100.
                    x = kind == 2 ? l.x + width * k : l.x + width * (1.0 - k);
                    if (inner)
                        x = l.x + width * 0.5;
                }
                path.emplace_back(x, l.y);
            }
            return path;
        };
        const auto add = [&](CRouteNode* a, CRouteNode* b, int kind) {
            if (!a || !b)
                return;
            std::vector<CPoint2D> path = sidePath(kind);
            if (path.empty())
                return;
            m_routeGraph.AddEdge(a, b, RouteEdgeKind::kLink, 0.0, false)->path = std::move(path);
        };
        add(firstLeft, lastLeft, 0);
        add(firstRight, lastRight, 1);
        if (singlePass) {
            add(firstLeft, lastRight, 2);
            add(firstRight, lastLeft, 3);
        }
    }
    if (rows > 0) {
        if (firstLeft && firstRight)
            m_routeGraph.AddEdge(firstLeft, firstRight, RouteEdgeKind::kRow, 0.0, false);
        if (lastLeft && lastRight)
            m_routeGraph.AddEdge(lastLeft, lastRight, RouteEdgeKind::kRow, 0.0, false);
    }
}

// Appends the start corner, the points between that the kind calls for, and the end corner, so the
// path must be empty beforehand. Kinds without a branch here get a straight line, and a region
// without rows adds no corner position.
void CCmplxFillGraph::BuildEdgePath(CRouteEdge& edge, bool singlePass) const
{
    // Scan rows beyond a region's first (head) or last (tail) fill row, on one side.
    const auto head = [](const CFillRegion& region, int side, bool ascending, std::vector<CPoint2D>& out) {
        const int g = std::clamp(ScanOfRow(region, 0), 0, ScanCount(region));
        for (int k = 0; k < g; ++k)
            out.push_back(ScanEnd(region, ascending ? k : g - 1 - k, side));
    };
    const auto tail = [](const CFillRegion& region, int side, bool ascending, std::vector<CPoint2D>& out) {
        const int count = ScanCount(region);
        const int last = std::clamp(ScanOfRow(region, region.RowCount() - 1), -1, count - 1);
        // Descending order starts at the outermost row: with 10 scan rows and last = 6, k = 7, 8,
        // 9 yields rows 9, 8, 7.
        for (int k = last + 1; k < count; ++k)
            out.push_back(ScanEnd(region, ascending ? k : count - (k - last), side));
    };
    std::vector<CPoint2D>& path = edge.path;
    const CFillRegion* a = edge.a->region;
    const CFillRegion* b = edge.b->region;
    if (a && a->HasRows())
        path.push_back(CRouteGraph::NodePosition(*edge.a, false));
    if (edge.kind == RouteEdgeKind::kDiagonal && singlePass && a) {
        const int from = ScanOfRow(*a, 0);
        const int to = ScanOfRow(*a, a->RowCount() - 1);
        for (int j = from + 1; j < to && j < ScanCount(*a); ++j)
            path.push_back((ScanEnd(*a, j, RouteNodeSide::kLeft) + ScanEnd(*a, j, RouteNodeSide::kRight)) * 0.5);
    } else if (edge.kind == RouteEdgeKind::kSplit && a && b) {
        // Relies on edge.a being the part before the split, the order in which SplitForRouteEnd
        // passes the corners, so that the path climbs steadily from one part into the other.
        tail(*a, edge.a->side, true, path);
        head(*b, edge.b->side, true, path);
    } else if (edge.kind == RouteEdgeKind::kGapAbove && a && b) {
        // Climbs past the last fill row of a to the reference point, then descends to the last
        // fill row of b. The gap below mirrors this with the rows before the first fill row.
        tail(*a, edge.a->side, true, path);
        path.push_back(edge.reference);
        tail(*b, edge.b->side, false, path);
    } else if (edge.kind == RouteEdgeKind::kGapBelow && a && b) {
        head(*a, edge.a->side, false, path);
        path.push_back(edge.reference);
        head(*b, edge.b->side, true, path);
    }
    if (b && b->HasRows())
        path.push_back(CRouteGraph::NodePosition(*edge.b, false));
}

void CCmplxFillGraph::MergePatternRows()
{
    // A pattern fill sews the two rows on either side of a closing gap as one row across it.
    auto& edges = m_routeGraph.Edges();
    // The count is taken before the loop because merging adds edges to this same list.
    const std::size_t count = edges.size();
    for (std::size_t i = 0; i < count; ++i) {
        CRouteEdge* q = edges[i].get();
        if (q->kind != RouteEdgeKind::kGapAbove)
            continue;
        CRouteEdge* g = nullptr;
        for (CRouteEdge* e : q->a->edges)
            if (e->kind == RouteEdgeKind::kRow)
                g = e;
        CRouteEdge* h = nullptr;
        for (CRouteEdge* e : q->b->edges)
            if (e->kind == RouteEdgeKind::kRow && e != g)
                h = e;
        if (!g || !h)
            continue;
        // Joins the far ends of both rows: if they span 0 to 40 and 60 to 100 and the gap links 40
        // with 60, the merged row runs from 100 to 0.
        CRouteEdge* merged
            = m_routeGraph.AddEdge(h->Other(q->b), g->Other(q->a), RouteEdgeKind::kRow, kMergedRowWeight, q->chosen);
        merged->paired = q->paired;
        merged->useMark = q->useMark;
        merged->reference = q->reference;
        merged->path = {CRouteGraph::NodePosition(*merged->a, false), CRouteGraph::NodePosition(*merged->b, false)};
        CRouteGraph::Attach(merged);
        for (CRouteEdge* replaced : {g, h}) {
            // Replaced rows change kind but stay in the list, since their corners still hold
            // pointers to them. The new kind also keeps later gaps from picking them up as rows.
            replaced->kind = RouteEdgeKind::kSetAside;
            replaced->weight = kSetAsideWeight;
            replaced->chosen = false;
        }
    }
}

void CCmplxFillGraph::PrepareRouteGraph()
{
    const bool singlePass = IsSinglePass(Record());
    m_routeGraph.Renumber();
    // Must run before AddSideEdges, whose new side links have this same kind and would be removed
    // too.
    std::erase_if(m_routeGraph.Edges(),
        [](const auto& edge) { return edge->kind == RouteEdgeKind::kLink && edge->a->region == edge->b->region; });
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        AddSideEdges(region.get(), singlePass);
    for (const auto& owned : m_routeGraph.Edges()) {
        CRouteEdge& edge = *owned;
        // Each edge is attached to its corners before MergePatternRows, which finds rows through
        // the corners' edge lists. Paths already set by AddSideEdges are kept and only measured.
        CRouteGraph::Attach(&edge);
        if (edge.path.empty())
            BuildEdgePath(edge, singlePass);
        if (!edge.path.empty())
            edge.weight = std::max(PathLength(edge.path), kLightestEdge);
    }
    // Only the pattern layer itself sews across a closing gap; an underlay's plain rows would leave the fill.
    const int subtype = Record().m_nStitchKind;
    if (m_kind == 0 && (subtype == kPatternSubtype || subtype == kDecorativeSubtype))
        MergePatternRows();
    m_routeGraph.ConnectComponents();
}

void CCmplxFillGraph::PlanByGraphRoute()
{
    CRouteNode* start = nullptr;
    CRouteNode* end = nullptr;
    FindRouteEnds(start, end);
    PrepareRouteGraph();
    m_routeGraph.Renumber();
    if (!start)
        return;
    const CStitchParam& record = Record();
    CRouteGraph::SearchMode mode;
    mode.allEdges = (record.m_nFlags & StitchFlag::kTraceTrapuntoBorder) != 0 && m_kind == 0;
    // Tree mode is limited to layers other than kind 0, whereas allEdges requires kind 0.
    mode.treeMode = m_kind != 0 && m_underlayCode == 2 && !mode.allEdges;
    mode.mainLayer = m_kind == 0;
    m_routeGraph.ResetDistances();
    if (IsSinglePass(record)) {
        m_routeGraph.RouteSinglePass(start, end);
    } else {
        m_routeGraph.ChooseTreeEdges(mode, start, end, false);
        m_routeGraph.ResetDistances();
        // A walk that uses each edge once exists only in a connected graph with at most two nodes
        // of odd degree, so the matching has to precede building the tour.
        m_routeGraph.MatchOddNodes(start, end);
        m_routeGraph.BuildRouteFromTour(mode, start, end);
    }
    // Reached only with a start corner; the early return above leaves the flag as it was.
    m_routePlanned = true;
}

} // namespace corvantia
