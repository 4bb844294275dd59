#include "fillengine/regions/trapunto/TrapuntoGraph.h"

#include "fillengine/lines/DecorativeStitchLine.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/request/FillInformation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace corvantia {

namespace {

/// Weights that make the sequencer prefer the boundaries to travel over rows and across spans.
constexpr double kRowWeight = 100000.0;
constexpr double kSpanWeight = 10.0;
constexpr double kOneSidedSpanWeight = 1000000.0;
constexpr double kCrossSpanWeight = 10000000.0;
constexpr double kJumpWeight = 0.01;
/// Sample step of boundary lengths.
constexpr double kSideStep = 2.0;
/// An underlay border shorter than this, in a column shorter than this, is not sewn.
constexpr double kShortBorder = 10.0;

double Straight(const CEdge* edge)
{
    return edge->first->position.Distance(edge->second->position);
}

bool Joined(const CVertex* a, const CVertex* b)
{
    return a == b || std::any_of(a->incidentEdges.begin(), a->incidentEdges.end(), [&](const CEdge* e) {
        return e->Joins(a, b);
    });
}

CVertex* LowerEnd(const CEdge* e)
{
    return e->first->position.y <= e->second->position.y ? e->first : e->second;
}

CVertex* UpperEnd(const CEdge* e)
{
    return e->first->position.y <= e->second->position.y ? e->second : e->first;
}

bool IsRowKind(int kind)
{
    return kind == CTrapuntoGraph::kLastRowEdge || kind == CTrapuntoGraph::kFirstRowEdge
        || kind == CTrapuntoGraph::kMergedRowEdge;
}

bool IsSpanKind(int kind)
{
    return kind == CTrapuntoGraph::kLeftSpanEdge || kind == CTrapuntoGraph::kRightSpanEdge
        || kind == CTrapuntoGraph::kCrossSpanEdge;
}

bool IsBorderKind(int kind)
{
    return kind == CTrapuntoGraph::kLeftBorderEdge || kind == CTrapuntoGraph::kRightBorderEdge;
}

/// Whether the region has a row between its bottom-left and top-left corners.
bool HasRows(CFillGraph& graph, CGraphRegion& region)
{
    int first = 0;
    int last = -1;
    region.GetRowRange(graph, region.bottomLeft, region.topLeft, true, first, last, true, false, false);
    return first <= last;
}

/// How far into a neighbour across a region's end a dip looks for the fabric at x.
constexpr double kDipProbe = 1.0;

/// How deep a dip or a bump at x can reach: the column height at x, except that the column stops at a neighbour
/// that holds no fabric at x just past the shared end. Where the neighbour's side runs along that end, its corner
/// lies at the far end of the side's piece there: the corners then lie on both sides of x while the neighbour
/// holds nothing at x but its outline.
double DipReach(CGraphRegion& region, double x, bool upward)
{
    const double height = std::abs(region.topLeft->position.y - region.bottomLeft->position.y);
    for (CGraphRegion* next : upward ? region.regionsAbove : region.regionsBelow) {
        const CVertex* a = upward ? next->bottomLeft : next->topLeft;
        const CVertex* b = upward ? next->bottomRight : next->topRight;
        if ((a->position.x - x) * (b->position.x - x) > 0.0)
            continue;
        const double probe = std::min(kDipProbe, (next->TopY() - next->BottomY()) / 2.0);
        const double y = upward ? next->BottomY() + probe : next->TopY() - probe;
        if (x < next->LeftPointAt(y).x || x > next->RightPointAt(y).x)
            return height;
        return height + DipReach(*next, x, upward);
    }
    return height;
}

/// A side point this close to a row's height lies on the row: the gap is a rounding of the outline's points.
constexpr double kLevelWithRow = CGraphRegion::kNoHeight;

/// True when one of `neighbours` (the regions just below or just above) spans `x` along the side it shares: that
/// region's rows sew the stretch there, so it is not this region's side.
bool NeighbourSpans(const NeighbourRegions& neighbours, bool below, double x)
{
    for (const CGraphRegion* next : neighbours) {
        const CVertex* a = below ? next->topLeft : next->bottomLeft;
        const CVertex* b = below ? next->topRight : next->bottomRight;
        if (a && b && (a->position.x - x) * (b->position.x - x) <= 0.0)
            return true;
    }
    return false;
}

/// Where a side begins or ends with a stretch along the row, level with it within rounding, the side meets the row
/// all along that stretch, and its point at the row's height is only the stretch's near end. (A splice along a
/// spike's axis, with the tip stored a rounding above it, leaves such a stretch out to the tip, and no other row
/// reaches it.) The row's end moves outward (`outward` -1 to the left, 1 to the right) to the stretch's far end and
/// takes that point's object key. A stretch that the region below or above shares as its own top or bottom is
/// that region's to sew (a comb's tooth side, level with the rows, beside the gap next to it): reaching along it
/// would take the needle across the gap.
void ReachAlongLevelStretch(
    const CGraphRegion& region, const std::vector<CGraphPoint>& chain, int outward, double y, CPoint2D& end, int& key)
{
    auto level = [y](const CGraphPoint& p) { return std::abs(p.y - y) < kLevelWithRow; };
    auto reach = [&](const CGraphPoint& p, bool atBottom) {
        if (outward * (p.x - end.x) <= 0.0)
            return;
        if (NeighbourSpans(atBottom ? region.regionsBelow : region.regionsAbove, atBottom, p.x))
            return;
        end.x = p.x;
        key = p.objectKey;
    };
    for (auto p = chain.begin(); p != chain.end() && level(*p); ++p)
        reach(*p, true);
    for (auto p = chain.rbegin(); p != chain.rend() && level(*p); ++p)
        reach(*p, false);
}

} // namespace

