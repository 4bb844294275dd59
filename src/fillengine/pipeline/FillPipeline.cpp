#include "fillengine/pipeline/FillPipeline.h"

#include "fillengine/input/DirectionLines.h"
#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/pipeline/RunEnds.h"
#include "fillengine/pipeline/StitchObject.h"
#include "fillengine/regions/autodir/SkeletonProcessor.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphElements.h"
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/regions/outline/DirectionClipping.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/passes/FillGraphPasses.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace corvantia {

namespace {

/// A region whose rings all enclose less than this (in square units) has no area that a row of stitches could
/// cover: points on one line, a spike there and back, a sliver thinner than any stitch.
constexpr double kLeastRegionArea = 1.0;

/// Fills stitched so far, for those who count what a fill costs.
std::atomic<std::uint64_t> g_pipelineRuns{0};

struct PlacedObject {
    COutlineRegion* region;
    CStitchObject* object;
};

/// Whether the objects of a fill build their wireframes each without reading what another's build writes: the
/// chain cuts no object into strips, which take numbers as they are cut, and mapping through it changes nothing.
bool ObjectsBuildApart(const CSGFillEffects* effects)
{
    return !effects || (!effects->GetMultiDirection() && effects->MapsWithoutChange());
}

/// Whether they build their graphs so too: the request makes no choice by width, which each object's build would
/// hand on to the next. A build's other changes, the underlay it names and the segment it selects, go to a request
/// and chain of its own; and no build reads the segment selected before it while no graph maps an object of its
/// own by custom density, which the graphs are given once every one is built.
bool GraphsBuildApart(const CSGFillInformation& request, const CSGFillEffects* effects)
{
    return !request.ChoosesByWidth() && ObjectsBuildApart(effects);
}

/// A chain's selected segment that no graph selects: an object's build that leaves its chain so has selected none.
constexpr int kNoneSelected = std::numeric_limits<int>::min();

/// What an object's graphs built apart left in their own request and chain, which a build in object order leaves
/// in the shared ones for the next.
struct BuildEnd {
    int underlay = 0;
    int selectedSegment = kNoneSelected;
};

/// Builds one object's graphs with a request and chain of its own, whose transformations it shares.
std::unique_ptr<BuildEnd> BuildGraphsApart(
    const PlacedObject& placed, const CSGFillInformation& request, CSGFillEffects* effects)
{
    CSGFillInformation ownRequest = request.Isolated();
    std::optional<CSGFillEffects> ownEffects;
    if (effects) {
        ownEffects.emplace(effects->Isolated());
        ownEffects->currentSegmentIndex = kNoneSelected;
    }
    // The graphs map through the shared chain once built, and also when the build fails: its own chain goes now.
    try {
        placed.object->BuildGraphs(*placed.region, &ownRequest, ownEffects ? &*ownEffects : nullptr);
    } catch (...) {
        placed.object->MapGraphsThrough(effects);
        throw;
    }
    placed.object->MapGraphsThrough(effects);
    auto end = std::make_unique<BuildEnd>();
    end->underlay = ownRequest.GetGenUnderlay();
    if (ownEffects)
        end->selectedSegment = ownEffects->currentSegmentIndex;
    return end;
}

/// Builds the objects' graphs on up to `workers` threads, each apart from the others, and leaves the request and
/// chain as building them in object order leaves them.
void BuildAllGraphsApart(
    const std::vector<PlacedObject>& objects, CSGFillInformation& request, CSGFillEffects* effects, int workers)
{
    const std::function<std::unique_ptr<BuildEnd>(int, std::mutex&)> build = [&](int index, std::mutex&) {
        return BuildGraphsApart(objects[static_cast<std::size_t>(index)], request, effects);
    };
    std::vector<std::size_t> costs;
    costs.reserve(objects.size());
    for (const PlacedObject& placed : objects)
        costs.push_back(static_cast<std::size_t>(placed.region->PointCount()));
    const int initialUnderlay = request.GetGenUnderlay();
    for (const std::unique_ptr<BuildEnd>& end :
        BuildInParallel(static_cast<int>(objects.size()), workers, build, DearestFirst(costs))) {
        // A build that named a layer of its own leaves the request naming the top layer; one that selected a
        // segment leaves it selected.
        if (end->underlay != initialUnderlay)
            request.SetGenUnderlay(end->underlay);
        if (effects && end->selectedSegment != kNoneSelected)
            effects->currentSegmentIndex = end->selectedSegment;
    }
}

/// Builds every object's graphs and answers the objects in region order.
std::vector<PlacedObject> BuildAllGraphs(
    const std::list<COutlineRegion*>& regions, CSGFillInformation* request, CSGFillEffects* effects)
{
    std::vector<PlacedObject> objects;
    for (COutlineRegion* region : regions)
        for (const auto& object : region->stitchObjects)
            objects.push_back({region, object.get()});
    const int workers = ParallelWorkersFor(static_cast<int>(objects.size()));
    if (workers > 0 && request && GraphsBuildApart(*request, effects)) {
        BuildAllGraphsApart(objects, *request, effects, workers);
    } else {
        for (const PlacedObject& placed : objects)
            placed.object->BuildGraphs(*placed.region, request, effects);
    }
    // Every graph names its object already; custom density adds the object's mapping to the top layer.
    for (const PlacedObject& placed : objects)
        if (placed.region->customDensity && placed.object->TopGraph())
            placed.object->TopGraph()->densities[placed.object->Number()] = placed.region->customDensity.get();
    return objects;
}

/// The object whose top layer `top` is; null when it is none's.
const PlacedObject* OwnerOfTopGraph(const std::vector<PlacedObject>& objects, const CFillGraph& top)
{
    for (const PlacedObject& placed : objects)
        if (placed.object->TopGraph() == &top)
            return &placed;
    return nullptr;
}

/// One underlay layer (0 first, 1 second) of every object, prepared.
FillGraphList CollectUnderlays(const std::vector<PlacedObject>& objects, int layer, CStitchFill* fill,
    CSGFillInformation* request, CSGFillEffects* effects)
{
    FillGraphList collected;
    for (const PlacedObject& placed : objects)
        if (CFillGraph* underlay = placed.object->UnderlayGraph(layer)) {
            placed.object->PrepareUnderlay(layer, fill, request, effects);
            collected.push_back(underlay);
        }
    return collected;
}

/// The top layers of every object, prepared, each with the underlay layers from `firstAttached` on attached to
/// it, so that they are sewn just before it.
FillGraphList CollectFills(const std::vector<PlacedObject>& objects, int firstAttached, CStitchFill* fill,
    CSGFillInformation* request, CSGFillEffects* effects)
{
    FillGraphList collected;
    for (const PlacedObject& placed : objects) {
        CStitchObject& object = *placed.object;
        CFillGraph* top = object.TopGraph();
        if (!top)
            continue;
        object.PrepareTopLayer(fill, request, effects, placed.region->customDensity.get());
        CFillGraph* attached[2] = {nullptr, nullptr};
        int slot = 0;
        for (int layer = firstAttached; layer < 2; ++layer)
            if (CFillGraph* underlay = object.UnderlayGraph(layer)) {
                object.PrepareUnderlay(layer, fill, request, effects);
                attached[slot++] = underlay;
            }
        top->firstUnderlay = attached[0];
        top->secondUnderlay = attached[1];
        collected.push_back(top);
    }
    return collected;
}

/// One pass over all objects: an underlay layer, or the top layers with the underlays they carry.
struct FillPass {
    bool fill = false;
    int layer = 0; ///< the underlay layer of an underlay pass; the first attached layer of a fill pass
};

/// The passes of several objects. When every object has a first underlay, the first underlays are sewn together
/// before the fills; otherwise each fill carries its own. The underlay-only switch leaves out the last pass: the
/// first underlays alone are sewn, or nothing where some object has none and every layer would ride on its fill.
std::vector<FillPass> PlanPasses(const std::vector<PlacedObject>& objects, bool underlayOnly)
{
    const bool everyFirstUnderlay = std::all_of(objects.begin(), objects.end(),
        [](const PlacedObject& placed) { return placed.object->FirstUnderlayGraph() != nullptr; });
    std::vector<FillPass> passes;
    if (everyFirstUnderlay)
        passes.push_back({false, 0});
    if (!underlayOnly)
        passes.push_back({true, everyFirstUnderlay ? 1 : 0});
    return passes;
}

/// The region a tiled split is anchored to: the last that holds the point, else the first.
COutlineRegion* AnchorRegion(const std::list<COutlineRegion*>& regions, const CPoint2D& p)
{
    COutlineRegion* anchor = regions.front();
    for (COutlineRegion* region : regions)
        if (region->ContainsPoint(p) != 0)
            anchor = region;
    return anchor;
}

/// Moves every tiled split, with the splits inside it, so that its centre lies on the fill, so that the tiles
/// line up with the fill's rows rather than with wherever the user drew them.
void AnchorTiledSplits(const std::list<COutlineRegion*>& regions, CIslandOutline* root)
{
    std::deque<CIslandOutline*> queue{root};
    while (!queue.empty()) {
        CIslandOutline* split = queue.front();
        queue.pop_front();
        if (split->tiled && !regions.empty()) {
            const CIslandOutline::Rect rect = split->GetBoundingRect();
            const CPoint2D centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            const CPoint2D anchor = AnchorRegion(regions, centre)->NearestFillPoint(centre);
            split->Offset(anchor.x - centre.x, anchor.y - centre.y);
            continue;
        }
        for (const auto& child : split->children)
            queue.push_back(child.get());
    }
}

} // namespace

namespace {

int DirectionMode(const CDirectionLines& lines, std::mutex* lock)
{
    if (!lock)
        return lines.GetAutoStitchDirection();
    const std::lock_guard guard(*lock);
    return lines.GetAutoStitchDirection();
}

/// The derived-direction evaluation of a region: true when it took place, and the region is done.
bool DeriveDirection(COutlineRegion& region, CDirectionLines& lines, std::mutex* lock)
{
    // Once one region has reported a branch the mode reads as derived; the rest of the call still derives, so
    // that the outcome depends neither on the order of the regions nor on the threads that build them.
    const int mode = DirectionMode(lines, lock);
    if (mode != CDirectionLines::kDeriveDirection && mode != CDirectionLines::kDerivedDirection)
        return false;
    region.directionCount = CountLinesInRegion(lines, region);
    if (region.directionCount != 0)
        return false;
    CSkeletonProcessor skeleton;
    try {
        skeleton.Process(region);
    } catch (const std::logic_error&) {
        // A skeleton the layout cannot read gives the region no links; on a worker thread the exception would
        // end the program.
        return true;
    }
    if (skeleton.BranchFlag()) {
        std::unique_lock<std::mutex> guard;
        if (lock)
            guard = std::unique_lock(*lock);
        lines.SetAutoStitchDirection(CDirectionLines::kDerivedDirection);
    }
    return true;
}

} // namespace

bool PrepareRegionRings(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, std::mutex* lock)
{
    region.KeepGivenArea();
    if (CDirectionLines* lines = effects ? effects->GetDirection() : nullptr; lines && !region.outlines.empty()) {
        if (DeriveDirection(region, *lines, lock))
            return false;
        // Several given lines cut the region into strips whose rows follow them; an edge fill runs along the
        // band that its lines cut.
        const bool edgeFill = request && request->GetFillParams()->IsEdgeFill();
        bool multiDirection = false;
        {
            std::unique_lock<std::mutex> guard;
            if (lock)
                guard = std::unique_lock(*lock);
            if (edgeFill && lines->NumberDirectionLines() > 0)
                lines->SetMultiDirectionType();
            multiDirection = lines->IsMultiDirectionType();
        }
        if (DirectionMode(*lines, lock) == CDirectionLines::kGivenDirection && lines->NumberDirectionLines() > 0
            && (multiDirection || edgeFill))
            region.directionCount = CountLinesInRegion(*lines, region);
    }
    region.CleanOutlines();
    region.MeasureOutlines();
    region.BuildEdgeBins();
    // Travel between the corners of a shape without area would be sewn as if it were a fill.
    return !region.outlines.empty() && region.LargestRingArea() >= kLeastRegionArea;
}

void AddStitchObject(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter)
{
    auto object = std::make_unique<CStitchObject>();
    object->BuildWireframe(region, effects, request, counter);
    region.stitchObjects.push_back(std::move(object));
}

void AddStitchObjects(const std::vector<COutlineRegion*>& regions, CSGFillEffects* effects, CSGFillInformation* request,
    int& counter, int workers)
{
    if (workers <= 0 || regions.size() < 2 || !ObjectsBuildApart(effects)) {
        for (COutlineRegion* region : regions)
            AddStitchObject(*region, effects, request, counter);
        return;
    }
    // The chain's custom density curve is set up on its first use; here, before the workers share it.
    if (CSGCustDensParams* density = effects ? effects->GetCustDensityParams() : nullptr;
        density && density->CustomDensity)
        density->VerifyInitialized();
    const std::function<std::unique_ptr<CStitchObject>(int, std::mutex&)> build = [&](int index, std::mutex&) {
        auto object = std::make_unique<CStitchObject>();
        object->BuildPlainWireframe(*regions[static_cast<std::size_t>(index)], effects, request);
        return object;
    };
    std::vector<std::size_t> costs;
    costs.reserve(regions.size());
    for (const COutlineRegion* region : regions)
        costs.push_back(static_cast<std::size_t>(region->PointCount()));
    std::vector<std::unique_ptr<CStitchObject>> objects
        = BuildInParallel(static_cast<int>(regions.size()), workers, build, DearestFirst(costs));
    for (std::size_t i = 0; i < regions.size(); ++i) {
        objects[i]->TakeNumber(counter);
        regions[i]->stitchObjects.push_back(std::move(objects[i]));
    }
}

void PrepareOutlineRegion(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter)
{
    if (PrepareRegionRings(region, effects, request, nullptr))
        AddStitchObject(region, effects, request, counter);
}

namespace {

/// What the pipeline does with the objects' graphs once they are built.
enum class GraphWork {
    kStitch, ///< stitch their layers into the fill
    kLayOut, ///< lay their rows out as stitching would, in its order and with its choices by width, unstitched
};

/// Builds every object's graphs and stitches their layers into the fill, or only lays them out; answers the
/// number of stitch objects.
std::size_t StitchObjects(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects, GraphWork work)
{
    const bool stitch = work == GraphWork::kStitch;
    const std::vector<PlacedObject> objects = BuildAllGraphs(regions, request, effects);
    if (CIslandOutline* splits = request->GetSplitRoot())
        AnchorTiledSplits(regions, splits);
    if (objects.size() == 1) {
        const PlacedObject& only = objects.front();
        if (stitch)
            only.object->StitchSingle(fill, request, effects, only.region->customDensity.get());
        else
            only.object->PrepareTopLayer(fill, request, effects, only.region->customDensity.get());
        return 1;
    }
    if (objects.empty())
        return 0;

    CPoint2D entry;
    CPoint2D exit;
    request->GetEntryPoint(entry.x, entry.y);
    request->GetExitPoint(exit.x, exit.y);
    const std::vector<FillPass> passes = PlanPasses(objects, request->GetFillParams()->LineOptionC != 0);
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        const FillPass& plan = passes[pass];
        FillGraphList collected = plan.fill ? CollectFills(objects, plan.layer, fill, request, effects)
                                            : CollectUnderlays(objects, plan.layer, fill, request, effects);
        if (collected.empty())
            continue;
        const bool link = !plan.fill && collected.front()->underlayType == CSGUnderlayParams::kCenterWalk;
        ConnectFillGraphs(collected, splices, link, request->GetFillParams()->SpliceOverlap);
        FillGraphList ordered;
        OrderFillGraphs(collected, ordered, entry, plan.fill ? exit : entry);
        CPoint2D last;
        if (stitch && pass > 0 && !ordered.empty() && fill->GetLastStitch(last.x, last.y)) {
            ordered.front()->entryPoint = last;
            ordered.front()->AllowInteriorEntryExit = 1;
        }
        // A fill graph is prepared once more as it is stitched, after the automatic stitch type has followed its
        // width; its object lays its custom density or strip spacing on it again.
        const PrepareGraph prepareTop = [&](CFillGraph& top) {
            if (const PlacedObject* placed = OwnerOfTopGraph(objects, top))
                placed->object->PrepareTopLayer(fill, request, effects, placed->region->customDensity.get());
            else
                top.Prepare(fill, request, effects);
        };
        if (!stitch) {
            PrepareFillGraphsInOrder(ordered, request, fill, effects, plan.fill ? prepareTop : PrepareGraph{});
            continue;
        }
        StitchFillGraphs(ordered, request, fill, effects, plan.fill ? prepareTop : PrepareGraph{});
        // The last pass measures the fill's width on the first graph it collected.
        if (pass + 1 == passes.size())
            request->GetFillParams()->MedianWidth = collected.front()->GetRepresentativeWidth();
    }
    return objects.size();
}

} // namespace

