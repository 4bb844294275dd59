#pragma once

#include "geometry/points/Point2D.h"

#include <list>
#include <vector>

namespace corvantia {

class CFillGraph;
class CGraphRegion;
class CSGFillEffects;
class CSGFillInformation;
class CStitchFill;
struct SpliceConnect;

/// The graphs of one stitching pass, in the order the pipeline collected them.
using FillGraphList = std::vector<CFillGraph*>;

/// Overlaps the graphs of a pass at the splices that cut the fill and links them across those splices and
/// through the splice points they share.
void ConnectFillGraphs(FillGraphList& graphs, const std::list<SpliceConnect*>& splices, bool link, double overlap);
/// Links graphs that nothing joins yet through their nearest facing boundary points; graphs that cannot be
/// reached are dropped from the pass.
void ConnectGraphs(FillGraphList& graphs);
/// A depth-first path over the graph links from one graph to another.
void FindGraphPath(CFillGraph* from, CFillGraph* to, FillGraphList& out);
/// Orders the pass from the graph nearest the entry point to the graph nearest the exit point and sets every
/// graph's entry and exit points; the first graph, or null.
CFillGraph* OrderFillGraphs(FillGraphList& graphs, FillGraphList& out, const CPoint2D& entry, const CPoint2D& exit);
/// Prepares and stitches the graphs one after the other.
void StitchFillGraphs(
    const FillGraphList& graphs, CSGFillInformation* request, CStitchFill* output, CSGFillEffects* effects);

/// Whether a design point lies inside a region of the graph, or within the tolerance of its outline.
int RegionContainsPoint(CGraphRegion& region, CFillGraph& graph, const CPoint2D& p, double tolerance);
bool GraphContainsPoint(CFillGraph& graph, double x, double y, double tolerance);

} // namespace corvantia
