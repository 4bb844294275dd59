#pragma once

#include <list>
#include <mutex>

namespace corvantia {

class COutlineRegion;
class CSGFillEffects;
class CSGFillInformation;
class CStitchFill;
struct SpliceConnect;

/// Builds one region of a fill: cleans and measures its rings and gives it its stitch object, numbered from the
/// counter, which advances. When the chain's direction lines ask for a derived direction, a region that no line
/// crosses only receives direction links from its skeleton, and the lines learn whether it branches; `lock`, when
/// given, guards the lines while regions are prepared on several threads.
void PrepareOutlineRegion(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter,
    std::mutex* lock = nullptr);

/// Turns the regions of a fill into stitches written to the fill: every stitch object builds its graphs, then the
/// layers are stitched in passes joined across objects, from the request's entry point towards its exit point.
void RunFillPipeline(const std::list<COutlineRegion*>& regions, const std::list<SpliceConnect*>& splices,
    CStitchFill* fill, CSGFillInformation* request, CSGFillEffects* effects);

} // namespace corvantia
