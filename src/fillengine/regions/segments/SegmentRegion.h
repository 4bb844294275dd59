#pragma once

#include "geometry/points/Point2D.h"

#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace corvantia {

class EdgeFillTransformation;
class CFillGraph;
class CSGFillEffects;
class CSGFillInformation;
class COutlineRegion;
class CRegionPoint;
class CScanOutlines;
class CSegment;
class CStripOutline;
class CSGFillParams;

/// One piece of a fill region between direction chords: its corners, its boundary, its neighbours across the
/// chords, and the segment that maps it onto a strip in which the rows are straight.
class CSegmentRegion {
public:
    CSegmentRegion();
    virtual ~CSegmentRegion();
    CSegmentRegion(const CSegmentRegion&) = delete;
    CSegmentRegion& operator=(const CSegmentRegion&) = delete;

    /// Rails from the corners: the first from A backwards to C, the second from B forwards to D; without C the
    /// whole boundary is the first rail.
    void MakeSegment();
    /// Turns the region round, end for start, and its neighbours with it (all but the caller).
    void Reverse(CSegmentRegion* caller);
    /// Builds the segment from its start values onwards and hands the strip coordinates on to its neighbours.
    void PropagateForward(CSegmentRegion* caller, double valueB, double valueA);
    void PropagateBackward(CSegmentRegion* caller, double valueD, double valueC);
    /// Turns the strip half round about the pivot, and the neighbours' with it (all but the caller).
    void Flip(CSegmentRegion* caller, const CPoint2D& pivot);

    /// Whether the edge from `previous` to `point` leaves the region through its end chord (+1) or its start
    /// chord (-1).
    bool CrossesChord(int direction, const CPoint2D& point, const CPoint2D& previous) const;
    /// The heights of the start and end chords in strip space.
    double GetStartLevel() const;
    double GetEndLevel() const;
    /// The lowest and highest strip height over both rails.
    void GetLevelRange(double& lowest, double& highest) const;
    /// The number of further pieces the segment mapping splits the region into, beyond its first.
    int FurtherPieces() const;
    /// The piece the segment mapping's last mapped point belongs to.
    int CurrentPiece() const;
    /// A rail point in strip space: the mapping's own rail position when it has one, else the point mapped.
    CPoint2D MapRailPoint(int rail, std::size_t index) const;
    /// The strip points through which the rail runs between its points `index` and `index + 1`, in order from
    /// `index`: the mapping's own points between them, mapped as the rail points are.
    std::vector<CPoint2D> MapRailPointsBetween(int rail, std::size_t index) const;
    /// Whether the region's outline in strip space, as the outline walk wrote it, holds the point or passes
    /// within `reach` of it.
    bool StripReaches(const CPoint2D& p, double reach);
    /// How far the point lies outside that outline, and the nearest place on it; 0 inside it.
    double StripDistance(const CPoint2D& p, CPoint2D& nearest);
    /// Empties the mapped boundary before the outline walk writes it again.
    void ClearMappedBoundary();

    CRegionPoint* a = nullptr; ///< start corner 1
    CRegionPoint* b = nullptr; ///< start corner 2
    CRegionPoint* c = nullptr; ///< end corner on A's side; null for an end region
    CRegionPoint* d = nullptr; ///< end corner on B's side
    int flipped = 0;
    std::vector<CRegionPoint*> boundary; ///< closed, in trace order, beginning A, B
    std::list<CSegmentRegion*> successors;
    std::list<CSegmentRegion*> predecessors;
    std::unique_ptr<CScanOutlines> scanOutlines;
    std::unique_ptr<CSegment> segment;
    int turned = 0;
    int firstPiece = 0;
    int state = 0;
    std::vector<CPoint2D> mappedBoundary;
    double highestMapped = -std::numeric_limits<double>::max();
    double lowestMapped = std::numeric_limits<double>::max();
    CPoint2D mappedA;
    CPoint2D mappedB;
    CPoint2D mappedC;
    CPoint2D mappedD;

private:
    const CStripOutline& MappedOutline();

    /// The mapped boundary as an outline, made when first asked for.
    std::unique_ptr<CStripOutline> m_mappedOutline;

    void HandOnValues(CSegmentRegion* caller, bool forward);
};

/// One column made of a chain of segment regions that follow each other one to one: its two long sides, as
/// points of the source region (not owned).
struct CColumnRet {
    std::vector<CRegionPoint*> firstSide;
    std::vector<CRegionPoint*> secondSide;
};

/// The segment regions of one stitch object's region.
class CSegmentRegionList {
public:
    CSegmentRegionList();
    ~CSegmentRegionList();
    CSegmentRegionList(const CSegmentRegionList&) = delete;
    CSegmentRegionList& operator=(const CSegmentRegionList&) = delete;

