#include "fillengine/regions/trapunto/TrapuntoUnderlayGraph.h"

#include "fillengine/lines/PartitionLine.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kEndSearch = 5.0;
/// Region ends without neighbours are held in by this many main-fill row spacings.
constexpr double kFreeEndRows = 1.5;
/// The share of the branch inset by which the ends at a split or a merge move.
constexpr double kBranchShare = 0.3;
/// Points of an interpolated row closer than this are mapped with one object.
constexpr double kLeastSpan = 0.01;
/// A branch at a split or a merge whose held-in end is narrower than this leaves no room for a walk.
constexpr double kLeastBranchWidth = 0.01;
/// Added to the weight of a row that runs along the outline at a split or a merge, so that an edge walk travels
/// along it only where it has no other way: ten ordinary rows cost less.
constexpr double kRowOnOutlineWeight = 1000000.0;
/// The step by which a free end is held in until the walk has room.
constexpr double kRoomStep = 1.0;
/// The rise over which the direction of a side is taken.
constexpr double kSideProbe = 1.0;
/// A side whose rise is less than this share of its length runs nearly along the rows (below 10 degrees).
constexpr double kAlongRows = 0.17;

} // namespace

CTrapuntoUnderlayGraph::CTrapuntoUnderlayGraph(int selector, CSGFillInformation* fillRequest)
{
    underlay = 1;
    const CSGUnderlayParams* params = fillRequest ? fillRequest->GetUnderlay(selector) : nullptr;
    if (!params)
        return;
    underlayType = params->GetUnderlayType();
    UnderlayWidthType = params->GetWidthType();
    UnderlayWidthPct = params->GetWidthPct();
    UnderlayStLength = params->GetStLength();
    UnderlayDensity = params->GetDensity();
    UnderlayAngle = params->GetAngle() * std::numbers::pi / 180.0;
    UnderlayTravel = params->GetStLength();
    BorderInset = params->GetBorderMargin();
    m_fillDensity = fillRequest->GetFillParams()->GetDensity();
    if (UnderlayWidthType == CSGUnderlayParams::kByMargin || IsFill()) {
        regionEndInset = params->GetBorderMargin();
    } else {
        regionEndInset = kFreeEndRows * m_fillDensity;
        BorderInset = 0.0;
    }
    if (IsFill()) {
        TravelLength = UnderlayStLength;
        Density = UnderlayDensity;
    }
}

bool CTrapuntoUnderlayGraph::IsFill() const
{
    return underlayType == CSGUnderlayParams::kFillUnderlay;
}

void CTrapuntoUnderlayGraph::Build(CScanOutlines& outlines, CSGFillInformation* fillRequest, double density)
{
    if (underlayType == CSGUnderlayParams::kEdgeWalk)
        TravelLength = UnderlayStLength;
    if (IsFill()) {
        Density = UnderlayDensity;
        if (BorderMode != kBordersOff)
            TravelLength = UnderlayTravel;
    }
    decorative = 0;
    EStitchMode = 0;
    BorderMode = kBordersOff;
    rowBlockSwitch = 1;
    CTrapuntoGraph::Build(outlines, fillRequest, density);
    ShortStitch = 0;
    if (CStitchLine* line = StitchLine()) {
        line->XPullOffset = line->YPullOffset = 0.0;
        line->XPullComp = line->YPullComp = 100.0;
    }
}

