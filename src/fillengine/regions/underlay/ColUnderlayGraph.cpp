#include "fillengine/regions/underlay/ColUnderlayGraph.h"

#include "fillengine/lines/PartitionLine.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/trapunto/TrapuntoUnderlayGraph.h"
#include "fillengine/request/FillInformation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace corvantia {

namespace {

constexpr double kEndSearch = 5.0;
constexpr double kBranchShare = 0.3;

} // namespace

CColUnderlayGraph::CColUnderlayGraph(CSGFillInformation* fillRequest, int selector)
{
    underlay = 1;
    if (selector == kBareGraph || !fillRequest) {
        underlayType = kBareGraph;
        return;
    }
    const CSGUnderlayParams* params = fillRequest->GetUnderlay(selector);
    if (!params) {
        underlayType = kBareGraph;
        return;
    }
    underlayType = params->GetUnderlayType();
    widthType = params->GetWidthType();
    widthPct = params->GetWidthPct();
    borderMargin = params->GetBorderMargin();
    stLength = params->GetStLength();
    density = params->GetDensity();
    angle = params->GetAngle();
    fillDensity = fillRequest->GetFillParams()->GetDensity();
    regionEndInset = std::min(kEndInsetRows * fillDensity, kMaxEndInset);
    if (underlayType == CSGUnderlayParams::kZigZag) {
        TravelLength = stLength;
        Density = density;
    }
}

void CColUnderlayGraph::Prepare(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    CFillGraph::Prepare(out, fillRequest, chain);
    ShortStitch = 0;
    underlay = 1;
    if (underlayType == CSGUnderlayParams::kCenterWalk)
        TravelLength = stLength;
    if (underlayType == CSGUnderlayParams::kZigZag || underlayType == CSGUnderlayParams::kDoubleZigZag) {
        Density = density;
        if (auto* line = dynamic_cast<CPartitionLine*>(StitchLine())) {
            line->zigZag = 1;
            line->satin = 0;
            line->Density = density;
            if (widthType == CSGUnderlayParams::kByMargin) {
                line->XPullOffset -= borderMargin;
                line->YPullOffset -= borderMargin;
            } else {
                line->XPullComp *= widthPct / 100.0;
                line->YPullComp *= widthPct / 100.0;
            }
        }
    }
}

bool CColUnderlayGraph::IsStitchEdge(CEdge* edge, StitchEdgeKey& key)
{
    if (edge->kind != kRowEdge || edge->covered)
        return false;
    key = reinterpret_cast<StitchEdgeKey>(edge);
    return true;
}

void CColUnderlayGraph::FindEndVertices(
    CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint)
{
    if (entryPoint && exitPoint) {
        CFillGraph::FindEndVertices(entry, exit, entryPoint, exitPoint);
        const bool shared = entry == exit;
        entry = NearestAtRegionEnd(entry, *entryPoint);
        exit = shared && *entryPoint == *exitPoint ? entry : NearestAtRegionEnd(exit, *exitPoint);
        return;
    }
    VertexQuery query;
    if (request)
        request->GetEntryPoint(query.point.x, query.point.y);
    query.tolerance = kEndSearch;
    query.select = 1;
    if (CVertex* v = FindVertexNear(query))
        entry = exit = NearestAtRegionEnd(v, query.point);
}

CVertex* CColUnderlayGraph::NearestAtRegionEnd(CVertex* found, const CPoint2D& point)
{
    // A region's end across a rounded part of the shape is a row of some width; the corner found for a point at
    // the middle of that end lies half the row away. The underlay's route starts where the top layer will enter,
    // at the end's own vertex nearest the point.
    if (!found || underlayType == kBareGraph)
        return found;
    CVertex* best = found;
    double nearest = GetVertexPosition(found).Distance(point);
    const auto consider = [&](CVertex* v) {
        if (!v || v->position.y != found->position.y)
            return;
        const double d = GetVertexPosition(v).Distance(point);
        if (d < nearest) {
            nearest = d;
            best = v;
        }
    };
    for (const auto& r : m_regions) {
        const bool atBottom = found == r->bottomLeft || found == r->bottomRight;
        const bool atTop = found == r->topLeft || found == r->topRight;
        if (!atBottom && !atTop)
            continue;
        consider(atBottom ? r->bottomLeft : r->topLeft);
        consider(atBottom ? r->bottomRight : r->topRight);
        for (CEdge* e : r->rowEdges) {
            consider(e->first);
            consider(e->second);
        }
    }
    return best;
}

