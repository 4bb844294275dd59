#pragma once

#include "fillengine/segments/BaseSegment.h"
#include "geometry/transform/AffineTransformation.h"

#include <memory>
#include <utility>
#include <vector>

namespace corvantia {

class CColumn2Segment;
class CRegionPoint;
class CSGCurve;

/// One segment region: its two side chains, its ranges in segment space and the mapping chosen for it. It stands
/// in an effect chain as a transformation.
class CSegment : public CSGTransformation {
public:
    /// A column is chosen where the rung lines meet this close to a rung, as fractions along it.
    static constexpr double kRungMeetLow = -0.2;
    static constexpr double kRungMeetHigh = 1.2;
    /// Narrow bands that turn more than kColumnTurn become columns.
    static constexpr double kColumnWidth = 120.0;
    static constexpr double kColumnTurn = 0.4363323129985824; // 25 degrees
    static constexpr double kBinHeight = 4.0;
    /// Height of the finer bands through which IsInside finds the edges at a point's height.
    static constexpr double kInsideBandHeight = 0.25;
    /// A rung counts as inside while none of its samples lies farther than this outside the outline.
    static constexpr double kRungSlack = 0.05;
    /// Samples along a rung tested for lying inside, per unit of its length.
    static constexpr double kRungSamplesPerUnit = 2.0;

    struct EdgeBins {
        CPoint2D start;
        CPoint2D end;
        int side = 0; ///< 0 an edge of the first side, 1 of the second side or a closing edge
    };

    CSegment();
    ~CSegment() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool IsCurved() const override;
    bool IsCustDens() const override;
    /// The row direction in design space near a point.
    CPoint2D GetRowDirectionAt(const CPoint2D& at);

    /// Chooses and builds the mapping once both chains and the neighbours' ranges are known.
    void BuildMapping(CSegment* prev, int backward, int forceFan);
    /// The odd crossing count when the point lies inside the segment's closed outline, else 0.
    int IsInside(const CPoint2D& p);

    double startXa = 0.0;
    double startXb = 0.0;
    double endXa = 0.0;
    double endXb = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    std::vector<CRegionPoint*> firstSide;
    std::vector<CRegionPoint*> secondSide;
    int engineInts[2] = {0, 0};
    double engineValues[2] = {0.0, 0.0};
    int sidesAgree = 0;
    std::unique_ptr<CBaseSegment> mapping;
    std::vector<std::vector<EdgeBins>> bins;
    int binBox[4] = {0, 0, 0, 0}; ///< minimum x, minimum y, maximum x, maximum y
    double binHeight = kBinHeight;
    int engineMark = -1;
    CAffineTransformation rowTransform; ///< after the mapping on the way in
    CAffineTransformation rowInverse; ///< before the mapping on the way back

private:
    std::vector<std::vector<EdgeBins>> insideBands; ///< the bins' edges again, in bands of kInsideBandHeight

    std::vector<CPoint2D> Positions(const std::vector<CRegionPoint*>& side) const;
    void BuildBins();
    bool ChoosesColumn(double width, int crossings);
    void BuildStraight(CSegment* prev, int backward);
    void BuildFan(int backward);
    void BuildColumn(int backward);
    // Column rungs that keep inside the segment (SegmentRungs.cpp).
    double DistanceToOutline(const CPoint2D& p);
    bool RunsInside(const CPoint2D& a, const CPoint2D& b);
    bool RungsStayInside(const CColumn2Segment& column);
    bool PieceStaysInside(CSGCurve& second, CSGCurve& first, std::pair<std::size_t, std::size_t> from,
        std::pair<std::size_t, std::size_t> to);
    std::vector<std::pair<std::size_t, std::size_t>> ZipSides(
        const std::vector<CPoint2D>& second, const std::vector<CPoint2D>& first);
    void MatchSidesInside(std::vector<int>& secondMatches, std::vector<int>& firstMatches);
    /// Marks the stretches of the column's rungs that run outside the outline as crossings, so that the column's
    /// regions leave them out of its rows as they leave out an island.
    void CutRungsAtOutline(CColumn2Segment& column);
};

} // namespace corvantia
