#include "fillengine/PolygonProcessor.h"

#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/input/ScanPoint.h"
#include "fillengine/iterators/DirectionIterator.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/pipeline/FillPipeline.h"
#include "fillengine/regions/critical/CriticalPointSet.h"
#include "fillengine/regions/offset/OutlineOffset.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/rings/OutlinePoints.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/FillRefusal.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace corvantia {

namespace {

/// Outlines are offset in the builder frame as they stand.
constexpr double kOffsetScale = 1.0;

/// Why the first point of the outline that the engine cannot take stops it, or null when it takes them all.
const char* UnfillableOutlineReason(const CScanOutline& outline, const BuilderFrame& frame)
{
    for (const auto& edge : outline.Edges)
        for (const CScanPoint* p : edge->Points)
            if (const char* reason = UnfillablePointReason(frame.FromFrame(*p)))
                return reason;
    return nullptr;
}

/// Leaves out every object with a point the engine cannot take, before the sweep, where such a point would
/// spoil the regions of every other object too. Each object left out is refused once, with its first reason.
void RefuseUnfillableObjects(CScanOutlines& engine, const BuilderFrame& frame, std::vector<FillRefusal>& refusals)
{
    std::map<int, const char*> refused;
    for (const CScanOutline& outline : engine.Outlines())
        if (!outline.Edges.empty() && !refused.contains(outline.Edges.front()->Object))
            if (const char* reason = UnfillableOutlineReason(outline, frame))
                refused.emplace(outline.Edges.front()->Object, reason);
    if (refused.empty())
        return;
    engine.RemoveOutlinesIf([&](const CScanOutline& outline) {
        return !outline.Edges.empty() && refused.contains(outline.Edges.front()->Object);
    });
    for (const auto& [object, reason] : refused)
        refusals.push_back({object, reason});
}

/// Leaves out every splice line with a point the engine cannot take; the objects are then not cut there.
void RefuseUnfillableSpliceLines(CScanOutlines& splices, const BuilderFrame& frame, std::vector<FillRefusal>& refusals)
{
    splices.RemoveOutlinesIf([&](const CScanOutline& line) {
        const char* reason = UnfillableOutlineReason(line, frame);
        if (reason)
            refusals.push_back({FillRefusal::kSpliceLine, reason});
        return reason != nullptr;
    });
}

/// Every point the engine holds for its outlines, once each.
std::set<CScanPoint*> HeldPoints(const CScanOutlines& engine)
{
    std::set<CScanPoint*> points;
    for (const CScanOutline& outline : engine.Outlines())
        for (const auto& edge : outline.Edges)
            points.insert(edge->Points.begin(), edge->Points.end());
    return points;
}

/// Appends the splices' control polygon behind the polygon's; the points of the cut lines move on by the polygon's
/// segment count, so that they keep addressing their own segments in the joined polygon.
void JoinControlPolygons(std::vector<CPoint2D>& controlPoints, const PolygonBuilderState& splices, CScanOutlines& cuts)
{
    if (splices.controlPoints.empty())
        return;
    const int shift = static_cast<int>(controlPoints.size() / 4);
    controlPoints.insert(controlPoints.end(), splices.controlPoints.begin(), splices.controlPoints.end());
    for (CScanPoint* p : HeldPoints(cuts))
        if (p->segment >= 0)
            p->segment += shift;
}

/// Pairs the identifiers of every splice line's two ends, both ways.
void PairSpliceEnds(const CScanOutlines& splices, PolygonIteratorState& iterator)
{
    for (const CScanOutline& line : splices.Outlines()) {
        if (line.Edges.empty() || line.Edges.front()->Points.empty() || line.Edges.back()->Points.empty())
            continue;
        const int first = line.Edges.front()->Points.front()->userValue;
        const int last = line.Edges.back()->Points.back()->userValue;
        if (first != 0 && last != 0) {
            iterator.spliceConnect[first] = last;
            iterator.spliceConnect[last] = first;
        }
    }
}

/// Gives the iterator a copy of every additional splice of the splice builder, in design units, with the end
/// identifiers of its splice line; the engine's records of those lines are marked used.
void CopyAdditionalSplices(const PolygonBuilderState& splices, PolygonIteratorState& out)
{
    for (const AdditionalSplice* given : splices.additionalSplices) {
        auto extra = std::make_unique<AdditionalSplice>(*given);
        for (SpliceConnect* record : out.spliceConnects) {
            if (record->third != extra->spliceIndex)
                continue;
            record->used = 1;
            extra->reserved1 = record->first;
            extra->reserved2 = record->second;
        }
        extra->firstPoint = splices.frame.FromFrame(extra->firstPoint);
        extra->lastPoint = splices.frame.FromFrame(extra->lastPoint);
        for (auto& point : extra->points)
            point->position = splices.frame.FromFrame(point->position);
        out.additionalSplices.push_back(extra.release());
    }
}

/// A region prepared on a worker, and whether it is to be stitched.
struct PreparedRegion {
    std::unique_ptr<COutlineRegion> region;
    bool stitched = false;
};

/// An object's outlines as an outline region, each outline a ring of its own.
std::unique_ptr<COutlineRegion> RegionOf(const ScanObject& object)
{
    auto region = std::make_unique<COutlineRegion>();
    for (const ScanOutline& outline : object) {
        region->newOutline = 1;
        for (const CScanPoint* p : outline)
            region->AddPoint(p->userValue, p->x, p->y, p->kind, p->value, p->segment);
    }
    return region;
}

/// Cuts every object along the additional splices, then lets them go.
void ApplyAdditionalSplices(PolygonIteratorState& out)
{
    for (ScanObject& object : out.objects) {
        const std::unique_ptr<COutlineRegion> region = RegionOf(object);
        if (!region->ApplyAdditionalSplices(out.additionalSplices))
            continue;
        for (ScanOutline& outline : object)
            for (CScanPoint* p : outline)
                delete p;
        object.clear();
        region->ExportOutlines(object);
    }
    for (AdditionalSplice* extra : out.additionalSplices)
        delete extra;
    out.additionalSplices.clear();
}

} // namespace

