#include "fillengine/regions/trapunto/TrapuntoGraph.h"

#include "fillengine/lines/DecorativeStitchLine.h"
#include "fillengine/lines/StitchLine.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace corvantia {

namespace {

constexpr double kSideStep = 2.0;
/// Boundary paths no longer than this are not sewn as travel.
constexpr double kShortestTravel = 3.0;
/// A row whose two ends coincide is given this length.
constexpr double kLeastRowLength = 0.001;
/// Where a connected graph is entered from this graph.
constexpr double kJumpSearch = 5.0;
/// End mode of a merged decorative row, whose pattern follows the outline into the regions below.
constexpr int kMergedRowMode = 32;
/// An underlay whose start lies farther than this many margins from the entry, where the part is too thin for
/// it, is led in from the entry by travel.
constexpr double kLeadInMargins = 3.0;
/// How far outside the shape the corner of a side path's step may lie.
constexpr double kCornerStray = 0.5;
/// A step's corner no farther outside than this lies on the outline.
constexpr double kOnOutline = 0.05;
/// A point this close to the outline of a connected graph's shape counts as lying in it.
constexpr double kJoinTolerance = 0.5;
constexpr int kLeft = -1;
constexpr int kRight = 1;

CFillLinePoint ToLinePoint(const SideRecord& s)
{
    return {s.graph, s.leftX, s.rightX, s.emitted, s.leftKey, s.rightKey, 0};
}

/// Whether the record only travels along a side: a border, or a span of rows that is not sewn.
bool TravelsBorder(const CEdge& edge, const StitchEdgeStruct& record)
{
    switch (edge.kind) {
    case CTrapuntoGraph::kLeftBorderEdge:
    case CTrapuntoGraph::kRightBorderEdge:
        return true;
    case CTrapuntoGraph::kLeftSpanEdge:
    case CTrapuntoGraph::kRightSpanEdge:
        return !record.sew;
    default:
        return false;
    }
}

/// Travels from the needle to a design point round the bends of the graph's own shape, and sews the point. Where the
/// straight way strays from the shape, as over a comb's gap to the point where two pieces are joined, it goes round
/// the bends however far, down the gap's one side and up the other.
void TravelRoundShape(CFillGraph& graph, const CPoint2D& to)
{
    double x = 0.0;
    double y = 0.0;
    if (!graph.output)
        return;
    std::optional<TravelWaysRound> anyWayRound;
    if (graph.output->GetLastStitch(x, y)) {
        const CPoint2D from(x, y);
        if (!graph.ChordKeepsInside(from, to))
            anyWayRound.emplace(graph);
        graph.TravelRoundBends(from, graph.BendsWithinShape(from, to), to);
    }
    graph.WriteWithinShape(to, 0, 0);
}

} // namespace

/// What the walk over a route carries from one record to the next.
struct CTrapuntoGraph::SequenceState {
    double lastLevel = 0.0;
    bool rowsSewn = false;
    bool eStitch = false;
    /// The walk begins on the level connector across its region's end, at the point nearest the entry.
    bool startNearEntry = false;
    /// The jump vertex through which a connected graph was sewn, while nothing of this graph has been sewn since:
    /// the needle stands in that graph.
    CVertex* awayAt = nullptr;
    /// The border travel left out since the last record that sewed anything, each piece too short to be worth
    /// sewing before the next row. Where the route ends with such pieces, they still take the needle to the
    /// route's end vertex.
    std::vector<CFillLinePoint> unsewnTravel;
};

void CTrapuntoGraph::Prepare(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    CFillGraph::Prepare(out, fillRequest, chain);
    if (m_stitchLine)
        m_stitchLine->gapThreshold = 0.0;
}

void CTrapuntoGraph::SewRow(
    CGraphRegion* region, double x1, double x2, double y, int keyA, int keyB, int rowFlag, int endMode)
{
    if (m_stitchLine)
        m_stitchLine->StitchRow(this, region, x1, x2, y, keyA, keyB, rowFlag, endMode, nullptr);
}

