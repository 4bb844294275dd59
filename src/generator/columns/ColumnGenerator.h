#pragma once

#include "generator/core/ObjectGenerator.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace corvantia {

class CAreaNode;
class CDensityProfile;
struct AreaPiece;
class CRandomStitchOffset;
class CRungList;
class CShortStitcher;
class CStitchPath;

/// The generator's underlay kinds, mapped from the record's underlay types.
namespace ColumnUnderlay {
inline constexpr int kNone = 0;
inline constexpr int kZigzag = 1;
inline constexpr int kEdgeWalk = 2;
inline constexpr int kCentreWalk = 3;
inline constexpr int kDoubleZigzag = 4;
} // namespace ColumnUnderlay

/// Base of the column generators: lays rungs across the strip between a column's two sides, after a travel
/// run and the underlay, and hands every rung to the subclass, which decides how it becomes stitches.
class CColumnGenerator : public CObjectGenerator {
public:
    explicit CColumnGenerator(CGeneratorContext& context);
    ~CColumnGenerator() override;

    /// Stitches the whole column; `matchedSides` says that the two sides were digitised as pairs of points.
    virtual GenStatus Generate(int matchedSides);
    /// The first rung of a stitching run.
    virtual GenStatus StitchRung(const CPoint2D& a, const CPoint2D& b) = 0;
    /// Every further rung, knowing the previous one.
    virtual GenStatus StitchRungWithCorner(
        const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, int side)
        = 0;
    /// A rung that continues from the last stitched point.
    virtual GenStatus StitchRungPlain(const CPoint2D& a, const CPoint2D& b) = 0;

    void SetSpacing(double value);
    double StitchSpacing() const { return m_stitchSpacing; }

    // Underlay and travel runs.
    GenStatus StitchUnderlay(const CStitchPath& railA, const CStitchPath& railB, bool bySection);
    void BuildUnderlayRunPoints(const CStitchPath& railA, const CStitchPath& railB, bool bySection,
        std::vector<CPoint2D>& out, const double* fraction);
    void StitchCentreRun(const CStitchPath& railA, const CStitchPath& railB, bool bySection, bool back, int startSide);
    void StitchEdgeRun(const CStitchPath& railA, const CStitchPath& railB, bool bySection);
    void StitchZigzagUnderlay(const CStitchPath& railA, const CStitchPath& railB, bool bySection);
    double GetEndInset() const;
    void StitchToExitLine(CPoint2D p, CPoint2D q);

    /// Stitches from the current point to c, cut at staggered points `spacing` apart.
    void StitchSplitLine(CPoint2D a, CPoint2D b, CPoint2D c, double spacing, const std::uint8_t* table, int index,
        int count, bool forward, const CPoint2D* reference);
    double GetPieceSpacing() const;
    /// Stitches the stretches between crossing points, each by the values of the area that `pieces` gives it.
    void StitchPieceList(const std::vector<CPoint2D>& points, const std::list<AreaPiece>& pieces, bool startFlag);
    /// Stitches a straight line through the column's nested parameter areas, cut at their borders.
    void StitchThroughAreas(const CPoint2D& from, const CPoint2D& to, bool startFlag);
    bool HasAreaTree() const { return m_areaTree != nullptr; }

private:
    void StitchAreaStretch(const CAreaNode& area, const CPoint2D& p, const CPoint2D& q, const CPoint2D& middle);

public:
    /// Short-stitch tracking, suspended by operations whose stitches are not rungs.
    bool ShortStitchesOn() const { return m_shortStitchesOn; }
    void SetShortStitchesOn(bool on) { m_shortStitchesOn = on; }

protected:
    /// Where a point projects onto the column.
    struct ColumnPosition {
        int section = 0;
        double fraction = 0.0;
        double totalFraction = 0.0;
        int nearB = 0;
        double width = 0.0;
    };

    /// What one top-stitching run of a pass is given, and the previous rung it carries on.
    struct RungRun {
        const CStitchPath* first = nullptr;
        const CStitchPath* second = nullptr;
        bool matched = false;
        double profileFrom = 0.0;
        double profileTo = 1.0;
        bool sideSwap = false;
        bool firstRunToB = false;
        bool finishAtExit = false;
        bool narrowExit = true;
        bool twoColourStage = false;
        double combinedSpacing = 3.0;
        /// Where the run records its rung ends (side A then side B); null when it records nothing.
        std::vector<CPoint2D>* rungRecord = nullptr;
        /// Slanted runs: ends on the first part's end when the column does not finish at the exit line.
        bool runToFirstEnd = false;
        /// Whether the random offset takes the rail-A end first when the sides are swapped.
        bool offsetFollowsSwap = true;
        CPoint2D previousA;
        CPoint2D previousB;
    };