double GetColumnHeight(const CGraphRegion& region, double x, bool upward)
{
    double height = std::abs(region.topLeft->position.y - region.bottomLeft->position.y);
    for (const CGraphRegion* next : upward ? region.regionsAbove : region.regionsBelow) {
        const CVertex* a = upward ? next->bottomLeft : next->topLeft;
        const CVertex* b = upward ? next->bottomRight : next->topRight;
        if ((a->position.x - x) * (b->position.x - x) <= 0.0)
            return height + GetColumnHeight(*next, x, upward);
    }
    return height;
}

CTrapuntoGraph::~CTrapuntoGraph() = default;

void CTrapuntoGraph::Build(CScanOutlines& outlines, CSGFillInformation* fillRequest, double density)
{
    CFillGraph::Build(outlines, fillRequest, density);
    if (!underlay && fillRequest) {
        const CSGFillParams& fill = *fillRequest->GetFillParams();
        decorative = fill.StitchType == CSGFillParams::kDecorative ? 1 : 0;
        BorderMode = fill.TraceBorder() ? kBordersTraced : kBordersOff;
        EStitchMode = fill.IsEStitch();
        Density = density != 0.0 ? density : fill.Density;
        if (decorative && !m_stitchLine)
            m_stitchLine = std::make_unique<CDecorativeStitchLine>(nullptr, *fillRequest);
    }
    for (const auto& region : m_regions)
        BuildLadder(*region, false);
    for (const auto& region : m_regions)
        JoinNeighbours(*region);
    UpdateAllWeights();
}

void CTrapuntoGraph::JoinNeighbours(CGraphRegion& region)
{
    auto link = [this](CVertex* a, CVertex* b, int kind) {
        if (a && b && !Joined(a, b))
            NewEdge(a, b, kind, kMinEdgeWeight);
    };
    const auto& below = region.regionsBelow;
    const auto& above = region.regionsAbove;
    const bool onlyAboveIt = below.size() == 1 && below.front()->regionsAbove.size() == 1;
    if (below.size() > 1 || onlyAboveIt) {
        link(below.front()->topLeft, region.bottomLeft, kCornerLinkEdge);
        link(below.back()->topRight, region.bottomRight, kCornerLinkEdge);
    }
    const bool onlyBelowIt = above.size() == 1 && above.front()->regionsBelow.size() == 1;
    if (above.size() > 1 || onlyBelowIt) {
        link(above.front()->bottomLeft, region.topLeft, kCornerLinkEdge);
        link(above.back()->bottomRight, region.topRight, kCornerLinkEdge);
    }
    for (std::size_t i = 0; i + 1 < below.size(); ++i)
        link(below[i]->topRight, below[i + 1]->topLeft, kBottomConnector);
    for (std::size_t i = 0; i + 1 < above.size(); ++i)
        link(above[i]->bottomRight, above[i + 1]->bottomLeft, kTopConnector);
}

void CTrapuntoGraph::RowEndsAt(
    CGraphRegion& region, double y, bool extendEnds, CPoint2D& left, CPoint2D& right, int& leftKey, int& rightKey)
{
    left = region.LeftPointAt(y, &leftKey);
    right = region.RightPointAt(y, &rightKey);
    ReachAlongLevelStretch(region, region.leftChain, -1, y, left, leftKey);
    ReachAlongLevelStretch(region, region.rightChain, 1, y, right, rightKey);
    left.y = right.y = y;
    if (!extendEnds)
        return;
    const double leftAngle = underlay ? region.BoundaryAngle(-1, y) : std::numbers::pi / 2;
    const double rightAngle = underlay ? region.BoundaryAngle(1, y) : std::numbers::pi / 2;
    AdjustRowEnds(left.x, right.x, y, leftKey, rightKey, leftAngle, rightAngle);
    const double inset = GetBorderInset();
    if (inset > 0.0) {
        left.x = region.InsetX(-1, y, inset);
        right.x = region.InsetX(1, y, inset);
    }
}

