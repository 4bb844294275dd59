#pragma once

#include "fillengine/segments/BaseSegment.h"
#include "geometry/transform/AffineTransformation.h"

namespace corvantia {

/// The fan mapping of a two-sided segment whose rungs are not parallel: rows are rays through the point where the
/// rung lines meet, from the start rung to the end rung, and stitches run outwards along them. With parallel rungs
/// the rows are the lines parallel to the rungs. The mapping follows how a chain of points winds around the centre,
/// so points beyond either rung continue the row grid there.
class CArcFillSegment : public CBaseSegment {
public:
    /// Rungs closer to parallel than this, in radians, make the fan degenerate.
    static constexpr double kParallel = 0.00001;

    CArcFillSegment() { zoneState = 2; }

    /// Builds the local frame from the corners and owner, and walks the sides; length receives the fan's y extent.
    void Setup(double& length);

    void ToSegmentSpace(CPoint2D& p) override;
    void FromSegmentSpace(CPoint2D& p) override;
    void GetRowDirection(CPoint2D& out, const CPoint2D& at) override;
    void ResetTracking(int side, int direction) override;
    int FurtherZones() const override { return kAfterEnd; }
    bool IsSegmentMapping() const override { return true; }
    bool HasStraightRows() const override { return degenerate != 0; }

    CPoint2D s1First;
    CPoint2D s1Last;
    CPoint2D s2First;
    CPoint2D s2Last;
    double angle = 0.0;
    double unusedValue = 0.0;
    CPoint2D unusedPoints[2];
    CSegment* owner = nullptr;
    CAffineTransformation toLocal;
    CAffineTransformation toDesign;
    int degenerate = 0;
    CPoint2D endCross;
    CPoint2D startCorner;
    double startRadius = 0.0;
    CPoint2D centre;
    CPoint2D startDir;
    CPoint2D endDir;
    int flipped = 0;
    double length = 0.0;
    int startSideSign = 1;
    int endSideSign = 1;
    double sideValue = 1.0;
    int winding = 0;
    CPoint2D lastPoint;
    int windFirstStart = 0;
    int windFirstEnd = 0;
    int windSecondStart = 0;
    int windSecondEnd = 0;
    CPoint2D mappedCorners[4]; ///< first side first and last, second side first and last, in segment space

private:
    void FramePass(bool final, double& j, double& k);
    void Track(const CPoint2D& v);
    double EndLineOffset(const CPoint2D& p, CPoint2D& foot) const;
    void WalkSide(bool first, bool backwards);
};

} // namespace corvantia