    /// Cuts the region along its direction links into segment regions and sets their strip coordinates.
    void Build(COutlineRegion& region);
    /// Traces the region entered along the chord A->B, appended to the list, or null when it does not close.
    CSegmentRegion* TraceRegion(CRegionPoint* a, CRegionPoint* b, int& counter);
    /// Adds one chord pair that splits a region bounded by three or more chords; true when it did.
    bool SplitBranchRegion(CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds,
        const std::vector<CRegionPoint*>& secondEnds);
    /// For a region bounded by three or more chords that no split line reaches: cuts off the arm of the chord
    /// that lies most across the others with a seam parallel to it; true when it did.
    bool PartBranchRegion(CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds,
        const std::vector<CRegionPoint*>& secondEnds);
    /// For a junction that neither splits along its rows nor parts (arms meeting at an angle): splits it by the
    /// straight line through one of its corners that leaves every chord in a part of its own; true when it did.
    bool SplitBranchAcrossCorner(CSegmentRegion& region, const std::vector<CRegionPoint*>& firstEnds,
        const std::vector<CRegionPoint*>& secondEnds);
    /// The region that no predecessor leads to, found from the first region.
    CSegmentRegion* Root() const;

    /// Gives every region its direction identifiers and direction transformation, and the list its shared
    /// custom density when the chain has one.
    void PrepareDirections(CSGFillEffects* effects, COutlineRegion& region);
    /// Numbers the pieces from `pieceCounter` on and writes the regions' union in strip space into the list's
    /// evaluated scan outlines.
    void FillMultiDirection(CSGFillEffects* effects, int& pieceCounter);
    /// Up the first rails from `region`, and down the second rails of the neighbours the walk meets.
    void AddRegionOutline(CSegmentRegion* region, CScanOutlines& outlines, CSGFillEffects* effects);
    void AddNeighbourOutlines(CSegmentRegion* region, CScanOutlines& outlines, CSGFillEffects* effects);
    /// Tells the sweep which pieces of neighbouring regions lie before which; `order` > 0 turns the relation.
    void LinkAdjacentPieces(CScanOutlines& outlines, double order);
    /// The piece between `first` and `second` that owns a strip point; false when the two are not connected.
    bool LocatePiece(const CPoint2D& point, CSGFillEffects* effects, int first, int second, int& piece);
    /// A point this close to a strip's outline lies on it.
    static constexpr double kOnOutline = 1e-6;
    /// The piece that maps a strip point: the one it is given, unless the point lies farther than `kOnOutline`
    /// beyond that piece's strip. Then a point in another strip is mapped by that strip's piece, and a point in
    /// no strip moves to the nearest place on the nearest strip, whose piece maps it.
    int PieceHolding(CPoint2D& point, CSGFillEffects* effects, int piece);
    /// Appends one column per chain of regions.
    void ToColumns(std::vector<std::unique_ptr<CColumnRet>>& out);
    /// Builds the edge-fill transformation along the first column and the strip outline it fills.
    void BuildEdgeFill(const CSGFillParams& params, CSGFillEffects* effects, const CPoint2D& entry,
        const CPoint2D& exit, int& pieceCounter);
    /// The edge-fill strip of a fill underlay at an angle of its own: the strip's rectangle held in by `inset`
    /// (at its ends only when the strip is open), the holes of its band widened by it, all turned by `angle` and
    /// evaluated; empty when the inset leaves nothing of the strip, null without a strip.
    std::unique_ptr<CScanOutlines> BuildTurnedStrip(CSGFillEffects* effects, double angle, double inset);
    /// The main fill graph over the list's scan outlines, owned by the caller; null without scan outlines.
    std::unique_ptr<CFillGraph> CreateGraph(CSGFillInformation* request, CSGFillEffects* effects);

    std::list<std::unique_ptr<CSegmentRegion>> regions;
    COutlineRegion* source = nullptr;
    std::unique_ptr<CScanOutlines> scanOutlines;
    std::unique_ptr<EdgeFillTransformation> edgeFill;
    int edgeFillPiece = -1;
    /// Whether a seam parted a junction, so that the pieces form more than one chain laid out apart.
    bool parted = false;

private:
    bool TraceFromChord(COutlineRegion& region, int& counter, bool openOnly);
    void LayOutChains();
    /// Parts one region from the neighbours that lead towards another region whose strip it overlaps and that
    /// it has no way to along the successor lists; true when it did.
    bool PartOverlappingBranch();
    void AddHoles(CSGFillEffects* effects, CScanOutlines& outlines);
    CSegmentRegion* FirstContaining(const CPoint2D& p) const;
    CSegmentRegion* OwnerOfPiece(int piece) const;
    /// The piece of the region that owns a strip point: its first, or for a mapping of several pieces the one
    /// whose stretch of the rails the point lies beside.
    int PieceWithin(CSegmentRegion& r, const CPoint2D& point, CSGFillEffects* effects) const;
    void TraceNeighbours(CSegmentRegion& region, const std::vector<CRegionPoint*>& entry,
        const std::vector<CRegionPoint*>& far, int& counter);
};

/// Registers, for every piece of the list, the transformation that maps it in the graph.
void RegisterRegionPieces(CSegmentRegionList& list, CFillGraph& graph);

/// The point at the position on the ring edge after `after`: that point or its successor when the position lies
/// within 0.001 of it, else a new point between them.
CRegionPoint* InsertRegionPoint(COutlineRegion& region, const CPoint2D& position, CRegionPoint* after);

} // namespace corvantia