void CTrapuntoGraph::BuildLadder(CGraphRegion& region, bool extendEnds)
{
    int f = 0;
    int l = -1;
    region.GetRowRange(*this, region.bottomLeft, region.topLeft, true, f, l, true, false, false);
    // An underlay whose free ends were held in starts and ends its borders there, off the outline.
    const bool heldInEnds
        = underlayType == CSGUnderlayParams::kEdgeWalk || underlayType == CSGUnderlayParams::kFillUnderlay;
    if (extendEnds && underlay && heldInEnds) {
        auto moveEnds = [&](CVertex* leftCorner, CVertex* rightCorner, double y) {
            CPoint2D a;
            CPoint2D b;
            int ka = kNoObjectKey;
            int kb = kNoObjectKey;
            RowEndsAt(region, y, true, a, b, ka, kb);
            leftCorner->position = a;
            leftCorner->objectKey = ka;
            rightCorner->position = b;
            rightCorner->objectKey = kb;
        };
        if (region.regionsBelow.empty() && region.bottomExtension > 0)
            moveEnds(region.bottomLeft, region.bottomRight,
                l >= f ? region.RowPosition(f) : region.BottomY() + region.bottomExtension);
        if (region.regionsAbove.empty() && region.topExtension < 0)
            moveEnds(
                region.topLeft, region.topRight, l >= f ? region.RowPosition(l) : region.TopY() + region.topExtension);
    }

    LadderCursor at{region.bottomLeft, region.bottomRight};
    if (l < f) {
        if (region.bottomLeft != region.topLeft)
            NewEdge(region.bottomLeft, region.topLeft, kLeftBorderEdge, kMinEdgeWeight, &region);
        if (region.bottomRight != region.topRight)
            NewEdge(region.bottomRight, region.topRight, kRightBorderEdge, kMinEdgeWeight, &region);
        return;
    }
    if (l == f) {
        AddRung(region, at, f, {kLastRowEdge, extendEnds, true, true});
        return;
    }
    AddRung(region, at, f, {kFirstRowEdge, extendEnds, true, false});
    if (l > f + 1 || EStitchMode) {
        // The rows between the first and the last are one span: from the left to the left (even count), or
        // from the left to the right (odd count); an E-stitch sews every row there and back from the left.
        const bool bothSides = !EStitchMode;
        AddRung(region, at, f + 1, {0, extendEnds, bothSides, false});
        const LadderCursor spanStart = at;
        AddRung(region, at, l - 1, {0, extendEnds, bothSides, false});
        const LadderCursor spanEnd = at;
        const int middleRows = l - f - 1;
        if (middleRows % 2 == 0 || EStitchMode) {
            NewEdge(spanStart.left, spanEnd.left, kLeftSpanEdge, kMinEdgeWeight, &region);
            if (!EStitchMode)
                NewEdge(spanStart.right, spanEnd.right, kRightSpanEdge, kMinEdgeWeight, &region);
        } else {
            NewEdge(spanStart.left, spanEnd.right, kCrossSpanEdge, kMinEdgeWeight, &region);
        }
    }
    AddRung(region, at, l, {kLastRowEdge, extendEnds, true, true});
}

void CTrapuntoGraph::AddRung(CGraphRegion& region, LadderCursor& at, int row, const RungOptions& options)
{
    const double y = region.RowPosition(row);
    if (y != at.left->position.y) {
        CPoint2D left;
        CPoint2D right;
        int leftKey = kNoObjectKey;
        int rightKey = kNoObjectKey;
        RowEndsAt(region, y, options.extendEnds, left, right, leftKey, rightKey);
        // Travel from or to the first rung of mapped rows reaches down to the region's mapped bottom.
        const int flags = region.rowMapping == 1 && at.left == region.bottomLeft ? kMappedRungVertex : 0;
        CVertex* newLeft = NewVertex(left, leftKey);
        newLeft->flags = flags;
        NewEdge(at.left, newLeft, kLeftBorderEdge, kMinEdgeWeight, &region);
        at.left = newLeft;
        // The middle rungs of an E-stitch keep off the right side, which stays one border from the first row
        // to the last.
        if (options.joinRight) {
            CVertex* newRight = NewVertex(right, rightKey);
            newRight->flags = flags;
            NewEdge(at.right, newRight, kRightBorderEdge, kMinEdgeWeight, &region);
            at.right = newRight;
        }
    }
    if (options.acrossKind != 0)
        NewEdge(at.left, at.right, options.acrossKind, kMinEdgeWeight, &region);
    if (options.joinTop) {
        if (at.left != region.topLeft)
            NewEdge(at.left, region.topLeft, kLeftBorderEdge, kMinEdgeWeight, &region);
        if (at.right != region.topRight)
            NewEdge(at.right, region.topRight, kRightBorderEdge, kMinEdgeWeight, &region);
        at = {region.topLeft, region.topRight};
    }
}

