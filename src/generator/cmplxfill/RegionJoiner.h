#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

class CCmplxFillGraph;
class CFillContour;
class CFillOutlineSet;
class CFillRegion;

/// The travel between the ends of the regions of one fill graph: where a region's stitching stops at an end
/// (overlap rows included), whether two ends are joined by the next stitch alone, at which height a run from
/// one to the other keeps inside the fill, and the run itself, sewn through the graph's stitcher. Row indices
/// here are absolute fill rows; end codes are `RegionEnd`'s and side codes `RowSide`'s.
class CRegionJoiner {
public:
    /// Side code of a travel that starts at the graph's lead-in point.
    static constexpr int kLeadInSide = 4;

    explicit CRegionJoiner(CCmplxFillGraph& graph);

    static int ExitSide(int row) { return (row % 2) != 0 ? 1 : 2; }
    static int EntrySide(int row) { return (row % 2) != 0 ? 2 : 1; }

    int EndRow(const CFillRegion* region, int end) const;
    double EndX(const CFillRegion* region, int end, int side) const;
    /// The x of the region's left (side 1) or right boundary at height y; with `follow` the boundary is read in
    /// the neighbouring region where y lies beyond the region's own scan rows.
    double XAtHeight(const CFillRegion* region, double y, int side, bool follow) const;
    bool CanJoinDirectly(const CFillRegion* a, int endA, const CFillRegion* b, int endB) const;
    /// The height at which a travel from a's end to b's end runs; with both x limits given and the two ends side
    /// by side, the limits receive the x range open to the travel at that height.
    double CrossingHeight(const CFillRegion* a, int endA, const CFillRegion* b, int endB, double* xA, double* xB) const;

    void TravelBetweenEnds(const CFillRegion* a, int endA, const CFillRegion* b, int endB, int side);
    CPoint2D TravelToMiddle(const CFillRegion* a, int endA, const CFillRegion* b, int endB);
    CPoint2D TravelViaMiddles(const CFillRegion* a, int endA, const CFillRegion* b, int endB);
    /// Travel through the region from one end to the other, without sewing its rows.
    void TravelThroughRegion(CFillRegion* region, int direction, int startSide, int endSide, const CPoint2D* start);
    /// Moves the needle along the region's end row before it leaves the region.
    void MoveAlongEndRow(const CFillRegion* region, const CPoint2D& needle, int end, int startSide, int endSide,
        bool needleMode, bool otherSide);

    /// The contour's crossing-list index of a fill row, -1 outside the contour's rows.
    int RowOffset(const CFillContour& contour, int row) const;
    /// Height of an absolute fill row.
    double RowHeight(int row) const;

private:
    int OverlapRows() const;
    bool Wide() const;
    /// x moved onto the stitch grid of the row at height y: the first position at or after it for side 1, else
    /// the last at or before it.
    double Snap(double x, double y, int side) const;
    double ClampIntoBoundaries(const CFillRegion* region, double x, double y, double low, double high) const;
    double FacingHeight(const CFillRegion* a, int endA, const CFillRegion* b, int endB, double xA, double xB) const;
    double SideBySideHeight(const CFillRegion* a, int end, const CFillRegion* b, double* xA, double* xB) const;
    /// The travel span along height y, or, where the way to it or along it would leave the fill, a way round
    /// to `fallback` (b's entry) that keeps inside.
    void SewSpan(double y, double x0, double x1, const CPoint2D& fallback);
    CPoint2D TravelToMiddleOf(const CFillRegion* a, int endA, const CFillRegion* b, int endB, bool fromMiddle);

    CCmplxFillGraph* m_graph;
    const CFillOutlineSet* m_set;
};

} // namespace corvantia
