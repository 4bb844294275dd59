/*
 * Plans the order in which regions are passed and sewn by finding a route through a graph. Each
 * region is a row edge from its first-row node to its last-row node, and link edges connect a
 * region to those above it. PlanByRegionRoute builds the graph, joins separate pieces, has the
 * route chosen and writes it to m_plan; JobsFromPlan later copies that plan into m_jobs. Joining
 * pieces can split regions, so nodes, edges and the start region may change before the route is
 * searched.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace corvantia {

namespace {

/// Weights of route edges whose nodes have no position.
constexpr double kUnplacedLink = 10000.0;
constexpr double kUnplacedEdge = 1000.0;
// Keeps every weight at 1 or more, so a region with a single row, whose path has no length, still
// costs something to cross.
constexpr double kLightestRegionEdge = 1.0;
constexpr int kFirstJoinMark = -50000;

double PathLength(const std::vector<CPoint2D>& path)
{
    double length = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += path[i].Distance(path[i - 1]);
    return length;
}

// The distance between two nodes, or the caller's fallback weight when either has no position.
double LinkWeight(const CRouteNode& a, const CRouteNode& b, double unplaced)
{
    const CPoint2D pa = CRouteGraph::NodePosition(a, false);
    const CPoint2D pb = CRouteGraph::NodePosition(b, false);
    return CRouteGraph::HasPosition(pa) && CRouteGraph::HasPosition(pb) ? pa.Distance(pb) : unplaced;
}

/// The midpoints of a region's scan rows, or of its fill rows when it has no scan rows.
std::vector<CPoint2D> MiddlePath(const CFillRegion& region)
{
    std::vector<CPoint2D> path;
    const std::size_t scans = std::min(region.scanLeft.size(), region.scanRight.size());
    if (scans > 0) {
        // Scan rows lie closer than fill rows: with a spacing of 4 and a subdivision of 2 they are
        // 2 apart.
        const double step = region.halfSpacing / std::max(1, region.subdivision);
        for (std::size_t i = 0; i < scans; ++i)
            path.emplace_back((region.scanLeft[i] + region.scanRight[i]) * 0.5,
                (static_cast<double>(i) + region.firstScanRow) * step + region.bottomRowY);
        return path;
    }
    for (int row = 0; row < std::min(region.RowCount(), static_cast<int>(region.fillRight.size())); ++row)
        path.push_back(region.GetCentrePoint(row));
    return path;
}

} // namespace

void CCmplxFillGraph::PlanByRegionRoute()
{
    const CPoint2D entry = InRowBand(m_leadInPoint);
    const CPoint2D exit = InRowBand(m_leadOutPoint);
    CFillRegion* upper = nullptr;
    CFillRegion* startRegion = LocateEnd(entry, true, nullptr, upper);
    CFillRegion* endRegion = LocateEnd(exit, false, nullptr, upper);
    // Returning here, or below without a start node, does not set m_routePlanned, so if it was not
    // set before, BuildStitchJobs works from the region sequence instead.
    if (!startRegion || !endRegion)
        return;
    // When entry and exit fall into one region and the sewing starts at the top, the start moves
    // to the first region above, so that the two ends differ.
    if (m_firstRow && endRegion == startRegion && !startRegion->above.empty() && !m_startAtBottom)
        startRegion = startRegion->above.front();
    m_startRegion = startRegion;
    m_exitRegion = endRegion;

    CRouteNode* start = nullptr;
    CRouteNode* end = nullptr;
    BuildRouteNodes(startRegion, endRegion, start, end);
    if (!start)
        return;
    m_routeGraph.ResetDistances();
    if (IsSinglePass(Record())) {
        m_routeGraph.RouteSinglePass(start, end);
    } else {
        CRouteGraph::SearchMode mode;
        mode.mainLayer = m_kind == 0;
        // The order is fixed: the edges to be used are chosen first, then nodes of odd degree are
        // matched, and only then can one tour from start to end cover the chosen edges. The
        // distances are reset in between because the earlier step may have used them.
        m_routeGraph.ChooseTreeEdges(mode, start, end, true);
        m_routeGraph.ResetDistances();
        m_routeGraph.MatchOddNodes(start, end);
        m_routeGraph.BuildRouteFromTour(mode, start, end);
        // Only the last traversal of a region sews it.
        constexpr int kRegionSewn = -800000;
        std::vector<CRouteStep>& route = m_routeGraph.Route();
        // Going backwards, the first meeting with a region is its last traversal. For a route over
        // A, B, A the third step sews A, the second sews B, and the first only passes A, so travel
        // comes before the rows.
        for (auto step = route.rbegin(); step != route.rend(); ++step) {
            CRouteEdge* edge = step->edge;
            step->stitch = edge->kind == RouteEdgeKind::kRow && edge->useMark != kRegionSewn && edge->a->region
                && edge->a->region->HasRows();
            if (step->stitch)
                edge->useMark = kRegionSewn;
        }
    }
    BuildStitchPlanFromRoute();
    m_routePlanned = true;
}

// Node a of a row edge is always the region's first row and b its last. The plan relies on this,
// since it reads a forward step as going up.
void CCmplxFillGraph::BuildRouteNodes(
    CFillRegion* startRegion, CFillRegion* endRegion, CRouteNode*& start, CRouteNode*& end)
{
    m_routeGraph.Clear();
    std::map<const CFillRegion*, CRouteEdge*> regionEdges;
    for (const std::unique_ptr<CFillRegion>& region : m_regions) {
        CRouteNode* first = m_routeGraph.AddNode(region.get(), RouteNodeSide::kMiddle, RouteNodeEnd::kFirstRow);
        CRouteNode* last = m_routeGraph.AddNode(region.get(), RouteNodeSide::kMiddle, RouteNodeEnd::kLastRow);
        // Only a region with rows is a chosen edge; JoinRouteComponents looks for pieces to
        // connect among the chosen edges alone.
        regionEdges[region.get()] = m_routeGraph.AddEdge(first, last, RouteEdgeKind::kRow, 0.0, region->HasRows());
    }
    for (const std::unique_ptr<CFillRegion>& region : m_regions)
        for (CFillRegion* over : region->above) {
            // A link runs from the last row of the lower region to the first row of the one above
            // it.
            CRouteNode* from = regionEdges[region.get()]->b;
            CRouteNode* to = regionEdges[over]->a;
            m_routeGraph.AddEdge(from, to, RouteEdgeKind::kLink, LinkWeight(*from, *to, kUnplacedLink), false);
        }
    const CRouteEdge* startEdge = regionEdges[startRegion];
    const CRouteEdge* endEdge = regionEdges[endRegion];
    start = m_startAtBottom ? startEdge->a : startEdge->b;
    end = m_endAtBottom ? endEdge->a : endEdge->b;
    // Edges must be attached to their nodes before the components are marked below.
    for (const auto& edge : m_routeGraph.Edges())
        CRouteGraph::Attach(edge.get());
    JoinRouteComponents(start);
    // Paths and weights are set after the joining, because a split changes the regions behind the
    // edges and gives the upper part a copy of the whole path.
    for (const auto& edge : m_routeGraph.Edges()) {
        if (edge->kind == RouteEdgeKind::kRow && edge->a->region) {
            edge->path = MiddlePath(*edge->a->region);
            edge->weight = std::max(PathLength(edge->path), kLightestRegionEdge);
        } else {
            edge->weight = std::max(LinkWeight(*edge->a, *edge->b, kUnplacedEdge), kLightestRegionEdge);
        }
    }
    m_routeGraph.Renumber();
    m_routeGraph.ConnectComponents();
    // The split may have handed the start node to the upper part of its region, so the start
    // region is read back from the node.
    m_startRegion = start->region;
}

// Each round connects one outside region edge to the component of start, and the search begins
// again with a new mark, so marks from earlier rounds cannot be taken for current ones.
void CCmplxFillGraph::JoinRouteComponents(CRouteNode* start)
{
    // Regions that the region tree leaves apart are joined where their row ends come nearest, splitting the
    // regions at those rows so that the link starts and ends on a region end.
    for (int mark = kFirstJoinMark;; ++mark) {
        m_routeGraph.MarkComponent(start, mark);
        CRouteEdge* outside = nullptr;
        CRouteEdge* inside = nullptr;
        CPoint2D pointOut;
        CPoint2D pointIn;
        double best = 0.0;
        for (const auto& j : m_routeGraph.Edges()) {
            if (j->kind != RouteEdgeKind::kRow || !j->chosen || j->a->componentMark == mark)
                continue;
            const CFillRegion& rj = *j->a->region;
            for (const auto& q : m_routeGraph.Edges()) {
                if (q->kind != RouteEdgeKind::kRow || q->a->componentMark != mark || !q->a->region->HasRows())
                    continue;
                const CFillRegion& rq = *q->a->region;
                // The four combinations pair left and right row ends: 0 is left to left, 1 left to
                // right, 2 right to left and 3 right to right, with the outside region named
                // first.
                for (int combo = 0; combo < 4; ++combo)
                    for (int a = 0; a < rj.RowCount(); ++a)
                        for (int b = 0; b < rq.RowCount(); ++b) {
                            const CPoint2D pa = combo < 2 ? rj.GetLeftPoint(a) : rj.GetRightPoint(a);
                            const CPoint2D pb = combo % 2 == 0 ? rq.GetLeftPoint(b) : rq.GetRightPoint(b);
                            const double d = pa.Distance(pb);
                            if (!outside || d < best) {
                                best = d;
                                outside = j.get();
                                inside = q.get();
                                pointOut = pa;
                                pointIn = pb;
                            }
                        }
            }
        }
        // No chosen region edge is left that can be joined, so the loop ends here.
        if (!outside)
            return;
        // Splits the region of a region edge at the point's row and answers the node nearest the point.
        const auto splitAt = [this](CRouteEdge* edge, const CPoint2D& point) {
            CFillRegion* upper = nullptr;
            LocateEnd(point, false, edge->a->region, upper, false);
            std::vector<CRouteNode*> candidates{edge->a, edge->b};
            if (upper) {
                // The old last node goes to the upper part, so links to the regions above stay
                // attached to it. The chain first, last becomes first, newLast, upperFirst,
                // oldLast, with a link between the two middle nodes.
                CRouteNode* oldLast = edge->b;
                CRouteNode* newLast
                    = m_routeGraph.AddNode(edge->a->region, RouteNodeSide::kMiddle, RouteNodeEnd::kLastRow);
                CRouteNode* upperFirst = m_routeGraph.AddNode(upper, RouteNodeSide::kMiddle, RouteNodeEnd::kFirstRow);
                CRouteGraph::Detach(edge, oldLast);
                oldLast->region = upper;
                edge->b = newLast;
                newLast->edges.push_back(edge);
                CRouteEdge* upperEdge
                    = m_routeGraph.AddEdge(upperFirst, oldLast, RouteEdgeKind::kRow, edge->weight, true);
                upperEdge->path = edge->path;
                CRouteGraph::Attach(upperEdge);
                CRouteGraph::Attach(m_routeGraph.AddEdge(newLast, upperFirst, RouteEdgeKind::kLink,
                    LinkWeight(*newLast, *upperFirst, kUnplacedLink), false));
                candidates = {edge->a, newLast, upperFirst, oldLast};
            }
            CRouteNode* nearest = nullptr;
            double nearestDistance = 0.0;
            for (CRouteNode* node : candidates) {
                // Copies of the node are moved to the left and right sides to measure from both
                // row ends. The node itself stays in the middle.
                CRouteNode left = *node;
                left.side = RouteNodeSide::kLeft;
                CRouteNode right = *node;
                right.side = RouteNodeSide::kRight;
                const double d = std::min(CRouteGraph::NodePosition(left, false).Distance(point),
                    CRouteGraph::NodePosition(right, false).Distance(point));
                if (!nearest || d < nearestDistance) {
                    nearest = node;
                    nearestDistance = d;
                }
            }
            return nearest;
        };
        // Splitting waits until the search is over, because it adds edges to the list the loops
        // above run through.
        CRouteNode* from = splitAt(outside, pointOut);
        CRouteNode* to = splitAt(inside, pointIn);
        CRouteEdge* link
            = m_routeGraph.AddEdge(from, to, RouteEdgeKind::kLink, LinkWeight(*from, *to, kUnplacedLink), false);
        link->path = {CRouteGraph::NodePosition(*from, false), CRouteGraph::NodePosition(*to, false)};
        CRouteGraph::Attach(link);
    }
}

// Steps over links add nothing to the plan; EmitStitchJobs works out the travel between regions
// itself.
void CCmplxFillGraph::BuildStitchPlanFromRoute()
{
    m_plan.clear();
    for (const CRouteStep& step : m_routeGraph.Route()) {
        CFillRegion* region = step.edge->a->region;
        const int direction = step.forward ? StitchJob::kUp : StitchJob::kDown;
        if (step.stitch) {
            region->done = 1;
            m_plan.push_back({region, StitchJob::kStitch, direction});
        } else if (step.edge->kind == RouteEdgeKind::kRow) {
            region->started = 1;
            m_plan.push_back({region, StitchJob::kPass, direction});
        }
    }
}

// The plan is copied, not used up. FindMainStart and EmitStitchJobs remove entries from m_jobs,
// while m_plan stays whole and can be turned into jobs again.
void CCmplxFillGraph::JobsFromPlan()
{
    m_jobs.clear();
    for (const StitchPlanItem& item : m_plan) {
        m_jobs.push_back({item.region, item.action, item.direction});
        if (item.action == StitchJob::kStitch)
            item.region->done = 1;
        else
            item.region->started = 1;
    }
}

} // namespace corvantia
