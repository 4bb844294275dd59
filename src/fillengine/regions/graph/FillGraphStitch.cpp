#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/passes/FillGraphPasses.h"
#include "fillengine/regions/sequencer/GraphSequencer.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <vector>

namespace corvantia {

void CFillGraph::ConnectSplices(const std::list<SpliceConnect*>& splices, bool link)
{
    FillGraphList pass{this};
    ConnectFillGraphs(pass, splices, link, SpliceOverlap);
}

void CFillGraph::StitchAttachedUnderlays(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    for (CFillGraph* underlayGraph : {firstUnderlay, secondUnderlay}) {
        if (!underlayGraph)
            continue;
        underlayGraph->entryPoint = entryPoint;
        underlayGraph->exitPoint = entryPoint;
        FillGraphList pass{underlayGraph};
        FillGraphList ordered;
        OrderFillGraphs(pass, ordered, entryPoint, entryPoint);
        double x = 0.0;
        double y = 0.0;
        if (underlayGraph == secondUnderlay && out && out->GetLastStitch(x, y) && !ordered.empty()) {
            ordered.front()->AllowInteriorEntryExit = 1;
            ordered.front()->entryPoint = {x, y};
        }
        StitchFillGraphs(ordered, fillRequest, out, chain);
    }
}

void CFillGraph::Stitch(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    StitchAttachedUnderlays(out, fillRequest, chain);
    if (!underlay && out)
        out->NoteTopLayerStart();
    sequenced = 1;
    // Preparing the graph may have moved its regions' chains, whose outlines are indexed afresh for the stitching.
    // The piece's own outline stays as the graph was built on it: its index, which the stitching of a piece joined
    // to this one may have built already, is kept.
    m_outlineIndex.reset();
    CGraphSequencer sequencer;
    sequencer.Sequence(this, &entryPoint, &exitPoint);
    sequencer.EmitSequence();
    // Only the graph's own stitching reads its regions' outline index: a fill of many objects lets each go once its
    // graph is sewn, rather than holding all of them to the end.
    m_outlineIndex.reset();
    ReleaseSewnJoins();
}

void CFillGraph::ReleaseSewnJoins()
{
    // The graphs still being sewn are this one and those that it was sewn from, each the piece before the next.
    std::vector<const CFillGraph*> sewing;
    for (const CFillGraph* g = this; g && std::find(sewing.begin(), sewing.end(), g) == sewing.end();
         g = g->previousPiece)
        sewing.push_back(g);
    for (const ConnectedGraphStruct& c : connectedGraphs) {
        CFillGraph* joined = c.graph;
        if (!joined || joined->sequenced != 1 || std::find(sewing.begin(), sewing.end(), joined) != sewing.end())
            continue;
        joined->m_shapeIndex.reset();
        joined->m_shapeOnSplice = {};
        // Its regions' containment bands are asked only before the pass is sewn and while a graph is sewn or
        // joined to the one being sewn.
        for (const auto& region : joined->m_regions)
            region->bands.reset();
    }
}

} // namespace corvantia