void CTrapuntoGraph::MakeRowEnds(
    CGraphRegion* region, double& startX, double& endX, double y, int leftKey, int rightKey)
{
    const bool leftToRight = endX >= startX;
    const double leftAngle = underlay && region ? region->BoundaryAngle(kLeft, y) : std::numbers::pi / 2;
    const double rightAngle = underlay && region ? region->BoundaryAngle(kRight, y) : std::numbers::pi / 2;
    AdjustRowEnds(startX, endX, y, leftKey, rightKey, leftAngle, rightAngle);
    const double inset = GetBorderInset();
    if (inset > 0.0 && region) {
        startX = region->InsetX(leftToRight ? kLeft : kRight, y, inset);
        endX = region->InsetX(leftToRight ? kRight : kLeft, y, inset);
    }
}

CPoint2D CTrapuntoGraph::TravelBoundary(CGraphRegion& region, int side, double from, double to, const CVertex* start,
    const CVertex* end, std::vector<CFillLinePoint>* unsewn)
{
    const double mappedBottom = region.BottomY() + region.bottomExtension;
    if (start && (start->flags & kMappedRungVertex))
        from = mappedBottom;
    if (end && (end->flags & kMappedRungVertex))
        to = mappedBottom;
    std::vector<SideRecord> samples;
    const double length = region.BuildSideSegment(
        side, &samples, m_stitchLine.get(), this, true, false, underlay ? &region : nullptr, from, to, kSideStep);
    if (samples.empty()) {
        const CPoint2D sideEnd(side == kLeft ? region.LeftPointAt(to).x : region.RightPointAt(to).x, to);
        // A side piece too low to sample still ends at its end vertex, between the ends of the row there. The
        // vertex of a mapped rung stands at its row, under the region's bottom and off the shape: the piece ends
        // on the side at the mapped bottom instead.
        if (unsewn && end && to != from) {
            const CPoint2D at = (end->flags & kMappedRungVertex) ? sideEnd : end->position;
            const SideRecord row
                = region.SideSample(side, m_stitchLine.get(), this, true, underlay ? &region : nullptr, at.y);
            unsewn->push_back(
                {at, row.leftX, row.rightX, MapPoint(at, end->objectKey, end->objectKey, kUnset, kUnset, nullptr),
                    end->objectKey, end->objectKey, 0});
        }
        return sideEnd;
    }
    std::vector<CFillLinePoint> run;
    run.reserve(samples.size());
    for (const SideRecord& s : samples)
        run.push_back(ToLinePoint(s));
    if (length > kShortestTravel || !NeedleReachesStraight(samples.back().emitted)) {
        EmitTravelThrough(run, TurnThroughSideSteps(run, &region, side));
    } else if (unsewn) {
        unsewn->insert(unsewn->end(), run.begin(), run.end());
    }
    return samples.back().graph;
}

std::vector<std::size_t> CTrapuntoGraph::TurnThroughSideSteps(
    std::vector<CFillLinePoint>& run, CGraphRegion* region, int side)
{
    std::vector<std::size_t> sidePoints;
    for (std::size_t i = 1; i < run.size(); ++i) {
        const CFillLinePoint a = run[i - 1];
        const CFillLinePoint b = run[i];
        if (ChordKeepsInside(a.design, b.design))
            continue;
        std::optional<CFillLinePoint> corner = LevelCorner(a, b);
        // A level corner a little outside, beside an inward corner of the outline such as a tooth's foot, would
        // carry the way over the outline there, and the travel stitches cut it further: where the side's own
        // corners between the two points take the way round inside, it goes through them instead.
        std::vector<SideRecord> sideCorners;
        if (region && (!corner || OutlineIndex().Outside(corner->design, kCornerStray) > kOnOutline)) {
            sideCorners = region->SideCornersBetween(side, m_stitchLine.get(), *this, a.graph.y, b.graph.y);
            if (corner && !SideCornersKeepInside(a, sideCorners, b))
                sideCorners.clear();
        }
        if (corner && sideCorners.empty()) {
            run.insert(run.begin() + static_cast<std::ptrdiff_t>(i++), *corner);
            continue;
        }
        // A side that runs nearly level, as along direction lines where the outline runs with the rows, rises
        // little between two samples that lie far apart along it: the way goes through its corners between them.
        for (const SideRecord& sideCorner : sideCorners) {
            sidePoints.push_back(i);
            run.insert(run.begin() + static_cast<std::ptrdiff_t>(i++), ToLinePoint(sideCorner));
        }
    }
    return sidePoints;
}

