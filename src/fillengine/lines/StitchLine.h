#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CFillGraph;
class CGraphRegion;
class CPartitionLine;

/// Turns the rows of a fill graph into stitches. Rows come in fill space (horizontal, y the row height, x along
/// the row) between two edges; the line decides where the needle goes and hands every point to the graph, which
/// maps it to the design and writes it to the output. One pass over the rows is bracketed by BeginRows and EndRows.
class CStitchLine {
public:
    /// The side that GetRowEnd reads: -1 the left boundary, anything else the right.
    static constexpr int kLeftSide = -1;

    CStitchLine() = default;
    CStitchLine(const CStitchLine&) = delete;
    CStitchLine& operator=(const CStitchLine&) = delete;
    virtual ~CStitchLine();

    /// Stitches the row from x0 to x1 at height y; returns 0 when the row was taken as a satin alternation row.
    virtual int StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB,
        int counted, int rowCode, const double* yOverride);
    virtual void BeginRows(int first, int last, double value, int reverse) { }
    virtual void EndRows() { }
    /// +1 for an odd row and -1 for an even one.
    virtual int RowParity(int row) const { return row % 2 != 0 ? 1 : -1; }
    virtual int AdvanceSatinRow() { return 0; }
    /// Lengthens or shortens the row's two ends by the pull compensation, in place.
    virtual void ApplyPullCompensation(CFillGraph* graph, double& x0, double& x1, double y, int edgeA, int edgeB);
    virtual int IsPullCompensated() const;
    virtual int StitchWholeRow(CFillGraph* graph, CGraphRegion* region, double y) { return 0; }
    /// The point of the region's left (side -1) or right boundary at height y.
    virtual void GetRowEnd(CPoint2D& out, CFillGraph* graph, CGraphRegion* region, int side, double y);
    virtual int IsZigZag() const { return 0; }
    virtual int IsShortRow(double length) const { return 0; }
    /// The long-gap mark, set where the route passes over a gap or skips a short row: the graph's next point
    /// outside a row is then reached without travel stitches. Taking it clears it.
    virtual void SetLongGapMark(bool on) { }
    virtual bool TakeLongGapMark() { return false; }
    /// Moves the row counter past a row that is left out.
    virtual void SkipRow() { }
    /// Puts the line in slanted-row mode over the x range from low to high, the two ends of a closed strip.
    virtual void SetSlantedRange(double low, double high) { }
    /// Whether the row from x0 to x1 may be entered at either end: in slanted-row mode, and in the mode of a
    /// closed strip when the row spans the strip, whose ends meet in the design.
    virtual bool EntersAtEitherEnd(double x0, double x1) const { return false; }
    /// The line as a row stitcher of plain fills, which holds the fill's stitch length and density; none for a line
    /// of another kind. The graph asks this for every point it sews.
    virtual CPartitionLine* AsPartitionLine() { return nullptr; }
    virtual const CPartitionLine* AsPartitionLine() const { return nullptr; }
    /// Whether a gap of this length along a row may be passed over instead of being sewn.
    bool CanPassGap(double length) const { return length < gapThreshold; }

    int zigZag = 0;
    double XPullComp = 100.0;
    double YPullComp = 100.0;
    double XPullOffset = 0.0;
    double YPullOffset = 0.0;
    double MinColWidth = 0.0;
    double MaxColWidth = 0.0;
    double MaxPullComp = 0.0;
    int SmallColumnPullComp = 0;
    double SmallColumnWidth = 20.0;
    double SmallColumnPullScale = 110.0;
    int reverse = 0;
    CPoint2D lastPoint; ///< the end of the last row laid; its y is the level of that row
    double gapThreshold = 0.0;
    std::vector<double> rowLengths; ///< lengths of the counted rows

private:
    double RowAngle(CFillGraph* graph, double x0, double x1, double y, int edgeA, int edgeB) const;
};

} // namespace corvantia
