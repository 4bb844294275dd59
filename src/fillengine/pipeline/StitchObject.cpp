#include "fillengine/pipeline/StitchObject.h"

#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/lines/StitchLine.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/offset/OutlineOffset.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/scan/ScanTypes.h"
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/regions/trapunto/TrapuntoUnderlayGraph.h"
#include "fillengine/regions/underlay/ColUnderlayGraph.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

namespace {

/// The request's generated-underlay selector while the top layer is built.
constexpr int kTopLayer = -1;
/// Fill rule of a wireframe object: nonzero, so holes given as separate rings stay holes.
constexpr int kWireframeFillRule = 1;
/// The effect chain's segment index while no strip's mapping is set into its direction lines.
constexpr int kNoSegmentSelected = -2;

/// A design point in the fill space of an object that is not cut into segment regions: through the whole chain,
/// the direction lines included, as its stitches come back through the whole chain. In multi-direction mode the
/// lines turn such an object by their level angle; leaving them out laid its rows unturned and turned the
/// stitches out of the shape.
CPoint2D ToFillSpace(CSGFillEffects* effects, CPoint2D p)
{
    if (effects)
        effects->CalcWireframe(p.x, p.y);
    return p;
}

/// Neighbouring points of one splice whose heights in the fill space differ by no more than this many units in the
/// last place lie level: the cut's points come back from the frame the pieces were cut in a rounding apart.
constexpr double kLevelUlps = 4.0;

bool WithinRounding(double a, double b)
{
    return std::abs(a - b) <= kLevelUlps * std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b));
}

/// Restores the request's underlay selector when a layer's build ends, however it ends.
class UnderlaySelector {
public:
    UnderlaySelector(CSGFillInformation* request, int selector) : m_request(request)
    {
        m_request->SetGenUnderlay(selector);
    }
    ~UnderlaySelector() { m_request->SetGenUnderlay(kTopLayer); }
    UnderlaySelector(const UnderlaySelector&) = delete;
    UnderlaySelector& operator=(const UnderlaySelector&) = delete;

private:
    CSGFillInformation* m_request;
};

/// A fill underlay's angle in radians, brought into [-pi/2, pi/2] by whole half turns.
double FillUnderlayAngle(double degrees)
{
    double angle = degrees * std::numbers::pi / 180.0;
    while (angle > std::numbers::pi / 2)
        angle -= std::numbers::pi;
    while (angle < -std::numbers::pi / 2)
        angle += std::numbers::pi;
    return angle;
}

bool IsTurnedFillUnderlay(const CSGUnderlayParams* params)
{
    return params && params->Type == CSGUnderlayParams::kFillUnderlay && params->Angle != 0.0;
}

/// How far a fill underlay at an angle keeps from the outline: its margin, less what pull compensation adds.
double FillUnderlayInset(CSGFillInformation& request, const CSGUnderlayParams& params)
{
    const CSGPullCompParams& pull = *request.GetPullCompParams();
    return params.BorderMargin - std::min(pull.XPullOffset, pull.YPullOffset);
}

/// Outline points farther apart than this get points in between before the outline is turned.
constexpr double kTurnedResampling = 4.0;

/// The wireframe's contours, held in by `inset`, resampled and turned by `angle`, evaluated as a new wireframe.
std::unique_ptr<CScanOutlines> BuildTurnedWireframe(CScanOutlines& wireframe, double angle, double inset)
{
    std::vector<ScanShape> shapes;
    wireframe.GetRegionOutlines(shapes, 0.0);
    const bool offset = inset != 0.0;
    if (offset)
        OffsetOutlines(shapes, -inset, 1.0);
    auto out = std::make_unique<CScanOutlines>();
    out->BeginObject(0, kWireframeFillRule);
    auto add = [&](const CPoint2D& p) {
        const CPoint2D turned = p.Rotate(angle);
        out->AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, turned.x, turned.y);
    };
    for (const ScanShape& shape : shapes)
        for (const ScanContour& contour : shape) {
            if (contour.size() < 3)
                continue;
            out->BeginOutline();
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const CPoint2D a = *contour[i];
                const CPoint2D b = *contour[(i + 1) % contour.size()];
                add(a);
                const double d = a.Distance(b);
                if (d <= kTurnedResampling)
                    continue;
                const int between = static_cast<int>(d * 0.5) - 1;
                for (int k = 1; k <= between; ++k)
                    add(a + (b - a) * (static_cast<double>(k) / (between + 1)));
            }
            out->EndOutline(true);
        }
    out->EndObject();
    out->Evaluate(0);
    if (offset)
        for (ScanShape& shape : shapes)
            for (ScanContour& contour : shape)
                for (CScanPoint* p : contour)
                    delete p;
    return out;
}