void CTrapuntoGraph::EmitTravelThrough(const std::vector<CFillLinePoint>& run, const std::vector<std::size_t>& through)
{
    const auto piece = [&run](std::size_t first, std::size_t end) {
        return std::vector<CFillLinePoint>(
            run.begin() + static_cast<std::ptrdiff_t>(first), run.begin() + static_cast<std::ptrdiff_t>(end));
    };
    if (!output)
        return;
    // A point is passed exactly where the way past it would leave the shape and the needle can be put on it. Not
    // one nearer to the point before it than the shortest stitch: the needle stays short of it, and a piece that
    // ended on the next point would cut it further than the run's own steps do. Nor one off the shape, as a side's
    // corner along direction lines can map into the gap beside it: the run's steps keep nearer.
    const double shortest = std::max(output->GetMinStLength(), CStitchFill::kFloorMinStitch);
    const auto onShape = [this](const CPoint2D& p) {
        const std::optional<CPoint2D> foot = NearestShapePoint(p);
        return foot && foot->Distance(p) <= kOnOutline;
    };
    std::size_t tooNear = run.size();
    const auto mustPass = [&](std::size_t at) {
        if (run[at].design.Distance(run[at - 1].design) < shortest) {
            tooNear = at;
            return false;
        }
        return at - 1 != tooNear && onShape(run[at].design)
            && !ChordKeepsInside(run[at - 1].design, run[at + 1].design, kOnOutline);
    };
    // Each piece ends on a point to pass; the next begins there, where the needle then stands.
    std::size_t begin = 0;
    for (const std::size_t at : through) {
        if (at == begin || at + 1 >= run.size() || !mustPass(at))
            continue;
        EmitTravelRun(piece(begin, at + 1), TravelLength);
        begin = at;
    }
    EmitTravelRun(piece(begin, run.size()), TravelLength);
}

std::optional<CFillLinePoint> CTrapuntoGraph::LevelCorner(const CFillLinePoint& a, const CFillLinePoint& b)
{
    const CRegionOutlineIndex& shape = OutlineIndex();
    // The step's corner lies at one point's height, level with the other: along the row from the first, then
    // along the side to the second; or along the side first, then along the row.
    for (const bool rowFirst : {true, false}) {
        const CFillLinePoint& level = rowFirst ? a : b;
        CFillLinePoint corner = level;
        corner.graph = {(rowFirst ? b : a).graph.x, level.graph.y};
        corner.design = MapPoint(corner.graph, level.leftKey, level.rightKey, level.leftX, level.rightX, nullptr);
        const bool inside = shape.Outside(corner.design, kCornerStray) < kCornerStray;
        if (inside && ChordKeepsInside(a.design, corner.design) && ChordKeepsInside(corner.design, b.design))
            return corner;
    }
    return std::nullopt;
}

bool CTrapuntoGraph::SideCornersKeepInside(
    const CFillLinePoint& a, const std::vector<SideRecord>& corners, const CFillLinePoint& b)
{
    if (corners.empty())
        return false;
    const CRegionOutlineIndex& shape = OutlineIndex();
    CPoint2D from = a.design;
    for (const SideRecord& corner : corners) {
        if (shape.Outside(corner.emitted, kCornerStray) > kOnOutline || !ChordKeepsInside(from, corner.emitted))
            return false;
        from = corner.emitted;
    }
    return ChordKeepsInside(from, b.design);
}