void CTrapuntoGraph::UpdateEdgeWeight(CEdge* edge)
{
    auto sideLength = [edge](int side) {
        if (!edge->ownerRegion)
            return Straight(edge);
        return edge->ownerRegion->BuildSideSegment(side, nullptr, nullptr, nullptr, false, false, nullptr,
            edge->first->position.y, edge->second->position.y, kSideStep);
    };
    switch (edge->kind) {
    case kLastRowEdge:
    case kFirstRowEdge:
    case kMergedRowEdge:
        edge->weight = Straight(edge) + kRowWeight;
        break;
    case kLeftSpanEdge:
        edge->weight = sideLength(-1) + kSpanWeight;
        break;
    case kRightSpanEdge:
        edge->weight = sideLength(1) + kSpanWeight + (EStitchMode ? kOneSidedSpanWeight : 0.0);
        break;
    case kCrossSpanEdge:
        edge->weight = Straight(edge) + kCrossSpanWeight;
        break;
    case kLeftBorderEdge:
        edge->weight = sideLength(-1);
        break;
    case kRightBorderEdge:
        edge->weight = sideLength(1);
        break;
    case kBottomConnector:
    case kTopConnector:
    case kCornerLinkEdge:
        edge->weight = Straight(edge);
        break;
    case kJumpEdge:
        edge->weight = kJumpWeight;
        break;
    default:
        break;
    }
    edge->weight = std::max(edge->weight, kMinEdgeWeight);
}

void CTrapuntoGraph::UpdateAllWeights()
{
    for (const auto& e : m_edges)
        UpdateEdgeWeight(e.get());
}

void CTrapuntoGraph::RemovePairingEdges()
{
    std::vector<CEdge*> pairings;
    for (const auto& e : m_edges)
        if (e->kind == kPairingEdge)
            pairings.push_back(e.get());
    for (CEdge* e : pairings)
        RemoveEdge(e, false);
}

void CTrapuntoGraph::RemoveLooseVertices(bool keepCorners)
{
    auto isCorner = [this](const CVertex* v) {
        return std::any_of(m_regions.begin(), m_regions.end(), [v](const auto& r) {
            return r->bottomLeft == v || r->bottomRight == v || r->topLeft == v || r->topRight == v;
        });
    };
    std::vector<CVertex*> loose;
    for (const auto& v : m_vertices)
        if (v->incidentEdges.empty() && !(keepCorners && isCorner(v.get())))
            loose.push_back(v.get());
    for (CVertex* v : loose)
        RemoveVertex(v, false, false);
}

int CTrapuntoGraph::GetEdgePriority(CVertex*, CEdge* edge)
{
    if (IsRowKind(edge->kind))
        return 1;
    if (IsSpanKind(edge->kind)) {
        const double dy = std::abs(edge->first->position.y - edge->second->position.y);
        return 2 * static_cast<int>(std::floor(dy / Density)) + 1;
    }
    return 0;
}