void CTrapuntoUnderlayGraph::Prepare(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    CFillGraph::Prepare(out, fillRequest, chain);
    ShortStitch = 0;
    CStitchLine* line = StitchLine();
    if (!line)
        return;
    line->gapThreshold = 0.0;
    auto* rows = dynamic_cast<CPartitionLine*>(line);
    // Every row of the ladder, the connectors sewn as rows included, ends exactly at its end vertex.
    if (rows)
        rows->trapuntoOrDecorative = 1;
    if (underlayType == CSGUnderlayParams::kEdgeWalk) {
        TravelLength = UnderlayStLength;
        if (rows) {
            rows->StLength = UnderlayStLength;
            rows->TravelLength = TravelLength;
        }
    }
    if (IsFill()) {
        line->XPullOffset = line->YPullOffset = 0.0;
        line->XPullComp = line->YPullComp = 100.0;
        Density = UnderlayDensity;
        if (BorderMode != kBordersOff)
            TravelLength = UnderlayTravel;
        line->zigZag = 0;
        if (rows) {
            rows->satin = 0;
            rows->Density = Density;
            rows->trapuntoOrDecorative = 1;
            rows->StLength = UnderlayStLength;
            rows->TravelLength = TravelLength;
        }
    }
    if (UnderlayWidthType == CSGUnderlayParams::kByPercent && !IsFill()) {
        line->XPullComp *= UnderlayWidthPct / 100.0;
        line->YPullComp *= UnderlayWidthPct / 100.0;
    } else {
        if (IsFill())
            line->XPullComp = line->YPullComp = 100.0;
        line->XPullOffset -= BorderInset;
        line->YPullOffset -= BorderInset;
    }
    line->gapThreshold = 0.0;
}

bool CTrapuntoUnderlayGraph::IsStitchEdge(CEdge* edge, StitchEdgeKey& key)
{
    if (edge->kind == kJumpEdge) {
        key = reinterpret_cast<StitchEdgeKey>(edge);
        return true;
    }
    if (underlayType == CSGUnderlayParams::kEdgeWalk) {
        if (edge->kind != kLeftBorderEdge && edge->kind != kRightBorderEdge && !m_walkedEnds.contains(edge))
            return false;
        key = reinterpret_cast<StitchEdgeKey>(edge);
        return true;
    }
    return CTrapuntoGraph::IsStitchEdge(edge, key);
}

void CTrapuntoUnderlayGraph::FindEndVertices(
    CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint)
{
    if (entryPoint && exitPoint) {
        CFillGraph::FindEndVertices(entry, exit, entryPoint, exitPoint);
        return;
    }
    // The underlay ends where it starts.
    VertexQuery query;
    if (request)
        request->GetEntryPoint(query.point.x, query.point.y);
    query.tolerance = kEndSearch;
    query.select = 1;
    query.mode = VertexQuery::kEntry;
    if (CVertex* v = FindVertexNear(query))
        entry = exit = v;
}

void CTrapuntoUnderlayGraph::StitchSequence(StitchRoute& route)
{
    // Only the borders are stitch edges; the route crosses a region's end only where its travel needs to. Where it
    // found a shorter way, as where rows run across a straight side of the shape or below a round hole, that part
    // of the outline would be left unwalked: the walk is then routed again with every region end to be sewn.
    const bool reroute = underlayType == CSGUnderlayParams::kEdgeWalk && m_walkedEnds.empty() && !route.empty()
        && route.front().edge && route.back().edge && LeavesRegionEndOut(route);
    if (!reroute) {
        CTrapuntoGraph::StitchSequence(route);
        return;
    }
    for (const auto& e : m_edges)
        if (IsWalkedRegionEnd(*e))
            m_walkedEnds.insert(e.get());
    // The walks round holes are joined to the rest by travel across the regions, along rows; not along a row
    // that would lay the travel on a hole's edge.
    for (const auto& e : m_edges)
        if (RunsAlongBranching(*e))
            e->weight += kRowOnOutlineWeight;
    const StitchEdgeStruct& first = route.front();
    const StitchEdgeStruct& last = route.back();
    CGraphSequencer walk;
    walk.computeEnds = 0;
    walk.startVertex = first.forward ? first.edge->first : first.edge->second;
    walk.endVertex = last.forward ? last.edge->second : last.edge->first;
    RemovePairingEdges();
    walk.Sequence(this, nullptr, nullptr);
    walk.EmitSequence();
}