void CColUnderlayGraph::StitchSequence(StitchRoute& route)
{
    if (underlayType == CSGUnderlayParams::kCenterWalk) {
        walkMode = kCentreWalk;
        for (StitchEdgeStruct& s : route)
            if (s.edge && s.edge->kind == kRowEdge)
                s.sew = s.sew ? kWalkSewn : kWalkTravelled;
    } else if (underlayType == kBareGraph) {
        for (StitchEdgeStruct& s : route)
            if (s.edge && s.edge->covered)
                s.sew = 0;
    } else if (underlayType == CSGUnderlayParams::kDoubleZigZag) {
        std::map<const CGraphRegion*, bool> visited;
        for (StitchEdgeStruct& s : route) {
            if (!s.edge || !s.sew || !s.edge->ownerRegion)
                continue;
            if (visited[s.edge->ownerRegion])
                s.edge->passFlag = 1;
            visited[s.edge->ownerRegion] = true;
        }
    }
    underlay = 1;
    CPartitionGraph::StitchSequence(route);
}

int CColUnderlayGraph::EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut,
    int flag1, int flag2, double minimumJump)
{
    // A centre walk sews no rows, so it passes over no gap between them: the line's mark of a gap (left on from
    // the start of the rows, or from a short row the walk did not sew) would have the walk's next point reached
    // in one straight stitch, however far, instead of in steps of its stitch length.
    if (underlayType == CSGUnderlayParams::kCenterWalk && StitchLine())
        StitchLine()->TakeLongGapMark();
    // A double zigzag's legs join the ends of neighbouring rows, and its travel joins points of the same piece:
    // where such a stitch would cut across a notch of the outline, as between two teeth of a comb whose rows
    // follow direction lines along the teeth, it goes round the notch however long the way. A way round no
    // longer than a few stitches would leave it across the gap whenever the notch runs deep beside a short leg.
    std::optional<TravelWaysRound> waysRound;
    if (underlayType == CSGUnderlayParams::kDoubleZigZag)
        waysRound.emplace(*this, false);
    return CPartitionGraph::EmitPoint(point, keyA, keyB, low, high, keyOut, flag1, flag2, minimumJump);
}

