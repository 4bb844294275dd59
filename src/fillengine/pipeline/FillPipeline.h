#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace corvantia {

class COutlineRegion;
class CSGFillEffects;
class CSGFillInformation;
class CStitchFill;
struct SpliceConnect;

/// Cleans and measures the rings of one region of a fill; true when the region is to be stitched. When the chain's
/// direction lines ask for a derived direction, a region that no line crosses only receives direction links from
/// its skeleton, and the lines learn whether it branches; `lock`, when given, guards the lines while regions are
/// prepared on several threads.
bool PrepareRegionRings(
    COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, std::mutex* lock = nullptr);

/// Gives a region to be stitched its stitch object, numbered from the counter, which advances past the numbers the
/// object takes. Objects are numbered on one thread, in region order, so that every object of a fill has numbers
/// of its own.
void AddStitchObject(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter);

/// Gives every region its stitch object as AddStitchObject does one region after the other, in region order. Where
/// no object can be cut into strips and the chain maps without change, each object takes one number and its
/// wireframe reads nothing that another's build writes: the wireframes are then built on up to `workers` threads
/// and numbered here in region order, so that the objects are the same whatever the number of threads.
void AddStitchObjects(const std::vector<COutlineRegion*>& regions, CSGFillEffects* effects, CSGFillInformation* request,
    int& counter, int workers);

/// Both of the above, on the caller's thread.
void PrepareOutlineRegion(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter);

/// Turns the regions of a fill into stitches written to the fill: every stitch object builds its graphs, then the
/// layers are stitched in passes joined across objects, from the request's entry point towards its exit point.
void RunFillPipeline(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects);
/// How many fills the pipeline has stitched in this process, on every thread.
std::uint64_t FillPipelineRuns();

/// Builds every object's graphs and prepares them as the pipeline does, pass by pass in its order with the choices by
/// width it makes, and routes none: the graphs' rows stand where the stitches would follow them, the request holds
/// what stitching would have chosen, and no stitch is written. Answers the number of stitch objects.
int LayOutFillGraphs(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects);

} // namespace corvantia