void CTrapuntoGraph::StitchSequence(StitchRoute& route)
{
    SequenceState state;
    state.eStitch = request && request->GetFillParams()->IsEStitch();
    SelectObject(0);
    bool firstRecord = true;
    for (StitchEdgeStruct& record : route) {
        CEdge* edge = record.edge;
        if (!edge)
            continue;
        CVertex* start = record.forward ? edge->first : edge->second;
        CVertex* end = edge->Other(start);
        SelectObject(start->objectKey);
        if (firstRecord) {
            firstRecord = false;
            const bool sewsEntryRow = !underlay || underlayType == CSGUnderlayParams::kFillUnderlay;
            if (entryRow.flag && sewsEntryRow && m_stitchLine
                && !m_stitchLine->CanPassGap(std::abs(entryRow.x2 - entryRow.x1))) {
                if (underlay) {
                    SelectObject(entryRow.leftKey);
                    LeadInFromEntry(MapPoint(
                        {entryRow.x1, entryRow.y}, entryRow.leftKey, entryRow.leftKey, kUnset, kUnset, nullptr));
                }
                SewRow(nullptr, entryRow.x1, entryRow.x2, entryRow.y, entryRow.leftKey, entryRow.rightKey, 1, 0);
            }
            state.lastLevel = start->position.y;
            // Entered from another piece through the point where the two are joined, the needle stands there;
            // the route begins at its start vertex.
            if (std::exchange(m_enteredAtJoin, false))
                TravelInStepsTo(start);
            const bool levelConnector = (edge->kind == kBottomConnector || edge->kind == kTopConnector)
                && start->position.y == end->position.y;
            if (SewsFromStartVertex() && underlayType == CSGUnderlayParams::kEdgeWalk && levelConnector) {
                // An edge walk that begins across a region's end travels the end's connector; the part of it
                // before the point nearest the entry carries no stitch, so the walk begins there.
                state.startNearEntry = true;
            } else if (SewsFromStartVertex()) {
                CVertex* first = start;
                if (start->flags & kMappedRungVertex) {
                    CGraphRegion* owner = edge->ownerRegion;
                    if (!owner)
                        continue;
                    const double toLeft = owner->bottomLeft->position.Distance(start->position);
                    const double toRight = owner->bottomRight->position.Distance(start->position);
                    first = toLeft < toRight ? owner->bottomLeft : owner->bottomRight;
                    state.lastLevel = first->position.y;
                }
                if (underlay)
                    LeadInFromEntry(GetVertexPosition(first));
                // The route's travel sets out from its start vertex: a needle left closer to it than the shortest
                // stitch, as beside the point where two pieces touch, moves onto it rather than staying beside it.
                EmitPoint(first->position, first->objectKey, first->objectKey, kUnset, kUnset, nullptr, 0,
                    CStitchFill::kMoveLastToShort, 0.0);
            }
        }
        if (edge->kind != kJumpEdge)
            state.awayAt = nullptr;
        if (!TravelsBorder(*edge, record))
            state.unsewnTravel.clear();
        switch (edge->kind) {
        case kLastRowEdge:
        case kFirstRowEdge:
        case kMergedRowEdge:
            StitchSingleRow(state, record, start, end);
            break;
        case kLeftSpanEdge:
        case kRightSpanEdge:
        case kCrossSpanEdge:
            if (record.sew)
                StitchRowSpan(state, record, start, end);
            else if (edge->kind != kCrossSpanEdge)
                TravelBorder(state, record, start, end);
            break;
        case kLeftBorderEdge:
        case kRightBorderEdge:
            TravelBorder(state, record, start, end);
            break;
        case kBottomConnector:
        case kTopConnector:
        case kCornerLinkEdge:
            StitchConnector(state, record, start, end);
            state.lastLevel = end->position.y;
            break;
        case kJumpEdge:
            if (CVertex* jump = FollowJump(start, end))
                state.awayAt = jump;
            break;
        case kBridgeEdge:
            if (!underlay || underlayType == CSGUnderlayParams::kEdgeWalk)
                TravelBridge(end);
            break;
        default:
            break;
        }
    }
    // A route that ends by coming back over a jump ends at the jump's vertex, not where the connected graph
    // left the needle.
    if (state.awayAt)
        EmitPoint(state.awayAt->position, state.awayAt->objectKey, state.awayAt->objectKey, kUnset, kUnset, nullptr, 0,
            0, 0.0);
    if (!underlay)
        FinishUnsewnTravel(state.unsewnTravel);
    if (exitRow.flag && !underlay)
        SewRow(nullptr, exitRow.x1, exitRow.x2, exitRow.y, exitRow.leftKey, exitRow.rightKey, 1, 0);
}

void CTrapuntoGraph::KeepUnsewnRowEnd(SequenceState& state)
{
    // A decorative row may stop short of its end on the outline, at its last turn; should the route end here,
    // the rest of that way takes the needle on towards the exit.
    if (CDecorativeStitchLine* line = DecorativeLine())
        state.unsewnTravel = std::move(line->unsewnRowEnd);
}