bool MayHaveTurnedFillUnderlay(CSGFillInformation& request)
{
    return IsTurnedFillUnderlay(request.GetUnderlay(0)) || IsTurnedFillUnderlay(request.GetUnderlay(1));
}

/// The region's rings in the fill space of an object that is not cut into strips: through the whole chain, the
/// direction lines mapping by their level angle as they do with no strip selected. Evaluated as a wireframe.
std::unique_ptr<CScanOutlines> RingsInLevelFrame(COutlineRegion& region, CSGFillEffects* effects)
{
    if (effects) {
        effects->SetMultiDirectionTrans(nullptr);
        effects->currentSegmentIndex = kNoSegmentSelected;
    }
    auto out = std::make_unique<CScanOutlines>();
    out->BeginObject(0, kWireframeFillRule);
    for (CRegionPoint* first : region.outlines) {
        out->BeginOutline();
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) {
            const CPoint2D q = ToFillSpace(effects, p->position);
            out->AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, q.x, q.y);
        });
        out->EndOutline(true);
    }
    out->EndObject();
    out->Evaluate(0);
    return out;
}

/// A switched-on custom density spreads the region's rows over its extent across the rows.
void AttachCustomDensity(COutlineRegion& region, CSGFillEffects* effects)
{
    CSGCustDensParams* params = effects ? effects->GetCustDensityParams() : nullptr;
    if (!params || params->CustomDensity == 0 || region.outlines.empty())
        return;
    double lowest = std::numeric_limits<double>::max();
    double highest = -std::numeric_limits<double>::max();
    for (CRegionPoint* first : region.outlines)
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) {
            const double y = ToFillSpace(effects, p->position).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        });
    if (!(highest > lowest))
        return;
    region.customDensity = std::make_unique<CCustomDensDirectionTrans>();
    region.customDensity->Initialize(params, lowest, highest);
}

/// Routes one graph on its own from `entry` to `exit`.
void SewAlone(CFillGraph& graph, const CPoint2D& entry, const CPoint2D& exit, CStitchFill* output,
    CSGFillInformation* request, CSGFillEffects* effects)
{
    graph.selected = 1;
    graph.entryPoint = entry;
    graph.exitPoint = exit;
    graph.Stitch(output, request, effects);
}

bool HasDirectionChords(const COutlineRegion& region)
{
    bool found = false;
    region.ForEachPoint([&](const CRegionPoint* p) { found = found || !p->directionLinks.empty(); });
    return found;
}

/// Whether the object may get underlays: those it names, or those the automatic choices by width give it once
/// its top layer is measured. A fill that gets them only then must lay them just as when it named them.
bool MayHaveUnderlays(const CSGFillInformation& request)
{
    const CSGStitchParams& params = *request.GetStitchParams();
    return request.HasUnderlay() > 0 || params.AutoUnderlay != 0 || params.AutoStitchType != 0;
}

} // namespace

CStitchObject::CStitchObject() = default;
CStitchObject::~CStitchObject() = default;

void CStitchObject::BuildWireframe(
    COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter)
{
    m_number = counter;
    if (request && BuildSegmentRegions(region, effects, request, counter)) {
        if (!m_segments->edgeFill && MayHaveTurnedFillUnderlay(*request))
            m_ownAngleWireframe = RingsInLevelFrame(region, effects);
        return;
    }
    BuildPlainWireframe(region, effects, request);
    ++counter;
}

void CStitchObject::TakeNumber(int& counter)
{
    m_number = counter++;
}