bool CTrapuntoUnderlayGraph::LeavesRegionEndOut(const StitchRoute& route)
{
    std::unordered_set<const CEdge*> travelled;
    for (const StitchEdgeStruct& record : route)
        travelled.insert(record.edge);
    return std::any_of(m_edges.begin(), m_edges.end(),
        [&](const auto& e) { return !travelled.contains(e.get()) && IsWalkedRegionEnd(*e); });
}

bool CTrapuntoUnderlayGraph::IsWalkedRegionEnd(CEdge& edge)
{
    // The connectors across region ends follow the outline there: a free end, or the end of a region between two
    // neighbours at a split or a merge, with its dip or bump.
    const bool regionEnd = edge.kind == kBottomConnector || edge.kind == kTopConnector;
    return regionEnd && GetVertexPosition(edge.first).Distance(GetVertexPosition(edge.second)) > UnderlayStLength;
}

bool CTrapuntoUnderlayGraph::RunsAlongBranching(const CEdge& edge) const
{
    // Where a region splits into two below it, its end between them borders on the outline: a hole, or a notch.
    // Its first row, laid within the dip's depth of that end, runs along the outline there; so does the last row
    // of a region where two merge above it.
    const CGraphRegion* region = edge.ownerRegion;
    if (!region || (edge.kind != kFirstRowEdge && edge.kind != kLastRowEdge))
        return false;
    const double y = edge.first->position.y;
    const bool besideSplit = region->regionsBelow.size() > 1 && y - region->BottomY() < regionEndInset;
    const bool besideMerge = region->regionsAbove.size() > 1 && region->TopY() - y < regionEndInset;
    return besideSplit || besideMerge;
}

bool CTrapuntoUnderlayGraph::TravelsRoundShapeBends() const
{
    // Where the outline narrows below two margins, the held-in outline parts: the way from one part to the next
    // goes through the narrow part, round its corners. Along direction lines a straight line in graph space maps
    // onto a curve that can cut across a notch of the outline, however deep: the edge walk's travel goes round it.
    return (IsFill() && heldIn) || (underlayType == CSGUnderlayParams::kEdgeWalk && curve);
}

bool CTrapuntoUnderlayGraph::RegionsHeldIn() const
{
    return IsFill() && heldIn;
}

CVertex* CTrapuntoUnderlayGraph::SplitRegionAt(
    CGraphRegion* region, double y, int side, int computeEnds, int exact, CGraphRegion** newRegion)
{
    // A split within half a row spacing of a region's end takes the end's corner. The spacing of a fill underlay
    // is wide, and where the held-in outline rounds off, that corner can lie far along the side from the point
    // asked for, such as the entry: the split is then made where it was asked.
    if (!exact && IsFill() && heldIn && region) {
        const bool left = side == -1;
        const CPoint2D at = left ? region->LeftPointAt(y) : region->RightPointAt(y);
        const bool nearerTop = std::abs(region->TopY() - y) < std::abs(y - region->BottomY());
        const CVertex* corner = nearerTop ? (left ? region->topLeft : region->topRight)
                                          : (left ? region->bottomLeft : region->bottomRight);
        if (corner && corner->position.Distance(at) > Density / 2.0)
            exact = 1;
    }
    return CTrapuntoGraph::SplitRegionAt(region, y, side, computeEnds, exact, newRegion);
}

CPoint2D CTrapuntoUnderlayGraph::TransformPoint(double x, double y)
{
    if (IsFill()) {
        const CPoint2D p = CPoint2D(x, y).Rotate(-UnderlayAngle);
        return CTrapuntoGraph::TransformPoint(p.x, p.y);
    }
    return CTrapuntoGraph::TransformPoint(x, y);
}