void CTrapuntoGraph::FinishUnsewnTravel(std::vector<CFillLinePoint>& run)
{
    // The route ends at the vertex chosen for the exit. Side travel too short to sew before a row still takes the
    // needle there when nothing follows it, unless the needle already stands nearer the exit.
    double x = 0.0;
    double y = 0.0;
    if (run.empty() || !output || !output->GetLastStitch(x, y)
        || !(run.back().design.Distance(exitPoint) < CPoint2D(x, y).Distance(exitPoint)))
        return;
    if (run.size() == 1) {
        EmitGraphPoint(run.front());
        return;
    }
    TurnThroughSideSteps(run);
    EmitTravelRun(run, TravelLength);
}

void CTrapuntoGraph::StitchSingleRow(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end)
{
    CEdge* edge = record.edge;
    StitchEdgeKey key = 0;
    if (!IsStitchEdge(edge, key))
        record.sew = 0;
    CGraphRegion* owner = edge->ownerRegion;
    if (!owner)
        return;
    const double y = edge->first->position.y;
    double startX = start->position.x;
    double endX = end->position.x;
    // Ladders laid on moved row ends already carry the stitch line's ends.
    if (!m_endsMoved)
        MakeRowEnds(owner, startX, endX, y, start->objectKey, end->objectKey);
    if (startX == endX)
        endX += record.forward ? kLeastRowLength : -kLeastRowLength;

    const int side = record.forward ? kLeft : kRight;
    CGraphRegion* travelled = owner;
    if (edge->kind == kMergedRowEdge && !record.forward && !owner->connectedRegions.empty())
        travelled = owner->connectedRegions.back();
    CPoint2D p;
    if (m_stitchLine)
        m_stitchLine->GetRowEnd(p, this, travelled, side, start->position.y);
    else
        p = start->position;
    TravelBoundary(*travelled, side, state.lastLevel, p.y, nullptr, nullptr);
    SewRow(owner, startX, endX, y, start->objectKey, end->objectKey, record.sew,
        edge->kind == kMergedRowEdge ? kMergedRowMode : 0);
    KeepUnsewnRowEnd(state);
    state.lastLevel = m_stitchLine ? m_stitchLine->lastPoint.y : y;
    if (record.sew)
        state.rowsSewn = true;
}

double CTrapuntoGraph::LevelXNearestEntry(double startX, double endX, double y, int key)
{
    CPoint2D entry;
    if (!request)
        return startX;
    request->GetEntryPoint(entry.x, entry.y);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(endX - startX) / kSideStep)));
    double best = startX;
    double nearest = kUnset;
    for (int k = 0; k <= pieces; ++k) {
        const double x = startX + (endX - startX) * (static_cast<double>(k) / pieces);
        const double d = MapPoint({x, y}, key, key, kUnset, kUnset, nullptr).Distance(entry);
        if (d < nearest) {
            nearest = d;
            best = x;
        }
    }
    return best;
}

void CTrapuntoGraph::StitchRowSpan(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end)
{
    CEdge* edge = record.edge;
    CGraphRegion* owner = edge->ownerRegion;
    if (!owner || !m_stitchLine)
        return;
    // The span's rung vertices lie on the row grid; the tolerant range keeps both of their rows.
    int first = 0;
    int last = -1;
    owner->GetRowRange(*this, start, end, record.forward != 0, first, last, false, true, false);
    const int step = record.forward ? 1 : -1;
    if ((last - first) * step < 0)
        return;
    m_stitchLine->BeginRows(first, last, Density / 2.0, 0);
    int side = edge->kind == kLeftSpanEdge || (edge->kind == kCrossSpanEdge && record.forward) ? kLeft : kRight;
    for (int row = first;; row += step) {
        const double y = owner->RowPosition(row);
        if (state.eStitch)
            side = kLeft;
        int leftKey = kNoObjectKey;
        int rightKey = kNoObjectKey;
        const CPoint2D left = owner->LeftPointAt(y, &leftKey);
        const CPoint2D right = owner->RightPointAt(y, &rightKey);
        SelectObject(leftKey);
        double startX = side == kLeft ? left.x : right.x;
        double endX = side == kLeft ? right.x : left.x;
        MakeRowEnds(owner, startX, endX, y, leftKey, rightKey);
        CPoint2D p;
        m_stitchLine->GetRowEnd(p, this, owner, side, y);
        if (!underlay)
            TravelBoundary(*owner, side, state.lastLevel, p.y, nullptr, nullptr);
        SewRow(owner, startX, endX, y, leftKey, rightKey, state.eStitch ? 0 : 1, 0);
        if (state.eStitch)
            SewRow(owner, endX, startX, y, leftKey, rightKey, 1, 0);
        state.lastLevel = m_stitchLine->lastPoint.y;
        side = -side;
        if (row == last)
            break;
    }
    KeepUnsewnRowEnd(state);
    m_stitchLine->EndRows();
    state.rowsSewn = true;
}