    /// Lays the rungs of one pass across the two parts.
    void TopStitchingRun(RungRun& run);
    /// The slanted form of zigzag and tackle columns: rung ends on the second part trail by half a step.
    void SlantedStitchingRun(RungRun& run);
    /// The five passes of a column; the slanted form is that of zigzag and tackle columns.
    GenStatus RunPasses(int matchedSides, bool slanted);
    /// The step of the longer side asked for by the spacing table by width and the spacing profile; 0 for none.
    double RequestedStep(const RungRun& run, double done, double weightTotal);
    /// Places the random offset and the rung record of a rung about to be stitched.
    void FinishRungEnds(RungRun& run, CPoint2D& a, CPoint2D& b);
    /// Hands a further rung to the rung list or to the subclass; `lastOfGroup` flushes the rung list.
    void StitchFurtherRung(RungRun& run, const CPoint2D& a, const CPoint2D& b, bool lastOfGroup);
    /// Hands the first rung of a run to the rung list or to the subclass.
    void StitchFirstRung(RungRun& run, const CPoint2D& a, const CPoint2D& b);
    bool HasPointLists() const;
    /// Puts the needle on the first end of a run's first rung with a single stitch. A needle that already stands
    /// farther away than the longest stitch the machine may sew (a wide column after its underlay) gets there by
    /// a move that the splitter cuts instead, so that no stitch exceeds the maximum.
    void StartRungRun(const CPoint2D& a);

    /// How many stitches the column asks for between these rails, counted from its rungs, the pieces its long
    /// stitches are cut into and its underlay: an estimate that tells a damaged record from a real column.
    double PlannedStitches(const CStitchPath& railA, const CStitchPath& railB) const;
    /// The length that stitches across the column are cut into; 0 when they are sewn whole.
    virtual double PieceLength() const { return 0.0; }

    /// The six values handed to `AdjustStitchEnds` for every rung.
    void AdjustRung(CPoint2D& a, CPoint2D& b) const;
    /// Advances the split state after a split line.
    void AdvanceSplitState();
    void LoadPrimaryUnderlayValues();

    struct SplitState {
        int rowCounter = 0;
        int alternate = 0;
        std::array<std::uint8_t, 8> rowOrder{0, 1, 2, 3, 4, 5, 6, 7};
        double splitLength = 70.0;
        int rowsInCycle = 6;
    };

    std::unique_ptr<CShortStitcher> m_shortStitcher;
    std::unique_ptr<CDensityProfile> m_spacingProfile;
    std::unique_ptr<CRandomStitchOffset> m_randomOffset;
    std::unique_ptr<CRungList> m_rungList;
    /// The nested parameter areas of the column, with the column's own values in the root.
    std::unique_ptr<CAreaNode> m_areaTree;
    /// The stitch subtype the root area sews with: fill columns cut their rows, other columns sew satin.
    int m_rootAreaKind = 210;
    double m_widthScaleX = 1.0;
    double m_widthScaleY = 1.0;
    double m_widthExtendX = 0.0;
    double m_widthExtendY = 0.0;
    double m_minimumWidth = 0.0;
    double m_maximumWidth = 0.0;
    double m_spacingFactor = 1.0;
    double m_baseSpacing = 4.0;
    double m_stitchSpacing = 4.0;
    bool m_doubledRungs = false;
    bool m_shortStitchesOn = false;
    bool m_edgeFlag = false;
    double m_splitThreshold = 70.0;
    int m_primaryUnderlay = ColumnUnderlay::kNone;
    int m_secondaryUnderlay = ColumnUnderlay::kNone;
    double m_underlaySpacing = 25.0;
    double m_underlayStitchLength = 30.0;
    double m_underlayWidth = 0.7;
    CPoint2D m_entryPoint;
    CPoint2D m_exitPoint;
    SplitState m_split;

private:
    void LoadUnderlayValues(const std::array<double, 5>& values);
};

} // namespace corvantia
