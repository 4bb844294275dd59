#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CCmplxFillGraph;

/// Ends of a region: its top (last fill row) and its bottom (first fill row).
namespace RegionEnd {
inline constexpr int kTop = 1;
inline constexpr int kBottom = 2;
} // namespace RegionEnd

/// Sides of a row: left, right, its middle, and none.
namespace RowSide {
inline constexpr int kNone = 0;
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 3;
} // namespace RowSide

/// A run of consecutive rows of a complex fill in which every row has one segment inside the fill, in the
/// row frame. Fill rows lie one half spacing apart and are numbered from the graph's bottom row; the scan rows
/// between them come from the outline set's finer grid.
class CFillRegion {
public:
    explicit CFillRegion(CCmplxFillGraph& graph);

    int RowCount() const { return static_cast<int>(fillLeft.size()); }
    bool HasRows() const { return !fillLeft.empty() && !fillRight.empty(); }
    /// Height of a relative fill row.
    double RowY(int row) const { return (row + firstFillRow) * halfSpacing + bottomRowY; }
    CPoint2D GetLeftPoint(int row) const { return {fillLeft[row], RowY(row)}; }
    CPoint2D GetRightPoint(int row) const { return {fillRight[row], RowY(row)}; }
    CPoint2D GetCentrePoint(int row) const { return {(fillLeft[row] + fillRight[row]) * 0.5, RowY(row)}; }
    /// Row ends of rows beyond the region, read in the linked regions.
    double GetLeftEnd(int row) const;
    double GetRightEnd(int row) const;
    bool IsAbove(const CFillRegion* other) const;
    bool IsBelow(const CFillRegion* other) const;

    // Row-range requests to the graph's stitcher.
    void StitchAllUp();
    void StitchAllDown();
    int StitchAllButLastUp();
    int StitchAllButLastDown();
    void StitchAboveFirstUp();
    void StitchAboveFirstDown();
    void StitchInnerUp();
    void StitchInnerDown();
    int StitchLastRow(int side);
    void StitchFirstRow(int side);
    int StitchSecondLastRow();
    void StitchSecondRow();

    // Travel runs that keep inside the region, sewn through the graph's stitcher. Sides are `RowSide`'s; a
    // given point wins over a side.
    /// From row 0 to the last row, reversed with `reverse`.
    void TravelUp(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool reverse);
    /// From the last row to row 0.
    void TravelDown(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end);
    /// Along the left (side 1) or right ends of the rows, upwards or downwards; marks the region started.
    void EdgeRunUp(int side);
    void EdgeRunDown(int side);
    /// A path from a to b that keeps inside the region's rows; sews nothing.
    void InsidePath(const CPoint2D& a, const CPoint2D& b, std::vector<CPoint2D>& path) const;
    /// Along the region from its first row upwards (direction 1) or from its last row downwards, through the
    /// travel graph's rows where the way bends.
    void RowTravel(int direction, int startSide, int endSide);
    /// A path from `start` to the exit side of the last (first) row and on into the first (last) row of the
    /// neighbouring region; answers the point reached in that region.
    CPoint2D StepIntoRegionAbove(
        const CPoint2D& start, int exitSide, const CFillRegion& next, std::vector<CPoint2D>& path) const;
    CPoint2D StepIntoRegionBelow(
        const CPoint2D& start, int exitSide, const CFillRegion& next, std::vector<CPoint2D>& path) const;

    /// Moves the point's x inside its row, 1 mm from both ends (to the middle of a narrower row).
    CPoint2D ClampIntoRow(CPoint2D point, int maxRow) const;
    /// Inserts points so that the path does not leave the region.
    void RepairPath(std::vector<CPoint2D>& points) const;
    /// Whether this region, or one reached through its regions above or below, holds the absolute row and x.
    bool FindChainTo(int row, double x, int depth, std::vector<CFillRegion*>& chain);

    /// The visiting records of the region and its subtree, finishing the regions above (below) first.
    void SequenceFromTop();
    void SequenceFromBottom();

    CCmplxFillGraph* graph;
    double bottomRowY = 0.0;
    double topRowY = 0.0;
    double halfSpacing = 0.0;
    int lastFillRow = -1;
    int firstFillRow = 0;
    std::vector<double> fillLeft;
    std::vector<double> fillRight;
    std::vector<double> scanLeft;
    std::vector<double> scanRight;
    int firstScanRow = 0;
    int subdivision = 1;
    CFillRegion* upperLink = nullptr;
    CFillRegion* lowerLink = nullptr;
    int topCovered = 0;
    int bottomCovered = 0;
    std::vector<CFillRegion*> above;
    std::vector<CFillRegion*> below;
    int visited = 0;
    int inSequence = 0;
    int started = 0;
    int done = 0;
    std::vector<CFillRegion*> branchesAbove;
    std::vector<CFillRegion*> branchesBelow;
    int lastRowDone = 0;
    int firstRowDone = 0;
    int firstRowSkip = 0;

private:
    bool RepairSegment(std::vector<CPoint2D>& points, std::size_t index) const;
    int RequestRows(int startRow, int endRow, int side, int join);
    /// The row's point on a side: 1 its left end, 3 its middle, any other value its right end.
    CPoint2D SidePoint(int row, int side) const;
    /// The end of row 0 (the last row) that a run takes by the parity of `parityRow` when no side is named.
    CPoint2D ParityEnd(int row, bool right) const;
    void ThinRun(std::vector<CPoint2D>& points) const;
    void CutCorners(std::vector<CPoint2D>& path, int lastRow) const;
    void AddRun(const std::vector<CPoint2D>& points) const;
    void TravelUpThroughScanRows(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool reverse);
    void TravelWithoutScanRows(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool up);
    int FineRowOfRow(int row) const;
};

} // namespace corvantia