void CTrapuntoGraph::TravelBorder(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end)
{
    CGraphRegion* owner = record.edge->ownerRegion;
    if (!owner)
        return;
    const int kind = record.edge->kind;
    const int side = kind == kLeftBorderEdge || kind == kLeftSpanEdge ? kLeft : kRight;
    const double from = state.rowsSewn ? state.lastLevel : start->position.y;
    if (m_stitchLine) {
        CStitchLine& line = *m_stitchLine;
        const double offsets[2] = {line.XPullOffset, line.YPullOffset};
        const double percentages[2] = {line.XPullComp, line.YPullComp};
        line.XPullOffset -= BorderOffset;
        line.YPullOffset -= BorderOffset;
        line.XPullComp *= BorderScale / 100.0;
        line.YPullComp *= BorderScale / 100.0;
        TravelBoundary(*owner, side, from, end->position.y, start, end, &state.unsewnTravel);
        line.XPullOffset = offsets[0];
        line.YPullOffset = offsets[1];
        line.XPullComp = percentages[0];
        line.YPullComp = percentages[1];
    } else {
        TravelBoundary(*owner, side, from, end->position.y, start, end, &state.unsewnTravel);
    }
    ReachBorderEndFromMappedRung(state, start, end);
    // The needle now stands at the border's far end.
    state.lastLevel = end->position.y;
    state.rowsSewn = false;
}

void CTrapuntoGraph::ReachBorderEndFromMappedRung(SequenceState& state, const CVertex* start, CVertex* end)
{
    // A border that sets out from a mapped rung is travelled from its region's bottom, where a row sewn in that
    // region alone leaves the needle. A row merged over several regions leaves it wherever its pattern ended,
    // which can lie beyond a gap of the shape from this region, as on the next tooth of a comb: the needle then
    // goes round the shape to the border's end, and the way it had still to go to the row's end is dropped.
    if (!(start->flags & kMappedRungVertex))
        return;
    const CPoint2D target = GetVertexPosition(end);
    if (NeedleReachesStraight(target))
        return;
    state.unsewnTravel.clear();
    TravelRoundShape(*this, target);
}