CPoint2D CTrapuntoUnderlayGraph::MapPoint(
    const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut)
{
    if (!IsFill() || keyA == keyB || !curve)
        return CTrapuntoGraph::MapPoint(point, keyA, keyB, low, high, keyOut);
    int owner = keyA;
    if (curve->LocatePiece(point.Rotate(-UnderlayAngle), effects, keyA, keyB, owner)) {
        SelectObject(owner);
        if (keyOut)
            *keyOut = owner;
        return TransformPoint(point.x, point.y);
    }
    // Between two pieces that claim no point, the row is blended from its two mapped ends.
    const CPoint2D a = CTrapuntoGraph::MapPoint({low, point.y}, keyA, keyA, kUnset, kUnset, nullptr);
    const CPoint2D b = CTrapuntoGraph::MapPoint({high, point.y}, keyB, keyB, kUnset, kUnset, nullptr);
    const double t = std::abs(high - low) < kLeastSpan ? 0.5 : (point.x - low) / (high - low);
    if (keyOut)
        *keyOut = keyA;
    return a + (b - a) * t;
}

void CTrapuntoUnderlayGraph::AdjustRegionEnds()
{
    // The held-in outline is the margin already: trimming its narrow ends again would leave parts up to four
    // margins wide without underlay.
    if (IsFill() && heldIn)
        return;
    TrimNarrowEnds();
    CStitchLine* line = StitchLine();
    if (line && line->IsPullCompensated() && underlayType == CSGUnderlayParams::kEdgeWalk) {
        InsetBranchings();
        HoldFreeEndsWhereTheWalkHasRoom();
        KeepEndsInside();
    }
    if (IsFill())
        HoldInFreeEnds();
}

bool CTrapuntoUnderlayGraph::SewsFromStartVertex() const
{
    // The route then begins where the entry search found its vertex, even when its first edge jumps to another
    // part of the shape or crosses to another row.
    if (IsFill())
        return heldIn;
    double x = 0.0;
    double y = 0.0;
    return underlayType == CSGUnderlayParams::kEdgeWalk && output && !output->GetLastStitch(x, y);
}

double CTrapuntoUnderlayGraph::LeadInMargin() const
{
    // A fill underlay on the held-in outline keeps its margin there, not through the border inset.
    return IsFill() && heldIn ? BorderInset : GetBorderInset();
}

bool CTrapuntoUnderlayGraph::TravelsToJoinedPieceInSteps() const
{
    // An edge walk is travel throughout, no step of it longer than its stitch; a fill underlay travels in steps
    // of its stitch too.
    return underlayType == CSGUnderlayParams::kEdgeWalk || IsFill();
}

void CTrapuntoUnderlayGraph::HoldInFreeEnds()
{
    // The row ends keep the margin from the sides; the first and the last rows keep it from the outline above
    // and below, as they do when the underlay is turned to an angle of its own.
    const int margin = static_cast<int>(BorderInset);
    if (margin <= 0)
        return;
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        if (r.regionsAbove.empty())
            r.topExtension = std::min(r.topExtension, -margin);
        if (r.regionsBelow.empty())
            r.bottomExtension = std::max(r.bottomExtension, margin);
    }
}

CTrapuntoUnderlayGraph::WalkEnds CTrapuntoUnderlayGraph::WalkEndsAt(CGraphRegion& region, double y)
{
    // Where a row has no room for both of the walk's ends, each held in from its own side, the ends fall back to
    // the row's middle. Where that side runs nearly along the rows, the middle lies near the side, far short of
    // the margin, while a little farther in, the end held in from it lies far along the row.
    WalkEnds ends;
    const double middle = (region.LeftPointAt(y).x + region.RightPointAt(y).x) / 2.0;
    ends.left = region.InsetX(-1, y, BorderInset);
    ends.right = region.InsetX(1, y, BorderInset);
    auto crowded = [&](int side, double x) {
        if (x != middle)
            return false;
        const double step = y - kSideProbe >= region.BottomY() ? -kSideProbe : kSideProbe;
        const CPoint2D a = side == -1 ? region.LeftPointAt(y) : region.RightPointAt(y);
        const CPoint2D b = side == -1 ? region.LeftPointAt(y + step) : region.RightPointAt(y + step);
        return std::abs(b.y - a.y) < kAlongRows * a.Distance(b);
    };
    ends.leftCrowded = crowded(-1, ends.left);
    ends.rightCrowded = crowded(1, ends.right);
    return ends;
}