void CStitchObject::BuildPlainWireframe(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request)
{
    AttachCustomDensity(region, effects);
    m_wireframe = std::make_unique<CScanOutlines>();
    if (region.customDensity && request && MayHaveUnderlays(*request))
        m_plainWireframe = std::make_unique<CScanOutlines>();

    auto begin = [](CScanOutlines* out) {
        if (out)
            out->BeginObject(0, kWireframeFillRule);
    };
    auto end = [](CScanOutlines* out) {
        if (out) {
            out->EndObject();
            out->Evaluate(0);
        }
    };
    begin(m_wireframe.get());
    begin(m_plainWireframe.get());
    for (CRegionPoint* first : region.outlines) {
        m_wireframe->BeginOutline();
        if (m_plainWireframe)
            m_plainWireframe->BeginOutline();
        const CRegionPoint* previous = nullptr;
        CPoint2D previousAt;
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) {
            CPoint2D q = ToFillSpace(effects, p->position);
            // A seam that runs along the rows stays level, rather than splitting into pieces of no height where
            // its points climb or fall by a rounding; a point given twice stays where it was put the first time.
            if (previous && p->position == previous->position)
                q = previousAt;
            else if (previous && p->attributeA != 0 && p->attributeA == previous->attributeA
                && WithinRounding(q.y, previousAt.y))
                q.y = previousAt.y;
            previous = p;
            previousAt = q;
            const int kind = p->attributeB != 0 ? p->attributeB : kScanVertex;
            // A point keeps the splice end it stands for and the splice it lies on, by which the pieces of a
            // spliced fill find their seams and overlap across them.
            if (m_plainWireframe)
                m_plainWireframe->AddPoint(CScanOutlines::kAdd, p->key, kind, 0, -1, p->attributeA, q.x, q.y);
            if (region.customDensity)
                region.customDensity->CalcWireframe(q.x, q.y);
            m_wireframe->AddPoint(CScanOutlines::kAdd, p->key, kind, 0, -1, p->attributeA, q.x, q.y);
        });
        m_wireframe->EndOutline(true);
        if (m_plainWireframe)
            m_plainWireframe->EndOutline(true);
    }
    end(m_wireframe.get());
    end(m_plainWireframe.get());
}

bool CStitchObject::BuildSegmentRegions(
    COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter)
{
    if (!effects || !effects->GetMultiDirection() || !HasDirectionChords(region))
        return false;
    auto segments = std::make_unique<CSegmentRegionList>();
    segments->Build(region);
    if (segments->regions.empty())
        return false;
    segments->PrepareDirections(effects, region);
    // The pieces take the numbers after the object's own, so that they name no other object of the fill.
    int pieces = counter + 1;
    const CSGFillParams& params = *request->GetFillParams();
    if (params.IsEdgeFill()) {
        CPoint2D entry;
        CPoint2D exit;
        request->GetEntryPoint(entry.x, entry.y);
        request->GetExitPoint(exit.x, exit.y);
        segments->BuildEdgeFill(params, effects, entry, exit, pieces);
    } else {
        segments->FillMultiDirection(effects, pieces);
    }
    if (!segments->scanOutlines)
        return false;
    counter = pieces;
    m_segments = std::move(segments);
    return true;
}

void CStitchObject::BuildGraphs(COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects)
{
    m_underlay1Graph.reset();
    m_underlay2Graph.reset();
    m_topGraph.reset();
    m_flags = 0;
    if (m_segments)
        BuildSegmentTopGraph(request, effects);
    else if (m_wireframe)
        BuildTopGraph(region, request, effects);
    else
        return;
    BuildUnderlayGraphs(request, effects);
    // Stitches that join rows of neighbouring regions, such as the legs of a zigzag, keep within the region's
    // outline where they would cut across its bends.
    for (CFillGraph* graph : {m_topGraph.get(), m_underlay1Graph.get(), m_underlay2Graph.get()})
        if (graph && !graph->curve)
            graph->shape = &region;
}

void CStitchObject::MapGraphsThrough(CSGFillEffects* effects)
{
    for (CFillGraph* graph : {m_topGraph.get(), m_underlay1Graph.get(), m_underlay2Graph.get()})
        if (graph)
            graph->effects = effects;
}