bool CTrapuntoGraph::IsStitchEdge(CEdge* edge, StitchEdgeKey& key)
{
    CGraphRegion* owner = edge->ownerRegion;
    if (owner && owner->skipped)
        return false;
    if (edge->kind == kJumpEdge) {
        // Every jump leads to a graph of its own, so each is sewn.
        key = reinterpret_cast<StitchEdgeKey>(edge);
        return true;
    }
    const bool border = IsBorderKind(edge->kind);
    if (BorderMode == kBordersOnly) {
        if (border)
            key = reinterpret_cast<StitchEdgeKey>(edge);
        return border;
    }
    const StitchEdgeKey regionKey = reinterpret_cast<StitchEdgeKey>(owner);
    if (IsSpanKind(edge->kind)) {
        key = regionKey;
        return true;
    }
    if (edge->kind == kLastRowEdge || edge->kind == kMergedRowEdge) {
        key = regionKey + 2;
        return true;
    }
    if (edge->kind == kFirstRowEdge) {
        key = regionKey + 1;
        return true;
    }
    if (!border || BorderMode != kBordersTraced)
        return false;
    if (underlay && owner) {
        // A short border in a short column would only sew a knot of stitches.
        CVertex* lower = LowerEnd(edge);
        CVertex* upper = UpperEnd(edge);
        int first = 0;
        int last = -1;
        owner->GetRowRange(*this, lower, upper, true, first, last, true, false, false);
        const double x = (lower->position.x + upper->position.x) / 2.0;
        const bool shortColumn
            = GetColumnHeight(*owner, x, true) < kShortBorder || GetColumnHeight(*owner, x, false) < kShortBorder;
        if (first <= last && upper->position.y - lower->position.y < kShortBorder && shortColumn)
            return false;
    }
    key = reinterpret_cast<StitchEdgeKey>(edge);
    return true;
}

double CTrapuntoGraph::GetBorderInset() const
{
    return BorderInset > 0.0 && underlay && underlayType == CSGUnderlayParams::kEdgeWalk ? BorderInset : 0.0;
}

CDecorativeStitchLine* CTrapuntoGraph::DecorativeLine() const
{
    return dynamic_cast<CDecorativeStitchLine*>(m_stitchLine.get());
}

bool CTrapuntoGraph::CloseRegionRing()
{
    // A merged row lays its pattern over the regions that join above, following the outline down between them;
    // a plain row would run straight across the gap, so rows without a pattern stay each region's own.
    const CDecorativeStitchLine* line = DecorativeLine();
    if (decorative && line && line->LaysPattern())
        MergeDecorativeRows();
    AddConnectedGraphJumps();
    CGraphRegion* top = nullptr;
    CGraphRegion* bottom = nullptr;
    return LinkRingEnds(top, bottom);
}

void CTrapuntoGraph::MergeDecorativeRows()
{
    for (const auto& owned : m_regions) {
        CGraphRegion* r = owned.get();
        if (r->merged || r->regionsBelow.size() <= 1)
            continue;
        std::vector<CGraphRegion*> group;
        std::function<void(CGraphRegion*)> visit = [&](CGraphRegion* v) {
            if (HasRows(*this, *v)) {
                if (!v->merged) {
                    v->merged = 1;
                    group.push_back(v);
                }
                return;
            }
            for (CGraphRegion* below : v->regionsBelow)
                visit(below);
        };
        // A junction without rows of its own lets the regions above it lead the collection.
        if (!HasRows(*this, *r) && !r->regionsAbove.empty()) {
            for (CGraphRegion* above : r->regionsAbove)
                for (CGraphRegion* below : above->regionsBelow)
                    visit(below);
        } else {
            for (CGraphRegion* below : r->regionsBelow)
                visit(below);
        }
        if (group.size() <= 1)
            continue;

        CGraphRegion* leftmost = group.front();
        for (CGraphRegion* g : group)
            if (g->topLeft->position.x < leftmost->topLeft->position.x)
                leftmost = g;
        CGraphRegion* rightmost = group.front();
        for (CGraphRegion* g : group)
            if (g->topRight->position.x > rightmost->topRight->position.x)
                rightmost = g;
        if (group.back()->topRight->position.x >= rightmost->topRight->position.x)
            rightmost = group.back();

        auto rowEnd = [this](CGraphRegion* owner, bool leftEnd) -> CVertex* {
            for (const int kind : {kLastRowEdge, kFirstRowEdge})
                for (const auto& e : m_edges)
                    if (e->ownerRegion == owner && e->kind == kind)
                        return leftEnd ? e->first : e->second;
            return nullptr;
        };
        CVertex* left = rowEnd(leftmost, true);
        CVertex* right = rowEnd(rightmost, false);
        std::vector<CEdge*> lastRows;
        for (const auto& e : m_edges)
            if (e->kind == kLastRowEdge && std::find(group.begin(), group.end(), e->ownerRegion) != group.end())
                lastRows.push_back(e.get());
        for (CEdge* e : lastRows)
            RemoveEdge(e, false);
        if (left && right) {
            UpdateEdgeWeight(NewEdge(left, right, kMergedRowEdge, kMinEdgeWeight, leftmost));
            leftmost->connectedRegions.insert(leftmost->connectedRegions.end(), group.begin(), group.end());
        }
    }
}

