#pragma once

#include "geometry/points/PointKinds.h"

#include <vector>

namespace corvantia {

/// The centre of the circle through a, b and c, or (DBL_MAX, DBL_MAX) when a or c lies within 0.00001 of b or
/// the three are nearly collinear (the sine of the turn at b at most 0.01).
CPoint2D Circumcentre(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c);
/// True for the answer of Circumcentre that means "no circle".
bool IsNoCentre(const CPoint2D& centre);

/// A circular arc from s through m to e: its circle, its travel direction and the sweeps of its two halves
/// (s to m and m to e), each in [0, 2 pi).
struct ThreePointArc {
    CPoint2D start;
    CPoint2D middle;
    CPoint2D end;
    CPoint2D centre;
    double radius = 0.0;
    bool clockwise = false;
    double firstSweep = 0.0;
    double secondSweep = 0.0;

    /// The arc through the three points, travelling clockwise when the turn at m is clockwise unless a
    /// direction is imposed. A degenerate arc has no centre (IsDegenerate) and counts as straight.
    static ThreePointArc Through(
        const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, const bool* clockwise = nullptr);
    bool IsDegenerate() const { return IsNoCentre(centre); }
    double Sweep(int half) const { return half == 0 ? firstSweep : secondSweep; }
};

/// The centre of the arc through s, m and e, as Circumcentre. When there is one, also writes the direction,
/// the radius and the angles of the three points about the centre, unwrapped in travel order.
CPoint2D ArcFromThreePoints(CPoint2D& centre, const CPoint2D& s, const CPoint2D& m, const CPoint2D& e,
    double& startAngle, double& middleAngle, double& endAngle, int& clockwise, double& radius);

/// How often outline editing subdivides each half of a long arc: 0 up to just under 135 degrees, then one per
/// 130 degrees. Both stay 0 for a degenerate arc. Answers 0.
int ArcSplitCounts(CPoint2D s, CPoint2D m, CPoint2D e, int& firstHalf, int& secondHalf);

/// Which halves of an arc ArcToBezierPoints emits.
enum class ArcHalves { Both = -1, First = 0, Second = 1 };

/// Appends the cubic pieces of the selected halves of the arc s-m-e, without s (the caller has it): handles as
/// Bezier handles, m as a smooth Bezier node, e as a corner. Halves over 135 degrees are subdivided. With
/// `limit` an arc of more than half a turn is rebuilt on the half circle over its chord. Answers 1, or 0 for a
/// degenerate arc, which appends m and e as corners.
int ArcToBezierPoints(CPoint2D s, CPoint2D m, CPoint2D e, std::vector<TypedPoint>& out, const bool* clockwise,
    bool limit, ArcHalves halves);

/// Appends one half of an arc as a single cubic (handles, then the half's end point with `endType`), however
/// long the half is.
void AppendArcHalf(const ThreePointArc& arc, int half, int endType, std::vector<TypedPoint>& out);

} // namespace corvantia