void CStitchObject::BuildTopGraph(COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects)
{
    UnderlaySelector selector(request, kTopLayer);
    const CSGFillParams builtWith = *request->GetFillParams();
    m_topGraph = BuildPlainTopGraph(region, request, effects);
    if (!m_topGraph)
        return;
    request->CalcAutoStitchType(m_topGraph->GetRepresentativeWidth());
    // The width was measured on rows laid with the fill as it was; when the choice changed it, the rows are laid
    // again with the chosen fill, so that the stitches are those a request starting from that fill gives.
    if (*request->GetFillParams() != builtWith)
        m_topGraph = BuildPlainTopGraph(region, request, effects);
}

std::unique_ptr<CFillGraph> CStitchObject::BuildPlainTopGraph(
    COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects) const
{
    std::unique_ptr<CFillGraph> graph = CreateFillGraph(request);
    if (!graph)
        return nullptr;
    // Graph points map back to design space through the chain only when they name their object.
    graph->effects = effects;
    if (region.customDensity && effects)
        effects->PushTransformation(region.customDensity.get());
    graph->Build(*m_wireframe, request, 0.0);
    if (region.customDensity && effects)
        effects->PopTransformation();
    graph->SetObjectIndex(m_number);
    return graph;
}

void CStitchObject::BuildUnderlayGraphs(CSGFillInformation* request, CSGFillEffects* effects)
{
    m_underlaySelectors = {0, 1};
    m_heldIn = {};
    m_turnedWireframes = {};
    const int underlays = request->HasUnderlay();
    if (underlays < 1)
        return;
    std::array<UnderlayBuild, 2> layers{UnderlayBuild{0}, UnderlayBuild{1}};
    const CSGUnderlayParams* edgeWalk = nullptr;
    if (underlays >= 2) {
        // A fill underlay is sewn before an edge walk, whichever of the two the request names first.
        if (request->GetUnderlay(0)->Type == CSGUnderlayParams::kEdgeWalk
            && request->GetUnderlay(1)->Type == CSGUnderlayParams::kFillUnderlay)
            std::swap(layers[0].selector, layers[1].selector);
        const CSGUnderlayParams* first = request->GetUnderlay(layers[0].selector);
        const CSGUnderlayParams* second = request->GetUnderlay(layers[1].selector);
        if (first->Type == CSGUnderlayParams::kFillUnderlay && second->Type == CSGUnderlayParams::kEdgeWalk)
            edgeWalk = second;
    }
    for (UnderlayBuild& layer : layers)
        if (const CSGUnderlayParams* params = request->GetUnderlay(layer.selector)) {
            layer.borderMode = params->UnderlayOption;
            layer.travel = params->StLength;
        }
    // A fill underlay and an edge walk are sewn as one underlay: the fill's rows first, then its borders in a
    // closed tour at the edge walk's stitch length.
    if (edgeWalk) {
        layers[0].borderMode += 1;
        layers[0].travel = edgeWalk->StLength;
    }
    m_underlaySelectors = {layers[0].selector, layers[1].selector};
    m_underlay1Graph = BuildUnderlay(0, layers[0], request, effects);
    if (underlays >= 2 && !edgeWalk)
        m_underlay2Graph = BuildUnderlay(1, layers[1], request, effects);
}

