#pragma once

#include "fillengine/lines/StitchLine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace corvantia {

class CSGFillInformation;
struct SideTip;
class CSGStitchLineParams;
class CStitchFill;

/// The row stitcher of plain fills: stitch positions on a grid shifted row by row along the partition lines
/// (or at random), satin and zigzag rows, short rows and a random edge.
class CPartitionLine : public CStitchLine {
public:
    /// Flags of a Sequin fill's stitches: the row ends, and the places between.
    static constexpr int kSequinEnd = 50;
    static constexpr int kSequinStep = 51;
    /// Row code that asks for the full row even in satin and zigzag fills.
    static constexpr int kFullRowCode = 10;
    /// Random stitch lengths never fall below this.
    static constexpr double kShortestRandomStep = 5.0;

    CPartitionLine(const CSGFillInformation& request, CStitchFill* output);
    /// A line of the request with its stitch-line values taken from `line` instead of the fill's own.
    CPartitionLine(const CSGFillInformation& request, CStitchFill* output, const CSGStitchLineParams& line);

    int StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB,
        int counted, int rowCode, const double* yOverride) override;
    void BeginRows(int first, int last, double value, int reverse) override;
    void EndRows() override;
    int RowParity(int row) const override;
    int AdvanceSatinRow() override;
    CPartitionLine* AsPartitionLine() override { return this; }
    const CPartitionLine* AsPartitionLine() const override { return this; }
    int IsZigZag() const override { return zigZag; }
    int IsShortRow(double length) const override;
    void SetLongGapMark(bool on) override { continueRow = on ? 1 : 0; }
    bool TakeLongGapMark() override;
    void SkipRow() override { rowIndex += rowStep; }
    void SetSlantedRange(double low, double high) override;
    bool EntersAtEitherEnd(double x0, double x1) const override;

    /// The first stitch position at or after x on the row at height y.
    double FirstPositionFrom(double x, double y);
    /// The last stitch position before x (x itself when it lies on the grid).
    double LastPositionBefore(double x, double y);

    CStitchFill* output;
    int rowCount = -1;
    int RandomEdge = 0;
    int RandomEdgeType = 0;
    double randomEdgeFraction = 0.0;
    double prevRowY = 0.0;
    int lastRowShort = 0;
    /// While set, the graph adds the next point as if inside a row; the graph clears it.
    int continueRow = 0;
    int sequin = 0;
    int rowMode = 0;
    double rangeLo = 0.0;
    double rangeHi = 0.0;
    double rowParam = 4.0;
    double StLength = 0.0;
    std::array<std::uint8_t, 8> PartitionSequence{};
    int NumPartLine = 0;
    double PartLineAngle = 0.0;
    double Density = 0.0;
    double MinLineStitchLength = 0.0;
    int trapuntoOrDecorative = 0;
    /// A trapunto's or decorative fill's top layer: its grid rows go out to the side tips between them.
    bool visitsSideTips = false;
    int satin = 0;
    int shortState = 0;
    double randomShift = 0.0;
    double TravelLength = 0.0;
    double SatinValue = 0.0;
    int RandomFill = 0;
    int RandomFillType = 0;
    double RandomFillFactor = 0.0;
    int rowIndex = 0;
    int reservedRow = 0;
    int rowStep = 0;

protected:
    /// Whether the point of the current row at (x, y) lies farther than `reach` from the needle in the design.
    bool LiesBeyondTurn(double x, double y, double reach);
    /// One point of the current row through the graph; answers whether the graph added it.
    bool Emit(double x, double y, int code, int kind, double jump = 0.0);
    void SetInRow(bool inRow);
    /// Row codes 10 and 11 ask for the full row; 11 leaves its start point out.
    static bool IsFullRowCode(int rowCode);
    /// Moves the row's ends at random when the line has a random edge.
    void ApplyRandomEdge(double& x0, double& x1);

private:
    int StitchSatinAlternation(double x0, double x1, double y, int rowCode, int kind);
    void ResetShortState(double x0, double x1);
    /// A full row's stretch and heights: at level y, slanted about y from s (the line's slanted row mode), or
    /// running straight from its start level to its end level.
    struct FullRow {
        double x0;
        double x1;
        double y;
        double s;
        bool slanted;
        double startLevel;
        double endLevel;
        double HeightAt(double p) const;
    };
    void StitchFullRow(const FullRow& row, int rowCode, int kind, bool counted, bool wasContinued);
    double RandomPhase();
    double PartitionOffset(double y) const;

    /// Whether the region's right side lies to the right of its left side at height y.
    bool RegionRunsRight(double y) const;
    /// Goes out from the needle along the region's side to each tip and back toward the row's end `rowEnd`, which
    /// it reaches when `reachBack`.
    void VisitTips(const std::vector<SideTip>& tips, const CPoint2D& rowEnd, bool reachBack);

    CFillGraph* m_graph = nullptr;
    CGraphRegion* m_region = nullptr;
    int m_edgeA = 0;
    int m_edgeB = 0;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
};

} // namespace corvantia