void CTrapuntoGraph::StitchConnector(SequenceState& state, StitchEdgeStruct& record, CVertex* start, CVertex* end)
{
    if (state.startNearEntry) {
        state.startNearEntry = false;
        const double y = start->position.y;
        const double x = LevelXNearestEntry(start->position.x, end->position.x, y, start->objectKey);
        LeadInFromEntry(MapPoint({x, y}, start->objectKey, start->objectKey, kUnset, kUnset, nullptr));
        EmitPoint({x, y}, start->objectKey, start->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
        SewRow(nullptr, x, end->position.x, y, start->objectKey, end->objectKey, 1, 0);
        return;
    }
    const CPoint2D target = GetVertexPosition(end);
    double d = 0.0;
    double x = 0.0;
    double y = 0.0;
    if (output && output->GetLastStitch(x, y))
        d = CPoint2D(x, y).Distance(target);
    const double span = GetVertexPosition(start).Distance(target);
    if (span > TravelLength && start->position.y == end->position.y) {
        SewRow(nullptr, start->position.x, end->position.x, start->position.y, start->objectKey, end->objectKey, 1, 0);
    } else if (span > TravelLength) {
        // A long connector between two heights (into a dip, say) is travelled straight to its end; a row at
        // the start's height would miss the end and could run along the outline. Where short travel before it
        // was skipped, the needle stands short of the start; when the straight way from there would cut across
        // a corner of the shape, it goes to the start first.
        if (!NeedleReachesStraight(target))
            EmitPoint(start->position, start->objectKey, start->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
        // The leg down from a tooth into a dip below its foot would cross the gap beside the tooth where the
        // region's side bends in between them: it goes round the bend, inside.
        TravelRoundBendsTowards(target);
        EmitPoint(end->position, end->objectKey, end->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    } else if (TravelLength < d) {
        // The needle stands far from the connector, where short travel before it was skipped; where the straight
        // way from there would cross a gap of the shape, it goes to the connector's start first.
        if (!NeedleReachesStraight(target))
            EmitPoint(start->position, start->objectKey, start->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
        EmitPoint(end->position, end->objectKey, end->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    } else if (record.edge->kind != kCornerLinkEdge && (end->flags & kDipVertex)) {
        EmitPoint(end->position, end->objectKey, end->objectKey, kUnset, kUnset, nullptr, 0, 1, 0.0);
    } else if (!NeedleReachesStraight(target)) {
        // The needle stands where a skipped short travel began; going straight on would cross a gap or a
        // hole of the shape, so it follows the connector instead.
        if (x != GetVertexPosition(start).x || y != GetVertexPosition(start).y)
            EmitPoint(start->position, start->objectKey, start->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
        EmitPoint(end->position, end->objectKey, end->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    }
}

void CTrapuntoGraph::TravelRoundBendsTowards(const CPoint2D& target)
{
    double x = 0.0;
    double y = 0.0;
    if (!output || !output->GetLastStitch(x, y))
        return;
    const CPoint2D from(x, y);
    if (ChordKeepsInside(from, target))
        return;
    if (const std::vector<CPoint2D> bends = BendsWithinShape(from, target); !bends.empty())
        TravelRoundBends(from, bends, target);
}

void CTrapuntoGraph::LeadInFromEntry(const CPoint2D& to)
{
    const double margin = LeadInMargin();
    double x = 0.0;
    double y = 0.0;
    if (margin <= 0.0 || !request || !output || output->GetLastStitch(x, y))
        return;
    CPoint2D entry;
    request->GetEntryPoint(entry.x, entry.y);
    if (entry.Distance(to) <= kLeadInMargins * margin)
        return;
    // Where the straight way would leave the shape, the lead-in goes round the shape's bends as travel does.
    std::vector<CPoint2D> legs = BendsWithinShape(entry, to);
    legs.insert(legs.begin(), entry);
    legs.push_back(to);
    const double step = TravelLength > 0.0 ? TravelLength : margin;
    for (std::size_t leg = 0; leg + 1 < legs.size(); ++leg) {
        const CPoint2D& a = legs[leg];
        const CPoint2D& b = legs[leg + 1];
        const int pieces = std::max(1, static_cast<int>(std::ceil(a.Distance(b) / step)));
        for (int k = 0; k < pieces; ++k) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(k) / pieces);
            output->WriteStitch(p.x, p.y, 0, CStitchFill::kDropShort);
        }
    }
}

bool CTrapuntoGraph::NeedleReachesStraight(const CPoint2D& target)
{
    double x = 0.0;
    double y = 0.0;
    return !output || !output->GetLastStitch(x, y) || ChordKeepsInside(CPoint2D(x, y), target);
}

void CTrapuntoGraph::TravelBridge(CVertex* end)
{
    // Two parts of one outline that touch at a point are bridged from a vertex of one to a vertex of the other.
    // The needle goes over through the point where they touch rather than straight across the fabric beside it,
    // from wherever the last row or walk left it; the travel to the bridge's end is laid as a whole, round the
    // bends.
    double x = 0.0;
    double y = 0.0;
    if (!output || !output->GetLastStitch(x, y))
        return;
    const CPoint2D from(x, y);
    const CPoint2D to = GetVertexPosition(end);
    const std::vector<CPoint2D> bends = BendsWithinShape(from, to);
    if (bends.empty())
        return;
    TravelRoundBends(from, bends, to);
    EmitPoint(end->position, end->objectKey, end->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
}

CVertex* CTrapuntoGraph::FollowJump(CVertex* start, CVertex* end)
{
    CVertex* jump = (end->flags & kJumpVertex) ? end : start;
    CFillGraph* target = jump->connectedGraph;
    if (!target || target->sequenced != 2)
        return nullptr;
    const auto link = std::find_if(connectedGraphs.begin(), connectedGraphs.end(),
        [target](const ConnectedGraphStruct& c) { return c.graph == target; });
    if (link == connectedGraphs.end())
        return nullptr;
    // The needle goes into the connected graph's piece and comes back through a point that lies in both pieces,
    // each way round its own piece's bends. Where the two touch along a cut that runs beside the rows, the jump
    // vertex can lie far along the cut, beside the other piece: straight from there, the needle would cross the
    // outline by the corner where the other piece begins.
    const std::optional<CPoint2D> join = JoinPoint(*link);
    target->sequenced = 1;
    target->entryPoint = target->exitPoint = join ? *join : GetVertexPosition(jump);
    auto* piece = dynamic_cast<CTrapuntoGraph*>(target);
    const bool inSteps = join && piece && TravelsToJoinedPieceInSteps() && piece->TravelsToJoinedPieceInSteps();
    if (join)
        TravelRoundShape(*this, *join);
    if (inSteps)
        piece->m_enteredAtJoin = true;
    // Each side's first point after the other's stitches is reached from the other's piece: a straight way over
    // the two pieces, as along the splice between them, is sewn in steps rather than as one long stitch.
    CFillGraph* const pieceBefore = std::exchange(target->previousPiece, this);
    target->Stitch(output, request, effects);
    target->previousPiece = pieceBefore;
    if (inSteps)
        piece->m_enteredAtJoin = false;
    if (join)
        TravelRoundShape(*target, *join);
    lastPoint = {kUnset, kUnset};
    previousPiece = target;
    if (!inSteps)
        return jump;
    // Back in this piece, the route goes on from the jump vertex.
    TravelInStepsTo(jump);
    return nullptr;
}

void CTrapuntoGraph::TravelInStepsTo(CVertex* vertex)
{
    int key = vertex->objectKey;
    TravelRoundShape(*this, MapPoint(vertex->position, key, key, kUnset, kUnset, &key));
    lastPoint = vertex->position;
    lastObjectKey = key;
}

std::optional<CPoint2D> CTrapuntoGraph::JoinPoint(const ConnectedGraphStruct& connection)
{
    // The point of this piece nearest to where the link reaches the other graph, when the other piece holds it
    // too: on the cut between the two pieces.
    const CPoint2D there = connection.graph->GraphPointToDesign(connection.there, nullptr);
    const std::optional<CPoint2D> here = NearestShapePoint(there);
    if (!here)
        return std::nullopt;
    const std::optional<CPoint2D> inOther = connection.graph->NearestShapePoint(*here);
    if (!inOther || inOther->Distance(*here) > kJoinTolerance)
        return std::nullopt;
    return here;
}

void CTrapuntoGraph::Stitch(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    StitchAttachedUnderlays(out, fillRequest, chain);
    if (!underlay && out)
        out->NoteTopLayerStart();
    const bool bordersAfterwards = underlay && BorderMode != kBordersOff;
    if (bordersAfterwards)
        BorderMode = kBordersOff;
    sequenced = 1;
    DropOutlineIndex();
    for (const ConnectedGraphStruct& c : connectedGraphs) {
        if (!c.graph || c.graph->sequenced || c.graph->selected)
            continue;
        // Makes sure this graph has a vertex where the connected graph is entered.
        VertexQuery query;
        query.point = GraphPointToDesign(c.here, nullptr);
        query.tolerance = kJumpSearch;
        query.select = 1;
        FindVertexNear(query);
    }
    CGraphSequencer sequencer;
    sequencer.Sequence(this, &entryPoint, &exitPoint);
    sequencer.EmitSequence();
    if (!bordersAfterwards)
        return;

    // The borders alone, as a closed tour from where the rows ended.
    RemovePairingEdges();
    if (sequencer.endVertex) {
        CGraphSequencer tour;
        tour.computeEnds = 0;
        tour.startVertex = tour.endVertex = sequencer.endVertex;
        BorderMode = kBordersOnly;
        tour.Sequence(this, nullptr, nullptr);
        tour.EmitSequence();
    }
    BorderMode = kBordersTraced;
}

} // namespace corvantia