std::unique_ptr<CFillGraph> CStitchObject::BuildUnderlay(
    int layer, const UnderlayBuild& build, CSGFillInformation* request, CSGFillEffects* effects)
{
    UnderlaySelector selector(request, build.selector);
    std::unique_ptr<CFillGraph> graph = CreateFillGraph(request);
    if (!graph)
        return nullptr;
    graph->effects = effects;
    const CSGUnderlayParams* params = request->GetUnderlay(build.selector);
    auto* fill = params && params->Type == CSGUnderlayParams::kFillUnderlay
        ? dynamic_cast<CTrapuntoUnderlayGraph*>(graph.get())
        : nullptr;
    // The build takes the travel length from the border mode; it then clears the mode, which is given again.
    if (fill) {
        fill->BorderMode = build.borderMode;
        fill->UnderlayTravel = build.travel;
    }
    // An object cut into segment regions has no wireframe of its own.
    CScanOutlines* plain = m_plainWireframe ? m_plainWireframe.get() : m_wireframe.get();
    if (m_segments) {
        BuildSegmentUnderlay(layer, *graph, request, effects);
    } else if (fill) {
        // A fill underlay is built on the outline turned by its angle and held in by its margin; its graph turns
        // every point back. Rows laid on the outline itself and then pulled in by the margin at their ends
        // would cross over in parts narrower than two margins and reach past the far side. The margin is
        // measured on the outline without custom density, whose rows would stretch or squeeze it along the
        // profile.
        const double angle = FillUnderlayAngle(params->Angle);
        auto& turned = m_turnedWireframes[static_cast<std::size_t>(layer)];
        turned = BuildTurnedWireframe(*plain, angle, FillUnderlayInset(*request, *params));
        fill->heldIn = true;
        graph->Build(*turned, request, 0.0);
        fill->UnderlayAngle = angle;
        m_heldIn[static_cast<std::size_t>(layer)] = true;
    } else {
        graph->Build(*plain, request, 0.0);
        if (layer == 0)
            m_flags |= 1;
    }
    if (fill)
        fill->BorderMode = build.borderMode;
    // Graph points map back to design space through the chain only when they name their object.
    if (!m_segments)
        graph->SetObjectIndex(m_number);
    return graph;
}

void CStitchObject::BuildSegmentTopGraph(CSGFillInformation* request, CSGFillEffects* effects)
{
    UnderlaySelector selector(request, kTopLayer);
    const CSGFillParams builtWith = *request->GetFillParams();
    m_topGraph = m_segments->CreateGraph(request, effects);
    if (!m_topGraph)
        return;
    request->CalcAutoStitchType(m_topGraph->GetRepresentativeWidth());
    if (*request->GetFillParams() != builtWith)
        m_topGraph = m_segments->CreateGraph(request, effects);
}

void CStitchObject::BuildSegmentUnderlay(
    int layer, CFillGraph& graph, CSGFillInformation* request, CSGFillEffects* effects)
{
    auto* fill = dynamic_cast<CTrapuntoUnderlayGraph*>(&graph);
    const CSGUnderlayParams* params = request->GetUnderlay(request->GetGenUnderlay());
    auto& turned = m_turnedWireframes[static_cast<std::size_t>(layer)];
    // A fill underlay at an angle of its own crosses an edge fill's strip, which is laid out straight, at that
    // angle. Strips between direction lines bend, so under them it is laid out as under a fill not cut into
    // strips, turned from the lines' level angle, and its rows keep that angle whatever the strips do.
    if (fill && IsTurnedFillUnderlay(params) && (m_segments->edgeFill || m_ownAngleWireframe)) {
        const double angle = FillUnderlayAngle(params->Angle);
        const double inset = FillUnderlayInset(*request, *params);
        if (!m_segments->edgeFill) {
            turned = BuildTurnedWireframe(*m_ownAngleWireframe, angle, inset);
            fill->heldIn = true;
            graph.Build(*turned, request, 0.0);
            graph.SetObjectIndex(m_number);
            fill->UnderlayAngle = angle;
            m_heldIn[static_cast<std::size_t>(layer)] = true;
            return;
        }
        turned = m_segments->BuildTurnedStrip(effects, angle, inset);
        fill->UnderlayAngle = angle;
    }
    graph.curve = m_segments.get();
    RegisterRegionPieces(*m_segments, graph);
    if (turned) {
        fill->heldIn = true;
        graph.Build(*turned, request, 0.0);
        m_heldIn[static_cast<std::size_t>(layer)] = true;
    } else {
        graph.Build(*m_segments->scanOutlines, request, 0.0);
        if (fill)
            fill->UnderlayAngle = 0.0;
    }
}