CPolygonIterator* CPolygonProcessor::EvaluateOutlines(
    CPolygonObject* polygon, CSplices* splices, int mode, double distance, int, int* status)
{
    auto iterator = std::make_unique<CPolygonIterator>();
    PolygonIteratorState& out = iterator->GetState();
    const PolygonBuilderState& source = polygon->GetState();
    // The sweep splits and relinks the chains it is given, and the cuts take the polygon's segment numbers and
    // identities: it works on copies, so that the builders stay as they were and evaluate the same again.
    std::unique_ptr<CScanOutlines> cuts;
    const std::unique_ptr<CScanOutlines> evaluated = source.engine->CopyOutlines();
    CScanOutlines& engine = *evaluated;
    std::vector<CPoint2D> controlPoints = source.controlPoints;
    RefuseUnfillableObjects(engine, source.frame, out.refusals);
    if (splices) {
        const PolygonBuilderState& given = splices->GetState();
        cuts = given.engine->CopyOutlines();
        RefuseUnfillableSpliceLines(*cuts, given.frame, out.refusals);
        JoinControlPolygons(controlPoints, given, *cuts);
        engine.AppendCutOutlines(*cuts);
        PairSpliceEnds(*cuts, out);
    }
    engine.Evaluate(mode);
    if (status)
        *status = engine.Clean;

    // The regions come back as objects of outlines, in design units and owned by the iterator, so nothing in it
    // refers to the engine copy, which goes when the evaluation ends.
    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    // Offset outlines come back in points of their own, which the iterator takes over; otherwise the engine's
    // points are copied.
    const bool offset = distance != 0.0;
    if (offset)
        OffsetOutlines(shapes, distance, kOffsetScale);
    out.ownsPoints = 1;
    for (const ScanShape& shape : shapes) {
        ScanObject& object = out.objects.emplace_back();
        for (const ScanContour& contour : shape) {
            ScanOutline& outline = object.emplace_back();
            for (CScanPoint* p : contour) {
                const CPoint2D design = source.frame.FromFrame(*p);
                CScanPoint* point = offset ? p : new CScanPoint();
                if (!offset)
                    point->CopyValues(*p);
                point->x = design.x;
                point->y = design.y;
                outline.push_back(point);
            }
            // Outlines in an iterator end where they start, so that reading them back closes the path.
            if (outline.size() > 1 && *outline.back() != *outline.front()) {
                auto* closing = new CScanPoint(outline.front()->x, outline.front()->y);
                closing->CopyValues(*outline.front());
                outline.push_back(closing);
            }
        }
    }
    for (const CPoint2D& c : controlPoints)
        out.controlPoints.push_back(source.frame.FromFrame(c));
    for (const SpliceConnect& record : engine.SpliceConnections())
        out.spliceConnects.push_back(new SpliceConnect(record));
    if (splices)
        CopyAdditionalSplices(splices->GetState(), out);
    if (!out.additionalSplices.empty())
        ApplyAdditionalSplices(out);
    return iterator.release();
}