CVertex* CTrapuntoGraph::JumpVertexFor(const CPoint2D& connection)
{
    // The needle travels from the jump vertex to the connection and back, round the shape's bends. The nearest
    // vertex can lie across a gap that travel does not go round, as where a comb's teeth are too thin to hold
    // vertices of their own: the nearest vertex from which the way keeps within the shape is taken then. Between
    // separate islands no way keeps within, and the nearest of all stands.
    std::vector<std::pair<double, CVertex*>> byDistance;
    byDistance.reserve(m_vertices.size());
    for (const auto& v : m_vertices)
        byDistance.emplace_back(GetVertexPosition(v.get()).Distance(connection), v.get());
    if (byDistance.empty())
        return nullptr;
    std::stable_sort(
        byDistance.begin(), byDistance.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, v] : byDistance)
        if (ChordKeepsInside(GetVertexPosition(v), connection))
            return v;
    return byDistance.front().second;
}

void CTrapuntoGraph::AddConnectedGraphJumps()
{
    for (const ConnectedGraphStruct& c : connectedGraphs) {
        if (!c.graph || c.graph->sequenced || c.graph->selected)
            continue;
        CVertex* nearest = JumpVertexFor(GraphPointToDesign(c.here, nullptr));
        if (!nearest)
            continue;
        CVertex* copy = NewVertex(nearest->position, nearest->objectKey);
        copy->flags = kJumpVertex;
        copy->connectedGraph = c.graph;
        NewEdge(nearest, copy, kJumpEdge, kJumpWeight);
        c.graph->sequenced = 2;
    }
}

void CTrapuntoGraph::AdjustEndVertices(CVertex*& entry, CVertex*& exit)
{
    CStitchLine* line = StitchLine();
    if (line && line->IsPullCompensated()) {
        RebuildOnMovedEnds(entry, exit);
        return;
    }
    for (const auto& r : m_regions) {
        if (r->regionsBelow.empty() && r->bottomLeft != r->bottomRight)
            UpdateEdgeWeight(NewEdge(r->bottomLeft, r->bottomRight, kBottomConnector, kMinEdgeWeight));
        if (r->regionsAbove.empty() && r->topLeft != r->topRight)
            UpdateEdgeWeight(NewEdge(r->topLeft, r->topRight, kTopConnector, kMinEdgeWeight));
    }
}

void CTrapuntoGraph::RebuildOnMovedEnds(CVertex*& entry, CVertex*& exit)
{
    std::vector<CEdge*> dropped;
    for (const auto& e : m_edges)
        if (e->ownerRegion || e->kind == kBottomConnector || e->kind == kTopConnector || e->kind == kCornerLinkEdge)
            dropped.push_back(e.get());
    for (CEdge* e : dropped)
        RemoveEdge(e, false);

    // Every region gets corners of its own at its moved row ends.
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        r.walkFlags = 0;
        auto replace = [&](CVertex*& leftCorner, CVertex*& rightCorner, double y) {
            CPoint2D a;
            CPoint2D b;
            int ka = kNoObjectKey;
            int kb = kNoObjectKey;
            RowEndsAt(r, y, true, a, b, ka, kb);
            CVertex* newLeft = NewVertex(a, ka);
            CVertex* newRight = NewVertex(b, kb);
            auto follow = [&](CVertex*& end) {
                if (end == leftCorner)
                    end = newLeft;
                else if (end == rightCorner)
                    end = newRight;
            };
            follow(entry);
            follow(exit);
            leftCorner = newLeft;
            rightCorner = newRight;
        };
        replace(r.bottomLeft, r.bottomRight, r.BottomY());
        replace(r.topLeft, r.topRight, r.TopY());
    }

    auto link = [this](CVertex* a, CVertex* b, int kind) {
        if (a && b && !Joined(a, b))
            NewEdge(a, b, kind, kMinEdgeWeight);
    };
    // Between two neighbours across a region's end, travel dips into the region (or bumps), so that it keeps
    // away from the corner where the two meet. Where the region narrows between them, as in the cusp where two
    // round holes touch, the middle between the neighbours can lie beyond the region's sides at the dip's depth:
    // the dip then turns at the nearest point of the region's row there, as held in as the row's ends.
    auto dipBetween = [&](CGraphRegion& r, CVertex* k, CVertex* m, bool dip) {
        const int kind = dip ? kBottomConnector : kTopConnector;
        if (underlayType == CSGUnderlayParams::kEdgeWalk) {
            const double x = (k->position.x + m->position.x) / 2.0;
            const double d = std::min(DipReach(r, x, !dip) / 2.0, regionEndInset);
            if (d > 1.0) {
                const double y = dip ? m->position.y - d : m->position.y + d;
                CPoint2D left;
                CPoint2D right;
                int leftKey = kNoObjectKey;
                int rightKey = kNoObjectKey;
                RowEndsAt(r, y, true, left, right, leftKey, rightKey);
                const double within = left.x <= right.x ? std::clamp(x, left.x, right.x) : (left.x + right.x) / 2.0;
                CVertex* v = NewVertex({within, y}, k->objectKey);
                v->flags = kDipVertex;
                NewEdge(k, v, kind, kMinEdgeWeight);
                NewEdge(v, m, kind, kMinEdgeWeight);
                return;
            }
        }
        link(k, m, kind);
    };
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        for (std::size_t i = 0; i + 1 < r.regionsAbove.size(); ++i)
            dipBetween(r, r.regionsAbove[i]->bottomRight, r.regionsAbove[i + 1]->bottomLeft, true);
        for (std::size_t i = 0; i + 1 < r.regionsBelow.size(); ++i)
            dipBetween(r, r.regionsBelow[i]->topRight, r.regionsBelow[i + 1]->topLeft, false);
    }
    // A region links its corners to the outer corners of its neighbours across an end only where it spans
    // them all; a neighbour that shares the end with siblings is linked from the other side, so that no link
    // crosses a gap between siblings.
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        const auto& below = r.regionsBelow;
        const auto& above = r.regionsAbove;
        if (below.empty())
            link(r.bottomLeft, r.bottomRight, kBottomConnector);
        else if (below.size() > 1 || below.front()->regionsAbove.size() == 1) {
            link(r.bottomLeft, below.front()->topLeft, kCornerLinkEdge);
            link(below.back()->topRight, r.bottomRight, kCornerLinkEdge);
        }
        if (above.empty())
            link(r.topLeft, r.topRight, kTopConnector);
        else if (above.size() > 1 || above.front()->regionsBelow.size() == 1) {
            link(r.topLeft, above.front()->bottomLeft, kCornerLinkEdge);
            link(above.back()->bottomRight, r.topRight, kCornerLinkEdge);
        }
    }

    AdjustRegionEnds();
    for (const auto& region : m_regions)
        BuildLadder(*region, true);
    m_endsMoved = true;
    std::vector<CVertex*> loose;
    for (const auto& v : m_vertices)
        if (v->incidentEdges.empty() && v.get() != entry && v.get() != exit)
            loose.push_back(v.get());
    for (CVertex* v : loose)
        RemoveVertex(v, false, false);
    UpdateAllWeights();
}

