#pragma once

#include "generator/core/ObjectGenerator.h"
#include "geometry/points/Point2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CAreaNode;
class CFillOutlineParams;
class CFillOutlineSet;
class CFillRegion;
class CPatternTile;

/// Turns the rows of a complex fill into stitches. It works in the row frame of the fill (rows horizontal)
/// and hands every point, turned back into the design, to the output of its generator base; it also knows
/// where on a row the needle may penetrate.
class CRegionStitcher : public CObjectGenerator {
public:
    /// Rows per offset cycle for each rows-per-cycle code.
    static constexpr std::array<int, 10> kRowsPerCycle{0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    static constexpr int kOrderEnd = 9;

    CRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set);
    ~CRegionStitcher() override;

    virtual void SetRowAngle(double angle) { m_rowAngle = angle; }
    virtual double PrevPenetration(double x, double y);
    virtual double NextPenetration(double x, double y);
    virtual int Prepare() = 0;
    /// Stitches the row segment from x1 to x2 on row y, travelling first through `path` when one is given.
    virtual GenStatus StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int keepEnd,
        const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode)
        = 0;

    CPoint2D RowToDesign(const CPoint2D& p) const { return p.Rotate(m_rowAngle); }
    CPoint2D DesignToRow(const CPoint2D& p) const { return p.Rotate(-m_rowAngle); }
    /// The current needle position in the row frame.
    CPoint2D CurrentRowPoint() const { return DesignToRow(CurrentPoint()); }

    /// Sews the rows of a region from `startRow` to `endRow`: side 0 lets each row's parity choose its
    /// direction, 1 starts the first row at its left end, 2 at its right end.
    GenStatus StitchRows(CFillRegion& region, int startRow, int endRow, int side, int join);
    /// Moves the needle along row-frame points as a run of stitches.
    GenStatus StitchPath(const std::vector<CPoint2D>& path);
    /// A travel run: each point in turn is the next needle position.
    GenStatus AddRun(const std::vector<CPoint2D>& points) { return StitchPath(points); }
    /// Sews along one row from x0 to x1.
    GenStatus StitchRowSpan(double y, double x0, double x1);
    /// One stitch at a row-frame point.
    GenStatus AddPoint(const CPoint2D& p);
    /// Continues the run from a row-frame point without a stitch there: the next move starts at it.
    void SetCurrentRowPoint(const CPoint2D& p);
    /// Before a row of a fill with a row indent: the last row point and the needle, where they lie beyond half
    /// the indent along the row, move back by the indent.
    void IndentRow(double indent);

    /// Readies another stitcher to continue where this one stands, with an area's values in force.
    void CopyStateTo(CRegionStitcher& other, const CFillOutlineParams* area);

    void SetRowSpacing(double spacing) { m_rowSpacing = spacing; }
    double RowSpacing() const { return m_rowSpacing; }
    void SetOrigin(const CPoint2D& origin) { m_origin = origin; }
    void SetRowsPerCycleCode(int code) { m_rowsPerCycleCode = code; }
    void SetMode(int mode) { m_mode = mode; }
    /// 0 for the plain grid; the grid stitcher's single-row and split-length modes lay each row as one run.
    int Mode() const { return m_mode; }
    void SetPatternAngle(double angle) { m_patternAngle = angle; }
    void SetRowOrder(const std::array<std::uint8_t, 8>& order) { m_rowOrder = order; }
    const std::array<std::uint8_t, 8>& RowOrder() const { return m_rowOrder; }
    const CPoint2D& LastRowPoint() const { return m_lastRowPoint; }
    int RowsPerCycleValue() const { return m_rowsPerCycle; }

protected:
    /// The preparation shared by the kinds: the offset cycle, the stitch length, the angle band and the lines.
    void PrepareGrid(double lowestAngleDegrees, double highestAngleDegrees, double repeat, double originAngle);
    /// Gives the splitter a stitch length in whole units, scaled by its first factor and kept below its longest.
    void NormaliseStitchLength(double length);
    /// The x of reference line `line` at height y.
    double XOnLineAtY(int line, double y) const;
    /// The first position of the penetration grid at or after x on row y, positions `step` apart along a row.
    double GridPositionAfter(double x, double y, double step);
    int RowsPerCycle() const { return m_rowsPerCycle; }
    /// A move to a row-frame point through the splitter, `runMode` set for the move.
    GenStatus MoveTo(const CPoint2D& p, int code, int runMode);

    int m_mode = 0;
    double m_rowSpacing = 2.0;
    double m_spacingValue = 0.0;
    double m_spacingFactor = 1.0;
    int m_rowsPerCycle = 0;
    std::array<std::uint8_t, 8> m_rowOrder{0, 1, 2, 3, 9, 9, 9, 9};
    int m_rowsPerCycleCode = 0;
    double m_patternAngle = 0.0;
    int m_cyclePosition = 0;
    std::array<std::array<CPoint2D, 2>, 8> m_lines{};
    double m_rowAngle = 0.0;
    double m_referenceScale = 1.0;
    double m_bandLow = 0.0;
    double m_bandHigh = 0.0;
    int m_finish = 0;
    CPoint2D m_origin;
    CPoint2D m_lastRowPoint;
};