namespace {

/// The splice lines one critical point stands for, as the splice iterator holds them.
SpliceStruct SpliceOf(CCriticalPoint& cp)
{
    CDPoint* ends[4];
    GetConnectionEnds(cp, ends[0], ends[1], ends[2], ends[3]);
    SpliceStruct splice;
    if (!ends[0] || !ends[1])
        return splice;
    splice.pointCount = ends[2] && ends[3] ? 4 : 2;
    for (int i = 0; i < splice.pointCount; ++i)
        splice.points[i] = *ends[i];
    return splice;
}

} // namespace

CPolygonIterator* CPolygonProcessor::GenAutoSplices(CPolygonObject* polygon, double& maxLength)
{
    OutlinePointsHolder holder;
    BuildSplicePointSet(*polygon, holder);
    maxLength = GetLongestLink(holder);
    CriticalPointSet set;
    FindCriticalPoints(set, holder);
    std::unique_ptr<CSpliceIterator> splices;
    if (!set.points.empty()) {
        splices = std::make_unique<CSpliceIterator>();
        for (CCriticalPoint& cp : set.points)
            splices->Splices().push_back(SpliceOf(cp));
    }
    DeleteOutlinePoints(holder);
    return splices.release();
}

namespace {

/// Hands the iterator's splice records and control points to the result; the iterator keeps its points.
void MoveConnections(PolygonIteratorState& from, CStitchFill::State& to)
{
    to.spliceConnects.splice(to.spliceConnects.end(), from.spliceConnects);
    to.additionalSplices.splice(to.additionalSplices.end(), from.additionalSplices);
    to.controlPoints.insert(to.controlPoints.end(), from.controlPoints.begin(), from.controlPoints.end());
}

/// Levels the chain; a decorative fill's direction lines move back by half its first pattern so that the
/// patterns sit centred on the rows. A pattern without stitches has no extent and moves nothing.
void LevelEffects(CSGFillEffects* effects, const CSGFillInformation* request)
{
    if (!effects)
        return;
    effects->CalcLevel();
    double minX = 0.0, maxY = 0.0, maxX = 0.0, minY = 0.0;
    CDirectionLines* lines = effects->GetDirection();
    if (!lines || !request || request->GetNumDecStitches(0) == 0 || !request->GetDecRect(0, minX, maxY, maxX, minY))
        return;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    lines->GetLevel(x, y, angle);
    lines->SetLevel(x - (maxX - minX) / 2.0, y - (maxY - minY) / 2.0, angle);
}

/// Why an object of an iterator cannot be filled, or null when the engine takes every point of it.
const char* UnfillableObjectReason(const ScanObject& object)
{
    for (const ScanOutline& outline : object)
        for (const CScanPoint* p : outline)
            if (const char* reason = UnfillablePointReason(*p))
                return reason;
    return nullptr;
}

/// Why the direction lines of the chain cannot direct a fill, or null when they can (or there are none).
const char* UnusableDirectionReason(const CSGFillEffects* effects)
{
    const CDirectionLines* lines = effects ? effects->GetDirection() : nullptr;
    if (!lines)
        return nullptr;
    for (const auto* kind : {&lines->GetState().lines, &lines->GetState().lines1})
        for (const std::vector<CPoint2D>& line : *kind)
            for (const CPoint2D& p : line)
                if (const char* reason = UnusableDirectionPointReason(p))
                    return reason;
    return nullptr;
}

/// The indexes of the objects that the engine can fill; every other one is refused with its reason. Direction
/// lines that cannot direct a fill leave every object refused.
std::vector<std::size_t> FillableObjects(
    const std::vector<ScanObject>& objects, const CSGFillEffects* effects, std::vector<FillRefusal>& refusals)
{
    const char* direction = UnusableDirectionReason(effects);
    std::vector<std::size_t> fillable;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (const char* reason = direction ? direction : UnfillableObjectReason(objects[i]))
            refusals.push_back({static_cast<int>(i), reason});
        else
            fillable.push_back(i);
    }
    return fillable;
}

} // namespace

