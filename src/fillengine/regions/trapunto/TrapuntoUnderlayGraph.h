#pragma once

#include "fillengine/regions/trapunto/TrapuntoGraph.h"

#include <unordered_set>
#include <vector>

namespace corvantia {

/// The edge-walk and fill underlays, sewn on the trapunto ladder. An edge walk sews only the borders, held in
/// from the outline by the underlay's margin, with the region ends trimmed where the area is too narrow for two
/// borders and where regions split or merge; a fill underlay sews the rows at its own density and stitch length,
/// in a frame turned by its angle.
class CTrapuntoUnderlayGraph : public CTrapuntoGraph {
public:
    /// selector picks the first or the second active underlay of the request.
    CTrapuntoUnderlayGraph(int selector, CSGFillInformation* request);

    void Build(CScanOutlines& outlines, CSGFillInformation* request, double density) override;
    bool IsStitchEdge(CEdge* edge, StitchEdgeKey& key) override;
    /// An edge walk sews the region ends as well when its route would leave one out.
    void StitchSequence(StitchRoute& route) override;
    void Prepare(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects) override;
    void FindEndVertices(
        CVertex*& entry, CVertex*& exit, const CPoint2D* entryPoint, const CPoint2D* exitPoint) override;
    CPoint2D MapPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut) override;
    CPoint2D TransformPoint(double x, double y) override;
    bool MapsPointsUnchanged() const override { return false; }
    void AdjustRegionEnds() override;
    /// A fill underlay on the held-in outline, and an edge walk that begins the output, start at their start
    /// vertex. An edge walk's borders are travelled in short pieces, which are not sewn while the needle can go on
    /// straight; with no needle placed yet, the walk would begin only where a long piece first came, anywhere
    /// round the shape.
    bool SewsFromStartVertex() const override;
    bool TravelsRoundShapeBends() const override;
    bool RegionsHeldIn() const override;
    double LeadInMargin() const override;
    bool TravelsToJoinedPieceInSteps() const override;
    CVertex* SplitRegionAt(
        CGraphRegion* region, double y, int side, int computeEnds, int exact, CGraphRegion** newRegion) override;

    int UnderlayWidthType = 0;
    double UnderlayWidthPct = 60.0;
    double UnderlayStLength = 20.0;
    double UnderlayDensity = 20.0;
    double UnderlayAngle = 0.0; ///< radians
    double UnderlayTravel = 20.0; ///< the travel length of a fill underlay that also sews its borders
    /// A fill underlay built on the outline already held in by its margin: its region ends and row ends are not
    /// held in again, and its vertices lie where its stitches may go.
    bool heldIn = false;

private:
    bool IsFill() const;
    /// Whether the route leaves out a region end longer than a stitch.
    bool LeavesRegionEndOut(const StitchRoute& route);
    /// A connector across a region's end longer than a stitch of the walk, which the walk sews when its route
    /// would leave a region end out.
    bool IsWalkedRegionEnd(CEdge& edge);
    /// Whether a row lies so near a region's end at a split or a merge that travel along it would follow the
    /// outline there.
    bool RunsAlongBranching(const CEdge& edge) const;
    void TrimNarrowEnds();
    void InsetBranchings();
    /// Holds the ends of a fill underlay's regions that border on nothing in from the outline by its margin.
    void HoldInFreeEnds();
    /// Brings the held-in ends of a region lower than its two insets together, so that they never pass each
    /// other and leave the region.
    void KeepEndsInside();
    /// Holds a free end of a region in, where the walk would turn back on its own thread beside a side that runs
    /// nearly along the rows, to the first row level where it has room.
    void HoldFreeEndsWhereTheWalkHasRoom();
    /// The walk's two ends at a row level, and whether each fell back to the row's middle beside a side that runs
    /// nearly along the rows.
    struct WalkEnds {
        double left = 0.0;
        double right = 0.0;
        bool leftCrowded = false;
        bool rightCrowded = false;
    };
    WalkEnds WalkEndsAt(CGraphRegion& region, double y);
    /// The row level, going from a free end at `from` towards `to`, to which the end is held in so that the walk
    /// does not turn back on its own thread; `from` where it would not.
    double RoomyLevel(CGraphRegion& region, double from, double to);

    double m_fillDensity = 4.0; ///< the main fill's density
    /// The region ends an edge walk sews because its first route left one out.
    std::unordered_set<const CEdge*> m_walkedEnds;
};

} // namespace corvantia