void CColUnderlayGraph::AdjustEndVertices(CVertex*& start, CVertex*& end)
{
    std::map<const CGraphRegion*, double> bottomWidth;
    std::map<const CGraphRegion*, double> topWidth;
    for (const auto& r : m_regions) {
        bottomWidth[r.get()] = r->bottomRight->position.x - r->bottomLeft->position.x;
        topWidth[r.get()] = r->topRight->position.x - r->topLeft->position.x;
    }
    CPartitionGraph::AdjustEndVertices(start, end);

    if (StitchLine() && StitchLine()->IsPullCompensated()) {
        const double p = StitchLine()->XPullComp;
        const double o = StitchLine()->XPullOffset;
        auto branchInset = [&](double wu, double wv, double height) {
            const double iu = (100.0 - p) / 100.0 * wu * 0.5 + o;
            const double iv = (100.0 - p) / 100.0 * wv * 0.5 + o;
            double x = 0.75 * std::max(iu, iv) + 0.25 * std::min(iu, iv);
            if (height * 0.5 < x)
                x = height * 0.5 - 1.0;
            return x;
        };
        for (const auto& owned : m_regions) {
            CGraphRegion* r = owned.get();
            const double height = r->topLeft->position.y - r->bottomRight->position.y;
            const auto& above = r->regionsAbove;
            const bool singlyAbove = std::all_of(
                above.begin(), above.end(), [](const CGraphRegion* n) { return n->regionsBelow.size() <= 1; });
            if (above.size() >= 2 && singlyAbove) {
                for (std::size_t i = 0; i + 1 < above.size(); ++i) {
                    CGraphRegion* u = above[i];
                    CGraphRegion* v = above[i + 1];
                    const double x = branchInset(bottomWidth[u], bottomWidth[v], height);
                    if (x <= 0.0)
                        continue;
                    const int n = -static_cast<int>(kBranchShare * x);
                    r->topExtension = u->bottomExtension = v->bottomExtension = n;
                    const double mid = (v->bottomLeft->position.x + u->bottomRight->position.x) * 0.5;
                    u->secondBottomCornerX = mid;
                    v->bottomCornerX = mid;
                }
            } else if (above.empty()) {
                r->topExtension = -static_cast<int>(kEndInsetRows * fillDensity);
            }
            const auto& below = r->regionsBelow;
            const bool singlyBelow = std::all_of(
                below.begin(), below.end(), [](const CGraphRegion* n) { return n->regionsAbove.size() <= 1; });
            if (below.size() >= 2 && singlyBelow) {
                for (std::size_t i = 0; i + 1 < below.size(); ++i) {
                    CGraphRegion* u = below[i];
                    CGraphRegion* v = below[i + 1];
                    const double x = branchInset(topWidth[u], topWidth[v], height);
                    if (x <= 0.0)
                        continue;
                    const int n = static_cast<int>(kBranchShare * x);
                    r->bottomExtension = u->topExtension = v->topExtension = n;
                    const double mid = (v->topLeft->position.x + u->topRight->position.x) * 0.5;
                    u->secondTopCornerX = mid;
                    v->topCornerX = mid;
                }
            } else if (below.empty()) {
                r->bottomExtension = static_cast<int>(kEndInsetRows * fillDensity);
            }
        }
    }

    if (underlayType == CSGUnderlayParams::kCenterWalk)
        KeepFlatRegionsUnextended();

    if (underlayType == CSGUnderlayParams::kCenterWalk || underlayType == CSGUnderlayParams::kDoubleZigZag) {
        std::vector<CEdge*> rows;
        for (const auto& e : m_edges)
            if (e->kind == kRowEdge)
                rows.push_back(e.get());
        for (CEdge* e : rows) {
            auto twin = MakeEdge(e->first, e->second, kRowEdge, e->weight, e->ownerRegion);
            twin->twin = e;
            e->twin = twin.get();
            m_edges.insert(m_edges.begin(), std::move(twin));
        }
    }

    for (const auto& e : m_edges) {
        if (e->kind != kRowEdge || !e->ownerRegion)
            continue;
        int first = 0;
        int last = 0;
        e->ownerRegion->GetRowRange(*this, e->first, e->second, true, first, last, true, false, false);
        const bool fewRows = underlayType == kBareGraph || last <= first;
        if (!fewRows)
            continue;
        const auto& connections = e->ownerRegion->connections;
        const bool allStitched = std::all_of(connections.begin(), connections.end(),
            [](const ConnectGraphRegion& c) { return !c.graph || c.graph->selected || c.graph->sequenced; });
        if (allStitched)
            e->covered = 1;
    }
}

void CColUnderlayGraph::KeepFlatRegionsUnextended()
{
    // A region without height lies along an edge of the shape that runs exactly along a row, as the side of a
    // hole across the rows. It has no rows to lengthen: the ones that extending its ends into a branching gives
    // it would lie in the region beyond, already walked, and the walk would travel to their middles along the
    // edge and back.
    for (const auto& r : m_regions)
        if (r->HasNoHeight()) {
            r->bottomExtension = 0;
            r->topExtension = 0;
        }
}

std::unique_ptr<CFillGraph> CreateFillGraph(CSGFillInformation* request)
{
    const int selector = request ? request->GetGenUnderlay() : -1;
    if (selector == 0 || selector == 1) {
        const CSGUnderlayParams* params = request->GetUnderlay(selector);
        const int type = params ? params->GetUnderlayType() : CSGUnderlayParams::kNone;
        if (type == CSGUnderlayParams::kEdgeWalk || type == CSGUnderlayParams::kFillUnderlay)
            return std::make_unique<CTrapuntoUnderlayGraph>(selector, request);
        return std::make_unique<CColUnderlayGraph>(request, selector);
    }
    if (selector == CColUnderlayGraph::kBareGraph)
        return std::make_unique<CColUnderlayGraph>(request, CColUnderlayGraph::kBareGraph);
    if (request && (request->GetFillParams()->IsTrapunto() || request->GetFillParams()->IsDecorative()))
        return std::make_unique<CTrapuntoGraph>();
    return std::make_unique<CPartitionGraph>();
}

} // namespace corvantia
