#pragma once

#include "fillengine/regions/graph/FillGraph.h"

#include <vector>

namespace corvantia {

/// The graph of ordinary fill rows: one or more row edges per region from the middle of its bottom row to the
/// middle of its top row, cut edges that chain the vertices lying on a cut between regions, and split edges
/// where a region is split at an intermediate level.
class CPartitionGraph : public CFillGraph {
public:
    /// walkMode bit: the column underlay's centre walk places row crossings at the middle of each row.
    static constexpr int kCentreWalk = 1;

    CPartitionGraph() = default;
    ~CPartitionGraph() override;

    void Build(CScanOutlines& outlines, CSGFillInformation* request, double extra) override;
    int GetEdgePriority(CVertex* vertex, CEdge* edge) override { return edge->kind == kRowEdge ? 1 : 0; }
    bool MergeRegions(
        CFillGraph* lowerGraph, CGraphRegion* lower, CFillGraph* upperGraph, CGraphRegion* upper) override;
    CVertex* SplitRegionAt(
        CGraphRegion* region, double y, int side, int makeRow, int fine, CGraphRegion** extra) override;
    void AdjustEndVertices(CVertex*& start, CVertex*& end) override;

    void AddCutEdges();
    void UpdateEdgeWeight(CEdge* edge);
    static void MoveEdgeEnd(CVertex* newVertex, CVertex* oldVertex, CEdge* edge);

    int walkMode = 0;
    int bentRowsFlag = 0;

private:
    void CollectBottom(CGraphRegion* region, std::vector<CVertex*>& cut, std::vector<unsigned>& visits);
    void CollectTop(CGraphRegion* region, std::vector<CVertex*>& cut, std::vector<unsigned>& visits);
    int IndexOf(const CGraphRegion* region) const;
};

} // namespace corvantia
