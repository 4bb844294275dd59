#pragma once

#include "fillengine/regions/partition/PartitionGraph.h"

namespace corvantia {

/// The graph of the underlays sewn in rows across the fill: zigzag, centre walk and double zigzag, and the
/// pipeline's bare graph. It builds the partition graph's regions and edges and marks the route so that the
/// rows come out as the underlay type asks.
class CColUnderlayGraph : public CPartitionGraph {
public:
    /// Sew codes of a centre walk route: a row edge walked along its centre, sewn or travelled.
    static constexpr int kWalkSewn = 26;
    static constexpr int kWalkTravelled = 27;
    static constexpr int kBareGraph = -2;
    /// The underlay rows end this far inside a branching, in fill row spacings, at most kMaxEndInset.
    static constexpr double kEndInsetRows = 1.5;
    static constexpr double kMaxEndInset = 6.0;

    /// selector picks the first or second active underlay of the request; kBareGraph makes the bare graph.
    CColUnderlayGraph(CSGFillInformation* request, int selector);

    void Prepare(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects) override;
    bool IsStitchEdge(CEdge* edge, StitchEdgeKey& key) override;
    void FindEndVertices(
        CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint) override;
    void StitchSequence(StitchRoute& route) override;
    void AdjustEndVertices(CVertex*& start, CVertex*& end) override;
    int EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut, int flag1, int flag2,
        double minimumJump) override;

    int widthType = 0;
    double widthPct = 0.0;
    double borderMargin = 0.0;
    double stLength = 0.0;
    double density = 0.0;
    double angle = 0.0;
    double fillDensity = 4.0;

private:
    /// For an underlay, the vertex at the found vertex's region end that lies nearest the point: the corners
    /// stand at the ends of that end's row, the row edges start between them.
    CVertex* NearestAtRegionEnd(CVertex* found, const CPoint2D& point);
    /// Takes back the end extensions of regions without height, which hold no rows to walk.
    void KeepFlatRegionsUnextended();
};

/// The graph that stitches a fill, an underlay or a trapunto fill, chosen from the request's generated-underlay
/// selector and fill parameters; null for a graph kind this engine cannot make.
std::unique_ptr<CFillGraph> CreateFillGraph(CSGFillInformation* request);

} // namespace corvantia