CVertex* CTrapuntoGraph::SplitRegionAt(
    CGraphRegion* region, double y, int side, int computeEnds, int exact, CGraphRegion** newRegion)
{
    const bool left = side == -1;
    const double bottom = region->BottomY();
    const double top = region->TopY();
    if (!exact) {
        // A split within half a row spacing of a region's end takes the end's corner. Where the side runs nearly
        // along the rows, the corner can lie far along it from the point asked for, such as the exit: the split
        // is then made where it was asked. (An underlay graph judges its own corners.)
        const CPoint2D at = left ? region->LeftPointAt(y) : region->RightPointAt(y);
        const auto takes
            = [&](CVertex* corner) { return underlay || !corner || corner->position.Distance(at) <= Density / 2.0; };
        CVertex* bottomCorner = left ? region->bottomLeft : region->bottomRight;
        CVertex* topCorner = left ? region->topLeft : region->topRight;
        if (std::abs(y - bottom) < Density / 2.0 && takes(bottomCorner))
            return bottomCorner;
        if (std::abs(y - top) < Density / 2.0 && takes(topCorner))
            return topCorner;
    }
    if (y <= bottom)
        return left ? region->bottomLeft : region->bottomRight;
    if (y >= top)
        return left ? region->topLeft : region->topRight;

    std::vector<CEdge*> owned;
    for (const auto& e : m_edges)
        if (e->ownerRegion == region)
            owned.push_back(e.get());
    for (CEdge* e : owned)
        RemoveEdge(e, false);

    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    const CPoint2D leftSide = region->LeftPointAt(y, &leftKey);
    const CPoint2D rightSide = region->RightPointAt(y, &rightKey);
    CPoint2D leftEnd;
    CPoint2D rightEnd;
    RowEndsAt(*region, y, computeEnds != 0 || m_endsMoved, leftEnd, rightEnd, leftKey, rightKey);
    CVertex* newLeft = NewVertex(leftEnd, leftKey);
    CVertex* newRight = NewVertex(rightEnd, rightKey);

    CGraphRegion* upper = NewRegion();
    auto splitChain = [y](std::vector<CGraphPoint>& chain, std::vector<CGraphPoint>& upperChain, double x, int key) {
        const CGraphPoint at(x, y, 0, key);
        upperChain.push_back(at);
        for (const CGraphPoint& p : chain)
            if (p.y > y)
                upperChain.push_back(p);
        // A side that runs along the row at the split keeps its piece there in the region below, which ends at
        // the new point; without that piece its side would cut straight across to the new point.
        std::erase_if(chain, [y](const CGraphPoint& p) { return p.y > y; });
        if (!chain.empty() && chain.back().y == y && chain.back().x == x)
            chain.pop_back();
        chain.push_back(at);
    };
    splitChain(region->leftChain, upper->leftChain, leftSide.x, leftKey);
    splitChain(region->rightChain, upper->rightChain, rightSide.x, rightKey);

    upper->topLeft = region->topLeft;
    upper->topRight = region->topRight;
    upper->bottomLeft = newLeft;
    upper->bottomRight = newRight;
    upper->regionsAbove = region->regionsAbove;
    for (CGraphRegion* above : upper->regionsAbove)
        std::replace(above->regionsBelow.begin(), above->regionsBelow.end(), region, upper);
    upper->regionsBelow = {region};
    region->regionsAbove = {upper};
    upper->walkFlags = region->walkFlags;
    upper->topExtension = region->topExtension;
    upper->upwardContinuation = region->upwardContinuation;
    upper->topSpliceOverlap = region->topSpliceOverlap;
    upper->topCornerX = region->topCornerX;
    upper->secondTopCornerX = region->secondTopCornerX;
    upper->skipped = region->skipped;
    region->topExtension = 0;
    region->upwardContinuation = 0;
    region->topSpliceOverlap = 0.0;
    region->topCornerX = region->secondTopCornerX = CGraphRegion::kUnset;
    region->topLeft = newLeft;
    region->topRight = newRight;
    region->rowBlocks.clear();
    region->mappingCursor = -1;

    // Once the ladders stand on moved row ends, the two halves keep to them.
    BuildLadder(*region, m_endsMoved);
    BuildLadder(*upper, m_endsMoved);
    RemoveLooseVertices(true);
    UpdateAllWeights();
    if (newRegion)
        *newRegion = upper;
    return left ? newLeft : newRight;
}