double CTrapuntoUnderlayGraph::RoomyLevel(CGraphRegion& region, double from, double to)
{
    // The walk comes down the crowded rows near the side and, at the first row with room, turns back along the
    // row to the end held in there, going over its own thread. That level is where the end is held in to, when
    // the walk would turn back by more than its margin.
    const double step = from < to ? kRoomStep : -kRoomStep;
    double leftmost = kUnset;
    double rightmost = -kUnset;
    for (double y = from; step > 0.0 ? y < to : y > to; y += step) {
        const WalkEnds ends = WalkEndsAt(region, y);
        if (!ends.leftCrowded && !ends.rightCrowded && ends.right - ends.left >= BorderInset) {
            const bool turnsBack = ends.left - leftmost > BorderInset || rightmost - ends.right > BorderInset;
            return turnsBack ? y : from;
        }
        if (ends.leftCrowded)
            leftmost = std::min(leftmost, ends.left);
        if (ends.rightCrowded)
            rightmost = std::max(rightmost, ends.right);
    }
    return from;
}

void CTrapuntoUnderlayGraph::HoldFreeEndsWhereTheWalkHasRoom()
{
    // A free end of a region whose side runs nearly along the rows can be wide and still leave the walk no room
    // at the side; its border would run in beside the side and come back out on its own thread where the rows
    // give room again. Such an end is held in to the first row level where the walk has room.
    if (BorderInset <= 0.0)
        return;
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        const double top = r.TopY() + r.topExtension;
        const double bottom = r.BottomY() + r.bottomExtension;
        if (r.regionsAbove.empty()) {
            const double level = RoomyLevel(r, top, bottom);
            if (level != top)
                r.topExtension = static_cast<int>(-(r.TopY() - level));
        }
        if (r.regionsBelow.empty()) {
            const double level = RoomyLevel(r, bottom, top);
            if (level != bottom)
                r.bottomExtension = static_cast<int>(level - r.BottomY());
        }
    }
}

void CTrapuntoUnderlayGraph::KeepEndsInside()
{
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        const double bottom = r.BottomY() + r.bottomExtension;
        const double top = r.TopY() + r.topExtension;
        if (bottom <= top)
            continue;
        // Both ends go to the height halfway between where they would lie, within the region; truncated toward
        // zero, the two extensions keep the bottom end below the top end.
        const double meet = std::clamp((bottom + top) / 2.0, r.BottomY(), r.TopY());
        r.bottomExtension = static_cast<int>(meet - r.BottomY());
        r.topExtension = static_cast<int>(meet - r.TopY());
    }
}

void CTrapuntoUnderlayGraph::TrimNarrowEnds()
{
    const double m = BorderInset;
    auto width = [](CGraphRegion& r, double y) { return r.RightPointAt(y).x - r.LeftPointAt(y).x; };
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        const double top = r.TopY();
        const double bottom = r.BottomY();
        if (m > 0.0 && r.regionsAbove.empty() && r.topRight->position.x - r.topLeft->position.x < 2.0 * m) {
            double y = top;
            while (y >= bottom && width(r, y) <= 2.0 * m)
                y -= 1.0;
            const double e = y - 1.0;
            if (e > bottom && e < top)
                r.topExtension = static_cast<int>(-(top - e));
            else if (e < bottom)
                r.skipped = 1;
        }
        if (m > 0.0 && r.regionsBelow.empty() && r.bottomRight->position.x - r.bottomLeft->position.x < 2.0 * m) {
            double y = bottom;
            while (y <= top && width(r, y) <= 2.0 * m)
                y += 1.0;
            const double e = y + 1.0;
            if (e > bottom && e < top)
                r.bottomExtension = static_cast<int>(e - bottom);
            else if (e > top)
                r.skipped = 1;
        }
        if (r.TopY() - r.BottomY() < r.bottomExtension - r.topExtension)
            r.skipped = 0;
    }
}

