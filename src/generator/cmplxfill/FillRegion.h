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
    int StitchLastRow(int side);
    void StitchFirstRow(int side);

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
    void RequestRows(int startRow, int endRow, int side, int join);
};

} // namespace corvantia