bool CTrapuntoGraph::MergeRegions(CFillGraph* lowerGraph, CGraphRegion* a, CFillGraph* upperGraph, CGraphRegion* b)
{
    auto* graphA = dynamic_cast<CTrapuntoGraph*>(lowerGraph);
    auto* graphB = dynamic_cast<CTrapuntoGraph*>(upperGraph);
    if (!graphA || !graphB || !b->regionsBelow.empty())
        return false;
    auto removeOwned = [](CTrapuntoGraph& g, CGraphRegion* owner) {
        std::vector<CEdge*> owned;
        for (const auto& e : g.m_edges)
            if (e->ownerRegion == owner)
                owned.push_back(e.get());
        for (CEdge* e : owned)
            g.RemoveEdge(e, false);
    };
    removeOwned(*graphA, a);
    removeOwned(*graphB, b);
    auto mergeChain = [](std::vector<CGraphPoint>& lower, const std::vector<CGraphPoint>& upper, CVertex* corner) {
        if (upper.empty() || lower.empty())
            return;
        if (upper.front().y <= lower.back().y) {
            lower.back().objectKey = upper.front().objectKey;
            corner->objectKey = upper.front().objectKey;
        }
        const double highest = lower.back().y;
        for (const CGraphPoint& p : upper)
            if (p.y > highest)
                lower.push_back(p);
    };
    mergeChain(a->leftChain, b->leftChain, a->topLeft);
    mergeChain(a->rightChain, b->rightChain, a->topRight);

    graphB->RemoveVertex(b->bottomLeft, true, false);
    if (b->bottomRight != b->bottomLeft)
        graphB->RemoveVertex(b->bottomRight, true, false);
    a->topLeft = b->topLeft;
    a->topRight = b->topRight;
    a->topExtension = b->topExtension;
    // The corners, and the edges that reach them, now belong to the lower graph.
    for (CVertex* corner : {b->topLeft, b->topRight})
        graphA->TakeOverVertex(*graphB, corner);
    for (CGraphRegion* above : b->regionsAbove) {
        std::replace(above->regionsBelow.begin(), above->regionsBelow.end(), b, a);
        a->regionsAbove.push_back(above);
    }
    graphB->DeleteRegion(b);
    graphA->BuildLadder(*a, false);
    graphA->RemoveLooseVertices(true);
    graphB->RemoveLooseVertices(true);
    graphA->UpdateAllWeights();
    graphB->UpdateAllWeights();
    return true;
}

} // namespace corvantia