void CTrapuntoUnderlayGraph::InsetBranchings()
{
    std::vector<double> topWidth;
    std::vector<double> bottomWidth;
    auto indexOf = [this](const CGraphRegion* r) {
        for (std::size_t i = 0; i < m_regions.size(); ++i)
            if (m_regions[i].get() == r)
                return i;
        return m_regions.size();
    };
    for (const auto& r : m_regions) {
        topWidth.push_back(r->topRight->position.x - r->topLeft->position.x);
        bottomWidth.push_back(r->bottomRight->position.x - r->bottomLeft->position.x);
    }
    const CStitchLine& line = *StitchLine();
    const double share = (100.0 - line.XPullComp) / 100.0;
    auto limited = [](double u, double v, double height) {
        double w = 0.25 * std::min(u, v) + 0.75 * std::max(u, v);
        if (height / 2.0 < w)
            w = height / 2.0 - 1.0;
        return w;
    };
    // The branches reach into the region where they split or merge, so that their walks meet there. A branch
    // without room for a walk at its end, as the sliver between two round holes that touch, keeps its end: laid
    // on past it, its two borders would run on together along a hole's edge and across its rim.
    auto reachInto = [](int& extension, double width, int a) {
        if (width >= kLeastBranchWidth)
            extension = a;
    };
    for (const auto& owned : m_regions) {
        CGraphRegion& r = *owned;
        const double height = r.topLeft->position.y - r.bottomRight->position.y;
        const auto& above = r.regionsAbove;
        const bool splits = above.size() > 1 && std::all_of(above.begin(), above.end(), [](const CGraphRegion* n) {
            return n->regionsBelow.size() < 2;
        });
        if (splits) {
            for (std::size_t i = 0; i + 1 < above.size(); ++i) {
                CGraphRegion* d = above[i];
                CGraphRegion* e = above[i + 1];
                const double u = share * bottomWidth[indexOf(d)] / 2.0 + line.XPullOffset;
                const double v = share * bottomWidth[indexOf(e)] / 2.0 + line.XPullOffset;
                const double w = limited(u, v, height);
                if (w <= 0.0)
                    continue;
                const int a = -static_cast<int>(kBranchShare * w);
                r.topExtension = a;
                reachInto(d->bottomExtension, bottomWidth[indexOf(d)], a);
                reachInto(e->bottomExtension, bottomWidth[indexOf(e)], a);
                const double middle = (e->bottomLeft->position.x + d->bottomRight->position.x) / 2.0;
                d->secondBottomCornerX = middle;
                e->bottomCornerX = middle;
            }
        } else if (above.empty()) {
            // A top already pulled down for being narrow keeps the lower of the two ends.
            r.topExtension = std::min(r.topExtension, -static_cast<int>(kFreeEndRows * m_fillDensity));
        }
        const auto& below = r.regionsBelow;
        const bool merges = below.size() > 1 && std::all_of(below.begin(), below.end(), [](const CGraphRegion* n) {
            return n->regionsAbove.size() < 2;
        });
        if (merges) {
            for (std::size_t i = 0; i + 1 < below.size(); ++i) {
                CGraphRegion* f = below[i];
                CGraphRegion* g = below[i + 1];
                const double w = limited(topWidth[indexOf(f)], topWidth[indexOf(g)], height);
                if (w <= 0.0)
                    continue;
                const int a = static_cast<int>(kBranchShare * w);
                r.bottomExtension = a;
                reachInto(f->topExtension, topWidth[indexOf(f)], a);
                reachInto(g->topExtension, topWidth[indexOf(g)], a);
                const double middle = (g->topLeft->position.x + f->topRight->position.x) / 2.0;
                f->secondTopCornerX = middle;
                g->topCornerX = middle;
            }
        } else if (below.empty()) {
            r.bottomExtension = std::max(r.bottomExtension, static_cast<int>(kFreeEndRows * m_fillDensity));
        }
    }
}

} // namespace corvantia
