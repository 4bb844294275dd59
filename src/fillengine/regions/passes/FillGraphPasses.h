#pragma once

#include "geometry/points/Point2D.h"

#include <functional>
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
/// Makes a graph ready to be stitched: its stitch line and the settings it is sewn with.
using PrepareGraph = std::function<void(CFillGraph&)>;
/// Stitches the graphs one after the other. Each graph that is not an underlay is prepared again just before it
/// is stitched, once the request's automatic stitch type follows the graph's own width; `prepare`, when given,
/// does that in place of the plain preparation, so that what the pass laid on the graph is laid on it again.
void StitchFillGraphs(const FillGraphList& graphs, CSGFillInformation* request, CStitchFill* output,
    CSGFillEffects* effects, const PrepareGraph& prepare = {});
/// Does for the graphs what StitchFillGraphs does before it stitches each, in the same order: the automatic
/// stitch type follows each graph's width and each graph that is not an underlay is prepared again. Nothing is
/// stitched; the request is left with the choices that stitching leaves it with, unless stitching chooses again
/// for underlays attached to the graphs or for graphs its routing enters from another.
void PrepareFillGraphsInOrder(const FillGraphList& graphs, CSGFillInformation* request, CStitchFill* output,
    CSGFillEffects* effects, const PrepareGraph& prepare = {});

/// Whether a design point lies inside a region of the graph, or within the tolerance of its outline.
int RegionContainsPoint(CGraphRegion& region, CFillGraph& graph, const CPoint2D& p, double tolerance);
bool GraphContainsPoint(CFillGraph& graph, double x, double y, double tolerance);

} // namespace corvantia