void CStitchObject::ConvertToColumn(
    COutlineRegion& region, std::vector<std::unique_ptr<CColumnRet>>& out, CSGFillEffects* effects) const
{
    if (m_segments) {
        m_segments->ToColumns(out);
        return;
    }
    if (HasDirectionChords(region)) {
        CSegmentRegionList segments;
        segments.Build(region);
        if (!segments.regions.empty())
            segments.ToColumns(out);
        return;
    }
    constexpr std::size_t kLeastSidePoints = 2;
    for (CRegionPoint* first : region.outlines) {
        std::vector<CRegionPoint*> ring;
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) { ring.push_back(p); });
        std::size_t lowest = 0;
        std::size_t highest = 0;
        std::vector<double> heights;
        for (CRegionPoint* p : ring)
            heights.push_back(ToFillSpace(effects, p->position).y);
        for (std::size_t i = 1; i < ring.size(); ++i) {
            if (heights[i] < heights[lowest])
                lowest = i;
            if (heights[i] > heights[highest])
                highest = i;
        }
        const std::size_t from = std::min(lowest, highest);
        const std::size_t to = std::max(lowest, highest);
        auto column = std::make_unique<CColumnRet>();
        column->firstSide.assign(
            ring.begin() + static_cast<std::ptrdiff_t>(from), ring.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        // The rest of the ring, from the second cut round to the first, turned to run the same way.
        const std::size_t n = ring.size();
        for (std::size_t k = 0; k <= n - (to - from); ++k)
            column->secondSide.push_back(ring[(from + n - k) % n]);
        if (column->firstSide.size() >= kLeastSidePoints && column->secondSide.size() >= kLeastSidePoints)
            out.push_back(std::move(column));
    }
}

void CStitchObject::PrepareUnderlay(
    int layer, CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects)
{
    CFillGraph* graph = UnderlayGraph(layer);
    if (!graph)
        return;
    {
        // The stitch line is made while the request names this underlay, so it takes no random edge: that
        // belongs to the top layer.
        UnderlaySelector selector(request, m_underlaySelectors[static_cast<std::size_t>(layer)]);
        graph->Prepare(output, request, effects);
    }
    CStitchLine* line = graph->StitchLine();
    auto* fill = dynamic_cast<CTrapuntoUnderlayGraph*>(graph);
    if (!m_heldIn[static_cast<std::size_t>(layer)] || !line || !fill)
        return;
    // The outline or strip was held in by the underlay's margin before the graph was built; its row ends are not
    // pulled in by the margin a second time.
    line->XPullOffset += fill->BorderInset;
    line->YPullOffset += fill->BorderInset;
}

void CStitchObject::PrepareTopLayer(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects,
    const CCustomDensDirectionTrans* customDensity)
{
    if (!m_topGraph)
        return;
    m_topGraph->Prepare(output, request, effects);
    if (customDensity)
        m_topGraph->SetDensity(customDensity->RowDensity());
    const EdgeFillTransformation* strip = m_segments ? m_segments->edgeFill.get() : nullptr;
    if (!strip)
        return;
    m_topGraph->SetDensity(strip->rowSpacing);
    if (strip->IsClosedStrip())
        m_topGraph->SetStitchLineStart(strip->stripStartX, strip->stripLength);
}

void CStitchObject::StitchSingle(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects,
    const CCustomDensDirectionTrans* customDensity)
{
    if (!m_topGraph)
        return;
    CPoint2D entry;
    CPoint2D exit;
    request->GetEntryPoint(entry.x, entry.y);
    request->GetExitPoint(exit.x, exit.y);
    // Each layer starts where the one before ended: the underlays return to their start, the top layer runs on
    // to the exit.
    for (int layer = 0; layer < 2; ++layer) {
        CFillGraph* underlay = UnderlayGraph(layer);
        if (!underlay)
            continue;
        PrepareUnderlay(layer, output, request, effects);
        SewAlone(*underlay, entry, entry, output, request, effects);
        output->GetLastStitch(entry.x, entry.y);
    }
    if (request->GetFillParams()->LineOptionC != 0)
        return;
    PrepareTopLayer(output, request, effects, customDensity);
    m_topGraph->firstUnderlay = nullptr;
    m_topGraph->secondUnderlay = nullptr;
    SewAlone(*m_topGraph, entry, exit, output, request, effects);
    const double width = m_topGraph->GetRepresentativeWidth();
    if (width > 0.0)
        request->GetFillParams()->MedianWidth = width;
}

} // namespace corvantia