/// Walks the left (side -1) or right (side 1) ends of a region's scan rows from scan row `index` towards its
/// first row, into the regions below while they continue it alone, collecting the points in `points`; stops
/// after the first point below `yLimit`. Answers x widened to the outermost end met.
double WalkEdgeTowardStart(
    double x, double yLimit, const CFillRegion* region, int index, int side, std::vector<CPoint2D>& points);
/// The same towards the region's last row and the regions above, stopping after the first point above `yLimit`.
double WalkEdgeTowardEnd(
    double x, double yLimit, const CFillRegion* region, int index, int side, std::vector<CPoint2D>& points);

/// The region stitcher of plain fills: penetrations on a grid one stitch length apart along the rows, shifted
/// from row to row by the offset cycle so that they line up along the stitch angle.
class CGridRegionStitcher : public CRegionStitcher {
public:
    CGridRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set);

    double PrevPenetration(double x, double y) override;
    double NextPenetration(double x, double y) override;
    int Prepare() override;
    GenStatus StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int keepEnd,
        const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode) override;

private:
    double StepLength() const;
    /// The length at which split-length rows are cut, 0 in the other modes.
    double m_splitLength = 0.0;
    /// Subtype 213's edge rows: single stitches between the outermost ends of the region near the row.
    GenStatus StitchEdgeRow(double y, double x1, double x2, const CFillRegion& region, int rowIndex);
};

/// The region stitcher of profile fills (subtype 208): a tile of the fill's pattern lines repeats over the
/// area, and every row is penetrated where it crosses one of them.
class CProfileRegionStitcher : public CRegionStitcher {
public:
    CProfileRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set);
    ~CProfileRegionStitcher() override;

    double PrevPenetration(double x, double y) override;
    double NextPenetration(double x, double y) override;
    /// Builds the tile; answers 1 when the pattern crosses none of its rows.
    int Prepare() override;
    GenStatus StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int keepEnd,
        const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode) override;

private:
    std::unique_ptr<CPatternTile> m_tile;
    /// False when the tile could not be built (no size): rows are then sewn straight.
    bool m_tileBuilt = false;
};

/// The region stitcher of pattern fills (subtypes 106 and 209): copies of a motif one repeat apart along each
/// row, on the penetration grid; the motif points inside the fill are sewn, and where a copy leaves the fill
/// the needle travels along the outline to where the next copy enters it.
class CPatternRegionStitcher : public CRegionStitcher {
public:
    CPatternRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set);
    ~CPatternRegionStitcher() override;

    double PrevPenetration(double x, double y) override;
    double NextPenetration(double x, double y) override;
    int Prepare() override;
    GenStatus StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int keepEnd,
        const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode) override;

    double RepeatLength() const { return m_repeat; }

private:
    void NormalisePattern();
    /// The last point inside the fill on the way from `outside` to `inside`.
    CPoint2D FindBoundaryPoint(CPoint2D outside, CPoint2D inside) const;
    /// Travel from s to t along the outline they lie nearest to, or through `fallback` without one.
    void TravelAlongOutline(const CPoint2D& s, const CPoint2D& t, const std::vector<CPoint2D>& fallback);
    bool Inside(const CPoint2D& p, double left, double right) const;
    void MoveKeepingInside(const CPoint2D& p, int runMode);

    const CFillOutlineSet* m_set;
    /// The region whose row is being sewn, if any.
    const CFillRegion* m_region = nullptr;
    std::vector<CPoint2D> m_motif;
    std::vector<CPoint2D> m_reverseMotif;
    double m_repeat = 0.0;
};

/// The region stitcher of fills with parameter areas nested in them: each row is cut at the area borders and
/// every piece sewn by the grid stitcher of the innermost area that holds it, with that area's values.
class CNestedRegionStitcher : public CRegionStitcher {
public:
    CNestedRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set);
    ~CNestedRegionStitcher() override;

    void SetRowAngle(double angle) override;
    double PrevPenetration(double x, double y) override;
    double NextPenetration(double x, double y) override;
    int Prepare() override;
    GenStatus StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int keepEnd,
        const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode) override;

private:
    double Penetration(double x, double y, bool next);
    /// The stitcher of an area, readied to go on from here (the root sews with the fill's own values).
    CGridRegionStitcher& Ready(CAreaNode& area);
    void TravelTo(CGridRegionStitcher& stitcher, const CPoint2D& p);
    void ThinFrom(std::size_t first);

    std::unique_ptr<CAreaNode> m_tree;
    bool m_pendingTravel = false;
};

} // namespace corvantia