CStitchFill* CPolygonProcessor::EvaluateFill(
    CPolygonIterator* regions, CSGFillEffects* effects, CSGFillInformation* request, int* counter)
{
    auto fill = std::make_unique<CStitchFill>();
    CStitchFill::State& result = fill->GetState();
    PolygonIteratorState& source = regions->GetState();
    MoveConnections(source, result);
    result.refusals = source.refusals;
    const std::vector<std::size_t> fillable = FillableObjects(source.objects, effects, result.refusals);
    LevelEffects(effects, request);

    const int objectCount = static_cast<int>(fillable.size());
    const int workers = ParallelWorkersFor(objectCount);
    int count = counter ? *counter : 1;
    if (workers > 0) {
        // The workers cut the regions along the additional splices, prepare their rings and derive the
        // directions; the stitch objects are then numbered in object order, as on one thread, so that no two
        // objects share a number and the stitches do not depend on how many processors there are.
        const std::function<std::unique_ptr<PreparedRegion>(int, std::mutex&)> build
            = [&](int index, std::mutex& lock) {
                  auto prepared = std::make_unique<PreparedRegion>();
                  prepared->region = RegionOf(source.objects[fillable[static_cast<std::size_t>(index)]]);
                  if (!result.additionalSplices.empty())
                      prepared->region->ApplyAdditionalSplices(result.additionalSplices);
                  prepared->stitched = PrepareRegionRings(*prepared->region, effects, request, &lock);
                  return prepared;
              };
        // An object costs about as much as it has points; the dearest are begun first.
        std::vector<std::size_t> points(fillable.size(), 0);
        for (std::size_t i = 0; i < fillable.size(); ++i)
            for (const ScanOutline& outline : source.objects[fillable[i]])
                points[i] += outline.size();
        std::vector<COutlineRegion*> stitched;
        for (std::unique_ptr<PreparedRegion>& prepared :
            BuildInParallel(objectCount, workers, build, DearestFirst(points))) {
            if (prepared->stitched)
                stitched.push_back(prepared->region.get());
            result.regions.push_back(prepared->region.release());
        }
        AddStitchObjects(stitched, effects, request, count, workers);
    } else {
        for (const std::size_t index : fillable) {
            std::unique_ptr<COutlineRegion> region = RegionOf(source.objects[index]);
            if (!result.additionalSplices.empty())
                region->ApplyAdditionalSplices(result.additionalSplices);
            PrepareOutlineRegion(*region, effects, request, count);
            result.regions.push_back(region.release());
        }
    }
    if (counter)
        *counter = count;
    for (AdditionalSplice* extra : result.additionalSplices)
        delete extra;
    result.additionalSplices.clear();
    return fill.release();
}

void CPolygonProcessor::AppendFill(CStitchFill* fill, CStitchFill* other)
{
    CStitchFill::State& to = fill->GetState();
    CStitchFill::State& from = other->GetState();
    to.regions.splice(to.regions.end(), from.regions);
    to.spliceConnects.splice(to.spliceConnects.end(), from.spliceConnects);
    to.refusals.insert(to.refusals.end(), from.refusals.begin(), from.refusals.end());
    from.refusals.clear();
}

} // namespace corvantia
