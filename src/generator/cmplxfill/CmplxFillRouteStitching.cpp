/*
 * Sews the planned route by turning its steps, in order, into calls on the region stitcher. Steps
 * not marked for stitching become thinned travel along the edge's path, row edges sew a region's
 * first or last row, and other edges sew the rows in between. Travel sets out from the stitcher's
 * last row point, so each step depends on what was sewn before it. The row methods record the last
 * row sewn, from which the exit piece is worked out after the loop.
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
/// Travel along a path keeps a point every this far, or where the path bends further than the deviation.
constexpr double kTravelStep = 20.0;
constexpr double kTravelDeviation = 5.0;
/// Entry and exit pieces shorter than this are not sewn.
constexpr double kShortestPiece = 5.0;
/// Weights that tag a pattern fill's merged row, before and after the region penalty.
constexpr double kMergedRowWeight = 50123.0;
constexpr double kPenalisedMergedRowWeight = 60123.0;

// Distance to the endless line through a and b: p (3, 4) against (0, 0) and (10, 0) gives |10 * 4
// - 0 * 3| / 10 = 4. When a and b coincide, the distance to a is used instead of dividing by zero.
double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D ab = b - a;
    const double length = std::hypot(ab.x, ab.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / length;
}

} // namespace

// Joins the path at the point nearest the last row point, drops what lies before it, thins the
// rest and sews it as one run.
void CCmplxFillGraph::TravelAlongPath(const std::vector<CPoint2D>& path, bool forward)
{
    const int k = static_cast<int>(path.size());
    if (k == 0 || !m_stitcher)
        return;
    const auto at = [&](int i) { return path[static_cast<std::size_t>(forward ? i : k - 1 - i)]; };
    CPoint2D anchor = m_stitcher->LastRowPoint();
    int start = 0;
    double nearest = 0.0;
    for (int i = 0; i < k; ++i)
        if (i == 0 || at(i).Distance(anchor) < nearest) {
            nearest = at(i).Distance(anchor);
            start = i;
        }
    std::vector<CPoint2D> travel;
    int lastKept = start - 1;
    double length = 0.0;
    // With points at 0, 8, 16 and 24 on a straight line inside the fill and the anchor at 0, the
    // length passes the step at 24, so the point before it, 16, is kept. The count restarts there
    // and 24 follows as the end of the path.
    for (int i = start; i < k; ++i) {
        length += at(i).Distance(i > start ? at(i - 1) : anchor);
        double deviation = 0.0;
        for (int j = std::max(lastKept + 1, start); j < i; ++j)
            deviation = std::max(deviation, DistanceToLine(at(j), anchor, at(i)));
        const bool far = length >= kTravelStep || deviation >= kTravelDeviation || !RunsInside(anchor, at(i));
        if (i + 1 < k && !far)
            continue;
        // A point that goes too far gives way to the one before it, unless that one is already
        // kept; then the point itself is taken, so each round moves on.
        int selected = i;
        if (far && i >= lastKept + 2 && i - 1 >= start)
            selected = i - 1;
        travel.push_back(at(selected));
        anchor = at(selected);
        lastKept = selected;
        length = 0.0;
        i = selected;
    }
    std::vector<CPoint2D> run;
    CPoint2D from = m_stitcher->LastRowPoint();
    for (const CPoint2D& p : travel) {
        // A thinned leg may still cut outside the fill. InsidePath leaves out its starting point
        // and ends on p, so its points can be appended as they are.
        if (m_stitcher->Started() && !RunsInside(from, p)) {
            const std::vector<CPoint2D> way = InsidePath(from, p);
            run.insert(run.end(), way.begin(), way.end());
        } else {
            run.push_back(p);
        }
        from = p;
    }
    m_stitcher->StitchPath(run);
}

// Follows one side of the region between rows a and b on the finer scan lines. Row indices past
// the region's ends are tolerated, since the loop is held to the scan lines that exist.
void CCmplxFillGraph::TravelAlongRegionSide(const CRouteEdge& side, int a, int b)
{
    const CFillRegion* region = side.a->region;
    if (!region)
        return;
    const int scans = static_cast<int>(std::min(region->scanLeft.size(), region->scanRight.size()));
    const int sub = std::max(1, region->subdivision);
    const int first = (std::min(a, b) + region->firstFillRow) * sub - region->firstScanRow;
    const int last = (std::max(a, b) + region->firstFillRow) * sub - region->firstScanRow;
    std::vector<CPoint2D> points;
    for (int j = std::max(0, first); j <= last && j < scans; ++j) {
        const std::size_t i = static_cast<std::size_t>(j);
        const double y = (j + region->firstScanRow) * region->halfSpacing / sub + region->bottomRowY;
        points.emplace_back(side.a->side == RouteNodeSide::kLeft ? region->scanLeft[i] : region->scanRight[i], y);
    }
    TravelAlongPath(points, b >= a);
}

void CCmplxFillGraph::StitchRouteAlongPaths()
{
    if (!m_stitcher)
        CreateStitcher();
    // The stitch mark of a step is not looked at here: marked or not, its edge is followed as
    // travel.
    for (const CRouteStep& step : m_routeGraph.Route())
        TravelAlongPath(step.edge->path, step.forward);
}

// Sews rows 1 to n - 2 and leaves the end rows to StitchRowEdgeStep. Without a positive indent the
// rows run to and fro, joined by travel along the side where each one ended; with one, each row is
// sewn left to right and no side is travelled.
void CCmplxFillGraph::StitchSideEdgeStep(const CRouteStep& step)
{
    CFillRegion* region = step.edge->a->region;
    const int n = std::min(region->RowCount(), static_cast<int>(region->fillRight.size()));
    const CRouteNode* from = step.From();
    const bool fromFirst = from->end == RouteNodeEnd::kFirstRow;
    const bool fromRight = from->side == RouteNodeSide::kRight;
    const double indent = Record().m_dPullComp7;
    // The side edge of a region on one side: the last one listed.
    const auto sideEdge = [this, region](bool right) -> const CRouteEdge* {
        const CRouteEdge* found = nullptr;
        for (const auto& edge : m_routeGraph.Edges())
            if (edge->kind != RouteEdgeKind::kDiagonal && edge->a->region == region && edge->b->region == region
                && edge->a->end != edge->b->end && (edge->a->side == RouteNodeSide::kRight) == right)
                found = edge.get();
        return found;
    };
    // The step starts at an end row, so the needle first follows its own side to the next row.
    // With n = 2 that already reaches the other end, and the loop below sews nothing.
    if (indent <= 0.0)
        if (const CRouteEdge* side = sideEdge(fromRight))
            TravelAlongRegionSide(*side, fromFirst ? 0 : n - 1, fromFirst ? 1 : n - 2);
    const bool allEdges = (Record().m_nFlags & StitchFlag::kTraceTrapuntoBorder) != 0;
    bool right = fromRight;
    const int step1 = fromFirst ? 1 : -1;
    for (int row = fromFirst ? 1 : n - 2; row >= 1 && row <= n - 2; row += step1) {
        const double left = region->fillLeft[static_cast<std::size_t>(row)];
        const double rightX = region->fillRight[static_cast<std::size_t>(row)];
        const bool leftToRight = indent > 0.0 || !right;
        const double y = region->RowY(row);
        m_stitcher->IndentRow(indent);
        m_stitcher->StitchSegment(
            y, leftToRight ? left : rightX, leftToRight ? rightX : left, nullptr, 0, region, row, -1, -1, 1);
        m_sewedRow = true;
        m_lastRowY = y;
        m_lastRowFrom = leftToRight ? left : rightX;
        m_lastRowTo = leftToRight ? rightX : left;
        const bool endedRight = leftToRight;
        const int next = row + step1;
        // For n = 5, going up from the left, rows 1, 2 and 3 run right, left and right; the travel
        // from row 3 to row 4 is sewn only when the flag is set.
        const bool lastRow = next < 1 || next > n - 2;
        if (indent <= 0.0 && (!lastRow || allEdges))
            if (const CRouteEdge* side = sideEdge(endedRight))
                TravelAlongRegionSide(*side, row, next);
        right = endedRight;
    }
}

void CCmplxFillGraph::StitchRowEdgeStep(const CRouteStep& step)
{
    const CRouteEdge& edge = *step.edge;
    CFillRegion* region = edge.a->region;
    if (!region || !region->HasRows())
        return;
    const int row = edge.a->end == RouteNodeEnd::kLastRow ? region->RowCount() - 1 : 0;
    double left = region->fillLeft[static_cast<std::size_t>(row)];
    double right = region->fillRight[static_cast<std::size_t>(row)];
    const double y = region->RowY(row);
    // The weight serves as a tag here, hence the exact comparison. A tagged row takes its extent
    // from the ends of the edge's path, while its height stays that of the region's row.
    if ((edge.weight == kMergedRowWeight || edge.weight == kPenalisedMergedRowWeight) && edge.path.size() >= 2) {
        left = std::min(edge.path.front().x, edge.path.back().x);
        right = std::max(edge.path.front().x, edge.path.back().x);
    }
    const double indent = Record().m_dPullComp7;
    const bool rightToLeft = step.From()->side == RouteNodeSide::kRight && indent <= 0.0;
    const double x1 = rightToLeft ? right : left;
    const double x2 = rightToLeft ? left : right;
    m_stitcher->IndentRow(indent);
    m_stitcher->StitchSegment(y, x1, x2, nullptr, 0, region, row, -1, -1, 1);
    m_sewedRow = true;
    m_lastRowY = y;
    m_lastRowFrom = x1;
    m_lastRowTo = x2;
}

void CCmplxFillGraph::StitchRouteDirect()
{
    if (!m_stitcher)
        CreateStitcher();
    const CStitchParam& record = Record();
    // A single-pass record gets neither entry nor exit piece.
    if (IsSinglePass(record)) {
        StitchRouteAlongPaths();
        return;
    }
    const int subtype = record.m_nStitchKind;
    const bool rowEnds
        = record.m_bFillInteriorEntryExit != 0 && subtype != kPatternSubtype && subtype != kDecorativeSubtype;
    bool entryPending = true;
    m_sewedRow = false;
    const std::vector<CRouteStep>& route = m_routeGraph.Route();
    for (const CRouteStep& step : route) {
        const CRouteNode* from = step.From();
        if (entryPending) {
            const CPoint2D p = CRouteGraph::NodePosition(*from, false);
            const CPoint2D q = CRouteGraph::NodePosition(*from, true);
            // The lead-in is held between the node's two positions: with p at 10, q at 50 and a
            // lead-in at 30, a piece is sewn from 30 to 10.
            const double x = std::clamp(m_leadInPoint.x, std::min(p.x, q.x), std::max(p.x, q.x));
            if (!rowEnds)
                m_stitcher->StitchPath({p});
            else if (std::fabs(x - p.x) > kShortestPiece)
                m_stitcher->StitchSegment(p.y, x, p.x, nullptr, 0, nullptr, -1, -1, -1, 0);
            entryPending = false;
        }
        if (!step.stitch) {
            TravelAlongPath(step.edge->path, step.forward);
        } else if (step.edge->kind == RouteEdgeKind::kRow) {
            StitchRowEdgeStep(step);
        } else {
            StitchSideEdgeStep(step);
        }
    }
    // The exit piece runs back over the last row, so the route must end with a stitched step and
    // that row must have some width.
    if (route.empty() || !route.back().stitch || !m_sewedRow || m_lastRowFrom == m_lastRowTo)
        return;
    if (rowEnds || m_kind != 0) {
        const double x = std::clamp(
            m_set->ExitPoint().x, std::min(m_lastRowFrom, m_lastRowTo), std::max(m_lastRowFrom, m_lastRowTo));
        // For a row sewn from 10 to 50, an exit at 35 gives a piece from 50 to 35; an exit at 60
        // is clamped to 50 and gives none.
        if (std::fabs(m_lastRowTo - x) > kShortestPiece)
            m_stitcher->StitchSegment(m_lastRowY, m_lastRowTo, x, nullptr, 0, nullptr, -1, -1, -1, 0);
    }
}

} // namespace corvantia