int LayOutFillGraphs(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects)
{
    const std::size_t objects = StitchObjects(regions, splices, fill, request, effects, GraphWork::kLayOut);
    // Building mapped points of no graph's object through the chain, which keeps the object it selected last: the
    // graphs' first mapping must select its own object and its density profile.
    if (effects)
        effects->currentSegmentIndex = kNoObjectKey;
    return static_cast<int>(objects);
}

std::uint64_t FillPipelineRuns()
{
    return g_pipelineRuns.load(std::memory_order_relaxed);
}

void RunFillPipeline(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects)
{
    g_pipelineRuns.fetch_add(1, std::memory_order_relaxed);
    const auto firstStitch = static_cast<std::size_t>(fill->NumberOfStitches());
    fill->GetState().topLayerStart.reset();
    StitchObjects(regions, splices, fill, request, effects, GraphWork::kStitch);
    // The run begins with an underlay's stitches when the top layer began after them, or never began.
    const std::optional<std::size_t> topLayerStart = fill->GetState().topLayerStart;
    const bool underlayFirst
        = fill->NumberOfStitches() > static_cast<int>(firstStitch) && (!topLayerStart || *topLayerStart > firstStitch);
    ReachRunEnds(regions, *fill, firstStitch, *request, underlayFirst);
}

} // namespace corvantia
